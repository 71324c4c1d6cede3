/*
 * Carries an operation on a group down its subtree: keys, store, dirty flag and save switch go to
 * the group's own base part, then to the node that holds the child count, then to the children,
 * which recurse if they are groups. A child enters through insertNode, which gives it its key,
 * parent and store. Saving either runs at once, with one commit by the outermost group, or is
 * spread over frames by a routine that must check that the group still lives each time it resumes.
 */
#include "framework/DataGroup.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/DataSaver.h"

namespace {
// A group is dirty for saveSync when anything under it is: its own flag is only set by a cascade.
bool subtreeDirty(const FunData& pNode) {
    if (pNode.isDataChanged()) return true;
    const auto* group = dynamic_cast<const DataGroup*>(&pNode);
    if (group == nullptr) return false;
    for (const auto& child : group->getChildDatas()) {
        if (subtreeDirty(*child)) return true;
    }
    return false;
}

// The saveSync routine. The group is held weakly: a tree dropped while it runs ends it.
eng::Routine saveOverFrames(DataGroup* pGroup, std::weak_ptr<char> pAlive, IntegerData* pCount) {
    // The qualified call runs only the base part; the virtual save would write the whole subtree
    // and commit at once.
    pGroup->FunData::save();
    bool shouldCommit = false;
    const int count = pGroup->size();
    if (pCount->getValue() != count || pCount->isDataChanged()) {
        pCount->setValue(count);
        pCount->save();
        shouldCommit = true;
    }
    for (int i = 0; i < count; ++i) {
        // Must come before any use of pGroup: the group may have been destroyed while the routine
        // waited for the next frame.
        if (pAlive.expired()) co_return;
        FunData* child = pGroup->getDataByIndex(i);
        // The count was taken at the start, so if children were removed since, an index past the
        // new end gives null and is skipped.
        if (child == nullptr || !subtreeDirty(*child)) continue;
        shouldCommit = true;
        child->save();
        co_await eng::nextFrame();
    }
    if (pAlive.expired()) co_return;
    if (shouldCommit && pGroup->getDataSaver() != nullptr) pGroup->getDataSaver()->commit();
}
} // namespace

DataGroup::DataGroup(int pId) : FunData(pId), mChildCount(std::make_unique<IntegerData>(0, 0)) {}

FunData& DataGroup::setKey(const std::string& pKey) {
    FunData::setKey(pKey);
    // The count node shares the group's own key, which is why the text stored there is the child
    // count.
    mChildCount->setKey(pKey);
    // Under the key "a", child 3 becomes "a.3"; if that child is a group, its own child 7 becomes
    // "a.3.7".
    for (auto& child : mChildList)
        setChildKey(*child);
    return *this;
}

FunData& DataGroup::setDataSaver(DataSaver* pDataSaver) {
    FunData::setDataSaver(pDataSaver);
    mChildCount->setDataSaver(pDataSaver);
    for (auto& child : mChildList)
        child->setDataSaver(pDataSaver);
    return *this;
}

FunData& DataGroup::setDataChanged(bool pChanged) {
    FunData::setDataChanged(pChanged);
    mChildCount->setDataChanged(pChanged);
    for (auto& child : mChildList)
        child->setDataChanged(pChanged);
    return *this;
}

void DataGroup::setInternalSaveEnable(bool pEnable) {
    FunData::setInternalSaveEnable(pEnable);
    mChildCount->setInternalSaveEnable(pEnable);
    for (auto& child : mChildList)
        child->setInternalSaveEnable(pEnable);
}

void DataGroup::postLoad() {
    for (auto& child : mChildList)
        child->postLoad();
}

void DataGroup::load() {
    mChildCount->load();
    for (auto& child : mChildList)
        child->load();
}

void DataGroup::save() {
    // Children write with the switch off; the store commits once, here, for the outermost save.
    CommitSwitchScope scope;
    FunData::save();
    mChildCount->setValue(size());
    mChildCount->save();
    for (auto& child : mChildList)
        child->save();
    // A nested group finds the switch already off, so it leaves the commit to the group that
    // turned it off.
    if (scope.remembered() && getDataSaver() != nullptr) getDataSaver()->commit();
}

void DataGroup::deleteData() {
    FunData::deleteData();
    for (size_t i = mChildList.size(); i-- > 0;)
        mChildList[i]->deleteData();
    mChildList.clear();
}

void DataGroup::resetData() {
    for (auto& child : mChildList)
        child->resetData();
}

void DataGroup::saveSync(eng::Component& pComponent) {
    // Made once and shared by later calls; only the group owns it, so it expires with the group.
    if (!mLifeToken) mLifeToken = std::make_shared<char>();
    pComponent.startRoutine(saveOverFrames(this, mLifeToken, mChildCount.get()));
}

void DataGroup::requestSave() {
    DataGroup* root = this;
    while (root->getParent() != nullptr)
        root = root->getParent();
    // Only the flag on the topmost group is set, so takeSaveRequest has to be called there.
    root->mSaveRequested = true;
}

void DataGroup::deleteDataById(int pId) {
    for (size_t i = 0; i < mChildList.size(); ++i) {
        if (mChildList[i]->getId() == pId) {
            removeChildAt(i);
            return;
        }
    }
}

void DataGroup::deleteDataByIndex(int pIndex) {
    if (pIndex < 0 || pIndex >= size()) return;
    removeChildAt(static_cast<size_t>(pIndex));
}

void DataGroup::removeChildAt(size_t pIndex) {
    // The stored data goes first, because erasing destroys the node.
    mChildList[pIndex]->deleteData();
    mChildList.erase(mChildList.begin() + static_cast<std::ptrdiff_t>(pIndex));
}

std::string DataGroup::formatChildKey(const std::string& pParentKey, int pId) {
    return pParentKey + "." + std::to_string(pId);
}

void DataGroup::setChildKey(FunData& pChild) {
    // Without a key of its own the group leaves the child unkeyed; a later setKey on the group
    // reaches it.
    if (hasKey()) pChild.setKey(formatChildKey(pChild.getId()));
}

bool DataGroup::insertNode(int pIndex, std::unique_ptr<FunData> pData) {
    if (!pData) return false;
    // Checked before anything changes, so the list and count are intact when this throws.
    if (containsId(pData->getId())) {
        throw DuplicateIdError(className() + ".insertData(" + pData->className() + "): id " +
                               std::to_string(pData->getId()) + " is already used.");
    }
    if (pIndex > size()) {
        eng::logWarning(className() + ".insertData: index " + std::to_string(pIndex) + " is beyond the " +
                        std::to_string(size()) + " children; refused");
        return false;
    }
    // Taken before the move empties pData; the node itself stays where it is on the heap.
    FunData& node = *pData;
    if (pIndex < 0) {
        mChildList.push_back(std::move(pData));
    } else {
        mChildList.insert(mChildList.begin() + pIndex, std::move(pData));
    }
    mChildCount->setValue(size());
    setChildKey(node);
    node.setParent(this);
    node.setDataSaver(getDataSaver());
    return true;
}

int DataGroup::randomIndex() const {
    return eng::logicRandom().range(0, size());
}
