// The one error type of the table readers. A shipped table that cannot be
// used is corrupt data: the reader throws DataError naming the file and the
// row, and start-up turns it into one fatal message. Nothing else in the
// game catches it, and it never crosses the frame loop.
#pragma once

#include <stdexcept>
#include <string>

class DataError : public std::runtime_error {
public:
    // pWhere names the row ("row 3 (id 7)", "mission 12"); empty for the whole file.
    DataError(std::string pFile, std::string pWhere, const std::string& pProblem);

    [[nodiscard]] const std::string& file() const { return mFile; }
    [[nodiscard]] const std::string& where() const { return mWhere; }

    // "row N" with N counted from 1, as a designer reads the table.
    [[nodiscard]] static std::string rowName(std::size_t pIndex);

private:
    std::string mFile;
    std::string mWhere;
};
