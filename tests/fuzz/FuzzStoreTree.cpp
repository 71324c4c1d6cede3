// The store text into the whole player tree: any text loads, and what the
// tree then saves reloads to the same values (the second save writes the
// same values as the first). The tables are parsed again for every tree: the
// player data owns its own.
#include "FuzzCheck.h"

#include "data/AssetCollection.h"
#include "data/GameData.h"
#include "data/GameTables.h"
#include "framework/DataSaver.h"
#include "framework/GameEncryption.h"
#include "framework/KGame.h"
#include "tests/testkit/HeadlessEngine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// A tree over pText, saved whole; returns the text it saved.
std::string loadAndSave(const TableAssets& pTables, const std::string& pText) {
    auto backend = TempFileData::create();
    backend->saveContent(GameData::STORE_KEY, pText);
    TempFileData* file = backend.get();
    auto data = std::make_unique<GameData>(GameData::ROOT_KEY,
                                           OneKeyDataSaver::create(GameData::STORE_KEY, std::move(backend)),
                                           GameTables::load(pTables), fuzz::shippedSettings());
    data->setDataChanged(true);
    data->save();
    return file->loadContent(GameData::STORE_KEY, "").value_or("");
}

// The stored values by plain key, each masked integer ("mask,masked", also
// inside the ";" parts of a protected float) read as its value: masks change
// whenever a count is rebuilt, values must not.
std::map<std::string, std::string> valuesOf(const std::string& pText) {
    static const auto cipher = GameEncryption::create(fuzz::shippedSettings().profileKeyTable);
    auto file = TempFileData::create();
    file->saveContent(GameData::STORE_KEY, pText);
    OneKeyDataSaver saver(GameData::STORE_KEY, std::move(file));
    std::map<std::string, std::string> values;
    for (const SaveKey& pair : saver.getPairs().pairs()) {
        const std::string value = cipher->decryptValue(pair.b).value_or("?");
        std::string canonical;
        size_t start = 0;
        for (;;) {
            const size_t end = std::min(value.find(';', start), value.size());
            const std::string part = value.substr(start, end - start);
            long long mask = 0;
            long long masked = 0;
            int used = 0;
            if (std::sscanf(part.c_str(), "%lld,%lld%n", &mask, &masked, &used) == 2 &&
                static_cast<size_t>(used) == part.size()) {
                canonical += std::to_string(mask ^ masked);
            } else {
                canonical += part;
            }
            if (end == value.size()) break;
            canonical += ';';
            start = end + 1;
        }
        values[cipher->decryptValue(pair.a).value_or("?")] = canonical;
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
    static const TableAssets* tables = [] {
        eng::setLogSink([](eng::LogLevel, std::string_view) {});
        auto* h = new testkit::HeadlessEngine();
        h->create("Boot").addComponent<KGame>();
        return new TableAssets(AssetCollection::loadFromFolder(VT_SOURCE_DIR)->tables());
    }();
    const std::string first = loadAndSave(*tables, std::string(reinterpret_cast<const char*>(pData), pSize));
    const std::string second = loadAndSave(*tables, first);
    const auto before = valuesOf(first);
    const auto after = valuesOf(second);
    for (const auto& [key, value] : before) {
        const auto found = after.find(key);
        if (found == after.end() || found->second != value)
            std::fprintf(stderr, "%s: \"%s\" then \"%s\"\n", key.c_str(), value.c_str(),
                         found == after.end() ? "(none)" : found->second.c_str());
    }
    fuzz::check(before == after, "values are equal across save and reload");
    return 0;
}
