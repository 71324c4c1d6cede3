#include "engine/render/ModelLayer.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace eng::render {

void addStandardLayers(Renderer& pRenderer, std::string& pError) {
    if (auto models = std::make_unique<ModelLayer>(pRenderer); models->start(pError))
        pRenderer.addSceneLayer(order::OPAQUE, std::move(models));
}

} // namespace eng::render
