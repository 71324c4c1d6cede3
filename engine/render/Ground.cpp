/*
 * Keeps ground rectangles and cell tiles listed in the engine's FieldRegistry while they are
 * enabled: each onEnable joins the list for its type and the matching onDisable leaves that same
 * list.
 */
#include "engine/render/Ground.h"

#include "engine/core/GameObject.h"
#include "engine/render/FieldRegistry.h"

namespace eng::render {

void GroundRenderer::onEnable() {
    FieldRegistry::join(gameObject().engine(), &FieldRegistry::grounds, this);
}

void GroundRenderer::onDisable() {
    FieldRegistry::leave(gameObject().engine(), &FieldRegistry::grounds, this);
}

void FieldCell::onEnable() {
    FieldRegistry::join(gameObject().engine(), &FieldRegistry::cells, this);
}

void FieldCell::onDisable() {
    FieldRegistry::leave(gameObject().engine(), &FieldRegistry::cells, this);
}

} // namespace eng::render
