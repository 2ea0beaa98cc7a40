#pragma once
// Live events: a limited-time second world the player can join. The event
// manager watches the promotions for an event announcement and a running
// event, tells the game when to build and to clean up the event's world or
// announcement, keeps the event's names in the save and records that the
// player joined.
//
// An event is a promotion whose transaction definition has the property
// "IsEvent"; its announcement one with "IsEventAnnouncement" whose name is
// the event's name with "Announcement" in it. Which promotion is current is
// the promotion manager's answer (CurrentPromotionWithProperty); until
// promotions run in this build nothing answers, so no event ever starts and
// the game keeps its main world only.
//
// The game root makes one per game model and calls Update at the start of
// every simulation step (several per frame when a long frame is cut).
//
// Not here yet: the unknown-event flags stay false (they need the promotion
// manager's list of promotions without definition), and the event rewards
// (by tier, paying out) come with the event screens.
//
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Signal.h"

namespace pryl {

class GameSave;

class EventManager {
public:
    // The current promotion whose transaction definition carries the
    // property, or nullopt. Set by the promotion manager; unset: none.
    using PromotionQuery = std::function<std::optional<std::string>(std::string_view property)>;
    static PromotionQuery& CurrentPromotionWithProperty();

    static constexpr const char* IsEventProperty = "IsEvent";
    static constexpr const char* IsEventAnnouncementProperty = "IsEventAnnouncement";

    // The save must outlive the manager.
    explicit EventManager(GameSave& save);
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // "none", "Announcement", "Joined Event" or "Running": the last phase Update set.
    std::string EventPhase = "none";
    // A running or announced event exists that this build has no definition for.
    bool UnknownEventRunning = false;
    bool UnknownEventAnnounced = false;

    engine::Signal<> CleanUpRunningEvent;
    engine::Signal<> CleanUpAnnouncedEvent;
    engine::Signal<const std::string&> BuildRunningEvent;
    engine::Signal<const std::string&> JoinedEvent;
    engine::Signal<const std::string&> BuildAnnouncedEvent;

    // The running event's name; empty unless saving is ready and the name is
    // a known transaction definition.
    std::string RunningEventName() const;
    std::string AnnouncedEventPromoName() const;
    // The announcement's name with every "Announcement" removed; empty for none.
    std::string AnnouncedEventName() const;
    const std::string& JoinedEventName() const;
    bool IsRunning() const { return !RunningEventName().empty(); }
    bool IsAnnounced() const { return !AnnouncedEventName().empty(); }
    bool IsJoined() const;
    bool CanCollect() const;

    // The phase machine: raises the clean-up and build events when the
    // announcement or the running event comes, goes or changes, and records
    // the names in the save. Nothing happens while saving is not ready.
    void Update();
    // The save's joined event becomes the running one; raises JoinedEvent.
    void JoinCurrentEvent();

private:
    std::string currentPromotion(std::string_view property) const;

    GameSave& save;
    bool lastIsRunning = false;
    bool lastIsAnnounced = false;
};

}  // namespace pryl
