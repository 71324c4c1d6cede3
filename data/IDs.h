// Id constants shared by the tables and the rules: rarities, unit ids, item
// and reward kinds, quest kinds, skills, packs and unit classes. The numbers
// are stored in the JSON tables and in saved profiles: never renumber them.
#pragma once

// Groups integer ids into families that each start at 1, so the same number means different things
// in different families and a value makes sense only together with its family. Being compile-time
// constants, they serve as case labels, as in the pack catalogue's switch over groups, and as loop
// bounds, as in the pack table check. No object of this type is needed.
struct IDs {
    // Rarity
    static constexpr int RARITY_COMMON = 1;
    static constexpr int RARITY_RARE = 2;
    static constexpr int RARITY_EPIC = 3;
    static constexpr int RARITY_LEGENDARY = 4;

    // Units
    static constexpr int UNIT_KNIFEMAN = 1;
    static constexpr int UNIT_RIFLEMAN = 2;
    static constexpr int UNIT_SHOTGUN = 3;
    static constexpr int UNIT_BOMBER = 4;
    static constexpr int UNIT_MINER = 5;
    static constexpr int UNIT_HELLICOPTER = 6;
    static constexpr int UNIT_AK47 = 7;
    static constexpr int UNIT_GIANT = 8;
    static constexpr int UNIT_JETPACK = 9;
    static constexpr int UNIT_GUARD = 10;
    static constexpr int UNIT_MINIGUN = 11;
    static constexpr int UNIT_MARINE = 12;
    static constexpr int UNIT_FLAMETHROWER = 13;
    static constexpr int UNIT_DOG = 14;
    static constexpr int UNIT_BALLOON = 15;
    static constexpr int UNIT_BAZOOKA = 16;
    static constexpr int UNIT_BULLETPROOP = 17;
    static constexpr int UNIT_NURSE = 18;
    static constexpr int UNIT_JEEP = 19;
    static constexpr int UNIT_TANK = 20;
    static constexpr int UNIT_GENERAL = 21;
    static constexpr int UNIT_SNIPER = 22;
    static constexpr int UNIT_JEEPSUMMONER = 23;
    static constexpr int UNIT_VIKING = 24;
    static constexpr int UNIT_ROBOT = 25;
    // Equals the highest unit id, since the ids run from 1 to 25 without a gap. A loop over all
    // units therefore goes from 1 up to and including this value.
    static constexpr int UNIT_COUNT = 25;

    // Item kinds
    static constexpr int GOLD = 1;
    // Item kinds and reward kinds are numbered apart: a gem is 2 here but 3 as REWARD_GEM, and 2
    // among the rewards is gold. Convert by name, never by passing the number on.
    static constexpr int GEM = 2;
    static constexpr int BOOSTER = 3;
    static constexpr int UNIT = 4;
    static constexpr int GOLD_LEVEL = 5;
    static constexpr int WOODEN_CHEST = 6;
    static constexpr int GOLDEN_CHEST = 7;

    // Quest kinds
    static constexpr int QUEST_KILL_X_ENEMY = 1;
    static constexpr int QUEST_MERGE_X_TIME = 2;
    static constexpr int QUEST_OPEN_X_CHEST = 3;

    // Reward kinds of the generic reward rows
    static constexpr int REWARD_NONE = 1;
    // Shifted by one against GOLD, because REWARD_NONE takes 1. An absent reward is thus 1 in this
    // family, not 0.
    static constexpr int REWARD_GOLD = 2;
    static constexpr int REWARD_GEM = 3;
    static constexpr int REWARD_BOOSTER = 4;
    static constexpr int REWARD_UNIT = 5;
    static constexpr int REWARD_GOLD_LEVEL = 6;
    static constexpr int REWARD_UNIT_CHEST = 7;
    static constexpr int REWARD_COMMON_CHEST = 8;

    // Skills
    static constexpr int SKILL_EARTH_SHAKE = 1;
    static constexpr int SKILL_RESIST_KNOCKBACK = 2;
    static constexpr int SKILL_RESIST_STUN = 3;
    static constexpr int SKILL_HEALING = 4;
    static constexpr int SKILL_SUICIDE = 5;
    // Skill types and skill conditions count from 1 again, so 1 can be SKILL_EARTH_SHAKE, an
    // attack type or an attack condition depending on the field it came from.
    static constexpr int SKILL_TYPE_ATTACK = 1;
    static constexpr int SKILL_TYPE_SELF_BUFF = 2;
    static constexpr int SKILL_CONDITION_ATTACK = 1;
    static constexpr int SKILL_CONDITION_PASSIVE = 2;

    // Packs
    static constexpr int IAP_PACK_1 = 1;
    static constexpr int IAP_PACK_2 = 2;
    static constexpr int IAP_PACK_3 = 3;
    static constexpr int IAP_BUNDLE_1 = 4;
    static constexpr int IAP_BUNDLE_2 = 5;
    // Upper end of the id range that readPackTable requires in full, starting at IAP_PACK_1. An id
    // added between the two becomes a row the table must contain.
    static constexpr int IAP_ARENA_PASS = 6;
    // Groups start at 1, which leaves 0 free for expectedGroup to mean that no group is
    // prescribed.
    static constexpr int IAP_GROUP_GEM = 1;
    static constexpr int IAP_GROUP_BUNDLE = 2;
    static constexpr int IAP_GROUP_OTHER = 3;

    // Unit classes
    static constexpr int UNIT_CLASS_MELEE = 1;
    static constexpr int UNIT_CLASS_RANGE = 2;
    static constexpr int UNIT_CLASS_FLY = 3;
};
