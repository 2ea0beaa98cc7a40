#include "framework/EventManager.h"

#include "framework/DataManager.h"
#include "framework/GameSave.h"
#include "framework/PrylMain.h"

namespace pryl {

namespace {

DataManager* readyDataManager() {
    auto* app = PrylMain<>::Instance();
    auto* data = app ? app->DataManager() : nullptr;
    return data && data->ReadyForSave() ? data : nullptr;
}

std::string withoutAnnouncement(std::string name) {
    static constexpr std::string_view word = "Announcement";
    for (auto at = name.find(word); at != std::string::npos; at = name.find(word)) name.erase(at, word.size());
    return name;
}

}  // namespace

EventManager::PromotionQuery& EventManager::CurrentPromotionWithProperty() {
    static PromotionQuery query;
    return query;
}

EventManager::EventManager(GameSave& save)
    : save(save), lastIsRunning(!save.EventRunning.empty()), lastIsAnnounced(!save.EventAnnounced.empty()) {}

std::string EventManager::currentPromotion(std::string_view property) const {
    auto* data = readyDataManager();
    const auto& query = CurrentPromotionWithProperty();
    if (!data || !query) return {};
    std::optional<std::string> name = query(property);
    if (!name || name->empty() || !data->ContainsTransactionDefinition(*name)) return {};
    return *name;
}

std::string EventManager::RunningEventName() const { return currentPromotion(IsEventProperty); }

std::string EventManager::AnnouncedEventPromoName() const { return currentPromotion(IsEventAnnouncementProperty); }

std::string EventManager::AnnouncedEventName() const { return withoutAnnouncement(AnnouncedEventPromoName()); }

const std::string& EventManager::JoinedEventName() const { return save.EventJoined; }

bool EventManager::IsJoined() const { return !save.EventJoined.empty() && save.EventJoined == RunningEventName(); }

bool EventManager::CanCollect() const {
    if (save.EventRewards.empty()) return false;
    const std::string running = RunningEventName();
    return running.empty() || save.EventJoined != running;
}

void EventManager::Update() {
    if (!readyDataManager()) return;

    // An event that gives way directly to another is cleaned up and the new
    // one built in the same step: waiting for a step without event would
    // never come, and the new event would have no world.
    const std::string announced = AnnouncedEventName();
    bool cleaned = false;
    if (save.EventAnnounced != announced || (announced.empty() && lastIsAnnounced)) {
        CleanUpAnnouncedEvent.Emit();
        EventPhase = "none";
        cleaned = true;
    }
    if (!announced.empty() && (!lastIsAnnounced || cleaned)) {
        BuildAnnouncedEvent.Emit(announced);
        EventPhase = "Announcement";
    }
    if (IsJoined()) EventPhase = "Joined Event";

    const std::string running = RunningEventName();
    cleaned = false;
    if (save.EventRunning != running || (running.empty() && lastIsRunning)) {
        CleanUpRunningEvent.Emit();
        EventPhase = "none";
        cleaned = true;
    }
    if (!running.empty() && (!lastIsRunning || cleaned)) {
        BuildRunningEvent.Emit(running);
        EventPhase = "Running";
    }

    lastIsAnnounced = !announced.empty();
    lastIsRunning = !running.empty();
    save.EventRunning = running;
    save.EventAnnounced = announced;
}

void EventManager::JoinCurrentEvent() {
    const std::string running = RunningEventName();
    save.EventJoined = running;
    JoinedEvent.Emit(running);
}

}  // namespace pryl
