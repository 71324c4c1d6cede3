#include "tests/battle/AttackFixture.h"

#include "battle/PoolManager.h"
#include "engine/core/Engine.h"

#include <stdexcept>

namespace attack_test {

AttackFixture::AttackFixture() {
    auto loaded = eng::physics::LayerTable::load(VT_SOURCE_DIR "/assets/physics/layers.json");
    if (!loaded.table) throw std::runtime_error(loaded.error);
    mPhysics = std::make_unique<BulletPhysics>(*loaded.table);
    mPhysics->install();
    mHook = engine().engine().addFrameHook(eng::FrameStage::PhysicsStep, [this](float pDt) { mPhysics->step(pDt); });
    mGround = &engine().create("Ground");
    mGround->setLayer(mPhysics->layers().LAYER_GROUND);
    (void)mPhysics->addStatic(*mGround, eng::physics::Shape::plane());
    engine().create("PoolManager").addComponent<PoolManager>();
    // The weapons are driven by hand: the controller does not step the soldiers.
    manager().setGameState(GAME_STATE::IDLE);
}

AttackFixture::~AttackFixture() { mHook.dispose(); }

TestSoldier& AttackFixture::soldier(SoldierTag pTag, eng::Vec3 pPosition, const UnitSpec& pSpec) {
    TestSoldier& s = add(pTag, pPosition, pSpec);
    s.gameObject().setLayer(pTag == SoldierTag::BLUE ? layers().LAYER_BLUE_TEAM : layers().LAYER_RED_TEAM);
    s.startBattle();
    (void)mPhysics->addSoldier(s, eng::physics::Shape::capsule(0.25f, 0.3f), 0.55f);
    return s;
}

void AttackFixture::physicsSteps(int pCount) {
    const int64_t goal = engine().engine().time().fixedStepCount() + pCount;
    while (engine().engine().time().fixedStepCount() < goal)
        engine().runFrames(1);
}

} // namespace attack_test
