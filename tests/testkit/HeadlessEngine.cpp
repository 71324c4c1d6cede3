/*
 * Builds an engine whose outside services are replaced by fakes, then hands tests short ways to
 * create objects and find pixels. The engine owns each fake; the raw pointers kept here are taken
 * before ownership moves and are valid only while the engine holds that object.
 */
#include "tests/testkit/HeadlessEngine.h"

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"

namespace testkit {

HeadlessEngine::HeadlessEngine(uint32_t pSeed) : mRunner(mEngine) {
    auto clock = std::make_unique<eng::VirtualDeviceClock>();
    mClock = clock.get();
    mEngine.setClock(std::move(clock));
    auto prefs = std::make_unique<eng::MemoryPrefs>();
    mPrefs = prefs.get();
    mEngine.setPrefs(std::move(prefs));
    mEngine.setContentRoot(VT_SOURCE_DIR);
    auto resources =
        std::make_unique<eng::MemoryResources>(std::make_unique<eng::FileResources>(VT_SOURCE_DIR "/assets"));
    mResources = resources.get();
    mEngine.setResources(std::move(resources));
    auto urls = std::make_unique<eng::RecordingUrlOpener>();
    mUrls = urls.get();
    mEngine.setUrlOpener(std::move(urls));
    // The initializer list could only build the runner without a clock, as none existed yet; this
    // one advances the virtual clock with the frames.
    mRunner = eng::HeadlessRunner(mEngine, mClock);
    eng::seedRandom(pSeed);
}

eng::GameObject& HeadlessEngine::create(std::string pName, eng::GameObject* pParent) {
    return *mEngine.scenes().createObject(std::move(pName), pParent ? &pParent->transform() : nullptr);
}

eng::GameObject& HeadlessEngine::createTemplate(std::string pName) {
    return *mEngine.templates().createObject(std::move(pName));
}

eng::Vec2 screenPixelOf(eng::Engine& pEngine, eng::Vec3 pWorld) {
    // Needs a main camera, as the result is dereferenced unchecked. Viewport (0.5, 0.5) on a
    // 1280x720 screen gives (640, 360).
    const eng::Vec3 v = eng::Camera::main(pEngine)->worldToViewportPoint(pWorld);
    const eng::Vec2 screen = pEngine.input().screenSize();
    return {v.x * screen.x, v.y * screen.y};
}

} // namespace testkit
