/*
 * Builds the exception's text from file, place and problem, leaving out an empty place: "a", "row
 * 3" and "bad id" give "a: row 3: bad id".
 */
#include "data/DataError.h"

namespace {

std::string composeMessage(const std::string& pFile, const std::string& pWhere, const std::string& pProblem) {
    std::string text = pFile.empty() ? std::string("(unnamed table)") : pFile;
    if (!pWhere.empty()) text += ": " + pWhere;
    return text + ": " + pProblem;
}

} // namespace

// The base is initialised first, so the message is composed before the strings are moved into the
// members.
DataError::DataError(std::string pFile, std::string pWhere, const std::string& pProblem)
    : std::runtime_error(composeMessage(pFile, pWhere, pProblem)), mFile(std::move(pFile)),
      mWhere(std::move(pWhere)) {}

std::string DataError::rowName(std::size_t pIndex) {
    return "row " + std::to_string(pIndex + 1);
}
