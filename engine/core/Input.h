// Pointer and keyboard state for one frame. The platform (or a test) pushes
// events at any time; they take effect at the start of the next frame, so
// "down" and "up" read true for exactly one frame and a press and release
// pushed together still show as one click. Pointer positions are window pixels
// with the origin at the bottom left and y up (as the UI canvas uses).
#pragma once

#include "engine/core/Math.h"

#include <array>
#include <string>
#include <vector>

namespace eng {

enum class Key {
    Unknown,
    Escape, // the back key
    Return,
    Space,
    Backspace,
    Tab,
    Delete,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    LeftCtrl,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class MouseButton { Left, Right, Middle, Count };

class Input {
public:
    [[nodiscard]] Vec2 pointerPosition() const { return mPointer; }
    // Pressed this frame / held now / released this frame.
    [[nodiscard]] bool buttonDown(MouseButton pButton) const { return at(mButtons, pButton).down; }
    [[nodiscard]] bool button(MouseButton pButton) const { return at(mButtons, pButton).held; }
    [[nodiscard]] bool buttonUp(MouseButton pButton) const { return at(mButtons, pButton).up; }
    // Clicks in a row of the last press (2 for a double click).
    [[nodiscard]] int clickCount(MouseButton pButton) const { return at(mButtons, pButton).clicks; }
    [[nodiscard]] bool keyDown(Key pKey) const { return at(mKeys, pKey).down; }
    [[nodiscard]] bool key(Key pKey) const { return at(mKeys, pKey).held; }
    [[nodiscard]] bool keyUp(Key pKey) const { return at(mKeys, pKey).up; }
    [[nodiscard]] bool backPressed() const { return keyDown(Key::Escape); }
    // Text typed this frame (UTF-8).
    [[nodiscard]] const std::string& textInput() const { return mText; }
    // Window size in pixels.
    [[nodiscard]] Vec2 screenSize() const { return mScreenSize; }

    void pushPointer(Vec2 pPosition);
    void pushButton(MouseButton pButton, bool pDown, int pClicks = 1);
    void pushKey(Key pKey, bool pDown);
    void pushText(std::string pText);
    void setScreenSize(Vec2 pSize) { mScreenSize = pSize; }

    // Frame phase 1: clears this-frame flags and applies the pushed events.
    void beginFrame();

private:
    struct State {
        bool down = false, held = false, up = false;
        int clicks = 0;
    };
    struct Event {
        enum class Kind { Pointer, Button, Key, Text } kind;
        Vec2 position{};
        int code = 0;
        bool down = false;
        int clicks = 0;
        std::string text;
    };
    template <class Array, class Enum> static const State& at(const Array& pArray, Enum pCode) {
        return pArray[static_cast<size_t>(pCode)];
    }
    static void apply(State& pState, bool pDown, int pClicks);

    Vec2 mPointer{};
    Vec2 mScreenSize{1280, 720};
    std::array<State, static_cast<size_t>(MouseButton::Count)> mButtons{};
    std::array<State, static_cast<size_t>(Key::Count)> mKeys{};
    std::string mText;
    std::vector<Event> mPending;
};

} // namespace eng
