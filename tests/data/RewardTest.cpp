// Reward values and reward slots outside the player data: a unit chest's
// arrays survive a save, slot sets compact, copy, fill and reload their
// slots, and quantities scale with halves to even.
#include "data/GameReward.h"
#include "framework/DataSaver.h"

#include <gtest/gtest.h>

namespace {

// Groups attached to one Store share the key "r0" and the saver, so what one saves another can
// load. They get a raw pointer to the saver, so the Store must be declared before them and outlive
// them.
struct Store {
    Store() : saver(OneKeyDataSaver::create("r", TempFileData::create())) {}
    template <class G> G& attach(G& pGroup) {
        pGroup.setKey("r0");
        pGroup.setDataSaver(saver.get());
        return pGroup;
    }
    std::unique_ptr<OneKeyDataSaver> saver;
};

// The text runs from the last slot to the first, each as type, id, quantity. Slots gold 1, gem 2
// thus read "2, -1, 2 | 1, -1, 1 | ".
std::string slotsOf(const RewardSet& pSet) {
    return pSet.ToString();
}

TEST(GameRewardTest, UnitChestArraysSurviveASave) {
    Store store;
    auto chest = GameReward::createUnitChest(3, {0, 215, 425, 215}, {3, 3, 2, 1});
    EXPECT_EQ(chest->rewardType(), GameReward::UNIT_CHEST);
    EXPECT_EQ(chest->rewardQuantity(), 1);
    EXPECT_EQ(chest->chestThemeId(), 1);
    store.attach(*chest).save();

    GameReward loaded(3);
    store.attach(loaded).load();
    EXPECT_EQ(loaded.rewardType(), GameReward::UNIT_CHEST);
    EXPECT_EQ(loaded.idRatio(), (std::vector<int>{0, 215, 425, 215}));
    EXPECT_EQ(loaded.levelRatio(), (std::vector<int>{3, 3, 2, 1}));

    loaded.setIdRatio({});
    EXPECT_TRUE(loaded.idRatio().empty());
}

TEST(GameRewardTest, FactoriesFillTheirCells) {
    auto unit = GameReward::createUnit(7, 14, 3);
    EXPECT_EQ(unit->getId(), 7);
    EXPECT_EQ(unit->rewardType(), GameReward::UNIT);
    EXPECT_EQ(unit->rewardId(), 14);
    EXPECT_EQ(unit->rewardQuantity(), 1);
    EXPECT_EQ(unit->unitLevel(), 3);
    auto booster = GameReward::createBooster(2, 5);
    EXPECT_EQ(booster->rewardId(), 2);
    EXPECT_EQ(booster->realQuantity(), 5);
}

TEST(RewardSetTest, CompactSetMergesSlotsOfOneType) {
    auto set = RewardSet::createReward(1);
    set->addGold(5);
    set->addGem(3);
    set->addGold(7);
    set->compactSet();
    // Gold 5 and 7 merge into slot 0 as 12, gem 3 stays in slot 1, and the emptied slot 2 is
    // printed first.
    EXPECT_EQ(slotsOf(*set), "0, 0, 0 | 2, -1, 3 | 1, -1, 12 | ");
    EXPECT_EQ(set->getTotalPackHasReward(), 2);
    EXPECT_EQ(set->getTotalRewardOfType(1, -1), 12);
}

TEST(RewardSetTest, LoadRecreatesTheSavedSlotsFirst) {
    Store store;
    auto saved = RewardSet::createReward(2);
    store.attach(*saved);
    saved->addGold(10);
    saved->addReward(3, 1, 2);
    saved->addGem(4);
    saved->save();

    // Starts without slots of its own, so load() has to create all three before their values can
    // be read.
    RewardSet loaded(2);
    store.attach(loaded).load();
    ASSERT_EQ(loaded.getTotalRewards(), 3);
    EXPECT_EQ(slotsOf(loaded), slotsOf(*saved));
}

TEST(RewardSetTest, CopyFillAndReverse) {
    auto from = RewardSet::createReward(0);
    from->addGold(1);
    from->addGem(2);
    from->addReward(3, 0, 3);
    RewardSet to(1);
    to.addGem(9);
    // Takes the first two slots of from and drops the gem 9 that was there.
    to.copy(*from, 2);
    EXPECT_EQ(slotsOf(to), "2, -1, 2 | 1, -1, 1 | ");

    to.getRewardByIndex(0)->clearReward();
    // Gold 50 fills the cleared slot 0. No slot is free after that, so gem 6 is added as a new
    // slot at the end.
    to.fillToEmptySlot(*RewardData::createGold(0, 50));
    to.fillToEmptySlot(*RewardData::createGem(0, 6));
    EXPECT_EQ(slotsOf(to), "2, -1, 6 | 2, -1, 2 | 1, -1, 50 | ");

    auto reversed = from->copyReverse();
    EXPECT_EQ(slotsOf(*reversed), "1, -1, 1 | 2, -1, 2 | 3, 0, 3 | ");
    to.addMoreToSlot(*RewardData::createGem(0, 1));
    // The gem slots held 2 + 6 = 8; adding one gem raises the total by two, one for each gem slot.
    EXPECT_EQ(to.getTotalRewardOfType(2, -1), 10);
}

TEST(RewardDataTest, ScaleRoundsHalvesToEven) {
    struct Case {
        int quantity;
        float scale;
        int result;
    };
    // 2.5 gives 2, 3.5 gives 4 and 4.5 gives 4; rounding halves up would give 3, 4 and 5.
    for (const Case& c :
         {Case{5, 0.5f, 2}, Case{7, 0.5f, 4}, Case{3, 1.5f, 4}, Case{10, 0.25f, 2}, Case{4, 3, 12}}) {
        auto reward = RewardData::createGold(0, c.quantity);
        reward->scaleReward(c.scale);
        EXPECT_EQ(reward->getRewardQuantity(), c.result) << c.quantity << " x " << c.scale;
    }
    auto bonus = RewardData::createGold(4, 1);
    // Sets type, id, quantity and the bonus mark, while the reward's own id stays 4.
    bonus->fromV4(2, 5, 30, 1);
    EXPECT_TRUE(bonus->IsBonus);
    EXPECT_EQ(bonus->ToString(), "2, 5, 30");
    auto copy = bonus->makeCopy();
    EXPECT_EQ(copy->getId(), 4);
    // The copy carries id 5 and createGem() uses -1, yet they count as the same item, so the id
    // does not matter for this type.
    EXPECT_TRUE(copy->isSameItem(*RewardData::createGem(0, 1)));
    EXPECT_FALSE(RewardData::REWARD_EMPTY().hasReward());
}

} // namespace
