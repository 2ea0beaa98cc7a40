/*
 * Records what the game asks of the ad SDK and plays scripted events back to the listeners. A load
 * marks its unit ready, a show uses that up and becomes the last show, and emitted events take
 * their unit and placement from it. One mutex guards the lists, and listeners are called with it
 * released, so they may call back into the fake from any thread.
 */
#include "support/FakeAdMediationSdk.h"

#include <algorithm>

#include "sdk/Services.h"
#include "sdk/TaskThreads.h"

namespace testsupport {

void FakeAdMediationSdk::AddListener(std::shared_ptr<sdk::AdMediationListener> listener) {
    std::lock_guard lock(mutex);
    listeners.push_back(std::move(listener));
}

void FakeAdMediationSdk::RemoveListener(const std::shared_ptr<sdk::AdMediationListener>& listener) {
    std::lock_guard lock(mutex);
    std::erase(listeners, listener);
}

// Copies the list so that callers can notify without the lock. The shared pointers keep a listener
// alive through its call even if it is removed meanwhile.
std::vector<std::shared_ptr<sdk::AdMediationListener>> FakeAdMediationSdk::snapshot() const {
    std::lock_guard lock(mutex);
    return listeners;
}

std::size_t FakeAdMediationSdk::Listeners() const {
    std::lock_guard lock(mutex);
    return listeners.size();
}

void FakeAdMediationSdk::SetUserId(const std::string& id) {
    std::lock_guard lock(mutex);
    userId = id;
}

std::optional<std::string> FakeAdMediationSdk::UserId() const {
    std::lock_guard lock(mutex);
    return userId;
}

std::vector<AdShow> FakeAdMediationSdk::Shows() const {
    std::lock_guard lock(mutex);
    return shows;
}

void FakeAdMediationSdk::Initialize() {
    Init.Reply([this](bool ok) {
        if (!ok) return;
        for (const auto& l : snapshot()) l->OnSdkInitialized();
    });
}

void FakeAdMediationSdk::MakeAdReady(const std::string& adUnitId) {
    std::lock_guard lock(mutex);
    // Kept free of duplicates: loading a unit twice still leaves one entry.
    if (std::find(readyUnits.begin(), readyUnits.end(), adUnitId) == readyUnits.end()) readyUnits.push_back(adUnitId);
}

void FakeAdMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    loads.fetch_add(1);
    Load.Reply([this, adUnitId](const std::optional<sdk::AdError>& error) {
        if (error) {
            for (const auto& l : snapshot()) l->OnRewardedAdLoadFailed(adUnitId, *error);
            return;
        }
        // Comes before the loaded event, so a listener that checks or shows the ad from inside the
        // event finds it ready.
        MakeAdReady(adUnitId);
        sdk::AdInfo info;
        info.AdUnitId = adUnitId;
        for (const auto& l : snapshot()) l->OnRewardedAdLoaded(adUnitId, info);
    });
}

bool FakeAdMediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    std::lock_guard lock(mutex);
    return std::find(readyUnits.begin(), readyUnits.end(), adUnitId) != readyUnits.end();
}

void FakeAdMediationSdk::ShowRewardedAd(const std::string& adUnitId, const std::optional<std::string>& placement) {
    std::vector<AdEvent> reaction;
    {
        std::lock_guard lock(mutex);
        shows.push_back({adUnitId, placement});
        lastShow = AdShow{adUnitId, placement};
        // A show uses up the ad, so the unit must be loaded again. The show is recorded whether or
        // not the unit was ready.
        std::erase(readyUnits, adUnitId);
        // Copied so that the events can be emitted after the lock is gone; Emit locks the same
        // mutex.
        reaction = OnShow;
    }
    if (reaction.empty()) return;
    if (OnShowMode == ReplyMode::FromThread) {
        EmitFromThread(std::move(reaction));
    } else {
        Emit(reaction);
    }
}

void FakeAdMediationSdk::emit(const AdEvent& event, const std::string& unit,
                              const std::optional<std::string>& placement) {
    sdk::AdInfo info = event.Info.value_or(sdk::AdInfo{});
    // Fills only what the event left open, so a scripted unit or placement wins over that of the
    // show.
    if (!info.AdUnitId) info.AdUnitId = unit;
    if (!info.Placement) info.Placement = placement;
    // The list is taken afresh for each event, so a listener removed during one event no longer
    // gets the next.
    for (const auto& l : snapshot()) {
        switch (event.What) {
            case AdEvent::Kind::Display: l->OnRewardedAdDisplayed(unit, info); break;
            case AdEvent::Kind::Reward: l->OnRewardedAdReceivedReward(unit, event.Reward, info); break;
            case AdEvent::Kind::Hide: l->OnRewardedAdHidden(unit, info); break;
            case AdEvent::Kind::DisplayFail: l->OnRewardedAdDisplayFailed(unit, event.Error, info); break;
            // Passes the event's own info, not the filled-in copy, so that a test can send null by
            // leaving Info empty.
            case AdEvent::Kind::Revenue: l->OnAdRevenuePaid(unit, event.Info ? &*event.Info : nullptr); break;
        }
    }
}

void FakeAdMediationSdk::Emit(const std::vector<AdEvent>& events) {
    AdShow show;
    {
        std::lock_guard lock(mutex);
        // Before the first show this gives an empty unit and no placement.
        show = lastShow.value_or(AdShow{});
    }
    for (const auto& e : events) emit(e, show.AdUnitId, show.Placement);
}

void FakeAdMediationSdk::EmitFromThread(std::vector<AdEvent> events) {
    // The events are moved into the task, but `this` is a plain pointer, so the fake must outlive
    // it.
    sdk::TaskThreads::Run([this, events = std::move(events)] { Emit(events); });
}

InstalledAdMediation::InstalledAdMediation() { sdk::Services::SetAdMediation(Fake); }

InstalledAdMediation::~InstalledAdMediation() {
    // Tasks started by EmitFromThread use the fake, so they are waited for before it is
    // uninstalled and released.
    sdk::TaskThreads::WaitIdle(5.0);
    sdk::Services::SetAdMediation(nullptr);
}

}  // namespace testsupport
