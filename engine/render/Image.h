// An RGBA8 picture in memory, rows top first, and its PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng::render {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, rows top first

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] const uint8_t* pixel(int pX, int pY) const {
        return &rgba[(static_cast<size_t>(pY) * static_cast<size_t>(width) + static_cast<size_t>(pX)) * 4];
    }
    // Turns rows bottom first (as GL reads them) into rows top first, and back.
    void flipRows();
};

// Writes pImage as a PNG at pPath (folders made as needed); false with pError on failure.
bool writePng(const Image& pImage, const std::string& pPath, std::string& pError);

} // namespace eng::render
