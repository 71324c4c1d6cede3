// The shop's coin offer: gold scaled by the mission counter (the gold of a won mission times 7.5), bought
// for 75 gems or free once when the period made it free. The gold and the used free state are saved
// together; the gold then flies from the item's icon to the gold counter.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/Protected.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace eng

class ShopOfferCoin final : public eng::Cloneable<ShopOfferCoin> {
public:
    eng::Ref<eng::ui::Text> valueView;
    eng::Ref<eng::ui::Text> priceView;
    eng::Ref<eng::GameObject> priceIcon;
    eng::Ref<eng::GameObject> highlightView;
    // The image the gold flies from.
    eng::Ref<eng::ui::Image> iconView;
    // The gold of the last refreshView; a purchase pays exactly this amount.
    ProtectedInteger coinValue;

    void refreshView();
    void doPurchase();
    void remapRefs(const eng::RefRemap& pMap) override;

protected:
    void onEnable() override;
};
