/*
 * Runs an event's quest track, in which each slot is a reward stored as text, with a claim mark
 * beside it. createQuestReward fills the slots from the table, collect adds progress, and
 * claimQuestReward pays the next slot whose target is met and writes the actual prize back into
 * its text. Slots flagged for the battle pass are stepped over until it is bought, so most
 * decisions go through isQuestClaim and not the raw mark. Day counters run beside the track and
 * are cleared by onNewDay.
 */
#include "data/EventQuestsGroup.h"

#include "data/GameReward.h"
#include "data/LogicGeneral.h"
#include "framework/internal/TextParse.h"

#include <array>
#include <charconv>
#include <chrono>
#include <optional>
#include <string_view>

namespace {

using vt_text::split;

// The whole text must be one number: "12" reads, while "12a", an empty text or a value too large
// for int gives none.
std::optional<int> readInt(std::string_view pText) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(pText.data(), pText.data() + pText.size(), value);
    if (ec != std::errc() || ptr != pText.data() + pText.size() || pText.empty()) return std::nullopt;
    return value;
}

// An empty part gives none; a piece that does not read makes the whole part unreadable.
std::optional<std::vector<int>> readArray(std::string_view pText) {
    std::vector<int> values;
    if (pText.empty()) return values;
    for (const std::string_view piece : split(pText, 'x')) {
        const auto v = readInt(piece);
        if (!v) return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

// The inverse of readArray: 10, 20 and 70 become "10x20x70", and no values give an empty part.
std::string join(std::span<const int> pValues) {
    std::string out;
    for (size_t i = 0; i < pValues.size(); ++i) {
        if (i > 0) out += 'x';
        out += std::to_string(pValues[i]);
    }
    return out;
}

} // namespace

EventQuestsGroup::EventQuestsGroup(int pId, ChestReward pTable, bool pHasFinalQuest)
    : DataGroup(pId), mQuestRewardInfo(std::move(pTable)), hasFinalQuest(pHasFinalQuest) {
    currentAchieved = addData(IntegerData::create(ID_CURRENT_ACHIEVED, 0));
    mQuestClaimStatus = addData(ListIntegerData::create(ID_QUEST_CLAIM_STATUS, 0));
    eventQuestData = addData(ListStringData::create(ID_EVENT_QUEST_DATA, ""));
    lastYearEvent = addData(IntegerData::create(ID_LAST_YEAR_EVENT, 0));
    battlePassPurchased = addData(BoolData::create(ID_BATTLE_PASS_PURCHASED, false));
    battlePassQuestIdx = addData(IntegerData::create(ID_BATTLE_PASS_QUEST_IDX, 0));
    todayCollected = addData(IntegerData::create(ID_TODAY_COLLECTED, 0));
    finalQuestClaimed = addData(BoolData::create(ID_FINAL_QUEST_CLAIMED, false));
    reviveCountToday = addData(IntegerData::create(ID_REVIVE_COUNT_TODAY, 0));
    tripleCoinCountToday = addData(IntegerData::create(ID_TRIPLE_COIN_COUNT_TODAY, 0));
    lastDateEvent = addData(ListIntegerData::create(ID_LAST_DATE_EVENT, 0));
}

void EventQuestsGroup::createQuestReward(LocalDateTime pDate) {
    // Rounding down to whole days drops the time of day, which year_month_day cannot hold.
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(pDate)};
    createQuestReward(static_cast<int>(static_cast<unsigned>(ymd.day())),
                      static_cast<int>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year()));
}

// Starts the event afresh: progress, claims, pass and final quest are reset before the slots are
// written, so slot i matches table row i. The free revive and triple coin counts are left to
// onNewDay.
void EventQuestsGroup::createQuestReward(int pDayCreate, int pMonthCreate, int pYearCreate) {
    currentAchieved->setValue(0);
    mQuestClaimStatus->clearValue();
    eventQuestData->clearValue();
    lastYearEvent->setValue(pYearCreate);
    lastDateEvent->clearValue();
    lastDateEvent->addValue(pDayCreate).addValue(pMonthCreate).addValue(pYearCreate);
    todayCollected->setValue(0);
    finalQuestClaimed->setValue(false);
    battlePassPurchased->setValue(false);
    battlePassQuestIdx->setValue(0);
    for (const ChestItemReward& row : mQuestRewardInfo.rewards())
        eventQuestData->addValue(createReward(row));
}

std::string EventQuestsGroup::createReward(const ChestItemReward& pRow) {
    // A unit counts as one, and its quantity list is still stored in the last part, where fromText
    // reads it as levels. Other types take the first quantity, or 0 when there is none. The id -1
    // marks a prize not drawn yet.
    const int quantity = pRow.rewardType == GameReward::UNIT ? 1
                         : pRow.rewardQuantity.empty()       ? 0
                                                             : pRow.rewardQuantity[0];
    return toText(pRow.rewardType, pRow.pass != 0, false, -1, quantity, pRow.rewardRatio,
                  pRow.rewardQuantity);
}

// Seven parts split by semicolons: type, pass flag, claimed flag, reward id, quantity, weights,
// levels. A booster row without pass, with quantity 3 and weights 1, 1, 1, gives its type followed
// by ";0;0;-1;3;1x1x1;3". fromText and isSpecialQuest rely on this order.
std::string EventQuestsGroup::toText(int pType, bool pPass, bool pClaimed, int pRewardId, int pQuantity,
                                     std::span<const int> pWeights, std::span<const int> pLevels) {
    return std::to_string(pType) + ";" + (pPass ? "1" : "0") + ";" + (pClaimed ? "1" : "0") + ";" +
           std::to_string(pRewardId) + ";" + std::to_string(pQuantity) + ";" + join(pWeights) + ";" +
           join(pLevels);
}

// Returns null when a part is lacking or does not read as numbers. A stored id of 0 or more gives
// that exact prize back; a negative one means the prize is still open.
std::unique_ptr<GameReward> EventQuestsGroup::fromText(const std::string& pText, bool pToClaim) {
    const std::vector<std::string_view> parts = split(pText, ';');
    if (parts.size() < 7) return nullptr;
    std::array<int, 5> n{};
    for (size_t i = 0; i < n.size(); ++i) {
        const auto v = readInt(parts[i]);
        if (!v) return nullptr;
        n[i] = *v;
    }
    const auto weights = readArray(parts[5]);
    const auto levels = readArray(parts[6]);
    if (!weights || !levels) return nullptr;
    const int type = n[0], rewardId = n[3], quantity = n[4];
    switch (type) {
    case GameReward::GEM:
        return GameReward::createGem(quantity);
    case GameReward::BOOSTER: {
        // An open booster is drawn only for a claim; for display it keeps its negative id, so
        // looking at the slot settles nothing.
        if (rewardId >= 0 || !pToClaim) return GameReward::createBooster(rewardId, quantity);
        // Without weights the three entries are given equal ones.
        static constexpr std::array<int, 3> EVEN{1, 1, 1};
        return weights->empty() ? LogicGeneral::calcBoosterReward(EVEN, quantity)
                                : LogicGeneral::calcBoosterReward(*weights, quantity);
    }
    case GameReward::UNIT:
        // For a unit pToClaim plays no part: an open id goes to calcUnitReward in both cases.
        if (rewardId < 0) return LogicGeneral::calcUnitReward(*weights, *levels, -1, false);
        return GameReward::createUnit(rewardId, 1);
    default:
        return GameReward::createGoldLevel(quantity);
    }
}

const std::string& EventQuestsGroup::slotText(int pSlotIdx) const {
    // NONE is static so that the returned reference, and the views split makes from it, outlive
    // this call.
    static const std::string NONE;
    const auto& values = eventQuestData->getValues();
    return pSlotIdx >= 0 && pSlotIdx < static_cast<int>(values.size()) ? values[static_cast<size_t>(pSlotIdx)]
                                                                       : NONE;
}

// The day's total steers maxPerLevel, while currentAchieved is the progress that a claim sets back
// to 0.
void EventQuestsGroup::collect(int pQuantity) {
    todayCollected->addValue(pQuantity);
    currentAchieved->addValue(pQuantity);
    todayCollected->save();
    currentAchieved->save();
}

bool EventQuestsGroup::isSpecialQuest(int pSlotIdx) const {
    const std::vector<std::string_view> parts = split(slotText(pSlotIdx), ';');
    if (parts.size() <= 2) return false;
    const auto pass = readInt(parts[1]);
    return pass && *pass != 0;
}

bool EventQuestsGroup::isQuestClaim2(int pSlotIdx) const {
    return mQuestClaimStatus->getValueAt(pSlotIdx) > 0;
}

// Without the pass, a pass slot counts as claimed once the slot before it is marked, or when it is
// first or follows another pass slot. With slot 0 claimed and slot 1 a pass slot, slot 1 is
// stepped over and the track goes on at slot 2. Use isQuestClaim2 for the real mark.
bool EventQuestsGroup::isQuestClaim(int pSlotIdx) const {
    if (!isSpecialQuest(pSlotIdx) || isBattlePassPurchased()) return isQuestClaim2(pSlotIdx);
    return pSlotIdx == 0 || isQuestClaim2(pSlotIdx - 1) || isSpecialQuest(pSlotIdx - 1);
}

// Stepped-over pass slots count here too, so the result can be a slot that paid nothing. -1 means
// none.
int EventQuestsGroup::getMaxClaimedIdx() const {
    for (int i = getTotalQuests() - 1; i >= 0; --i)
        if (isQuestClaim(i)) return i;
    return -1;
}

int EventQuestsGroup::rowQuest(int pRow) const {
    const auto& rows = mQuestRewardInfo.rewards();
    if (pRow < 0 || pRow >= static_cast<int>(rows.size())) return 5;
    return rows[static_cast<size_t>(pRow)].quest;
}

// The target belongs to the row after the highest claimed slot: with slots 0 to 2 claimed, k is 2
// and row 3 is read. With nothing claimed it is row 0.
int EventQuestsGroup::getCurrentTargetHelper() const {
    const int k = getMaxClaimedIdx();
    if (k >= 0) return rowQuest(k + 1);
    const int n = getTotalQuests();
    if (isBattlePassPurchased() && n > 0 && isQuestClaim(n - 1)) return 75;
    return rowQuest(0);
}

int EventQuestsGroup::getLastTarget() const {
    const int k = getMaxClaimedIdx();
    if (k >= 0) return rowQuest(k);
    const int n = getTotalQuests();
    if (isBattlePassPurchased() && n > 0 && isQuestClaim(n - 1)) return 75;
    return rowQuest(0);
}

// Progress is compared with the one current target whatever the index; the test on the slot before
// keeps claims in order. An index equal to the slot count is used for the final quest.
bool EventQuestsGroup::isQuestMilestoneReached(int pMilestoneIdx) const {
    return getCurrentAchieved() >= getCurrentTarget() &&
           (pMilestoneIdx == 0 || isQuestClaim(pMilestoneIdx - 1));
}

std::unique_ptr<GameReward> EventQuestsGroup::getPvpQuestReward(int pIndex, bool pToClaim) const {
    if (pIndex < 0 || pIndex >= getTotalQuests()) return nullptr;
    return fromText(slotText(pIndex), pToClaim);
}

std::unique_ptr<GameReward> EventQuestsGroup::claimQuestReward() {
    const int n = getTotalQuests();
    const int m = getMaxClaimedIdx();
    // Without a final quest the scan starts at slot 0, so pass slots stepped over before the
    // purchase can still be paid. With one, it starts at the highest claimed slot.
    for (int i = hasFinalQuest ? std::max(m, 0) : 0; i < n; ++i) {
        if (isQuestClaim(i) || !isQuestMilestoneReached(i)) continue;
        std::unique_ptr<GameReward> reward = getPvpQuestReward(i, true);
        // An unreadable slot ends the call before anything is marked, so the progress is kept.
        if (!reward) return nullptr;
        // The drawn id and quantity replace the open entry, so later reads show the prize that was
        // paid. Weights and levels are dropped as no draw is left, and the pass flag is carried
        // over because isSpecialQuest reads it from this text.
        eventQuestData->setValueAt(i, toText(reward->rewardType(), isSpecialQuest(i), true,
                                             reward->rewardId(), reward->rewardQuantity(), {}, {}));
        mQuestClaimStatus->setValueAt(i, 1);
        // Catching up on a slot below the highest claimed one leaves progress alone: with m at 3,
        // paying slot 1 does not reset it. With a final quest each claim does.
        if (i >= m || hasFinalQuest) currentAchieved->setValue(0);
        save();
        return reward;
    }
    // The final quest has no reward object: claiming it sets the flag and clears progress, and the
    // call still returns null.
    if (isFinalQuest() && hasQuestRewardToClaim()) {
        finalQuestClaimed->setValue(true);
        currentAchieved->setValue(0);
        save();
    }
    return nullptr;
}

bool EventQuestsGroup::hasQuestRewardToClaim() const {
    const int n = getTotalQuests();
    for (int i = std::max(getMaxClaimedIdx(), 0); i < n; ++i)
        if (!isQuestClaim(i) && isQuestMilestoneReached(i)) return true;
    // The final quest comes after the slots, so it is tested as index n, which requires slot n - 1
    // to be claimed.
    if (isFinalQuest() && !finalQuestClaimed->getValue()) return isQuestMilestoneReached(n);
    return false;
}

bool EventQuestsGroup::isFinalQuest() const {
    const int n = getTotalQuests();
    return hasFinalQuest && isBattlePassPurchased() && n > 0 && isQuestClaim(n - 1);
}

// Only the last slot outside the pass is looked at, since claims go in order. A track of pass
// slots alone gives false.
bool EventQuestsGroup::isFinishAll() const {
    for (int i = getTotalQuests() - 1; i >= 0; --i)
        if (!isSpecialQuest(i)) return isQuestClaim(i);
    return false;
}

void EventQuestsGroup::onPurchaseBattlePass() {
    // The flag must be set before the scan: from then on isQuestClaim reads real marks and no
    // longer counts stepped-over slots. If the highest mark is on slot 2, the index becomes 3.
    battlePassPurchased->setValue(true);
    int highest = -1;
    for (int i = mQuestClaimStatus->count() - 1; i >= 0 && highest < 0; --i)
        if (isQuestClaim(i)) highest = i;
    battlePassQuestIdx->setValue(highest + 1);
    save();
}

// Only the day's counters are cleared; progress towards the current target carries over.
void EventQuestsGroup::onNewDay() {
    todayCollected->setValue(0);
    reviveCountToday->setValue(0);
    tripleCoinCountToday->setValue(0);
}

// Falls by one for each 25 collected today and stops at 1: 49 gives 4, 50 gives 3.
int EventQuestsGroup::maxPerLevel() const {
    const int c = todayCollected->getValue();
    if (c >= 100) return 1;
    if (c >= 75) return 2;
    if (c >= 50) return 3;
    if (c >= 25) return 4;
    return 5;
}

bool EventQuestsGroup::canFreeRevive() const {
    return isBattlePassPurchased() && reviveCountToday->getValue() < MAX_FREE_REVIVES;
}

// Counts a use without testing the limit, so canFreeRevive has to be asked first; onFreeTripleCoin
// works the same way with its own counter.
void EventQuestsGroup::onFreeRevive() {
    reviveCountToday->addValue(1);
    reviveCountToday->save();
}

bool EventQuestsGroup::canFreeTripleCoin() const {
    return isBattlePassPurchased() && tripleCoinCountToday->getValue() < MAX_FREE_TRIPLE_COINS;
}

void EventQuestsGroup::onFreeTripleCoin() {
    tripleCoinCountToday->addValue(1);
    tripleCoinCountToday->save();
}

bool EventQuestsGroup::isClaimedAll(bool pIncludedBattlePassed) const {
    const int n = getTotalQuests();
    // Without the pass the last slot is left out and slot n - 2 decides, so the track needs at
    // least two slots. Otherwise the real mark of the last slot is needed, plus the final quest
    // where there is one.
    if (!isBattlePassPurchased() && !pIncludedBattlePassed) return isQuestClaim(n - 2);
    return (finalQuestClaimed->getValue() || !hasFinalQuest) && isQuestClaim2(n - 1);
}

bool EventQuestsGroup::hasSpecialQuest() const {
    for (int i = 0; i < getTotalQuests(); ++i)
        if (isSpecialQuest(i)) return true;
    return false;
}
