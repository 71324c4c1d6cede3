// The battle's templates show their models: every soldier its unit's model in its side's tint (through the
// colour controller, so a later colour change reaches the figure), every bullet a model that ships.
#include "battle/BomberBullet.h"
#include "battle/BoosterMedkitBullet.h"
#include "battle/NurseHealingBullet.h"
#include "battle/Soldier.h"
#include "battle/SoldierColorController.h"
#include "battle/UnitBullet.h"
#include "data/IDs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/ModelRenderer.h"
#include "scenes/BattleTemplates.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

using eng::render::ModelRenderer;

// Goes through all units on both sides and checks an instance of each template, not the template
// itself, because the test changes the colour at the end.
TEST(SoldierModelTest, SoldiersWearTheirUnitsModelInTheirSidesTint) {
    testkit::HeadlessEngine h;
    const BattleTemplates t = buildBattleTemplates(h.engine(), VT_SOURCE_DIR "/assets");
    // In bytes these are (0, 166, 255) and (255, 81, 87), the colours the board screenshots look
    // for. A change of tint has to be made in both places.
    const eng::Color blue{0.0f, 166.0f / 255.0f, 1.0f, 1.0f}, red{1.0f, 81.0f / 255.0f, 87.0f / 255.0f, 1.0f};
    for (int id = 1; id <= IDs::UNIT_COUNT; ++id)
        for (bool isBlue : {true, false}) {
            SCOPED_TRACE(std::to_string(id) + (isBlue ? " blue" : " red"));
            // Unit ids start at 1 and the template arrays at 0, so unit 1 is at index 0.
            const Soldier* prefab = (isBlue ? t.blueUnits : t.redUnits)[static_cast<size_t>(id - 1)];
            eng::GameObject* soldier = eng::instantiate(prefab->gameObject(), nullptr);
            ASSERT_NE(soldier, nullptr);
            auto* model = soldier->getComponent<ModelRenderer>();
            ASSERT_NE(model, nullptr);
            // The model's name is the unit's id as text, so unit 7 loads models/7.json.
            EXPECT_EQ(model->model, std::to_string(id));
            EXPECT_EQ(model->tint, isBlue ? blue : red);
            EXPECT_TRUE(h.engine().resources().loadText("models/" + model->model + ".json"));

            // The tint is read straight after the call with no frame in between, so the controller
            // has to pass the colour on to the renderer at once.
            soldier->getComponent<SoldierColorController>()->setColor({0.2f, 0.2f, 0.2f, 1}, 0);
            EXPECT_EQ(model->tint, (eng::Color{0.2f, 0.2f, 0.2f, 1}));
        }
}

TEST(SoldierModelTest, BulletsShowShippedModels) {
    testkit::HeadlessEngine h;
    const BattleTemplates t = buildBattleTemplates(h.engine(), VT_SOURCE_DIR "/assets");
    // The templates have different bullet types, so they are listed through their common base,
    // which is enough to reach their objects.
    for (const eng::Component* bullet : std::initializer_list<const eng::Component*>{
             t.bullet, t.shotgunBullet, t.rocket, t.grenade, t.healBullet, t.boosterBomb, t.boosterMedkit}) {
        SCOPED_TRACE(bullet->gameObject().name());
        const auto* model = bullet->gameObject().getComponent<ModelRenderer>();
        ASSERT_NE(model, nullptr);
        // A model name alone proves little; loading its file shows that the asset is there.
        EXPECT_TRUE(h.engine().resources().loadText("models/" + model->model + ".json"));
    }
}

} // namespace
