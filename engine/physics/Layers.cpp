/*
 * Turns a JSON layer description into a table of names and 32-bit collision rows, or into an error
 * naming the source and the entry. Loading reads the whole file and hands the text to parse, which
 * fills the names first because the matrix refers to layers by name. Rows are gathered apart from
 * the table and copied in only once they prove symmetric. Lookups and the code-side setters work
 * on the same two arrays, where an empty name marks an unused index.
 */
#include "engine/physics/Layers.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace eng::physics {

namespace {

using Json = nlohmann::json;

// An empty table is what tells callers of a failure; the message starts with the source name.
LayerTable::LoadResult fail(const std::string& pSource, const std::string& pWhat) {
    return {std::nullopt, pSource + ": " + pWhat};
}

} // namespace

LayerTable::LoadResult LayerTable::load(const std::string& pPath) {
    std::ifstream in(pPath, std::ios::binary);
    if (!in) return fail(pPath, "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), pPath);
}

LayerTable::LoadResult LayerTable::parse(std::string_view pText, const std::string& pSource) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // which the next line tests.
    const Json doc = Json::parse(pText.begin(), pText.end(), nullptr, false);
    if (doc.is_discarded()) return fail(pSource, "is not valid JSON");
    if (!doc.is_object()) return fail(pSource, "top level must be an object");

    LayerTable table;
    const auto layers = doc.find("layers");
    // The array is required but may be empty; the table then has no names, and any matrix row
    // fails as an unknown layer.
    if (layers == doc.end() || !layers->is_array()) return fail(pSource, "\"layers\" must be an array");
    for (size_t i = 0; i < layers->size(); ++i) {
        const Json& entry = (*layers)[i];
        const std::string where = "layers[" + std::to_string(i) + "]";
        // The order of these tests matters: contains guards the lookups by key, because reading a
        // missing key from a const JSON object is undefined.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("index") || !entry["index"].is_number_integer())
            return fail(pSource, where + " needs a string \"name\" and an integer \"index\"");
        const std::string name = entry["name"].get<std::string>();
        const int64_t index = entry["index"].get<int64_t>();
        // An empty name would make the slot look unused to the index check below.
        if (name.empty()) return fail(pSource, where + " has an empty name");
        // Checked at 64 bits, before the value is cast to an array index.
        if (index < 0 || index >= MAX_LAYERS)
            return fail(pSource, where + " (\"" + name + "\") has index " + std::to_string(index) +
                                     " outside 0.." + std::to_string(MAX_LAYERS - 1));
        // The table holds only the entries read so far, so the later of two equal names is the one
        // reported.
        if (table.layerIndex(name) >= 0)
            return fail(pSource, where + ": duplicate layer name \"" + name + "\"");
        if (!table.mNames[static_cast<size_t>(index)].empty())
            return fail(pSource, where + " (\"" + name + "\"): index " + std::to_string(index) +
                                     " already used by \"" + table.mNames[static_cast<size_t>(index)] + "\"");
        table.mNames[static_cast<size_t>(index)] = name;
    }

    // Rows are read as given and checked for symmetry afterwards, so a one-sided entry is reported
    // rather than silently mirrored.
    std::array<uint32_t, MAX_LAYERS> rows{};
    // A row with an empty collidesWith leaves its mask at 0, so the mask alone could not reveal a
    // second row for that layer.
    std::array<bool, MAX_LAYERS> seen{};
    const auto matrix = doc.find("matrix");
    // The matrix is optional; without it the rows stay 0 and no layers collide.
    if (matrix != doc.end()) {
        if (!matrix->is_array()) return fail(pSource, "\"matrix\" must be an array");
        for (size_t i = 0; i < matrix->size(); ++i) {
            const Json& row = (*matrix)[i];
            const std::string where = "matrix[" + std::to_string(i) + "]";
            if (!row.is_object() || !row.contains("layer") || !row["layer"].is_string() ||
                !row.contains("collidesWith") || !row["collidesWith"].is_array())
                return fail(pSource, where + " needs a string \"layer\" and an array \"collidesWith\"");
            const std::string name = row["layer"].get<std::string>();
            const int a = table.layerIndex(name);
            if (a < 0) return fail(pSource, where + ": unknown layer \"" + name + "\"");
            if (seen[static_cast<size_t>(a)])
                return fail(pSource, where + ": duplicate row for \"" + name + "\"");
            seen[static_cast<size_t>(a)] = true;
            for (const Json& other : row["collidesWith"]) {
                if (!other.is_string())
                    return fail(pSource, where + " (\"" + name + "\"): entries must be strings");
                const std::string otherName = other.get<std::string>();
                const int b = table.layerIndex(otherName);
                if (b < 0)
                    return fail(pSource, where + " (\"" + name + "\"): unknown layer \"" + otherName + "\"");
                // The bit is already set if this row named the layer before. A layer may list
                // itself, which sets its own bit.
                if (rows[static_cast<size_t>(a)] & layerMask(b))
                    return fail(pSource, where + " (\"" + name + "\"): \"" + otherName + "\" listed twice");
                rows[static_cast<size_t>(a)] |= layerMask(b);
            }
        }
    }
    for (int a = 0; a < MAX_LAYERS; ++a) {
        for (int b = 0; b < MAX_LAYERS; ++b) {
            const bool ab = (rows[static_cast<size_t>(a)] & layerMask(b)) != 0;
            const bool ba = (rows[static_cast<size_t>(b)] & layerMask(a)) != 0;
            // Testing one direction is enough, because the loops visit each pair both ways round.
            // If layer 1 lists layer 2, row 1 has bit value 4 and row 2 must have bit value 2.
            if (ab && !ba)
                return fail(pSource, "matrix is not symmetric: \"" + table.mNames[static_cast<size_t>(a)] +
                                         "\" lists \"" + table.mNames[static_cast<size_t>(b)] + "\" but \"" +
                                         table.mNames[static_cast<size_t>(b)] + "\" does not list \"" +
                                         table.mNames[static_cast<size_t>(a)] + "\"");
        }
    }
    table.mMatrix = rows;
    return {std::move(table), {}};
}

int LayerTable::layerIndex(std::string_view pName) const {
    // Unused slots hold empty strings, so without this test an empty name would match the first of
    // them.
    if (pName.empty()) return -1;
    for (int i = 0; i < MAX_LAYERS; ++i)
        if (mNames[static_cast<size_t>(i)] == pName) return i;
    return -1;
}

const std::string& LayerTable::layerName(int pLayer) const {
    // Static, so that the reference returned for an index out of range stays valid after the call.
    static const std::string EMPTY;
    return pLayer >= 0 && pLayer < MAX_LAYERS ? mNames[static_cast<size_t>(pLayer)] : EMPTY;
}

// An index out of range is ignored. Unlike parse, this does not look for duplicates; if two slots
// share a name, layerIndex finds the lower one.
void LayerTable::setLayer(int pLayer, std::string pName) {
    if (pLayer >= 0 && pLayer < MAX_LAYERS) mNames[static_cast<size_t>(pLayer)] = std::move(pName);
}

void LayerTable::setCollides(int pA, int pB, bool pCollide) {
    if (pA < 0 || pA >= MAX_LAYERS || pB < 0 || pB >= MAX_LAYERS) return;
    // Both rows are updated together to keep the matrix symmetric: joining 1 and 2 sets value 4 in
    // row 1 and value 2 in row 2. When pA equals pB both references are the same row, and the
    // second write changes nothing.
    auto& ra = mMatrix[static_cast<size_t>(pA)];
    auto& rb = mMatrix[static_cast<size_t>(pB)];
    if (pCollide) {
        ra |= layerMask(pB);
        rb |= layerMask(pA);
    } else {
        ra &= ~layerMask(pB);
        rb &= ~layerMask(pA);
    }
}

} // namespace eng::physics
