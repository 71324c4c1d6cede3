// Whole battles through the headless harness: the campaign's first missions, a full level-9 battle,
// determinism, per-step invariants and the boosters raised as the battle screen raises them.
#include "battle/BomberBullet.h"
#include "battle/BoosterMedkitBullet.h"
#include "battle/Soldier.h"
#include "battle/SoldierManager.h"
#include "data/GameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/testkit/BattleHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string_view>

using testkit::BattleHarness;
using testkit::BattleResult;

namespace {

// The army of a new game: three level-1 knifeman troops on cells 2, 4 and 8.
std::vector<UnitGroupData> startingArmy() {
    return {{2, 1, 1}, {4, 1, 1}, {8, 1, 1}};
}

// An army a player can have by mission pMission: the starting troops, merged and joined by the troops the
// first rewards and the gold of the first wins buy (a troop or two per mission, merged in pairs).
std::vector<UnitGroupData> reachableArmy(int pMission) {
    if (pMission <= 1) return startingArmy();
    if (pMission <= 3) return {{2, 1, 2}, {3, 2, 1}, {4, 1, 1}, {8, 2, 1}};
    if (pMission <= 5) return {{2, 1, 2}, {3, 2, 2}, {4, 1, 2}, {7, 2, 1}, {8, 2, 1}};
    if (pMission <= 7) return {{1, 1, 2}, {2, 1, 3}, {3, 2, 2}, {4, 1, 2}, {5, 1, 2}, {7, 2, 2}, {8, 2, 1}};
    return {{1, 1, 3}, {2, 1, 3}, {3, 2, 2}, {4, 1, 3}, {5, 1, 2}, {7, 2, 2}, {8, 2, 2}, {9, 2, 2}};
}

// Checks the controller's lists after every step: alive lists inside the full lists, every alive soldier
// active and not dying, and after the decision only dying soldiers change.
struct Invariants {
    explicit Invariants(BattleHarness& pH) : h(pH) {
        h.afterStep = [this] { check(); };
    }
    void check() {
        SoldierManager& m = h.manager();
        for (auto [alive, full] : {std::pair{&m.aliveBlueSoldiers(), &m.blueSoldiers()},
                                   std::pair{&m.aliveRedSoldiers(), &m.redSoldiers()}}) {
            for (Soldier* s : *alive) {
                if (std::find(full->begin(), full->end(), s) == full->end()) ++violations;
                if (s->soldierState() == SoldierState::DIE) ++violations;
            }
            for (Soldier* s : *full) {
                const eng::Vec3 p = s->transform().position();
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) ++nanPositions;
            }
        }
        const bool decided = m.gameState() == GAME_STATE::VICTORY || m.gameState() == GAME_STATE::DEFEAT;
        if (decided && decidedAt < 0) decidedAt = h.steps();
        if (decided) {
            // Once decided only dying soldiers are stepped: every other soldier is a winner that keeps
            // its place, its hit points and its state.
            for (const std::vector<Soldier*>* list : {&m.blueSoldiers(), &m.redSoldiers()})
                for (Soldier* s : *list) {
                    if (s->soldierState() == SoldierState::DIE || !s->gameObject().activeSelf()) continue;
                    if (s->soldierState() != SoldierState::VICTORY) ++steppedAfterDecision;
                    const auto [it, first] = winners.try_emplace(s, s->transform().position(), s->curHp());
                    if (!first && (eng::distance(it->second.first, s->transform().position()) > 1e-5f ||
                                   it->second.second != s->curHp()))
                        ++steppedAfterDecision;
                }
        }
    }
    BattleHarness& h;
    int violations = 0;
    int nanPositions = 0;
    int steppedAfterDecision = 0;
    std::map<const Soldier*, std::pair<eng::Vec3, int>> winners; // place and hp at the decision
    int64_t decidedAt = -1;
};

} // namespace

TEST(Battle, MissionOneIsWonByTheStartingArmy) {
    BattleHarness h;
    h.context().level = 1;
    h.context().roster = startingArmy();
    Invariants inv(h);
    ASSERT_EQ(h.play(), BattleResult::Victory);
    EXPECT_EQ(inv.violations, 0);
    EXPECT_EQ(inv.nanPositions, 0);
    EXPECT_EQ(inv.steppedAfterDecision, 0);
    // One EventUnitDie per death, and the result two seconds (100 steps) after the decision.
    EXPECT_EQ(h.unitDieEvents(), static_cast<int>(h.deaths().size()));
    ASSERT_GE(inv.decidedAt, 0);
    EXPECT_NEAR(static_cast<double>(h.steps() - inv.decidedAt), 100.0, 4.0);
}

class CampaignMission : public testing::TestWithParam<int> {};

TEST_P(CampaignMission, IsWinnableByAReachableArmy) {
    const int mission = GetParam();
    BattleHarness h(static_cast<uint32_t>(1000 + mission));
    h.context().level = mission;
    h.context().roster = reachableArmy(mission);
    Invariants inv(h);
    EXPECT_EQ(h.play(), BattleResult::Victory);
    EXPECT_EQ(inv.violations, 0);
    EXPECT_EQ(inv.nanPositions, 0);
    EXPECT_EQ(inv.steppedAfterDecision, 0);
}

INSTANTIATE_TEST_SUITE_P(FirstTen, CampaignMission, testing::Range(1, 11),
                         [](const testing::TestParamInfo<int>& p) {
                             return "Mission" + std::to_string(p.param);
                         });

// Every unit id on both sides, 25 troops against 25 at level pLevel (each weapon and special body):
// the battle ends, with the per-step invariants holding and no position ever NaN.
struct EveryUnitBattle {
    BattleResult result;
    std::vector<testkit::DeathRecord> deaths;
    uint64_t hash;
};
EveryUnitBattle fightEveryUnit(uint32_t pSeed, int pLevel) {
    BattleHarness h(pSeed);
    h.context().level = 60;
    LevelData red;
    for (int cell = 1; cell <= 25; ++cell) {
        h.context().roster.push_back({cell, (cell * 7) % 25 + 1, pLevel});
        red.data.push_back({cell, (cell * 11) % 25 + 1, pLevel});
    }
    h.context().enemyArmy = red;
    Invariants inv(h);
    const BattleResult r = h.play(600);
    EXPECT_NE(r, BattleResult::Timeout);
    EXPECT_EQ(inv.nanPositions, 0);
    EXPECT_EQ(inv.violations, 0);
    EXPECT_EQ(inv.steppedAfterDecision, 0);
    EXPECT_EQ(h.unitDieEvents(), static_cast<int>(h.deaths().size()));
    return {r, h.deaths(), h.stateHash()};
}

TEST(Battle, FullLevelNineBattleEndsWithoutNaN) {
    (void)fightEveryUnit(1, 9);
}

TEST(Battle, SameSeedGivesTheSameTrace) {
    auto run = [](uint32_t pSeed) {
        BattleHarness h(pSeed);
        h.context().level = 6;
        h.context().roster = reachableArmy(6);
        const BattleResult r = h.play();
        return std::tuple{r, h.deaths(), h.stateHash()};
    };
    const auto a = run(7);
    const auto b = run(7);
    EXPECT_EQ(std::get<0>(a), std::get<0>(b));
    EXPECT_EQ(std::get<1>(a), std::get<1>(b));
    EXPECT_EQ(std::get<2>(a), std::get<2>(b));
    EXPECT_FALSE(std::get<1>(a).empty());
}

TEST(Battle, BoostersThroughTheBattleScreenEvents) {
    BattleHarness h;
    h.context().level = 9; // booster level 2
    h.context().roster = startingArmy();
    h.standBlueArmy();
    h.prepare();
    h.start();
    h.headless().runFor(0.5);

    const size_t blueBefore = h.manager().blueSoldiers().size();
    Events::instance().Raise(EventUseBooster(SoldierManager::BOOSTER_SUPORT));
    ASSERT_EQ(h.manager().blueSoldiers().size(), blueBefore + 6);
    for (size_t i = blueBefore; i < h.manager().blueSoldiers().size(); ++i)
        EXPECT_EQ(h.manager().blueSoldiers()[i]->unitData().level, 2);

    // Unknown boosters do nothing.
    const size_t now = h.manager().blueSoldiers().size();
    Events::instance().Raise(EventUseBooster(7));
    EXPECT_EQ(h.manager().blueSoldiers().size(), now);
}

// A thrown booster belongs to its battle: retry and quit hide the bomb and the medkit, and a medkit still
// healing when the battle is left heals nobody in the next one.
TEST(Battle, BoosterBulletsDoNotOutliveTheirBattle) {
    for (const char* leave : {"EVENT_RETRY_GAME", "EVENT_QUIT_GAME"}) {
        SCOPED_TRACE(leave);
        BattleHarness h;
        h.context().level = 9;
        h.context().roster = startingArmy();
        h.standBlueArmy();
        h.prepare();
        h.start();
        h.headless().runFor(1.0);
        Events::instance().Raise(EventUseBooster(SoldierManager::BOOSTER_BOMB));
        Events::instance().Raise(EventUseBooster(SoldierManager::BOOSTER_MED_KIT));
        h.headless().runFor(2.0); // landed; the medkit heals for 10 s
        auto boosters = [&h] {
            std::vector<const eng::GameObject*> found;
            const eng::Transform& t = h.manager().transform();
            for (int i = 0; i < t.childCount(); ++i) {
                const eng::GameObject& o = t.child(i).gameObject();
                if (o.getComponent<BoosterMedkitBullet>() != nullptr ||
                    o.getComponent<BomberBullet>() != nullptr)
                    found.push_back(&o);
            }
            return found;
        };
        ASSERT_EQ(boosters().size(), 2u);

        h.context().sendUiEvent(leave);
        for (const eng::GameObject* o : boosters())
            EXPECT_FALSE(o->activeSelf()) << o->name();

        // The next battle, on the same cells: nobody is healed (no unit of either army heals).
        if (std::string_view(leave) == "EVENT_QUIT_GAME") {
            h.standBlueArmy();
            h.prepare();
        } else {
            Events::instance().Raise(EventPrepareForBattle{});
        }
        for (Soldier* s : h.manager().aliveBlueSoldiers())
            (void)s->getHit(s->maxHp() / 2);
        h.start();
        int heals = 0;
        std::map<const Soldier*, int> hp;
        h.afterStep = [&] {
            for (const Soldier* s : h.manager().aliveBlueSoldiers()) {
                auto it = hp.find(s);
                if (it != hp.end() && s->curHp() > it->second) ++heals;
                hp[s] = s->curHp();
            }
        };
        h.headless().runFor(4.0);
        EXPECT_EQ(heals, 0);
    }
}

// The bomb and the medkit against the same battle (same seed) without them: the bomb takes hit points
// off the red army, the medkit gives some back to the blue army.
TEST(Battle, BombAndMedkitChangeTheBattleAgainstTheSameSeedWithout) {
    struct Sides {
        int blue = 0;
        int red = 0;
    };
    auto run = [](int pBooster, double pSeconds) {
        BattleHarness h(21);
        h.context().level = 9;
        h.context().roster = startingArmy();
        h.standBlueArmy();
        h.prepare();
        h.start();
        h.headless().runFor(1.0);
        if (pBooster >= 0) Events::instance().Raise(EventUseBooster(pBooster));
        h.headless().runFor(pSeconds);
        Sides hp;
        for (const Soldier* s : h.manager().blueSoldiers())
            hp.blue += std::max(0, s->curHp());
        for (const Soldier* s : h.manager().redSoldiers())
            hp.red += std::max(0, s->curHp());
        return hp;
    };
    const Sides plain = run(-1, 2.5);
    const Sides bombed = run(SoldierManager::BOOSTER_BOMB, 2.5);
    EXPECT_LT(bombed.red, plain.red);
    const Sides plainLonger = run(-1, 5.0);
    const Sides healed = run(SoldierManager::BOOSTER_MED_KIT, 5.0);
    EXPECT_GT(healed.blue, plainLonger.blue);
}

// ... and the same seed fights the same battle.
TEST(Battle, EveryUnitOnBothSidesFightsToAResultAndRepeatsItsTrace) {
    for (uint32_t seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        const EveryUnitBattle a = fightEveryUnit(seed, 5);
        const EveryUnitBattle b = fightEveryUnit(seed, 5);
        EXPECT_EQ(a.result, b.result);
        EXPECT_EQ(a.deaths, b.deaths);
        EXPECT_EQ(a.hash, b.hash);
        EXPECT_GT(a.deaths.size(), 20u);
    }
}
