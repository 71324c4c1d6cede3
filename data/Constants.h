// Tuning values of the game's rules: integer constants and fixed integer
// tables, compile-time data (nothing writes them). Tables indexed by an
// enumeration (booster slot, rarity, ratio cell, recruit pack, unit level)
// carry that enumeration's count in their type and a static_assert on it.
// Ratio tables of 8 cells stand for rarity i % 4 + 1; the table with the
// same name and _LEVEL (or _RATIO for the bonus chests) gives each cell's level.
#pragma once

#include <array>
#include <cstddef>

struct Constants {
    // Counts of the enumerations the tables are indexed by.
    static constexpr std::size_t BOOSTER_COUNT = 3; // 0 reinforcements, 1 medkit, 2 bomb
    static constexpr std::size_t RARITY_COUNT = 4;  // rarity 1 to 4 at index rarity - 1
    static constexpr std::size_t RATIO_CELLS = 8;   // cell i is rarity i % 4 + 1
    static constexpr std::size_t RECRUIT_PACK_COUNT = 3;
    static constexpr std::size_t MAX_UNIT_LEVEL = 9;

    using BoosterTable = std::array<int, BOOSTER_COUNT>;
    using RarityTable = std::array<int, RARITY_COUNT>;
    using RatioTable = std::array<int, RATIO_CELLS>;
    using RecruitTable = std::array<int, RECRUIT_PACK_COUNT>;

    static constexpr int START_GAME_GOLD = 3500;
    static constexpr int START_GAME_GEM = 75;
    static constexpr int CASINO_LEVEL_UNLOCK = 4;
    static constexpr int SHOP_LEVEL_UNLOCK = 6;
    static constexpr int DAILY_REWARD_LEVEL_UNLOCK = 8;
    static constexpr int TROOP_INFO_UNLOCK = 12;
    static constexpr int BUNDLE_1_PACK_LEVEL_UNLOCK = 16;
    static constexpr int BUNDLE_2_PACK_LEVEL_UNLOCK = 46;
    static constexpr int PVP_UNLOCK = 25;
    static constexpr int ARENA_FINAL_QUEST_REQUIREMENT = 25;
    static constexpr int EVENT_FINAL_QUEST_REQUIREMENT = 75;
    static constexpr int FREE_SPIN_COUNTDOWN = 900;
    static constexpr int SHOP_COIN_COST = 75;
    static constexpr int RED_MAX_LEVEL = 9;

    // Boosters, by slot.
    static constexpr BoosterTable BOOSTER_LEVEL_UNLOCK{4, 13, 37};
    static constexpr BoosterTable BOOSTER_REWARD_AT_UNLOCKED{3, 2, 1};
    static constexpr BoosterTable BOOSTER_START_CD{1, 2, 3};
    static constexpr BoosterTable BOOSTER_USE_CD{10, 15, 25};
    // Mission thresholds of the booster strength level.
    static constexpr std::array<int, 10> BOOSTER_LV{0, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};

    // Chest draws.
    static constexpr RatioTable WOODEN_CHEST_RESULT_RATIO{300, 425, 130, 0, 50, 75, 20, 0};
    static constexpr RatioTable WOODEN_CHEST_RESULT_RATIO_LEVEL{2, 2, 1, 1, 3, 3, 2, 1};
    static constexpr RatioTable GOLDEN_CHEST_RESULT_RATIO{0, 215, 425, 215, 0, 35, 75, 35};
    static constexpr RatioTable GOLDEN_CHEST_RESULT_RATIO_LEVEL{3, 3, 2, 1, 4, 4, 3, 2};
    static constexpr RatioTable DAILY_CHEST_RESULT_RATIO{0, 215, 425, 215, 0, 35, 75, 35};
    static constexpr RatioTable DAILY_CHEST_RESULT_RATIO_LEVEL{3, 3, 2, 1, 4, 4, 3, 2};
    static constexpr RatioTable CHEST_BONUS_SMALL{450, 220, 0, 0, 220, 110, 0, 0};
    static constexpr RatioTable CHEST_BONUS_SMALL_RATIO{1, 1, 1, 1, 2, 2, 1, 1};
    static constexpr RatioTable CHEST_BONUS_BIG{300, 425, 130, 0, 50, 75, 20, 0};
    static constexpr RatioTable CHEST_BONUS_BIG_RATIO{2, 2, 1, 1, 3, 3, 2, 1};

    // Casino event milestones: 4 cells, one per rarity.
    static constexpr RarityTable CASINO_MILESTONE_01_CHEST_RESULT_RATIO{0, 0, 1, 1};
    static constexpr RarityTable CASINO_MILESTONE_01_CHEST_RESULT_RATIO_LEVEL{0, 0, 1, 1};
    static constexpr RarityTable CASINO_MILESTONE_02_CHEST_RESULT_RATIO{0, 0, 1, 1};
    static constexpr RarityTable CASINO_MILESTONE_02_CHEST_RESULT_RATIO_LEVEL{0, 0, 1, 1};
    static constexpr RarityTable CASINO_MILESTONE_03_CHEST_RESULT_RATIO{0, 0, 1, 1};
    static constexpr RarityTable CASINO_MILESTONE_03_CHEST_RESULT_RATIO_LEVEL{0, 0, 1, 1};

    // Recruit camp, by pack. The cost's fourth entry belongs to no pack.
    static constexpr std::array<int, RECRUIT_PACK_COUNT + 1> RECRUIT_CAMP_COST{4, 8, 16, 32};
    static constexpr RecruitTable RECRUIT_LEVEL_REQUIREMENT{0, 25, 75};
    static constexpr RecruitTable RECRUIT_ADS_PER_DAY{5, 0, 0};
    static constexpr RecruitTable RECRUIT_VALUE_PER_PURCHASE{1, 2, 4};
    static constexpr RecruitTable RECRUIT_MILESTONE{50, 75, 100};
    static constexpr RatioTable RECRUIT_PACK_0_RATIO{850, 150, 0, 0, 0, 0, 0, 0};
    static constexpr RatioTable RECRUIT_PACK_0_LEVEL{1, 1, 1, 1, 1, 1, 1, 1};
    static constexpr RatioTable RECRUIT_PACK_1_RATIO{525, 225, 0, 0, 175, 75, 0, 0};
    static constexpr RatioTable RECRUIT_PACK_1_LEVEL{2, 1, 1, 1, 3, 2, 1, 1};
    static constexpr RatioTable RECRUIT_PACK_2_RATIO{390, 195, 65, 0, 210, 105, 35, 0};
    static constexpr RatioTable RECRUIT_PACK_2_LEVEL{3, 2, 1, 1, 4, 3, 2, 1};
    static constexpr RatioTable RECRUIT_PACK_BONUS_RATIO{0, 0, 1000, 0, 0, 0, 0, 0};
    static constexpr RatioTable RECRUIT_PACK_BONUS_LEVEL{1, 1, 1, 1, 1, 1, 1, 1};

    // Shop.
    static constexpr std::array<int, 2> SHOP_CHEST_COST{150, 450}; // wooden, golden crate
    static constexpr RarityTable SHOP_UNIT_COST{50, 100, 250, 750};
    static constexpr std::array<int, 4> SHOP_UNIT_BUY_CHANCE{8, 4, 2, 1}; // by offer position

    // Other.
    static constexpr RarityTable DEFAULT_UNIT_ID{1, 3, 10, 19};
    static constexpr RarityTable UNIT_SELLING_RETURN{25, 50, 100, 200};
    // Index i holds the mission from which the player's troops reach level i + 1.
    static constexpr std::array<int, MAX_UNIT_LEVEL> BLUE_MAX_LEVEL{0, 0, 0, 0, 0, 0, 0, 750, 2500};
    static constexpr std::array<int, 4> SLOT_TO_UNLOCK{0, 40, 75, 15000};
    static constexpr std::array<int, 4> DAILY_VIP_PACK_REWARD{0, 0, 125, 75};
};

// Sizes the rules index by an enumeration; a table edited to another length
// stops the build here instead of reading past its end at run time.
static_assert(Constants::BOOSTER_LEVEL_UNLOCK.size() == Constants::BOOSTER_COUNT);
static_assert(Constants::BOOSTER_USE_CD.size() == Constants::BOOSTER_COUNT);
static_assert(Constants::SHOP_UNIT_COST.size() == Constants::RARITY_COUNT);
static_assert(Constants::UNIT_SELLING_RETURN.size() == Constants::RARITY_COUNT);
static_assert(Constants::DEFAULT_UNIT_ID.size() == Constants::RARITY_COUNT);
static_assert(Constants::WOODEN_CHEST_RESULT_RATIO.size() ==
              Constants::WOODEN_CHEST_RESULT_RATIO_LEVEL.size());
static_assert(Constants::GOLDEN_CHEST_RESULT_RATIO.size() == Constants::RATIO_CELLS);
static_assert(Constants::RECRUIT_PACK_2_RATIO.size() == Constants::RATIO_CELLS);
static_assert(Constants::RECRUIT_CAMP_COST.size() > Constants::RECRUIT_PACK_COUNT - 1);
static_assert(Constants::BLUE_MAX_LEVEL.size() == Constants::MAX_UNIT_LEVEL);
static_assert(Constants::RED_MAX_LEVEL == static_cast<int>(Constants::MAX_UNIT_LEVEL));
static_assert(Constants::BOOSTER_LV.front() == 0, "booster level 1 needs no mission");
