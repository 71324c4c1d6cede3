/*
 * Reads the pack table and refuses it as a whole when a row breaks a rule or a required pack is
 * absent. GameUtils::readData calls readRecord for each row, and readPackTable then checks the
 * finished list, so a caller gets either a full table or a DataError.
 */
#include "data/IapPackJson.h"

#include "data/GameUtils.h"
#include "data/IDs.h"

#include <set>

namespace {

// The group each pack id the game refers to must be in.
int expectedGroup(int pId) {
    if (pId >= IDs::IAP_PACK_1 && pId <= IDs::IAP_PACK_3) return IDs::IAP_GROUP_GEM;
    if (pId == IDs::IAP_BUNDLE_1 || pId == IDs::IAP_BUNDLE_2) return IDs::IAP_GROUP_BUNDLE;
    if (pId == IDs::IAP_ARENA_PASS) return IDs::IAP_GROUP_OTHER;
    // Ids outside 1 to 6 have no fixed group, so their rows may name any group.
    return 0;
}

} // namespace

void readRecord(const RecordReader& pReader, IapPackJson& pOut) {
    // An absent field keeps its default, so a row without a price arrives with 0 and fails the
    // price check in readPackTable.
    pReader.read("id", pOut.id);
    pReader.read("name", pOut.name);
    pReader.read("package", pOut.package);
    pReader.read("price", pOut.price);
    pReader.read("gem", pOut.gem);
    pReader.read("coin", pOut.coin);
    pReader.read("chest", pOut.chest);
    pReader.read("group", pOut.group);
}

std::vector<IapPackJson> readPackTable(const TextAsset& pAsset) {
    std::vector<IapPackJson> rows = GameUtils::readData<IapPackJson>(pAsset, false);
    std::set<int> ids;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const IapPackJson& p = rows[i];
        const std::string where = DataError::rowName(i) + " (id " + std::to_string(p.id) + ")";
        if (!ids.insert(p.id).second) throw DataError(pAsset.name, where, "pack id appears twice");
        const int group = expectedGroup(p.id);
        if (group != 0 && p.group != group) {
            throw DataError(pAsset.name, where, "pack belongs in group " + std::to_string(group));
        }
        if (p.package.empty()) throw DataError(pAsset.name, where, "field \"package\" (product id) is empty");
        if (p.price <= 0) throw DataError(pAsset.name, where, "field \"price\" must be above 0");
        if (p.gem < 0 || p.coin < 0)
            throw DataError(pAsset.name, where, "gems and gold must not be negative");
    }
    // Works because the required ids are consecutive, 1 to 6. The row text is empty as no row is
    // to blame.
    for (int id = IDs::IAP_PACK_1; id <= IDs::IAP_ARENA_PASS; ++id) {
        if (!ids.count(id)) throw DataError(pAsset.name, "", "pack " + std::to_string(id) + " is missing");
    }
    return rows;
}
