/*
 * Turns a picture's rows upside down in place and writes pictures out as PNG files.
 */
#include "engine/render/Image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace eng::render {

void Image::flipRows() {
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps rows from both ends inwards: with height 5, rows 0 and 4, then 1 and 3, while row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &rgba[static_cast<size_t>(y) * row];
        uint8_t* b = &rgba[static_cast<size_t>(height - 1 - y) * row];
        std::swap_ranges(a, a + row, b);
    }
}

bool writePng(const Image& pImage, const std::string& pPath, std::string& pError) {
    // The size must match too, or the PNG writer would read past the end of rgba.
    if (pImage.empty() || pImage.rgba.size() != static_cast<size_t>(pImage.width) * pImage.height * 4) {
        pError = "no picture to write to " + pPath;
        return false;
    }
    // ec is not checked: a folder that could not be made shows up as a failed write below.
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(pPath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (stbi_write_png(pPath.c_str(), pImage.width, pImage.height, 4, pImage.rgba.data(), pImage.width * 4) ==
        0) {
        pError = "cannot write " + pPath;
        return false;
    }
    return true;
}

} // namespace eng::render
