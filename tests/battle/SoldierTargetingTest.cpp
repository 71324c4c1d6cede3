// Target choice: the score (distance plus the side-to-side offset), the pick threshold, the six nearest
// cap, the too-close fallback and the search in a radius.
#include "tests/battle/SoldierFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace soldier_test;

namespace {

// The score is 100 x (distance + sideways offset in x), lower being better. A soldier 5 to the
// side scores 100 x (5 + 5) = 1000, one 8 straight ahead 800.
struct ChoiceCase {
    std::string name;
    std::vector<eng::Vec3> candidates; // red soldiers; the blue searcher stands at the origin
    float minRange;                    // the searcher's smallest minRange
    std::set<int> pickable;            // candidate indexes that may be chosen
};

} // namespace

TEST(SoldierTargeting, ChoosesAmongTheNearestWithinTheThreshold) {
    // A candidate qualifies while its score is at most the best score plus a share of it: 125 at
    // 1000, and never more than 250. So at 4000 the limit is 4250, which lets 4240 in and keeps
    // 4260 out. Height counts in the distance but not as a sideways offset, which is why (0, 6, 8)
    // ties with (0, 0, 10).
    const std::vector<ChoiceCase> cases = {
        {"1000 and 1120 are within 1000 + 125", {{0, 0, 10}, {0, 0, 11.2f}}, 0, {0, 1}},
        {"1000 and 1130: only the first", {{0, 0, 10}, {0, 0, 11.3f}}, 0, {0}},
        {"4000 and 4240: the share is capped at 250", {{0, 0, 40}, {0, 0, 42.4f}}, 0, {0, 1}},
        {"4000 and 4260: beyond the cap", {{0, 0, 40}, {0, 0, 42.6f}}, 0, {0}},
        {"side offset counts twice: 5 aside scores 1000, 8 ahead 800", {{5, 0, 0}, {0, 0, 8}}, 0, {1}},
        {"seven within the threshold: only the first six",
         {{0, 0, 10},
          {0, 0, 10.1f},
          {0, 0, 10.2f},
          {0, 0, 10.3f},
          {0, 0, 10.4f},
          {0, 0, 10.5f},
          {0, 0, 10.6f}},
         0,
         {0, 1, 2, 3, 4, 5}},
        {"seven tied: the first six in list order",
         {{0, 0, 10}, {0, 0, -10}, {0, 10, 0}, {0, -10, 0}, {0, 6, 8}, {0, 8, 6}, {0, -6, -8}},
         0,
         {0, 1, 2, 3, 4, 5}},
        {"a later candidate past the threshold cuts the rest",
         {{0, 0, 10}, {0, 0, 12}, {0, 0, 10.5f}},
         0,
         {0, 2}},
        {"all closer than the minimum range: the nearest, no draw",
         {{0, 0, 1.5f}, {0, 0, 0.8f}, {0, 0, 1.0f}},
         2,
         {1}},
        {"too-close ones are skipped while another is far enough", {{0, 0, 0.5f}, {0, 0, 6}}, 2, {1}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierFixture f;
        TestSoldier& self =
            f.add(SoldierTag::BLUE, {0, 0, 0}, {.minRange = c.minRange, .maxRange = 20, .skills = {}});
        // Soldiers are added in the order of the candidates, so an index in this list is the index
        // used in pickable.
        std::vector<Soldier*> reds;
        for (const eng::Vec3& p : c.candidates)
            reds.push_back(&f.add(SoldierTag::RED, p));
        std::set<int> picked;
        // The choice is random, so it is repeated until each allowed candidate should have turned
        // up. With six equal chances, one of them stays unseen in 400 draws with a probability of
        // about 2e-32.
        for (int draw = 0; draw < 400; ++draw) {
            self.findTarget(true);
            for (size_t i = 0; i < reds.size(); ++i)
                if (self.currentTarget() == reds[i]) picked.insert(static_cast<int>(i));
        }
        // The sets must match exactly, so the check fails both when a forbidden candidate is
        // picked and when an allowed one never is.
        EXPECT_EQ(picked, c.pickable);
    }
}

TEST(SoldierTargeting, SkipsWhatCannotBeAttacked) {
    SoldierFixture f;
    TestSoldier& self = f.add(SoldierTag::BLUE, {0, 0, 0});
    Soldier& hidden = f.add(SoldierTag::RED, {0, 0, 2});
    Soldier& flyer = f.add(SoldierTag::RED, {0, 0, 3}, {.id = 6, .unitClass = 3, .skills = {}});
    Soldier& inactive = f.add(SoldierTag::RED, {0, 0, 4});
    hidden.soldierSetState(SoldierState::HIDE);
    inactive.gameObject().setActive(false);

    // A melee unit (class 1) cannot target a flyer (class 3); a ranged one can.
    TestSoldier& melee = f.add(SoldierTag::BLUE, {1, 0, 0}, {.id = 1, .unitClass = 1, .skills = {}});
    // For the melee unit nothing is left: one red is hidden, one inactive and one flies. The
    // ranged soldier can still take the flyer.
    melee.findTarget(true);
    EXPECT_EQ(melee.currentTarget(), nullptr);
    self.findTarget(true);
    EXPECT_EQ(self.currentTarget(), &flyer);

    // A target that dies leaves nothing to choose.
    flyer.soldierSetState(SoldierState::DIE);
    // The flyer was the current target until now, so a search that finds nobody must clear the old
    // target and not keep it.
    self.findTarget(true);
    EXPECT_EQ(self.currentTarget(), nullptr);
}

TEST(SoldierTargeting, SearchInARadiusCountsTheSoldierItselfAmongAllies) {
    SoldierFixture f;
    TestSoldier& self = f.add(SoldierTag::BLUE, {0, 0, 0});
    Soldier& near = f.add(SoldierTag::BLUE, {1, 0, 0});
    f.add(SoldierTag::BLUE, {3, 0, 0});
    Soldier& enemy = f.add(SoldierTag::RED, {0, 0, 1.5f});
    f.add(SoldierTag::RED, {0, 0, 2.5f});

    // Within a radius of 2, the soldier itself at 0 and the ally at 1 are found, and the one at 3
    // is not. Code that acts on allies found this way therefore includes the searcher.
    const std::vector<Soldier*> allies = self.findTargetInRange(2.0f, true);
    EXPECT_EQ(allies, (std::vector<Soldier*>{&self, &near}));
    const std::vector<Soldier*> enemies = self.findTargetInRange(2.0f, false);
    EXPECT_EQ(enemies, (std::vector<Soldier*>{&enemy}));
}

TEST(SoldierTargeting, RangeTestShrinksTheNominalRange) {
    // maxRange 10 is shrunk by a factor in [0.65, 0.95]: 6 is always in range, 9.6 never, 8 sometimes.
    struct Case {
        float distance;
        bool always;
        bool never;
    };
    for (const Case c : {Case{6.0f, true, false}, Case{9.6f, false, true}, Case{8.0f, false, false}}) {
        SCOPED_TRACE(c.distance);
        SoldierFixture f;
        TestSoldier& self = f.add(SoldierTag::BLUE, {0, 0, 0}, {.minRange = 1, .maxRange = 10, .skills = {}});
        Soldier& red = f.add(SoldierTag::RED, {0, 0, c.distance});
        self.setCurrentTarget(&red);
        int inRange = 0;
        // The factor is drawn anew on each call, so the same target at the same distance can be in
        // range once and out of range the next time.
        for (int i = 0; i < 200; ++i)
            if (self.getInRangeAttack()) ++inRange;
        if (c.always) {
            EXPECT_EQ(inRange, 200);
        } else if (c.never) {
            EXPECT_EQ(inRange, 0);
        } else {
            EXPECT_GT(inRange, 0);
            EXPECT_LT(inRange, 200);
        }
        // Being beyond the maximum is not being too near: the flag stays false for all three
        // distances, which lie above the minimum range of 1.
        EXPECT_FALSE(self.targetTooNear());
    }
    SoldierFixture f;
    TestSoldier& self = f.add(SoldierTag::BLUE, {0, 0, 0}, {.minRange = 3, .maxRange = 10, .skills = {}});
    Soldier& red = f.add(SoldierTag::RED, {0, 0, 2});
    self.setCurrentTarget(&red);
    // At 2, below the minimum range of 3, there is no attack to return, and the flag tells this
    // case apart from a target that is too far away.
    EXPECT_EQ(self.getInRangeAttack(), nullptr);
    EXPECT_TRUE(self.targetTooNear());
}
