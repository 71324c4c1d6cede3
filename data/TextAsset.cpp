/*
 * Checks a file's kind and size, then reads its bytes unchanged into a TextAsset, turning each
 * failed check into a DataError.
 */
#include "data/TextAsset.h"

#include "data/DataError.h"

#include <fstream>
#include <sstream>

TextAsset readTextAsset(const std::filesystem::path& pPath, const std::string& pName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(pPath, ec)) {
        throw DataError(pName, "", "file is missing (" + pPath.string() + ")");
    }
    const std::uintmax_t size = std::filesystem::file_size(pPath, ec);
    // A failed size query passes on to the stream check below. Exactly 16 << 20 = 16777216 bytes
    // is still accepted.
    if (!ec && size > MAX_TABLE_BYTES) {
        throw DataError(pName, "",
                        "file is larger than " + std::to_string(MAX_TABLE_BYTES) + " bytes (" +
                            pPath.string() + ")");
    }
    std::ifstream in(pPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        throw DataError(pName, "", "file cannot be read (" + pPath.string() + ")");
    }
    return TextAsset{pName, text.str()};
}
