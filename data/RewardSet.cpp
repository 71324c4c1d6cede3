/*
 * Keeps a saved bag of reward slots together with the slot count needed to rebuild it. Additions
 * made here end in the addReward overload that takes ownership, which keeps slot ids distinct and
 * the count current; load() depends on that count to recreate the slots. Clearing and merging
 * empty a slot in place instead of removing it, which is why a slot can exist without a reward and
 * why fillToEmptySlot looks for one to reuse.
 */
#include "data/GameReward.h"

#include <algorithm>

RewardSet::RewardSet(int pId) : DataGroup(pId) {
    mTotalRewardAdded = addData(IntegerData::create(0, 0));
    mRewardBag = addData(DataGroup::create(1));
}

// Goes by the highest id, not the number of slots: ids 0 and 2 give 3, where the size would give 2
// and collide. An empty bag gives 0.
int RewardSet::nextSlotId() const {
    int id = 0;
    for (const auto& child : mRewardBag->getChildDatas())
        id = std::max(id, child->getId() + 1);
    return id;
}

void RewardSet::addReward(std::unique_ptr<RewardData> pReward) {
    if (!pReward) return;
    // The slot already in the bag keeps its id and the newcomer is rebuilt under a free one. The
    // object passed in is destroyed by that swap, so a caller must not hold on to a raw pointer to
    // it.
    if (mRewardBag->containsId(pReward->getId())) {
        auto renumbered = std::make_unique<RewardData>(nextSlotId());
        renumbered->copyReward(*pReward);
        pReward = std::move(renumbered);
    }
    mRewardBag->addData(std::move(pReward));
    mTotalRewardAdded->setValue(mRewardBag->size());
}

void RewardSet::addReward(int pType, int pRewardId, int pQuantity) {
    addReward(RewardData::createReward(nextSlotId(), pType, pRewardId, pQuantity));
}

void RewardSet::addReward(const RewardSet& pOther) {
    for (RewardData* slot : pOther.slots()) {
        if (slot->hasReward()) {
            // Starts from a blank reward under an id free in this set, then takes over the
            // content; pOther keeps its own slots.
            auto copy = RewardData::createReward(nextSlotId(), 0, 0, 0);
            copy->copyReward(*slot);
            addReward(std::move(copy));
        }
    }
}

bool RewardSet::hasReward() const {
    return getNextRewardNotEmpty() != nullptr;
}

RewardData* RewardSet::getNextRewardNotEmpty() const {
    for (RewardData* slot : slots()) {
        if (slot->hasReward()) return slot;
    }
    return nullptr;
}

int RewardSet::getTotalPackHasReward() const {
    const auto all = slots();
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [](RewardData* s) { return s->hasReward(); }));
}

int RewardSet::getTotalRewardOfType(int pType, int pRewardId) const {
    int total = 0;
    for (RewardData* slot : slots()) {
        if (slot->hasReward() && slot->isRewardType(pType) &&
            (pRewardId == -1 || slot->getRewardId() == pRewardId))
            total += slot->getRewardQuantity();
    }
    return total;
}

void RewardSet::clearReward() {
    for (RewardData* slot : slots())
        slot->clearReward();
}

// pFrom must be a different set, because the clearing comes first and would empty the source as
// well. Slots are paired by index: copying 3 packs into a set of 2 reuses slots 0 and 1 and adds a
// gold slot of 0 to be overwritten. Surplus slots stay behind, emptied.
void RewardSet::copy(const RewardSet& pFrom, int pPacks) {
    clearReward();
    const int n = std::min(pPacks, pFrom.getTotalRewards());
    for (int i = 0; i < n; ++i) {
        if (i >= getTotalRewards()) addGold(0);
        getRewardByIndex(i)->copyReward(*pFrom.getRewardByIndex(i));
    }
}

void RewardSet::scaleReward(float pScale) {
    for (RewardData* slot : slots())
        slot->scaleReward(pScale);
}

void RewardSet::onAcquired(float pScale) {
    for (RewardData* slot : slots())
        slot->onAcquired(pScale);
}

// Takes the first empty slot in bag order and does not merge with a slot of the same type. The bag
// grows only when no slot is empty.
void RewardSet::fillToEmptySlot(const RewardData& pReward) {
    if (!pReward.hasReward()) return;
    for (RewardData* slot : slots()) {
        if (!slot->hasReward()) {
            slot->copyReward(pReward);
            return;
        }
    }
    auto copy = RewardData::createReward(nextSlotId(), 0, 0, 0);
    copy->copyReward(pReward);
    addReward(std::move(copy));
}

void RewardSet::fillToEmptySlot(const RewardSet& pOther) {
    for (RewardData* slot : pOther.slots()) {
        if (slot->hasReward()) fillToEmptySlot(*slot);
    }
}

// Merges later slots into the first one of their type: gold 10, gem 5, gold 20 becomes gold 30,
// gem 5 and an empty slot. Emptied slots are skipped when the outer loop reaches them, so no
// amount is counted twice, and the saved slot count stays right because none is removed.
void RewardSet::compactSet() {
    const auto all = slots();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i]->hasReward()) continue;
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (all[j]->hasReward() && all[j]->isRewardType(all[i]->getRewardType())) {
                all[i]->setRewardQuantity(all[i]->getRewardQuantity() + all[j]->getRewardQuantity());
                all[j]->clearReward();
            }
        }
    }
}

// Empty slots are dropped on the way, so A, empty, B comes out as B, A. This set is unchanged and
// the caller owns the result.
std::unique_ptr<RewardSet> RewardSet::copyReverse() const {
    auto reversed = createReward(0);
    const auto all = slots();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((*it)->hasReward()) {
            auto copy = RewardData::createReward(reversed->nextSlotId(), 0, 0, 0);
            copy->copyReward(**it);
            reversed->addReward(std::move(copy));
        }
    }
    return reversed;
}

// Each matching slot grows, not just the first: adding 5 to slots of 10 and 20 gives 15 and 25.
// Without a match nothing is added.
void RewardSet::addMoreToSlot(const RewardData& pReward) {
    for (RewardData* slot : slots()) {
        if (slot->hasReward() && slot->isRewardType(pReward.getRewardType()) &&
            (pReward.getRewardId() == -1 || slot->getRewardId() == pReward.getRewardId()))
            slot->setRewardQuantity(slot->getRewardQuantity() + pReward.getRewardQuantity());
    }
}

std::string RewardSet::ToString() const {
    std::string text;
    const auto all = slots();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        text += (*it)->ToString() + " | ";
    return text;
}

// Saved slots are recreated before their values are read, so each finds its key.
void RewardSet::load() {
    // Without this, slots from before would survive the refill below, which only adds what is
    // missing.
    mRewardBag->Clear();
    DataGroup::load();
    // The count is known only after the group has loaded, so the bag is loaded again once its
    // slots exist. The clamp bounds a bad count: -3 gives no slots and 5000 gives 1000.
    const int wanted = std::clamp(mTotalRewardAdded->getValue(), 0, 1000);
    while (mRewardBag->size() < wanted)
        mRewardBag->addData(RewardData::createGold(mRewardBag->size(), 0));
    mRewardBag->load();
}
