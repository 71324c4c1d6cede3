// A time-limited unit pack offer. The player data builds it but keeps it out
// of the saved tree, so it starts empty at every run and its saves write
// nothing; no step of the game creates an offer, so it only answers that
// there is none. Main thread only.
#pragma once

#include "data/BaseUnitData.h"
#include "data/GameReward.h"
#include "framework/DataGroup.h"
#include "framework/ListData.h"
#include "framework/SavedValues.h"

#include <cstdint>
#include <memory>

class PurchasePackData;
class TimerTask;

class UnitPackGroup : public DataGroup {
public:
    static constexpr int ID = 12;
    static constexpr int ID_CARD_ID = 0;
    static constexpr int ID_CARD_QUANTITY = 1;
    static constexpr int ID_TODAY_OFFERED = 2;
    static constexpr int ID_OFFER_COUNT_DOWN = 3;
    static constexpr int ID_LAST_OFFERED_CARD_ID = 4;
    static constexpr int ID_LAST_OFFERED_CARD_QUANTITY = 5;
    static constexpr int ID_MARK_CREATE_NEW_OFFER = 6;
    static constexpr int ID_NEW_UNIT = 7;
    static constexpr int ID_PURCHASE_STATUS = 8;

    // Cells of mPurchaseStatus.
    static constexpr int NEW_OFFER = 0;
    static constexpr int EVOVLE_OFFER = 1;

    explicit UnitPackGroup(int pId = ID);

    // Today's offers and purchases are forgotten; saves.
    void onNewDay();
    // The countdown has time left and the offer has a quantity.
    [[nodiscard]] bool hasOffer() const;
    [[nodiscard]] int64_t getRemainSeconds() const;
    void markCreateNewOffer() { mMarkCreateNewOffer->setValue(true); }
    // Makes an offer when there is none or one was asked for. Nothing calls it in play.
    void checkToCreateNewOffer();
    // An offer of unit 2, quantity 1; false when the catalogue lacks the unit.
    bool createUnitNewOffer();
    void createUnitEvolveOffer() {}
    // Starts the 900-second offer of pCard with pQuantity; saves.
    void onUnitOfferCreated(const BaseUnitData& pCard, int pQuantity);
    // The offer was bought: no quantity, countdown stopped; saves.
    void onPurchase(int pPackRarity);

    // The catalogue row of the offered unit, or null.
    [[nodiscard]] const BaseUnitData* getCardReward() const;
    // A UNIT reward of the offered unit at level mCardQuantity.
    [[nodiscard]] std::unique_ptr<GameReward> getReward() const;
    [[nodiscard]] bool isNewUnit() const { return mNewUnit->getValue(); }
    // The catalogue's pack of the offer: element max(rarity - 1, 0) of its new-unit packs for a new
    // unit, else element rarity of its unit packs; null without an offered unit or such a pack.
    [[nodiscard]] const PurchasePackData* getPurchasePack() const;

    [[nodiscard]] IntegerData& cardId() { return *mCardId; }
    [[nodiscard]] IntegerData& cardQuantity() { return *mCardQuantity; }
    [[nodiscard]] ListIntegerData& todayOffered() { return *mTodayOffered; }
    [[nodiscard]] TimerTask& offerCountDown() { return *mOfferCountDown; }
    [[nodiscard]] ListIntegerData& lastOfferedCardId() { return *mLastOfferedCardId; }
    [[nodiscard]] ListIntegerData& lastOfferedCardQuantity() { return *mLastOfferedCardQuantity; }
    [[nodiscard]] BoolData& markCreateNewOfferData() { return *mMarkCreateNewOffer; }
    [[nodiscard]] ListIntegerData& purchaseStatus() { return *mPurchaseStatus; }

private:
    [[nodiscard]] bool boughtToday(int pCell) const { return mPurchaseStatus->getValueAt(pCell) != 0; }

    IntegerData* mCardId;
    IntegerData* mCardQuantity;
    ListIntegerData* mTodayOffered;
    TimerTask* mOfferCountDown;
    ListIntegerData* mLastOfferedCardId;
    ListIntegerData* mLastOfferedCardQuantity;
    BoolData* mMarkCreateNewOffer;
    BoolData* mNewUnit;
    ListIntegerData* mPurchaseStatus;
};
