// Cost of saving a profile-sized tree (about 400 values, about 30 KB of
// stored text): enciphering every value and formatting the text, and a full
// commit that also flushes a file-backed preferences store.
#include "engine/core/Prefs.h"
#include "framework/DataGroup.h"
#include "framework/DataSaver.h"
#include "framework/GameEncryption.h"
#include "framework/ListData.h"
#include "framework/Settings.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

std::shared_ptr<const KeyTable> profileTable() {
    std::string error;
    static const auto settings =
        Settings::loadFile(std::string(VT_SOURCE_DIR) + "/assets/settings.json", error);
    return settings ? settings->profileKeyTable : std::make_shared<KeyTable>(255, 0x5a);
}

// 20 groups of 20 values: integers, longs, flags, names and roster-like lists.
std::unique_ptr<DataGroup> makeProfile() {
    auto root = std::make_unique<DataGroup>(0);
    for (int g = 0; g < 20; ++g) {
        auto* group = root->addData(DataGroup::create(g + 1));
        for (int i = 0; i < 8; ++i)
            group->addData(IntegerData::create(i, 0))->setValue(1000 * g + i);
        for (int i = 8; i < 12; ++i)
            group->addData(LongData::create(i, 0))->setValue(1700000000000LL + i);
        for (int i = 12; i < 15; ++i)
            group->addData(BoolData::create(i, false))->setValue(true);
        for (int i = 15; i < 17; ++i)
            group->addData(StringData::create(i, ""))->setValue("PLAYER_NAME_" + std::to_string(i));
        for (int i = 17; i < 20; ++i) {
            auto* list = group->addData(ListIntegerData::create(i, 0));
            for (int k = 0; k < 40; ++k)
                list->addValue(k * 1013 + g);
        }
    }
    root->setKey("g0");
    return root;
}

void markAll(DataGroup& pRoot) {
    pRoot.setDataChanged(true);
}

void BM_EncipherAndFormat(benchmark::State& pState) {
    auto backend = TempFileData::create();
    auto* file = backend.get();
    auto saver = OneKeyDataSaver::create("gS", std::move(backend));
    saver->setDataEncryption(GameEncryption::create(profileTable()));
    auto root = makeProfile();
    root->setDataSaver(saver.get());
    root->save();
    for (auto _ : pState) {
        markAll(*root);
        root->save(); // enciphers every value, formats the text, hands it to the in-memory backend
    }
    pState.counters["text_bytes"] = static_cast<double>(file->loadContent("gS", "")->size());
    pState.counters["pairs"] = static_cast<double>(saver->getPairs().pairs().size());
}
BENCHMARK(BM_EncipherAndFormat)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FullCommitWithFlush(benchmark::State& pState) {
    const auto dir = std::filesystem::temp_directory_path() / ("vt_bench_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        eng::FilePrefs prefs((dir / "prefs.json").string());
        auto saver = OneKeyDataSaver::create("gS", PrefFileData::create(prefs));
        saver->setDataEncryption(GameEncryption::create(profileTable()));
        auto root = makeProfile();
        root->setDataSaver(saver.get());
        root->save();
        for (auto _ : pState) {
            markAll(*root);
            root->save(); // as above, then the preferences file is written, synced and renamed
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FullCommitWithFlush)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
