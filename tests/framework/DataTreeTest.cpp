/*
 * Checks a tree of data nodes: how keys pass down it, which saves write and commit, what a reload
 * brings back, and how lookups, inserts and deletes behave. To store values, a test gives the root
 * a key and a saver and then calls save; both settings pass down to the children. A node finds its
 * stored value by its key, which is built from the ids on the way down, so a second tree with the
 * same ids can read what the first one wrote. Reading from the same saver checks the stored pairs,
 * while a new Store made from the file's content checks what was committed.
 */
#include "TestStore.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

using testing_store::Store;

namespace {

// Has a class name of its own, which the duplicate id error must report, and already holds id 1 so
// that a second one collides.
class InfoGroup : public DataGroup {
public:
    explicit InfoGroup(int pId) : DataGroup(pId) { addData(IntegerData::create(1)); }
};

// The sample tree: the root holds an integer with id 1 and default 7, and a group with id 3, which
// holds a string with id 2 and default "x". The pointers are those returned by addData; do not use
// one after its node has been deleted or cleared.
struct Tree {
    Tree() {
        leaf = root.addData(IntegerData::create(1, 7));
        group = root.addData(DataGroup::create(3));
        inner = group->addData(StringData::create(2, "x"));
    }
    DataGroup root{0};
    IntegerData* leaf;
    DataGroup* group;
    StringData* inner;
};

TEST(DataTree, KeyingCascadesAndLateChildrenAreKeyedAtOnce) {
    Tree t;
    EXPECT_FALSE(t.inner->hasKey());
    t.root.setKey("g0");
    EXPECT_EQ(t.leaf->getKey(), "g0.1");
    EXPECT_EQ(t.group->getKey(), "g0.3");
    // Each level adds a dot and its own id to the parent's key: g0, then g0.3, then g0.3.2.
    EXPECT_EQ(t.inner->getKey(), "g0.3.2");
    auto* late = t.group->addData(BoolData::create(9));
    EXPECT_EQ(late->getKey(), "g0.3.9");
    EXPECT_EQ(late->getParent(), t.group);
}

TEST(DataTree, GroupKeyHoldsItsChildCountAndAnEmptyGroupWritesNothing) {
    Store s;
    Tree t;
    auto* empty = t.root.addData(DataGroup::create(4));
    t.root.setKey("g0");
    t.root.setDataSaver(s.saver.get());
    t.root.save();
    IntegerData count(0);
    count.loadFromString(s.saver->getString("g0", ""));
    // The root's direct children are ids 1, 3 and 4. The string inside group 3 is not counted here
    // but in that group's own entry.
    EXPECT_EQ(count.getValue(), 3);
    count.loadFromString(s.saver->getString("g0.3", ""));
    EXPECT_EQ(count.getValue(), 1);
    // The fallback comes back, so no entry was written for the empty group.
    EXPECT_EQ(s.saver->getString(empty->getKey(), "absent"), "absent");
}

TEST(DataTree, NestedSavesCommitOnceAndALeafAloneCommitsAtOnce) {
    Store s;
    Tree t;
    t.root.setKey("g0");
    t.root.setDataSaver(s.saver.get());
    t.root.setDataChanged(true);
    t.root.save();
    EXPECT_EQ(s.file->commits, 1);
    // Saving a group holds back the commits of its children, so the switch must be on again
    // afterwards or later saves would not commit.
    EXPECT_TRUE(FunData::isEnableCommit());

    t.leaf->setValue(8).save();
    EXPECT_EQ(s.file->commits, 2);

    t.inner->setValue("y");
    t.group->save();
    EXPECT_EQ(s.file->commits, 3);

    t.root.save(); // nothing dirty: the saver is unchanged, so no commit
    EXPECT_EQ(s.file->commits, 3);
}

TEST(DataTree, UnkeyedNodeStaysDirtyUntilASaveAfterKeying) {
    Store s;
    Tree t;
    t.root.setDataSaver(s.saver.get());
    t.leaf->setValue(42);
    t.root.save();
    // Without a key there is nowhere to write. The change stays marked, so the save after keying
    // still picks up the 42.
    EXPECT_TRUE(t.leaf->isDataChanged());
    EXPECT_TRUE(s.saver->getPairs().pairs().empty());

    t.root.setKey("g0");
    t.root.save();
    EXPECT_FALSE(t.leaf->isDataChanged());
    Tree reloaded;
    reloaded.root.setKey("g0");
    reloaded.root.setDataSaver(s.saver.get());
    reloaded.root.load();
    EXPECT_EQ(reloaded.leaf->getValue(), 42);
}

TEST(DataTree, DeletedGroupReloadsWithDefaults) {
    Store s;
    Tree t;
    t.root.setKey("g0");
    t.root.setDataSaver(s.saver.get());
    t.leaf->setValue(1);
    t.inner->setValue("changed");
    t.root.save();
    t.group->deleteData();
    EXPECT_EQ(t.group->size(), 0);
    t.root.save();

    // Starts from the committed file, so "x" below is the default of a fresh node and the deleted
    // "changed" is really gone.
    Store again(s.file->content);
    Tree fresh;
    fresh.root.setKey("g0");
    fresh.root.setDataSaver(again.saver.get());
    fresh.root.load();
    EXPECT_EQ(fresh.inner->getValue(), "x");
    EXPECT_EQ(fresh.leaf->getValue(), 1);
}

TEST(DataTree, LookupsAnswerNullForWrongTypeAndStopAtTheFirstIdMatch) {
    Tree t;
    // Id 1 exists but is an integer, so the lookup ends there with null.
    EXPECT_EQ(t.root.getDataById<StringData>(1), nullptr);
    EXPECT_EQ(t.root.getDataById<IntegerData>(1), t.leaf);
    EXPECT_EQ(t.root.getDataByIndex<DataGroup>(1), t.group);
    // The root has two children, so index 2 is just past the end. Both this and a negative index
    // give null, not an error.
    EXPECT_EQ(t.root.getDataByIndex<FunData>(2), nullptr);
    EXPECT_EQ(t.root.getDataByIndex<FunData>(-1), nullptr);
    EXPECT_EQ(t.root.GetChildren<IntegerData>().size(), 1u);
    EXPECT_EQ(DataGroup(5).GetRandomChild<FunData>(), nullptr);
}

TEST(DataTree, InsertAtZeroComesFirstInSaveOrder) {
    Store s;
    DataGroup root(0);
    root.addData(IntegerData::create(1, 1));
    // Both values are changed so that both children are dirty and get written.
    root.insertData(0, IntegerData::create(2, 2))->setValue(5);
    root.getDataById<IntegerData>(1)->setValue(6);
    root.setKey("g0");
    root.setDataSaver(s.saver.get());
    root.save();
    const auto& pairs = s.saver->getPairs().pairs();
    ASSERT_EQ(pairs.size(), 3u);
    // Keys are stored encrypted, so they are decrypted before comparing. The group's own entry
    // comes first, then its children in list order.
    EXPECT_EQ(s.saver->decrypt(pairs[0].a), "g0");
    EXPECT_EQ(s.saver->decrypt(pairs[1].a), "g0.2");
    EXPECT_EQ(s.saver->decrypt(pairs[2].a), "g0.1");
}

TEST(DataTree, DuplicateIdFailsWithTheClassNamesAndLeavesTheGroupUnchanged) {
    InfoGroup info(1);
    try {
        info.addData(IntegerData::create(1));
        FAIL() << "no error";
    } catch (const DuplicateIdError& e) {
        // The message names insertData although addData was called, and gives the classes of both
        // the group and the rejected child.
        EXPECT_STREQ(e.what(), "InfoGroup.insertData(IntegerData): id 1 is already used.");
    }
    EXPECT_EQ(info.size(), 1);

    DataGroup plain(0);
    plain.addData(DataGroup::create(2));
    // Ids are unique within a group whatever the type, so a list cannot take the id of a group.
    EXPECT_THROW(plain.insertData(0, ListStringData::create(2)), DuplicateIdError);
    try {
        plain.addData(ListStringData::create(2));
    } catch (const DuplicateIdError& e) {
        EXPECT_STREQ(e.what(), "DataGroup.insertData(ListStringData): id 2 is already used.");
    }
}

TEST(DataTree, InsertBeyondTheSizeIsRefused) {
    DataGroup root(0);
    root.addData(IntegerData::create(1));
    // The index may be at most the current size. With one child, 2 is refused with null and 1
    // appends.
    EXPECT_EQ(root.insertData(2, IntegerData::create(2)), nullptr);
    EXPECT_EQ(root.size(), 1);
    EXPECT_NE(root.insertData(1, IntegerData::create(3)), nullptr);
    EXPECT_EQ(root.getDataByIndex<FunData>(1)->getId(), 3);
}

TEST(DataTree, DeleteByIdBlanksTheStoredValueAndRemovesTheChild) {
    Store s;
    Tree t;
    t.root.setKey("g0");
    t.root.setDataSaver(s.saver.get());
    t.leaf->setValue(99);
    t.root.save();
    t.root.deleteDataById(1);
    EXPECT_FALSE(t.root.containsId(1));
    // The fallback "gone" is not returned, so the key is still stored and only its value was
    // blanked.
    EXPECT_EQ(s.saver->getString("g0.1", "gone"), "");
}

TEST(DataTree, ClearKeepsStoredValuesForARebuild) {
    Store s;
    Tree t;
    t.root.setKey("g0");
    t.root.setDataSaver(s.saver.get());
    t.leaf->setValue(31);
    t.root.save();
    t.root.Clear();
    EXPECT_EQ(t.root.size(), 0);
    // The new node takes its key g0.1 and the saver from the root as it is added, so load finds
    // the 31 that Clear left in place.
    auto* rebuilt = t.root.addData(IntegerData::create(1, 0));
    rebuilt->load();
    EXPECT_EQ(rebuilt->getValue(), 31);
}

} // namespace
