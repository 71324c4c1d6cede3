/*
 * Turns the JSON of arena replies into typed records in two passes. The from_json overloads reset
 * the target and copy fields from the JSON tree into texts, numbers and nested records; the
 * record's parser() then derives the integer fields from those texts, going down into nested
 * records. The first pass tolerates missing keys and wrong types, and only a reply whose root is
 * not an object throws. The derived fields are meaningful only after parser() has run, so each
 * from_json ends with it.
 */
#include "data/ArenaReplies.h"

#include "data/GameReward.h"

#include <charconv>
#include <string_view>

namespace {

using nlohmann::json;

// Gives a value only if the whole text is one number that fits T. For example " +42 " gives 42,
// while "12a", "4.5" and "" give 0. "99999999999" gives 0 as an int because it overflows, but
// parses in full as an int64_t.
template <class T> T parseWhole(const std::optional<std::string>& pText) {
    if (!pText) return 0;
    std::string_view s = *pText;
    // std::from_chars skips no leading blanks and accepts no plus sign, so both are removed by
    // hand before the call.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return 0;
    T value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Both tests are needed: the error code catches overflow and texts without digits, while the
    // end pointer catches trailing characters, since from_chars succeeds on "12a" after reading
    // 12.
    return ec == std::errc() && ptr == s.data() + s.size() ? value : 0;
}

// Raises the JSON library's own type error, so a reply of the wrong shape fails as any other
// mismatched conversion does. Callers run it before resetting their output, which therefore stays
// untouched on failure.
void checkObject(const json& pJson) {
    if (!pJson.is_object()) throw json::type_error::create(302, "not an object", &pJson);
}

// A present key sets the text: a string as it stands, an integer as its decimal text, anything else none.
void text(const json& pJson, const char* pKey, std::optional<std::string>& pOut) {
    const auto it = pJson.find(pKey);
    if (it == pJson.end()) return;
    // Only integers become decimal text. A JSON 5.0 counts as a float, so the field ends up with
    // no text and later parses to 0.
    if (it->is_string())
        pOut = it->get<std::string>();
    else if (it->is_number_integer())
        pOut = std::to_string(it->get<long long>());
    else
        pOut = std::nullopt;
}

// A number field keeps its default unless the key holds a number.
void number(const json& pJson, const char* pKey, int64_t& pOut) {
    const auto it = pJson.find(pKey);
    if (it == pJson.end()) return;
    if (it->is_number_integer())
        pOut = it->get<int64_t>();
    else if (it->is_number_float())
        pOut = static_cast<int64_t>(it->get<double>());
}

// Gives null for both an absent key and a value that is not an object, so callers need one test.
// The pointer refers into pJson and must not outlive it.
const json* nested(const json& pJson, const char* pKey) {
    const auto it = pJson.find(pKey);
    return it != pJson.end() && it->is_object() ? &*it : nullptr;
}

// Fills pOut with one default-built record per object row, in array order. pRead gets a reference
// into the vector that is valid only until the next row is appended, so it must not keep it.
template <class T, class Read>
void list(const json& pJson, const char* pKey, std::vector<T>& pOut, Read pRead) {
    pOut.clear();
    const auto it = pJson.find(pKey);
    if (it == pJson.end() || !it->is_array()) return;
    for (const json& row : *it) {
        // Skipped rows leave no gap: from [{..}, null, {..}] come two records, and positions
        // counted later follow the kept rows.
        if (!row.is_object()) continue;
        pRead(row, pOut.emplace_back());
    }
}

void read(const json& j, GameBattleEventEnemyData& o) {
    text(j, "level", o.level);
    text(j, "max_hp", o.max_hp);
    text(j, "current_hp", o.current_hp);
}

void read(const json& j, GameBattleEventRewardCard& o) {
    text(j, "item", o.item);
    text(j, "chest_id", o.chest_id);
}

void read(const json& j, GameBattleEventReward& o) {
    text(j, "gold", o.gold);
    text(j, "gem", o.gem);
    text(j, "honor", o.honor);
    // The card is created only when the reply holds one, so an empty optional still means "no
    // card" when parser() runs.
    if (const json* card = nested(j, "card")) read(*card, o.card.emplace());
}

void read(const json& j, GameBattleEventRewardInfo& o) {
    text(j, "milestone", o.milestone);
    if (const json* reward = nested(j, "reward")) read(*reward, o.reward.emplace());
}

void read(const json& j, GameBattleEventResult& o) {
    text(j, "world_boss_id", o.world_boss_id);
    text(j, "arena_survival_id", o.arena_survival_id);
    text(j, "pvp_id", o.pvp_id);
    text(j, "rank", o.rank);
    text(j, "score", o.score);
    // These two records are plain members, so they are filled in place and keep their default
    // texts when the object is absent.
    if (const json* boss = nested(j, "boss_data")) read(*boss, o.boss_data);
    if (const json* data = nested(j, "arena_data")) read(*data, o.arena_data);
    list(j, "milestone_rewards", o.milestone_rewards, [](const json& r, auto& out) { read(r, out); });
    list(j, "rewards", o.rewards, [](const json& r, auto& out) { read(r, out); });
    number(j, "start_in", o.start_in);
    number(j, "end_in", o.end_in);
}

void read(const json& j, GameBattleEventLeaderboardInfo& o) {
    text(j, "account_id", o.account_id);
    number(j, "rank", o.rank);
    text(j, "user_name", o.user_name);
    text(j, "damage_dealt", o.damage_dealt);
    text(j, "score", o.score);
    text(j, "played", o.played);
    text(j, "atk_won", o.atk_won);
    text(j, "def_won", o.def_won);
}

void read(const json& j, GameBattleEventVPInfo& o) {
    text(j, "atk_win", o.atk_win);
    text(j, "atk_lost", o.atk_lost);
    text(j, "def_win", o.def_win);
    text(j, "def_lost", o.def_lost);
}

void read(const json& j, GameBattleEventOpponentInfo& o) {
    text(j, "id", o.id);
    text(j, "name", o.name);
    text(j, "score", o.score);
    text(j, "rank", o.rank);
    text(j, "data", o.data);
}

void read(const json& j, PvpBattleLogInfo& o) {
    text(j, "attacker_id", o.attacker_id);
    text(j, "defender_id", o.defender_id);
    text(j, "opponent_name", o.opponent_name);
    text(j, "opponent_rank", o.opponent_rank);
    text(j, "time", o.time);
    text(j, "attacker_score", o.attacker_score);
    text(j, "defender_score", o.defender_score);
}

} // namespace

namespace arena {
int parseInt(const std::optional<std::string>& pText) {
    return parseWhole<int>(pText);
}
int64_t parseLong(const std::optional<std::string>& pText) {
    return parseWhole<int64_t>(pText);
}
// The dash is also the minus sign: {3, -1, 20} gives "3--1-20". An empty list gives an empty text.
std::string joinData(const std::vector<int64_t>& pValues) {
    std::string out;
    for (size_t i = 0; i < pValues.size(); ++i) {
        if (i > 0) out += '-';
        out += std::to_string(pValues[i]);
    }
    return out;
}
} // namespace arena

void GameBattleEventEnemyData::parser() {
    levelValue = arena::parseInt(level);
    maxHpValue = arena::parseInt(max_hp);
    currentHpValue = arena::parseInt(current_hp);
}

void GameBattleEventRewardCard::parser() {
    itemValue = arena::parseInt(item);
    chestIdValue = arena::parseInt(chest_id);
}

void GameBattleEventReward::parser() {
    goldValue = arena::parseInt(gold);
    gemValue = arena::parseInt(gem);
    honorValue = arena::parseInt(honor);
    if (card) card->parser();
}

// Works from gemValue, so parser() must have run first; before that the value is still -1 and the
// bag gets no gems.
std::unique_ptr<RewardSet> GameBattleEventReward::toRewardSet() const {
    auto bag = RewardSet::createReward(0);
    if (gemValue > 0) bag->addGem(gemValue);
    return bag;
}

// Milestones 1, 3 and 10 in sequence give the ranges 1..1, 2..3 and 4..10. The first row has no
// predecessor and covers just its own value.
void GameBattleEventRewardInfo::parser(const GameBattleEventRewardInfo* pPreReward) {
    milestoneValue = arena::parseInt(milestone);
    milestoneValueStart = milestoneValue;
    milestoneValueEnd = milestoneValue;
    // The minimum keeps start from passing end when rows repeat or descend: 5 after 10 gives 5..5,
    // not 11..5. The previous row's milestoneValue must already be parsed.
    if (pPreReward != nullptr) milestoneValueStart = std::min(milestoneValue, pPreReward->milestoneValue + 1);
    if (reward) reward->parser();
}

void GameBattleEventResult::parser() {
    worldBossIdValue = arena::parseInt(world_boss_id);
    arenaSurvivalIdValue = arena::parseInt(arena_survival_id);
    pvpIdValue = arena::parseInt(pvp_id);
    currentRankValue = arena::parseInt(rank);
    currentScoreValue = arena::parseLong(score);
    boss_data.parser();
    // Both arrays are walked from the front because each row's range starts from the value just
    // parsed in the row before it. The two arrays are numbered separately, each from 1.
    for (auto* rows : {&milestone_rewards, &rewards}) {
        for (size_t i = 0; i < rows->size(); ++i) {
            (*rows)[i].order = static_cast<int>(i) + 1;
            (*rows)[i].parser(i > 0 ? &(*rows)[i - 1] : nullptr);
        }
    }
}

// The order of the list decides when several ids are set: with 0, 7 and 9 the result is 7. It
// reads the parsed values, so it gives -1 on a record that parser() has not visited.
int GameBattleEventResult::getEventId() const {
    for (const int id : {worldBossIdValue, arenaSurvivalIdValue, pvpIdValue})
        if (id > 0) return id;
    return -1;
}

void GameBattleEvent::parser() {
    codeValue = arena::parseInt(code);
    result.parser();
}

// The rank is not converted here because it was read as a number already. The account id has no
// default text, so a row without one ends with 0 in place of the initial -1.
void GameBattleEventLeaderboardInfo::parser() {
    accountId = arena::parseInt(account_id);
    dmgDealtValue = arena::parseLong(damage_dealt);
    scoreValue = arena::parseLong(score);
}

void GameBattleEventLeaderBoard::parser() {
    codeValue = arena::parseInt(code);
    for (auto& row : result.leaderboard)
        row.parser();
}

void GameBattleEventRewardCheckResult::parser() {
    claimedValue = arena::parseInt(claimed);
    rankValue = arena::parseInt(rank);
    reward.parser();
}

void GameBattleEventRewardCheck::parser() {
    codeValue = arena::parseInt(code);
    result.parser();
}

void GameBattleEventVPInfo::parser() {
    atkWinValue = arena::parseInt(atk_win);
    atkLostValue = arena::parseInt(atk_lost);
    defWinValue = arena::parseInt(def_win);
    defLostValue = arena::parseInt(def_lost);
}

void GameBattleEventOpponentInfo::parser() {
    idValue = arena::parseInt(id);
    scoreValue = arena::parseInt(score);
    rankValue = arena::parseInt(rank);
}

void GameBattleEventOpponentResult::parser() {
    victory_point.parser();
    opponent.parser();
}

void GameBattleEventFindOpponentResult::parser() {
    codeValue = arena::parseInt(code);
    verCodeValue = arena::parseInt(ver_code);
    // A reply without a result object leaves the optional empty, so callers must test it before
    // reading the opponent.
    if (result) result->parser();
}

void PvpBattleLogInfo::parser() {
    attackerId = arena::parseInt(attacker_id);
    defenderId = arena::parseInt(defender_id);
    attackerScore = arena::parseInt(attacker_score);
    defenderScore = arena::parseInt(defender_score);
    timeValue = arena::parseLong(time);
}

void PvPBattleLog::parser() {
    codeValue = arena::parseInt(code);
    for (auto& row : logs)
        row.parser();
}

void from_json(const json& pJson, GameBattleEvent& pOut) {
    checkObject(pJson);
    // Resetting first matters because absent keys leave fields alone; without it a reused record
    // would keep values from an earlier reply.
    pOut = {};
    text(pJson, "code", pOut.code);
    // Read as a number here, so a version sent as a string leaves -1, whereas the find-opponent
    // reply reads the same key as text.
    number(pJson, "ver_code", pOut.ver_code);
    if (const json* result = nested(pJson, "result")) read(*result, pOut.result);
    pOut.parser();
}

void from_json(const json& pJson, GameBattleEventLeaderBoard& pOut) {
    checkObject(pJson);
    pOut = {};
    text(pJson, "code", pOut.code);
    if (const json* result = nested(pJson, "result"))
        list(*result, "leaderboard", pOut.result.leaderboard, [](const json& r, auto& out) { read(r, out); });
    pOut.parser();
}

void from_json(const json& pJson, GameBattleEventRewardCheck& pOut) {
    checkObject(pJson);
    pOut = {};
    text(pJson, "code", pOut.code);
    if (const json* result = nested(pJson, "result")) {
        text(*result, "claimed", pOut.result.claimed);
        text(*result, "rank", pOut.result.rank);
        if (const json* reward = nested(*result, "reward")) read(*reward, pOut.result.reward);
    }
    pOut.parser();
}

void from_json(const json& pJson, GameBattleEventFindOpponentResult& pOut) {
    checkObject(pJson);
    pOut = {};
    text(pJson, "code", pOut.code);
    text(pJson, "ver_code", pOut.ver_code);
    if (const json* result = nested(pJson, "result")) {
        // Created as soon as the result object exists, even if it lacks both inner records; those
        // then hold their defaults.
        GameBattleEventOpponentResult& r = pOut.result.emplace();
        if (const json* vp = nested(*result, "victory_point")) read(*vp, r.victory_point);
        if (const json* opponent = nested(*result, "opponent")) read(*opponent, r.opponent);
    }
    pOut.parser();
}

void from_json(const json& pJson, PvPBattleLog& pOut) {
    checkObject(pJson);
    pOut = {};
    text(pJson, "code", pOut.code);
    // The rows go straight into the record's own logs, without a result level in between.
    if (const json* result = nested(pJson, "result"))
        list(*result, "logs", pOut.logs, [](const json& r, auto& out) { read(r, out); });
    pOut.parser();
}
