/*
 * Builds a small running battle for the tests: an animation controller made in code, one soldier
 * template per side, a fixed view of the player, and a manager set to RUN that spawns and steps
 * the soldiers. Soldiers come from the manager as an ordinary unit and are then given the exact
 * stats of their UnitSpec. A test adds its soldiers first, calls startAll() once they stand in
 * place, and then advances time with step(). The fixture keeps the data rows the soldiers point to
 * for as long as it lives.
 */
#include "tests/battle/SoldierFixture.h"

#include "data/TextAsset.h"
#include "engine/anim/StringHash.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgentComponent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <stdexcept>

namespace soldier_test {

namespace {

std::shared_ptr<const eng::anim::Controller> makeController() {
    using namespace eng::anim;
    auto c = std::make_shared<Controller>();
    c->source = "soldier test controller";
    // Parameters are pushed before the transitions because conditions refer to them by index,
    // looked up with findParameter below.
    for (const char* name : {"attack", "relax", "die", "win", "pick_up", "idle_special"})
        c->parameters.push_back({name, stringToHash(name), ParamType::Bool, 0});
    c->parameters.push_back({"skill_01", stringToHash("skill_01"), ParamType::Int, 0});
    c->parameters.push_back({"atkType", stringToHash("atkType"), ParamType::Float, 0});
    c->parameters.push_back(
        {"idle_special_trigger", stringToHash("idle_special_trigger"), ParamType::Trigger, 0});
    c->clips.push_back({"idle", 1.0f, true, {}});
    c->clips.push_back({"attack", 0.6f, false, {{0.5f, "fire"}}});
    c->clips.push_back({"die", 1.0f, false, {}});
    // The last number of each state is the index of its clip in the order pushed above: 0 idle, 1
    // attack, 2 die. Inserting a clip in front would shift them all.
    c->states.push_back({"Idle", stringToHash("Idle"), 1.0f, -1, {{0, 0}}});
    c->states.push_back({"Attack", stringToHash("Attack"), 1.0f, -1, {{0, 1}}});
    c->states.push_back({"Die", stringToHash("Die"), 1.0f, -1, {{0, 2}}});
    const int attack = c->findParameter("attack");
    const int die = c->findParameter("die");
    // States are numbered by push order as well. Die can be entered from anywhere and has no way
    // out; Idle and Attack follow the attack flag in both directions. The other parameters drive
    // no transition, they only hold values that can be set and read.
    c->transitions.push_back({ANY_STATE, 2, false, NO_EXIT_TIME, {{die, ConditionOp::IsTrue, 0}}});
    c->transitions.push_back({0, 1, false, NO_EXIT_TIME, {{attack, ConditionOp::IsTrue, 0}}});
    c->transitions.push_back({1, 0, false, NO_EXIT_TIME, {{attack, ConditionOp::IsFalse, 0}}});
    const std::string error = c->validate();
    (void)error;
    return c;
}

// The controller's view of the player: nothing but the catalogue of the authored tables.
class TestContext final : public BattleContext {
public:
    // Reads the unit table from the source tree, so a fixture needs that asset file to be present.
    TestContext()
        : mCatalogue(BaseUnitDataManager::createFromTextAsset(
              readTextAsset(VT_SOURCE_DIR "/assets/data/unitData.json", "unitData"), true, nullptr)) {}
    int levelToPlay() const override { return 1; }
    bool normalMode() const override { return true; }
    const LevelData* levelToFight() override { return nullptr; }
    std::vector<UnitGroupData> equippedTroops() const override { return {}; }
    int rowCallSupport() const override { return 0; }
    const BaseUnitDataManager& catalogue() const override { return mCatalogue; }
    int enemiesAdditionStrength() const override { return 0; }
    int unitStrength(int, int) const override { return 0; }
    int boosterLevel(int) const override { return 1; }
    void sendUiEvent(std::string_view) override {}

private:
    BaseUnitDataManager mCatalogue;
};

// One soldier template per side: the soldier, its scripted weapon, its body and its animator on one
// object.
Soldier* makeTemplate(testkit::HeadlessEngine& pEngine, const char* pName,
                      const std::shared_ptr<const eng::anim::Controller>& pController) {
    eng::GameObject& object = pEngine.createTemplate(pName);
    auto& soldier = object.addComponent<TestSoldier>();
    auto& attack = object.addComponent<ScriptedAttack>();
    // Weapon and soldier are linked in both directions on the template; a spawned copy gets the
    // links re-pointed into its own tree.
    attack.unit = &soldier;
    soldier.setSoldierAttack(&attack);
    auto& body = object.addComponent<eng::Rigidbody>();
    // Kinematic is the resting state of the body; a knock-back releases it for the length of the
    // toss.
    body.setKinematic(true);
    body.setUseGravity(false);
    // Half of the height 1.1 is 0.55, so the capsule's foot rests at the object's origin.
    object.addComponent<eng::CapsuleCollider>(0.25f, 1.1f).setCenter({0, 0.55f, 0});
    object.addComponent<eng::Animator>(pController).setManualUpdate(true);
    soldier.setDieClipLength(pController->clipLength("die"));
    // Comes after the components are added, since the soldier collects its references from what is
    // on the object at this moment.
    soldier.fillReferences();
    return &soldier;
}

// The unit every test soldier is spawned as before it gets its own stats.
constexpr int SPAWN_UNIT = 2;

} // namespace

SoldierFixture::SoldierFixture() : mEngine(7), mController(makeController()) {
    mContext = std::make_unique<TestContext>();
    mManager = &mEngine.create("SoldierManager").addComponent<SoldierManager>();
    mManager->setContext(mContext.get());
    mManager->setUnitTemplates({makeTemplate(mEngine, "blue_template", mController)},
                               {makeTemplate(mEngine, "red_template", mController)});
    mManager->setGameState(GAME_STATE::RUN);
}

SoldierFixture::~SoldierFixture() = default;

SkillData SoldierFixture::skill(int pId, float pConfigValue, float pCooldown, int pCondition) {
    SkillData s;
    s.baseData.id = pId;
    s.baseData.cooldown = pCooldown;
    s.baseData.condition = pCondition;
    s.configValue = pConfigValue;
    return s;
}

TestSoldier& SoldierFixture::add(SoldierTag pTag, eng::Vec3 pPosition, const UnitSpec& pSpec) {
    auto row = std::make_unique<BaseUnitData>();
    row->id = pSpec.id;
    row->name = "unit" + std::to_string(pSpec.id);
    row->unitClass = pSpec.unitClass;
    row->speed = pSpec.speed;
    // Without skills the row's set is left unset instead of being filled with an empty one.
    if (!pSpec.skills.empty()) {
        row->mySkills.emplace();
        for (const SkillData& s : pSpec.skills)
            row->mySkills->add(s);
    }
    UnitData data;
    data.id = pSpec.id;
    data.speed = pSpec.speed;
    data.hp = pSpec.hp;
    data.level = 1;
    AttackData a;
    a.minRange = pSpec.minRange;
    a.maxRange = pSpec.maxRange;
    // The attack's speed field carries the period in seconds between attacks, so a larger value
    // attacks less often. The speed set above is the walking speed.
    a.speed = pSpec.period;
    a.damage = pSpec.damage;
    data.attackDatas.push_back(a);
    data.baseData = row.get();
    // The soldier's data keeps a plain pointer to the row. Holding it through unique_ptr keeps its
    // address fixed while the vector grows with later soldiers.
    mRows.push_back(std::move(row));

    const bool blue = pTag == SoldierTag::BLUE;
    // The cast relies on both templates being built as TestSoldier.
    auto* soldier = static_cast<TestSoldier*>(mManager->spawnUnit(SPAWN_UNIT, 1, blue));
    if (!soldier) throw std::runtime_error("the controller could not spawn a test soldier");
    eng::GameObject& object = soldier->gameObject();
    object.transform().setPosition(pPosition);
    // The agent is added to the spawned copy, not to the template, so only soldiers that ask for
    // it get one. The references are then gathered again, or the soldier would not know its agent.
    if (pSpec.agent && object.getComponent<eng::NavAgent>() == nullptr) {
        eng::nav::AgentParams params;
        params.radius = 0.2f;
        params.height = 1.1f;
        object.addComponent<eng::NavAgent>(params);
        soldier->fillReferences();
    }
    soldier->setData(data);
    // Spawning has to follow setData: it fills the hit points up to the maximum, which must
    // already be the test's own.
    soldier->onSpawned();
    mSoldiers.push_back(soldier);
    return *soldier;
}

void SoldierFixture::startAll() {
    for (Soldier* s : mSoldiers)
        s->startBattle();
}

void SoldierFixture::step(int pCount) {
    // Frames and physics steps do not coincide: a frame of 1/60 s is shorter than a step of 0.02
    // s, so some frames run no step. Counting the engine's steps gives the exact number asked for.
    const int64_t goal = mEngine.engine().time().fixedStepCount() + pCount;
    while (mEngine.engine().time().fixedStepCount() < goal)
        mEngine.runFrames(1);
}

bool SoldierFixture::stepUntilFiring(Soldier& pSoldier, int pMaxSteps) {
    for (int i = 0; i < pMaxSteps; ++i) {
        // Looks before stepping, so a soldier already firing costs no time; the check after the
        // loop covers the last step.
        if (pSoldier.firing()) return true;
        step();
    }
    return pSoldier.firing();
}

ScriptedAttack& SoldierFixture::attackOf(Soldier& pSoldier) {
    return *pSoldier.gameObject().getComponent<ScriptedAttack>();
}

eng::Animator& SoldierFixture::animatorOf(Soldier& pSoldier) {
    return *pSoldier.animator();
}

} // namespace soldier_test
