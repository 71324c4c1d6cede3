/*
 * Handles a real-money pack from its price texts to the grant of what was bought. matchStorePrice
 * stores the localized price that getPriceText then prefers over the dollar price. onPurchased
 * reports the purchase and then takes one of three paths: arena pass, bundle or gem pack. Gem
 * packs may double their gems, depending on the running sale and the purchase count, so both are
 * read before they are updated. GameData must exist for a grant; without it the grant methods
 * return without doing anything.
 */
#include "data/PurchasePackData.h"

#include "data/Constants.h"
#include "data/GameData.h"
#include "data/GameReward.h"
#include "data/GameUtils.h"
#include "data/IAPPackManager.h"
#include "data/IDs.h"
#include "data/InfoGroup.h"
#include "data/LogicGeneral.h"
#include "data/SaleEvent.h"
#include "framework/TimerTask.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace {

bool isDigit(unsigned char pC) {
    return pC >= '0' && pC <= '9';
}

// Bytes of the blank starting at pText[pAt] (space, tab, no-break space, narrow no-break space), 0 for none.
size_t blankAt(std::string_view pText, size_t pAt) {
    // pAt must lie inside the text. The substr calls below shorten at the end of the text, so a
    // cut-off multi-byte blank simply does not match.
    const auto c = static_cast<unsigned char>(pText[pAt]);
    if (c == ' ' || c == '\t') return 1;
    if (pText.substr(pAt, 2) == "\xC2\xA0") return 2;
    if (pText.substr(pAt, 3) == "\xE2\x80\xAF") return 3;
    return 0;
}

// Collects the non-blank non-digits of pText[pBegin, pEnd) in order.
std::string symbolOf(std::string_view pText, size_t pBegin, size_t pEnd) {
    std::string out;
    for (size_t i = pBegin; i < pEnd;) {
        if (const size_t n = blankAt(pText, i)) {
            i += n;
            continue;
        }
        out += pText[i++];
    }
    return out;
}

} // namespace

PurchasePackData::PurchasePackData(int pId, std::string pName, std::string pPackage, std::string pDisplayPack,
                                   float pPrice, float pOriginPrice, int cashValue, int pBaseBonus,
                                   int /*maxPurchasePerDay*/, int /*pOneTimePurchased*/)
    : DataGroup(pId), mName(std::move(pName)), mPackageName(std::move(pPackage)), mPrice(pPrice),
      mBaseBonus(pBaseBonus) {
    mYearBlackFridayPurchased = addData(IntegerData::create(ID_YEAR_BLACK_FRIDAY_PURCHASED, 0));
    mYearSalePurchased = addData(ListIntegerData::create(ID_YEAR_SALE_PURCHASED, 0));
    mPurchaseCountData = addData(IntegerData::create(ID_PURCHASE_COUNT, 0));
    // Only a non-empty display product creates the "was" price; its local price stays 0 until
    // matchStorePrice fills it.
    if (!pDisplayPack.empty()) mDisplayPack = DisplayPackData{std::move(pDisplayPack), pOriginPrice, {}, 0};
    mCashValue.setValue(cashValue);
}

void PurchasePackData::postLoad() {
    DataGroup::postLoad();
    // The list is the newer home of the Black Friday year; copying over a year it already holds would
    // forget a later sale purchase.
    if (mYearSalePurchased->getValueAt(0) == 0 && mYearBlackFridayPurchased->getValue() != 0)
        mYearSalePurchased->setValueAt(0, mYearBlackFridayPurchased->getValue());
}

std::string PurchasePackData::getPriceText() const {
    if (!mLocalPriceString.empty()) return mLocalPriceString;
    return "$" + formatMoney(mPrice);
}

int PurchasePackData::getOriginCashValue() const {
    const double value = static_cast<double>(mCashValue.getValue()) * (1.0 + mBaseBonus / 100.0);
    // nearbyint follows the current rounding mode, so the mode is set for this call and then put
    // back for the rest of the program. 50 gems with a bonus of 25 give 62.5, which rounds to the
    // even 62.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return static_cast<int>(rounded);
}

// An exchanged amount wins only when it is above 0; exchangePrice sets it to 0, which brings back
// the pack's own value.
int PurchasePackData::getBaseCashValue() const {
    return mExchangeBaseCash > 0 ? mExchangeBaseCash : getOriginCashValue();
}

int PurchasePackData::getBonusPercentage() const {
    return mExchangeBonus > 0 ? mExchangeBonus : mBaseBonus;
}

void PurchasePackData::matchStorePrice(const std::string& pLocalPriceString, float pLocalPrice,
                                       const std::string& /*pCurrencyCode*/, float /*pDisplayLocalPrice*/,
                                       const std::string& /*pDisplayPackLocalPriceString*/,
                                       float pDisplayPackLocalPrice) {
    mLocalPriceString = pLocalPriceString;
    mLocalPrice = pLocalPrice;
    if (mDisplayPack && mPrice != 0) {
        // The ratio of the two dollar prices scales the given local price: a "was" price of 20 on
        // a pack of 10 with a local price of 15 gives 30. A pack price of 0 is kept out because it
        // is the divisor.
        mDisplayPack->localPrice = mDisplayPack->price / mPrice * pDisplayPackLocalPrice;
        mDisplayPack->localPriceDisplay =
            extractCurencyCode(pLocalPriceString) + formatCurency(mDisplayPack->localPrice);
    }
    exchangePrice();
}

void PurchasePackData::exchangePrice() {
    mExchangeBaseCash = 0;
    mExchangeBonus = 0;
}

// "$4.99" gives "$", and "4,99 €" starts with a digit, so the part after the last digit gives "€".
// A text without digits comes back whole, minus its blanks.
std::string PurchasePackData::extractCurencyCode(std::string_view pPrice) {
    size_t firstDigit = 0;
    while (firstDigit < pPrice.size() && !isDigit(static_cast<unsigned char>(pPrice[firstDigit])))
        ++firstDigit;
    std::string leading = symbolOf(pPrice, 0, firstDigit);
    if (!leading.empty()) return leading;
    size_t afterLastDigit = pPrice.size();
    while (afterLastDigit > 0 && !isDigit(static_cast<unsigned char>(pPrice[afterLastDigit - 1])))
        --afterLastDigit;
    // Read forwards, so a symbol of several characters (or bytes) keeps its order.
    return symbolOf(pPrice, afterLastDigit, pPrice.size());
}

std::string PurchasePackData::formatMoney(double pNumber) {
    const bool negative = pNumber < 0;
    // Rounding to whole cents first lets a carry reach the dollars: 1.999 becomes 200 cents and
    // prints "2.00". 1234.5 becomes 123450 cents and prints "1,234.50".
    const auto cents = static_cast<unsigned long long>(std::llround(std::fabs(pNumber) * 100.0));
    std::string text = GameUtils::groupThousands(cents / 100);
    text += '.';
    text += static_cast<char>('0' + cents % 100 / 10);
    text += static_cast<char>('0' + cents % 10);
    // The sign is dropped when the amount rounds to zero, so -0.001 prints "0.00".
    return (negative && cents != 0 ? "-" : "") + text;
}

std::string PurchasePackData::formatCurency(float pNumber) {
    std::string text = formatMoney(pNumber);
    // The decimals are cut off and not rounded into the whole part: 1234.75 prints "1,234".
    if (pNumber >= 1000) text.erase(text.find('.'));
    return text;
}

// Works on the absolute value, so it rounds towards zero: 12 gives 10 and -7 gives -5.
float PurchasePackData::roundTo5Floor(float pValue) {
    const float sign = pValue > 0 ? 1.0f : (pValue < 0 ? -1.0f : 0.0f);
    return sign * 5.0f * std::floor(std::fabs(pValue) / 5.0f);
}

// Rounds away from zero: 12 gives 15 and -7 gives -10.
float PurchasePackData::roundTo5Ceil(float pValue) {
    const float sign = pValue > 0 ? 1.0f : (pValue < 0 ? -1.0f : 0.0f);
    return sign * 5.0f * std::ceil(std::fabs(pValue) / 5.0f);
}

bool PurchasePackData::hasGemPackForSaleEvent(bool pCheckJustEnd) const {
    const GameData* data = GameData::instance();
    if (!data) return false;
    const SaleEvent& sale = data->saleEvent();
    if (!sale.hasEvent && (!pCheckJustEnd || !sale.eventJustEnd)) return false;
    // Each sale kind has its own cell holding the year of the last purchase, so a pack bought in
    // one kind of sale still counts as unbought in another.
    return sale.eventYear != mYearSalePurchased->getValueAt(sale.eventType);
}

void PurchasePackData::onPurchased() {
    GameData* data = GameData::instance();
    if (!data) return;
    if (sHooks.reportPurchase) sHooks.reportPurchase(mPackageName);
    data->info().onPurchase(mPrice);
    IAPPackManager& catalogue = data->iapPackManager();
    // The arena pass leaves here, so its grant is up to the hook, and neither the purchase count
    // nor save() is reached.
    if (catalogue.getPack(IDs::IAP_ARENA_PASS) == this) {
        if (sHooks.purchaseArenaPass) sHooks.purchaseArenaPass();
        return;
    }
    const auto& bundles = catalogue.bundle();
    if (std::find(bundles.begin(), bundles.end(), this) != bundles.end()) {
        onPurchaseBundlePack(bundles.front() == this);
    } else {
        // Passing true also accepts a sale that has just ended, so a purchase completed right
        // after it still doubles.
        const bool sale = hasGemPackForSaleEvent(true);
        int multiplier = 1;
        // The two reasons to double do not add up: a first purchase during a sale gives 100 gems
        // as 200, not 400.
        if (sale)
            multiplier = 2;
        else if (purchaseCount() <= 0 && !catalogue.hasGemPackForSaleEvent())
            multiplier = 2; // the first purchase of a pack doubles unless another pack is on sale
        const int gems = mCashValue.getValue() * multiplier;
        justAcquireGemValue = gems;
        GameReward::createGem(gems)->acquire();
        if (sale) {
            const SaleEvent& event = data->saleEvent();
            // Storing the year ends this pack's sale offer, so it must come after the sale check
            // above.
            mYearSalePurchased->setValueAt(event.eventType, event.eventYear);
        }
    }
    // The count rises only after the gem branch has read it; raised earlier, the first-purchase
    // doubling would never apply.
    mPurchaseCountData->setValue(purchaseCount() + 1);
    save();
}

// Closes the bundle offer first, then credits gems and gold at once and hands over a unit chest,
// wooden for pack 1 and golden for the other. The popup's closing only plays the effect for
// rewards already credited.
void PurchasePackData::onPurchaseBundlePack(bool pPack1) {
    GameData* data = GameData::instance();
    if (!data) return;
    InfoGroup& info = data->info();
    info.bundlePackPurchaseStatus().setValueAt(pPack1 ? 0 : 1, 1);
    info.bundlePackTimer().stop();
    info.showBundlePack().setValue(false);
    info.requestSave();

    // std::function needs a copyable callable, and a vector of unique_ptr cannot be copied, so the
    // lambda shares it. The sharing also keeps the rewards alive until the popup hides.
    auto credited = std::make_shared<std::vector<std::unique_ptr<GameReward>>>();
    if (baseData.gem > 0) credited->push_back(GameReward::createGem(baseData.gem));
    if (baseData.coin > 0) credited->push_back(GameReward::createGoldLevel(baseData.coin));
    for (const auto& reward : *credited)
        reward->acquire();

    const auto& ratio = pPack1 ? Constants::WOODEN_CHEST_RESULT_RATIO : Constants::GOLDEN_CHEST_RESULT_RATIO;
    const auto& levels =
        pPack1 ? Constants::WOODEN_CHEST_RESULT_RATIO_LEVEL : Constants::GOLDEN_CHEST_RESULT_RATIO_LEVEL;
    std::unique_ptr<GameReward> chest = GameReward::createUnitChest(
        std::vector<int>(ratio.begin(), ratio.end()), std::vector<int>(levels.begin(), levels.end()));
    chest->setChestThemeId(pPack1 ? 0 : 1);
    if (sHooks.showChestReward) {
        sHooks.showChestReward(std::move(chest), [credited] {
            if (!sHooks.showRewardFx) return;
            // These raw pointers are borrowed from credited, which the lambda keeps alive during
            // the call.
            std::vector<const GameReward*> shown;
            for (const auto& reward : *credited)
                shown.push_back(reward.get());
            sHooks.showRewardFx(shown);
        });
        // The chest has been moved into the popup, so the code below must not run on it.
        return;
    }
    // No popup to open it: the chest the player paid for is opened and credited here.
    if (auto unit = LogicGeneral::calcUnitReward(chest->idRatio(), chest->levelRatio(), -1, false))
        unit->acquire();
}
