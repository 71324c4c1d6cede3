// Standing troops on the grids from the soldier pools, freeing them, and the booster target choice.
#include "battle/BattleContext.h"
#include "battle/BomberBullet.h"
#include "battle/BoosterMedkitBullet.h"
#include "battle/PoolManager.h"
#include "battle/SoldierManager.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/Delays.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float PLACE_FX_SECONDS = 1.5f;
constexpr float GRID_W = 0.4f;
constexpr float NEIGHBOUR_DISTANCE = 2.0f;
constexpr int CLUSTER_ENOUGH = 6;
} // namespace

eng::Vec3 SoldierManager::cellPosition(int pGroupId, bool pBlueTeam) {
    const int row = (pGroupId - 1) / 5;
    const int col = (pGroupId - 1) % 5;
    const float x = -3.2f + 1.6f * static_cast<float>(col);
    const float z =
        pBlueTeam ? -2.4f - 1.6f * static_cast<float>(row) : 2.4f + 1.6f * static_cast<float>(row);
    return {x, 0.0f, z};
}

std::vector<eng::Vec3> SoldierManager::formationOffsets(int pCount, float pW) {
    const float w = pW;
    switch (pCount) {
    case 1:
        return {{0, 0, 0}};
    case 2:
        return {{-w, 0, 0}, {w, 0, 0}};
    case 3:
        return {{0, 0, w}, {-w, 0, -w}, {w, 0, -w}};
    case 4:
        return {{-w, 0, w}, {w, 0, w}, {-w, 0, -w}, {w, 0, -w}};
    case 9:
        return {{-w, 0, w}, {0, 0, w},   {w, 0, w},  {-w, 0, 0}, {0, 0, 0},
                {w, 0, 0},  {-w, 0, -w}, {0, 0, -w}, {w, 0, -w}};
    default:
        return {};
    }
}

std::vector<Soldier*> SoldierManager::spawnUnit(const UnitGroupData& pGroupData, bool pBlueTeam,
                                                bool pHasPlaceFx) {
    const eng::Vec3 base = cellPosition(pGroupData.groupId, pBlueTeam);
    if (pHasPlaceFx) {
        eng::GameObject* group = (pBlueTeam ? mBlueGroup : mRedGroup).get();
        // The cell is a position under the side's group; the effect stands at the same place in the world.
        eng::Vec3 world = base;
        if (group != nullptr) world = group->transform().position() + base;
        showPlaceFx(world);
    }
    return spawnUnit(pGroupData.unitId, pGroupData.level, base, GRID_W, pBlueTeam);
}

std::vector<Soldier*> SoldierManager::spawnUnit(int pUId, int pULevel, eng::Vec3 pBasePosition, float pW,
                                                bool pBlueTeam) {
    std::vector<Soldier*> out;
    if (mContext == nullptr) return out;
    const BaseUnitData* card = mContext->catalogue().find(pUId);
    if (card == nullptr) return out;
    const int n = card->countByLevel(pULevel);
    out.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        if (Soldier* s = spawnUnit(pUId, pULevel, pBlueTeam)) out.push_back(s);
    const std::vector<eng::Vec3> offsets = formationOffsets(static_cast<int>(out.size()), pW);
    for (size_t i = 0; i < offsets.size(); ++i)
        out[i]->transform().setLocalPosition(pBasePosition + offsets[i]);
    // Other troop sizes (the catalogue has none) stand on the base point.
    if (offsets.empty())
        for (Soldier* s : out)
            s->transform().setLocalPosition(pBasePosition);
    // A troop joining a fight (support, a jeep's crew) brings its share before its first shot.
    if (mGameAlreadyStart && !out.empty()) warmPools();
    return out;
}

Soldier* SoldierManager::spawnUnit(int pId, int pLevel, bool pBlue) {
    if (mContext == nullptr) return nullptr;
    std::optional<UnitData> data =
        mContext->catalogue().createUnit(pId, pLevel, mContext->levelToPlay(), !pBlue);
    if (!data) return nullptr;
    // Each soldier of a troop gets its own rhythm and pace, so a troop does not move and fire in lockstep.
    eng::Random& random = eng::logicRandom();
    for (AttackData& attack : data->attackDatas)
        attack.speed *= random.range(0.8f, 1.2f);
    data->speed *= random.range(0.8f, 1.2f);

    Soldier* s = pBlue ? spawnUnitBlue(pId) : spawnUnitRed(pId);
    if (s == nullptr) return nullptr;
    const std::string& name = data->baseData->name;
    s->setData(std::move(*data));
    s->updateSkin(0);
    s->setSoldierManager(this);
    s->setSoldierTag(pBlue ? SoldierTag::BLUE : SoldierTag::RED);
    std::vector<Soldier*>& full = pBlue ? mBlueSoldiers : mRedSoldiers;
    full.push_back(s);
    (pBlue ? mAliveBlueSoldiers : mAliveRedSoldiers).push_back(s);
    if (pBlue) {
        s->transform().setLocalRotation(eng::Quat::identity());
        s->setLayerMask(static_cast<int>(VantrelGameLayer::MASK_BLUE_TEAM));
    } else {
        s->transform().setLocalRotation(eng::Quat::axisAngle(eng::Vec3::up(), 180.0f));
        s->setLayerMask(static_cast<int>(VantrelGameLayer::MASK_RED_TEAM));
    }
    s->gameObject().setName(name + (pBlue ? "_blue_" : "_red_") + std::to_string(full.size()));
    s->onSpawned();
    return s;
}

void SoldierManager::reserveForFight(int pSoldiers) {
    // What one fighting soldier holds at most at once, about: a skill move and a toss; the handles of
    // its moves, its shots' disappearing and the hit effects it sets off; those delayed actions.
    constexpr int ROUTINES = 2, HANDLES = 8, DELAYS = 6;
    eng::Engine& engine = gameObject().engine();
    engine.routines().reserve(ROUTINES * pSoldiers);
    engine.delays().reserve(DELAYS * pSoldiers);
    eng::Disposable::reserve(HANDLES * pSoldiers);
    // A death's splatter fades by a tween.
    eng::ui::TweenSystem& tweens = eng::ui::TweenSystem::of(engine);
    tweens.reserve(tweens.runningCount() + pSoldiers);
}

void SoldierManager::warmPools() {
    reserveForFight(static_cast<int>(mBlueSoldiers.size() + mRedSoldiers.size()));
    mPoolDemand.clear();
    for (const std::vector<Soldier*>* list : {&mAliveBlueSoldiers, &mAliveRedSoldiers})
        for (Soldier* s : *list)
            if (s != nullptr) s->addPoolDemand(mPoolDemand);
    mPoolDemand.warm();
}

Soldier* SoldierManager::spawnUnitBlue(int pId) {
    eng::GameObject* group = mBlueGroup.get();
    return spawnUnitFrom(mPoolBlue, mBlueTemplates, pId, group != nullptr ? &group->transform() : nullptr);
}

Soldier* SoldierManager::spawnUnitRed(int pId) {
    eng::GameObject* group = mRedGroup.get();
    return spawnUnitFrom(mPoolRed, mRedTemplates, pId, group != nullptr ? &group->transform() : nullptr);
}

Soldier* SoldierManager::spawnUnitFrom(SoldierPool& pPool, const std::vector<eng::Ref<Soldier>>& pTemplates,
                                       int pId, eng::Transform* pParent) {
    if (pTemplates.empty()) return nullptr;
    const size_t index = pId - 1 >= 0 && static_cast<size_t>(pId - 1) < pTemplates.size() ? pId - 1 : 0;
    Soldier* source = pTemplates[index].get();
    if (source == nullptr) return nullptr;
    // Keyed by the template's instance id: a fixed, creation-ordered key, never a pointer.
    std::unique_ptr<SimplePool<Soldier>>& pool = pPool[source->instanceId()];
    if (!pool) pool = std::make_unique<SimplePool<Soldier>>(*source, pParent, 0);
    return pool->obtain();
}

void SoldierManager::showPlaceFx(eng::Vec3 pWorldPosition) {
    if (mPoolPlaceFx) (void)mPoolPlaceFx->showFor(pWorldPosition, PLACE_FX_SECONDS);
}

void SoldierManager::freeAll() {
    if (PoolManager* pools = PoolManager::instance()) pools->freeAll();
    for (std::vector<Soldier*>* list : {&mBlueSoldiers, &mRedSoldiers})
        for (Soldier* s : *list)
            if (s != nullptr) s->onFree();
    if (mPoolPlaceFx) mPoolPlaceFx->hideAll();
    // A thrown booster belongs to its battle: a medkit must not go on healing the next one.
    if (mPoolBoosterBomb) mPoolBoosterBomb->hideAll();
    if (mPoolBoosterMedkit) mPoolBoosterMedkit->hideAll();
    mBlueSoldiers.clear();
    mRedSoldiers.clear();
    mAliveBlueSoldiers.clear();
    mAliveRedSoldiers.clear();
}

namespace {
// Stable, by exact |x|: soldiers nearer the middle line first, equal distances in list order.
void sortByMiddleLine(std::vector<Soldier*>& pList) {
    std::stable_sort(pList.begin(), pList.end(), [](const Soldier* a, const Soldier* b) {
        return std::fabs(a->transform().position().x) < std::fabs(b->transform().position().x);
    });
}

// The first soldier with the most qualifying neighbours within 2 (at once when it has 6 or more).
template <class Qualifies> Soldier* bestCluster(std::vector<Soldier*>& pList, Qualifies&& pQualifies) {
    if (pList.empty()) return nullptr;
    sortByMiddleLine(pList);
    Soldier* best = pList.front();
    int bestCount = 0;
    for (Soldier* c : pList) {
        const eng::Vec3 pc = c->transform().position();
        int count = 0;
        for (Soldier* o : pList)
            if (pQualifies(*c, *o) && eng::distance(pc, o->transform().position()) < NEIGHBOUR_DISTANCE)
                ++count;
        if (count > bestCount) {
            best = c;
            bestCount = count;
        }
        if (count >= CLUSTER_ENOUGH) return c;
    }
    return best;
}
} // namespace

Soldier* SoldierManager::selecTargetToDestroy(std::vector<Soldier*>& pList) {
    return bestCluster(pList, [](const Soldier& c, const Soldier& o) { return &c != &o; });
}

Soldier* SoldierManager::selecTargetToHeal(std::vector<Soldier*>& pList) {
    return bestCluster(pList, [](const Soldier&, const Soldier& o) { return o.curHp() < o.maxHp(); });
}
