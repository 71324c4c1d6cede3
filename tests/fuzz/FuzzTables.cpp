// Every table loader: the first byte picks a table, the rest replaces its
// text; the tables load or fail with the table error, nothing else.
#include "FuzzCheck.h"

#include "data/AssetCollection.h"
#include "data/AssetManifest.h"
#include "data/DataError.h"
#include "data/GameTables.h"

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
    static const TableAssets shipped = AssetCollection::loadFromFolder(VT_SOURCE_DIR)->tables();
    if (pSize == 0) return 0;
    TableAssets tables = shipped;
    TextAsset* const all[] = {&tables.unitData,       &tables.missionData, &tables.casinoData,
                              &tables.PvpQuestReward, &tables.mythChest,   &tables.quest,
                              &tables.skill,          &tables.iap};
    constexpr size_t COUNT = sizeof all / sizeof all[0];
    const std::string text(reinterpret_cast<const char*>(pData + 1), pSize - 1);
    try {
        if (pData[0] % (COUNT + 1) == COUNT) {
            (void)readAssetManifest(TextAsset{"manifest.json", text});
        } else {
            all[pData[0] % (COUNT + 1)]->text = text;
            (void)GameTables::load(tables);
        }
    } catch (const DataError&) {
        // The one error a table may raise.
    } catch (const std::exception& e) {
        fuzz::check(false, e.what());
    }
    return 0;
}
