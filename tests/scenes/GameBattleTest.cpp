// The battle of the game scene over a real player profile: start-up through "Splash" to "Game_H" on empty
// preferences, then the fight through the game's battle context (the player data, the roster, the
// catalogue and the game's formulas), the result heard on the UI events, the back switch, the game's named
// events, the reinforcements and the editor hand-over.
#include "battle/GameBattleContext.h"
#include "battle/ProjectileAttack.h"
#include "battle/Soldier.h"
#include "battle/SoldierManager.h"
#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/LogicGeneral.h"
#include "data/SlotData.h"
#include "data/SlotManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/BackService.h"
#include "engine/ui/UiEvents.h"
#include "tests/testkit/BattleHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testkit::BattleHarness;
using testkit::BattleProfile;
using testkit::BattleResult;
using testkit::countOf;

namespace {

// Sorting makes the comparison independent of the order in which the roster or the table lists the
// troops.
std::vector<std::tuple<int, int, int>> cells(const std::vector<UnitGroupData>& pTroops) {
    std::vector<std::tuple<int, int, int>> out;
    for (const UnitGroupData& t : pTroops)
        out.emplace_back(t.groupId, t.unitId, t.level);
    std::sort(out.begin(), out.end());
    return out;
}

// Replaces the player's cell troops by pArmy (cell, unit id, level), through the roster's own moves.
void equip(SlotManager& pRoster, const std::vector<UnitGroupData>& pArmy) {
    // The cells are emptied into the barrack first and the barrack is cleared after that; the
    // other way round the old troops would stay in it. Each call must shrink its list, or the loop
    // wouldn't end. A failed ASSERT leaves only this helper, not the calling test.
    while (!pRoster.slots().empty())
        ASSERT_TRUE(pRoster.moveUnitToBarrack(pRoster.slots().front()));
    while (!pRoster.store().empty())
        pRoster.removeUnitFromBarrack(pRoster.store().front());
    for (const UnitGroupData& t : pArmy) {
        SlotData* troop = pRoster.addUnitToBarrack(t.unitId, t.level, true);
        ASSERT_NE(troop, nullptr);
        ASSERT_TRUE(pRoster.deployUnit(troop, t.groupId) || pRoster.getSlotById(t.groupId) != nullptr);
    }
}

// An army a player can have by mission pMission: the starting knifemen merged and joined by the troops
// of the first wins (riflemen from mission 3, assault troopers from 6, shotgunners from 8).
std::vector<UnitGroupData> reachableArmy(int pMission) {
    // The first limit that holds decides, so missions 4 and 5 share one army and 8 and later fall
    // through to the last. Each entry reads cell, unit id, level: {2, 1, 2} is unit 1 at level 2
    // on cell 2.
    if (pMission <= 1) return {{2, 1, 1}, {4, 1, 1}, {8, 1, 1}};
    if (pMission <= 2) return {{2, 1, 2}, {4, 1, 1}, {8, 1, 1}};
    if (pMission <= 3) return {{2, 1, 2}, {3, 1, 1}, {4, 1, 1}, {8, 2, 1}};
    if (pMission <= 5) return {{2, 1, 2}, {3, 2, 2}, {4, 1, 2}, {7, 2, 1}, {8, 2, 1}};
    if (pMission <= 7) return {{1, 1, 2}, {2, 1, 3}, {3, 2, 2}, {4, 1, 2}, {5, 7, 1}, {7, 2, 2}, {8, 2, 1}};
    return {{1, 1, 3}, {2, 1, 3}, {3, 2, 2}, {4, 1, 3}, {5, 7, 2}, {7, 2, 2}, {8, 3, 1}, {9, 2, 2}};
}

class GameBattle : public ::testing::Test {
protected:
    // These are statics of GameData and outlive the harness. TearDown also runs after a failed
    // ASSERT, so an editor battle can't carry its armies or its flag into the next test.
    void TearDown() override {
        GameData::teamBlue = {};
        GameData::teamRed = {};
        GameData::editLevel = 0;
        GameData::playingFromEditor = false;
    }
};

} // namespace

TEST_F(GameBattle, StartUpBuildsTheBattleOverTheNewProfile) {
    BattleHarness h(1, BattleProfile::Player);
    ASSERT_NE(dynamic_cast<GameBattleContext*>(&h.battleContext()), nullptr);
    BattleContext& c = h.battleContext();
    EXPECT_EQ(c.levelToPlay(), 1);
    EXPECT_TRUE(c.normalMode());
    EXPECT_EQ(cells(c.equippedTroops()), cells({{2, 1, 1}, {4, 1, 1}, {8, 1, 1}}));
    EXPECT_EQ(c.rowCallSupport(), 2);
    EXPECT_EQ(&c.catalogue(), &h.gameData().unitManager());
    ASSERT_NE(c.levelToFight(), nullptr);
    EXPECT_EQ(c.levelToFight(), &h.gameData().levels().front());
    // Before the battle the back action is free and the controller waits.
    EXPECT_TRUE(eng::ui::BackService::of(h.headless().engine()).isBackEnabled());
    EXPECT_EQ(h.manager().gameState(), GAME_STATE::IDLE);
}

TEST_F(GameBattle, StartingArmyWinsMissionOneAndTheResultReachesTheScreens) {
    BattleHarness h(1, BattleProfile::Player);
    eng::Engine& engine = h.headless().engine();
    eng::ui::BackService& back = eng::ui::BackService::of(engine);
    // A screen subscribed after the game scene was made.
    std::vector<std::string> heard;
    // The callback writes to heard, which is declared before the subscription and so destroyed
    // after it. Names are copied into strings, which keeps them usable once the event is over.
    eng::ui::Subscription screen = eng::ui::UiEvents::of(engine).subscribe(
        [&](const eng::ui::UiEvent& e) { heard.emplace_back(e.name); });
    h.standBlueArmy();
    h.prepare();
    // Mission 1's two knifeman troops against the three of the start, strengths by the game's formula.
    EXPECT_EQ(h.manager().redSoldiers().size(), 6u);
    EXPECT_EQ(h.manager().blueSoldiers().size(), 9u);
    // A troop is three soldiers, so two troops make 6 and three make 9, but strength counts once
    // per troop: three times the value of a level 1 unit here, not nine times.
    EXPECT_EQ(h.manager().blueTeamStrength(), 3 * LogicGeneral::calcUnitStrength(1, 1));
    EXPECT_EQ(h.manager().redTeamStrength(), 2 * LogicGeneral::calcUnitStrength(1, 1));
    h.start();
    ASSERT_EQ(h.runToResult(300), BattleResult::Victory);
    EXPECT_EQ(countOf(heard, "GoTo GameVictory"), 1);
    EXPECT_EQ(countOf(heard, "GoTo GameDefeat"), 0);
    EXPECT_EQ(countOf(heard, "GoTo GamePlay"), 1);
    EXPECT_FALSE(h.deaths().empty());

    // The controller turns back off at the decision and again with the result; quitting frees it.
    EXPECT_FALSE(back.isBackEnabled());
    EXPECT_EQ(back.disableCount(), 2);
    // The action has been disabled twice by now, yet a single quit has to free it, so one event
    // must undo both.
    eng::ui::UiEvents::of(engine).send("EVENT_QUIT_GAME");
    EXPECT_TRUE(back.isBackEnabled());
    EXPECT_EQ(countOf(heard, "GoTo MenuHome"), 1);
    // Home again: the board stands the roster's army afresh, and no enemy is left.
    EXPECT_EQ(h.manager().blueSoldiers().size(), 9u);
    // Full hp tells newly stood soldiers from survivors of the fight, which the count of nine
    // alone would not.
    for (const Soldier* s : h.manager().blueSoldiers())
        EXPECT_EQ(s->curHp(), s->maxHp());
    EXPECT_TRUE(h.manager().redSoldiers().empty());
    EXPECT_EQ(h.manager().gameState(), GAME_STATE::IDLE);
}

class GameCampaignMission : public testing::TestWithParam<int> {};

TEST_P(GameCampaignMission, IsWonByAReachableArmy) {
    const int mission = GetParam();
    // Each mission has a fixed seed of its own, 2004 for mission 4 for instance, so a lost battle
    // can be run again just as it was.
    BattleHarness h(static_cast<uint32_t>(2000 + mission), BattleProfile::Player);
    h.gameData().setLevelToPlay(mission);
    SlotManager& roster = *h.gameData().slotManager();
    // Guards the table of armies: a win with a unit that unlocks later would say nothing about
    // this mission. The result of find() is used unchecked, so each id in the table must be in the
    // catalogue.
    for (const UnitGroupData& t : reachableArmy(mission))
        EXPECT_LE(h.gameData().unitManager().find(t.unitId)->levelToUnlock, mission) << "unit " << t.unitId;
    equip(roster, reachableArmy(mission));
    ASSERT_EQ(cells(h.battleContext().equippedTroops()), cells(reachableArmy(mission)));
    EXPECT_EQ(h.battleContext().levelToFight(), &h.gameData().levels()[static_cast<size_t>(mission - 1)]);
    EXPECT_EQ(h.play(), BattleResult::Victory);
    EXPECT_EQ(h.unitDieEvents(), static_cast<int>(h.deaths().size()));
}

TEST_F(GameBattle, TheBoardsArmyFightsTheSameBattleForTheSameSeed) {
    auto run = [](std::vector<testkit::DeathRecord>& pDeaths) {
        BattleHarness h(7, BattleProfile::Player);
        h.gameData().setLevelToPlay(4);
        equip(*h.gameData().slotManager(), reachableArmy(4));
        // EXPECT rather than ASSERT because the lambda returns the hash, and the plain return
        // inside ASSERT wouldn't compile there.
        EXPECT_EQ(h.play(), BattleResult::Victory);
        pDeaths = h.deaths();
        return h.stateHash();
    };
    std::vector<testkit::DeathRecord> first, second;
    const uint64_t a = run(first);
    const uint64_t b = run(second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, second);
    // Two empty lists would be equal as well, so the comparison above counts only if somebody
    // died.
    EXPECT_FALSE(first.empty());
}

// Range leaves out its end, so this makes missions 1 to 10. The suffix shows the mission number in
// the test's name.
INSTANTIATE_TEST_SUITE_P(FirstTen, GameCampaignMission, testing::Range(1, 11),
                         [](const testing::TestParamInfo<int>& p) {
                             return "Mission" + std::to_string(p.param);
                         });

TEST_F(GameBattle, AnEmptyBoardLosesAtOnceAndTheScreensHearTheDefeat) {
    BattleHarness h(1, BattleProfile::Player);
    equip(*h.gameData().slotManager(), {});
    h.standBlueArmy();
    h.prepare();
    // start() isn't called: prepare() alone settles the defeat when no blue soldier stands. The
    // screens' event is looked for only after the run below.
    EXPECT_EQ(h.manager().gameState(), GAME_STATE::DEFEAT);
    h.headless().runFor(2.1);
    EXPECT_EQ(countOf(h.uiEvents(), "GoTo GameDefeat"), 1);
    EXPECT_EQ(countOf(h.uiEvents(), "GoTo GameVictory"), 0);
}

TEST_F(GameBattle, TheRostersNamedEventsReachTheUiEvents) {
    BattleHarness h(1, BattleProfile::Player);
    ASSERT_NE(h.gameData().slotManager()->acquireUnit(1, 1, false), nullptr);
    EXPECT_EQ(countOf(h.uiEvents(), "EVENT_DEPLOY_TROOP"), 1);
    // The count is a running total, so a value that stays at 1 means this call, with true as its
    // last argument, sent no event.
    ASSERT_NE(h.gameData().slotManager()->acquireUnit(1, 1, true), nullptr);
    EXPECT_EQ(countOf(h.uiEvents(), "EVENT_DEPLOY_TROOP"), 1);
}

TEST_F(GameBattle, ReinforcementsStandBehindTheRostersRearmostRow) {
    BattleHarness h(1, BattleProfile::Player);
    h.standBlueArmy();
    h.prepare();
    h.start();
    const size_t before = h.manager().blueSoldiers().size();
    Events::instance().Raise(EventUseBooster(SoldierManager::BOOSTER_SUPORT));
    const std::vector<Soldier*>& blue = h.manager().blueSoldiers();
    ASSERT_EQ(blue.size(), before + 6); // a knifeman troop and a rifleman troop of booster level 1
    // The starting army's rearmost troop stands on cell 8 (row 2): the new troops take cells 13 and 18.
    for (size_t i = before; i < blue.size(); ++i) {
        // New soldiers are appended, three to a troop. With nine before, indices 9 to 11 are the
        // knifemen on cell 13 and 12 to 14 the riflemen on cell 18. Each stands a little off its
        // cell's centre, hence the wide tolerance below.
        const bool first = i < before + 3;
        SCOPED_TRACE(blue[i]->gameObject().name());
        EXPECT_EQ(blue[i]->unitData().id, first ? 1 : 2);
        EXPECT_EQ(blue[i]->unitData().level, LogicGeneral::calcBoosterLevel(1));
        const eng::Vec3 cell = SoldierManager::cellPosition(first ? 13 : 18, true);
        EXPECT_NEAR(blue[i]->transform().localPosition().z, cell.z, 0.41f);
        EXPECT_NEAR(blue[i]->transform().localPosition().x, cell.x, 0.41f);
    }
}

TEST_F(GameBattle, EnemyArmyByModePastTheLastMission) {
    struct Case {
        const char* name;
        GameData::GAME_MODE mode;
        bool strengthened;
    } cases[] = {
        {"the campaign adds strength past the last mission", GameData::GAME_MODE::NORMAL, true},
        {"the arena fights its opponent unchanged", GameData::GAME_MODE::PVP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleHarness h(3, BattleProfile::Player);
        GameData& data = h.gameData();
        data.setLevelToPlay(data.getTotalLevels() + 3);
        data.setCurrentGameMode(c.mode);
        // The opponent is filled in for both modes, so the campaign case also shows that it is
        // left aside there, while the arena must fight this very object.
        data.pvpLevel().data = {{2, 1, 3}, {4, 2, 2}};
        h.standBlueArmy();
        h.prepare();
        const LevelData* fought = h.battleContext().levelToFight();
        ASSERT_NE(fought, nullptr);
        EXPECT_EQ(fought == &data.pvpLevel(), c.mode == GameData::GAME_MODE::PVP);
        // The base is summed from the level really fought, by rarity and level of each troop, so
        // the check doesn't depend on which level the campaign picks past its end.
        int base = 0;
        for (const UnitGroupData& t : fought->data)
            base += LogicGeneral::calcUnitStrength(data.unitManager().find(t.unitId)->rarity, t.level);
        if (c.strengthened)
            EXPECT_GE(h.manager().redTeamStrength(), base + 300);
        else
            EXPECT_EQ(h.manager().redTeamStrength(), base);
    }
}

TEST_F(GameBattle, EditorTestBattleFightsTheHandedOverArmies) {
    BattleHarness h(1, BattleProfile::Player);
    // The armies, the level and the flag must all be in place before prepare(). The new profile is
    // on mission 1, so the 5 read back below can only come from the editor's level.
    GameData::teamRed = LevelData{0, {{3, 2, 1}}};
    GameData::teamBlue = LevelData{0, {{13, 1, 2}}};
    GameData::editLevel = 5;
    GameData::playingFromEditor = true;
    // The board stands the editor's blue team and sums its strength.
    for (const UnitGroupData& t : GameData::teamBlue.data)
        (void)h.manager().spawnUnit(t, true, false);
    h.manager().setBlueTeamStrength(LogicGeneral::calcUnitStrength(1, 2));
    h.prepare();
    EXPECT_EQ(h.battleContext().levelToPlay(), 5);
    ASSERT_EQ(h.manager().redSoldiers().size(), 3u);
    EXPECT_EQ(h.manager().redSoldiers().front()->unitData().id, 2);
    EXPECT_EQ(h.manager().blueTeamStrength(), LogicGeneral::calcUnitStrength(1, 2));
    // A retry stands the editor's team again, not the player's roster.
    h.battleContext().sendUiEvent("EVENT_RETRY_GAME");
    // The two possible teams can't be confused: the editor's is one troop, three soldiers at level
    // 2, while the player's starting roster would stand nine at level 1. Three reds afterwards
    // show that the retry replaces the enemy instead of adding to it.
    ASSERT_EQ(h.manager().blueSoldiers().size(), 3u);
    for (const Soldier* s : h.manager().blueSoldiers())
        EXPECT_EQ(s->unitData().level, 2);
    EXPECT_EQ(h.manager().redSoldiers().size(), 3u);
}

TEST(BattleLauncher, RigTurnsToLaunchDirection) {
    BattleHarness h(1);
    ProjectileAttack& launcher = *h.scene().launcher;
    ASSERT_NE(launcher.cannonBase, nullptr);
    ASSERT_NE(launcher.turret, nullptr);
    ASSERT_EQ(launcher.turret->parent(), launcher.cannonBase);
    const struct {
        eng::Vec3 planar;
        float angle;
    } cases[] = {{{0, 0, 1}, 45}, {{1, 0, 0}, 30}, {{-3, 0, 4}, 60}, {{0, 0, -1}, 10}};
    // The directions cover straight ahead, sideways, a slanted one of length 5 and straight back.
    // up() has length one, so the planar length must not reach the launch direction. One launcher
    // serves all four cases, so each call has to set the pose afresh and not turn on from the
    // last.
    for (const auto& c : cases) {
        launcher.SetTurret(c.planar, c.angle);
        const eng::Vec3 up = launcher.turret->up();
        const eng::Vec3 want = launcher.launchDirection();
        EXPECT_NEAR(up.x, want.x, 1e-4f) << c.angle;
        EXPECT_NEAR(up.y, want.y, 1e-4f) << c.angle;
        EXPECT_NEAR(up.z, want.z, 1e-4f) << c.angle;
    }
}
