/*
 * Clears what was remembered of the figure's last showing before putting it on the live list.
 */
#include "engine/render/ModelRenderer.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace eng::render {

void ModelRenderer::onEnable() {
    mHasLast = false;
    mKind = -1;
    mFigure = -1;
    mHitTime = -1e9f;
    ModelRegistry::of(gameObject().engine()).mLive.push_back(this);
}

void ModelRenderer::onDisable() {
    mFigure = -1;
    // Without a registry there is nothing to leave.
    if (ModelRegistry* r = gameObject().engine().findSystem<ModelRegistry>()) std::erase(r->mLive, this);
}

} // namespace eng::render
