/*
 * Prepares the world the attack tests share: a ground plane on its own layer, a pool manager and a
 * controller left idle. soldier() then adds fighters to it one at a time.
 */
#include "tests/battle/AttackFixture.h"

#include "battle/PoolManager.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsScene.h"

namespace attack_test {

AttackFixture::AttackFixture() {
    mGround = &engine().create("Ground");
    mGround->setLayer(eng::Physics::nameToLayer("Ground"));
    mGround->addComponent<eng::PlaneCollider>();
    engine().create("PoolManager").addComponent<PoolManager>();
    // The weapons are driven by hand: the controller does not step the soldiers.
    manager().setGameState(GAME_STATE::IDLE);
}

TestSoldier& AttackFixture::soldier(SoldierTag pTag, eng::Vec3 pPosition, const UnitSpec& pSpec) {
    TestSoldier& s = add(pTag, pPosition, pSpec);
    // The layer is set before the battle starts; any tag other than BLUE is put on the red layer.
    s.gameObject().setLayer(pTag == SoldierTag::BLUE ? VantrelGameLayer::LAYER_BLUE_TEAM
                                                     : VantrelGameLayer::LAYER_RED_TEAM);
    s.startBattle();
    return s;
}

} // namespace attack_test
