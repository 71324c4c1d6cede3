// Controller files: validation messages, overrides, reading from disk.
#include "engine/anim/ControllerLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace eng::anim {
namespace {

namespace fs = std::filesystem;

// Checks how controller text turns into a Controller or an error: full documents through
// parseController(), changes to an existing controller through parseOverride(), and files together
// with the base they name through loadController(). Each returns a LoadResult, whose controller
// may be used only after ok() has been tested; otherwise its error names the source and the entry
// at fault. This document is the sound starting point that the overrides are applied to, so their
// tests depend on its order: clip 0 is idle and clip 1 is attack.
constexpr const char* BASE = R"({
  "parameters": [{"name": "attack", "type": "bool"}, {"name": "kind", "type": "float"}],
  "clips": [{"name": "idle", "length": 1, "loop": true},
            {"name": "attack", "length": 0.8, "events": [{"time": 0.5, "name": "fire"}]}],
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Attack", "clip": "attack"}],
  "transitions": [{"from": "Idle", "to": "Attack", "conditions": [{"param": "attack", "op": "true"}]}]
})";

// The message is searched for inside the error, so a case may leave out the file name or quote
// just the part that matters.
struct BadCase {
    const char* name;
    const char* json;
    const char* message; // expected part of the error
};

TEST(ControllerLoader, RejectsBadControllersNamingFileAndEntry) {
    // Entries are named by list, index and, once known, name. Event indexes follow the order in
    // the file: the event at -0.01 is reported as events[1], although by time it would come first.
    // The document with the unknown parameter type has no states either, so the fault in the
    // parameter has to be the one reported. The last case holds a "base" entry, which this
    // function cannot resolve, as it gets nothing but the text.
    const BadCase cases[] = {
        {"not JSON", R"({"states": [)", "test.json: not valid JSON"},
        {"not an object", R"([1, 2])", "test.json: document: must be an object"},
        {"no state", R"({"clips": []})", "test.json: states: no state"},
        {"unknown state in a transition",
         R"({"clips": [{"name": "c", "length": 1}], "states": [{"name": "A", "clip": "c"}],
             "transitions": [{"from": "A", "to": "Runn"}]})",
         "test.json: transitions[0].to: unknown state \"Runn\""},
        {"unknown from state",
         R"({"clips": [{"name": "c", "length": 1}], "states": [{"name": "A", "clip": "c"}],
             "transitions": [{"from": "Nope", "to": "A"}]})",
         "transitions[0].from: unknown state \"Nope\""},
        {"duplicate state",
         R"({"clips": [{"name": "c", "length": 1}], "states": [{"name": "A", "clip": "c"}, {"name": "A", "clip": "c"}]})",
         "test.json: states[1] \"A\": duplicate name"},
        {"duplicate clip",
         R"({"clips": [{"name": "c", "length": 1}, {"name": "c", "length": 2}], "states": [{"name": "A", "clip": "c"}]})",
         "test.json: clips[1] \"c\": duplicate name"},
        {"duplicate parameter",
         R"({"parameters": [{"name": "x", "type": "bool"}, {"name": "x", "type": "int"}],
             "clips": [{"name": "c", "length": 1}], "states": [{"name": "A", "clip": "c"}]})",
         "test.json: parameters[1] \"x\": duplicate name"},
        {"event after the end",
         R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 1.5, "name": "hit"}]}],
             "states": [{"name": "A", "clip": "c"}]})",
         "test.json: clips[0] \"c\".events[0] \"hit\": time must lie in [0, 1]"},
        {"event before the start",
         R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 0.2, "name": "a"}, {"time": -0.01, "name": "b"}]}],
             "states": [{"name": "A", "clip": "c"}]})",
         "clips[0] \"c\".events[1] \"b\": time must lie in [0, 1]"},
        {"event without a name",
         R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 0.2}]}], "states": [{"name": "A", "clip": "c"}]})",
         "clips[0] \"c\".events[0]: missing \"name\""},
        {"clip of length 0",
         R"({"clips": [{"name": "c", "length": 0}], "states": [{"name": "A", "clip": "c"}]})",
         "clips[0] \"c\": length must be above 0 seconds"},
        {"length not a number",
         R"({"clips": [{"name": "c", "length": "long"}], "states": [{"name": "A", "clip": "c"}]})",
         "clips[0] \"c\".length: must be a number"},
        {"unknown clip in a state",
         R"({"clips": [{"name": "c", "length": 1}], "states": [{"name": "A", "clip": "d"}]})",
         "states[0] \"A\".clip: unknown clip \"d\""},
        {"unknown parameter type", R"({"parameters": [{"name": "x", "type": "double"}]})",
         "parameters[0] \"x\".type: unknown type \"double\""},
        {"bool default not 0 or 1",
         R"({"parameters": [{"name": "x", "type": "bool", "default": 2}],
             "clips": [{"name": "c", "length": 1}], "states": [{"name": "A", "clip": "c"}]})",
         "parameters[0] \"x\": default must be 0 or 1"},
        {"unknown parameter in a condition",
         R"({"clips": [{"name": "c", "length": 1}], "states": [{"name": "A", "clip": "c"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "die", "op": "true"}]}]})",
         "transitions[0].conditions[0].param: unknown parameter \"die\""},
        {"comparison that does not fit the type",
         R"({"parameters": [{"name": "b", "type": "bool"}], "clips": [{"name": "c", "length": 1}],
             "states": [{"name": "A", "clip": "c"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "b", "op": "==", "value": 1}]}]})",
         "transitions[0].conditions[0]: comparison does not fit bool parameter \"b\""},
        {"comparison without a value",
         R"({"parameters": [{"name": "i", "type": "int"}], "clips": [{"name": "c", "length": 1}],
             "states": [{"name": "A", "clip": "c"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "i", "op": ">"}]}]})",
         "transitions[0].conditions[0]: missing \"value\""},
        {"any-state transition with an exit time",
         R"({"parameters": [{"name": "b", "type": "bool"}], "clips": [{"name": "c", "length": 1}],
             "states": [{"name": "A", "clip": "c"}],
             "transitions": [{"from": "*", "to": "A", "exitTime": 1, "conditions": [{"param": "b", "op": "true"}]}]})",
         "transitions[0]: a transition from any state cannot have an exit time"},
        {"any-state transition without a condition",
         R"({"clips": [{"name": "c", "length": 1}], "states": [{"name": "A", "clip": "c"}],
             "transitions": [{"from": "*", "to": "A"}]})",
         "transitions[0]: a transition from any state needs a condition"},
        {"motions selected by a bool",
         R"({"parameters": [{"name": "b", "type": "bool"}], "clips": [{"name": "c", "length": 1}],
             "states": [{"name": "A", "select": "b", "motions": [{"threshold": 0, "clip": "c"}]}]})",
         "states[0] \"A\": select parameter \"b\" is not a float"},
        {"unknown default state",
         R"({"clips": [{"name": "c", "length": 1}], "states": [{"name": "A", "clip": "c"}], "defaultState": "B"})",
         "defaultState: unknown state \"B\""},
        {"an override read as a controller", R"({"base": "soldier.json"})", "an override needs its base"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is only the name used in messages; nothing is read from disk here.
        const LoadResult r = parseController(c.json, "test.json");
        EXPECT_FALSE(r.ok());
        // Prints the real error on failure, which shows at once whether the wording or the entry
        // differs.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

TEST(ControllerLoader, ReadsAWellFormedController) {
    const LoadResult r = parseController(BASE, "base.json");
    // Ends the test on failure, since the next line dereferences the controller.
    ASSERT_TRUE(r.ok()) << r.error;
    const Controller& c = *r.controller;
    // The document names no default state, so the first in the list is used.
    EXPECT_EQ(c.states[c.defaultState].name, "Idle");
    EXPECT_FLOAT_EQ(c.clipLength("attack"), 0.8f);
    // An unknown clip gives 0, which no real clip can have, because lengths must be above 0.
    EXPECT_EQ(c.clipLength("none"), 0.0f);
    // findClip() gives an index into clips. The size is asserted because the next line reads
    // element 0.
    ASSERT_EQ(c.clips[c.findClip("attack")].events.size(), 1u);
    EXPECT_EQ(c.clips[c.findClip("attack")].events[0].name, "fire");
    // The clip does not mention "loop", and leaving it out means playing once.
    EXPECT_FALSE(c.clips[c.findClip("attack")].loop);
}

TEST(ControllerLoader, OverrideChangesClipsAndStatesOfACopy) {
    const LoadResult base = parseController(BASE, "base.json");
    ASSERT_TRUE(base.ok()) << base.error;
    // Covers the different kinds of change at once: a new parameter, new values for a clip that
    // exists, a new clip, and a state that now picks between two clips by the new parameter. The
    // state entry can name "Blend" and "attack_skill" only because both are added before states
    // are resolved.
    const LoadResult r = parseOverride(R"({
      "parameters": [{"name": "Blend", "type": "float"}],
      "clips": [{"name": "attack", "length": 1.2, "events": [{"time": 0.3, "name": "fire"}, {"time": 0.1, "name": "slam"}]},
                {"name": "attack_skill", "length": 1.5}],
      "states": [{"name": "Attack", "select": "Blend",
                  "motions": [{"threshold": 0, "clip": "attack"}, {"threshold": 1, "clip": "attack_skill"}]}]
    })",
                                       "unit_7.json", *base.controller);
    ASSERT_TRUE(r.ok()) << r.error;
    const Controller& c = *r.controller;
    EXPECT_FLOAT_EQ(c.clipLength("attack"), 1.2f);
    const auto& events = c.clips[c.findClip("attack")].events;
    // The two given events replace the base's single one; they are not added to it.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "slam"); // sorted by time
    EXPECT_FLOAT_EQ(c.clipLength("attack_skill"), 1.5f);
    // The single clip of the base state has given way to the two motions.
    EXPECT_EQ(c.states[c.findState("Attack")].motions.size(), 2u);
    // An override cannot touch transitions, so the one from Idle to Attack comes over unchanged.
    EXPECT_EQ(c.transitions.size(), 1u);
    // The base can be shared by several overrides, so changes must go to a copy.
    EXPECT_FLOAT_EQ(base.controller->clipLength("attack"), 0.8f); // base untouched

    // Names a clip with a new length only, to see what happens to the parts left out.
    const LoadResult lengthOnly =
        parseOverride(R"({"clips": [{"name": "attack", "length": 0.5}]})", "u.json", *base.controller);
    ASSERT_TRUE(lengthOnly.ok()) << lengthOnly.error;
    // Index 1 is still attack, because a changed clip keeps its place in the list.
    EXPECT_EQ(lengthOnly.controller->clips[1].events.size(), 1u); // events kept when not given
}

TEST(ControllerLoader, RejectsBadOverrides) {
    const LoadResult base = parseController(BASE, "base.json");
    // The cases below dereference the base controller, so a failure here has to end the test.
    ASSERT_TRUE(base.ok()) << base.error;
    // A clip that exists in the base is named by its place there: attack is the first entry of its
    // override but is reported as clips[1]. Entries that match nothing in the base, such as "Fly"
    // and "fly", are named by their place in the override. A new clip has to bring a length, as
    // there is none to inherit.
    const BadCase cases[] = {
        {"transitions", R"({"transitions": []})", "unit.json: transitions: cannot be changed by an override"},
        {"parameter already there", R"({"parameters": [{"name": "attack", "type": "bool"}]})",
         "unit.json: parameters[0] \"attack\": already in the base"},
        {"unknown state", R"({"states": [{"name": "Fly", "clip": "idle"}]})",
         "unit.json: states[0] \"Fly\": unknown state \"Fly\""},
        {"new clip without length", R"({"clips": [{"name": "fly"}]})",
         "unit.json: clips[0] \"fly\": missing \"length\""},
        {"event out of range", R"({"clips": [{"name": "attack", "events": [{"time": 2, "name": "fire"}]}]})",
         "unit.json: clips[1] \"attack\".events[0] \"fire\": time must lie in [0, 1]"},
        {"state to an unknown clip", R"({"states": [{"name": "Idle", "clip": "fly"}]})",
         "unknown clip \"fly\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one base, and a rejected override must leave it as it was for the next.
        const LoadResult r = parseOverride(c.json, "unit.json", *base.controller);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

// Gives each test a directory of its own under the system's temp path, with a units folder for
// overrides kept one level below their base.
class ControllerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The name of the running test is part of the path, so the tests of this fixture do not
        // see each other's files.
        mDir = fs::temp_directory_path() /
               ("vt_anim_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that broke off before TearDown may have left. A directory that does
        // not exist is no error for remove_all. Leftover files could otherwise be picked up by a
        // test that expects them to be absent.
        fs::remove_all(mDir);
        fs::create_directories(mDir / "units");
    }
    void TearDown() override { fs::remove_all(mDir); }
    void write(const fs::path& pName, std::string_view pText) {
        // Binary mode writes the text byte for byte. The stream is a temporary and is closed at
        // the end of the statement, so the file is complete before it is loaded. It does not
        // create folders; only mDir and units exist.
        std::ofstream(mDir / pName, std::ios::binary) << pText;
    }
    fs::path mDir;
};

TEST_F(ControllerFiles, OverrideFileReadsItsBaseBesideIt) {
    write("soldier.json", BASE);
    // The base is looked up from the folder of the override, not from the working directory:
    // units/../soldier.json is the file written above.
    write("units/unit_3.json",
          R"({"base": "../soldier.json", "clips": [{"name": "attack", "length": 0.4}]})");
    const LoadResult r = loadController(mDir / "units/unit_3.json");
    ASSERT_TRUE(r.ok()) << r.error;
    // 0.4 comes from the override; the base says 0.8.
    EXPECT_FLOAT_EQ(r.controller->clipLength("attack"), 0.4f);
    // The result names the override as its source, not the base it was built on.
    EXPECT_NE(r.controller->source.find("unit_3.json"), std::string::npos);
}

TEST_F(ControllerFiles, BrokenFilesGiveErrorsNamingThem) {
    write("soldier.json", BASE);
    // 120 characters end inside the clips list, so the brackets stay open and the text is not
    // valid JSON.
    write("truncated.json", std::string(BASE).substr(0, 120));
    write("badbase.json", R"({"base": "missing.json"})");
    // Refused for its form alone, so it makes no difference whether such a file exists on the
    // machine.
    write("absolute.json", R"({"base": "/etc/hostname"})");
    // The base named here is itself an override. A base has to be a full controller, so only one
    // level is possible and the missing file behind badbase.json is not what gets reported.
    write("chained.json", R"({"base": "badbase.json"})");
    // The fault lies in the base, but the error has to begin with the file that was asked for.
    write("basebroken.json", R"({"base": "truncated.json"})");
    struct Case {
        const char* file;
        const char* message;
    };
    // absent.json is not written above, which makes it the case of a file that cannot be read.
    // Where a base fails, the expected text stops after "base: ", leaving the wording of the inner
    // error open.
    for (Case c :
         {Case{"absent.json", "absent.json: cannot read"},
          Case{"truncated.json", "truncated.json: not valid JSON"},
          Case{"badbase.json", "badbase.json: base: "}, Case{"absolute.json", "must be a relative path"},
          Case{"chained.json", "an override needs its base"},
          Case{"basebroken.json", "basebroken.json: base: "}}) {
        SCOPED_TRACE(c.file);
        const LoadResult r = loadController(mDir / c.file);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

} // namespace
} // namespace eng::anim
