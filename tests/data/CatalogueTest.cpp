/*
 * Builds unit catalogues from one small JSON text and checks what loading makes of it and which
 * battle units come out. Loading filters the rows, raises unlock missions and joins skill values
 * to rows of a separate skill table. createUnit then takes a row's values for a level, scales them
 * for enemies of early missions and gives the unit an attack profile with a pointer back to its
 * row. Since the visible list and the units both hold such pointers, row addresses have to stay
 * fixed, which the last test checks by moving the manager.
 */
#include "data/BaseUnitData.h"
#include "data/IDs.h"
#include "data/UnitScaling.h"

#include <gtest/gtest.h>

namespace {

// Four rows: a visible melee unit with skills (one id without a skill row),
// an invisible row, an unavailable visible row and an attack-2-only flier.
const char* CATALOGUE = R"([
 {"id":1,"name":"Blade","rarity":1,"visible":true,"available":true,"hp":[15,30,60,80,100,120,140,160,180,200],
  "count":[3],"speed":2,"levelToUnlock":7,"attack1R1":0,"attack1R2":1,"attack1Dmg":[13,20,30,40,50,60,70],
  "attack1Speed":1,"skillID":[3,9,2],"skillValue":[-0.5,1,-0.25],"unitClass":1},
 {"id":23,"name":"Crew","rarity":1,"visible":false,"available":true,"hp":[50],"count":[2],"speed":2,
  "levelToUnlock":7,"attack1R2":5,"attack1Dmg":[9],"attack1Speed":1,"skillID":[3],"skillValue":[-1],"unitClass":2},
 {"id":5,"name":"Hidden","rarity":2,"visible":true,"available":false,"hp":[50],"count":[2],"speed":2,
  "attack1R2":1,"attack1Dmg":[9],"attack1Speed":1,"unitClass":1},
 {"id":6,"name":"Flier","rarity":4,"visible":true,"available":true,"hp":[900],"count":[1],"speed":2,
  "levelToUnlock":59,"attack2R1":0.5,"attack2R2":6,"attack2Dmg":[30,45],"attack2Speed":0.5,"attack2Target":1,
  "attack2DamageRange":0.7,"human":false,"unitClass":3}
])";

// Holds only the two skills that Blade's row can find. Their order is the reverse of the row's
// own, so a lookup by position instead of by id would pair the wrong values.
std::vector<BaseSkillData> skillTable() {
    BaseSkillData stun;
    stun.id = IDs::SKILL_RESIST_STUN;
    BaseSkillData knock;
    knock.id = IDs::SKILL_RESIST_KNOCKBACK;
    return {knock, stun};
}

TEST(Catalogue, LoadsAvailableRowsAndRaisesOnlyVisibleUnlocks) {
    const auto skills = skillTable();
    // The second argument keeps only available rows; the third is the skill table, which may be
    // null when a test needs no skills.
    const auto m = BaseUnitDataManager::createFromTextAsset({"units.json", CATALOGUE}, true, &skills);
    ASSERT_EQ(m.dataList().size(), 3u);
    EXPECT_EQ(m.find(5), nullptr) << "an unavailable row is not loaded, visible or not";
    ASSERT_EQ(m.allVisibleUnits().size(), 2u);
    EXPECT_EQ(m.allVisibleUnits()[0]->id, 1);
    EXPECT_EQ(m.allVisibleUnits()[1]->id, 6);
    // Both rows say 7 in the JSON. The visible one is raised to 8 and the invisible one keeps its
    // 7.
    EXPECT_EQ(m.find(1)->levelToUnlock, 8);
    EXPECT_EQ(m.find(23)->levelToUnlock, 7);
    // The row does name a skill that the table holds, so it is the visible flag that leaves it
    // without skills.
    EXPECT_FALSE(m.find(23)->mySkills.has_value()) << "invisible rows get no skills";
    EXPECT_TRUE(m.find(1)->human) << "human defaults to true";
    EXPECT_FALSE(m.find(6)->human);

    // Without the filter the unavailable row is loaded as well, which gives all four.
    const auto all = BaseUnitDataManager::createFromTextAsset({"units.json", CATALOGUE}, false, nullptr);
    EXPECT_EQ(all.dataList().size(), 4u);
    EXPECT_NE(all.find(5), nullptr);
}

TEST(Catalogue, SkillsPairWithTheirValuesAndUnknownIdsAreSkipped) {
    const auto skills = skillTable();
    const auto m = BaseUnitDataManager::createFromTextAsset({"units.json", CATALOGUE}, true, &skills);
    const BaseUnitData* blade = m.find(1);
    ASSERT_TRUE(blade->mySkills.has_value());
    ASSERT_EQ(blade->mySkills->list().size(), 2u);
    EXPECT_FLOAT_EQ(blade->mySkills->getSkill(IDs::SKILL_RESIST_STUN)->configValue, -0.5f);
    // Ids 3, 9, 2 go with -0.5, 1, -0.25. Id 9 has no skill row and is skipped, but its value must
    // be skipped too; otherwise the last skill would get 1.
    EXPECT_FLOAT_EQ(blade->mySkills->getSkill(IDs::SKILL_RESIST_KNOCKBACK)->configValue, -0.25f)
        << "the value at the skill's own index, past the skipped id";
    EXPECT_EQ(blade->mySkills->getSkill(IDs::SKILL_HEALING), nullptr);
    EXPECT_FALSE(m.find(6)->mySkills.has_value()) << "no skillID array, no skills";
}

TEST(Catalogue, LevelArraysClampTheirIndex) {
    const auto m = BaseUnitDataManager::createFromTextAsset({"units.json", CATALOGUE}, true, nullptr);
    const BaseUnitData* blade = m.find(1);
    // Level n reads entry n - 1, held within the list: levels 0 and -3 both read the first entry,
    // level 2 the second, and level 99 the tenth and last.
    EXPECT_EQ(blade->hpByLevel(0), 15);
    EXPECT_EQ(blade->hpByLevel(-3), 15);
    EXPECT_EQ(blade->hpByLevel(2), 30);
    EXPECT_EQ(blade->hpByLevel(99), 200);
    // The count list has a single entry, so every level reads that one. A row can thus give one
    // number for a value that doesn't grow.
    EXPECT_EQ(blade->countByLevel(9), 3);
    EXPECT_TRUE(blade->canSelectTarget(*blade));
    EXPECT_FALSE(blade->canSelectTarget(*m.find(6))) << "melee cannot reach a flier";
    EXPECT_TRUE(m.find(6)->canSelectTarget(*blade));
}

TEST(Catalogue, CreateUnitScalesEnemiesOfTheFirstMissions) {
    const auto m = BaseUnitDataManager::createFromTextAsset({"units.json", CATALOGUE}, true, nullptr);
    // Enemy values are halved up to mission 5, cut to three quarters from 6 to 10 and left whole
    // from 11. For level 2 at mission 3, 30 hit points become 15 and 20 damage becomes 10. The
    // cases sit on both edges of each step.
    const struct {
        int level, mission;
        bool enemy;
        int hp, damage;
    } cases[] = {
        {1, 1, true, 8, 6}, // 7.5 -> 8, 6.5 -> 6: halves to even
        {1, 5, true, 8, 6},     {2, 3, true, 15, 10},
        {1, 6, true, 11, 10}, // 11.25 -> 11, 9.75 -> 10
        {1, 10, true, 11, 10},  {1, 11, true, 15, 13},
        {1, 1, false, 15, 13},  // the player's troops are never scaled
        {9, 1, false, 180, 70}, // damage list of 7 entries at level 9: the 7th
        {0, 20, false, 15, 13}, // level 0 reads the first entries
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " mission " << c.mission << " enemy " << c.enemy);
        const auto unit = m.createUnit(1, c.level, c.mission, c.enemy);
        ASSERT_TRUE(unit.has_value());
        EXPECT_EQ(unit->hp, c.hp);
        // Only the first attack has a damage list in this row, so the unit gets one profile and
        // not an empty second one.
        ASSERT_EQ(unit->attackDatas.size(), 1u);
        EXPECT_EQ(unit->attackDatas[0].damage, c.damage);
        EXPECT_EQ(unit->name(), "Blade");
    }
    EXPECT_EQ(scaleEnemyValue(100, 6), 75);
    EXPECT_EQ(scaleEnemyValue(100, 11), 100);
    // An id without a row gives an empty result, so callers have to check it before use.
    EXPECT_FALSE(m.createUnit(77, 1, 1, false).has_value());
}

TEST(Catalogue, AttackTwoAloneGivesOneProfileFromItsOwnFields) {
    const auto m = BaseUnitDataManager::createFromTextAsset({"units.json", CATALOGUE}, true, nullptr);
    // An enemy at mission 30 is past the scaling, so level 2 reads the second damage entry, 45,
    // unchanged.
    const auto flier = m.createUnit(6, 2, 30, true);
    ASSERT_TRUE(flier.has_value());
    ASSERT_EQ(flier->attackDatas.size(), 1u);
    const AttackData& a = flier->attackDatas[0];
    EXPECT_FLOAT_EQ(a.minRange, 0.5f);
    EXPECT_FLOAT_EQ(a.maxRange, 6.0f);
    EXPECT_FLOAT_EQ(a.speed, 0.5f);
    EXPECT_EQ(a.damage, 45);
    EXPECT_EQ(a.target, 1);
    EXPECT_FLOAT_EQ(a.damageRange, 0.7f);
    // The unit points at the catalogue's row and holds no copy of it, so the manager must outlive
    // the units made from it.
    EXPECT_EQ(flier->baseData, m.find(6));
}

TEST(Catalogue, RowAddressesSurviveAMove) {
    auto m = BaseUnitDataManager::createFromTextAsset({"units.json", CATALOGUE}, true, nullptr);
    const BaseUnitData* before = m.allVisibleUnits()[0];
    // The visible list holds pointers into the rows. If a move relocated the rows, both that list
    // and the units already created would be left pointing at the old place.
    BaseUnitDataManager moved = std::move(m);
    EXPECT_EQ(moved.allVisibleUnits()[0], before);
    EXPECT_EQ(moved.find(1), before);
}

} // namespace
