// The game server's arena replies as plain records. Each record starts from its
// defaults; a key absent from the reply keeps its default and an absent nested
// record or array reads as an empty one. Number texts arrive as JSON strings (a
// JSON integer is taken as its decimal text); parser() turns them into the
// *Value fields: a text that is not a whole decimal number of the field's width,
// or no text, gives 0, so an absent "code" reads -1 (its default text) while a
// "code" that is present but not a number reads 0. Read a reply with
// Utils::parserJson<T>, which gives nullopt for no text, an empty or an
// unreadable one, and runs parser() on what it read. Also here: the "-"-joined data texts of the requests.
#pragma once

#include "data/GameReward.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace arena {
// 0 for no text or a text that is not a whole decimal int (blanks around it allowed).
[[nodiscard]] int parseInt(const std::optional<std::string>& pText);
[[nodiscard]] int64_t parseLong(const std::optional<std::string>& pText);
// The values joined by "-", each a plain decimal integer.
[[nodiscard]] std::string joinData(const std::vector<int64_t>& pValues);
} // namespace arena

struct GameBattleEventEnemyData {
    std::optional<std::string> level = "-1", max_hp = "-1", current_hp = "-1";
    int levelValue = -1, maxHpValue = -1, currentHpValue = -1;
    void parser();
};

struct GameBattleEventRewardCard {
    std::optional<std::string> item = "0", chest_id = "-1";
    int itemValue = 0, chestIdValue = -1;
    void parser();
};

struct GameBattleEventReward {
    std::optional<std::string> gold = "-1", gem = "-1", honor = "-1";
    std::optional<GameBattleEventRewardCard> card;
    int goldValue = -1, gemValue = -1, honorValue = -1;
    void parser();
    // A new bag with id 0 holding only the gems, when above 0 (gold, honour and the card never reach it).
    [[nodiscard]] std::unique_ptr<RewardSet> toRewardSet() const;
    [[nodiscard]] std::unique_ptr<RewardSet> getRewardData() const { return toRewardSet(); }
};

// One milestone, or one rank tier covering milestoneValueStart..milestoneValueEnd.
struct GameBattleEventRewardInfo {
    std::optional<std::string> milestone = "-1";
    std::optional<GameBattleEventReward> reward;
    int milestoneValue = -1, milestoneValueStart = -1, milestoneValueEnd = -1;
    int order = 0; // 1-based position in its array
    // pPreReward: the row before this one in the same array, or null.
    void parser(const GameBattleEventRewardInfo* pPreReward);
};

// The season record.
struct GameBattleEventResult {
    std::optional<std::string> world_boss_id = "-1", arena_survival_id = "-1", pvp_id = "-1";
    std::optional<std::string> rank = "-1", score = "0";
    GameBattleEventEnemyData boss_data, arena_data;
    std::vector<GameBattleEventRewardInfo> milestone_rewards, rewards;
    int64_t start_in = -1, end_in = -1;
    int worldBossIdValue = -1, arenaSurvivalIdValue = -1, pvpIdValue = -1;
    int currentRankValue = -1;
    int64_t currentScoreValue = 0;
    void parser();
    // The first of the three ids above 0, else -1.
    [[nodiscard]] int getEventId() const;
};

// get_event.
struct GameBattleEvent {
    std::optional<std::string> code = "-1";
    int64_t ver_code = -1;
    GameBattleEventResult result;
    int codeValue = -1;
    void parser();
};

struct GameBattleEventLeaderboardInfo {
    std::optional<std::string> account_id;
    int64_t rank = 0;
    std::optional<std::string> user_name, damage_dealt, score;
    std::optional<std::string> played = "0", atk_won = "0", def_won = "0";
    int accountId = -1;
    int64_t dmgDealtValue = -1, scoreValue = -1;
    void parser();
};

struct GameBattleEventLeaderBoardResult {
    std::vector<GameBattleEventLeaderboardInfo> leaderboard;
};

// get_leaderboard and get_toprank.
struct GameBattleEventLeaderBoard {
    std::optional<std::string> code = "-1";
    GameBattleEventLeaderBoardResult result;
    int codeValue = -1;
    void parser();
};

struct GameBattleEventRewardCheckResult {
    std::optional<std::string> claimed = "-1", rank = "-1";
    GameBattleEventReward reward;
    int claimedValue = -1, rankValue = -1;
    void parser();
};

// claim_reward.
struct GameBattleEventRewardCheck {
    static constexpr int REWARD_NOT_READY = 0;
    static constexpr int REWARD_ACQUIRED = 1;
    static constexpr int REWARD_CONFIRM = 2;
    std::optional<std::string> code = "-1";
    GameBattleEventRewardCheckResult result;
    int codeValue = -1;
    void parser();
};

// The points at stake in one arena battle.
struct GameBattleEventVPInfo {
    std::optional<std::string> atk_win, atk_lost, def_win, def_lost;
    int atkWinValue = 0, atkLostValue = 0, defWinValue = 0, defLostValue = 0;
    void parser();
};

struct GameBattleEventOpponentInfo {
    std::optional<std::string> id = "-1", name, score, rank;
    std::optional<std::string> data; // the army text
    int idValue = -1, scoreValue = 0, rankValue = 0;
    void parser();
};

struct GameBattleEventOpponentResult {
    GameBattleEventVPInfo victory_point;
    GameBattleEventOpponentInfo opponent;
    void parser();
};

// find_opponent.
struct GameBattleEventFindOpponentResult {
    std::optional<std::string> code = "-1", ver_code = "-1";
    std::optional<GameBattleEventOpponentResult> result;
    int codeValue = -1, verCodeValue = -1;
    void parser();
};

struct PvpBattleLogInfo {
    std::optional<std::string> attacker_id, defender_id, opponent_name, opponent_rank, time, attacker_score,
        defender_score;
    int attackerId = 0, defenderId = 0, attackerScore = 0, defenderScore = 0;
    int64_t timeValue = 0;
    void parser();
};

// get_log.
struct PvPBattleLog {
    std::optional<std::string> code = "-1";
    std::vector<PvpBattleLogInfo> logs; // result.logs
    int codeValue = -1;
    void parser();
};

void from_json(const nlohmann::json& pJson, GameBattleEvent& pOut);
void from_json(const nlohmann::json& pJson, GameBattleEventLeaderBoard& pOut);
void from_json(const nlohmann::json& pJson, GameBattleEventRewardCheck& pOut);
void from_json(const nlohmann::json& pJson, GameBattleEventFindOpponentResult& pOut);
void from_json(const nlohmann::json& pJson, PvPBattleLog& pOut);
