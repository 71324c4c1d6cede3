#include "data/TextAsset.h"

#include "data/DataError.h"

#include <fstream>
#include <sstream>

TextAsset readTextAsset(const std::filesystem::path& pPath, const std::string& pName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(pPath, ec)) {
        throw DataError(pName, "", "file is missing (" + pPath.string() + ")");
    }
    std::ifstream in(pPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        throw DataError(pName, "", "file cannot be read (" + pPath.string() + ")");
    }
    return TextAsset{pName, text.str()};
}
