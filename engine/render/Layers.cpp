#include "engine/render/Renderer.h"
#include "engine/render/UiLayer.h"

namespace eng::render {

void addStandardLayers(Renderer& pRenderer, std::string& pError) {
    if (auto ui = std::make_unique<UiLayer>(pRenderer.engine()); ui->start(pRenderer, pError))
        pRenderer.addOverlayLayer(order::UI, std::move(ui));
}

} // namespace eng::render
