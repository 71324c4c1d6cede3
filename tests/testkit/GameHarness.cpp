/*
 * Starts an engine, optionally boots the game on it, and turns widget paths into pointer and key
 * input that travels through the engine's own input queue. Each click or drag first asks
 * clickPoint for a window pixel; a refusal comes back as text and no input is sent. Accepted
 * actions push input and step frames, so their effects have been processed when the call returns.
 * The readers look at the live object tree and step nothing. Starting and stopping are paired: the
 * data folder, options and recorded events outlive a stop, while the engine and the game's
 * singletons do not.
 */
#include "tests/testkit/GameHarness.h"

#include "data/AssetCollection.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiSystem.h"
#include "scenes/GameScenes.h"

#include <random>

namespace testkit {

namespace fs = std::filesystem;
using eng::GameObject;
using eng::ui::UiSystem;

namespace {

fs::path freshFolder() {
    // Two random draws name the folder, so test processes running side by side are unlikely to
    // meet. That matters because create_directories accepts a folder that already exists without
    // reporting it.
    std::random_device device;
    const fs::path dir =
        fs::temp_directory_path() / ("vt_game_" + std::to_string(device()) + std::to_string(device()));
    fs::create_directories(dir);
    return dir;
}

// Walks up the parent chain starting at pObject itself, so an object counts as within itself.
bool isWithin(const GameObject& pObject, const GameObject& pAncestor) {
    for (const GameObject* o = &pObject; o; o = o->parent())
        if (o == &pAncestor) return true;
    return false;
}

std::string quoted(std::string_view pPath) {
    return "\"" + std::string(pPath) + "\"";
}

} // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options pOptions) : mOptions(std::move(pOptions)) {
    mDataDir = mOptions.dataDir;
    if (mDataDir.empty()) {
        mDataDir = freshFolder();
        // Set just for the folder made here, so the destructor never deletes one the caller passed
        // in.
        mOwnsDataDir = true;
    } else {
        fs::create_directories(mDataDir);
    }
    start();
}

GameHarness::~GameHarness() {
    // The engine has to close before the folder goes, since closing still saves into it. Bus
    // subscriptions are dropped after that, so events raised during the close are still recorded.
    stop();
    mBusSubscriptions.clear();
    if (mOwnsDataDir) {
        // The error_code overload reports a failed removal through ec instead of throwing from the
        // destructor; a leftover folder is ignored.
        std::error_code ec;
        fs::remove_all(mDataDir, ec);
    }
}

void GameHarness::start() {
    mHeadless = std::make_unique<HeadlessEngine>(mOptions.seed);
    eng::Engine& e = mHeadless->engine();
    // Replaces the memory prefs that HeadlessEngine installs. It happens before any scene loads,
    // so the game reads and writes the file from its first frame.
    e.setPrefs(std::make_unique<eng::FilePrefs>((mDataDir / "prefs.json").string()));
    e.input().setScreenSize(mOptions.screenSize);
    // Subscribes anew on each start because the event source belongs to the engine. mUiEvents is
    // not cleared, so the list runs on across reboots.
    mUiRecorder = eng::ui::UiEvents::of(e).subscribe(
        [this](const eng::ui::UiEvent& pEvent) { mUiEvents.emplace_back(pEvent.name); });
    // Forgets the failure of an earlier boot, so after a reboot the error speaks for the latest
    // start alone.
    mBootError.clear();
    if (!mOptions.bootGame) return;
    registerGameScenes(e.scenes());
    e.scenes().loadSceneAsync("Splash");
    // Waits for both conditions: Game_H can be open while Splash is still there, and paths would
    // then be searched in both scenes. With 120 frames at 1/60 s each, the boot gets two virtual
    // seconds.
    const bool ready = mHeadless->runUntil(
        [&e] {
            return e.scenes().sceneByName("Game_H") != nullptr && e.scenes().sceneByName("Splash") == nullptr;
        },
        mOptions.bootFrames);
    // A failed boot is stored and not thrown, so a test should check bootError() before it relies
    // on the game.
    if (!ready)
        mBootError =
            "start-up did not reach \"Game_H\" in " + std::to_string(mOptions.bootFrames) + " frames";
}

void GameHarness::stop() {
    // Makes a second stop harmless, for instance when no engine is left to close.
    if (!mHeadless) return;
    // The recorder is subscribed to this engine's events, so it is released while the engine still
    // exists.
    mUiRecorder.reset();
    // Closing the engine closes the game, which saves and flushes its store.
    mHeadless.reset();
    // These singletons are not owned by the engine and would carry their state into the next
    // start. They go after the engine because closing it still saves, and a reboot then has to
    // load from the data folder. A harness with bootGame false leaves them alone.
    if (mOptions.bootGame) {
        GameData::destroyInstance();
        AssetCollection::setInstance(nullptr);
    }
}

void GameHarness::reboot() {
    stop();
    start();
}

void GameHarness::setScreenSize(eng::Vec2 pSize) {
    // Kept in the options as well, so that a reboot starts with the new size and not the original
    // one.
    mOptions.screenSize = pSize;
    engine().input().setScreenSize(pSize);
}

GameObject* GameHarness::find(std::string_view pPath) const {
    GameObject* found = nullptr;
    // The callback asks to go on only while nothing is found, so with the same path in two open
    // scenes the first scene wins.
    mHeadless->engine().scenes().forEachOpenScene([&](eng::Scene& pScene) {
        found = pScene.find(pPath);
        return found == nullptr;
    });
    return found;
}

// Checks run from the plainest cause to the subtlest, and the first that fails gives the message.
// pOut is written only on success.
UiResult GameHarness::clickPoint(std::string_view pPath, eng::Vec2& pOut, bool pNeedPress) {
    UiSystem& ui = UiSystem::of(engine());
    // Rectangles may be stale after a test has moved or added widgets without stepping a frame, so
    // they are laid out before being read.
    ui.layout();
    GameObject* target = find(pPath);
    if (!target) return UiResult::fail("no object at " + quoted(pPath));
    if (!target->activeInHierarchy()) return UiResult::fail(quoted(pPath) + " is hidden (inactive)");
    auto* rect = target->getComponent<eng::ui::RectTransform>();
    auto* canvas = target->getComponentInParent<eng::ui::Canvas>();
    if (!rect || !canvas || !canvas->isActiveAndEnabled())
        return UiResult::fail(quoted(pPath) + " is not on a canvas");
    const eng::Rect box = rect->canvasRect();
    const float scale = canvas->scaleFactor();
    // The rectangle is in canvas units and the pointer in window pixels. A 200x80 box at (540,
    // 100) has its centre at (640, 140); with a scale factor of 1.5 that becomes pixel (960, 210).
    const eng::Vec2 at = box.center() * scale;
    const eng::Vec2 screen = engine().input().screenSize();
    if (box.width <= 0 || box.height <= 0) return UiResult::fail(quoted(pPath) + " has no size");
    // The upper edges are exclusive: on a 1280 wide screen x = 1279 is inside and x = 1280 is not.
    if (at.x < 0 || at.y < 0 || at.x >= screen.x || at.y >= screen.y)
        return UiResult::fail(quoted(pPath) + " is outside the screen");
    const eng::ui::DrawItem* hit = ui.raycast(at);
    if (!hit) return UiResult::fail(quoted(pPath) + " takes no pointer (no raycast target there)");
    GameObject& hitObject = hit->rect->gameObject();
    // A hit on a child, such as a button's label, counts as a hit on the target. A hit on anything
    // else, even the target's own parent, means covered.
    if (!isWithin(hitObject, *target))
        return UiResult::fail(quoted(pPath) + " is covered by \"" + UiSystem::pathOf(hitObject) + "\"");
    if (pNeedPress) {
        eng::ui::PointerTarget* handler = UiSystem::handlerFor(hitObject, false);
        if (!handler) return UiResult::fail(quoted(pPath) + " takes no clicks");
        // Only a Selectable can be switched off; a handler of another type passes without this
        // check.
        if (auto* selectable = dynamic_cast<eng::ui::Selectable*>(handler);
            selectable && !selectable->isInteractable())
            return UiResult::fail(quoted(pPath) + " is not interactable");
    }
    pOut = at;
    return {};
}

UiResult GameHarness::click(std::string_view pPath) {
    eng::Vec2 at;
    // Success means the press was delivered at a point that accepts it, not that the widget did
    // anything in response.
    if (UiResult r = clickPoint(pPath, at); !r) return r;
    eng::Input& input = engine().input();
    input.pushPointer(at);
    input.pushButton(eng::MouseButton::Left, true);
    // Press and release fall in separate frames, so the UI sees the button held for one frame
    // before it goes up.
    runFrames(1);
    input.pushButton(eng::MouseButton::Left, false);
    runFrames(1);
    return {};
}

UiResult GameHarness::drag(std::string_view pPath, eng::Vec2 pDelta, int pSteps) {
    eng::Vec2 at;
    // Passing false skips the click handler and interactable checks, so a drag can start on a
    // plain raycast target such as a list's viewport.
    if (UiResult r = clickPoint(pPath, at, false); !r) return r;
    eng::Input& input = engine().input();
    input.pushPointer(at);
    input.pushButton(eng::MouseButton::Left, true);
    runFrames(1);
    // Zero or negative steps become one, which also keeps the division below from dividing by
    // zero.
    const int steps = std::max(1, pSteps);
    for (int i = 1; i <= steps; ++i) {
        // Each position is computed from the start point, so rounding does not build up and the
        // last step lands on the full delta. A delta of 350 in 5 steps gives 70, 140, 210, 280 and
        // 350. The path is not checked against the screen.
        input.pushPointer(at + pDelta * (static_cast<float>(i) / static_cast<float>(steps)));
        runFrames(1);
    }
    input.pushButton(eng::MouseButton::Left, false);
    runFrames(1);
    return {};
}

UiResult GameHarness::type(std::string_view pPath, std::string_view pText) {
    GameObject* target = find(pPath);
    // Refuses a wrong widget before anything is clicked. A missing object falls through to click,
    // which reports it, so target is not null further down.
    if (target && !target->getComponent<eng::ui::InputField>())
        return UiResult::fail(quoted(pPath) + " is not an input field");
    if (UiResult r = click(pPath); !r) return r;
    auto* field = target->getComponent<eng::ui::InputField>();
    // Text goes to the engine's input and not to a named field, so without focus it would not
    // reach this one.
    if (!field->isFocused()) return UiResult::fail(quoted(pPath) + " did not take the focus");
    engine().input().pushText(std::string(pText));
    runFrames(1);
    return {};
}

void GameHarness::pressReturn() {
    engine().input().pushKey(eng::Key::Return, true);
    runFrames(1);
    engine().input().pushKey(eng::Key::Return, false);
    runFrames(1);
}

void GameHarness::pressEscape() {
    engine().input().pushKey(eng::Key::Escape, true);
    runFrames(1);
    engine().input().pushKey(eng::Key::Escape, false);
    runFrames(1);
}

std::optional<std::string> GameHarness::text(std::string_view pPath) const {
    GameObject* o = find(pPath);
    // Searches the children too, so the path of a button or input field reads the label beneath
    // it.
    auto* t = o ? o->getComponentInChildren<eng::ui::Text>(true) : nullptr;
    if (!t) return std::nullopt;
    return t->shownText();
}

std::optional<float> GameHarness::fill(std::string_view pPath) const {
    GameObject* o = find(pPath);
    // Looks at the object itself only, unlike text(): the path must name the object that carries
    // the Image.
    auto* image = o ? o->getComponent<eng::ui::Image>() : nullptr;
    if (!image) return std::nullopt;
    return image->fillAmount();
}

std::optional<std::string> GameHarness::sprite(std::string_view pPath) const {
    GameObject* o = find(pPath);
    auto* image = o ? o->getComponent<eng::ui::Image>() : nullptr;
    if (!image) return std::nullopt;
    return image->shownSprite();
}

bool GameHarness::visible(std::string_view pPath) const {
    GameObject* o = find(pPath);
    if (!o || !o->activeInHierarchy()) return false;
    // Starts at the object itself, and one enabled group with alpha 0 anywhere above is enough to
    // hide it. Alphas are not multiplied, so a faint 0.01 still counts as visible. Being covered
    // or off the screen is not considered here; clickPoint tests that.
    for (const GameObject* p = o; p; p = p->parent())
        if (auto* g = p->getComponent<eng::ui::CanvasGroup>(); g && g->isActiveAndEnabled() && g->alpha <= 0)
            return false;
    return true;
}

} // namespace testkit
