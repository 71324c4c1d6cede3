/*
 * Starts an arena battle from the player's current PvpBattleGroup, which GameData owns: it checks
 * for an opponent, takes payment, prepares the level and announces the start.
 */
#include "online/ArenaBattleRoad.h"

#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/GameUtils.h"
#include "framework/Events.h"
#include "online/PvpBattleGroup.h"

PvpBattleGroup* ArenaBattleRoad::group() {
    GameData* data = GameData::instance();
    // Null both without game data and when the attached group is of another type.
    return data != nullptr ? dynamic_cast<PvpBattleGroup*>(data->pvpBattleGroup()) : nullptr;
}

PvpBattleGroup& ArenaBattleRoad::attach(GameData& pData, std::unique_ptr<PvpBattleGroup> pGroup) {
    return static_cast<PvpBattleGroup&>(pData.attachPvpBattleGroup(std::move(pGroup)));
}

std::string ArenaBattleRoad::fightCaption(const PvpBattleGroup& pGroup) {
    if (pGroup.canUseTicket()) return "FIGHT";
    return GameUtils::formatDollarNumber(pGroup.getPlayGoldCost());
}

ArenaBattleRoad::Fight ArenaBattleRoad::fight(PvpBattleGroup& pGroup, GameData& pData) {
    const BattleInfo* opponent = pGroup.getCurrentBattleInfo();
    // Checked before payment, so a missing opponent costs nothing.
    if (opponent == nullptr) return Fight::NO_OPPONENT;
    // A ticket is tried first; gold is charged only when none could be used.
    if (!pGroup.useTicket() && !pData.purchase(pGroup.getPlayGoldCost(), 0)) return Fight::CANNOT_PAY;
    pGroup.startPlayBattle();
    pData.disableAutoPopup() = true;
    pData.pvpLevel() = opponent->levelData;
    // Raised last, so listeners already find the opponent's level set.
    Events::instance().Raise(EventStartPvpGame{});
    return Fight::STARTED;
}
