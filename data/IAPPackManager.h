// The catalogue of the packs bought for real money (child 10 of the player
// data), built once from the pack table: the gem packs are the children of
// the saved group gemGroup (child 0), each under its pack id; bundles and the
// other packs (the arena pass) live in memory only. Answers the lookups the
// screens need and runs the buy action over the store stand-in. Main thread only.
#pragma once

#include "data/IapPackJson.h"
#include "data/PurchasePackData.h"
#include "engine/core/Object.h"
#include "framework/DataGroup.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct StoreResult;
namespace eng::ui {
class Selectable;
}

// Not used by the game.
struct PackInfo {
    std::string mPackage;
    std::string mLocalPrice;
    std::string mLocalUnit;
};

// The callback pair a buy screen hands over with one purchase request.
struct GamePaymentListener {
    // Once, with the bought pack, after it was granted and logged.
    std::function<void(PurchasePackData&)> onBuySuccessed;
    // With a text saying why; nothing was granted or logged.
    std::function<void(const std::string&)> onBuyFailed;
};

class IAPPackManager : public DataGroup {
public:
    static constexpr int ID = 10;
    static constexpr int ID_GEM_GROUP = 0;

    // Rows of a group other than gem, bundle or other are dropped. Throws
    // DuplicateIdError for two gem packs with one id.
    IAPPackManager(int pId, const std::vector<IapPackJson>& pRows);
    ~IAPPackManager() override;

    void addGemPack(std::unique_ptr<PurchasePackData> pPack);
    void addBundlePack(std::unique_ptr<PurchasePackData> pPack);
    void addOtherPack(std::unique_ptr<PurchasePackData> pPack);
    void addUnitPack(std::unique_ptr<PurchasePackData> pPack);
    void addUnitNEWPack(std::unique_ptr<PurchasePackData> pPack);

    [[nodiscard]] DataGroup& gemGroup() { return *mGemGroup; }
    [[nodiscard]] const std::vector<PurchasePackData*>& gems() const { return mGems; }
    [[nodiscard]] const std::vector<PurchasePackData*>& bundle() const { return mBundle; }
    [[nodiscard]] const std::vector<PurchasePackData*>& others() const { return mOthers; }
    [[nodiscard]] const std::vector<PurchasePackData*>& units() const { return mUnits; }
    [[nodiscard]] const std::vector<PurchasePackData*>& unitsnew() const { return mUnitsNew; }
    [[nodiscard]] const std::vector<PurchasePackData*>& all() const { return mAll; }

    // The first pack of all() with the id, or null.
    [[nodiscard]] PurchasePackData* getPack(int pPackId) const;
    // The index into gems() of the gem pack to promote, or -1 (also with fewer than three gem packs).
    [[nodiscard]] int calcFirstPurchasePack() const;
    // A gem pack from index 1 on is in a running sale.
    [[nodiscard]] bool hasGemPackForSaleEvent() const;

    // The buy action: turns pButton (optional) off and asks the store for the
    // pack; in a later frame the pack is granted (once per order id), one
    // log line is recorded and onBuySuccessed runs, or onBuyFailed runs and
    // nothing changes. pButton is turned on again first. Refused at once
    // (onBuyFailed, false) while another purchase is under way, and for the
    // arena pass while no arena group exists.
    bool requestPurchase(PurchasePackData& pPack, GamePaymentListener pListener,
                         eng::Ref<eng::ui::Selectable> pButton = {});
    // Whether the store's order was granted in this run.
    [[nodiscard]] bool isOrderGranted(const std::string& pOrderId) const {
        return mGrantedOrders.count(pOrderId) > 0;
    }

private:
    static void onStoreResult(int pPackId, const StoreResult& pResult, const GamePaymentListener& pListener);
    void appendTo(std::vector<PurchasePackData*>& pList, std::unique_ptr<PurchasePackData> pPack);

    DataGroup* mGemGroup;
    // Owners of the packs outside the saved tree.
    std::vector<std::unique_ptr<PurchasePackData>> mUnsaved;
    std::vector<PurchasePackData*> mGems, mBundle, mOthers, mUnits, mUnitsNew, mAll;
    // The stand-in's orders last one run, so their ids need not outlive it.
    std::set<std::string> mGrantedOrders;
};
