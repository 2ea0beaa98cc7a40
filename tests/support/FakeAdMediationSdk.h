#pragma once
// A scriptable ad-mediation SDK. Initialise and load answer through
// ScriptedReply (at once, later, or from a task thread); a show reacts with
// the scripted events (OnShow), and a test can emit any event itself, on its
// own thread or on a task thread, as the real SDK would.
//
//   testsupport::InstalledAdMediation ads;        // installed now, removed at the end
//   ads.Fake->OnShow = {AdEvent::Display(), AdEvent::Reward(), AdEvent::Hide()};
//   ads.Fake->OnShowMode = ReplyMode::FromThread;
//
// Answers from other threads run on sdk::TaskThreads; ~InstalledAdMediation
// waits for them before it removes the fake.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/AdMediationSdk.h"
#include "support/ScriptedReply.h"

namespace testsupport {

struct AdEvent {
    enum class Kind { Display, Reward, Hide, DisplayFail, Revenue };
    Kind What = Kind::Display;
    sdk::AdError Error;
    sdk::AdReward Reward{"coins", 1};
    std::optional<sdk::AdInfo> Info;

    static AdEvent Of(Kind what) {
        AdEvent e;
        e.What = what;
        return e;
    }
    static AdEvent Display() { return Of(Kind::Display); }
    static AdEvent Rewarded(std::string label = "coins", int amount = 1) {
        AdEvent e = Of(Kind::Reward);
        e.Reward = {std::move(label), amount};
        return e;
    }
    static AdEvent Hide() { return Of(Kind::Hide); }
    static AdEvent DisplayFail(int code, std::string message) {
        AdEvent e = Of(Kind::DisplayFail);
        e.Error = {code, std::move(message)};
        return e;
    }
    static AdEvent Revenue(std::optional<sdk::AdInfo> info) {
        AdEvent e = Of(Kind::Revenue);
        e.Info = std::move(info);
        return e;
    }
};

struct AdShow {
    std::string AdUnitId;
    std::optional<std::string> Placement;
};

class FakeAdMediationSdk : public sdk::AdMediationSdk {
public:
    // Initialise reports "initialised" at once unless scripted otherwise.
    ScriptedReply<bool> Init{true};
    // A load succeeds at once (no error) unless scripted otherwise.
    ScriptedReply<std::optional<sdk::AdError>> Load{std::nullopt};
    // The events a show causes, in order; empty: nothing until the test emits.
    std::vector<AdEvent> OnShow;
    ReplyMode OnShowMode = ReplyMode::Now;

    void AddListener(std::shared_ptr<sdk::AdMediationListener> listener) override;
    void RemoveListener(const std::shared_ptr<sdk::AdMediationListener>& listener) override;
    void SetHasUserConsent(bool consent) override { userConsent.store(consent); }
    void SetDoNotSell(bool value) override { doNotSell.store(value); }
    void SetUserId(const std::string& userId) override;
    void Initialize() override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::optional<std::string>& placement) override;

    // Emits the events in order, on this thread or one task thread.
    void Emit(const std::vector<AdEvent>& events);
    void EmitFromThread(std::vector<AdEvent> events);
    // An ad becomes ready at once, without a load request.
    void MakeAdReady(const std::string& adUnitId);

    std::size_t Listeners() const;
    int Loads() const { return loads.load(); }
    std::vector<AdShow> Shows() const;
    bool UserConsent() const { return userConsent.load(); }
    std::optional<std::string> UserId() const;

private:
    std::vector<std::shared_ptr<sdk::AdMediationListener>> snapshot() const;
    void emit(const AdEvent& event, const std::string& unit, const std::optional<std::string>& placement);

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<sdk::AdMediationListener>> listeners;
    std::vector<std::string> readyUnits;
    std::vector<AdShow> shows;
    std::optional<std::string> userId;
    std::optional<AdShow> lastShow;
    std::atomic<int> loads{0};
    std::atomic<bool> userConsent{false};
    std::atomic<bool> doNotSell{false};
};

// Installs a fresh fake for the fixture's life.
class InstalledAdMediation {
public:
    InstalledAdMediation();
    ~InstalledAdMediation();
    InstalledAdMediation(const InstalledAdMediation&) = delete;
    InstalledAdMediation& operator=(const InstalledAdMediation&) = delete;

    std::shared_ptr<FakeAdMediationSdk> Fake = std::make_shared<FakeAdMediationSdk>();
};

}  // namespace testsupport
