/*
 * Queues pushed events and replays them in push order when beginFrame runs, folding button and key
 * changes into their State through apply.
 */
#include "engine/core/Input.h"

namespace eng {

void Input::pushPointer(Vec2 pPosition) {
    mPending.push_back({Event::Kind::Pointer, pPosition, 0, false, 0, {}});
}

void Input::pushButton(MouseButton pButton, bool pDown, int pClicks) {
    // Codes index fixed arrays in beginFrame, so Count and above are dropped here.
    if (pButton >= MouseButton::Count) return;
    mPending.push_back({Event::Kind::Button, {}, static_cast<int>(pButton), pDown, pClicks, {}});
}

void Input::pushKey(Key pKey, bool pDown) {
    if (pKey >= Key::Count || pKey == Key::Unknown) return;
    mPending.push_back({Event::Kind::Key, {}, static_cast<int>(pKey), pDown, 0, {}});
}

void Input::pushText(std::string pText) {
    mPending.push_back({Event::Kind::Text, {}, 0, false, 0, std::move(pText)});
}

void Input::apply(State& pState, bool pDown, int pClicks) {
    if (pDown) {
        // A repeated press while held does not raise down again, though it can still update
        // clicks.
        if (!pState.held) pState.down = true;
        pState.held = true;
        if (pClicks > 0) pState.clicks = pClicks;
    } else if (pState.held) {
        // A release without a preceding press is ignored. After a press in the same frame, down
        // stays true beside up while held ends false.
        pState.held = false;
        pState.up = true;
    }
}

void Input::beginFrame() {
    // Only the edge flags are reset; held and clicks carry over between frames.
    for (auto& s : mButtons)
        s.down = s.up = false;
    for (auto& s : mKeys)
        s.down = s.up = false;
    mText.clear();
    for (Event& e : mPending) {
        switch (e.kind) {
        case Event::Kind::Pointer:
            mPointer = e.position;
            break;
        case Event::Kind::Button:
            apply(mButtons[static_cast<size_t>(e.code)], e.down, e.clicks);
            break;
        case Event::Kind::Key:
            apply(mKeys[static_cast<size_t>(e.code)], e.down, 0);
            break;
        case Event::Kind::Text:
            mText += e.text;
            break;
        }
    }
    mPending.clear();
}

} // namespace eng
