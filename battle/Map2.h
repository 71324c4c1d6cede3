// Map2: the map's road cover, hidden while a battle is fought and shown again when the home screen
// appears. Listens only while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Subscription.h"
#include "framework/Events.h"

#include <vector>

class Map2 final : public eng::Component {
public:
    eng::Ref<eng::GameObject> roadCover;

    void setRoadCoverVisible(bool pVisible);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<EventSubscription> mEvents;
    eng::ui::Subscription mUiEvents;
};
