/*
 * Shows or hides the road cover in answer to two game events and one UI event, all routed through
 * setRoadCoverVisible. Enabling the component subscribes and shows the cover; disabling it drops
 * the subscriptions.
 */
#include "battle/Map2.h"

#include "data/GameEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiEvents.h"

void Map2::onEnable() {
    mEvents.push_back(Events::instance().AddListener<EventStartNormalGame>(
        [this](const EventStartNormalGame&) { setRoadCoverVisible(false); }));
    mEvents.push_back(Events::instance().AddListener<EventHomeAppear>(
        [this](const EventHomeAppear&) { setRoadCoverVisible(true); }));
    // The UI callback goes through a Ref, so it does nothing once that Ref reads null.
    eng::Ref<Map2> self(this);
    mUiEvents =
        eng::ui::UiEvents::of(gameObject().engine()).subscribe([self](const eng::ui::UiEvent& pEvent) {
            if (Map2* map = self.get(); map != nullptr && pEvent.name == "GoTo GamePlay")
                map->setRoadCoverVisible(false);
        });
    setRoadCoverVisible(true);
}

void Map2::onDisable() {
    mEvents.clear();
    mUiEvents.reset();
}

void Map2::setRoadCoverVisible(bool pVisible) {
    if (eng::GameObject* cover = roadCover.get()) cover->setActive(pVisible);
}
