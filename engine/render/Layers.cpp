#include "engine/render/Renderer.h"

#include "engine/render/FieldLayers.h"
#include "engine/render/ParticleLayer.h"

namespace eng::render {

void addStandardLayers(Renderer& pRenderer, std::string& pError) {
    (void)pError;
    pRenderer.addSceneLayer(order::GROUND, std::make_unique<GroundLayer>());
    pRenderer.addSceneLayer(order::TRANSPARENT, std::make_unique<ParticleLayer>());
    pRenderer.addSceneLayer(order::WORLD_UI, std::make_unique<WorldBarLayer>());
}

} // namespace eng::render
