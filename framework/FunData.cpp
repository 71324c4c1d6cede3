/*
 * Moves one node's value between memory and its store as text. Loading and saving both need a key
 * and a store and otherwise do nothing; subclasses supply the conversion through loadFromString
 * and getSaveString.
 */
#include "framework/FunData.h"

#include "framework/DataSaver.h"
#include "framework/internal/TextParse.h"

FunData& FunData::setKey(const std::string& pKey) {
    mKey = pKey;
    return *this;
}

FunData& FunData::setDataSaver(DataSaver* pDataSaver) {
    mDataSaver = pDataSaver;
    return *this;
}

FunData& FunData::setDataChanged(bool pChanged) {
    mDataChanged = pChanged;
    return *this;
}

void FunData::setInternalSaveEnable(bool pEnable) {
    mInternalSaveEnable = pEnable;
}

void FunData::load() {
    if (mDataSaver == nullptr || !hasKey()) return;
    // Empty text stands for no stored value, which is also what deleteData leaves behind, so the
    // current value is kept.
    const std::string text = mDataSaver->getString(mKey, "");
    if (!text.empty() && !loadFromString(text))
        mDataSaver->reportDropped(mKey, "its stored text does not parse");
}

void FunData::save() {
    if (!mInternalSaveEnable || !mDataChanged) return;
    // Unkeyed or detached: stay dirty, so the first save after attaching writes it.
    if (mDataSaver == nullptr || !hasKey()) return;
    if (const auto text = getSaveString()) {
        mDataSaver->setString(mKey, *text);
        if (mEnableCommit) mDataSaver->commit();
    }
    // Also reached when there was no text to write, so the node counts as clean either way.
    mDataChanged = false;
}

void FunData::deleteData() {
    if (mDataSaver == nullptr || !hasKey()) return;
    mDataSaver->setString(mKey, "");
}

void FunData::commit() {
    if (mDataSaver != nullptr) mDataSaver->commit();
}

std::string FunData::className() const {
    // The class's own name, without the namespaces around it.
    const std::string name = vt_text::demangle(typeid(*this));
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        // Only separators outside template brackets count: "a::B<c::D>" gives "B<c::D>".
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}
