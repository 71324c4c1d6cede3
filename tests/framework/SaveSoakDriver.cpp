// Saves a profile in a loop until killed: reads the counter from the
// preferences file at pArgv[1], then forever adds one and saves, printing each
// counter whose save completed. The soak test kills it at random.
#include "engine/core/Prefs.h"
#include "framework/DataGroup.h"
#include "framework/DataSaver.h"
#include "framework/GameEncryption.h"
#include "framework/ListData.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int pArgc, char** pArgv) {
    if (pArgc != 2) {
        std::fputs("usage: vt_save_soak_driver PREFS_FILE\n", stderr);
        return 2;
    }
    eng::FilePrefs prefs(pArgv[1]);
    if (!prefs.readError().empty()) {
        std::fprintf(stderr, "%s\n", prefs.readError().c_str());
        return 1;
    }
    auto saver = OneKeyDataSaver::create("gS", PrefFileData::create(prefs));
    auto table = std::make_shared<KeyTable>();
    for (int i = 0; i < 255; ++i)
        table->push_back(static_cast<uint8_t>(i * 7 + 3));
    saver->setDataEncryption(GameEncryption::create(table));
    DataGroup root(0);
    IntegerData* counter = root.addData(IntegerData::create(0, 0));
    // Bulk, so a save takes several writes.
    ListIntegerData* bulk = root.addData(ListIntegerData::create(1, 0));
    root.setKey("g0");
    root.setDataSaver(saver.get());
    root.load();
    if (bulk->getValues().empty()) {
        for (int i = 0; i < 2000; ++i)
            bulk->addValue(i * 7919);
    }
    for (;;) {
        counter->setValue(counter->getValue() + 1);
        root.save();
        if (!prefs.lastError().empty()) continue;
        const std::string line = std::to_string(counter->getValue()) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) return 1;
    }
}
