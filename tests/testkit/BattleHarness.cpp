#include "tests/testkit/BattleHarness.h"

#include "data/GameEvents.h"
#include "battle/Soldier.h"
#include "battle/SoldierManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace testkit {

namespace {
const std::filesystem::path SOURCE_DIR{VT_SOURCE_DIR};
}

const LevelData* TestBattleContext::levelToFight() {
    if (enemyArmy) return &*enemyArmy;
    if (mTables.missions.empty()) return nullptr;
    const size_t index = static_cast<size_t>(std::clamp(level, 1, static_cast<int>(mTables.missions.size())) - 1);
    return &mTables.missions[index];
}

int TestBattleContext::rowCallSupport() const {
    int rearmost = 0;
    for (const UnitGroupData& t : roster)
        rearmost = std::max(rearmost, (t.groupId - 1) / 5);
    return rearmost + 1;
}

int TestBattleContext::enemiesAdditionStrength() const {
    const int n = static_cast<int>(mTables.missions.size());
    return level > n ? (level - n) * 100 : 0;
}

int TestBattleContext::unitStrength(int pRarity, int pUnitLevel) const {
    const double v = std::pow(2.0, pUnitLevel - 1) * 100.0 * std::pow(1.5, pRarity - 1);
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(std::nearbyint(v));
}

int TestBattleContext::boosterLevel(int pLevelToPlay) const {
    int levelUp = 1;
    for (int threshold = 8; threshold <= 2048; threshold *= 2)
        if (threshold <= pLevelToPlay - 1) ++levelUp;
    return levelUp;
}

void TestBattleContext::sendUiEvent(std::string_view pName) {
    uiEvents.emplace_back(pName);
    // A copy: a listener may send further events (retry sends "GoTo GamePlay").
    const auto listeners = uiListeners;
    for (const auto& l : listeners)
        l(pName);
}

const GameTables& BattleHarness::tables() {
    static const GameTables loaded = GameTables::loadFromFolder(SOURCE_DIR);
    return loaded;
}

BattleHarness::BattleHarness(uint32_t pSeed)
    : mHeadless(std::make_unique<HeadlessEngine>(pSeed)), mContext(std::make_unique<TestBattleContext>(tables())) {
    eng::Engine& engine = mHeadless->engine();
    mTemplates = buildBattleTemplates(engine, SOURCE_DIR / "assets");
    mScene = buildBattleScene(engine, mTemplates, *mContext, SOURCE_DIR / "assets" / "physics" / "layers.json");
    SoldierManager* manager = mScene.manager;
    // The controller hears named UI events before any screen would.
    mContext->uiListeners.push_back([manager](std::string_view pName) { manager->gameEventListener(pName); });
    mSubscriptions.push_back(Events::instance().AddListener<EventUnitDie>([this](const EventUnitDie&) { onUnitDie(); }));
    mStepHook = engine.addFrameHook(eng::FrameStage::FixedCrowd, [this](float) {
        if (afterStep) afterStep();
    });
}

BattleHarness::~BattleHarness() {
    mStepHook.dispose();
    mSubscriptions.clear();
}

void BattleHarness::standBlueArmy() {
    for (const UnitGroupData& troop : mContext->roster)
        (void)mScene.manager->spawnUnit(troop, true, false);
}

void BattleHarness::prepare() {
    mContext->sendUiEvent("GoTo GamePlay");
    Events::instance().Raise(EventPrepareForBattle{});
}

void BattleHarness::start() { Events::instance().Raise(EventStartBattle{}); }

BattleResult BattleHarness::runToResult(double pMaxSeconds) {
    auto result = [this]() -> std::optional<BattleResult> {
        for (const std::string& e : mContext->uiEvents) {
            if (e == "GoTo GameVictory") return BattleResult::Victory;
            if (e == "GoTo GameDefeat") return BattleResult::Defeat;
        }
        return std::nullopt;
    };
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

void BattleHarness::onUnitDie() {
    ++mUnitDieEvents;
    const int64_t step = steps();
    for (const std::vector<Soldier*>* list : {&mScene.manager->blueSoldiers(), &mScene.manager->redSoldiers()})
        for (const Soldier* s : *list)
            if (s->isKilled() && std::find(mRecorded.begin(), mRecorded.end(), s) == mRecorded.end()) {
                mRecorded.push_back(s);
                mDeaths.push_back({step, s->gameObject().name()});
            }
}

int64_t BattleHarness::steps() const { return mHeadless->engine().time().fixedStepCount(); }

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
    for (const std::vector<Soldier*>* list : {&mScene.manager->blueSoldiers(), &mScene.manager->redSoldiers()}) {
        for (const Soldier* s : *list) {
            const std::string& name = s->gameObject().name();
            mix(name.data(), name.size());
            const int state = static_cast<int>(s->soldierState());
            const int hp = s->curHp();
            const eng::Vec3 p = s->transform().position();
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
