#include "battle/PoolManager.h"

#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

// Counts its enable hooks; cloned with the object.
struct Bullet : eng::Cloneable<Bullet> {
    int enables = 0;
    int speed = 3;
    void onEnable() override { ++enables; }
};

struct Flash : eng::Cloneable<Flash> {};

class PoolTest : public ::testing::Test {
protected:
    testkit::HeadlessEngine h;
    eng::GameObject& bulletTemplate = makeTemplate("Bullet");
    eng::GameObject& managerObject = h.create("PoolManager");
    PoolManager& manager = managerObject.addComponent<PoolManager>();

    eng::GameObject& makeTemplate(const char* pName) {
        eng::GameObject& t = h.createTemplate(pName);
        t.addComponent<Bullet>().speed = 9;
        return t;
    }
    int activeChildren() const {
        int count = 0;
        for (int i = 0; i < managerObject.transform().childCount(); ++i)
            count += managerObject.transform().child(i).gameObject().activeSelf() ? 1 : 0;
        return count;
    }
};

TEST_F(PoolTest, TheManagerKeepsOnePoolPerTemplate) {
    EXPECT_EQ(PoolManager::instance(), &manager);
    Bullet& tmpl = *bulletTemplate.getComponent<Bullet>();
    SimplePool<Bullet>* pool = manager.getPool(tmpl, 5);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->pool().size(), 5u) << "preloaded copies";
    EXPECT_EQ(managerObject.transform().childCount(), 5);
    EXPECT_EQ(activeChildren(), 0) << "preloaded copies wait inactive";
    EXPECT_EQ(manager.getPool(tmpl, 20), pool) << "the second preload is ignored";
    EXPECT_EQ(pool->pool().size(), 5u);
    EXPECT_EQ(manager.getPool(*bulletTemplate.addComponent<Flash>().gameObject().getComponent<Flash>(), 0),
              nullptr)
        << "the template's pool holds another type";
}

TEST_F(PoolTest, ObtainReusesHiddenCopiesAndClonesOnlyWhenNoneIsFree) {
    SimplePool<Bullet>* pool = manager.getPool(*bulletTemplate.getComponent<Bullet>(), 0);
    Bullet* first = pool->obtain();
    Bullet* second = pool->obtain();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "both were taken: a new copy";
    EXPECT_EQ(first->speed, 9) << "a copy of the template";
    EXPECT_TRUE(first->gameObject().activeInHierarchy());
    EXPECT_EQ(first->enables, 1);
    EXPECT_FALSE(bulletTemplate.activeInHierarchy()) << "the template itself never runs";

    first->gameObject().setActive(false);
    EXPECT_EQ(pool->obtain(), first) << "a hidden copy is free again";
    EXPECT_EQ(first->enables, 2) << "obtaining runs the enable hooks";
    EXPECT_EQ(pool->pool().size(), 2u);

    manager.freeAll();
    EXPECT_EQ(activeChildren(), 0);
    h.runFrames(2);
    EXPECT_EQ(managerObject.transform().childCount(), 2) << "nothing is destroyed";
    EXPECT_EQ(pool->obtain(), first);
    EXPECT_EQ(pool->obtain(), second);
}

TEST_F(PoolTest, FreeAllLeavesPoolsWithAnotherParent) {
    SimplePool<Bullet>* managed = manager.getPool(*bulletTemplate.getComponent<Bullet>(), 2);
    Bullet* managedCopy = managed->obtain();
    SimplePool<Bullet> own(*makeTemplate("Shell").getComponent<Bullet>(), nullptr, 1);
    ASSERT_NE(own.poolParent(), nullptr);
    EXPECT_EQ(own.poolParent()->gameObject().name(), "Bullet_SimplePool");
    Bullet* ownCopy = own.obtain();
    ASSERT_NE(ownCopy, nullptr);
    EXPECT_EQ(own.pool().size(), 1u) << "the preloaded copy is reused";

    manager.freeAll();
    EXPECT_FALSE(managedCopy->gameObject().activeSelf());
    EXPECT_TRUE(ownCopy->gameObject().activeSelf());
}

// Effects are plain objects: the pool keeps the objects themselves, and a shown effect goes back to it
// once its time is up.
TEST_F(PoolTest, PlainEffectObjectsArePooledAndShownForAWhile) {
    eng::GameObject& explosion = h.createTemplate("Explosion");
    PoolRef<eng::GameObject> pool = PoolManager::fetch(&explosion, 2);
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->pool().size(), 2u);
    EXPECT_EQ(PoolManager::fetch(&explosion, 0).get(), pool.get()) << "one pool per template";
    EXPECT_FALSE(PoolManager::fetch<eng::GameObject>(nullptr, 0)) << "no template, no pool";

    eng::GameObject* shown = pool->showFor({1, 2, 3}, 0.5f);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, pool->pool()[0].get()) << "a preloaded copy";
    EXPECT_EQ(shown->transform().position(), (eng::Vec3{1, 2, 3}));
    EXPECT_TRUE(shown->activeSelf());
    h.runFor(0.6);
    EXPECT_FALSE(shown->activeSelf());

    // A handle kept past its manager reads empty instead of reaching a pool that is gone.
    eng::destroy(&managerObject);
    h.runFrames(1);
    EXPECT_FALSE(pool);
    EXPECT_FALSE(PoolManager::fetch(&explosion, 0));
}

// A battle adds up what its soldiers may have out at once per pool and grows each pool to that sum
// before the fight; a pool already that large (the last battle's) makes nothing more.
TEST_F(PoolTest, DemandWarmsEachPoolToItsSumWithCopiesThatHaveWoken) {
    PoolRef<Bullet> bullets = PoolManager::fetch(bulletTemplate.getComponent<Bullet>(), 0);
    eng::GameObject& explosion = h.createTemplate("Explosion");
    PoolRef<eng::GameObject> blasts = PoolManager::fetch(&explosion, 1);
    (void)blasts->obtain(); // taken: warming counts every copy, free or not

    PoolDemand demand;
    demand.add(bullets, 2);
    demand.add(blasts, 1);
    demand.add(bullets, 3);
    demand.add(PoolRef<Bullet>{}, 4); // a weapon without a pool adds nothing
    demand.add(bullets, -1);
    demand.warm();
    EXPECT_EQ(bullets->pool().size(), 5u);
    EXPECT_EQ(blasts->pool().size(), 1u) << "already as large as asked";
    EXPECT_EQ(activeChildren(), 1) << "warmed copies wait inactive";
    EXPECT_EQ(bullets->pool()[0]->enables, 1) << "each copy ran its start-up once";

    Bullet* taken = bullets->obtain();
    EXPECT_EQ(taken, bullets->pool()[0].get()) << "a warmed copy, no new one";
    EXPECT_EQ(taken->enables, 2);

    demand.clear();
    demand.add(bullets, 2);
    demand.warm();
    EXPECT_EQ(bullets->pool().size(), 5u) << "a smaller demand removes nothing";
}

TEST_F(PoolTest, TheInstanceClearsWhenTheManagerIsDestroyed) {
    eng::destroy(&managerObject);
    h.runFrames(1);
    EXPECT_EQ(PoolManager::instance(), nullptr);
}

} // namespace

// A pool and the wait that hides a shown copy belong to the template's engine, also while another engine
// is the current one.
TEST(PoolEngine, APoolLivesInTheEngineOfItsTemplate) {
    testkit::HeadlessEngine first;
    eng::GameObject& tmpl = first.createTemplate("Bullet");
    tmpl.addComponent<Bullet>();
    testkit::HeadlessEngine second; // the current engine from here on
    SimplePool<Bullet> pool(*tmpl.getComponent<Bullet>(), nullptr, 1);
    ASSERT_NE(pool.poolParent(), nullptr);
    EXPECT_EQ(&pool.poolParent()->gameObject().engine(), &first.engine());

    Bullet* shown = pool.showFor({}, 0.1f);
    ASSERT_NE(shown, nullptr);
    second.runFor(0.5);
    EXPECT_TRUE(shown->gameObject().activeSelf()) << "the other engine's time does not hide it";
    first.runFor(0.5);
    EXPECT_FALSE(shown->gameObject().activeSelf());
}
