/*
 * Builds or boots a battle, drives it with the events and spawn calls the screens use, and watches
 * it from outside. The constructor gets the battle standing first and only then subscribes to UI
 * events, unit deaths and the fixed-step hook, so the harness's own records hold nothing from
 * start-up. play() strings the phases together, and its last phase steps the engine until a result
 * event turns up in mUiEvents. Each death event triggers a scan of both armies, and stateHash()
 * folds the same two lists into one number. The destructor takes the listeners off before the
 * engine goes.
 */
#include "tests/testkit/BattleHarness.h"

#include "battle/CamController.h"
#include "battle/Soldier.h"
#include "battle/SoldierManager.h"
#include "battle/UnitEquippment.h"
#include "data/AssetCollection.h"
#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/LogicGeneral.h"
#include "data/SlotManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiEvents.h"
#include "scenes/GameBattle.h"
#include "scenes/GameScenes.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <stdexcept>

namespace testkit {

namespace {
const std::filesystem::path SOURCE_DIR{VT_SOURCE_DIR};
}

// An army set by the test wins over the mission. The pointer leads into enemyArmy or the tables,
// so resetting enemyArmy leaves an earlier result dangling. Null when there is neither an army nor
// a mission.
const LevelData* TestBattleContext::levelToFight() {
    if (enemyArmy) return &*enemyArmy;
    if (mTables.missions.empty()) return nullptr;
    // Levels count from 1 and are clamped to the table: with 50 missions, level 0 gives index 0
    // and level 60 gives index 49. The empty check above must come first, since std::clamp needs a
    // low bound no higher than the high one.
    const size_t index =
        static_cast<size_t>(std::clamp(level, 1, static_cast<int>(mTables.missions.size())) - 1);
    return &mTables.missions[index];
}

// Entries without a positive unit id are skipped, so an empty roster asks for the support of group
// 0.
int TestBattleContext::rowCallSupport() const {
    int highest = 0;
    for (const UnitGroupData& t : roster)
        if (t.unitId > 0) highest = std::max(highest, t.groupId);
    return SlotManager::getRowCallSupport(highest);
}

int TestBattleContext::enemiesAdditionStrength() const {
    return LogicGeneral::caclEnemiesAdditionStrength(level, static_cast<int>(mTables.missions.size()));
}

int TestBattleContext::unitStrength(int pRarity, int pUnitLevel) const {
    return LogicGeneral::calcUnitStrength(pRarity, pUnitLevel);
}

int TestBattleContext::boosterLevel(int pLevelToPlay) const {
    return LogicGeneral::calcBoosterLevel(pLevelToPlay);
}

// Does nothing in a scene without a CamController.
void TestBattleContext::switchCamToGame() {
    if (CamController* cam = mEngine.scenes().findObjectOfType<CamController>()) cam->switchToGame();
}

void TestBattleContext::switchCamToHome() {
    if (CamController* cam = mEngine.scenes().findObjectOfType<CamController>()) cam->switchToHome();
}

// Recorded before it is sent, so an event that a listener sends in answer comes after this one in
// uiEvents.
void TestBattleContext::sendUiEvent(std::string_view pName) {
    uiEvents.emplace_back(pName);
    eng::ui::UiEvents::of(mEngine).send(pName);
}

const GameTables& BattleHarness::tables() {
    // Loaded at the first call and kept until the process ends, which lets each test context hold
    // a plain reference to it.
    static const GameTables loaded = GameTables::loadFromFolder(SOURCE_DIR);
    return loaded;
}

BattleHarness::BattleHarness(uint32_t pSeed, BattleProfile pProfile)
    : mHeadless(std::make_unique<HeadlessEngine>(pSeed)) {
    eng::Engine& engine = mHeadless->engine();
    if (pProfile == BattleProfile::Test) {
        // The context comes first because the battle is built over a reference to it.
        mContext = std::make_unique<TestBattleContext>(tables(), engine);
        mHost = &buildBattle(engine, *mContext, SOURCE_DIR / "assets");
    } else {
        // A first start on empty preferences, as the app boots: the game scene builds the battle.
        // The harness plays the battle screen's part itself.
        registerGameScenes(engine.scenes(), GameSceneOptions{.screens = false});
        engine.scenes().loadSceneAsync("Splash");
        // The new scene must be there and "Splash" gone before the battle host is looked up. The
        // wait is capped at 30 frames, and running out of them ends in the exception below.
        const bool ready = mHeadless->runUntil(
            [&engine] {
                return engine.scenes().sceneByName("Game_H") != nullptr &&
                       engine.scenes().sceneByName("Splash") == nullptr;
            },
            30);
        mHost = ready ? engine.scenes().findObjectOfType<BattleHost>() : nullptr;
        if (mHost == nullptr) throw std::runtime_error("start-up did not reach a game scene with a battle");
    }
    // After the controller's own subscription: the record shows what every screen would hear.
    mUiRecorder = eng::ui::UiEvents::of(engine).subscribe(
        [this](const eng::ui::UiEvent& pEvent) { mUiEvents.emplace_back(pEvent.name); });
    mSubscriptions.push_back(
        Events::instance().AddListener<EventUnitDie>([this](const EventUnitDie&) { onUnitDie(); }));
    mStepHook = engine.addFrameHook(eng::FrameStage::FixedCrowd, [this](float) {
        // A pooled soldier that died and was taken again (a jeep's crew) is a new life to record.
        std::erase_if(mRecorded, [](const Soldier* s) { return !s->isKilled(); });
        // Runs after the clean-up of mRecorded, and is tested at each step because calling an
        // empty std::function throws.
        if (afterStep) afterStep();
    });
}

// The step hook and the subscriptions call back into this object, so they go first. The engine is
// reset by hand ahead of the members' own destruction, so the test context is still alive while
// the battle built over it is torn down.
BattleHarness::~BattleHarness() {
    const bool player = mContext == nullptr;
    mStepHook.dispose();
    mSubscriptions.clear();
    mUiRecorder.reset();
    // The start-up object drops the player data as the engine shuts down; the published assets go after.
    mHeadless.reset();
    if (player) AssetCollection::setInstance(nullptr);
}

TestBattleContext& BattleHarness::context() {
    assert(mContext != nullptr && "a test context only for BattleProfile::Test");
    return *mContext;
}

BattleContext& BattleHarness::battleContext() {
    return mHost->context();
}

GameData& BattleHarness::gameData() {
    assert(mContext == nullptr && GameData::instance() != nullptr &&
           "player data only for BattleProfile::Player");
    return *GameData::instance();
}

const BattleScene& BattleHarness::scene() const {
    return mHost->scene();
}
const BattleTemplates& BattleHarness::templates() const {
    return mHost->templates();
}

void BattleHarness::standBlueArmy() {
    // With a home board, the board does the standing. The early return keeps the loop below from
    // spawning the same troops a second time.
    if (UnitEquippment* board = scene().board) {
        board->loadUnits();
        return;
    }
    for (const UnitGroupData& troop : battleContext().equippedTroops())
        (void)manager().spawnUnit(troop, true, false);
}

void BattleHarness::standTroopRows(int pTroops, std::span<const int> pUnits) {
    static constexpr int DEFAULT_UNITS[] = {1, 2, 7, 17}; // a melee troop and three ranged ones
    const std::span<const int> units = pUnits.empty() ? std::span<const int>(DEFAULT_UNITS) : pUnits;
    // Counts on across both sides, so red carries on in the cycle where blue stopped: with the
    // default units and 6 troops a side, blue gets 1, 2, 7, 17, 1, 2 and red begins with 7.
    int troop = 0;
    for (bool blue : {true, false})
        for (int i = 0; i < pTroops; ++i) {
            // Blue stands at negative z and red at positive z, each further row 1.6 deeper. Blue
            // troop 17 is in row 1, column 2: z = -(2.4 + 1.6) = -4.0 and x = -11.2 + 3.2 = -8.0.
            // The 15 columns span -11.2 to 11.2.
            const float z = (blue ? -1.0f : 1.0f) * (2.4f + 1.6f * static_cast<float>(i / 15));
            const eng::Vec3 base{-11.2f + 1.6f * static_cast<float>(i % 15), 0, z};
            (void)manager().spawnUnit(units[static_cast<size_t>(troop++) % units.size()], 5, base, 0.4f,
                                      blue);
        }
    // Makes levelToFight() answer an empty level rather than the mission. It goes through
    // context(), so this method is for the test profile only.
    context().enemyArmy = LevelData{};
}

void BattleHarness::prepare() {
    battleContext().sendUiEvent("GoTo GamePlay");
    Events::instance().Raise(EventPrepareForBattle{});
}

void BattleHarness::start() {
    Events::instance().Raise(EventStartBattle{});
    // Counted after the event, so soldiers that its listeners spawn get room in the records too.
    const size_t soldiers = manager().blueSoldiers().size() + manager().redSoldiers().size();
    mDeaths.reserve(mDeaths.size() + soldiers);
    mRecorded.reserve(mRecorded.size() + soldiers);
    // Tops the pool up to one string per soldier. Names of up to 32 characters then fit the
    // reserved buffers.
    while (mSpareNames.size() < soldiers)
        mSpareNames.emplace_back().reserve(32);
}

BattleResult BattleHarness::runToResult(double pMaxSeconds) {
    // Only events from here on count, so a result left from an earlier battle on this harness
    // can't end this one. An index stays valid while the vector grows.
    const size_t from = mUiEvents.size();
    auto result = [this, from]() -> std::optional<BattleResult> {
        for (size_t i = from; i < mUiEvents.size(); ++i) {
            if (mUiEvents[i] == "GoTo GameVictory") return BattleResult::Victory;
            if (mUiEvents[i] == "GoTo GameDefeat") return BattleResult::Defeat;
        }
        return std::nullopt;
    };
    // 60 frames to a second: 300 seconds give 18001 frames, and 0 seconds still leave one.
    const int maxFrames = static_cast<int>(pMaxSeconds * 60.0) + 1;
    (void)mHeadless->runUntil([&] { return result().has_value(); }, maxFrames);
    return result().value_or(BattleResult::Timeout);
}

BattleResult BattleHarness::play(double pMaxSeconds) {
    standBlueArmy();
    prepare();
    start();
    return runToResult(pMaxSeconds);
}

// The event's content isn't used: both armies are searched for killed soldiers not yet in
// mRecorded. If two are already killed when the first event comes, both are recorded then and the
// second event adds none, so unitDieEvents() and deaths().size() need not agree.
void BattleHarness::onUnitDie() {
    ++mUnitDieEvents;
    const int64_t step = steps();
    for (const std::vector<Soldier*>* list : {&manager().blueSoldiers(), &manager().redSoldiers()})
        for (const Soldier* s : *list)
            if (s->isKilled() && std::find(mRecorded.begin(), mRecorded.end(), s) == mRecorded.end()) {
                mRecorded.push_back(s);
                std::string name;
                // When the pool has run out, the name starts as an empty string and may allocate.
                if (!mSpareNames.empty()) {
                    name = std::move(mSpareNames.back());
                    mSpareNames.pop_back();
                }
                // Copies into the spare string's own buffer, which keeps its reserved capacity in
                // use.
                name.assign(s->gameObject().name());
                mDeaths.push_back({step, std::move(name)});
            }
}

int64_t BattleHarness::steps() const {
    return mHeadless->engine().time().fixedStepCount();
}

uint64_t BattleHarness::stateHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* pData, size_t pSize) {
        const auto* b = static_cast<const unsigned char*>(pData);
        for (size_t i = 0; i < pSize; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    const int64_t step = steps();
    mix(&step, sizeof step);
    const SoldierManager& m = *scene().manager;
    for (const std::vector<Soldier*>* list : {&m.blueSoldiers(), &m.redSoldiers()}) {
        for (const Soldier* s : *list) {
            const std::string& name = s->gameObject().name();
            mix(name.data(), name.size());
            const int state = static_cast<int>(s->soldierState());
            const int hp = s->curHp();
            const eng::Vec3 p = s->transform().position();
            // Mixed field by field, so no padding bytes of a struct get into the hash.
            mix(&state, sizeof state);
            mix(&hp, sizeof hp);
            mix(&p.x, sizeof p.x);
            mix(&p.y, sizeof p.y);
            mix(&p.z, sizeof p.z);
        }
    }
    return h;
}

} // namespace testkit
