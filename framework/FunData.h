// The node of the saved value tree. Every persistent value of the game is a
// leaf of one tree; a node derives its storage key from its parent's
// ("{parent}.{id}"), writes its value as text through the tree's DataSaver and
// reads it back. Saving is explicit and writes only dirty nodes; the store is
// committed at most once per outermost group save. Main thread only: the
// commit switch is process-wide. A node does not own its store.
#pragma once

#include <optional>
#include <string>

class DataSaver;
class DataGroup;

class FunData {
public:
    explicit FunData(int pId) : mId(pId) {}
    virtual ~FunData() = default;
    FunData(const FunData&) = delete;
    FunData& operator=(const FunData&) = delete;

    [[nodiscard]] int getId() const { return mId; }
    // Empty until keyed.
    [[nodiscard]] const std::string& getKey() const { return mKey; }
    [[nodiscard]] bool hasKey() const { return !mKey.empty(); }
    [[nodiscard]] DataSaver* getDataSaver() const { return mDataSaver; }
    [[nodiscard]] bool isDataChanged() const { return mDataChanged; }
    [[nodiscard]] DataGroup* getParent() const { return mParent; }
    FunData& setParent(DataGroup* pParent) {
        mParent = pParent;
        return *this;
    }
    [[nodiscard]] bool isInternalSaveEnable() const { return mInternalSaveEnable; }

    // The class-wide commit switch: while on, a leaf that writes its value commits the store at once.
    [[nodiscard]] static bool isEnableCommit() { return mEnableCommit; }
    static void setCommitEnable(bool pEnable) { mEnableCommit = pEnable; }

    // On a group these cascade to the count node and every child.
    virtual FunData& setKey(const std::string& pKey);
    virtual FunData& setDataSaver(DataSaver* pDataSaver);
    virtual FunData& setDataChanged(bool pChanged);
    virtual void setInternalSaveEnable(bool pEnable);
    virtual void postLoad() {}
    virtual void onAppPause(bool /*pPaused*/) {}
    virtual void load();
    virtual void save();
    // Writes the empty text under the key (the pair stays); commits nothing.
    virtual void deleteData();
    // Parses a stored text; a text that does not parse leaves the value as it is and answers false.
    virtual bool loadFromString(const std::string& pText) = 0;
    // The stored text; nullopt when there is nothing to write.
    [[nodiscard]] virtual std::optional<std::string> getSaveString() const = 0;
    virtual void resetData() = 0;

    // The store's commit, when the node has a store.
    void commit();

    // The class's own name, for error messages; derived from the type unless overridden.
    [[nodiscard]] virtual std::string className() const;

protected:
    // Shared by every node of every tree, on at start.
    static inline bool mEnableCommit = true;

private:
    int mId;
    std::string mKey;
    bool mDataChanged = false;
    DataSaver* mDataSaver = nullptr;
    DataGroup* mParent = nullptr;
    bool mInternalSaveEnable = true;
};

// Holds the commit switch off while it lives and restores it after, even when a
// save throws, so the saves inside reach the store in one commit by the holder.
class CommitSwitchScope {
public:
    CommitSwitchScope() : mRemembered(FunData::isEnableCommit()) { FunData::setCommitEnable(false); }
    ~CommitSwitchScope() { FunData::setCommitEnable(mRemembered); }
    CommitSwitchScope(const CommitSwitchScope&) = delete;
    CommitSwitchScope& operator=(const CommitSwitchScope&) = delete;
    // The switch as it was: on means this holder is the outermost and commits.
    [[nodiscard]] bool remembered() const { return mRemembered; }

private:
    bool mRemembered;
};
