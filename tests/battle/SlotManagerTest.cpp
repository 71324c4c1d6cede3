/*
 * Checks how the player's troops are placed, merged, moved between board cells and barrack, and
 * restored from saved text. Both places hold reusable records: clearing one sets its unit id to 0
 * and keeps the record, which is why tests hold on to record pointers and compare them later.
 * Fixture tests begin with an empty roster, since the starting army appears only when load() is
 * called. Reload tests save one roster and hand its text to a second one. Counts of commits and of
 * raised events show whether an action saved or announced itself.
 */
#include "data/SlotManager.h"

#include "data/GameEvents.h"
#include "data/GameReward.h"
#include "data/IDs.h"
#include "framework/Events.h"
#include "tests/battle/PlayerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using playertest::Player;
using playertest::Roster;
using playertest::UiEventRecorder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Keeps the order of the list and does not sort, so the expectations built on it also fix the
// order of the records.
std::vector<int> cells(const std::vector<SlotData*>& pList) {
    std::vector<int> out;
    for (const SlotData* s : pList)
        out.push_back(s->slotId());
    return out;
}

std::vector<int> levels(const std::vector<SlotData*>& pList) {
    std::vector<int> out;
    for (const SlotData* s : pList)
        out.push_back(s->unitLevel());
    return out;
}

// A cell troop of pUnit at pLevel on cell pCell.
SlotData* placeOnCell(SlotManager& pRoster, int pUnit, int pLevel, int pCell) {
    // acquireUnit first picks a cell by its own rule, then the id is overwritten. This puts troops
    // on cells that are not open yet, such as 25, but it needs a free cell: on a full board the
    // record returned would be a barrack one.
    SlotData* troop = pRoster.acquireUnit(pUnit, pLevel, true);
    troop->setSlotId(pCell);
    return troop;
}

// Returns void because a fatal googletest assertion can be used only in such a function. A failure
// ends the filling, not the test that called it.
void fillBarrack(SlotManager& pRoster, int pCount) {
    for (int i = 0; i < pCount; ++i)
        ASSERT_NE(pRoster.addUnitToBarrack(IDs::UNIT_DOG, 1, false), nullptr);
}

class SlotManagerTest : public ::testing::Test {
protected:
    // Must stay above roster: members are built in the order they are declared, and the roster is
    // made from this player's data.
    Player player{1};
    Roster roster{player.data()};
};

TEST_F(SlotManagerTest, FirstStartGivesThreeKnifemenAndReloadsThem) {
    UiEventRecorder ui;
    roster->load();
    ASSERT_EQ(roster->totalSlotEquipped(), 3);
    EXPECT_THAT(cells(roster->slots()), ElementsAre(2, 4, 8));
    for (const SlotData* s : roster->slots()) {
        EXPECT_EQ(s->unitId(), IDs::UNIT_KNIFEMAN);
        EXPECT_EQ(s->unitLevel(), 1);
        ASSERT_NE(s->baseUnitData(), nullptr);
    }
    EXPECT_EQ(roster->totalSlotInBarrack(), 0);
    EXPECT_FALSE(roster->isBarrackUnlocked());
    EXPECT_THAT(ui.events, IsEmpty()) << "the starting army is placed quietly";

    roster->save();
    // A second roster fed with the first one's saved text stands in for a restart of the game.
    Roster again(player.data(), roster.text());
    again->load();
    EXPECT_THAT(cells(again->slots()), ElementsAre(2, 4, 8));
    EXPECT_EQ(again->totalSlot().getValue(), 3);
}

// Each case fills the board to the last open cell and then adds one more. The mission is set
// before the roster is made, and the row lists the cells in the order they must be handed out.
TEST_F(SlotManagerTest, NewTroopsTakeTheUnlockedCellsInOrder) {
    const struct {
        int mission;
        std::vector<int> cells;
    } cases[] = {
        {1, {2, 3, 4, 7, 8, 9, 12, 13, 14}},
        {40, {2, 3, 4, 7, 8, 9, 12, 13, 14, 17, 18, 19}},
        {75, {2, 3, 4, 7, 8, 9, 12, 13, 14, 17, 18, 19, 22, 23, 24}},
        {15000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        player.setMission(c.mission);
        Roster fresh(player.data());
        for (size_t i = 0; i < c.cells.size(); ++i)
            ASSERT_NE(fresh->acquireUnit(IDs::UNIT_KNIFEMAN, 1, true), nullptr);
        EXPECT_THAT(cells(fresh->slots()), ElementsAreArray(c.cells));
        // Zero is the answer for a full board, which works because cell ids start at 1.
        EXPECT_EQ(fresh->getNearestFreeSlot(), 0);
        SlotData* extra = fresh->acquireUnit(IDs::UNIT_KNIFEMAN, 1, true);
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(fresh->totalSlotInBarrack(), 1) << "a full board sends the troop to the barrack";
        EXPECT_EQ(extra->slotId(), 1) << "barrack ids start at 1";
    }
    // The same limits asked for directly: 17 first appears in the row for mission 40 and 25 in the
    // row for 15000, while 13 is open from the beginning and needs 0.
    EXPECT_EQ(roster->getSlotLevelRequirement(17), 40);
    EXPECT_EQ(roster->getSlotLevelRequirement(25), 15000);
    EXPECT_EQ(roster->getSlotLevelRequirement(13), 0);
}

TEST_F(SlotManagerTest, AFreedCellRecordIsReusedAndFreesItsCell) {
    UiEventRecorder ui;
    SlotData* first = roster->acquireUnit(IDs::UNIT_KNIFEMAN, 1, false);
    roster->acquireUnit(IDs::UNIT_KNIFEMAN, 1, false);
    EXPECT_THAT(ui.events, ElementsAre("EVENT_DEPLOY_TROOP", "EVENT_DEPLOY_TROOP"));
    // Moving the troop away empties its cell record but leaves it in the main group, so cell 2
    // becomes the nearest free one again.
    ASSERT_TRUE(roster->moveUnitToBarrack(first));
    EXPECT_EQ(roster->getNearestFreeSlot(), 2);
    SlotData* again = roster->acquireUnit(IDs::UNIT_DOG, 2, true);
    EXPECT_EQ(again, first) << "the free record is reused";
    EXPECT_EQ(again->slotId(), 2);
    // Still two records, one of them used twice; a third would mean that the group grows with each
    // move.
    EXPECT_EQ(roster->mainGroup().size(), 2);
    // The quiet acquire, with true as its last argument, added no event to the two from before.
    EXPECT_EQ(ui.events.size(), 2u);
}

// The first rifleman of mission 3 goes to cell 8 although 2 is free. Once 8 is taken, or in
// another mission, the usual nearest cell is used.
TEST_F(SlotManagerTest, TheTutorialRiflemanStandsOnCellEight) {
    player.setMission(3);
    EXPECT_EQ(roster->acquireUnit(IDs::UNIT_RIFLEMAN, 1, true)->slotId(), 8);
    EXPECT_EQ(roster->acquireUnit(IDs::UNIT_RIFLEMAN, 1, true)->slotId(), 2) << "cell 8 is taken";
    player.setMission(4);
    EXPECT_EQ(roster->acquireUnit(IDs::UNIT_RIFLEMAN, 1, true)->slotId(), 3);
    player.setMission(3);
    EXPECT_EQ(roster->acquireUnit(IDs::UNIT_KNIFEMAN, 1, true)->slotId(), 4) << "only the rifleman";
}

// The rows sit on both sides of each limit. Level 7 is the highest until mission 749, 750 lets two
// of level 7 merge, and 2500 does the same for level 8.
TEST_F(SlotManagerTest, MergeCapFollowsTheMission) {
    const struct {
        int mission;
        int level;
        bool merges;
    } cases[] = {{1, 6, true},    {749, 7, false}, {750, 7, true},
                 {750, 8, false}, {2500, 8, true}, {2500, 9, false}};
    SlotData* a = placeOnCell(*roster, IDs::UNIT_MARINE, 1, 2);
    SlotData* b = placeOnCell(*roster, IDs::UNIT_MARINE, 1, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mission " << c.mission << " level " << c.level);
        player.setMission(c.mission);
        a->setUnitLevel(c.level);
        b->setUnitLevel(c.level);
        EXPECT_EQ(a->canMergeWith(*b), c.merges);
        // With both troops alike, a refused merge can only come from the level cap, so the two
        // answers have to be opposites.
        EXPECT_EQ(a->isMaxLevel(), !c.merges);
    }
    player.setMission(1);
    b->setUnitLevel(2);
    EXPECT_FALSE(a->canMergeWith(*b)) << "levels differ";
    SlotData freeA(0), freeB(1);
    EXPECT_FALSE(freeA.canMergeWith(freeB)) << "free records merge with nothing";
}

// The guards 1, 1, 2, 4 show the chain: 1 and 1 make 2, that joins the next 2 to make 3, and 3
// finds no partner beside the 4. The dog shares a level with guards but never merges with them.
TEST_F(SlotManagerTest, MergeAllChainsWithinOnePass) {
    for (const int level : {1, 1, 2, 4})
        roster->addUnitToBarrack(IDs::UNIT_GUARD, level, false);
    roster->addUnitToBarrack(IDs::UNIT_DOG, 1, false);
    EXPECT_TRUE(roster->hasUnitToMergeInBarrack());
    EXPECT_TRUE(roster->mergeAllBarrack());
    EXPECT_THAT(levels(roster->store()), ElementsAre(3, 4, 1));
    EXPECT_EQ(roster->storeGroup().size(), 5) << "cleared records stay as free records";
    // This counter follows the records, not the troops: 5, though three troops are left.
    EXPECT_EQ(roster->storeSlot().getValue(), 5);
    EXPECT_FALSE(roster->hasUnitToMergeInBarrack());
    EXPECT_FALSE(roster->mergeAllBarrack());

    // Cell troops merge the same way; the surviving record keeps its cell.
    placeOnCell(*roster, IDs::UNIT_DOG, 1, 12);
    placeOnCell(*roster, IDs::UNIT_DOG, 1, 3);
    // Index 2 counts occupied records only and is the level-1 dog, which has equals on cells 12
    // and 3.
    EXPECT_TRUE(roster->canMergeWithUnitAtHome(*roster->getBarrackSlotByIndex(2)));
    EXPECT_TRUE(roster->mergeAllEquipped());
    // The record placed first absorbs the later one, so cell 12 stays although 3 is the lower
    // number.
    EXPECT_THAT(cells(roster->slots()), ElementsAre(12));
    EXPECT_THAT(levels(roster->slots()), ElementsAre(2));
}

// Rows are five cells wide: 12 lies in 11 to 15, the third row, and 25 in the fifth. An empty
// board answers with row 1.
TEST_F(SlotManagerTest, ReinforcementRowFollowsTheHighestCell) {
    EXPECT_EQ(roster->getRowCallSupport(), 1);
    placeOnCell(*roster, IDs::UNIT_DOG, 1, 3);
    placeOnCell(*roster, IDs::UNIT_DOG, 1, 12);
    EXPECT_EQ(roster->getRowCallSupport(), 3);
    placeOnCell(*roster, IDs::UNIT_DOG, 1, 25);
    EXPECT_EQ(roster->getRowCallSupport(), 5);
}

TEST_F(SlotManagerTest, BarrackLimits) {
    int raised = 0;
    auto token = Events::instance().AddListener<EventAddUnitIntoBarrack>(
        [&](const EventAddUnitIntoBarrack&) { ++raised; });
    fillBarrack(*roster, SlotManager::MAX_STORE);
    EXPECT_EQ(raised, SlotManager::MAX_STORE);
    EXPECT_TRUE(roster->isBarrackUnlocked());

    EXPECT_EQ(roster->addUnitToBarrack(IDs::UNIT_DOG, 1, false), nullptr);
    EXPECT_EQ(roster->totalSlotInBarrack(), SlotManager::MAX_STORE) << "no empty entry appended";
    EXPECT_EQ(roster->addUnitToBarrack(999, 1, true), nullptr) << "unknown unit refused";

    SlotData* cellTroop = placeOnCell(*roster, IDs::UNIT_MARINE, 3, 7);
    // A full barrack refuses the move, and the troop must still be on its cell afterwards, not
    // lost between the two lists.
    EXPECT_FALSE(roster->moveUnitToBarrack(cellTroop));
    EXPECT_EQ(roster->getSlotById(7), cellTroop);
    EXPECT_FALSE(roster->moveUnitToBarrack(roster->getBarrackSlotByIndex(0))) << "not a cell troop";
    EXPECT_FALSE(roster->moveUnitToBarrack(nullptr));

    for (int i = 0; i < 8; ++i)
        roster->acquireUnit(IDs::UNIT_DOG, 1, true); // the board's nine cells
    // The limit binds addUnitToBarrack and moveUnitToBarrack but not acquireUnit, so a troop
    // gained with a full board pushes the barrack one past it.
    SlotData* overflow = roster->acquireUnit(IDs::UNIT_DOG, 1, true);
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(roster->totalSlotInBarrack(), SlotManager::MAX_STORE + 1) << "acquired troops are never lost";

    SlotData* removed = roster->getBarrackSlotByIndex(0);
    roster->removeUnitFromBarrack(removed);
    EXPECT_EQ(removed->unitId(), 0);
    EXPECT_EQ(roster->totalSlotInBarrack(), SlotManager::MAX_STORE);
    // The record is already cleared. If the second call were counted, the total would fall below
    // MAX_STORE here.
    roster->removeUnitFromBarrack(removed);
    EXPECT_EQ(roster->totalSlotInBarrack(), SlotManager::MAX_STORE)
        << "a record no longer in the barrack is left alone";
    // Leaves one place free, which the move on the next line fills again.
    roster->removeUnitFromBarrack(roster->getBarrackSlotByIndex(0));
    EXPECT_TRUE(roster->moveUnitToBarrack(cellTroop)) << "room again below 60";
    EXPECT_EQ(roster->getSlotById(7), nullptr);
    // The marine now waits in the barrack, so the highest level is looked up there as well as on
    // the cells.
    EXPECT_EQ(roster->getMaxLevelOfUnit(IDs::UNIT_MARINE), 3);
    EXPECT_EQ(roster->getSlotByIndex(100), nullptr);
    EXPECT_EQ(roster->getBarrackSlotByIndex(-1), nullptr);
}

// deployUnit returns true only when a merge produces a level this unit has not reached before. 2
// and 2 make 3, a new highest; later 3 and 3 make 4, which is merged all the same but returns
// false because of the level-5 nurse.
TEST_F(SlotManagerTest, DeployMergesWithAnEqualTroop) {
    SlotData* onCell = placeOnCell(*roster, IDs::UNIT_NURSE, 2, 8);
    SlotData* waiting = roster->addUnitToBarrack(IDs::UNIT_NURSE, 2, false);
    const int before = roster.commits();
    EXPECT_TRUE(roster->deployUnit(waiting, 8)) << "level 3 is the nurse's new highest";
    EXPECT_EQ(roster.commits(), before + 1) << "saved once";
    EXPECT_EQ(onCell->unitLevel(), 3);
    EXPECT_EQ(roster->totalSlotInBarrack(), 0);
    EXPECT_EQ(waiting->unitId(), 0);

    roster->addUnitToBarrack(IDs::UNIT_NURSE, 5, false);
    SlotData* second = roster->addUnitToBarrack(IDs::UNIT_NURSE, 3, false);
    EXPECT_FALSE(roster->deployUnit(second, 8)) << "a level-5 nurse already exists";
    EXPECT_EQ(onCell->unitLevel(), 4);
}

TEST_F(SlotManagerTest, DeployOntoAnOccupiedCellExchangesEvenWithAFullBarrack) {
    SlotData* onCell = placeOnCell(*roster, IDs::UNIT_RIFLEMAN, 1, 8);
    placeOnCell(*roster, IDs::UNIT_KNIFEMAN, 1, 9);
    // One place is left for the guard, so the barrack is exactly full when the exchange happens.
    // It must work without a spare place for the troop that comes back.
    fillBarrack(*roster, SlotManager::MAX_STORE - 1);
    SlotData* deployed = roster->addUnitToBarrack(IDs::UNIT_GUARD, 3, false);
    // Noted beforehand, because the exchange swaps what the two records hold while each keeps its
    // own id.
    const int barrackId = deployed->slotId();
    const int before = roster.commits();

    EXPECT_FALSE(roster->deployUnit(deployed, 8));
    EXPECT_EQ(roster.commits(), before + 1);
    EXPECT_EQ(roster->getSlotById(8)->unitId(), IDs::UNIT_GUARD);
    EXPECT_EQ(roster->getSlotById(8)->unitLevel(), 3);
    // The record on the cell is the same object as before, and its unit data must follow the new
    // unit id.
    EXPECT_EQ(onCell->baseUnitData()->id, IDs::UNIT_GUARD);
    EXPECT_EQ(deployed->unitId(), IDs::UNIT_RIFLEMAN) << "the cell's troop waits in the barrack";
    EXPECT_EQ(deployed->slotId(), barrackId) << "a barrack record never takes a cell id";
    EXPECT_EQ(roster->totalSlotInBarrack(), SlotManager::MAX_STORE);
    EXPECT_THAT(cells(roster->slots()), ElementsAre(8, 9)) << "one troop per cell";
}

TEST_F(SlotManagerTest, DeployOntoAnEmptyCellAndRefusals) {
    SlotData* waiting = roster->addUnitToBarrack(IDs::UNIT_BOMBER, 2, false);
    SlotData* cellTroop = placeOnCell(*roster, IDs::UNIT_BOMBER, 2, 3);
    // The number of saves tells a refusal from a deployment: both can return false, but only the
    // deployment adds a commit.
    const int before = roster.commits();
    EXPECT_FALSE(roster->deployUnit(cellTroop, 4)) << "a cell troop is not deployed";
    EXPECT_FALSE(roster->deployUnit(waiting, 0));
    EXPECT_FALSE(roster->deployUnit(waiting, 26));
    EXPECT_FALSE(roster->deployUnit(nullptr, 4));
    EXPECT_EQ(roster.commits(), before) << "a refusal changes and saves nothing";
    EXPECT_THAT(cells(roster->slots()), ElementsAre(3));

    EXPECT_FALSE(roster->deployUnit(waiting, 17)) << "an empty cell: no merge";
    EXPECT_EQ(roster.commits(), before + 1);
    EXPECT_THAT(cells(roster->slots()), ElementsAre(3, 17));
    EXPECT_EQ(roster->getSlotById(17)->unitLevel(), 2);
    EXPECT_EQ(roster->totalSlotInBarrack(), 0);
    // The stored count equals the number of cell records, including free ones, because loading
    // uses it to make them.
    EXPECT_EQ(roster->totalSlot().getValue(), roster->mainGroup().size());
}

TEST_F(SlotManagerTest, LoadSkipsUnknownUnitsAndClampsTheCellCount) {
    placeOnCell(*roster, IDs::UNIT_DOG, 2, 3);
    SlotData* stranger = placeOnCell(*roster, IDs::UNIT_DOG, 1, 4);
    roster->addUnitToBarrack(IDs::UNIT_GUARD, 4, false);
    SlotData* lostInBarrack = roster->addUnitToBarrack(IDs::UNIT_GUARD, 1, false);
    // The ids are changed after the troops exist, since addUnitToBarrack refuses an unknown unit.
    // This imitates a save that names units the catalogue does not have.
    stranger->setUnitId(77);
    lostInBarrack->setUnitId(78);
    // An absurd count in the save; loading has to cut it to MAX_SLOT instead of making a record
    // for each.
    roster->totalSlot().setValue(100000);
    roster->save();

    Roster again(player.data(), roster.text());
    again->load();
    EXPECT_THAT(cells(again->slots()), ElementsAre(3));
    EXPECT_THAT(levels(again->store()), ElementsAre(4));
    EXPECT_EQ(again->mainGroup().size(), SlotManager::MAX_SLOT) << "at most 25 cell records are made";
    EXPECT_EQ(again->acquireUnit(IDs::UNIT_DOG, 1, true)->slotId(), 2);
    EXPECT_EQ(again->getSlotById(3)->baseUnitData()->id, IDs::UNIT_DOG);
}

TEST_F(SlotManagerTest, CatalogueQueries) {
    placeOnCell(*roster, IDs::UNIT_DOG, 4, 3);
    roster->addUnitToBarrack(IDs::UNIT_JEEP, 2, false);
    EXPECT_TRUE(roster->hasUnit(IDs::UNIT_JEEP));
    EXPECT_FALSE(roster->hasUnit(IDs::UNIT_TANK));
    EXPECT_TRUE(roster->hasUnitRarity(IDs::RARITY_LEGENDARY));
    EXPECT_FALSE(roster->hasUnitRarity(IDs::RARITY_EPIC));
    EXPECT_EQ(roster->getTotalUnitsUnlocked(), 2);
    EXPECT_EQ(roster->getMaxLevelOfUnit(IDs::UNIT_DOG), 4);
    EXPECT_EQ(roster->getMaxLevelOfUnit(IDs::UNIT_TANK), 0);
    EXPECT_EQ(roster->getMaxUnitASlot(IDs::UNIT_MARINE, 1), 4);
    // An unknown unit answers 0 here, and no value from createUnitData further down, so callers
    // can ask without checking the id first.
    EXPECT_EQ(roster->getMaxUnitASlot(99, 1), 0);
    EXPECT_EQ(roster->unitUnlockThisLevel(3), IDs::UNIT_RIFLEMAN) << "unlock missions are one past the table";
    EXPECT_EQ(roster->unitUnlockThisLevel(2), -1);
    ASSERT_TRUE(roster->createUnitData(IDs::UNIT_DOG, 2).has_value());
    EXPECT_FALSE(roster->createUnitData(99, 2).has_value());
    EXPECT_EQ(roster->baseUnitData(IDs::UNIT_JEEPSUMMONER)->visible, false);
    // Looks for the lowest number not used in the given group and pays no heed to which cells are
    // open, so it may name cell 1 where getNearestFreeSlot would offer 2.
    EXPECT_EQ(SlotManager::calcSlotId(roster->mainGroup()), 1) << "cell 3 leaves 1 free";
}

// Goes through the player's own data instead of the test roster, so loading and saving run the way
// the profile does them.
TEST(SlotManagerInPlayerData, TheArmyLivesInTheProfileAndGrantedUnitsJoinIt) {
    Player player(1);
    SlotManager* roster = player.data().slotManager();
    ASSERT_NE(roster, nullptr);
    EXPECT_THAT(cells(roster->slots()), ElementsAre(2, 4, 8)) << "a first start";

    UiEventRecorder ui;
    GameReward::createUnit(IDs::UNIT_DOG, 3)->acquire();
    EXPECT_THAT(ui.events, ElementsAre("EVENT_DEPLOY_TROOP"));
    roster->addUnitToBarrack(IDs::UNIT_GUARD, 2, false);

    player.restart();
    // Fetched again after the restart, as the pointer from before belongs to the earlier session.
    roster = player.data().slotManager();
    ASSERT_NE(roster, nullptr);
    // The dog took cell 3, the lowest open one, but its record comes after the three starting
    // ones, and the reload keeps that order.
    EXPECT_THAT(cells(roster->slots()), ElementsAre(2, 4, 8, 3));
    EXPECT_EQ(roster->getSlotById(3)->unitLevel(), 3);
    EXPECT_THAT(levels(roster->store()), ElementsAre(2));
    EXPECT_TRUE(roster->isBarrackUnlocked());
}

} // namespace
