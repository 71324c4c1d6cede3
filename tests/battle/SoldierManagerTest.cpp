// The battle controller's rules on a real scene: grid cells and formations, reinforcement cells, booster
// targets, enemy strengthening, outside armies, the result and its countdown, pause, retry and quit.
#include "battle/SoldierManager.h"
#include "battle/ProjectileAttack.h"
#include "battle/Soldier.h"
#include "data/GameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/testkit/BattleHarness.h"
#include "tests/testkit/HeadlessLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using testkit::BattleHarness;
using testkit::BattleResult;
using testkit::countOf;

namespace {

// Each axis is checked on its own with EXPECT, so a failure names the axis that is off and the
// test goes on. The tolerance of 1e-4 absorbs float rounding in sums such as -3.2 + 0.4.
void expectNear(eng::Vec3 pA, eng::Vec3 pB) {
    EXPECT_NEAR(pA.x, pB.x, 1e-4f);
    EXPECT_NEAR(pA.y, pB.y, 1e-4f);
    EXPECT_NEAR(pA.z, pB.z, 1e-4f);
}

} // namespace

TEST(SoldierManagerGrid, CellPositionsOfBothSides) {
    // Cells count from 1, five to a row, 1.6 apart both ways. Blue x is -3.2 + 1.6 x column and z
    // is -(2.4 + 1.6 x row), both counted from 0; red only flips the sign of z. Cell 28 is index
    // 27, so row 5 and column 2: x = 0 and z = -(2.4 + 8.0) = -10.4.
    struct Case {
        const char* name;
        int cell;
        bool blue;
        eng::Vec3 expected;
    } cases[] = {
        {"blue cell 1: front row, left", 1, true, {-3.2f, 0, -2.4f}},
        {"blue cell 5: front row, right", 5, true, {3.2f, 0, -2.4f}},
        {"blue cell 13: middle", 13, true, {0, 0, -5.6f}},
        {"blue cell 25: back row, right", 25, true, {3.2f, 0, -8.8f}},
        {"red cell 1 mirrors blue cell 1", 1, false, {-3.2f, 0, 2.4f}},
        {"red cell 25", 25, false, {3.2f, 0, 8.8f}},
        {"reinforcement cell 28 lies behind row 5", 28, true, {0, 0, -10.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(SoldierManager::cellPosition(c.cell, c.blue), c.expected);
    }
}

TEST(SoldierManagerGrid, FormationOffsetsBySize) {
    EXPECT_EQ(SoldierManager::formationOffsets(1, 0.4f).size(), 1u);
    EXPECT_EQ(SoldierManager::formationOffsets(2, 0.4f).size(), 2u);
    EXPECT_EQ(SoldierManager::formationOffsets(3, 0.4f).size(), 3u);
    EXPECT_EQ(SoldierManager::formationOffsets(4, 0.4f).size(), 4u);
    EXPECT_EQ(SoldierManager::formationOffsets(9, 0.4f).size(), 9u);
    // A size with no formation gives an empty list, not a partial one, so a caller must not index
    // the result without looking at its size.
    EXPECT_TRUE(SoldierManager::formationOffsets(5, 0.4f).empty());
    // A troop of nine on blue cell 1: x -3.6, -3.2, -2.8 and z -2.0, -2.4, -2.8.
    const std::vector<eng::Vec3> nine = SoldierManager::formationOffsets(9, 0.4f);
    const eng::Vec3 base = SoldierManager::cellPosition(1, true);
    // The first offset is (-0.4, 0, 0.4): from the cell centre at (-3.2, -2.4) it leads to x -3.6
    // and z -2.0. Index 4 of the nine is the centre itself, with no offset, and the last is the
    // opposite corner.
    expectNear(base + nine.front(), {-3.6f, 0, -2.0f});
    expectNear(base + nine[4], {-3.2f, 0, -2.4f});
    expectNear(base + nine.back(), {-2.8f, 0, -2.8f});
}

TEST(SoldierManagerSpawn, TroopStandsInFormationWithNamesAndSides) {
    BattleHarness h;
    // Knifemen come three to a troop.
    const std::vector<Soldier*> troop = h.manager().spawnUnit(UnitGroupData{7, 1, 1}, true, false);
    ASSERT_EQ(troop.size(), 3u);
    const eng::Vec3 base = SoldierManager::cellPosition(7, true);
    // Cell 7 is row 1, column 1, so its centre is x -1.6, z -4.0. The first of three stands 0.4 in
    // front of it at z -3.6, the second behind and to the left at x -2.0, z -4.4.
    expectNear(troop[0]->transform().localPosition(), base + eng::Vec3{0, 0, 0.4f});
    expectNear(troop[1]->transform().localPosition(), base + eng::Vec3{-0.4f, 0, -0.4f});
    EXPECT_EQ(troop[0]->gameObject().name(), "Knifeman_blue_1");
    EXPECT_EQ(troop[2]->gameObject().name(), "Knifeman_blue_3");
    EXPECT_EQ(troop[0]->soldierTag(), SoldierTag::BLUE);
    EXPECT_EQ(troop[0]->soldierManager(), &h.manager());
    const std::vector<Soldier*> red = h.manager().spawnUnit(UnitGroupData{1, 2, 1}, false, false);
    ASSERT_EQ(red.size(), 3u);
    EXPECT_EQ(red[0]->gameObject().name(), "Rifleman_red_1");
    EXPECT_EQ(red[0]->soldierTag(), SoldierTag::RED);
    EXPECT_EQ(h.manager().aliveBlueSoldiers().size(), 3u);
    // Addresses are compared, not contents: the opponents of blue must be the living red list
    // itself. A copy would pass a comparison of contents here but go stale at the next spawn or
    // death.
    EXPECT_EQ(&h.manager().getOpponents(SoldierTag::BLUE), &h.manager().aliveRedSoldiers());
}

TEST(SoldierManagerSpawn, PooledSoldiersAreReusedAfterFreeAll) {
    BattleHarness h;
    std::vector<Soldier*> first = h.manager().spawnUnit(UnitGroupData{1, 1, 1}, true, false);
    h.manager().freeAll();
    EXPECT_TRUE(h.manager().blueSoldiers().empty());
    // The pointer taken before freeAll can still be used here, because freeing only deactivates
    // the pooled object and does not destroy it.
    EXPECT_FALSE(first[0]->gameObject().activeSelf());
    std::vector<Soldier*> second = h.manager().spawnUnit(UnitGroupData{1, 1, 1}, true, false);
    // The whole vectors are compared, so the pool must hand back the same three soldiers in the
    // same order, not just any three free ones.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second[0]->gameObject().activeSelf());
}

TEST(SoldierManagerBoosters, SupportCellsBehindTheRearmostRow) {
    struct Case {
        const char* name;
        // Troops are written as cell, unit id, level: {8, 1, 1} is a troop of knifemen at level 1
        // on cell 8, in the second row. The reinforcements then take the middle cells of rows
        // three and four. With an empty board they start at row two, cell 8.
        std::vector<UnitGroupData> roster;
        int cellUnit1;
        int cellUnit2;
    } cases[] = {
        {"rearmost occupied cell 8: cells 13 and 18", {{8, 1, 1}}, 13, 18},
        {"empty board: cells 8 and 13", {}, 8, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleHarness h;
        // The roster is only written to the context and never stood on the field, so the booster
        // has to work out the rearmost row from the roster, and all six soldiers counted below are
        // reinforcements.
        h.context().roster = c.roster;
        h.manager().useBooster(SoldierManager::BOOSTER_SUPORT);
        const std::vector<Soldier*>& blue = h.manager().blueSoldiers();
        ASSERT_EQ(blue.size(), 6u); // three knifemen, three riflemen
        EXPECT_EQ(blue[0]->unitData().id, 1);
        EXPECT_EQ(blue[3]->unitData().id, 2);
        const eng::Vec3 c1 = SoldierManager::cellPosition(c.cellUnit1, true);
        const eng::Vec3 c2 = SoldierManager::cellPosition(c.cellUnit2, true);
        // Index 0 is the first knifeman and index 3 the first rifleman, each 0.4 in front of its
        // cell centre. For cells 13 and 18 that gives z -5.6 + 0.4 = -5.2 and -7.2 + 0.4 = -6.8.
        EXPECT_NEAR(blue[0]->transform().localPosition().z, c1.z + 0.4f, 1e-4f);
        EXPECT_NEAR(blue[3]->transform().localPosition().z, c2.z + 0.4f, 1e-4f);
        EXPECT_EQ(h.manager().blueTeamStrength(), 0); // reinforcements add no strength
    }
}

TEST(SoldierManagerBoosters, TargetChoice) {
    BattleHarness h;
    // Every scene starts by freeing the soldiers of the one before, and the pool may hand the same
    // objects out again. Pointers from an earlier scene must therefore not be used after the next
    // call.
    auto place = [&](std::vector<eng::Vec3> pPositions) {
        h.manager().freeAll();
        std::vector<Soldier*> out;
        for (eng::Vec3 p : pPositions) {
            Soldier* s = h.manager().spawnUnit(20, 1, false); // one tank per call
            s->transform().setPosition(p);
            out.push_back(s);
        }
        return out;
    };
    {
        SCOPED_TRACE("spread wider than 2: the one nearest the middle line");
        std::vector<Soldier*> s = place({{-6, 0, 3}, {4, 0, 3}, {-1.5f, 0, 7}, {9, 0, 3}});
        // The selection gets a copy, so s keeps the order of placement that the expected index
        // refers to, even if the call reorders its argument.
        std::vector<Soldier*> list = s;
        // The middle line is x = 0 and depth does not count: the third soldier wins with 1.5 to
        // the side, although at z 7 it stands deeper than the others.
        EXPECT_EQ(h.manager().selecTargetToDestroy(list), s[2]);
    }
    {
        SCOPED_TRACE("a pair beats a lone soldier nearer the middle");
        // The last two stand about 0.71 apart, within the distance of 2, so each has one neighbour
        // while the soldier at x 0.2 has none. Of the pair the one at x 5 is taken, being nearer
        // the middle than 5.5.
        std::vector<Soldier*> s = place({{0.2f, 0, 3}, {5, 0, 3}, {5.5f, 0, 3.5f}});
        std::vector<Soldier*> list = s;
        EXPECT_EQ(h.manager().selecTargetToDestroy(list), s[1]);
    }
    {
        SCOPED_TRACE("a cluster of seven ends at the first soldier with six neighbours");
        std::vector<eng::Vec3> p;
        // The seven span only 0.6 in x, from 3.0 to 3.6, so each has the other six as neighbours.
        // The first one looked at already qualifies.
        for (int i = 0; i < 7; ++i)
            p.push_back({3.0f + 0.1f * static_cast<float>(i), 0, 3});
        std::vector<Soldier*> s = place(p);
        std::vector<Soldier*> list = s;
        EXPECT_EQ(h.manager().selecTargetToDestroy(list), s[0]);
    }
    {
        SCOPED_TRACE("equal distances keep list order (stable)");
        // Both are 3 from the middle line, so only the order in the list can decide. The different
        // depths, 3 and 9, must not break the tie.
        std::vector<Soldier*> s = place({{3, 0, 3}, {-3, 0, 9}});
        std::vector<Soldier*> list = s;
        EXPECT_EQ(h.manager().selecTargetToDestroy(list), s[0]);
    }
    {
        SCOPED_TRACE("medkit with nobody wounded: the soldier nearest x = 0");
        std::vector<Soldier*> s = place({{4, 0, 3}, {-0.5f, 0, 3}, {2, 0, 3}});
        std::vector<Soldier*> list = s;
        EXPECT_EQ(h.manager().selecTargetToHeal(list), s[1]);
    }
    {
        SCOPED_TRACE("medkit goes to the wounded");
        // The wounded soldier is placed farther out, at x 5 against x 0, so choosing it shows that
        // a wound outranks nearness to the middle.
        std::vector<Soldier*> s = place({{0, 0, 3}, {5, 0, 3}});
        ASSERT_TRUE(s[1]->getHit(10));
        std::vector<Soldier*> list = s;
        EXPECT_EQ(h.manager().selecTargetToHeal(list), s[1]);
    }
    std::vector<Soldier*> empty;
    // With nobody to choose from the answer is null, which a caller has to check before aiming.
    EXPECT_EQ(h.manager().selecTargetToDestroy(empty), nullptr);
}

// A troop of hidden miners stands together far away: a cluster the alive list still holds, but nothing a
// booster may aim at. The thrown bomb and medkit go to the best attackable soldier instead.
TEST(SoldierManagerBoosters, HiddenSoldiersAreNeverTargets) {
    struct Case {
        const char* name;
        int booster;
        bool blue;
    } cases[] = {
        {"bomb on the red army", SoldierManager::BOOSTER_BOMB, false},
        {"medkit on the blue army", SoldierManager::BOOSTER_MED_KIT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleHarness h;
        auto add = [&](eng::Vec3 pPosition) {
            Soldier* s = h.manager().spawnUnit(20, 1, c.blue);
            s->transform().setPosition(pPosition);
            return s;
        };
        // Blue stands at negative z and red at positive z, as on the grid, so each booster is
        // tested on the proper side of the field.
        const float z = c.blue ? -3.0f : 3.0f;
        Soldier* far = add({4, 0, z});
        Soldier* nearest = add({-1, 0, z});
        for (int i = 0; i < 3; ++i) {
            Soldier* hidden = add({1000, 1000, 1000});
            hidden->soldierSetState(SoldierState::HIDE);
            ASSERT_TRUE(hidden->getHit(10)); // wounded, so the medkit would want them too
        }
        // The hidden three must still be among the living, or the test would prove nothing: the
        // choice has to leave them out by itself, not rely on the list.
        ASSERT_EQ(h.manager().getAllies(c.blue ? SoldierTag::BLUE : SoldierTag::RED).size(), 5u);

        h.manager().useBooster(c.booster);
        const ProjectileAttack& launcher = *h.scene().launcher;
        const eng::Vec3 start = launcher.transform().position();
        // A throw also has a vertical part, so only the horizontal directions are compared, scaled
        // to length 1. The input needs some horizontal length, or the division would be by zero.
        auto planar = [](eng::Vec3 v) {
            v.y = 0;
            return v * (1.0f / std::sqrt(v.x * v.x + v.z * v.z));
        };
        const eng::Vec3 thrown = planar(launcher.launchDirection());
        expectNear(thrown, planar(nearest->transform().position() - start));
        // This makes the match above meaningful: the directions to the two visible soldiers must
        // differ clearly, or a throw at the wrong one could pass as well.
        EXPECT_GT(eng::distance(thrown, planar(far->transform().position() - start)), 0.1f);
    }
}

TEST(SoldierManagerSetup, StrengtheningRaisesTheFirstWeakerTroop) {
    BattleHarness h;
    // Past the last mission the enemy gets (L - N) x 100 extra strength.
    h.context().level = static_cast<int>(BattleHarness::tables().missions.size()) + 1;
    // Rarities from the catalogue: knifeman (1) common, shotgunner (3)...; pick two of one rarity.
    const BaseUnitData* common = BattleHarness::tables().units.find(1);
    ASSERT_NE(common, nullptr);
    LevelData army;
    army.data = {{1, 1, 3}, {2, 1, 2}, {3, 1, 2}};
    h.context().enemyArmy = army;
    h.context().normal = true;
    h.manager().startBattle();
    // S = 100: the second troop (level 2 -> 3) is raised first, which adds 200 >= 100.
    const std::vector<Soldier*>& red = h.manager().redSoldiers();
    ASSERT_EQ(red.size(), 9u);
    // Knifemen come in threes, so indexes 0, 3 and 6 are the first soldiers of the three troops.
    // The first is already at level 3 and stays there; the third stays at 2 because the second
    // troop's raise has used up the extra strength.
    EXPECT_EQ(red[0]->unitData().level, 3);
    EXPECT_EQ(red[3]->unitData().level, 3);
    EXPECT_EQ(red[6]->unitData().level, 2);
}

TEST(SoldierManagerSetup, StrengtheningStopsAtLevelNineAndEmptyMissionIsSafe) {
    BattleHarness h;
    // Fifty levels past the end asks for 50 x 100 = 5000 extra strength, while the only troop is
    // already at level 9. The strengthening has to end with strength left over instead of looping
    // or raising to level 10.
    h.context().level = static_cast<int>(BattleHarness::tables().missions.size()) + 50;
    LevelData army;
    army.data = {{1, 1, 9}};
    h.context().enemyArmy = army;
    h.manager().startBattle();
    ASSERT_FALSE(h.manager().redSoldiers().empty());
    EXPECT_EQ(h.manager().redSoldiers()[0]->unitData().level, 9);

    BattleHarness empty;
    // Here 500 extra strength meets an army without troops, so there is nothing to raise and
    // nothing to index; set-up must still finish, with a red strength of 0.
    empty.context().level = static_cast<int>(BattleHarness::tables().missions.size()) + 5;
    empty.context().enemyArmy = LevelData{};
    empty.manager().startBattle();
    EXPECT_TRUE(empty.manager().redSoldiers().empty());
    EXPECT_EQ(empty.manager().redTeamStrength(), 0);
}

TEST(SoldierManagerSetup, OutsideArmiesAreValidated) {
    const BaseUnitDataManager& units = BattleHarness::tables().units;
    struct Case {
        const char* name;
        std::vector<UnitGroupData> troops;
        bool ok;
    } cases[] = {
        {"a sound army", {{1, 1, 1}, {25, 20, 9}}, true},
        {"unknown unit id", {{1, 99, 1}}, false},
        {"level 0", {{1, 1, 0}}, false},
        {"level 10", {{1, 1, 10}}, false},
        {"cell 0", {{0, 1, 1}}, false},
        {"cell 26", {{26, 1, 1}}, false},
        {"26 troops", std::vector<UnitGroupData>(26, UnitGroupData{1, 1, 1}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelData army;
        army.data = c.troops;
        std::string error;
        EXPECT_EQ(SoldierManager::validateArmy(army, units, &error), c.ok) << error;
        if (!c.ok) {
            // A refusal must also fill in a reason, since the text is all that tells a caller
            // which rule was broken.
            EXPECT_FALSE(error.empty());
        }
    }
}

// A refused enemy army is no battle: nothing is won or lost, the refusal is logged once and the game
// goes home as a quit does; the battle screen's events that follow find no battle, and the next sound
// set-up fights as usual.
TEST(SoldierManagerSetup, ARefusedEnemyArmyIsNoBattleAndGoesHomeAsAQuit) {
    // Declared before the harness, the capture is destroyed after it, so it also sees what the
    // harness logs while being built.
    testkit::HeadlessLogCapture log;
    BattleHarness h;
    h.context().roster = {{3, 2, 1}};
    LevelData bad;
    // The first troop is sound and only the second has an unknown unit. One bad troop must refuse
    // the whole army; the good one may not be spawned alone.
    bad.data = {{1, 1, 1}, {2, 77, 1}};
    h.context().enemyArmy = bad;
    int gameOvers = 0;
    EventSubscription overs =
        Events::instance().AddListener<EventGameOver>([&](const EventGameOver&) { ++gameOvers; });
    h.standBlueArmy();
    h.prepare();
    h.start();
    // A booster after the refusal must not bring in reinforcements, which the empty blue list
    // below confirms. The five seconds that follow are longer than the 2 s result countdown, so a
    // result started by mistake would show up.
    Events::instance().Raise(EventUseBooster(SoldierManager::BOOSTER_SUPORT));
    h.headless().runFor(5.0);

    EXPECT_EQ(h.manager().gameState(), GAME_STATE::IDLE);
    EXPECT_TRUE(h.manager().blueSoldiers().empty());
    EXPECT_TRUE(h.manager().redSoldiers().empty());
    EXPECT_EQ(gameOvers, 0);
    EXPECT_EQ(countOf(h.context().uiEvents, "GoTo MenuHome"), 1);
    EXPECT_EQ(countOf(h.context().uiEvents, "GoTo GameVictory"), 0);
    EXPECT_EQ(countOf(h.context().uiEvents, "GoTo GameDefeat"), 0);
    EXPECT_TRUE(h.scene().homeView->activeSelf());
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);

    h.context().enemyArmy.reset();
    // Going home freed the blue soldiers, so the army has to be stood again before the next
    // set-up.
    h.standBlueArmy();
    h.prepare();
    EXPECT_FALSE(h.manager().redSoldiers().empty());
    h.start();
    EXPECT_NE(h.runToResult(300), BattleResult::Timeout);
}

TEST(SoldierManagerResult, TheResultComesOnTheHundredthStepAfterTheDecision) {
    struct Case {
        const char* name;
        bool fight;
    } cases[] = {
        {"no equipped troop: a defeat decided between steps", false},
        {"a fought battle: decided by a death inside a step", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleHarness h;
        int64_t decidedAt = -1;
        bool decidedInStep = false;
        // The listener notes the step count at the moment of decision and whether a fixed step was
        // running then. The two cases differ in just that, yet the countdown must last equally
        // long in both.
        EventSubscription over = Events::instance().AddListener<EventGameOver>([&](const EventGameOver&) {
            decidedAt = h.steps();
            decidedInStep = h.headless().engine().time().inFixedStep();
        });
        if (c.fight) {
            h.context().roster = {{3, 2, 1}};
            h.standBlueArmy();
        }
        h.prepare();
        if (c.fight) {
            h.start();
        } else {
            // Without a blue troop the set-up itself decides the battle, before any step has run,
            // so the countdown still holds its full 2 seconds.
            EXPECT_EQ(h.manager().gameState(), GAME_STATE::DEFEAT);
            EXPECT_EQ(h.manager().secondsToShowMenu(), 2.0f);
        }
        // A frame holds at most one fixed step, so the run stops on the result's own step.
        ASSERT_NE(h.runToResult(300), BattleResult::Timeout);
        ASSERT_GE(decidedAt, 0);
        EXPECT_EQ(decidedInStep, c.fight);
        // 2 s / 0.02 s = 100 steps in both cases: a step in which the battle is decided does not
        // count toward its own countdown.
        EXPECT_EQ(h.steps() - decidedAt, 100) << "2 s of 0.02 s steps";
        // -1 marks a countdown that is not running. It has to be put back once the result is
        // shown, or the result could come a second time.
        EXPECT_EQ(h.manager().secondsToShowMenu(), -1.0f);
        // Who wins the fight does not matter here, so both screens are added up: exactly one of
        // them may be opened, once.
        EXPECT_EQ(countOf(h.context().uiEvents, "GoTo GameDefeat") +
                      countOf(h.context().uiEvents, "GoTo GameVictory"),
                  1);
    }
}

TEST(SoldierManagerResult, BothSidesEmptyIsADefeatAndADecidedBattleStaysDecided) {
    BattleHarness h;
    // An army that is present but has no troops is used as it is, which leaves both sides at zero
    // soldiers.
    h.context().enemyArmy = LevelData{};
    h.prepare();
    EXPECT_EQ(h.manager().gameState(), GAME_STATE::DEFEAT);
    // A later recount only moves the bars.
    h.manager().updateBattleProgress();
    EXPECT_EQ(h.manager().gameState(), GAME_STATE::DEFEAT);
}

TEST(SoldierManagerResult, BarsCountSoldiersAndEmptyBarsShowEmpty) {
    BattleHarness h;
    h.context().roster = {{1, 1, 1}};
    // The starting values of -1 cannot come from a count of soldiers, so a missing event fails the
    // checks below.
    int left = -1, leftMax = -1, right = -1;
    EventSubscription sub =
        Events::instance().AddListener<EventUpdateLevelHp>([&](const EventUpdateLevelHp& e) {
            left = e.leftHpCurrent;
            leftMax = e.leftHpMax;
            right = e.rightHpCurrent;
        });
    h.standBlueArmy();
    h.prepare();
    // One troop of knifemen is three soldiers, and the bar shows 3 of 3: it counts heads, not
    // their health.
    EXPECT_EQ(left, 3);
    EXPECT_EQ(leftMax, 3);
    EXPECT_GT(right, 0);
    // A side whose maximum is 0 would mean dividing 0 by 0; the result has to be 0, an empty bar.
    EXPECT_EQ(SoldierManager::barFill(0, 0), 0.0f);
    EXPECT_EQ(SoldierManager::barFill(3, 6), 0.5f);
}

TEST(SoldierManagerResult, PauseFreezesAndResumeRestores) {
    BattleHarness h;
    h.context().roster = {{3, 2, 1}};
    h.standBlueArmy();
    h.prepare();
    Events::instance().Raise(EventResumeGame{});
    EXPECT_EQ(h.manager().gameState(), GAME_STATE::IDLE); // not started: a resume changes nothing
    h.start();
    EXPECT_EQ(h.manager().gameState(), GAME_STATE::RUN);
    h.headless().runFor(1.0);
    // As the pause view pauses: time scale 0, then the event (the agents' crowd stops with the time).
    h.headless().engine().time().setTimeScale(0);
    Events::instance().Raise(EventPauseGame{});
    // The state is hashed right after the pause and again after 1.5 s of running, so any change to
    // the hashed state in between would show.
    const uint64_t paused = h.stateHash();
    EXPECT_EQ(h.manager().gameState(), GAME_STATE::PAUSE);
    // Nothing is stepped while paused.
    h.headless().runFor(1.0);
    std::vector<eng::Vec3> before;
    for (Soldier* s : h.manager().blueSoldiers())
        before.push_back(s->transform().position());
    h.headless().runFor(0.5);
    for (size_t i = 0; i < before.size(); ++i)
        expectNear(h.manager().blueSoldiers()[i]->transform().position(), before[i]);
    EXPECT_EQ(h.stateHash(), paused);
    h.headless().engine().time().setTimeScale(1);
    Events::instance().Raise(EventResumeGame{});
    EXPECT_EQ(h.manager().gameState(), GAME_STATE::RUN);
}

TEST(SoldierManagerResult, PauseDuringTheEndCountdownStillShowsTheResult) {
    BattleHarness h;
    h.prepare(); // no troops: defeat
    Events::instance().Raise(EventPauseGame{});
    // The time scale stays at 1 here, so steps go on and the paused state alone must hold back the
    // countdown. Three seconds would be enough for the 2 s to run out.
    h.headless().runFor(3.0);
    EXPECT_EQ(countOf(h.context().uiEvents, "GoTo GameDefeat"), 0);
    Events::instance().Raise(EventResumeGame{});
    // A resume returns to the state the pause interrupted. Going to RUN instead would reopen a
    // battle that is already lost.
    EXPECT_EQ(h.manager().gameState(), GAME_STATE::DEFEAT);
    // The full 2 s were still left when the pause came, and 0.1 s is added as slack.
    h.headless().runFor(2.1);
    EXPECT_EQ(countOf(h.context().uiEvents, "GoTo GameDefeat"), 1);
}

TEST(SoldierManagerRetryQuit, RetryRespawnsTheRosterAndSetsUpAgain) {
    BattleHarness h;
    h.context().roster = {{3, 2, 1}};
    int restarts = 0;
    EventSubscription sub = Events::instance().AddListener<EventRestartNormalGame>(
        [&](const EventRestartNormalGame&) { ++restarts; });
    h.standBlueArmy();
    h.prepare();
    h.start();
    h.headless().runFor(2.0);
    h.context().sendUiEvent("EVENT_RETRY_GAME");
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(h.manager().gameState(), GAME_STATE::IDLE);
    EXPECT_FALSE(h.manager().gameAlreadyStart());
    // Both lists must hold exactly the three riflemen: more would mean the old troop was kept
    // beside the new one, fewer that losses were carried over.
    EXPECT_EQ(h.manager().blueSoldiers().size(), 3u);
    EXPECT_EQ(h.manager().aliveBlueSoldiers().size(), 3u);
    EXPECT_FALSE(h.manager().redSoldiers().empty()); // "GoTo GamePlay" built the enemy again
    // One entry comes from the first set-up and one from the retry.
    EXPECT_EQ(countOf(h.context().uiEvents, "GoTo GamePlay"), 2);
}

TEST(SoldierManagerRetryQuit, QuitFreesEverythingAndGoesHome) {
    BattleHarness h;
    h.context().roster = {{3, 2, 1}};
    h.standBlueArmy();
    h.prepare();
    h.start();
    h.headless().runFor(1.0);
    h.context().sendUiEvent("EVENT_QUIT_GAME");
    EXPECT_EQ(h.manager().gameState(), GAME_STATE::IDLE);
    EXPECT_TRUE(h.manager().blueSoldiers().empty());
    EXPECT_TRUE(h.manager().redSoldiers().empty());
    EXPECT_EQ(countOf(h.context().uiEvents, "GoTo MenuHome"), 1);
    EXPECT_TRUE(h.scene().homeView->activeSelf());
}

// The side bars count from the battle being set up: neither a retry nor the next battle keeps the maxima of
// the last one (here grown by reinforcements and by a bigger enemy army).
TEST(SoldierManagerRetryQuit, BarMaximaAreThoseOfTheNewBattle) {
    BattleHarness h;
    EventUpdateLevelHp last;
    EventSubscription sub =
        Events::instance().AddListener<EventUpdateLevelHp>([&](const EventUpdateLevelHp& e) { last = e; });
    // At set-up nobody has died, so on each side the current count must equal the maximum. A
    // maximum left from an earlier battle would break that.
    auto expectBars = [&](int pBlue, int pRed) {
        EXPECT_EQ(last.leftHpCurrent, pBlue);
        EXPECT_EQ(last.leftHpMax, pBlue);
        EXPECT_EQ(last.rightHpCurrent, pRed);
        EXPECT_EQ(last.rightHpMax, pRed);
    };
    h.context().roster = {{3, 2, 1}};    // three riflemen
    h.context().enemyArmy = LevelData{}; // two knifeman troops
    h.context().enemyArmy->data = {{3, 1, 1}, {4, 1, 1}};
    h.standBlueArmy();
    h.prepare();
    h.start();
    expectBars(3, 6);
    h.manager().useBooster(SoldierManager::BOOSTER_SUPORT);
    h.manager().updateBattleProgress(); // as at the next death
    // Three riflemen and six reinforcements make 9. This must hold before going on, because
    // without a grown maximum the checks after the retry could not catch a stale one.
    ASSERT_EQ(last.leftHpMax, 9);

    {
        SCOPED_TRACE("retry");
        h.context().sendUiEvent("EVENT_RETRY_GAME");
        Events::instance().Raise(EventPrepareForBattle{});
        expectBars(3, 6);
        h.start();
        // The recount is repeated after the start because a stale maximum could come back there,
        // not only at set-up.
        h.manager().updateBattleProgress();
        expectBars(3, 6);
    }
    {
        SCOPED_TRACE("the next battle, another army on both sides");
        h.context().sendUiEvent("EVENT_QUIT_GAME");
        // Two troops of knifemen make 6 blue and one of riflemen 3 red. Both lie below the highest
        // counts seen before, 9 and 6, so an old maximum would be noticed.
        h.context().roster = {{1, 1, 1}, {2, 1, 1}};
        h.context().enemyArmy->data = {{3, 2, 1}};
        h.standBlueArmy();
        h.prepare();
        expectBars(6, 3);
        h.start();
        h.manager().updateBattleProgress();
        expectBars(6, 3);
    }
}
