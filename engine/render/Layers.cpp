/*
 * Fills a renderer with its ground, model, particle, bar and UI layers, each under its order
 * constant. The model and UI layers must start first; one that fails is dropped while the others
 * are still added, so drawing goes on without it.
 */
#include "engine/render/FieldLayers.h"
#include "engine/render/ModelLayer.h"
#include "engine/render/ParticleLayer.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiLayer.h"

#include <memory>

namespace eng::render {

void addStandardLayers(Renderer& pRenderer, std::string& pError) {
    pRenderer.addSceneLayer(order::GROUND, std::make_unique<GroundLayer>());
    if (auto models = std::make_unique<ModelLayer>(pRenderer); models->start(pError))
        pRenderer.addSceneLayer(order::OPAQUE, std::move(models));
    pRenderer.addSceneLayer(order::TRANSPARENT, std::make_unique<ParticleLayer>());
    pRenderer.addSceneLayer(order::WORLD_UI, std::make_unique<WorldBarLayer>());
    if (auto ui = std::make_unique<UiLayer>(pRenderer.engine()); ui->start(pRenderer, pError))
        pRenderer.addOverlayLayer(order::UI, std::move(ui));
}

} // namespace eng::render
