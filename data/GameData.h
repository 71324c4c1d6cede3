// The one root of the player's data: a saved group under the root key "g0"
// whose children are the profile's groups, plus the data tables read at
// start-up, the unsaved state of one run and the fields through which the
// battle hands results to the home screen. It is built once per run by
// start-up (createFromAsset), loads the whole profile in its constructor and
// lives until the end of the run; GameData::instance() reaches it.
// Building it costs one parse of every table and one load of the profile.
// It saves by itself on a new day, and at the end of any frame in which a
// group asked for a save (requestSave: what was paid or won), one commit
// however many asked; other callers save after their changes. Main thread only.
#pragma once

#include "data/GameTables.h"
#include "data/LevelData.h"
#include "engine/core/Disposable.h"
#include "framework/DataGroup.h"
#include "framework/SavedValues.h"
#include "framework/Settings.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Prefs;
}
class AssetCollection;
class BHBattleEvent;
class BackUpData;
class BoosterGroup;
class CasinoGroup;
class ChestGroup;
class DailyGroup;
class DailyQuestManager;
class DataSaver;
class DayGroup;
class GameEncryption;
class EventInfo;
class IAPPackManager;
class InfoGroup;
class LogInfoGroup;
class SaleEvent;
class OptionGroup;
class ShopGroup;
class SlotManager;
class UnitPackGroup;
class UserData;

class GameData : public DataGroup {
public:
    static constexpr const char* ROOT_KEY = "g0";
    static constexpr const char* STORE_KEY = "gS";

    // Ids of the saved children; they never change (8 is unused).
    static constexpr int ID_OPTION = 0;
    static constexpr int ID_SLOT_MANAGER = 1;
    static constexpr int ID_CASINO = 2;
    static constexpr int ID_SHOP = 3;
    static constexpr int ID_DAILY = 4;
    static constexpr int ID_INFO = 5;
    static constexpr int ID_CHEST = 6;
    static constexpr int ID_USER_DATA = 7;
    static constexpr int ID_LOG_INFO = 9;
    static constexpr int ID_IAP_PACK_MANAGER = 10;
    static constexpr int ID_EMPTY_GROUP = 11;
    static constexpr int ID_UNIT_PACK = 12; // built, never added to the tree
    static constexpr int ID_BACKUP_RECORD = 13;
    static constexpr int ID_DAILY_QUEST = 14; // built, never added to the tree
    static constexpr int ID_DAY = 15;
    static constexpr int ID_BOOSTER = 16;

    enum class GAME_MODE { NORMAL = 0, ELITE_BOSS = 1, PVP = 2, MINI_GAME = 3 };
    enum class GameState { NONE = 0, VICTORY = 1, DEFEAT = 2, DRAW = 3, PLAYING = 4 };

    // Reads the tables of pAssets, opens the store "gS" over pPrefs and builds
    // the player data, kept as instance() until destroyInstance(). Throws
    // DataError for a table that cannot be used; nothing is published then.
    static GameData& createFromAsset(const AssetCollection& pAssets, eng::Prefs& pPrefs,
                                     const Settings& pSettings);
    // Drops the instance made by createFromAsset (the end of a run).
    static void destroyInstance();
    // Installs the clock's server-date hook: each reply of the time service
    // resets the sale records and sets the sale kind by the service's month;
    // while no player data exists the reply is refused (the service clock stays not valid).
    static void installServerDateHook();

    // Builds the tree over pStore, loads it and checks the new day; becomes instance().
    GameData(std::string pRootKey, std::unique_ptr<DataSaver> pStore, GameTables pTables,
             const Settings& pSettings);
    ~GameData() override;

    // Null until the first GameData is built (and after it is destroyed).
    [[nodiscard]] static GameData* instance() { return mInstance; }
    [[nodiscard]] static GameData* getInstance() { return mInstance; }
    [[nodiscard]] static bool isDataReady() { return mDataReady; }
    // The cloud backup's cipher; null before the first GameData.
    [[nodiscard]] static const std::shared_ptr<GameEncryption>& encryption() { return mEncryption; }

    // Editor hand-over: a level test-played from the level editor.
    static inline LevelData teamBlue;
    static inline LevelData teamRed;
    static inline int editLevel = 0;
    static inline bool playingFromEditor = false;

    // The mission counter: editLevel while playingFromEditor, else the saved level.
    [[nodiscard]] int levelToPlay() const;
    // Ignored while playingFromEditor.
    void setLevelToPlay(int pLevel);
    [[nodiscard]] int getTotalLevels() const { return static_cast<int>(mTables.missions.size()); }
    [[nodiscard]] const std::vector<LevelData>& levels() const { return mTables.missions; }
    // The mission the loop rule picks for levelToPlay, clamped into the list.
    [[nodiscard]] const LevelData& getNormalModeCurrentLevel();
    // Null in ELITE_BOSS mode, pvpLevel in PVP mode, else the normal mission.
    [[nodiscard]] const LevelData* currentLevelData();
    [[nodiscard]] const LevelData* getCurrentLevel() { return currentLevelData(); }

    [[nodiscard]] bool canPurchase(int pGoldCost, int pGemCost) const;
    // Charges both balances (raising both change events) or, when either is
    // short, changes nothing and answers false. The charge is saved at the end of the frame.
    bool purchase(int pGoldCost, int pGemCost);
    // A won mission: justWin, the mission counter + 1, then the seven-day gift's check; saved at the end
    // of the frame.
    void onWin();
    void startGame();
    void onBattlePlayded() { mJustPlayBattle = true; }
    // The daily roll-over: gift, daily flags, unit packs, new quests, recruit
    // counters, video spins; then saves the tree and raises EventNewDay.
    void onNewDay();
    // Quest progress for the daily quests (nothing in the game reports any).
    void increase(int pQuestTypeId, int pQuantity, int pTargetId);
    [[nodiscard]] static int getEliteBossLevelToUnlock() { return 75; }
    [[nodiscard]] static bool isPvpUnlocked() { return false; }

    // Groups.
    [[nodiscard]] OptionGroup& optionGroup() { return *mOptionGroup; }
    [[nodiscard]] SlotManager* slotManager() { return mSlotManager; }
    [[nodiscard]] CasinoGroup& casino() { return *mCasino; }
    [[nodiscard]] ShopGroup& shop() { return *mShop; }
    [[nodiscard]] DailyGroup& dailyGroup() { return *mDailyGroup; }
    [[nodiscard]] InfoGroup& info() { return *mInfo; }
    [[nodiscard]] const InfoGroup& info() const { return *mInfo; }
    [[nodiscard]] ChestGroup& chest() { return *mChest; }
    [[nodiscard]] bool hasUserData() const { return mUserData != nullptr; }
    [[nodiscard]] UserData& userData() { return *mUserData; }
    [[nodiscard]] LogInfoGroup& logInfo() { return *mLogInfo; }
    [[nodiscard]] IAPPackManager& iapPackManager() { return *mIapPackManager; }
    [[nodiscard]] const IAPPackManager& iapPackManager() const { return *mIapPackManager; }
    // The seasonal records the clock resets on each reply of the time service.
    [[nodiscard]] SaleEvent& saleEvent() { return *mSaleEvent; }
    [[nodiscard]] const SaleEvent& saleEvent() const { return *mSaleEvent; }
    [[nodiscard]] EventInfo& xMas() { return *mXMas; }
    [[nodiscard]] IntegerData& backUpRecord() { return *mBackUpRecord; }
    // The cloud backup's payload over backUpRecord, built once the profile is loaded.
    [[nodiscard]] BackUpData& backUpData() { return *mBackUpData; }
    [[nodiscard]] DayGroup& dayGroup() { return *mDayGroup; }
    [[nodiscard]] BoosterGroup& boosterGroup() { return *mBoosterGroup; }
    // The arena group; null unless one was attached (nothing in play attaches one).
    [[nodiscard]] BHBattleEvent* pvpBattleGroup() { return mPvpBattleGroup; }
    // Adds the group to the tree under its own id, loads it and runs its after-load step.
    BHBattleEvent& attachPvpBattleGroup(std::unique_ptr<BHBattleEvent> pGroup);
    // Built for the run, outside the saved tree.
    [[nodiscard]] UnitPackGroup& unitPackGroup() { return *mUnitPackGroup; }
    [[nodiscard]] DailyQuestManager& dailyQuestManager() { return *mDailyQuestManager; }
    [[nodiscard]] DataSaver& dataSaver() { return *mStore; }

    // Tables read at start-up.
    [[nodiscard]] const GameTables& tables() const { return mTables; }
    [[nodiscard]] BaseUnitDataManager& unitManager() { return mTables.units; }
    [[nodiscard]] const ChestReward& casinoData() const { return mTables.casino; }

    // Unsaved state of the run.
    [[nodiscard]] GAME_MODE currentGameMode() const { return mCurrentGameMode; }
    void setCurrentGameMode(GAME_MODE pMode) { mCurrentGameMode = pMode; }
    [[nodiscard]] LevelData& pvpLevel() { return mPvpLevel; }

    // Hand-over fields between battle and home.
    bool& justWin() { return mJustWin; }
    bool& justPlayBattle() { return mJustPlayBattle; }
    int& justGetX3Victory() { return mJustGetX3Victory; }
    int& justGetGemReward() { return mJustGetGemReward; }
    int& unitUnlockThisLevel() { return mUnitUnlockThisLevel; }
    bool& dailyRewardPopingUp() { return mDailyRewardPopingUp; }
    bool& launchGame() { return mLaunchGame; }
    bool& showFirstPanelThisSession() { return mShowFirstPanelThisSession; }
    bool& showRateUsThisSession() { return mShowRateUsThisSession; }
    int& mythChestCountdown() { return mMythChestCountdown; }
    bool& disableAutoPopup() { return mDisableAutoPopup; }
    bool& hideAllGameHub() { return mHideAllGameHub; }

private:
    static inline GameData* mInstance = nullptr;
    static inline bool mDataReady = false;
    static inline std::shared_ptr<GameEncryption> mEncryption;
    static inline std::unique_ptr<GameData> mOwned;

    std::string mRootKey;
    std::unique_ptr<DataSaver> mStore;
    eng::Disposable mFrameEndSave;
    std::shared_ptr<GameEncryption> mStoreEncryption;
    GameTables mTables;

    OptionGroup* mOptionGroup = nullptr;
    SlotManager* mSlotManager = nullptr;
    CasinoGroup* mCasino = nullptr;
    ShopGroup* mShop = nullptr;
    DailyGroup* mDailyGroup = nullptr;
    InfoGroup* mInfo = nullptr;
    ChestGroup* mChest = nullptr;
    UserData* mUserData = nullptr;
    LogInfoGroup* mLogInfo = nullptr;
    IAPPackManager* mIapPackManager = nullptr;
    std::unique_ptr<SaleEvent> mSaleEvent;
    std::unique_ptr<EventInfo> mXMas;
    IntegerData* mBackUpRecord = nullptr;
    std::unique_ptr<BackUpData> mBackUpData;
    DayGroup* mDayGroup = nullptr;
    BoosterGroup* mBoosterGroup = nullptr;
    BHBattleEvent* mPvpBattleGroup = nullptr;
    std::unique_ptr<UnitPackGroup> mUnitPackGroup;
    std::unique_ptr<DailyQuestManager> mDailyQuestManager;

    GAME_MODE mCurrentGameMode = GAME_MODE::NORMAL;
    LevelData mPvpLevel;

    bool mJustWin = false;
    bool mJustPlayBattle = false;
    int mJustGetX3Victory = 0;
    int mJustGetGemReward = 0;
    int mUnitUnlockThisLevel = 0;
    bool mDailyRewardPopingUp = false;
    bool mLaunchGame = false;
    bool mShowFirstPanelThisSession = false;
    bool mShowRateUsThisSession = false;
    int mMythChestCountdown = 0;
    bool mDisableAutoPopup = false;
    bool mHideAllGameHub = false;
};
