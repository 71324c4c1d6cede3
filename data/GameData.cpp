/*
 * Builds the player's data tree from the tables and the saved profile, publishes it as the current
 * instance, and carries out changes that span several groups: purchases, wins and the day change.
 * createFromAsset reads the tables and opens the store; the constructor then adds the groups,
 * loads them, checks the day and hooks the end-of-frame save, in that order. The tree owns its
 * groups and the members only borrow them, while mDataReady tells a finished object from one still
 * being built. purchase and onWin just request a save, which the frame hook picks up; onNewDay
 * saves at once.
 */
#include "data/GameData.h"

#include "data/AssetCollection.h"
#include "data/BHBattleEvent.h"
#include "data/BackUpData.h"
#include "data/CasinoGroup.h"
#include "data/DailyGroup.h"
#include "data/DailyQuestManager.h"
#include "data/GameEvents.h"
#include "data/IAPPackManager.h"
#include "data/InfoGroup.h"
#include "data/LogInfoGroup.h"
#include "data/LogicGeneral.h"
#include "data/PlayerGroups.h"
#include "data/SaleEvent.h"
#include "data/ShopGroup.h"
#include "data/SlotManager.h"
#include "data/UnitPackGroup.h"
#include "data/UserData.h"
#include "engine/core/Engine.h"
#include "framework/DataSaver.h"
#include "framework/GameEncryption.h"
#include "framework/TimeManager.h"

#include <algorithm>

GameData& GameData::createFromAsset(const AssetCollection& pAssets, eng::Prefs& pPrefs,
                                    const Settings& pSettings) {
    // Runs before the old instance is dropped, so a table that throws leaves that instance in
    // place.
    GameTables tables = GameTables::load(pAssets.tables());
    auto store = OneKeyDataSaver::create(STORE_KEY, PrefFileData::create(pPrefs));
    mOwned.reset();
    mOwned = std::make_unique<GameData>(ROOT_KEY, std::move(store), std::move(tables), pSettings);
    mInstance = mOwned.get();
    return *mOwned;
}

void GameData::destroyInstance() {
    mOwned.reset();
}

void GameData::installServerDateHook() {
    // Captures nothing and looks the instance up on each reply, so the hook stays valid after a
    // GameData is destroyed.
    TimeManager::setServerDateHook([](const TimeManager::ServerDate& pDate) {
        GameData* data = instance();
        if (!data || !isDataReady()) return false;
        SaleEvent& sale = data->saleEvent();
        sale.reset();
        if (pDate.saleEventType) sale.eventType = *pDate.saleEventType;
        // No sale window is ever open (SaleEvent::checkSaleEvent), so hasEvent stays false.
        data->xMas().reset();
        return true;
    });
}

GameData::GameData(std::string pRootKey, std::unique_ptr<DataSaver> pStore, GameTables pTables,
                   const Settings& pSettings)
    : DataGroup(0), mRootKey(std::move(pRootKey)), mStore(std::move(pStore)), mTables(std::move(pTables)) {
    // Published before the groups exist, so that code run during the load can reach this object
    // through instance(); mDataReady stays false until the end.
    mInstance = this;
    mDataReady = false;
    installServerDateHook();
    try {
        mSaleEvent = std::make_unique<SaleEvent>();
        mXMas = std::make_unique<EventInfo>();
        mEncryption = GameEncryption::create(pSettings.backupKeyTable);
        mStoreEncryption = GameEncryption::create(pSettings.profileKeyTable);

        mOptionGroup = addData(std::make_unique<OptionGroup>(ID_OPTION));
        mSlotManager = addData(std::make_unique<SlotManager>(ID_SLOT_MANAGER, mTables.units));
        mCasino = addData(std::make_unique<CasinoGroup>(ID_CASINO, mTables.casino));
        mShop = addData(std::make_unique<ShopGroup>(ID_SHOP));
        mDailyGroup = addData(std::make_unique<DailyGroup>(ID_DAILY));
        mInfo = addData(std::make_unique<InfoGroup>(ID_INFO));
        mChest = addData(std::make_unique<ChestGroup>(ID_CHEST, mTables.mythChest));
        mUserData = addData(std::make_unique<UserData>(ID_USER_DATA));
        mLogInfo = addData(std::make_unique<LogInfoGroup>(ID_LOG_INFO));
        mIapPackManager = addData(std::make_unique<IAPPackManager>(ID_IAP_PACK_MANAGER, mTables.packs));
        addData(DataGroup::create(ID_EMPTY_GROUP));
        // Ids 12 and 14 are built but kept out of the tree: their state lasts for one run.
        mUnitPackGroup = std::make_unique<UnitPackGroup>(ID_UNIT_PACK);
        mBackUpRecord = addData(IntegerData::create(ID_BACKUP_RECORD, 0));
        mDailyQuestManager = std::make_unique<DailyQuestManager>(ID_DAILY_QUEST, mTables.quests);
        mDayGroup = addData(std::make_unique<DayGroup>(ID_DAY));
        mBoosterGroup = addData(std::make_unique<BoosterGroup>(ID_BOOSTER));

        setKey(mRootKey);
        setDataSaver(mStore.get());
        mStore->setDataEncryption(mStoreEncryption);
        if (auto* oneKey = dynamic_cast<OneKeyDataSaver*>(mStore.get())) oneKey->setRootData(this);
        // Loading hands out the starting army, starts timers and opens the day, each of which
        // saves; the store takes all of it in one commit.
        CommitSwitchScope batch;
        load();
        postLoad();
        // Needs the loaded groups, since the day check must work on the saved day and not on
        // defaults.
        mDayGroup->checkNewDay();
        if (batch.remembered()) mStore->commit();
        // After the load, so the backup starts from the saved record and units, not the defaults.
        mBackUpData = std::make_unique<BackUpData>(mBackUpRecord, mEncryption);
        // Spends and wins reach the store by the end of their frame, so a crash right after loses nothing.
        if (eng::Engine::hasCurrent()) {
            mFrameEndSave = eng::Engine::current().addFrameHook(eng::FrameStage::FrameEnd, [this](float) {
                if (takeSaveRequest()) save();
            });
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so the pointer to the dead object is
        // cleared here.
        mInstance = nullptr;
        throw;
    }
    mDataReady = true;
}

GameData::~GameData() {
    // The hook captured this, so it goes before the members it uses.
    mFrameEndSave.dispose();
    // A newer GameData may have taken over: if B was built while A lived, destroying A must leave
    // B published.
    if (mInstance == this) {
        mInstance = nullptr;
        mDataReady = false;
    }
}

int GameData::levelToPlay() const {
    return playingFromEditor ? editLevel : mInfo->currentLevel();
}

void GameData::setLevelToPlay(int pLevel) {
    if (!playingFromEditor) mInfo->setCurrentLevel(pLevel);
}

const LevelData& GameData::getNormalModeCurrentLevel() {
    const int last = getTotalLevels() - 1;
    // Turns a level counted from 1 into an index and keeps it in range: with 60 missions, 60 gives
    // 59, 61 also gives 59, and 0 gives 0. The list must hold at least one mission.
    const int index = std::clamp(LogicGeneral::calcLevelToPlay() - 1, 0, std::max(last, 0));
    return mTables.missions[static_cast<std::size_t>(index)];
}

const LevelData* GameData::currentLevelData() {
    switch (mCurrentGameMode) {
    case GAME_MODE::ELITE_BOSS:
        return nullptr;
    case GAME_MODE::PVP:
        return &mPvpLevel;
    // MINI_GAME lands here together with NORMAL.
    default:
        return &getNormalModeCurrentLevel();
    }
}

bool GameData::canPurchase(int pGoldCost, int pGemCost) const {
    return mInfo->currentGold() >= pGoldCost && mInfo->currentGem() >= pGemCost;
}

bool GameData::purchase(int pGoldCost, int pGemCost) {
    // Both balances are checked before either is touched: 500 gold and 2 gems against a price of
    // 300 and 5 fails with the 500 gold intact.
    if (!canPurchase(pGoldCost, pGemCost)) return false;
    mInfo->setCurrentGold(mInfo->currentGold() - pGoldCost);
    mInfo->setCurrentGem(mInfo->currentGem() - pGemCost);
    requestSave();
    return true;
}

void GameData::onWin() {
    mJustWin = true;
    // Writes the saved level directly, so playingFromEditor does not block it, and the daily check
    // below runs with the new level in place.
    mInfo->level().setValue(mInfo->currentLevel() + 1);
    mDailyGroup->checkAndCreateTodayReward();
    requestSave();
}

void GameData::startGame() {
    mJustWin = false;
    mJustPlayBattle = false;
}

BHBattleEvent& GameData::attachPvpBattleGroup(std::unique_ptr<BHBattleEvent> pGroup) {
    BHBattleEvent* group = addData(std::move(pGroup));
    // The constructor's load has already run, so a group added later must load itself; the member
    // is set only afterwards.
    group->load();
    group->postLoad();
    mPvpBattleGroup = group;
    return *group;
}

void GameData::onNewDay() {
    mDailyGroup->onNewDay();
    mInfo->showBundlePack().setValue(false);
    mInfo->acquireDailyVipPack().setValue(false);
    mUnitPackGroup->onNewDay();
    mDailyQuestManager->createQuest();
    mShop->onNewDay();
    mCasino->onNewDay();
    if (mPvpBattleGroup != nullptr) mPvpBattleGroup->onNewDay();
    save();
    // Raised last, so listeners find the daily state already reset.
    Events::instance().Raise(EventNewDay());
}

// Daily quests never progress in this game: nothing calls this.
void GameData::increase(int pQuestTypeId, int pQuantity, int pTargetId) {
    std::vector<Quest*> finished;
    mDailyQuestManager->increase(pQuestTypeId, pQuantity, pTargetId, finished);
}
