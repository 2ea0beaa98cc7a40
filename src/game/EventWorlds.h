#pragma once
// The worlds of live events in the save: added from the design when an event
// starts, removed when it is cleaned up, and the event trophies the
// player's factories earn on the way.
#include <string>

namespace qel {

class QelGameSave;
class TransportManager;
struct EventDefinition;

class EventWorlds {
public:
    // Adds the event's world with its own currency at 0; a world already in
    // the save is kept as it is. The routes join the transport manager when
    // there is one.
    static void Add(QelGameSave& save, TransportManager* transports, const std::string& eventName);
    // Removes every event world (only while the save holds another world).
    static void Clean(QelGameSave& save, TransportManager* transports);
    // Grants the event trophy tied to the factory, unless already owned, and
    // records the reward it names in the save's EventRewards (once).
    static void GrantReward(QelGameSave& save, const EventDefinition& def, const std::string& factoryId);
};

}  // namespace qel
