// One pack the player buys for real money (a gem pack, a bundle, the arena
// pass): its purchase counters, its price texts and the grant that runs once
// per bought pack. The gem packs' records are nodes of the saved tree (under
// the pack catalogue); bundles and the arena pass count in memory only. The
// grant reaches the layers above data (analytics, the chest popup, the arena
// season) through the hooks installed with setGrantHooks; an unset hook is
// skipped. Price texts are locale-free ("." decimal point, "," groups).
// Main thread only.
#pragma once

#include "data/IapPackJson.h"
#include "framework/DataGroup.h"
#include "framework/ListData.h"
#include "framework/Protected.h"
#include "framework/SavedValues.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameReward;

// The crossed-out "was" price of a discounted pack.
struct DisplayPackData {
    std::string package;
    float price = 0; // US dollars
    std::string localPriceDisplay;
    float localPrice = 0;
};

// What the grant asks of the layers above data.
struct PackGrantHooks {
    // Analytics: a pack was granted ("purchase_iap" with its product id).
    std::function<void(const std::string& pPackage)> reportPurchase;
    // Shows pChest in the chest reward popup, which opens and credits it, and
    // runs pOnHidden once when the popup hides. Unset: the chest is opened and credited at once.
    std::function<void(std::unique_ptr<GameReward> pChest, std::function<void()> pOnHidden)> showChestReward;
    // The flying-reward effect of credited gem and gold rewards.
    std::function<void(const std::vector<const GameReward*>& pRewards)> showRewardFx;
    // The arena group's pass purchase; unset while no arena group exists.
    std::function<void()> purchaseArenaPass;
};

class PurchasePackData : public DataGroup {
public:
    static constexpr int ID_YEAR_BLACK_FRIDAY_PURCHASED = 0;
    static constexpr int ID_YEAR_SALE_PURCHASED = 1;
    static constexpr int ID_PURCHASE_COUNT = 2;

    // pDisplayPack empty: no "was" price. maxPurchasePerDay and pOneTimePurchased are not kept.
    PurchasePackData(int pId, std::string pName, std::string pPackage, std::string pDisplayPack, float pPrice,
                     float pOriginPrice, int cashValue, int pBaseBonus, int maxPurchasePerDay,
                     int pOneTimePurchased);

    static void setGrantHooks(PackGrantHooks pHooks) { sHooks = std::move(pHooks); }
    [[nodiscard]] static const PackGrantHooks& grantHooks() { return sHooks; }

    // The older Black Friday year fills cell 0 of the sale years when that cell is empty.
    void postLoad() override;

    [[nodiscard]] const std::string& getName() const { return mName; }
    [[nodiscard]] const std::string& getPackage() const { return mPackageName; }
    // The "was" product id; null without a "was" price.
    [[nodiscard]] const std::string* getDisplayPackage() const {
        return mDisplayPack ? &mDisplayPack->package : nullptr;
    }
    [[nodiscard]] const DisplayPackData* displayPack() const {
        return mDisplayPack ? &*mDisplayPack : nullptr;
    }
    [[nodiscard]] float getPrice() const { return mPrice; }
    [[nodiscard]] float getRealPrice() const { return mPrice; }
    [[nodiscard]] float getLocalPrice() const { return mLocalPrice; }
    [[nodiscard]] int purchaseCount() const { return mPurchaseCountData->getValue(); }
    void setPurchaseCount(int pCount) { mPurchaseCountData->setValue(pCount); }
    [[nodiscard]] int cashValue() const { return mCashValue.getValue(); }
    [[nodiscard]] IntegerData& yearBlackFridayPurchased() { return *mYearBlackFridayPurchased; }
    [[nodiscard]] ListIntegerData& yearSalePurchased() { return *mYearSalePurchased; }
    [[nodiscard]] bool isSubcribePack() const { return false; }

    // The store's localized price when known, else "$" and the dollar price as "#,##0.00".
    [[nodiscard]] std::string getPriceText() const;
    // Gems x (1 + bonus / 100), rounded half to even.
    [[nodiscard]] int getOriginCashValue() const;
    [[nodiscard]] int getBaseCashValue() const;
    [[nodiscard]] int getBonusPercentage() const;
    [[nodiscard]] int getNonExchangeBonusPercentage() const { return mBaseBonus; }

    // Takes the store's localized price; a "was" price is converted at the same rate and written
    // with the currency symbol of pLocalPriceString.
    void matchStorePrice(const std::string& pLocalPriceString, float pLocalPrice,
                         const std::string& pCurrencyCode, float pDisplayLocalPrice,
                         const std::string& pDisplayPackLocalPriceString, float pDisplayPackLocalPrice);
    void exchangePrice();

    // The currency symbol of a localized price text: the non-digits before the first digit
    // (blanks skipped), or, when the text starts with a digit, those after the last digit.
    [[nodiscard]] static std::string extractCurencyCode(std::string_view pPrice);
    // "#,##0.00"; from 1000 on without the decimals.
    [[nodiscard]] static std::string formatCurency(float pNumber);
    // "#,##0.00" with "." as the point, rounded half away from zero.
    [[nodiscard]] static std::string formatMoney(double pNumber);
    // sign(v) x 5 x floor(|v| / 5), and the same with the ceiling.
    [[nodiscard]] static float roundTo5Floor(float pValue);
    [[nodiscard]] static float roundTo5Ceil(float pValue);

    // The sale of this year and kind is running (or, with pCheckJustEnd, has
    // just ended) and this pack was not bought in it.
    [[nodiscard]] bool hasGemPackForSaleEvent(bool pCheckJustEnd) const;

    // The grant of one bought pack; needs the player data.
    void onPurchased();
    void onPurchaseBundlePack(bool pPack1);

    IapPackJson baseData;
    int justAcquireGemValue = 0; // gems credited by the last grant

private:
    static inline PackGrantHooks sHooks;

    IntegerData* mYearBlackFridayPurchased;
    ListIntegerData* mYearSalePurchased;
    IntegerData* mPurchaseCountData;
    std::string mName;
    std::string mPackageName;
    float mPrice = 0;
    int mBaseBonus = 0;
    ProtectedInteger mCashValue;
    std::optional<DisplayPackData> mDisplayPack;
    float mLocalPrice = 0;
    std::string mLocalPriceString;
    int mExchangeBaseCash = 0;
    int mExchangeBonus = 0;
};
