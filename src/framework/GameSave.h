#pragma once
// The framework's part of every game save: the options and the event state.
// The game's save class derives from it and lists its own members with
// JSON_FIELDS_DERIVED(QelGameSave, pryl::GameSave, ...), so these members come
// first inside the save root's "Game".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"

namespace pryl {

class GameSave {
public:
    virtual ~GameSave() = default;

    // Whether the save holds a game that was started. A save file always
    // does; one that does not is damaged (it would start a new game over the
    // player's backup).
    virtual bool HoldsGame() const { return true; }

    std::string Language = "English";
    bool MusicEnabled = true;
    bool SoundEnabled = true;
    bool ConfirmationEnabled = true;
    // Transaction ids of event rewards earned and not yet claimed.
    std::vector<std::string> EventRewards;
    std::string EventAnnounced;
    std::string EventRunning;
    std::string EventJoined;
    bool EventUnlocked = false;
    bool NewItemInInventory = false;
    // Per item type, the amount gained since the inventory badge was cleared.
    engine::OrderedMap<std::string, std::int32_t> NewItems;
    // EventIds of the offer-wall rewards booked (the newest few hundred), so
    // that a reward the service reports again is not booked twice.
    std::vector<std::string> OfferWallEventIds;

protected:
    GameSave() = default;
    GameSave(const GameSave&) = default;
    GameSave& operator=(const GameSave&) = default;
    GameSave(GameSave&&) = default;
    GameSave& operator=(GameSave&&) = default;
};

JSON_FIELDS(GameSave, Language, MusicEnabled, SoundEnabled, ConfirmationEnabled, EventRewards, EventAnnounced,
            EventRunning, EventJoined, EventUnlocked, NewItemInInventory, NewItems, OfferWallEventIds)

}  // namespace pryl
