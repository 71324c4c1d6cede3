// The shipped tables load and pass their checks, and hold the design rules
// the game relies on: the first missions are gentle, units unlock in order,
// the special units carry their skills.
#include "data/Constants.h"
#include "data/GameTables.h"
#include "data/IDs.h"
#include "data/LogicGeneral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const std::filesystem::path ROOT = VT_SOURCE_DIR;

// Loads the manifest and the tables once for the whole suite and shares them through static
// pointers. A test must only read them, since a change would carry over into the tests that run
// after it.
class AuthoredTables : public testing::Test {
protected:
    static void SetUpTestSuite() {
        manifest = new AssetManifest(
            readAssetManifest(readTextAsset(ROOT / AssetManifest::DEFAULT_PATH, "manifest.json")));
        tables = new GameTables(GameTables::loadFromFolder(ROOT));
    }
    static void TearDownTestSuite() {
        delete tables;
        delete manifest;
    }
    // Troop strength as the battle bars and the level editor count it.
    static int strength(int pRarity, int pLevel) { return LogicGeneral::calcUnitStrength(pRarity, pLevel); }
    // Adds up the strength of each troop from its unit's rarity and its own level. The catalogue
    // lookup is dereferenced directly, so every troop must name a unit that the catalogue holds.
    static int missionStrength(const LevelData& pMission) {
        int sum = 0;
        for (const UnitGroupData& t : pMission.data)
            sum += strength(tables->units.find(t.unitId)->rarity, t.level);
        return sum;
    }
    // Precondition: pId is in the catalogue, because the pointer from find is dereferenced without
    // a check. The first test covers ids 1 to UNIT_COUNT.
    static const BaseUnitData& unit(int pId) { return *tables->units.find(pId); }

    static AssetManifest* manifest;
    static GameTables* tables;
};
AssetManifest* AuthoredTables::manifest = nullptr;
GameTables* AuthoredTables::tables = nullptr;

TEST_F(AuthoredTables, CatalogueHoldsEveryUnitAtNineLevels) {
    ASSERT_EQ(tables->units.dataList().size(), 25u);
    for (int id = 1; id <= IDs::UNIT_COUNT; ++id) {
        SCOPED_TRACE(id);
        const BaseUnitData* u = tables->units.find(id);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->hp.size(), Constants::MAX_UNIT_LEVEL);
        EXPECT_EQ(u->count.size(), Constants::MAX_UNIT_LEVEL);
        // An empty damage list is allowed for a unit that lacks that attack. A list that is filled
        // needs one entry per level, as a shorter one would repeat its last value at the higher
        // levels.
        for (const auto* dmg : {&u->attack1Dmg, &u->attack2Dmg}) {
            if (!dmg->empty()) {
                EXPECT_EQ(dmg->size(), Constants::MAX_UNIT_LEVEL);
            }
        }
        // is_sorted accepts equal neighbours, so two levels may share the same hit points but none
        // may have fewer than the level before.
        EXPECT_TRUE(std::is_sorted(u->hp.begin(), u->hp.end())) << "a higher level is never weaker";
        EXPECT_FALSE(u->name.empty());
    }
}

TEST_F(AuthoredTables, UnlockOrderFitsTheEarlyGame) {
    EXPECT_TRUE(unit(IDs::UNIT_KNIFEMAN).visible);
    EXPECT_EQ(unit(IDs::UNIT_KNIFEMAN).levelToUnlock, 1);
    EXPECT_EQ(unit(IDs::UNIT_RIFLEMAN).rarity, IDs::RARITY_COMMON);
    EXPECT_EQ(unit(IDs::UNIT_RIFLEMAN).levelToUnlock, 3);

    const auto& visible = tables->units.allVisibleUnits();
    // Counts the visible units of one rarity whose unlock mission is at or before pMission, which
    // is the pool a draw could choose from at that point.
    const auto countBy = [&](int pRarity, int pMission) {
        return std::count_if(visible.begin(), visible.end(), [&](const BaseUnitData* u) {
            return u->rarity == pRarity && u->levelToUnlock <= pMission;
        });
    };
    EXPECT_GE(countBy(IDs::RARITY_COMMON, 4), 3) << "the first unit draws have commons to give";
    EXPECT_GE(countBy(IDs::RARITY_RARE, 8), 1);
    // Mission 1000 lies far beyond the 100 shipped missions, so here the unlock limit hardly
    // matters and the check asks whether the rarity has a visible unit at all.
    EXPECT_GE(countBy(IDs::RARITY_EPIC, 1000), 1);
    EXPECT_GE(countBy(IDs::RARITY_LEGENDARY, 1000), 1);

    std::set<int> unlocks;
    for (const BaseUnitData* u : visible) {
        // insert reports false in its second member when the value was already there, so two
        // visible units with the same unlock mission fail here with the id of the later one.
        EXPECT_TRUE(unlocks.insert(u->levelToUnlock).second)
            << "unit " << u->id << " shares its unlock mission";
    }
    // With 25 rows in the catalogue, 24 visible ones leave exactly one hidden, and the next lines
    // show that it is the jeep's crew: loaded, because a battle needs it, but kept off the visible
    // list.
    EXPECT_EQ(visible.size(), 24u);
    const BaseUnitData& crew = unit(IDs::UNIT_JEEPSUMMONER);
    EXPECT_TRUE(crew.available);
    EXPECT_FALSE(crew.visible);

    // The fallback units of unit draws are picked by rarity, one per rarity.
    for (std::size_t r = 0; r < Constants::DEFAULT_UNIT_ID.size(); ++r) {
        // Slot r of the fallback list stands for rarity r + 1, so slot 0 must hold a common unit
        // and slot 3, if present, a legendary one.
        const BaseUnitData& fallback = unit(Constants::DEFAULT_UNIT_ID[r]);
        EXPECT_EQ(fallback.rarity, static_cast<int>(r) + 1) << "unit " << fallback.id;
        EXPECT_TRUE(fallback.visible);
    }
}

TEST_F(AuthoredTables, SpecialUnitsCarryTheirSkills) {
    const BaseUnitData& jeep = unit(IDs::UNIT_JEEP);
    ASSERT_TRUE(jeep.mySkills.has_value());
    EXPECT_NE(jeep.mySkills->getSkill(IDs::SKILL_SUICIDE), nullptr);
    const BaseUnitData& nurse = unit(IDs::UNIT_NURSE);
    ASSERT_TRUE(nurse.mySkills.has_value());
    const SkillData* heal = nurse.mySkills->getSkill(IDs::SKILL_HEALING);
    ASSERT_NE(heal, nullptr);
    EXPECT_GT(heal->configValue, 0) << "percent of the nurse's hit points healed";
    EXPECT_TRUE(unit(IDs::UNIT_KNIFEMAN).human);
    EXPECT_EQ(unit(IDs::UNIT_HELLICOPTER).unitClass, IDs::UNIT_CLASS_FLY);

    std::set<int> skillIds;
    for (const BaseSkillData& s : tables->skills)
        skillIds.insert(s.id);
    // The comparison is with the whole set, so adding or removing a skill id in the table means
    // changing this line too.
    EXPECT_EQ(skillIds, (std::set<int>{1, 2, 3, 4, 5}));
    // Skills that fire on attack must be able to; resistances only scale.
    for (const BaseSkillData& s : tables->skills) {
        const bool onAttack =
            s.id == IDs::SKILL_EARTH_SHAKE || s.id == IDs::SKILL_HEALING || s.id == IDs::SKILL_SUICIDE;
        // Comparing two booleans checks both directions: an attack skill without the attack
        // condition fails, and so does a resistance that has it.
        EXPECT_EQ(s.condition == IDs::SKILL_CONDITION_ATTACK, onAttack) << "skill " << s.id;
    }
    for (const BaseUnitData& u : tables->units.dataList()) {
        for (int id : u.skillID) {
            // The catalogue loader skips a skill id it can't find in the table, so a mistyped id
            // would silently cost the unit its skill. This check makes such a mistake visible.
            EXPECT_TRUE(skillIds.count(id)) << "unit " << u.id << " names skill " << id;
        }
    }
}

TEST_F(AuthoredTables, MissionsStartGentleAndRiseSmoothly) {
    const auto& missions = tables->missions;
    ASSERT_EQ(missions.size(), 100u);

    // Mission 1 against the starting army (three level-1 knifemen): a few
    // level-1 troops of units the player already has.
    const LevelData& first = missions[0];
    EXPECT_LE(first.data.size(), 3u);
    for (const UnitGroupData& t : first.data) {
        EXPECT_EQ(t.level, 1);
        EXPECT_LE(unit(t.unitId).levelToUnlock, 1);
    }
    // The comparison is strict: the enemy side of mission 1 must be weaker than three level-1
    // commons, not merely equal to them.
    EXPECT_LT(missionStrength(first), 3 * strength(IDs::RARITY_COMMON, 1));

    for (std::size_t n = 1; n < missions.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "mission " << n + 1);
        // Each mission is measured only against the one before it, so the limits follow the curve
        // and need no table of expected strengths.
        const int before = missionStrength(missions[n - 1]);
        const int now = missionStrength(missions[n]);
        // Integer arithmetic sets the band. A mission of strength 1000 may be followed by one from
        // 900 up to 1450, which is 1300 plus 150. The fixed 150 gives the weak early missions
        // room, where 30 percent would be only a few points.
        EXPECT_GE(now, before * 9 / 10) << "no sudden drop";
        EXPECT_LE(now, before * 13 / 10 + 150) << "no sudden wall";
        std::set<int> cells;
        for (const UnitGroupData& t : missions[n].data) {
            // groupId is the troop's place on the field, so a repeated value within one mission
            // would put two troops on the same spot. The set is new for each mission.
            EXPECT_TRUE(cells.insert(t.groupId).second) << "two troops on cell " << t.groupId;
            EXPECT_NE(t.unitId, IDs::UNIT_JEEPSUMMONER) << "the crew only comes out of a jeep";
        }
    }
    // The step limits alone would also accept a flat campaign, so this demands a real rise from
    // the first mission to the last.
    EXPECT_GT(missionStrength(missions.back()), 50 * missionStrength(missions.front()));
}

TEST_F(AuthoredTables, RewardTablesFeedEveryDraw) {
    const auto& wheel = tables->casino.rewards();
    ASSERT_EQ(wheel.size(), 6u);
    std::set<int> types;
    for (const ChestItemReward& row : wheel) {
        types.insert(row.rewardType);
        EXPECT_TRUE(manifest->hasSprite(row.icon)) << "wheel icon " << row.icon;
    }
    // Six rows yield five types, so one type appears twice on the wheel and the set absorbs the
    // repeat. Each listed type must have at least one row.
    EXPECT_EQ(types, (std::set<int>{IDs::GOLD, IDs::GEM, IDs::BOOSTER, IDs::UNIT, IDs::GOLD_LEVEL}));
    // Ratios and rows are matched by position, so the two lists must have the same length for a
    // drawn index to name a row.
    EXPECT_EQ(tables->casino.ratios().size(), wheel.size());
    EXPECT_FALSE(tables->mythChest.rewards().empty());

    const auto& pass = tables->pvpQuestReward.rewards();
    ASSERT_FALSE(pass.empty());
    // The reward track needs rows of both kinds, those with pass 1 and those with pass 0; either
    // kind missing would leave one side of it empty.
    EXPECT_TRUE(std::any_of(pass.begin(), pass.end(), [](const ChestItemReward& r) { return r.pass == 1; }));
    EXPECT_TRUE(std::any_of(pass.begin(), pass.end(), [](const ChestItemReward& r) { return r.pass == 0; }));
}

TEST_F(AuthoredTables, QuestsAndPacksCoverTheirSlots) {
    // The first day draws three quests of different kinds from the rows open
    // at mission 1; every difficulty has rows for later days.
    std::set<int> firstDayKinds;
    std::set<int> difficulties;
    for (const QuestData& q : tables->quests) {
        // Hidden quests and those of other groups are left out before anything is counted, so they
        // can't make up for a gap in the rows under test.
        if (!q.Visible() || q.group != 0) continue;
        difficulties.insert(q.diff);
        // Requirement is the mission from which a quest is open. Collecting kinds rather than rows
        // matters, because three open rows of the same kind would not fill a day of three
        // different quests.
        if (q.Requirement <= 1) firstDayKinds.insert(q.questType);
        EXPECT_NE(q.des.find("{0}"), std::string::npos) << "quest " << q.id;
    }
    EXPECT_GE(firstDayKinds.size(), 3u);
    EXPECT_EQ(difficulties, (std::set<int>{0, 1, 2}));

    ASSERT_EQ(tables->packs.size(), 6u);
    int gemPacks = 0;
    for (const IapPackJson& p : tables->packs)
        gemPacks += p.group == IDs::IAP_GROUP_GEM ? 1 : 0;
    EXPECT_EQ(gemPacks, 3);
}

TEST_F(AuthoredTables, ManifestNamesEveryUnitsTemplatesAndIcons) {
    EXPECT_EQ(manifest->rarityText.size(), 5u);
    ASSERT_EQ(manifest->unitIcons.size(), 25u);
    for (const UnitIcon& icon : manifest->unitIcons) {
        // One icon slot per level is required even for units whose picture doesn't change, so the
        // slot count always matches the level range.
        EXPECT_EQ(icon.iconByLevel.size(), Constants::MAX_UNIT_LEVEL) << "unit " << icon.id;
    }
    EXPECT_EQ(manifest->blueUnits.size(), 25u);
    EXPECT_EQ(manifest->redUnits.size(), 25u);
    // The digits are read as red, green, blue, alpha. FF gives 1, 80 is 128 of 255 or about 0.502,
    // 00 gives 0, and the last pair is again 0.502, so an alpha-first reading would fail on the
    // red value.
    const auto color = parseHexColor("#FF800080");
    ASSERT_TRUE(color.has_value());
    EXPECT_FLOAT_EQ(color->r, 1.0f);
    EXPECT_NEAR(color->g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(color->b, 0.0f);
    EXPECT_NEAR(color->a, 128 / 255.0f, 1e-6);
}

} // namespace
