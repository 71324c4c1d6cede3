// Until the flying rewards land: no instance, so nothing flies. Replaced by the real bursts.
#include "screens/RewardFx.h"

RewardFx* RewardFx::instance = nullptr;

void RewardFx::showRewardFx(const GameReward& reward) {
    (void)reward;
}

void RewardFx::showRewardFx(const GameReward& reward, eng::Vec3 pos) {
    (void)reward;
    (void)pos;
}
