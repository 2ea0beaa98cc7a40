#pragma once
// The popup "EventCollection": the tiers earned in the joined event, to be
// collected once it is over. Claiming needs the network: without it every
// popup closes, the player is told ("EventCollectionOfflineTitle") and the
// rewards stay stored. With it, one fly-in per reached item of every
// collectable tier, then the event manager pays the stored rewards (with
// the event's VIP reward for VIP ranks above 2) and every popup closes.
#include <memory>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "game/screens/EventBaseContext.h"
#include "game/screens/ItemFeedbackContext.h"

namespace qel::display {

class EventCollectionContext : public EventBaseContext {
public:
    static constexpr const char* PopupName = "EventCollection";

    EventCollectionContext(const std::string& eventName, QelGameContext* root, pryl::PopupManager* popupManager,
                           pryl::EventManager* eventManager);

    engine::binding::Property<std::shared_ptr<ItemFeedbackContext>> Feedback{this, "Feedback"};
    engine::binding::Command OnClaimCommand{this, "OnClaim", [this] { OnClaim(); }};

    void OnClaim();

private:
    QelGameContext* gameContext;
};

}  // namespace qel::display
