// The store behind a saved tree. A DataSaver maps a key to a text and
// enciphers both with its cipher; OneKeyDataSaver keeps every pair of a tree
// in memory (in first-write order, with an index beside the list so a lookup
// is one hash probe) and on commit writes them as one text under one root key
// of a backend: "key,value,key,value..." of Base64 texts. It also reads the
// older JSON form {"data":[{"a":..,"b":..}]}. A read never touches the
// backend; a commit rewrites the whole text and commits the backend once.
// The preferences backend writes a checksum of the text under its own key
// beside it; a text that fails it, or does not pair up, is damaged: the
// backend sets it aside and the previous generation is read instead.
// Main thread only; nothing here is locked.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Prefs;
}
class DataGroup;

class IEncryption {
public:
    virtual ~IEncryption() = default;
    [[nodiscard]] virtual std::string encryptValue(std::string_view pText) const = 0;
    // nullopt when the text is not one this cipher produced (bad Base64, bad UTF-8).
    [[nodiscard]] virtual std::optional<std::string> decryptValue(std::string_view pText) const = 0;
};

// A backend: texts by key with an explicit commit.
class IFileData {
public:
    virtual ~IFileData() = default;
    virtual void saveContent(const std::string& pKey, const std::string& pText) = 0;
    // nullopt only for a backend that holds nothing at all yet.
    [[nodiscard]] virtual std::optional<std::string> loadContent(const std::string& pKey,
                                                                 const std::string& pDefault) = 0;
    // False when the content could not be made durable.
    virtual bool commit() = 0;
    // False when a checksum kept beside the text under pKey does not match pText (none kept: true).
    [[nodiscard]] virtual bool verifyContent(const std::string& /*pKey*/, const std::string& /*pText*/) {
        return true;
    }
    // Sets damaged content aside and reads the previous generation; false when there is none.
    virtual bool restorePrevious(const std::string& /*pReason*/) { return false; }
};

class DataSaver {
public:
    virtual ~DataSaver() = default;

    // The cipher is shared with whoever made it; null stores keys and values in
    // plain, with "%" and "," escaped as "%25" and "%2C" so a value never splits a pair.
    DataSaver& setDataEncryption(std::shared_ptr<const IEncryption> pEncryption);
    [[nodiscard]] const std::shared_ptr<const IEncryption>& getDataEncryption() const {
        return mDataEncryption;
    }

    void setString(const std::string& pKey, const std::string& pText);
    // pDefault when the key is absent or its stored value does not decipher.
    [[nodiscard]] std::string getString(const std::string& pKey, const std::string& pDefault) const;

    [[nodiscard]] std::string encrypt(std::string_view pText) const;
    [[nodiscard]] std::optional<std::string> decrypt(std::string_view pText) const;

    virtual void setStringValue(std::string pKey, std::string pText) = 0;
    [[nodiscard]] virtual std::string getStringValue(const std::string& pKey,
                                                     const std::string& pDefault) const = 0;
    virtual void commit() = 0;

    // Logs that the value under pKey (plain) was dropped and why, once per key per load.
    void reportDropped(const std::string& pKey, const std::string& pWhy) const;

protected:
    void forgetDropped() { mDroppedKeys.clear(); }

    std::shared_ptr<const IEncryption> mDataEncryption;

private:
    mutable std::set<std::string> mDroppedKeys;
};

class SaveKey {
public:
    SaveKey() = default;
    SaveKey(std::string pKey, std::string pValue) : a(std::move(pKey)), b(std::move(pValue)) {}
    SaveKey& init(std::string pKey, std::string pValue) {
        a = std::move(pKey);
        b = std::move(pValue);
        return *this;
    }
    [[nodiscard]] bool isSameKey(std::string_view pKey) const { return a == pKey; }
    [[nodiscard]] const std::string& getKey() const { return a; }
    [[nodiscard]] const std::string& getValue() const { return b; }
    void setValue(std::string pValue) { b = std::move(pValue); }

    std::string a; // enciphered key
    std::string b; // enciphered value
};

// The ordered pairs; the first pair with a key is the one that counts.
class ListSaveKey {
public:
    void setString(std::string pKey, std::string pValue);
    [[nodiscard]] std::string getString(const std::string& pKey, const std::string& pDefault) const;
    void clearAll();
    // "a,b,a,b,..." with no leading or trailing comma.
    [[nodiscard]] std::string formatContent() const;
    [[nodiscard]] const std::vector<SaveKey>& pairs() const { return data; }

private:
    // An open-addressed index over data: a slot holds a key's hash and its position + 1 (0 is free).
    // Power-of-two sized and at most half full, so a probe is a mask and a few steps.
    struct Slot {
        size_t hash = 0;
        size_t position = 0;
    };
    // The slot holding pKey, or the free slot where it belongs.
    [[nodiscard]] size_t findSlot(std::string_view pKey, size_t pHash) const;
    void grow();

    std::vector<SaveKey> data;
    std::vector<Slot> mIndex;
};

class PrefFileData : public IFileData {
public:
    explicit PrefFileData(eng::Prefs& pPrefs) : mPrefs(pPrefs) {}
    static std::unique_ptr<PrefFileData> create(eng::Prefs& pPrefs) {
        return std::make_unique<PrefFileData>(pPrefs);
    }
    void saveContent(const std::string& pKey, const std::string& pText) override;
    [[nodiscard]] std::optional<std::string> loadContent(const std::string& pKey,
                                                         const std::string& pDefault) override;
    // One flush of the preferences store.
    bool commit() override;
    [[nodiscard]] bool verifyContent(const std::string& pKey, const std::string& pText) override;
    bool restorePrevious(const std::string& pReason) override;

    // The key the checksum of the text under pKey is kept under.
    [[nodiscard]] static std::string checksumKey(const std::string& pKey) { return pKey + "#sum"; }
    // 16 hex digits (FNV-1a, 64 bits) of pText.
    [[nodiscard]] static std::string checksum(std::string_view pText);

private:
    eng::Prefs& mPrefs;
};

// In memory; ignores keys, holds nothing until the first save.
class TempFileData : public IFileData {
public:
    static std::unique_ptr<TempFileData> create() { return std::make_unique<TempFileData>(); }
    void saveContent(const std::string& /*pKey*/, const std::string& pText) override { mContent = pText; }
    [[nodiscard]] std::optional<std::string> loadContent(const std::string& /*pKey*/,
                                                         const std::string& /*pDefault*/) override {
        return mContent;
    }
    bool commit() override { return true; }

private:
    std::optional<std::string> mContent;
};

class OneKeyDataSaver : public DataSaver {
public:
    // Registers itself and reads the backend's pairs at once.
    OneKeyDataSaver(std::string pRootKey, std::unique_ptr<IFileData> pFileHandle);
    ~OneKeyDataSaver() override;
    OneKeyDataSaver(const OneKeyDataSaver&) = delete;
    OneKeyDataSaver& operator=(const OneKeyDataSaver&) = delete;
    static std::unique_ptr<OneKeyDataSaver> create(std::string pRootKey,
                                                   std::unique_ptr<IFileData> pFileHandle) {
        return std::make_unique<OneKeyDataSaver>(std::move(pRootKey), std::move(pFileHandle));
    }
    // Same root key and cipher, an in-memory backend.
    static std::unique_ptr<OneKeyDataSaver> createTemp(const OneKeyDataSaver& pSource);

    void setStringValue(std::string pKey, std::string pText) override;
    [[nodiscard]] std::string getStringValue(const std::string& pKey,
                                             const std::string& pDefault) const override;
    // Nothing when unchanged; else writes the text and commits the backend once.
    // A backend that fails to commit leaves the saver changed, so the next commit writes again.
    void commit() override;

    [[nodiscard]] std::string getFullDataContent() const;
    // Reads the pairs; a damaged text is set aside and the previous generation
    // read, or, without one, what still pairs up.
    void loadContent();
    void loadTextContent() { loadContent(); }
    void saveContent();
    void saveTextContent(const std::string& pText);
    void clearData() { mDataList.clearAll(); }
    void setDataChanged(bool pChanged) { mDataChanged = pChanged; }
    [[nodiscard]] bool isDataChanged() const { return mDataChanged; }
    [[nodiscard]] const std::string& getRootKey() const { return mRootKey; }
    // A root whose live keys replace a text read in the older form, at the next commit.
    void setRootData(DataGroup* pRootGroup) { mRootGroup = pRootGroup; }
    [[nodiscard]] bool needsCompaction() const { return mNeedCompactData; }
    [[nodiscard]] const ListSaveKey& getPairs() const { return mDataList; }

    // A debugging view: every pair deciphered as "key,value," (either stored form).
    [[nodiscard]] std::string getUncryptFullDataContent(const IEncryption* pEncryption) const;

private:
    ListSaveKey mDataList;
    std::unique_ptr<IFileData> mFileHandle;
    std::string mRootKey;
    bool mDataChanged = false;
    DataGroup* mRootGroup = nullptr;
    bool mNeedCompactData = false;
};

// Every live OneKeyDataSaver in creation order; a saver leaves when destroyed.
class DataSaverContainer {
public:
    static void AddSaver(OneKeyDataSaver* pSaver);
    static void RemoveSaver(OneKeyDataSaver* pSaver);
    // One log line per saver: its root key and raw stored text.
    static void LogFullData();
    static std::vector<OneKeyDataSaver*>& saversContainer();
};
