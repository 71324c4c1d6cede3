/*
 * Keeps one timed unit offer in child values registered with the group. checkToCreateNewOffer()
 * picks the kind of offer, onUnitOfferCreated() sets card, quantity and countdown together, and
 * onPurchase() ends it. getReward() and getPurchasePack() both start from the stored card id, so
 * they follow whichever offer was written last.
 */
#include "data/UnitPackGroup.h"

#include "data/GameData.h"
#include "data/IAPPackManager.h"
#include "data/IDs.h"
#include "data/LogicGeneral.h"
#include "framework/TimerTask.h"

#include <algorithm>

UnitPackGroup::UnitPackGroup(int pId) : DataGroup(pId) {
    mCardId = addData(IntegerData::create(ID_CARD_ID, 0));
    mCardQuantity = addData(IntegerData::create(ID_CARD_QUANTITY, 0));
    mTodayOffered = addData(ListIntegerData::create(ID_TODAY_OFFERED, 0));
    mOfferCountDown = addData(TimerTask::createTask(ID_OFFER_COUNT_DOWN));
    mLastOfferedCardId = addData(ListIntegerData::create(ID_LAST_OFFERED_CARD_ID, 0));
    mLastOfferedCardQuantity = addData(ListIntegerData::create(ID_LAST_OFFERED_CARD_QUANTITY, 0));
    mMarkCreateNewOffer = addData(BoolData::create(ID_MARK_CREATE_NEW_OFFER, false));
    mNewUnit = addData(BoolData::create(ID_NEW_UNIT, false));
    mPurchaseStatus = addData(ListIntegerData::create(ID_PURCHASE_STATUS, 0));
    // The end of the countdown triggers nothing; hasOffer() reads the remaining time instead.
    mOfferCountDown->setTaskFinishListener([](TimerTask&, int64_t) {});
}

void UnitPackGroup::onNewDay() {
    mTodayOffered->clearValue();
    // Zeroing both cells makes boughtToday() false again. A running offer keeps its card, quantity
    // and countdown.
    mPurchaseStatus->setValueAt(NEW_OFFER, 0);
    mPurchaseStatus->setValueAt(EVOVLE_OFFER, 0);
    save();
}

bool UnitPackGroup::hasOffer() const {
    return mOfferCountDown->getRemainSeconds() > 0 && mCardQuantity->getValue() > 0;
}

int64_t UnitPackGroup::getRemainSeconds() const {
    return mOfferCountDown->getRemainSeconds();
}

void UnitPackGroup::checkToCreateNewOffer() {
    // A stored card id blocks a new offer even after the old one ran out or was bought; only the
    // mark opens the way again.
    if (mCardId->getValue() > 0 && !mMarkCreateNewOffer->getValue()) return;
    const int r = LogicGeneral::drawRange(1, 100);
    // With nothing bought today, r = 51 puts the evolve offer first and r = 50 tries the new unit.
    // A bought new-unit offer rules that kind out whatever r is, and with both bought no offer is
    // made.
    const bool evolveFirst = (r > 50 && !boughtToday(EVOVLE_OFFER)) || boughtToday(NEW_OFFER);
    if (!evolveFirst && createUnitNewOffer()) return;
    if (!boughtToday(EVOVLE_OFFER)) createUnitEvolveOffer();
}

bool UnitPackGroup::createUnitNewOffer() {
    const BaseUnitData* card = LogicGeneral::getCard(IDs::UNIT_RIFLEMAN);
    if (card == nullptr) return false;
    mNewUnit->setValue(true);
    onUnitOfferCreated(*card, 1);
    return true;
}

void UnitPackGroup::onUnitOfferCreated(const BaseUnitData& pCard, int pQuantity) {
    mOfferCountDown->start(LogicGeneral::calcUnitPackPromotionSeconds());
    mCardId->setValue(pCard.id);
    mCardQuantity->setValue(pQuantity);
    // Rarity is the cell index, so each rarity remembers its own last offer.
    mLastOfferedCardId->setValueAt(pCard.rarity, pCard.id);
    mLastOfferedCardQuantity->setValueAt(pCard.rarity, pQuantity);
    if (!mTodayOffered->containValue(pCard.id)) mTodayOffered->addValue(pCard.id);
    // Uses up the request, so the next check leaves this offer alone.
    mMarkCreateNewOffer->setValue(false);
    save();
}

void UnitPackGroup::onPurchase(int /*pPackRarity*/) {
    // Either change alone already makes hasOffer() false. The card id stays.
    mCardQuantity->setValue(0);
    mOfferCountDown->stop();
    save();
}

const BaseUnitData* UnitPackGroup::getCardReward() const {
    return LogicGeneral::getCard(mCardId->getValue());
}

std::unique_ptr<GameReward> UnitPackGroup::getReward() const {
    return GameReward::createUnit(mCardId->getValue(), mCardQuantity->getValue());
}

const PurchasePackData* UnitPackGroup::getPurchasePack() const {
    const BaseUnitData* card = getCardReward();
    const GameData* data = GameData::instance();
    if (!card || !data) return nullptr;
    const IAPPackManager& catalogue = data->iapPackManager();
    const auto& list = isNewUnit() ? catalogue.unitsnew() : catalogue.units();
    // The new-unit list sits one place lower: rarity 2 reads element 1 there but element 2 of the
    // ordinary list.
    const int index = isNewUnit() ? std::max(card->rarity - 1, 0) : card->rarity;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)];
}
