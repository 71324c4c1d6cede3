// Weighted reward tables: ChestItemReward rows collected into a ChestReward.
// The casino wheel (casinoData), the mystery chest (mythChest) and the arena
// pass track (PvpQuestReward) are such tables. Only the records and their
// reading live here; the draws over them are the game's formulas. Reading
// checks that every draw a table feeds has a row or quantity to land on.
#pragma once

#include "data/JsonRecord.h"
#include "data/TextAsset.h"

#include <string>
#include <vector>

struct ChestItemReward {
    int rewardType = 0;              // reward type: 1 gold, 2 gem, 3 booster, 4 unit, 5 gold level
    int typeRatio = 0;               // weight of the row in the table
    std::string icon;                // sprite the casino wheel shows for the row
    std::vector<int> rewardQuantity; // quantities to draw from; a unit row's level array
    std::vector<int> rewardRatio;    // weights of the quantities or booster ids; a unit row's rarity ratios
    int quest = 0;                   // arena pass: victories needed for the slot
    int pass = 0;                    // arena pass: 1 for a slot of the paid pass
};

void readRecord(const RecordReader& pReader, ChestItemReward& pOut);

class ChestReward {
public:
    ChestReward() = default;
    explicit ChestReward(std::vector<ChestItemReward> pRewards);

    [[nodiscard]] const std::vector<ChestItemReward>& rewards() const { return mRewards; }
    // ratios()[i] is rewards()[i].typeRatio.
    [[nodiscard]] const std::vector<int>& ratios() const { return mRatios; }

private:
    std::vector<ChestItemReward> mRewards;
    std::vector<int> mRatios;
};

// What a table feeds, which decides what its rows must hold.
enum class ChestTableKind {
    CASINO,     // the wheel: needs a UNIT row (the forced hero prize)
    MYTH_CHEST, // drawn like the wheel
    ARENA_PASS, // slot rows in track order: victories and the pass flag
};

// Reads and checks a table that is a bare JSON array. Throws DataError.
[[nodiscard]] ChestReward readChestTable(const TextAsset& pAsset, ChestTableKind pKind);
