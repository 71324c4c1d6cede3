/*
 * Builds pack objects from the table rows, files them in lists by group and sells them through the
 * store. The lists hold plain pointers, while the gem group or mUnsaved owns the packs. A purchase
 * runs in two halves: requestPurchase checks, disables the button and sends, then the static
 * onStoreResult finds the manager again through GameData and grants, logs and informs the
 * listener, in that order. Just the pack id travels between the halves, never a pack pointer.
 */
#include "data/IAPPackManager.h"

#include "data/GameData.h"
#include "data/IDs.h"
#include "data/InfoGroup.h"
#include "data/LogInfoGroup.h"
#include "engine/core/Engine.h"
#include "engine/ui/Selectable.h"
#include "sdk/StoreStandIn.h"

IAPPackManager::IAPPackManager(int pId, const std::vector<IapPackJson>& pRows) : DataGroup(pId) {
    // Must come before the loop, because addGemPack stores its packs through mGemGroup.
    mGemGroup = addData(DataGroup::create(ID_GEM_GROUP));
    for (const IapPackJson& row : pRows) {
        auto pack = std::make_unique<PurchasePackData>(row.id, row.name, row.package, "", row.price, 0.0f,
                                                       row.gem, 0, -1, 0);
        // The constructor call passes on price and gems but not coin or chest; the kept row is
        // where those two remain readable.
        pack->baseData = row;
        switch (row.group) {
        case IDs::IAP_GROUP_GEM:
            addGemPack(std::move(pack));
            break;
        case IDs::IAP_GROUP_BUNDLE:
            addBundlePack(std::move(pack));
            break;
        case IDs::IAP_GROUP_OTHER:
            addOtherPack(std::move(pack));
            break;
        default:
            // The pack was not moved out, so it is destroyed at the end of this pass and enters no
            // list.
            break;
        }
    }
}

IAPPackManager::~IAPPackManager() = default;

void IAPPackManager::addGemPack(std::unique_ptr<PurchasePackData> pPack) {
    PurchasePackData* pack = mGemGroup->addData(std::move(pPack));
    mGems.push_back(pack);
    mAll.push_back(pack);
}

void IAPPackManager::appendTo(std::vector<PurchasePackData*>& pList,
                              std::unique_ptr<PurchasePackData> pPack) {
    // Both raw pointers are taken before the move, which leaves pPack null. Growth of mUnsaved
    // moves the unique_ptrs but not the packs, so the pointers stay valid.
    pList.push_back(pPack.get());
    mAll.push_back(pPack.get());
    mUnsaved.push_back(std::move(pPack));
}

void IAPPackManager::addBundlePack(std::unique_ptr<PurchasePackData> pPack) {
    appendTo(mBundle, std::move(pPack));
}

void IAPPackManager::addOtherPack(std::unique_ptr<PurchasePackData> pPack) {
    appendTo(mOthers, std::move(pPack));
}

void IAPPackManager::addUnitPack(std::unique_ptr<PurchasePackData> pPack) {
    appendTo(mUnits, std::move(pPack));
}

void IAPPackManager::addUnitNEWPack(std::unique_ptr<PurchasePackData> pPack) {
    appendTo(mUnitsNew, std::move(pPack));
}

PurchasePackData* IAPPackManager::getPack(int pPackId) const {
    for (PurchasePackData* pack : mAll)
        if (pack->getId() == pPackId) return pack;
    return nullptr;
}

int IAPPackManager::calcFirstPurchasePack() const {
    if (mGems.size() < 3) return -1;
    const GameData* data = GameData::instance();
    // Without player data the spending counts as 0, which leads to the smallest tier below.
    const float spent = data ? data->info().getIAPPurchasedQuantity() : 0.0f;
    const auto neverBought = [this](int pIndex) {
        return mGems[static_cast<size_t>(pIndex)]->purchaseCount() <= 0;
    };
    // Spending picks the tier, and a pack already bought passes the choice on. Spent 0 with
    // nothing bought gives 0; spent 1.5 with pack 0 bought fails here and gives 1 on the next
    // line.
    if (spent <= 2.0f && neverBought(0)) return 0;
    if (spent <= 10.0f && neverBought(1)) return 1;
    // Reached when the tiers gave no answer: the middle pack goes first, then 0, then 2. Spent 20
    // with only pack 1 bought gives 0; with all three bought the result is -1.
    for (int index : {1, 0, 2})
        if (mGems[static_cast<size_t>(index)]->purchaseCount() < 1) return index;
    return -1;
}

bool IAPPackManager::hasGemPackForSaleEvent() const {
    for (size_t i = 1; i < mGems.size(); ++i)
        if (mGems[i]->hasGemPackForSaleEvent(false)) return true;
    return false;
}

bool IAPPackManager::requestPurchase(PurchasePackData& pPack, GamePaymentListener pListener,
                                     eng::Ref<eng::ui::Selectable> pButton) {
    const auto refuse = [&pListener](const std::string& pWhy) {
        if (pListener.onBuyFailed) pListener.onBuyFailed(pWhy);
        return false;
    };
    // Without an arena group the pass would take the money and give nothing.
    if (getPack(IDs::IAP_ARENA_PASS) == &pPack && !PurchasePackData::grantHooks().purchaseArenaPass)
        return refuse("The arena pass is not on sale.");
    if (!eng::Engine::hasCurrent()) return refuse("The store is not available.");
    StoreStandIn& store = StoreStandIn::of(eng::Engine::current());
    if (store.isBusy()) return refuse("Another purchase is under way.");
    if (eng::ui::Selectable* button = pButton.get()) button->setInteractable(false);
    const int packId = pPack.getId();
    // The callback outlives this call, so it holds its own copies of the listener and the button
    // Ref, and asks the Ref again before using the button.
    const bool sent =
        store.requestPurchase(pPack.getPackage(), [packId, pListener, pButton](const StoreResult& pResult) {
            if (eng::ui::Selectable* button = pButton.get()) button->setInteractable(true);
            onStoreResult(packId, pResult, pListener);
        });
    if (!sent) {
        if (eng::ui::Selectable* button = pButton.get()) button->setInteractable(true);
        return refuse("The store refused the purchase.");
    }
    return true;
}

void IAPPackManager::onStoreResult(int pPackId, const StoreResult& pResult,
                                   const GamePaymentListener& pListener) {
    const auto fail = [&pListener](const std::string& pWhy) {
        if (pListener.onBuyFailed) pListener.onBuyFailed(pWhy);
    };
    if (pResult.outcome != StoreOutcome::Success) return fail(pResult.message);
    // The run may have ended, or the player data been rebuilt, while the store was asked.
    GameData* data = GameData::instance();
    PurchasePackData* pack = data ? data->iapPackManager().getPack(pPackId) : nullptr;
    if (!pack) return fail("The pack is no longer on sale.");
    IAPPackManager& self = data->iapPackManager();
    // The id is recorded before the grant, so a second result with the same order id finds it in
    // the set and ends in onBuyFailed instead of paying out twice.
    if (!self.mGrantedOrders.insert(pResult.orderId).second) return fail("The order was already delivered.");
    pack->onPurchased();
    data->logInfo().recordIapLog(PurchaseInfoLog::create().pick(pResult).pick(pack->getPrice()));
    if (pListener.onBuySuccessed) pListener.onBuySuccessed(*pack);
}
