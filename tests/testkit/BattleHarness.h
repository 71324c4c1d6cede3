// A headless battle: an engine on fakes and the battle the game builds (scenes/GameBattle.h), over one of
// two contexts: a test context over the authored tables and a roster the test gives, or the game's own
// over a real player profile, reached by starting the game up to its game scene. It stands the blue army
// from the context's equipped troops (as the home board would), raises the events of the battle screen
// ("GoTo GamePlay", EventPrepareForBattle, EventStartBattle) and runs fixed steps until the result screen
// is requested, with a cap. It records the named UI events, a trace of deaths (fixed step and soldier
// name) and hashes the final state, so two runs can be compared.
#pragma once

#include "battle/BattleContext.h"
#include "data/GameTables.h"
#include "engine/ui/Subscription.h"
#include "framework/Events.h"
#include "scenes/BattleScene.h"
#include "scenes/BattleTemplates.h"
#include "tests/testkit/HeadlessEngine.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class BattleHost;
class GameData;
class Soldier;
class SoldierManager;

namespace testkit {

// The context over the authored tables: mission pLevel of the table (or an army set by the test), the
// roster as a troop list, and the game's own formulas (LogicGeneral's and SlotManager's, given the
// mission and the roster as arguments); named UI events are recorded and sent on to the engine's
// UiEvents, where the controller hears them.
class TestBattleContext final : public BattleContext {
public:
    TestBattleContext(const GameTables& pTables, eng::Engine& pEngine) : mTables(pTables), mEngine(pEngine) {}

    int level = 1;
    bool normal = true;
    std::vector<UnitGroupData> roster;  // cell (slotId), unit id, level
    std::optional<LevelData> enemyArmy; // instead of the mission
    std::vector<std::string> uiEvents;
    int backButtonChanges = 0;

    [[nodiscard]] int levelToPlay() const override { return level; }
    [[nodiscard]] bool normalMode() const override { return normal; }
    [[nodiscard]] const LevelData* levelToFight() override;
    [[nodiscard]] std::vector<UnitGroupData> equippedTroops() const override { return roster; }
    [[nodiscard]] int rowCallSupport() const override;
    [[nodiscard]] const BaseUnitDataManager& catalogue() const override { return mTables.units; }
    [[nodiscard]] int enemiesAdditionStrength() const override;
    [[nodiscard]] int unitStrength(int pRarity, int pUnitLevel) const override;
    [[nodiscard]] int boosterLevel(int pLevelToPlay) const override;
    void setBackBtnEnable(bool) override { ++backButtonChanges; }
    // The scene's camera poses, as the game's context does.
    void switchCamToGame() override;
    void switchCamToHome() override;
    void sendUiEvent(std::string_view pName) override;

private:
    const GameTables& mTables;
    eng::Engine& mEngine;
};

struct DeathRecord {
    int64_t step = 0;
    std::string name;
    bool operator==(const DeathRecord&) const = default;
};

enum class BattleResult { Victory, Defeat, Timeout };

// Which context the battle runs over.
enum class BattleProfile {
    Test,   // TestBattleContext, built straight from the battle builder
    Player, // the game's context over a new player profile: start-up through "Splash" to "Game_H"
};

class BattleHarness {
public:
    explicit BattleHarness(uint32_t pSeed = 1, BattleProfile pProfile = BattleProfile::Test);
    ~BattleHarness();

    // The authored tables, read once per process.
    [[nodiscard]] static const GameTables& tables();

    [[nodiscard]] HeadlessEngine& headless() { return *mHeadless; }
    // The test context (BattleProfile::Test only).
    [[nodiscard]] TestBattleContext& context();
    // The context the controller uses, whichever it is.
    [[nodiscard]] BattleContext& battleContext();
    // The live player data (BattleProfile::Player only).
    [[nodiscard]] GameData& gameData();
    [[nodiscard]] SoldierManager& manager() { return *scene().manager; }
    [[nodiscard]] const BattleScene& scene() const;
    [[nodiscard]] const BattleTemplates& templates() const;
    // Every named UI event sent since the harness was made, in order.
    [[nodiscard]] const std::vector<std::string>& uiEvents() const { return mUiEvents; }

    // Stands the context's equipped troops on their cells as blue soldiers: through the home board over a
    // player profile, by the controller's spawns over a test roster.
    void standBlueArmy();
    // A large battle without a mission: pTroops troops a side at level 5, the units of pUnits in
    // turn (units 1, 2, 7 and 17 without), in rows of 15 cells 1.6 apart facing each other (the red army
    // stands instead of the mission's).
    void standTroopRows(int pTroops, std::span<const int> pUnits = {});
    // "GoTo GamePlay" and EventPrepareForBattle, as the battle screen opens.
    void prepare();
    // EventStartBattle, as the start button.
    void start();
    // Runs fixed steps until "GoTo GameVictory" or "GoTo GameDefeat" is sent from now on, at most
    // pMaxSeconds of battle time.
    BattleResult runToResult(double pMaxSeconds);
    // standBlueArmy, prepare, start, runToResult.
    BattleResult play(double pMaxSeconds = 300);

    // Called after every fixed step (after the soldiers and the physics).
    std::function<void()> afterStep;
    [[nodiscard]] const std::vector<DeathRecord>& deaths() const { return mDeaths; }
    [[nodiscard]] int unitDieEvents() const { return mUnitDieEvents; }
    // A hash of every soldier's name, state, hit points and position, and the step count.
    [[nodiscard]] uint64_t stateHash() const;
    [[nodiscard]] int64_t steps() const;

private:
    void onUnitDie();

    std::unique_ptr<HeadlessEngine> mHeadless;
    std::unique_ptr<TestBattleContext> mContext; // null for BattleProfile::Player
    BattleHost* mHost = nullptr;
    std::vector<std::string> mUiEvents;
    eng::ui::Subscription mUiRecorder;
    std::vector<DeathRecord> mDeaths;
    std::vector<const Soldier*> mRecorded;
    std::vector<std::string> mSpareNames; // made at the start, so recording a death allocates nothing
    int mUnitDieEvents = 0;
    std::vector<EventSubscription> mSubscriptions;
    eng::Disposable mStepHook;
};

// How many of pEvents are pName.
inline int countOf(const std::vector<std::string>& pEvents, std::string_view pName) {
    return static_cast<int>(std::count(pEvents.begin(), pEvents.end(), pName));
}

} // namespace testkit
