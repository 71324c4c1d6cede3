// The object store stand-in: answers in later frames and in request order, the size caps, injected
// failures, and object paths that cannot leave the bucket's folder.
#include "sdk/ObjectStoreSdk.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Request = ObjectStoreSdk::Request;

TEST(ObjectStoreSdk, AnswersComeInALaterFrameInTheOrderAsked) {
    testkit::HeadlessEngine e;
    ObjectStoreSdk& store = ObjectStoreSdk::of(e.engine());
    const StorageReference object = store.reference("vtstore://bucket").child("data0").child("a_1");
    std::vector<std::string> heard;
    // The callbacks hold references to locals of the test and run inside runFrames, so heard and e
    // must outlive the frame that delivers the answers.
    store.putBytes(object, "payload", {{"record", "3"}}, [&](const StorageResult& r) {
        heard.push_back(r.ok ? "put " + r.metadata.custom.at("record") : "put failed");
        EXPECT_EQ(r.metadata.updatedMillis, e.engine().clock().wallMillis());
        EXPECT_EQ(r.metadata.sizeBytes, 7);
    });
    // Asked before the upload has been answered, the download still finds its bytes, because
    // requests take effect in the order they were made.
    store.getBytes(object, 100,
                   [&](const StorageResult& r) { heard.push_back(r.ok ? "get " + r.bytes : "get failed"); });
    store.checkDependencies([&](DependencyStatus s) {
        heard.push_back(s == DependencyStatus::Available ? "available" : "unavailable");
    });
    EXPECT_TRUE(heard.empty());
    e.runFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"put 3", "get payload", "available"}));
    EXPECT_EQ(store.requestCount(Request::Upload), 1);
    EXPECT_EQ(store.requestCount(Request::Download), 1);
    EXPECT_EQ(store.requestCount(Request::Dependencies), 1);

    // Caps, injected failures and a missing object, each with its own code.
    struct Case {
        const char* name;
        std::function<void(ObjectStoreSdk::Callback)> ask;
        int code;
    } cases[] = {
        {"download over its cap", [&](auto pDone) { store.getBytes(object, 6, std::move(pDone)); },
         ObjectStoreSdk::ERROR_TOO_LARGE},
        {"upload over the store's cap",
         [&](auto pDone) {
             // The cap of 4 refuses the 5 bytes of "12345" and stays in force for the cases after
             // it. They only read metadata, so it does not reach them; an upload added below would
             // meet it.
             store.setMaxObjectBytes(4);
             store.putBytes(object, "12345", {}, std::move(pDone));
         },
         ObjectStoreSdk::ERROR_TOO_LARGE},
        {"injected failure",
         [&](auto pDone) {
             // The injected failure is spent on the next metadata request. The case after this one
             // asks for metadata too and must get its own code, not this one.
             store.failNext(Request::Metadata, ObjectStoreSdk::ERROR_UNKNOWN);
             store.getMetadata(object, std::move(pDone));
         },
         ObjectStoreSdk::ERROR_UNKNOWN},
        {"missing object", [&](auto pDone) { store.getMetadata(object.child("none"), std::move(pDone)); },
         ObjectStoreSdk::ERROR_OBJECT_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty until the callback runs, so a request that is never answered fails the assertion
        // below instead of passing with a stale result.
        std::optional<StorageResult> result;
        c.ask([&](const StorageResult& r) { result = r; });
        e.runFrames(1);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->ok);
        EXPECT_TRUE(result->hasError(c.code));
    }
    EXPECT_EQ(store.readObject(object), "payload"); // the refused upload left it alone
}

TEST(ObjectStoreSdk, NoObjectPathLeavesTheBucketsFolder) {
    testkit::HeadlessEngine e;
    ObjectStoreSdk& store = ObjectStoreSdk::of(e.engine());
    const std::filesystem::path outside = store.root().parent_path() / "vt_escape_probe";
    // Leftovers of an earlier run would make the later exists checks fail although nothing was
    // written now.
    std::filesystem::remove_all(outside);
    const StorageReference bucket = store.reference("vtstore://bucket");
    // Besides climbing out with "..", the list covers an empty path, empty and "." segments, an
    // absolute path, blanks and control characters. The explicit length of 5 keeps the NUL and the
    // x after it; without it the string would end at "nul", an ordinary name.
    for (const std::string& path :
         std::vector<std::string>{"", "../vt_escape_probe", "data0/../../vt_escape_probe", "a//b", "a/./b",
                                  "/abs", "a b", "tab\t", std::string("nul\0x", 5)}) {
        SCOPED_TRACE(path);
        // Built directly from its two fields, not through child, so the raw path reaches the
        // store's own check.
        const StorageReference object{bucket.bucket, path};
        // Both ways in must refuse: the direct write by returning false at once, the request with
        // an error code in a later frame.
        EXPECT_FALSE(store.writeObject(object, "x", {}, 1));
        std::optional<StorageResult> result;
        store.putBytes(object, "x", {}, [&](const StorageResult& r) { result = r; });
        e.runFrames(1);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->hasError(ObjectStoreSdk::ERROR_INVALID_PATH));
    }
    EXPECT_FALSE(std::filesystem::exists(outside));

    // A bucket address is only a folder name, whatever it holds.
    const StorageReference sneaky = store.reference("../../vt_escape_probe").child("obj");
    // Here the dots are in the bucket address, not in the object path, so the write succeeds and
    // the object can be read back, but inside the store's root.
    ASSERT_TRUE(store.writeObject(sneaky, "x", {}, 1));
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_EQ(store.readObject(sneaky), "x");
}

} // namespace
