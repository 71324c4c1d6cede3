// A node of the saved tree that owns an ordered list of children, each with
// an id unique among its siblings. Keying, attaching a store, the dirty flag
// and the save switch cascade from a group to its whole subtree; a group's
// save writes its dirty values and commits the store once. The text stored
// under a group's own key is its child count at its last save. A group never
// writes a value of its own. saveSync spreads a save over frames, one dirty
// child a frame, on a routine of a component.
#pragma once

#include "framework/FunData.h"
#include "framework/SavedValues.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The one error the tree raises: a child id used twice in one group.
namespace eng {
class Component;
}

class DuplicateIdError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class DataGroup : public FunData {
public:
    explicit DataGroup(int pId);
    static std::unique_ptr<DataGroup> create(int pId) { return std::make_unique<DataGroup>(pId); }

    FunData& setKey(const std::string& pKey) override;
    FunData& setDataSaver(DataSaver* pDataSaver) override;
    FunData& setDataChanged(bool pChanged) override;
    void setInternalSaveEnable(bool pEnable) override;
    void postLoad() override;
    void load() override;
    void save() override;
    // Blanks the stored count, deletes the children last to first and empties the list.
    void deleteData() override;
    bool loadFromString(const std::string& /*pText*/) override { return true; }
    [[nodiscard]] std::optional<std::string> getSaveString() const override { return std::nullopt; }
    void resetData() override;
    // Saves the group over frames on a routine of pComponent: the count node
    // when it changed, then each dirty child, one per frame; the store is
    // committed at the end when anything was saved. The routine ends early,
    // saving nothing more, when the group is destroyed.
    virtual void saveSync(eng::Component& pComponent);
    // Asks the outermost group above (or this one) to save once soon; see takeSaveRequest.
    void requestSave();
    // Whether a save was asked of this group since the last call; clears the request.
    [[nodiscard]] bool takeSaveRequest() { return std::exchange(mSaveRequested, false); }

    // Appends; returns the child, borrowed from the group.
    template <class T> T* addData(std::unique_ptr<T> pData) { return insertData<T>(-1, std::move(pData)); }
    // A negative index appends. Throws DuplicateIdError when the id is used;
    // refuses (nullptr, the node is dropped) an index beyond the size.
    template <class T> T* insertData(int pIndex, std::unique_ptr<T> pData) {
        T* raw = pData.get();
        return insertNode(pIndex, std::move(pData)) ? raw : nullptr;
    }

    // The first child with the id, when it is a T; the search stops at the first id match.
    template <class T = FunData> [[nodiscard]] T* getDataById(int pId) const {
        for (const auto& child : mChildList) {
            if (child->getId() == pId) return dynamic_cast<T*>(child.get());
        }
        return nullptr;
    }
    template <class T = FunData> [[nodiscard]] T* getDataByIndex(int pIndex) const {
        if (pIndex < 0 || pIndex >= size()) return nullptr;
        return dynamic_cast<T*>(mChildList[static_cast<size_t>(pIndex)].get());
    }
    [[nodiscard]] bool containsId(int pId) const { return getDataById(pId) != nullptr; }
    [[nodiscard]] int size() const { return static_cast<int>(mChildList.size()); }
    [[nodiscard]] const std::vector<std::unique_ptr<FunData>>& getChildDatas() const { return mChildList; }
    // Every child that is a T, in order.
    template <class T> [[nodiscard]] std::vector<T*> GetChildren() const {
        std::vector<T*> children;
        children.reserve(mChildList.size());
        for (const auto& child : mChildList) {
            if (auto* typed = dynamic_cast<T*>(child.get())) children.push_back(typed);
        }
        return children;
    }
    // A uniformly drawn child; nullptr for an empty group.
    template <class T = FunData> [[nodiscard]] T* GetRandomChild() const {
        if (mChildList.empty()) return nullptr;
        return getDataByIndex<T>(randomIndex());
    }
    [[nodiscard]] int getLastChildAdded() const { return mChildCount->getValue(); }

    void deleteDataById(int pId);
    void deleteDataByIndex(int pIndex);
    // Destroys the children without touching any stored value.
    void Clear() { mChildList.clear(); }

    [[nodiscard]] std::string formatChildKey(int pId) const { return formatChildKey(getKey(), pId); }
    [[nodiscard]] static std::string formatChildKey(const std::string& pParentKey, int pId);
    void setChildKey(FunData& pChild);

protected:
    // Takes the node; false when refused (and the node is dropped).
    virtual bool insertNode(int pIndex, std::unique_ptr<FunData> pData);

private:
    [[nodiscard]] int randomIndex() const;
    void removeChildAt(size_t pIndex);

    std::vector<std::unique_ptr<FunData>> mChildList;
    std::unique_ptr<IntegerData> mChildCount;
    // Made by the first saveSync; its routine holds a weak reference to tell that the group still lives.
    std::shared_ptr<char> mLifeToken;
    bool mSaveRequested = false;
};
