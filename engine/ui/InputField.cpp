/*
 * Holds the text of an entry field and keeps it within its content type and limit. Both typing and
 * setText() rebuild mText character by character through accepts(), then show() pushes the result
 * to the Text and the placeholder. Focus is kept twice, in mFocused and in the UiSystem, and
 * focus() and endEdit() change both together.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

namespace {

// Length of the UTF-8 sequence that starts with pLead (1 for a stray continuation byte).
size_t seqLength(unsigned char pLead) {
    if (pLead >= 0xF0) return 4;
    if (pLead >= 0xE0) return 3;
    if (pLead >= 0xC0) return 2;
    return 1;
}

size_t countChars(std::string_view pText) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters.
    for (unsigned char c : pText)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

// pAt is the number of characters accepted so far, not the position in the input: for an integer
// field "a-5" becomes "-5", since the dropped letter leaves the minus at 0. The single decimal
// point is checked against mText, which setText() fills as it goes.
bool InputField::accepts(char32_t pC, size_t pAt) const {
    if (pC < 0x20 || pC == 0x7F) return false;
    const bool digit = pC >= '0' && pC <= '9';
    switch (contentType) {
    case ContentType::Standard:
        return true;
    case ContentType::IntegerNumber:
        return digit || (pC == '-' && pAt == 0);
    case ContentType::DecimalNumber:
        return digit || (pC == '-' && pAt == 0) || (pC == '.' && mText.find('.') == std::string::npos);
    case ContentType::Alphanumeric:
        return digit || (pC >= 'a' && pC <= 'z') || (pC >= 'A' && pC <= 'Z');
    }
    return false;
}

void InputField::setText(std::string_view pText) {
    mText.clear();
    for (size_t i = 0; i < pText.size();) {
        // A sequence cut short at the end of the input takes only the bytes that are left.
        const size_t len = std::min(seqLength(static_cast<unsigned char>(pText[i])), pText.size() - i);
        // 0x80 is no control character, digit or ASCII letter, so multi-byte characters pass in
        // Standard and are dropped by the other types.
        const char32_t c = len == 1 ? static_cast<unsigned char>(pText[i]) : 0x80; // any non-ASCII letter
        if (characterLimit > 0 && countChars(mText) >= static_cast<size_t>(characterLimit)) break;
        if (accepts(c, countChars(mText))) mText.append(pText.substr(i, len));
        i += len;
    }
    show();
}

void InputField::typeText(std::string_view pUtf8) {
    const std::string before = mText;
    // Joined in a separate string because setText() clears mText before it reads its argument.
    // With a limit of 5, "abcd" plus "xyz" ends as "abcdx"; on a full field nothing changes and no
    // listener is called.
    std::string joined = mText;
    joined.append(pUtf8);
    setText(joined);
    if (mText != before) onValueChanged.invoke(mText);
}

void InputField::backspace() {
    if (mText.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a whole character goes: "aé" is
    // three bytes, the walk stops at 1 and "a" remains.
    size_t at = mText.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(mText[at]) & 0xC0) == 0x80)
        --at;
    mText.erase(at);
    show();
    onValueChanged.invoke(mText);
}

void InputField::pointerClick(const PointerEvent&) {
    if (isInteractable()) focus();
}

void InputField::focus() {
    if (mFocused) return;
    mFocused = true;
    UiSystem::of(gameObject().engine()).setFocus(this);
}

void InputField::endEdit() {
    if (!mFocused) return;
    // Cleared before the calls out, so a nested endEdit() returns at once and onEndEdit is invoked
    // once per edit.
    mFocused = false;
    UiSystem::of(gameObject().engine()).setFocus(nullptr);
    onEndEdit.invoke(mText);
}

void InputField::remapRefs(const RefRemap& pMap) {
    Selectable::remapRefs(pMap);
    pMap.apply(textComponent);
    pMap.apply(placeholder);
}

void InputField::onEnable() {
    Selectable::onEnable();
    show();
}

void InputField::onDisable() {
    // Disabling a focused field ends the edit like any other, listeners included.
    if (mFocused) endEdit();
    Selectable::onDisable();
}

void InputField::show() {
    if (Text* t = textComponent.get()) {
        if (t->richText()) t->setRichText(false);
        t->setText(mText);
    }
    if (Graphic* p = placeholder.get()) p->setEnabled(mText.empty());
}

} // namespace eng::ui
