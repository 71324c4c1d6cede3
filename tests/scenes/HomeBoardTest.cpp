// The home army board over a real player profile: presses and releases through the engine's pointer
// input and handleMouseAction, the drag by held time, the drops (back, move, merge, swap), the merge
// markers, the mission-2 merge tutorial, the level-up popup, deploy mode and the troop popup's event.
#include "battle/Soldier.h"
#include "battle/SoldierManager.h"
#include "battle/UnitEquippment.h"
#include "battle/UnitSlotPlacement.h"
#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/LogicGeneral.h"
#include "data/SlotData.h"
#include "data/SlotManager.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/render/Particle.h"
#include "engine/ui/UiEvents.h"
#include "tests/testkit/BattleHarness.h"
#include "tests/testkit/GameHarness.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using testkit::BattleHarness;
using testkit::BattleProfile;
using testkit::countOf;
using Look = UnitEquippment::FxLook;

namespace {

// The order is cell, unit, level, so {8, 2, 1} puts unit 2 at level 1 on cell 8.
struct Troop {
    int cell, unitId, level;
};

// A new harness with the player profile is built for each test, so changes to the roster do not
// carry over. The hooks and the event recorder write into the fields below, which the tests read
// after driving the pointer.
class HomeBoard : public ::testing::Test {
protected:
    BattleHarness h{1, BattleProfile::Player};
    std::vector<int> levelUps;
    std::vector<std::string> events;
    // The object that sent each popup request, in order, so that a test can check which cell
    // asked.
    std::vector<eng::GameObject*> showSources;
    int hideTuts = 0;
    // Declared last and so destroyed first: its callback writes into the vectors above and listens
    // to the engine inside h, and both must still exist while it is subscribed.
    eng::ui::Subscription recorder;

    void SetUp() override {
        board().hooks.showUnitLevelUp = [this](int pUnitId) { levelUps.push_back(pUnitId); };
        board().hooks.hideTut = [this] { ++hideTuts; };
        recorder = eng::ui::UiEvents::of(engine()).subscribe([this](const eng::ui::UiEvent& e) {
            events.emplace_back(e.name);
            if (e.name == "EVENT_SHOW_TROPP_OPTION") showSources.push_back(e.source);
        });
    }

    eng::Engine& engine() { return h.headless().engine(); }
    UnitEquippment& board() { return *h.scene().board; }
    SlotManager& roster() { return *h.gameData().slotManager(); }
    UnitSlotPlacement& cell(int pId) { return *board().placement(pId); }

    // Replaces the cell troops by pArmy and reloads the board.
    void equip(const std::vector<Troop>& pArmy) {
        // Deployed troops can't be deleted directly here, so they go to the barrack first and are
        // removed from there. The front is read again on each turn because the lists shrink under
        // the loop, and the assertion also ends the loop if a move is refused.
        while (!roster().slots().empty())
            ASSERT_TRUE(roster().moveUnitToBarrack(roster().slots().front()));
        while (!roster().store().empty())
            roster().removeUnitFromBarrack(roster().store().front());
        // Troops are added in the order given, not by cell, which lets a test show that a result
        // depends on the board's order and not on this one.
        for (const Troop& t : pArmy) {
            SlotData* troop = roster().addUnitToBarrack(t.unitId, t.level, true);
            ASSERT_NE(troop, nullptr);
            (void)roster().deployUnit(troop, t.cell);
            // The return value of deployUnit is dropped, so the cell is looked up to prove that
            // the troop arrived. A failed assertion leaves only this helper, not the calling test.
            ASSERT_NE(roster().getSlotById(t.cell), nullptr);
        }
        // The roster was changed without the board taking part, so the board has to rebuild its
        // soldiers and markers from it.
        board().loadUnits();
    }

    // The cell's centre in window pixels, through the main camera.
    eng::Vec2 pixelOf(int pId) {
        // The viewport position runs from 0 to 1 and is scaled by the screen size: 0.5 across a
        // screen 1280 wide gives 640. A cell outside the view or behind the camera would give a
        // pixel that hits nothing, hence the check.
        const eng::Camera* cam = eng::Camera::main(engine());
        const eng::Vec3 v = cam->worldToViewportPoint(cell(pId).position());
        EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0) << "cell " << pId << " off screen";
        const eng::Vec2 screen = engine().input().screenSize();
        return {v.x * screen.x, v.y * screen.y};
    }
    void frame() { h.headless().runFrames(1); }
    // The pointer has to be on the cell before the button goes down, and a frame has to pass so
    // that the engine's input holds both when the board handles the press.
    void press(int pId) {
        engine().input().pushPointer(pixelOf(pId));
        engine().input().pushButton(eng::MouseButton::Left, true);
        frame();
        board().handleMouseAction(true);
    }
    void moveTo(int pId) {
        engine().input().pushPointer(pixelOf(pId));
        frame();
    }
    // The pointer stays where the last move left it, and that place decides the cell the troop is
    // dropped on.
    void release() {
        engine().input().pushButton(eng::MouseButton::Left, false);
        frame();
        board().handleMouseAction(false);
    }
    // Press, hold past the drag time, move over pTo, release.
    void drag(int pFrom, int pTo) {
        press(pFrom);
        // This is longer than the hold time that turns a press into a drag; the quick tap test
        // holds for 0.2 s and gets none.
        h.headless().runFor(0.6);
        moveTo(pTo);
        frame();
        release();
    }

    // The troop on a cell as (unit id, level), the roster's record agreeing with the board's.
    std::pair<int, int> troopOn(int pId) {
        // The two pointers are compared, not their contents: board and roster must share one
        // record, and an equal copy would fail. An empty cell gives {0, 0}, which the callers use
        // as the expected value for it.
        const SlotData* onBoard = cell(pId).slotData();
        const SlotData* inRoster = roster().getSlotById(pId);
        EXPECT_EQ(onBoard, inRoster) << "cell " << pId;
        if (onBoard == nullptr) return {0, 0};
        return {onBoard->unitId(), onBoard->unitLevel()};
    }
    // Every soldier of the cell stands on the ground within its cell.
    void expectStandingOn(int pId) {
        SCOPED_TRACE("cell " + std::to_string(pId));
        const eng::Vec3 c = cell(pId).position();
        // A cell without soldiers would pass the loop unchecked, so it has to fail here.
        ASSERT_FALSE(cell(pId).units().empty());
        for (const eng::Ref<Soldier>& s : cell(pId).units()) {
            ASSERT_NE(s.get(), nullptr);
            const eng::Vec3 p = s->transform().position();
            EXPECT_NEAR(p.x, c.x, 0.45f);
            EXPECT_NEAR(p.z, c.z, 0.45f);
            // The height is held far tighter than the position in the cell, so a troop left
            // hanging in its lifted pose after a drop is caught.
            EXPECT_NEAR(p.y, 0.0f, 1e-4f);
            EXPECT_TRUE(s->gameObject().activeSelf());
        }
    }
    // Counts the place effects now showing at the cell's centre. Kind and name must both match the
    // place template, and inactive copies are left out, so effects elsewhere on the board or
    // already finished do not count.
    int activePlaceFxNear(int pId) {
        int n = 0;
        const eng::Vec3 c = cell(pId).position();
        for (eng::render::ParticleEmitter* e :
             engine().scenes().findObjectsOfType<eng::render::ParticleEmitter>())
            if (e->effect == eng::render::ParticleEffect::Place && e->gameObject().activeInHierarchy() &&
                e->gameObject().name() == h.templates().placeFx->name() &&
                eng::distance(e->transform().position(), c) < 0.01f)
                ++n;
        return n;
    }
};

} // namespace

TEST_F(HomeBoard, DropsMoveSwapMergeOrPutBack) {
    // Each case starts from unit 1 at level 1 on cells 2 and 4 and unit 2 at level 1 on cell 8,
    // then drops the troop of cell 2. In the merge, two level 1 troops become one of level 2 on
    // the target cell and cell 2 is left empty.
    struct Case {
        const char* name;
        int to;
        std::vector<std::pair<int, std::pair<int, int>>> after; // cell -> (unit, level)
    } cases[] = {
        {"onto its own cell: back", 2, {{2, {1, 1}}, {4, {1, 1}}, {8, {2, 1}}}},
        {"onto an empty cell: moved", 3, {{2, {0, 0}}, {3, {1, 1}}, {4, {1, 1}}, {8, {2, 1}}}},
        {"onto an equal troop: merged", 4, {{2, {0, 0}}, {4, {1, 2}}, {8, {2, 1}}}},
        {"onto another troop: swapped", 8, {{2, {2, 1}}, {4, {1, 1}}, {8, {1, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The army is set up again for each case, as the drop before it may have moved or merged
        // troops.
        equip({{2, 1, 1}, {4, 1, 1}, {8, 2, 1}});
        drag(2, c.to);
        EXPECT_EQ(board().currentSelected(), nullptr);
        EXPECT_FALSE(board().dragging());
        for (const auto& [id, troop] : c.after) {
            EXPECT_EQ(troopOn(id), troop) << "cell " << id;
            if (troop.first != 0) expectStandingOn(id);
        }
        // Every soldier on the board belongs to a cell: nothing is left over from the drop.
        size_t standing = 0;
        // The soldiers of all 25 cells are added up and must match the manager's count. A merge
        // that kept its used-up soldiers would leave the manager with more.
        for (int id = 1; id <= 25; ++id)
            standing += cell(id).units().size();
        EXPECT_EQ(h.manager().blueSoldiers().size(), standing);
    }
}

TEST(HomeBoardSave, AMergeOnTheBoardIsSavedAtOnce) {
    testkit::GameHarness game;
    ASSERT_EQ(game.bootError(), "");
    // Past the first battle the game waits at home.
    GameData::instance()->setLevelToPlay(3);
    game.reboot();
    // Taken after the reboot, so that it is the board of the game now running.
    UnitEquippment* board = UnitEquippment::instance();
    ASSERT_NE(board, nullptr);
    // The new player's knifemen on cells 2, 4 and 8: cell 2 onto cell 4.
    eng::Engine& e = game.engine();
    auto pixel = [&](int pId) { return testkit::screenPixelOf(e, board->placement(pId)->position()); };
    e.input().pushPointer(pixel(2));
    e.input().pushButton(eng::MouseButton::Left, true);
    game.runFrames(1); // the home view hands the press to the board
    ASSERT_NE(board->currentSelected(), nullptr);
    game.runFor(0.6);
    e.input().pushPointer(pixel(4));
    game.runFrames(2);
    e.input().pushButton(eng::MouseButton::Left, false);
    game.runFrames(1);
    // The merge is first proved in memory, so a failure further down points at the saving and not
    // at the drag.
    ASSERT_EQ(GameData::instance()->slotManager()->getSlotById(4)->unitLevel(), 2);

    // The data folder as it is now, before the game saves again on closing.
    const std::filesystem::path copy = std::filesystem::temp_directory_path() / "vt_home_board_merge";
    // Leftovers of a stopped run have to go first: by default the copy reports an error on a file
    // that already exists.
    std::filesystem::remove_all(copy);
    std::filesystem::copy(game.dataDir(), copy, std::filesystem::copy_options::recursive);
    {
        // The second game boots from the copy and lives in its own block, so it is closed before
        // the folder is deleted below.
        testkit::GameHarness again({.dataDir = copy});
        ASSERT_EQ(again.bootError(), "");
        SlotManager& r = *GameData::instance()->slotManager();
        ASSERT_NE(r.getSlotById(4), nullptr);
        EXPECT_EQ(r.getSlotById(4)->unitLevel(), 2);
        EXPECT_EQ(r.getSlotById(2), nullptr);
        // Three troops were standing and two of them became one, so two are left.
        EXPECT_EQ(r.totalSlotEquipped(), 2);
    }
    std::filesystem::remove_all(copy);
}

TEST_F(HomeBoard, AQuickTapPutsTheTroopBackAndAsksForItsPopup) {
    press(2);
    // 0.2 s with a still pointer is too short for a drag, so the release counts as a tap: the
    // troop stays on its cell and its popup is asked for.
    h.headless().runFor(0.2);
    release();
    EXPECT_EQ(troopOn(2), (std::pair{1, 1}));
    expectStandingOn(2);
    EXPECT_EQ(activePlaceFxNear(2), 1);
    EXPECT_EQ(countOf(events, "EVENT_HIDE_TROPP_OPTION"), 0);
    ASSERT_EQ(showSources.size(), 1u);
    // The request names the cell's object as its source, not a soldier's.
    EXPECT_EQ(showSources[0], &cell(2).gameObject());

    // A drag hides the popup and asks for none.
    drag(2, 2);
    EXPECT_EQ(countOf(events, "EVENT_HIDE_TROPP_OPTION"), 1);
    // The count is still the one from the tap, though the drag also ended on the troop's own cell.
    EXPECT_EQ(showSources.size(), 1u);
}

TEST_F(HomeBoard, AMovedPointerStartsTheDragBeforeTheHoldTime) {
    press(2);
    eng::Vec2 p = pixelOf(2);
    // A shift of 12 pixels is enough to start the drag. Only a frame passes and handleMouseAction
    // is not called, so the board finds the movement by itself.
    engine().input().pushPointer({p.x + 12, p.y});
    frame();
    EXPECT_TRUE(board().dragging());
    EXPECT_EQ(countOf(events, "EVENT_HIDE_TROPP_OPTION"), 1);
    // A second press while the troop is dragged changes nothing.
    press(4);
    // The second press also moved the pointer to cell 4, yet the selection stays on cell 2, and
    // the single release below still drops that troop.
    EXPECT_EQ(board().currentSelected(), &cell(2));
    moveTo(3);
    release();
    EXPECT_EQ(troopOn(3), (std::pair{1, 1}));
}

TEST_F(HomeBoard, TwoMergeablePairsGetMarkersInBoardOrderAndAPickShowsItsPartner) {
    // Cells 2 and 4 hold equal troops and form pair 1, cells 3 and 7 form pair 2, and the unit on
    // cell 8 has no partner, so it gets 0. The list starts with cell 7 on purpose: numbering by
    // this order would make 3 and 7 the first pair.
    equip({{7, 2, 1}, {2, 1, 1}, {3, 2, 1}, {4, 1, 1}, {8, 3, 1}});
    const int expected[] = {0, 1, 2, 1, 0, 0, 2, 0, 0};
    for (int id = 1; id <= 9; ++id) {
        SCOPED_TRACE("cell " + std::to_string(id));
        EXPECT_EQ(cell(id).mergeSlotMarker(), expected[id - 1]);
        EXPECT_EQ(UnitEquippment::lookOf(cell(id).highlightFx()),
                  expected[id - 1] > 0 ? Look::Partner : Look::Hidden);
    }
    // The press alone already changes the markers, before any drag: the partner becomes a
    // candidate and the other pair is hidden.
    press(2);
    EXPECT_EQ(UnitEquippment::lookOf(cell(4).highlightFx()), Look::Candidate);
    EXPECT_EQ(UnitEquippment::lookOf(cell(3).highlightFx()), Look::Hidden);
    EXPECT_EQ(UnitEquippment::lookOf(cell(7).highlightFx()), Look::Hidden);
    h.headless().runFor(0.6);
    moveTo(4);
    // Target is the look while the lifted troop is over its partner. It falls back to Candidate as
    // soon as the pointer leaves for cell 9.
    EXPECT_EQ(UnitEquippment::lookOf(cell(4).highlightFx()), Look::Target);
    moveTo(9);
    EXPECT_EQ(UnitEquippment::lookOf(cell(4).highlightFx()), Look::Candidate);
    release();
    // Moved, not merged: the marker went with the troop, and every marker shows its partner look again.
    EXPECT_EQ(cell(2).highlightFx(), nullptr);
    EXPECT_EQ(cell(9).mergeSlotMarker(), 1);
    for (int id : {3, 4, 7, 9})
        EXPECT_EQ(UnitEquippment::lookOf(cell(id).highlightFx()), Look::Partner) << id;
}

TEST_F(HomeBoard, MissionTwoTeachesTheMergeFromCellEightOntoCellTwo) {
    h.gameData().setLevelToPlay(2);
    // The tutorial is set up while the board loads, so the level has to be set before this call.
    board().loadUnits();
    ASSERT_TRUE(board().runningTutMerge());
    // Both cells hold troops, so it is the tutorial's lock that refuses the press and not an empty
    // cell.
    for (int id : {2, 4}) {
        press(id);
        EXPECT_EQ(board().currentSelected(), nullptr) << "cell " << id << " takes no press";
        release();
    }
    // Cell 2 shows its marker though it takes no press; cell 4 has none, and picking cell 8 (whose
    // partners are 2 and 4) shows cell 2's without touching the missing one.
    EXPECT_EQ(UnitEquippment::lookOf(cell(2).highlightFx()), Look::Partner);
    EXPECT_EQ(cell(4).highlightFx(), nullptr);
    press(8);
    ASSERT_EQ(board().currentSelected(), &cell(8));
    // Picking cell 8 opens cell 2 as the one place to merge, while cell 4 stays locked although
    // its troop would match too.
    EXPECT_TRUE(cell(2).interactive());
    EXPECT_FALSE(cell(4).interactive());
    EXPECT_EQ(UnitEquippment::lookOf(cell(2).highlightFx()), Look::Candidate);
    h.headless().runFor(0.6);
    moveTo(2);
    release();
    EXPECT_EQ(troopOn(2), (std::pair{1, 2}));
    EXPECT_EQ(troopOn(8), (std::pair{0, 0}));
    // The merge ends the tutorial: the hint is hidden once and the locks are lifted on all 25
    // cells.
    EXPECT_FALSE(board().runningTutMerge());
    EXPECT_EQ(hideTuts, 1);
    for (int id = 1; id <= 25; ++id)
        EXPECT_TRUE(cell(id).interactive()) << id;
}

TEST_F(HomeBoard, PuttingTheTroopBackDuringTheTutorialLocksCellTwoAgain) {
    h.gameData().setLevelToPlay(2);
    board().loadUnits();
    press(8);
    // The pointer has not moved, so the troop goes back to cell 8. The tutorial goes on, and cell
    // 2, opened by the pick, has to be closed again.
    release();
    EXPECT_TRUE(board().runningTutMerge());
    EXPECT_FALSE(cell(2).interactive());
}

TEST_F(HomeBoard, OnlyMergingTheUnitsHighestTroopRaisesTheLevelUpPopup) {
    // The unit's highest level is 2, on cells 2 and 4. Merging the two level 1 troops only makes
    // another level 2 and stays silent; merging the level 2 pair reaches level 3 and reports unit
    // 1.
    equip({{2, 1, 2}, {4, 1, 2}, {8, 1, 1}, {9, 1, 1}});
    drag(8, 9);
    EXPECT_EQ(troopOn(9), (std::pair{1, 2}));
    EXPECT_TRUE(levelUps.empty());
    drag(2, 4);
    EXPECT_EQ(troopOn(4), (std::pair{1, 3}));
    EXPECT_EQ(levelUps, std::vector<int>{1});
}

TEST_F(HomeBoard, DeployModeMarksPartnersAndALockedCellRefusesTheTroop) {
    int locked = 0;
    // Looks from the last cell down for one that needs a level above 1. If none is found, locked
    // stays 0 and the assertion below stops the test before that is used as a cell.
    for (int id = 25; id >= 1 && locked == 0; --id)
        if (cell(id).unitLevelRequirement() > 1) locked = id;
    ASSERT_GT(locked, 0);
    SlotData* troop = roster().addUnitToBarrack(1, 1, true);
    ASSERT_NE(troop, nullptr);
    // The event puts the board in deploy mode with this troop. It equals the starting troops on
    // cells 2, 4 and 8, so all three light up as candidates though none was pressed.
    Events::instance().Raise(EventDeployUnit(troop));
    for (int id : {2, 4, 8})
        EXPECT_EQ(UnitEquippment::lookOf(cell(id).highlightFx()), Look::Candidate) << id;

    press(locked);
    release();
    // The refusal keeps deploy mode running with the same troop, so the player can try another
    // cell.
    EXPECT_EQ(board().deploySlotData(), troop);
    EXPECT_EQ(roster().getSlotById(locked), nullptr);
    EXPECT_EQ(countOf(events, "EVENT_DEPLOY_TROOP"), 0);

    press(3);
    release();
    // A successful placement ends deploy mode and sends one deploy event and one request to return
    // to the barrack view.
    EXPECT_EQ(board().deploySlotData(), nullptr);
    EXPECT_EQ(countOf(events, "EVENT_DEPLOY_TROOP"), 1);
    EXPECT_EQ(countOf(events, "GoTo MenuBarrack"), 1);
    EXPECT_EQ(troopOn(3), (std::pair{1, 1}));
    expectStandingOn(3);
}

TEST_F(HomeBoard, ATroopSentToTheBarrackLeavesNoMarkerBehind) {
    ASSERT_NE(cell(4).highlightFx(), nullptr);
    // The pointer is kept because the cell forgets its effect in the move. It is still read
    // afterwards, so the effect is switched off and not destroyed.
    eng::GameObject* fx = cell(4).highlightFx();
    // The roster goes first, while the cell still gives the record to move; the board then clears
    // the cell's soldiers and marker.
    ASSERT_TRUE(roster().moveUnitToBarrack(cell(4).slotData()));
    board().moveUnitToBarrack(cell(4));
    EXPECT_TRUE(cell(4).units().empty());
    EXPECT_EQ(cell(4).highlightFx(), nullptr);
    EXPECT_FALSE(fx->activeSelf());
    // Moving a troop onto the emptied cell does not drag the freed effect along.
    drag(8, 4);
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(HomeBoard, TheEditorsTestBattleStandsItsBlueTeamAndStartsTheGame) {
    int backs = 0;
    int starts = 0;
    board().hooks.back = [&] { ++backs; };
    EventSubscription start =
        Events::instance().AddListener<EventStartNormalGame>([&](const EventStartNormalGame&) { ++starts; });
    GameData::teamBlue = {};
    // With an empty blue team the call only goes back, twice, and leaves the nine soldiers of the
    // three starting troops standing.
    board().startTestBattle();
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(starts, 0) << "no blue team: nothing starts";
    EXPECT_EQ(h.manager().blueSoldiers().size(), 9u);

    // The entries are place, unit and level: unit 1 at level 2 and unit 2 at level 1. They replace
    // the nine soldiers with six, three for each troop.
    GameData::teamBlue = LevelData{0, {{13, 1, 2}, {3, 2, 1}}};
    board().startTestBattle();
    // The team is static and would otherwise carry over into later tests in the same process.
    GameData::teamBlue = {};
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(h.manager().blueSoldiers().size(), 6u);
    const int rarity1 = h.gameData().unitManager().find(1)->rarity;
    const int rarity2 = h.gameData().unitManager().find(2)->rarity;
    // The strength depends on rarity and level, so the sum proves that both entries arrived with
    // the right level and not just the right number of soldiers.
    EXPECT_EQ(h.manager().blueTeamStrength(),
              LogicGeneral::calcUnitStrength(rarity1, 2) + LogicGeneral::calcUnitStrength(rarity2, 1));
}
