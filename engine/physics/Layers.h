// Physics layers: names to indexes (0..31, masks 1 << index) and the symmetric matrix of which layers'
// bodies make contacts with each other. Loaded once from assets/physics/layers.json and validated there;
// lookups are array reads. Queries do not consult the matrix (they test only their own mask).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng::physics {

constexpr int MAX_LAYERS = 32;

// Mask of one layer; 0 for an index outside 0..31 (an unknown layer matches nothing).
[[nodiscard]] constexpr uint32_t layerMask(int pLayer) {
    return pLayer >= 0 && pLayer < MAX_LAYERS ? (1u << pLayer) : 0u;
}

struct LayerLoadResult;

class LayerTable {
public:
    using LoadResult = LayerLoadResult;

    // Reads and validates a layer file: unknown names, duplicates, asymmetry and bad indexes are errors.
    [[nodiscard]] static LoadResult load(const std::string& pPath);
    // The same for a text already in memory; pSource names it in error messages.
    [[nodiscard]] static LoadResult parse(std::string_view pText, const std::string& pSource);

    // -1 when no layer has this name.
    [[nodiscard]] int layerIndex(std::string_view pName) const;
    // Empty for an unused index.
    [[nodiscard]] const std::string& layerName(int pLayer) const;
    [[nodiscard]] uint32_t maskOf(std::string_view pName) const { return layerMask(layerIndex(pName)); }
    // Whether bodies on these two layers make contacts; false for an index outside 0..31.
    [[nodiscard]] bool collides(int pA, int pB) const {
        if (pA < 0 || pA >= MAX_LAYERS || pB < 0 || pB >= MAX_LAYERS) return false;
        return (mMatrix[static_cast<size_t>(pA)] & layerMask(pB)) != 0;
    }
    // Row of the matrix: mask of every layer that collides with pLayer.
    [[nodiscard]] uint32_t collisionMask(int pLayer) const {
        return pLayer >= 0 && pLayer < MAX_LAYERS ? mMatrix[static_cast<size_t>(pLayer)] : 0u;
    }

    // Builders for code-made tables (tests, tools); the pair is made symmetric.
    void setLayer(int pLayer, std::string pName);
    void setCollides(int pA, int pB, bool pCollide);

private:
    std::array<std::string, MAX_LAYERS> mNames{};
    std::array<uint32_t, MAX_LAYERS> mMatrix{};
};

struct LayerLoadResult {
    std::optional<LayerTable> table;
    std::string error; // names the file and the entry when table is empty
};

} // namespace eng::physics
