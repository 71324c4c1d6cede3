/*
 * Reads weighted reward tables and rejects one whose rows would leave a draw with nothing to pick.
 * readChestTable sends each row through the check for its table kind, then tests what no single
 * row can show: the total weight and, for the casino, a unit row. A failure throws a DataError
 * with the file and, where one is at fault, the row. Rows that pass are moved into a ChestReward,
 * which keeps their weights in a second list at the same indexes.
 */
#include "data/RewardTables.h"

#include "data/Constants.h"
#include "data/GameUtils.h"
#include "data/IDs.h"

#include <numeric>

namespace {

// The 0LL start makes the addition run in long long: two weights of 2000000000 give 4000000000,
// more than a 32-bit int holds. An empty list gives 0.
long long sum(const std::vector<int>& pWeights) {
    return std::accumulate(pWeights.begin(), pWeights.end(), 0LL);
}

bool hasNegative(const std::vector<int>& pValues) {
    for (int v : pValues) {
        if (v < 0) return true;
    }
    return false;
}

bool isUnitRatioLength(std::size_t pSize) {
    return pSize == Constants::RATIO_CELLS || pSize == Constants::RARITY_COUNT;
}

// Expects weights already known not to be negative, so a sum of 0 means that all of them are 0. An
// empty level list passes, since the loop then has nothing to test.
void checkUnitRow(const ChestItemReward& pRow, const std::string& pFile, const std::string& pWhere) {
    if (!isUnitRatioLength(pRow.rewardRatio.size()) || sum(pRow.rewardRatio) <= 0) {
        throw DataError(pFile, pWhere, "unit row needs a \"rewardRatio\" of 4 or 8 weights, not all 0");
    }
    for (int level : pRow.rewardQuantity) {
        if (level < 1 || level > 9)
            throw DataError(pFile, pWhere, "unit levels (\"rewardQuantity\") must be 1 to 9");
    }
}

// A row drawn by the table draw: a row type, then a sub-pick over rewardRatio.
void checkDrawnRow(const ChestItemReward& pRow, const std::string& pFile, const std::string& pWhere) {
    switch (pRow.rewardType) {
    case IDs::GOLD:
    case IDs::GEM:
    case IDs::GOLD_LEVEL:
        if (pRow.rewardRatio.empty() || sum(pRow.rewardRatio) <= 0) {
            throw DataError(pFile, pWhere, "field \"rewardRatio\" has no weight above 0");
        }
        // Weights and quantities are paired by index, so three weights need at least three
        // quantities. A longer quantity list is accepted, as the extra entries have no weight.
        if (pRow.rewardQuantity.size() < pRow.rewardRatio.size()) {
            throw DataError(pFile, pWhere, "field \"rewardQuantity\" is shorter than \"rewardRatio\"");
        }
        for (int q : pRow.rewardQuantity) {
            if (q <= 0)
                throw DataError(pFile, pWhere, "field \"rewardQuantity\" holds a value of 0 or below");
        }
        break;
    // The empty test stands before the read of element 0 and must stay there.
    case IDs::BOOSTER:
        // Boosters 1 and 2 unlock late; booster 0 must be drawable from the start.
        if (pRow.rewardRatio.empty() || pRow.rewardRatio.size() > Constants::BOOSTER_COUNT ||
            pRow.rewardRatio[0] <= 0) {
            throw DataError(pFile, pWhere,
                            "booster row needs 1 to 3 weights (\"rewardRatio\"), booster 0 above 0");
        }
        break;
    case IDs::UNIT:
        checkUnitRow(pRow, pFile, pWhere);
        break;
    default:
        throw DataError(pFile, pWhere, "field \"rewardType\" must be 1 to 5");
    }
}

// Used for pass slots, where the weight of the row plays no part. Unit rows get the same check as
// in drawn tables and return early, because their quantities are levels.
void checkArenaRow(const ChestItemReward& pRow, const std::string& pFile, const std::string& pWhere) {
    if (pRow.quest <= 0) throw DataError(pFile, pWhere, "field \"quest\" (victories) must be above 0");
    if (pRow.pass != 0 && pRow.pass != 1) throw DataError(pFile, pWhere, "field \"pass\" must be 0 or 1");
    if (pRow.rewardType == IDs::UNIT) {
        checkUnitRow(pRow, pFile, pWhere);
        return;
    }
    if (pRow.rewardQuantity.empty() || pRow.rewardQuantity[0] <= 0) {
        throw DataError(pFile, pWhere, "field \"rewardQuantity\" needs a first quantity above 0");
    }
    // A missing weight list is fine here, unlike in checkDrawnRow; only a list that is present
    // must carry some weight.
    if (pRow.rewardType == IDs::BOOSTER && !pRow.rewardRatio.empty() && sum(pRow.rewardRatio) <= 0) {
        throw DataError(pFile, pWhere, "booster weights (\"rewardRatio\") are all 0");
    }
}

} // namespace

void readRecord(const RecordReader& pReader, ChestItemReward& pOut) {
    pReader.read("rewardType", pOut.rewardType);
    pReader.read("typeRatio", pOut.typeRatio);
    pReader.read("icon", pOut.icon);
    pReader.read("rewardQuantity", pOut.rewardQuantity);
    pReader.read("rewardRatio", pOut.rewardRatio);
    pReader.read("quest", pOut.quest);
    pReader.read("pass", pOut.pass);
}

// The loop must read mRewards, because pRewards has been moved from by then. The weights are
// copied once, and as both lists are exposed read-only they stay in step.
ChestReward::ChestReward(std::vector<ChestItemReward> pRewards) : mRewards(std::move(pRewards)) {
    mRatios.reserve(mRewards.size());
    for (const ChestItemReward& row : mRewards)
        mRatios.push_back(row.typeRatio);
}

ChestReward readChestTable(const TextAsset& pAsset, ChestTableKind pKind) {
    std::vector<ChestItemReward> rows = GameUtils::readData<ChestItemReward>(pAsset, false);
    // For an arena table this is the only test that catches an empty list: the loop would not run
    // and the checks after it leave that kind out.
    if (rows.empty()) throw DataError(pAsset.name, "", "the table has no rows");
    long long drawableWeight = 0;
    bool hasUnitRow = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ChestItemReward& row = rows[i];
        const std::string where = DataError::rowName(i);
        // Comes before the row checks because they judge weights by their sum: {-5, 6} adds up to
        // 1 and would pass there.
        if (hasNegative(row.rewardRatio) || row.typeRatio < 0) {
            throw DataError(pAsset.name, where, "weights must not be negative");
        }
        if (pKind == ChestTableKind::ARENA_PASS) {
            checkArenaRow(row, pAsset.name, where);
            // Arena rows skip both tallies, so their drawable weight stays 0 and the test after
            // the loop has to exclude them.
            continue;
        }
        checkDrawnRow(row, pAsset.name, where);
        // A gold row of 30 beside a booster row of 70 gives 30. With booster rows alone the result
        // is 0, however high their weights.
        if (row.rewardType != IDs::BOOSTER) drawableWeight += row.typeRatio;
        // A unit row counts even with a typeRatio of 0, since the casino check asks for its
        // presence and not its weight.
        if (row.rewardType == IDs::UNIT) hasUnitRow = true;
    }
    if (pKind != ChestTableKind::ARENA_PASS && drawableWeight <= 0) {
        // Booster rows weigh 0 before boosters unlock, so the rest must carry weight.
        throw DataError(pAsset.name, "", "every row other than a booster row has weight (\"typeRatio\") 0");
    }
    if (pKind == ChestTableKind::CASINO && !hasUnitRow) {
        throw DataError(pAsset.name, "",
                        "the wheel needs a unit row (rewardType 4) for its forced unit prize");
    }
    return ChestReward(std::move(rows));
}
