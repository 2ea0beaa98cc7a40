#pragma once
// Live events: a limited-time second world the player can join. The event
// manager watches the promotions for an event announcement and a running
// event, tells the game when to build and to clean up the event's world or
// announcement, keeps the event's names in the save, records that the player
// joined and pays out the rewards the player earned in the event.
//
// An event is a promotion whose transaction definition has the property
// "IsEvent"; its announcement one with "IsEventAnnouncement" whose name is
// the event's name with "Announcement" in it. Which promotion is current is
// the data manager's promotion manager's answer over the current save (asking
// may start one); CurrentPromotionWithProperty, when set, answers instead.
//
// The game root makes one per game model and calls Update at the start of
// every simulation step (several per frame when a long frame is cut). The
// save carries the names over a restart, so a restart while an event runs
// neither cleans it up nor builds it again.
//
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/OrderedMap.h"
#include "engine/Signal.h"

namespace pryl {

class DataManager;
class GameSave;

class EventManager {
public:
    // Reward transaction id -> the item types it granted (or grants).
    using Rewards = engine::OrderedMap<std::string, std::vector<std::string>>;

    // Answers in place of the promotion manager when set: the current
    // promotion whose transaction definition carries the property, or nullopt.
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
    // After earned rewards were paid out, with what each paid.
    engine::Signal<const Rewards&> ClaimEventRewards;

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
    // Rewards are stored and the player is not in the running event.
    bool CanCollect() const;

    // The phase machine: raises the clean-up and build events when the
    // announcement or the running event comes, goes or changes, and records
    // the names in the save. Nothing happens while saving is not ready.
    void Update();
    // The save's joined event becomes the running one; raises JoinedEvent and
    // reports the join to the network. Nothing without a running event.
    void JoinCurrentEvent();

    // The rewards of the current event (running, else announced, else the
    // joined one) by tier: for "<event>Tier1".."Tier3", the reward
    // transaction its result names -> the item types that reward grants.
    // A tier or reward without definition is left out (logged).
    Rewards GetCurrentRewardsByTier() const;
    // "<event>Tier1", "<event>Tier2", "<event>Tier3" for the current event.
    std::vector<std::string> GetEventTransactionNames() const;
    // Pays out every stored reward once (consumes its unit, and the reward it
    // names), with the VIP transaction once per reward for a network VIP of
    // rank above 2; raises ClaimEventRewards; forgets the stored rewards and
    // the joined event. A reward that cannot be paid is logged and dropped.
    void ClaimEarnedRewards(const std::string& vipEventTransaction);

private:
    std::string currentPromotion(std::string_view property) const;
    // The base name of the tier transactions.
    std::string currentEventBase() const;
    void updateUnknownEvents(DataManager& data);

    GameSave& save;
    bool lastIsRunning = false;
    bool lastIsAnnounced = false;
};

}  // namespace pryl
