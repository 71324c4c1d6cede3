/*
 * Turns a start-up failure into a visible message. A frame hook looks at GameInit::startupError()
 * as each frame ends and, the first time it is not empty, builds one persistent canvas with the
 * text. The hook holds pEngine by reference, so the engine must outlive the Disposable that keeps
 * the hook registered.
 */
#include "scenes/StartupErrorScreen.h"

#include "data/GameInit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <limits>
#include <memory>

eng::GameObject& showStartupError(eng::Engine& pEngine, const std::string& pMessage) {
    eng::SceneManager& scenes = pEngine.scenes();
    eng::GameObject& root = *scenes.createObject("StartupError");
    scenes.dontDestroyOnLoad(&root);
    auto& canvas = root.addComponent<eng::ui::Canvas>();
    canvas.sortingOrder = std::numeric_limits<int>::max();
    canvas.matchWidthOrHeight = 0.5f;
    auto& panel = root.addComponent<eng::ui::Image>("ui_white");
    panel.color = {0x1E / 255.0f, 0x2A / 255.0f, 0x4A / 255.0f, 1};

    eng::GameObject& label = *scenes.createObject("message", &root.transform());
    auto& rect = label.addComponent<eng::ui::RectTransform>();
    // Anchors at 10 and 90 percent with a zero sizeDelta keep the text in the middle 80 percent of
    // the panel at any window size.
    rect.setAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
    rect.sizeDelta = {0, 0};
    auto& text = label.addComponent<eng::ui::Text>();
    text.setRichText(false); // the message quotes data files; never read it as markup
    text.setText(pMessage);
    text.fontSize = 30;
    text.color = eng::Color::white();
    text.alignment = eng::ui::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    return root;
}

eng::Disposable watchStartupError(eng::Engine& pEngine) {
    // Shared with the hook, so the flag outlives this call and the panel is built once.
    auto shown = std::make_shared<bool>(false);
    return pEngine.addFrameHook(eng::FrameStage::FrameEnd, [&pEngine, shown](float) {
        if (*shown || GameInit::startupError().empty()) return;
        *shown = true;
        showStartupError(pEngine, GameInit::startupError());
    });
}
