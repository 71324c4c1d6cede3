// Every unit id in a duel of the game's templates against one enemy troop: what its weapon fires (the
// kind of bullet, its layer, damage, speed, launch angle and lifetime, in the numbers its design gives)
// and what its special body or model parts do, one row per unit.
#include "battle/BomberBullet.h"
#include "battle/FlameThrowerAttack.h"
#include "battle/JeepAttack.h"
#include "battle/NurseHealingBullet.h"
#include "battle/PoolManager.h"
#include "battle/RiflemanAttack.h"
#include "battle/Soldier.h"
#include "battle/SoldierManager.h"
#include "battle/UnitBullet.h"
#include "battle/UnitGuardShield.h"
#include "battle/UnitHeliPropeller.h"
#include "battle/UnitTankChain.h"
#include "data/IDs.h"
#include "data/SkillData.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/testkit/BattleHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

using testkit::BattleHarness;

namespace {

// Both sides stand on the same cell number at the same level, so a row differs from the next only
// in its unit, its enemy and the number handed to the harness.
constexpr int CELL = 3;
constexpr int LEVEL = 3;
constexpr double SECONDS = 15.0;
constexpr double STEP = 0.02;
// Lifetimes are measured from one observation to another, so their checks allow two frames and one
// physics step of slack: 2/60 + 0.02, about 0.053 s.
constexpr double FRAME = 1.0 / 60.0;

enum class Kind { None, Bullet, Pellet, Flame, Rocket, Grenade, Heal };

// One pooled bullet's life as seen after each physics step.
struct Shot {
    Kind kind = Kind::None;
    std::string name;
    int damage = 0;
    int layer = 0;
    eng::Vec3 from;
    eng::Vec3 velocity;
    // Physics step at which the shot was first seen; shots with the same number are taken to be
    // fired together.
    int64_t step = 0;
    double born = 0;
    // Stays -1 while the bullet is still out, also when the run ends first, so lifetime checks
    // must test for gone >= 0.
    double gone = -1;
    int healingHp = 0;
};

// Tests the special bullet classes one by one, then compares typeid for the plain one. The exact
// comparison matters: a class derived from ProjectileBullet that is not named here gives None,
// where a dynamic_cast would have passed it off as a rifle bullet.
Kind kindOf(const UnitBullet& pBullet) {
    if (dynamic_cast<const ShotgunBullet*>(&pBullet)) return Kind::Pellet;
    if (dynamic_cast<const FlameThrowerBullet*>(&pBullet)) return Kind::Flame;
    if (dynamic_cast<const BazookaBullet*>(&pBullet)) return Kind::Rocket;
    if (dynamic_cast<const BomberBullet*>(&pBullet)) return Kind::Grenade;
    if (dynamic_cast<const NurseHealingBullet*>(&pBullet)) return Kind::Heal;
    if (typeid(pBullet) == typeid(ProjectileBullet)) return Kind::Bullet;
    return Kind::None;
}

bool blueLayer(int pLayer) {
    return pLayer == VantrelGameLayer::LAYER_BLUE_BULLET || pLayer == VantrelGameLayer::LAYER_BLUE_BOMB ||
           pLayer == VantrelGameLayer::LAYER_BLUE_THROUGH_BULLET ||
           pLayer == VantrelGameLayer::LAYER_BLUE_HEAL;
}

// Angle above the ground in degrees, from the vertical part against the horizontal length: (5, 5,
// 0) gives 45. atan2 also copes with a horizontal length of zero, where a plain division would
// not.
float elevation(eng::Vec3 pV) {
    return std::atan2(pV.y, std::sqrt(pV.x * pV.x + pV.z * pV.z)) * eng::RAD2DEG;
}

// Watches the pool manager's copies after every step: the blue side's shots, from launch to return.
struct ShotLog {
    explicit ShotLog(BattleHarness& pH) : h(pH) {}
    // Detects launches and returns by comparing each pooled object's active flag with the live
    // map. Calling it twice with no change in between records nothing new, which lets both the
    // step callback and the frame hook call it.
    void observe() {
        PoolManager* pools = PoolManager::instance();
        if (pools == nullptr) return;
        const double now = h.headless().engine().time().time();
        for (int i = 0; i < pools->transform().childCount(); ++i) {
            eng::GameObject& o = pools->transform().child(i).gameObject();
            const UnitBullet* b = o.getComponent<UnitBullet>();
            if (b == nullptr) continue;
            auto it = live.find(b);
            if (o.activeSelf() && it == live.end()) {
                // A shot of the other side is skipped before it enters live, so its return is
                // ignored as well.
                if (!blueLayer(o.layer())) continue;
                Shot s{kindOf(*b),    o.name(),  b->damage, o.layer(), o.transform().position(),
                       b->velocity(), h.steps(), now};
                if (const auto* heal = dynamic_cast<const NurseHealingBullet*>(b))
                    s.healingHp = heal->healingHp;
                // The index is stored before the push, when size() is still the position the new
                // shot will get. An index also stays valid when the vector grows, which a pointer
                // to the element would not.
                live[b] = shots.size();
                shots.push_back(s);
            } else if (!o.activeSelf() && it != live.end()) {
                shots[it->second].gone = now;
                // Forgetting the pointer lets the same pooled object count as a new shot the next
                // time it becomes active.
                live.erase(it);
            }
        }
    }
    // Held by reference, so the harness has to outlive the log; the tests declare it first.
    BattleHarness& h;
    std::vector<Shot> shots;
    std::map<const UnitBullet*, size_t> live;
};

struct DuelRow {
    int unitId;
    int enemyId;
};

// googletest finds this by name and uses it to show the parameter in its output, in place of a raw
// byte dump of the struct.
void PrintTo(const DuelRow& pRow, std::ostream* pOut) {
    *pOut << "unit " << pRow.unitId;
}

class RangedDuel : public testing::TestWithParam<DuelRow> {};

// The profile damages of the unit at its level: what a shot's damage is made from.
std::vector<int> profileDamages(const Soldier& pSoldier) {
    std::vector<int> out;
    for (const AttackData& a : pSoldier.unitData().attackDatas)
        out.push_back(a.damage);
    return out;
}

bool oneOf(int pValue, const std::vector<int>& pValues) {
    return std::find(pValues.begin(), pValues.end(), pValue) != pValues.end();
}

// Sets up the two armies, runs the whole battle while collecting shots and a few flags, and only
// then judges what was collected in one switch over the unit id. Nothing about the weapon is
// checked while the battle runs.
TEST_P(RangedDuel, FiresWhatItsWeaponFires) {
    const DuelRow& row = GetParam();
    BattleHarness h(static_cast<uint32_t>(1300 + row.unitId));
    h.context().level = 1;
    h.context().roster = {{CELL, row.unitId, LEVEL}};
    LevelData red;
    red.level = 1;
    red.data = {{CELL, row.enemyId, LEVEL}};
    h.context().enemyArmy = red;
    // The roster and the enemy army are in the context before the soldiers are stood up, and the
    // soldiers are looked at only after start().
    h.standBlueArmy();
    h.prepare();
    h.start();
    // Fatal, because front() on an empty list is undefined. The soldier taken here is used again
    // after the run to read its components.
    ASSERT_FALSE(h.manager().blueSoldiers().empty());
    Soldier& first = *h.manager().blueSoldiers().front();
    const std::vector<int> damages = profileDamages(first);

    ShotLog log(h);
    // After each frame's delayed actions as well: a copy given back and taken again by the next step is
    // seen as two shots.
    const eng::Disposable hook =
        h.headless().engine().addFrameHook(eng::FrameStage::Tweens, [&log](float) { log.observe(); });
    // These only ever switch on, or rise, so a state that lasts a single step is still known at
    // the end.
    bool hurt = false, hidden = false, shieldShown = false;
    float maxHeight = 0;
    h.afterStep = [&] {
        log.observe();
        for (const Soldier* s : h.manager().redSoldiers())
            if (s->curHp() < s->maxHp()) hurt = true;
        for (const Soldier* s : h.manager().blueSoldiers()) {
            if (s->soldierState() == SoldierState::HIDE) hidden = true;
            // The dead are left out, and the maximum starts at 0, so what remains is the greatest
            // height a living blue soldier reached.
            if (s->isAlive()) maxHeight = std::max(maxHeight, s->transform().position().y);
            // Units without this component yield null and are passed over, which lets one callback
            // serve every row.
            if (const auto* g = s->gameObject().getComponent<UnitGuardShield>())
                if (g->shield != nullptr && g->shield->activeSelf()) shieldShown = true;
        }
    };
    h.headless().runFor(SECONDS);
    EXPECT_TRUE(hurt) << "no damage in " << SECONDS << " s";

    // Returns pointers into log.shots. They hold only while no shot is added, so it is called
    // after the run has finished.
    auto shotsOf = [&](Kind pKind) {
        std::vector<const Shot*> out;
        for (const Shot& s : log.shots)
            if (s.kind == pKind) out.push_back(&s);
        return out;
    };
    const int bullet = VantrelGameLayer::LAYER_BLUE_BULLET;
    const int bomb = VantrelGameLayer::LAYER_BLUE_BOMB;
    const int through = VantrelGameLayer::LAYER_BLUE_THROUGH_BULLET;
    // Straight rifle bullets: the profile damage at speed 15, gone by 0.6 s.
    auto expectRifle = [&](float pLifetime, int pDivisor) {
        const std::vector<const Shot*> shots = shotsOf(Kind::Bullet);
        // A fatal check inside a lambda leaves just the lambda; the case that called it carries on
        // with its own checks.
        ASSERT_FALSE(shots.empty());
        for (const Shot* s : shots) {
            EXPECT_EQ(s->layer, bullet);
            EXPECT_NEAR(s->velocity.length(), 15.0f, 1e-3f);
            // The soldier may have several attack profiles, so a match with one of them is enough.
            // The division is on integers: a profile damage of 100 with divisor 3 expects 33.
            bool fromProfile = false;
            for (int d : damages)
                fromProfile = fromProfile || s->damage == d / pDivisor;
            EXPECT_TRUE(fromProfile) << s->damage;
            if (s->gone >= 0) {
                // An upper limit only, so a bullet that went back early passes. For a lifetime of
                // 0.6 the limit is about 0.653 s.
                EXPECT_LE(s->gone - s->born, pLifetime + 2 * FRAME + STEP);
            }
        }
    };

    // Units with the same expectations share a case. An id that has no case ends in default and
    // fails, so a unit added to the game cannot slip through untested.
    switch (row.unitId) {
    case IDs::UNIT_KNIFEMAN:
    case IDs::UNIT_GIANT:
    case IDs::UNIT_DOG:
    case IDs::UNIT_VIKING:
    case IDs::UNIT_ROBOT:
        EXPECT_TRUE(log.shots.empty()) << "a melee unit fires nothing";
        break;
    case IDs::UNIT_MINER:
        EXPECT_TRUE(log.shots.empty());
        EXPECT_TRUE(hidden) << "the miner dug in";
        break;
    case IDs::UNIT_GUARD:
        EXPECT_TRUE(log.shots.empty());
        EXPECT_TRUE(shieldShown) << "the attack clip shows the shield";
        break;
    case IDs::UNIT_RIFLEMAN:
    case IDs::UNIT_MINIGUN:
    case IDs::UNIT_MARINE:
    case IDs::UNIT_BULLETPROOP:
    case IDs::UNIT_NURSE:
    case IDs::UNIT_GENERAL:
    case IDs::UNIT_SNIPER:
    case IDs::UNIT_JEEPSUMMONER:
        expectRifle(0.6f, 1);
        break;
    case IDs::UNIT_JETPACK:
        expectRifle(0.6f, 1);
        EXPECT_NEAR(maxHeight, 1.5f, 0.05f) << "it flies at 1.5";
        break;
    case IDs::UNIT_AK47:
        // A third of the profile's damage, gone by 0.5 s.
        expectRifle(0.5f, 3);
        break;
    case IDs::UNIT_HELLICOPTER: {
        expectRifle(0.6f, 1);
        // Each shot leaves both fire points in the same step.
        std::map<int64_t, std::vector<eng::Vec3>> bySteps;
        // Groups the start positions by physics step, because the two fire points show up as two
        // shots with one step number.
        for (const Shot* s : shotsOf(Kind::Bullet))
            bySteps[s->step].push_back(s->from);
        int pairs = 0;
        // Compares the first two positions of a step; more than 0.2 apart counts as a pair, so two
        // shots from one point do not. A single pair in the whole battle satisfies the test.
        for (const auto& [step, from] : bySteps)
            if (from.size() >= 2 && eng::distance(from[0], from[1]) > 0.2f) ++pairs;
        EXPECT_GE(pairs, 1);
        const auto* propeller = first.gameObject().getComponent<UnitHeliPropeller>();
        ASSERT_NE(propeller, nullptr);
        EXPECT_GT(propeller->t + std::fabs(propeller->root->transform().localRotation().y), 0.0f);
        break;
    }
    case IDs::UNIT_SHOTGUN: {
        const std::vector<const Shot*> pellets = shotsOf(Kind::Pellet);
        ASSERT_GE(pellets.size(), 5u);
        // Five a blast (two soldiers may fire in one step), each named by its place in the fan.
        std::map<int64_t, int> perStep;
        for (const Shot* s : pellets) {
            ++perStep[s->step];
            // The last character gives the place, so '3' - '0' is 3. Building the full name again
            // from it makes a wrong prefix or a suffix that is no digit fail.
            const int p = s->name.back() - '0';
            ASSERT_EQ(s->name, "ShotgunBullet_" + std::to_string(p));
            EXPECT_EQ(s->damage, ShotgunAttack::pelletDamage(p, damages.front()));
            EXPECT_EQ(s->layer, through);
            // Places 1 and 3 live a little shorter than the others: with the slack their limit is
            // about 0.308 s, against 0.353 s.
            const float lifetime = p == 1 || p == 3 ? 0.255f : 0.3f;
            if (s->gone >= 0) {
                EXPECT_LE(s->gone - s->born, lifetime + 2 * FRAME + STEP);
            }
        }
        // One blast leaves 5 and two in the same step leave 10; a count such as 7 means that a fan
        // was incomplete or spread over two steps.
        for (const auto& [step, count] : perStep)
            EXPECT_EQ(count % 5, 0) << "step " << step;
        break;
    }
    case IDs::UNIT_BOMBER:
    case IDs::UNIT_BALLOON: {
        const std::vector<const Shot*> grenades = shotsOf(Kind::Grenade);
        ASSERT_FALSE(grenades.empty());
        for (const Shot* s : grenades) {
            EXPECT_EQ(s->layer, bomb);
            EXPECT_TRUE(oneOf(s->damage, damages));
            // Thrown at 45 degrees; one step of its own gravity may have passed when it is first seen.
            const eng::Vec3 oneStep{0, 9.81f * static_cast<float>(STEP), 0};
            // Takes the better of the speed as seen and the speed with one step of gravity (9.81 *
            // 0.02 = 0.196) added back. A launch at (5, 5) seen one step late is (5, 4.804), or
            // 43.85 degrees, which would miss the 0.5 tolerance without the correction.
            const float off = std::min(std::fabs(elevation(s->velocity) - 45.0f),
                                       std::fabs(elevation(s->velocity + oneStep) - 45.0f));
            EXPECT_LT(off, 0.5f) << elevation(s->velocity);
        }
        break;
    }
    case IDs::UNIT_BAZOOKA:
    case IDs::UNIT_TANK: {
        const std::vector<const Shot*> rockets = shotsOf(Kind::Rocket);
        ASSERT_FALSE(rockets.empty());
        for (const Shot* s : rockets) {
            EXPECT_EQ(s->layer, bomb);
            EXPECT_TRUE(oneOf(s->damage, damages));
            EXPECT_NEAR(s->velocity.length(), 15.0f, 1e-3f);
        }
        if (row.unitId == IDs::UNIT_TANK) {
            const auto* tracks = first.gameObject().getComponent<UnitTankChain>();
            ASSERT_NE(tracks, nullptr);
            EXPECT_GT(tracks->f, 0.0f) << "the tracks scrolled while it moved";
            EXPECT_FLOAT_EQ(tracks->materialPropertyBlock[3], tracks->f);
        }
        break;
    }
    case IDs::UNIT_FLAMETHROWER: {
        const std::vector<const Shot*> flames = shotsOf(Kind::Flame);
        ASSERT_FALSE(flames.empty());
        for (const Shot* s : flames) {
            EXPECT_EQ(s->layer, through);
            // The profile damage is shared among the bullets of a burst by integer division, so
            // any remainder is dropped.
            EXPECT_EQ(s->damage, damages.front() / FlameThrowerAttack::BULLETS);
            EXPECT_NEAR(s->velocity.length(), 12.0f, 1e-3f);
            if (s->gone >= 0) {
                // Checked on both sides, unlike the rifle: a flame that goes back well before
                // 0.275 s fails too.
                EXPECT_NEAR(s->gone - s->born, 0.275, 2 * FRAME + STEP);
            }
        }
        break;
    }
    case IDs::UNIT_JEEP: {
        // The jeep's damage has to come from its own blast, so no shot may appear, and the
        // component must report the explosion once the battle is over.
        EXPECT_TRUE(log.shots.empty());
        const auto* blast = first.gameObject().getComponent<JeepAttack>();
        ASSERT_NE(blast, nullptr);
        EXPECT_TRUE(blast->isExplosed());
        break;
    }
    default:
        FAIL() << "no row for unit " << row.unitId;
    }
}

// Builds rows from 1 up to and including UNIT_COUNT, so raising that constant adds a row by
// itself, which fails until the switch knows the unit.
std::vector<DuelRow> everyUnit() {
    std::vector<DuelRow> rows;
    for (int id = 1; id <= IDs::UNIT_COUNT; ++id) {
        // Thrown grenades land where the target stood: they duel a standing shooter, not a charging guard.
        const bool thrower = id == IDs::UNIT_BOMBER || id == IDs::UNIT_BALLOON;
        rows.push_back({id, thrower ? IDs::UNIT_RIFLEMAN : IDs::UNIT_GUARD});
    }
    return rows;
}

// The last argument names each case by unit id, such as Unit7. googletest wants these names
// unique, and they are because each id occurs in one row.
INSTANTIATE_TEST_SUITE_P(EveryUnit, RangedDuel, testing::ValuesIn(everyUnit()),
                         [](const testing::TestParamInfo<DuelRow>& p) {
                             return "Unit" + std::to_string(p.param.unitId);
                         });

// The nurse's heal skill in a battle: a healing bullet worth the skill's configValue percent of the
// nurse's max hp, thrown at 60 degrees on the heal layer, and the wounded ally healed.
TEST(NurseInABattle, ThrowsHealsOfHerShareOfMaxHpAtSixtyDegrees) {
    BattleHarness h(1318);
    h.context().level = 1;
    // The nurse stands between two riflemen, each facing a guard, so that she has allies who can
    // be wounded.
    h.context().roster = {{CELL, IDs::UNIT_NURSE, 9}, {2, IDs::UNIT_RIFLEMAN, 9}, {4, IDs::UNIT_RIFLEMAN, 9}};
    LevelData red;
    red.level = 1;
    red.data = {{2, IDs::UNIT_GUARD, 6}, {3, IDs::UNIT_GUARD, 6}, {4, IDs::UNIT_GUARD, 6}};
    h.context().enemyArmy = red;
    h.standBlueArmy();
    h.prepare();
    h.start();
    const Soldier* nurse = nullptr;
    for (const Soldier* s : h.manager().blueSoldiers())
        if (s->unitData().id == IDs::UNIT_NURSE) nurse = s;
    ASSERT_NE(nurse, nullptr);
    // The skill set is optional, so it is tested before the arrow is used on it; a unit without
    // one stops the test here.
    ASSERT_TRUE(nurse->unitData().baseData->mySkills.has_value());
    const SkillData* healing = nurse->unitData().baseData->mySkills->getSkill(IDs::SKILL_HEALING);
    ASSERT_NE(healing, nullptr);
    const float config = healing->configValue;
    ASSERT_GT(config, 0.0f);

    ShotLog log(h);
    const eng::Disposable hook =
        h.headless().engine().addFrameHook(eng::FrameStage::Tweens, [&log](float) { log.observe(); });
    h.afterStep = [&log] { log.observe(); };
    h.headless().runFor(25);
    int heals = 0;
    for (const Shot& s : log.shots) {
        // The log also holds the rifle bullets of all three soldiers, which say nothing about
        // healing.
        if (s.kind != Kind::Heal) continue;
        ++heals;
        EXPECT_EQ(s.layer, VantrelGameLayer::LAYER_BLUE_HEAL);
        // nearbyint rounds halves to the even number in the default rounding mode: 10 percent of
        // 125 hp is 12.5 and gives 12. Plain truncation or round() would differ for some values.
        EXPECT_EQ(s.healingHp,
                  static_cast<int>(std::nearbyint(config * static_cast<float>(nurse->maxHp()) / 100)));
        const eng::Vec3 oneStep{0, 9.81f * static_cast<float>(STEP), 0};
        EXPECT_LT(std::min(std::fabs(elevation(s.velocity) - 60.0f),
                           std::fabs(elevation(s.velocity + oneStep) - 60.0f)),
                  0.5f);
    }
    // Without this the test would pass when no heal was thrown, since the loop would have checked
    // nothing.
    EXPECT_GE(heals, 1);
}

} // namespace
