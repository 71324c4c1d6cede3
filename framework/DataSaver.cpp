/*
 * Keeps a saved tree's pairs in memory in stored form and moves them to and from one text in a
 * backend. A write passes from setString through the cipher, or the plain escaping, into the
 * indexed list and marks the saver changed; commit then joins the list into one text and hands it
 * to the backend. Loading goes the other way: the text is split, checked for pairing and checksum,
 * and replaced by an earlier generation while it is damaged. Values are deciphered only when
 * getString asks for them, so a bad value costs that value and not the load.
 */
#include "framework/DataSaver.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "framework/DataGroup.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {
constexpr std::string_view LEGACY_PREFIX = "{\"data\"";

// The pairs of a stored text in either form, in stored order. pPaired is
// false for a comma text with an odd number of pieces or damaged JSON.
std::vector<SaveKey> parseStoreText(const std::string& pText, bool& pLegacy, bool& pPaired) {
    std::vector<SaveKey> pairs;
    pLegacy = false;
    pPaired = true;
    if (pText.empty()) return pairs;
    if (pText.compare(0, LEGACY_PREFIX.size(), LEGACY_PREFIX) == 0) {
        pLegacy = true;
        // Parsing without exceptions turns malformed JSON into a value that is not an object, so
        // it falls through to the damaged case below.
        const auto doc = nlohmann::json::parse(pText, nullptr, false);
        const auto member = doc.is_object() ? doc.find("data") : doc.end();
        if (member == doc.end() || !member->is_array()) {
            pPaired = false;
            return pairs;
        }
        for (const auto& item : *member) {
            // A damaged item is passed over without condemning the text: no string "a" drops the
            // item, no string "b" gives an empty value.
            if (!item.is_object()) continue;
            const auto a = item.find("a");
            const auto b = item.find("b");
            if (a == item.end() || !a->is_string()) continue;
            pairs.emplace_back(a->get<std::string>(),
                               b != item.end() && b->is_string() ? b->get<std::string>() : "");
        }
        return pairs;
    }
    // For "k1,v1,k2" the first pass finds commas at 2 and 5, stores (k1, v1) and sets start to 6;
    // the second finds no comma and reports an odd piece. The pairs read before it are kept for
    // the caller.
    size_t start = 0;
    std::string_view text(pText);
    for (;;) {
        const size_t keyEnd = text.find(',', start);
        if (keyEnd == std::string_view::npos) {
            pPaired = false; // an odd last piece
            break;
        }
        const size_t valueEnd = text.find(',', keyEnd + 1);
        const size_t valueStop = valueEnd == std::string_view::npos ? text.size() : valueEnd;
        pairs.emplace_back(std::string(text.substr(start, keyEnd - start)),
                           std::string(text.substr(keyEnd + 1, valueStop - keyEnd - 1)));
        if (valueEnd == std::string_view::npos) break;
        start = valueEnd + 1;
    }
    return pairs;
}

// Turns "5%,a" into "5%25%2Ca". The percent sign has to be escaped too, or a value that already
// held "%2C" would come back as a comma.
std::string escapePlain(std::string_view pText) {
    if (pText.find_first_of("%,") == std::string_view::npos) return std::string(pText);
    std::string out;
    out.reserve(pText.size() + 8);
    for (const char c : pText) {
        if (c == '%') {
            out += "%25";
        } else if (c == ',') {
            out += "%2C";
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescapePlain(std::string_view pText) {
    if (pText.find('%') == std::string_view::npos) return std::string(pText);
    std::string out;
    out.reserve(pText.size());
    for (size_t i = 0; i < pText.size(); ++i) {
        if (pText[i] != '%') {
            out += pText[i];
        } else if (pText.substr(i, 3) == "%25") {
            // Together with the loop's own step this passes the three characters of the escape.
            out += '%', i += 2;
        } else if (pText.substr(i, 3) == "%2C") {
            out += ',', i += 2;
        } else {
            // escapePlain writes no other sequence after a percent sign, so the text did not come
            // from it.
            return std::nullopt;
        }
    }
    return out;
}
} // namespace

DataSaver& DataSaver::setDataEncryption(std::shared_ptr<const IEncryption> pEncryption) {
    mDataEncryption = std::move(pEncryption);
    return *this;
}

void DataSaver::setString(const std::string& pKey, const std::string& pText) {
    setStringValue(encrypt(pKey), encrypt(pText));
}

std::string DataSaver::getString(const std::string& pKey, const std::string& pDefault) const {
    // The default goes through the same cipher so that it can be compared with what comes back. An
    // absent key and a stored copy of the default both match, and neither needs deciphering. Keys
    // are looked up by their enciphered text, so a cipher must give the same text for the same key
    // each time.
    const std::string encryptedDefault = encrypt(pDefault);
    const std::string stored = getStringValue(encrypt(pKey), encryptedDefault);
    if (stored == encryptedDefault) return pDefault;
    auto plain = decrypt(stored);
    if (!plain) reportDropped(pKey, "the stored text does not decipher");
    return plain ? std::move(*plain) : pDefault;
}

void DataSaver::reportDropped(const std::string& pKey, const std::string& pWhy) const {
    // The insert succeeds only the first time a key is seen, which keeps repeated reads from
    // repeating the warning until forgetDropped empties the set.
    if (mDroppedKeys.insert(pKey).second)
        eng::logWarning("saved value " + pKey + " dropped at load: " + pWhy);
}

std::string DataSaver::encrypt(std::string_view pText) const {
    return mDataEncryption ? mDataEncryption->encryptValue(pText) : escapePlain(pText);
}

std::optional<std::string> DataSaver::decrypt(std::string_view pText) const {
    if (!mDataEncryption) return unescapePlain(pText);
    return mDataEncryption->decryptValue(pText);
}

// Probes forward from the hash's slot, wrapping at the end. The loop has no other exit, so it
// relies on the index being non-empty and having a free slot; setString ensures both by calling
// grow first.
size_t ListSaveKey::findSlot(std::string_view pKey, size_t pHash) const {
    const size_t mask = mIndex.size() - 1;
    for (size_t i = pHash & mask;; i = (i + 1) & mask) {
        const Slot& slot = mIndex[i];
        // The stored hash is compared first, so the key texts are compared only when the hashes
        // are equal.
        if (slot.position == 0 || (slot.hash == pHash && data[slot.position - 1].a == pKey)) return i;
    }
}

// Sizes run 64, 128, 256 and so on; they must stay powers of two for the mask to work. The pairs
// in data do not move, so positions are copied as they are, and since the keys are distinct a slot
// only needs the next free place.
void ListSaveKey::grow() {
    std::vector<Slot> old(std::max<size_t>(64, mIndex.size() * 2));
    old.swap(mIndex);
    const size_t mask = mIndex.size() - 1;
    for (const Slot& slot : old) {
        if (slot.position == 0) continue;
        size_t i = slot.hash & mask;
        while (mIndex[i].position != 0)
            i = (i + 1) & mask;
        mIndex[i] = slot;
    }
}

void ListSaveKey::setString(std::string pKey, std::string pValue) {
    // Grows before the slot is looked up, since growing replaces the index and would leave the
    // reference dangling. With 64 slots the 32nd pair still fits (32 * 2 = 64); the next call asks
    // for 66 and doubles the index to 128.
    if ((data.size() + 1) * 2 > mIndex.size()) grow();
    const size_t hash = std::hash<std::string_view>{}(pKey);
    Slot& slot = mIndex[findSlot(pKey, hash)];
    if (slot.position == 0) {
        // Must be read before the pair is appended: the first pair gets position 1, which leaves 0
        // to mean free.
        slot = {hash, data.size() + 1};
        data.emplace_back(std::move(pKey), std::move(pValue));
    } else {
        // An overwritten key keeps its place in the order, so a key repeated in a loaded text
        // stays at its first place with its last value.
        data[slot.position - 1].setValue(std::move(pValue));
    }
}

std::string ListSaveKey::getString(const std::string& pKey, const std::string& pDefault) const {
    // An empty index has no slot to probe, and its mask would wrap to the largest size_t.
    if (mIndex.empty()) return pDefault;
    const Slot& slot = mIndex[findSlot(pKey, std::hash<std::string_view>{}(pKey))];
    return slot.position == 0 ? pDefault : data[slot.position - 1].getValue();
}

void ListSaveKey::clearAll() {
    data.clear();
    mIndex.clear();
}

std::string ListSaveKey::formatContent() const {
    size_t length = 0;
    // Two commas per pair, one more than the text needs in the end.
    for (const auto& pair : data)
        length += pair.a.size() + pair.b.size() + 2;
    std::string text;
    text.reserve(length);
    for (const auto& pair : data) {
        // Comparing addresses tells the first pair, which takes no comma before it.
        if (&pair != &data.front()) text += ',';
        text += pair.a;
        text += ',';
        text += pair.b;
    }
    return text;
}

void PrefFileData::saveContent(const std::string& pKey, const std::string& pText) {
    mPrefs.setString(pKey, pText);
    // Text and checksum must be written together, or verifyContent would reject the new text
    // against the old sum.
    mPrefs.setString(checksumKey(pKey), checksum(pText));
}

bool PrefFileData::verifyContent(const std::string& pKey, const std::string& pText) {
    // Profiles written before the checksum carry none and still load.
    const std::string key = checksumKey(pKey);
    return !mPrefs.hasKey(key) || mPrefs.getString(key, "") == checksum(pText);
}

bool PrefFileData::restorePrevious(const std::string& pReason) {
    return mPrefs.restorePrevious(pReason);
}

std::string PrefFileData::checksum(std::string_view pText) {
    uint64_t hash = 14695981039346656037ULL;
    for (const char c : pText) {
        // The cast keeps a negative char from being sign-extended into the upper bits, so the sum
        // is the same whether char is signed or not.
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ULL;
    }
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, four bits at a time, so leading zeros stay and the text is always 16
    // digits wide.
    for (int i = 15; i >= 0; --i, hash >>= 4)
        text[static_cast<size_t>(i)] = DIGITS[hash & 15];
    return text;
}

std::optional<std::string> PrefFileData::loadContent(const std::string& pKey, const std::string& pDefault) {
    return mPrefs.getString(pKey, pDefault);
}

bool PrefFileData::commit() {
    return mPrefs.flush();
}

OneKeyDataSaver::OneKeyDataSaver(std::string pRootKey, std::unique_ptr<IFileData> pFileHandle)
    : mFileHandle(std::move(pFileHandle)), mRootKey(std::move(pRootKey)) {
    DataSaverContainer::AddSaver(this);
    // No cipher is set yet and none is needed: the pairs are kept as stored and deciphered on
    // reading.
    loadContent();
}

OneKeyDataSaver::~OneKeyDataSaver() {
    DataSaverContainer::RemoveSaver(this);
}

std::unique_ptr<OneKeyDataSaver> OneKeyDataSaver::createTemp(const OneKeyDataSaver& pSource) {
    // Only the root key and the cipher carry over; the new backend holds nothing, so the copy
    // starts without pairs.
    auto saver = create(pSource.mRootKey, TempFileData::create());
    saver->setDataEncryption(pSource.getDataEncryption());
    return saver;
}

void OneKeyDataSaver::setStringValue(std::string pKey, std::string pText) {
    // Set even when the text equals the stored one; nothing here compares them.
    mDataChanged = true;
    mDataList.setString(std::move(pKey), std::move(pText));
}

std::string OneKeyDataSaver::getStringValue(const std::string& pKey, const std::string& pDefault) const {
    return mDataList.getString(pKey, pDefault);
}

void OneKeyDataSaver::commit() {
    if (!mDataChanged) return;
    saveContent();
    // The flag is cleared only after the backend reports success, so a failed write is repeated by
    // the next commit.
    if (mFileHandle->commit()) {
        mDataChanged = false;
    } else {
        eng::logError("saved data could not be written under " + mRootKey + "; the next save tries again");
    }
}

std::string OneKeyDataSaver::getFullDataContent() const {
    return mFileHandle->loadContent(mRootKey, "").value_or("");
}

void OneKeyDataSaver::loadContent() {
    mDataList.clearAll();
    forgetDropped();
    bool legacy = false;
    std::vector<SaveKey> pairs;
    // Each pass reads the backend again after it has gone back a generation, and replaces pairs,
    // legacy and paired, so nothing of a rejected text remains. It ends with a whole text or when
    // no earlier generation is left.
    for (;;) {
        const std::string text = getFullDataContent();
        bool paired = true;
        pairs = parseStoreText(text, legacy, paired);
        const char* damage = !paired                                       ? "its pairs do not pair up"
                             : !mFileHandle->verifyContent(mRootKey, text) ? "its checksum does not match"
                                                                           : nullptr;
        if (damage == nullptr) break;
        eng::logWarning("saved data under " + mRootKey + " is damaged: " + damage);
        const std::string reason = "the text under " + mRootKey + " is damaged: " + damage;
        if (!mFileHandle->restorePrevious(reason)) {
            // The damaged text is kept aside; what still pairs up is all there is, and the first
            // commit writes a whole text in its place.
            eng::logWarning("no good earlier generation of " + mRootKey + "; reading what pairs up");
            mDataChanged = true;
            break;
        }
    }
    // Goes straight to the list, since setStringValue would mark a freshly loaded saver as
    // changed.
    for (auto& pair : pairs)
        mDataList.setString(std::move(pair.a), std::move(pair.b));
    mNeedCompactData = legacy;
}

void OneKeyDataSaver::saveContent() {
    // Without a root group the flag stays set and every loaded pair is written, though already in
    // the comma form.
    if (mRootGroup != nullptr && mNeedCompactData) {
        // Keep only the keys the tree still uses. The switch is off so that
        // the root's own save does not commit from inside this commit.
        mNeedCompactData = false;
        // Emptied first so that keys no node writes any more disappear; the root's save below
        // fills the list again through setStringValue, which requires the tree to be attached to
        // this saver.
        mDataList.clearAll();
        const bool remembered = FunData::isEnableCommit();
        FunData::setCommitEnable(false);
        // Marks the whole tree dirty, because a save writes only dirty values and a clean one
        // would be lost with the emptied list.
        mRootGroup->setDataChanged(true);
        mRootGroup->save();
        FunData::setCommitEnable(remembered);
    }
    mFileHandle->saveContent(mRootKey, mDataList.formatContent());
}

void OneKeyDataSaver::saveTextContent(const std::string& pText) {
    // Goes to the backend only: the pairs in memory and the changed flag stay as they were, and a
    // later saveContent overwrites this text.
    mFileHandle->saveContent(mRootKey, pText);
}

std::string OneKeyDataSaver::getUncryptFullDataContent(const IEncryption* pEncryption) const {
    bool legacy = false;
    bool paired = true;
    std::string text;
    // Reads the backend's text, not the list in memory, so changes not yet saved do not show. With
    // a cipher, a key or value that does not decipher shows as empty; without one the pairs appear
    // as stored.
    for (const auto& pair : parseStoreText(getFullDataContent(), legacy, paired)) {
        if (pEncryption != nullptr) {
            text += pEncryption->decryptValue(pair.a).value_or("");
            text += ',';
            text += pEncryption->decryptValue(pair.b).value_or("");
        } else {
            text += pair.a + "," + pair.b;
        }
        text += ',';
    }
    return text;
}

std::vector<OneKeyDataSaver*>& DataSaverContainer::saversContainer() {
    // A local static is built on first use, so a saver created during static initialization can
    // already register. The pointers are borrowed; the destructor of each saver takes its own out.
    static std::vector<OneKeyDataSaver*> savers;
    return savers;
}

void DataSaverContainer::AddSaver(OneKeyDataSaver* pSaver) {
    saversContainer().push_back(pSaver);
}

void DataSaverContainer::RemoveSaver(OneKeyDataSaver* pSaver) {
    auto& savers = saversContainer();
    // Closes the gap without reordering, so the rest stay in creation order.
    savers.erase(std::remove(savers.begin(), savers.end(), pSaver), savers.end());
}

void DataSaverContainer::LogFullData() {
    for (const auto* saver : saversContainer()) {
        eng::logInfo("Key: " + saver->getRootKey() + " \nValue: " + saver->getFullDataContent());
    }
}
