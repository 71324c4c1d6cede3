/*
 * Checks the key-value store behind the profile at two levels: the text a saver hands to its
 * backend, and the cipher that encodes each key and value in it. The store tests give an in-memory
 * backend a starting text or none, let the saver parse it, change values directly or through a
 * data tree, and compare the result. Changes reach the backend only on commit, so a test commits
 * before it reads the backend's content. The cipher tests mostly call the encryption and Base64
 * code directly; the last one damages a stored text and loads a whole tree from it.
 */
#include "TestStore.h"

#include <gtest/gtest.h>

using testing_store::CountingFile;
using testing_store::Store;

namespace {

std::string b64(const std::string& pText) {
    return vt_base64::encode(std::span(reinterpret_cast<const uint8_t*>(pText.data()), pText.size()));
}

// A store whose cipher has an empty key table: values are the Base64 of the plain text.
struct PlainStore {
    // The saver takes ownership of the backend, so the raw pointer is taken before the move and is
    // valid only as long as the saver lives.
    explicit PlainStore(std::optional<std::string> pText = std::nullopt) {
        auto backend = std::make_unique<CountingFile>();
        backend->content = std::move(pText);
        file = backend.get();
        saver = OneKeyDataSaver::create("gS", std::move(backend));
        saver->setDataEncryption(GameEncryption::create(std::make_shared<KeyTable>()));
    }
    std::unique_ptr<OneKeyDataSaver> saver;
    CountingFile* file = nullptr;
};

TEST(StoreText, PairsAreCommaSeparatedAndEmptyValuesLeaveEmptyFields) {
    PlainStore s;
    s.saver->setString("a", "x");
    s.saver->setString("b", "");
    s.saver->setString("c", "y");
    s.saver->setString("d", "");
    s.saver->commit();
    // In full this is "YQ==,eA==,Yg==,,Yw==,eQ==,ZA==,": an empty value leaves nothing after its
    // key's comma, so the last pair ends the text with one.
    EXPECT_EQ(*s.file->content, b64("a") + "," + b64("x") + "," + b64("b") + ",," + b64("c") + "," +
                                    b64("y") + "," + b64("d") + ",");
    EXPECT_EQ(s.file->commits, 1);
    s.saver->commit();
    EXPECT_EQ(s.file->commits, 1) << "a commit with no change does nothing";
}

TEST(StoreText, ReadingDropsAnOddLastPieceAndKeepsFirstWritePositions) {
    // Three pieces make one whole pair, a and x; the key b has no value and is dropped, so reading
    // it gives the default.
    PlainStore s(b64("a") + "," + b64("x") + "," + b64("b"));
    EXPECT_EQ(s.saver->getString("a", "-"), "x");
    EXPECT_EQ(s.saver->getString("b", "-"), "-");
    ASSERT_EQ(s.saver->getPairs().pairs().size(), 1u);

    s.saver->setString("c", "1");
    s.saver->setString("a", "2");
    s.saver->setString("c", "3");
    s.saver->commit();
    // Writing a key again replaces its value in place: a stays first although c was set before it,
    // and c keeps its position with the later value 3.
    EXPECT_EQ(*s.file->content, b64("a") + "," + b64("2") + "," + b64("c") + "," + b64("3"));
}

TEST(StoreText, EmptyOrMissingTextIsAFirstStart) {
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        Store s(text);
        EXPECT_TRUE(s.saver->getPairs().pairs().empty());
    }
    auto temp = OneKeyDataSaver::create("gS1", TempFileData::create());
    EXPECT_TRUE(temp->getPairs().pairs().empty());
    EXPECT_EQ(TempFileData().loadContent("k", "d"), std::nullopt);
}

TEST(StoreText, LegacyJsonIsReadAndRewrittenInTheCommaForm) {
    const std::string legacy = "{\"data\":[{\"a\":\"" + b64("k1") + "\",\"b\":\"" + b64("v1") +
                               "\"},{\"a\":\"" + b64("k2") + "\",\"b\":\"\"}]}";
    PlainStore s(legacy);
    // The old form is only marked for rewriting here. A commit without a change leaves the text
    // alone, and the first real change rewrites all pairs, including k2 with its empty value.
    EXPECT_TRUE(s.saver->needsCompaction());
    EXPECT_EQ(s.saver->getString("k1", "-"), "v1");
    EXPECT_EQ(s.saver->getString("k2", "-"), "");
    s.saver->commit();
    EXPECT_EQ(*s.file->content, legacy) << "unchanged: nothing is written";
    s.saver->setString("k3", "v3");
    s.saver->commit();
    EXPECT_EQ(*s.file->content,
              b64("k1") + "," + b64("v1") + "," + b64("k2") + ",," + b64("k3") + "," + b64("v3"));
}

TEST(StoreText, DamagedLegacyJsonReadsAsNoPairs) {
    PlainStore s("{\"data\":[{\"a\":");
    EXPECT_TRUE(s.saver->getPairs().pairs().empty());
    PlainStore wrong("{\"data\":7}");
    EXPECT_TRUE(wrong.saver->getPairs().pairs().empty());
}

// Rewriting a legacy text with a root set collects the keys from the tree, so old.9, which no node
// owns, disappears. Without a root, as in the legacy test above, the old pairs are carried over.
TEST(StoreText, CompactionWithARootKeepsOnlyTheTreesKeys) {
    const std::string legacy = "{\"data\":[{\"a\":\"" + b64("old.9") + "\",\"b\":\"" + b64("x") + "\"}]}";
    PlainStore s(legacy);
    DataGroup root(0);
    root.addData(BoolData::create(1, true));
    root.setKey("g0");
    root.setDataSaver(s.saver.get());
    s.saver->setRootData(&root);
    root.getDataById<BoolData>(1)->setValue(false);
    root.save();
    EXPECT_EQ(s.file->commits, 1);
    EXPECT_FALSE(s.saver->needsCompaction());
    EXPECT_EQ(s.saver->getString("old.9", "gone"), "gone");
    EXPECT_EQ(s.saver->getString("g0.1", "-"), "0");
}

TEST(StoreText, DebugViewDeciphersBothForms) {
    const std::string comma = b64("k") + "," + b64("v") + "," + b64("e") + ",";
    const std::string legacy = "{\"data\":[{\"a\":\"" + b64("k") + "\",\"b\":\"" + b64("v") + "\"}]}";
    const GameEncryption plain(std::make_shared<KeyTable>());
    // Every deciphered piece is followed by a comma. The text has four pieces, k, v, e and an
    // empty one, hence the two commas at the end.
    EXPECT_EQ(PlainStore(comma).saver->getUncryptFullDataContent(&plain), "k,v,e,,");
    EXPECT_EQ(PlainStore(legacy).saver->getUncryptFullDataContent(&plain), "k,v,");
    EXPECT_EQ(PlainStore("").saver->getUncryptFullDataContent(&plain), "");
}

TEST(StoreText, AFailedBackendCommitIsWrittenByTheNextCommit) {
    Store s;
    s.file->commitSucceeds = false;
    s.saver->setString("g0.1", "1,1");
    s.saver->commit();
    // The change flag must survive a failed commit, or the next commit would see nothing to do and
    // the value would be lost. The count of 2 includes the failed attempt.
    EXPECT_TRUE(s.saver->isDataChanged());
    s.file->commitSucceeds = true;
    s.saver->commit();
    EXPECT_FALSE(s.saver->isDataChanged());
    EXPECT_EQ(s.file->commits, 2);
}

TEST(StoreText, TempCopySharesRootKeyAndCipher) {
    Store s;
    auto temp = OneKeyDataSaver::createTemp(*s.saver);
    EXPECT_EQ(temp->getRootKey(), "gS");
    EXPECT_EQ(temp->getDataEncryption(), s.saver->getDataEncryption());
    s.saver->setString("g01.1", "hello");
    s.saver->commit();
    temp->saveTextContent(*s.file->content);
    temp->loadTextContent();
    EXPECT_EQ(temp->getString("g01.1", "-"), "hello");
}

TEST(StoreText, ContainerListsLiveSaversOnly) {
    // Savers from elsewhere may be registered already, so the test compares with the size before
    // rather than with fixed numbers.
    const size_t before = DataSaverContainer::saversContainer().size();
    {
        Store s;
        EXPECT_EQ(DataSaverContainer::saversContainer().size(), before + 1);
        EXPECT_EQ(DataSaverContainer::saversContainer().back(), s.saver.get());
    }
    EXPECT_EQ(DataSaverContainer::saversContainer().size(), before);
}

TEST(Cipher, RollingKeyAddsThePassIndexByte) {
    const KeyTable key = {0x01, 0x02, 0x04};
    // Zero bytes turn into the key stream itself. "Adds" means XOR: pass 1 starts with 01 ^ 02 =
    // 03 and pass 2 with 01 ^ 04 = 05.
    std::vector<uint8_t> bytes(8, 0);
    GameEncryption::xorBytes(bytes, key);
    // Pass 0 plain key; pass 1 adds key[1]; pass 2 adds key[2].
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x01, 0x02, 0x04, 0x03, 0x00, 0x06, 0x05, 0x06}));
    GameEncryption::xorBytes(bytes, key);
    EXPECT_EQ(bytes, std::vector<uint8_t>(8, 0)) << "its own inverse";

    const auto& table = *testing_store::shippedSettings().profileKeyTable;
    std::vector<uint8_t> longer(table.size() + 1, 0);
    GameEncryption::xorBytes(longer, table);
    EXPECT_EQ(longer[table.size()], table[0] ^ table[1]);
}

TEST(Cipher, EmptyKeyTableStoresBase64OfThePlainText) {
    const GameEncryption plain(std::make_shared<KeyTable>());
    EXPECT_EQ(plain.encryptValue("g0.1"), "ZzAuMQ==");
    EXPECT_EQ(plain.encryptValue(""), "");
    EXPECT_EQ(plain.decryptValue(""), "");
    EXPECT_EQ(GameEncryption(nullptr).encryptValue("ab"), "YWI=");
}

// Pinned: a change of the shipped key table or of the cipher makes old profiles unreadable.
TEST(Cipher, ShippedProfileTableGivesThePinnedCiphertext) {
    const auto cipher = testing_store::profileCipher();
    // XOR keeps the length, so six bytes give eight characters without padding and seven give
    // twelve ending in two padding signs.
    EXPECT_EQ(cipher->encryptValue("g0.1.0"), "Do5SY5yt");
    EXPECT_EQ(cipher->encryptValue("123,456"), "WIxPfoaoKw==");
    EXPECT_EQ(cipher->decryptValue(cipher->encryptValue("KNIGHT ÉLAN")), "KNIGHT ÉLAN");
}

TEST(Cipher, Base64OfEveryLengthAndEveryTwelveBitGroup) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors)
        EXPECT_EQ(b64(plain), encoded) << plain;
    EXPECT_EQ(b64("\xFF\xFF\xFE"), "///+");

    // Groups i and 4095 - i in turn: every 12-bit value in both halves of a quad.
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < 4096; ++i) {
        // For i = 1 the group is 0x001FFE, whose six-bit parts 0, 1, 63 and 62 encode as "AB/+".
        const uint32_t v = (i << 12) | (4095 - i);
        bytes.insert(bytes.end(),
                     {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    }
    const std::string text = vt_base64::encode(bytes);
    ASSERT_EQ(text.size(), 4096u * 4);
    EXPECT_EQ(text.substr(0, 8), "AA//AB/+");
    EXPECT_EQ(vt_base64::decode(text), bytes);
}

TEST(Cipher, BadBase64AndBadUtf8DoNotDecipher) {
    const auto cipher = testing_store::profileCipher();
    // In order: signs outside the alphabet, a length that is no multiple of four, padding before
    // data, too much padding, data after padding, and a space.
    for (const char* bad : {"!!!!", "abc", "ab=c", "a===", "YQ==YQ==", "Y Q="}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(cipher->decryptValue(bad), std::nullopt);
    }
    const GameEncryption plain(std::make_shared<KeyTable>());
    // The Base64 is valid here, so the UTF-8 check must refuse these: a byte that never occurs, an
    // overlong form, a surrogate, a cut sequence and a code point above U+10FFFF.
    for (const char* bytes : {"\xFF", "\xC0\x80", "\xED\xA0\x80", "\xE2\x82", "\xF4\x90\x80\x80"}) {
        EXPECT_EQ(plain.decryptValue(b64(bytes)), std::nullopt);
    }
    EXPECT_EQ(plain.decryptValue(b64("\xE2\x82\xAC")), "\xE2\x82\xAC");
}

TEST(Cipher, AValueThatDoesNotDecipherKeepsItsDefaultAndTheLoadGoesOn) {
    Store s;
    testing_store::ProfileTree written;
    written.attachAndLoad(*s.saver);
    written.fillSample();
    written.save();
    // Damage the gold value in place; keep every other pair.
    std::string text = *s.file->content;
    const std::string goldKey = s.saver->encrypt("g0.1.0");
    const size_t at = text.find(goldKey + ",");
    ASSERT_NE(at, std::string::npos);
    // The extra sign goes in front of the value, right after its key's comma. It is outside the
    // Base64 alphabet, so this value fails, while the separators and therefore all other pairs
    // stay as they were.
    text.insert(at + goldKey.size() + 1, 1, '!');

    Store damaged(text);
    testing_store::ProfileTree loaded;
    loaded.attachAndLoad(*damaged.saver);
    EXPECT_EQ(loaded.wallet->gold->getValue(), 100);
    EXPECT_EQ(loaded.wallet->gems->getValue(), -9876543210LL);
    EXPECT_EQ(loaded.name->getValue(), "KNIGHT ÉLAN");
}

} // namespace
