#pragma once
// The popup "EventInformation" about the joined event: its reward tiers. Its
// tick ticks every tier, so a tier shows as earned as soon as its reward is
// held (and is recorded for the collection).
#include <string>

#include "game/screens/EventBaseContext.h"

namespace qel::display {

class EventInformationContext : public EventBaseContext {
public:
    static constexpr const char* PopupName = "EventInformation";

    EventInformationContext(const std::string& eventName, QelGameContext* root, pryl::PopupManager* popupManager,
                            pryl::EventManager* eventManager);

    void Update(float elapsed) override;
};

}  // namespace qel::display
