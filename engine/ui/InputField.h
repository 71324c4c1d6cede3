// InputField: a one-line text entry. A click focuses it (the UiSystem then sends it the frame's typed
// text and editing keys); Return, or a click elsewhere, ends the edit. The text is shown in its Text in
// plain mode (what a player types is never markup), the placeholder while it is empty. characterLimit
// (0: none) counts characters; the content type drops what it does not accept.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

#include <string>
#include <string_view>

namespace eng::ui {

class Text;
class Graphic;

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

class InputField final : public Cloneable<InputField, Selectable> {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    UiSignal<const std::string&> onValueChanged;
    UiSignal<const std::string&> onEndEdit;

    [[nodiscard]] const std::string& text() const { return mText; }
    // Sets the text as typed would (filtered, limited), without the value listeners.
    void setText(std::string_view pText);
    [[nodiscard]] bool isFocused() const { return mFocused; }

    void pointerClick(const PointerEvent& pEvent) override;
    // From the UiSystem while focused.
    void typeText(std::string_view pUtf8);
    void backspace();
    void focus();
    void endEdit();

    void remapRefs(const RefRemap& pMap) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    [[nodiscard]] bool accepts(char32_t pC, size_t pAt) const;
    void show();

    std::string mText;
    bool mFocused = false;
};

} // namespace eng::ui
