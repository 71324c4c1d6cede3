#include "engine/render/Renderer.h"

namespace eng::render {

void addStandardLayers(Renderer& pRenderer, std::string& pError) {
    (void)pRenderer;
    (void)pError;
}

} // namespace eng::render
