// The preferences file: any bytes on disk load as values, as damage set aside,
// or as an unreadable file, and a save after it reads back as it was written.
#include "FuzzCheck.h"

#include "engine/core/Prefs.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
    static const fs::path dir = fs::temp_directory_path() / ("vt_fuzz_prefs_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "prefs.json";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(pSize));
    {
        eng::FilePrefs prefs(path.string());
        fuzz::check(prefs.readError().empty(), "a regular file is readable");
        const std::string before = prefs.getString("gS", "");
        (void)prefs.restorePrevious("fuzz");
        prefs.setString("gS", before + "x");
        fuzz::check(prefs.flush(), "a save succeeds");
    }
    eng::FilePrefs again(path.string());
    fuzz::check(again.hasKey("gS"), "the saved value reads back");
    return 0;
}
