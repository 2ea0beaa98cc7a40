#pragma once
// Stand-ins for the platform manager's tests: an application object whose
// readiness the test sets and whose restarts wipe the stored settings at the
// next frame (as clearing the data does), a platform manager whose
// registrations and account additions the test answers and reads, a sign-in
// provider with stored settings of its own, and an analytics provider that
// records every report of the interface.
//
//   testsupport::PlatformStubMain& main = app.AddComponent<testsupport::PlatformStubMain>();
//   auto& platform = app.AddComponent<testsupport::ScriptedPlatformManager>();
//   main.ReadyToRegister = main.ReadyForSave = true;
//   frames.Step();                         // the registration goes out ...
//   platform.AnswerRegistration("u1", "t1");  // ... and is answered
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/PrylMain.h"
#include "platform/PlatformManager.h"
#include "platform/SocialAuthProvider.h"
#include "framework/TrackingProvider.h"

namespace testsupport {

class PlatformStubMain : public pryl::PrylMain<> {
public:
    bool ReadyToRegister = false;
    bool ReadyForSave = false;
    int NewGames = 0;
    int UserSwitches = 0;
    // Restarts wiped at a frame boundary, after the call that asked.
    int Wipes = 0;

    bool IsReadyToRegister() const override { return ReadyToRegister; }
    bool IsReadyForSave() const override { return ReadyForSave; }
    bool IsReadyForInfoPopups() const override { return false; }
    bool UserSwitchInProgress() const override { return false; }
    void OnGameReplacedWithServerBackup(pryl::MetaData, std::shared_ptr<pryl::SerializedSaveType>) override {}
    void CreateNewGame() override {
        ++NewGames;
        wipePending = true;
    }
    void SwitchUser() override {
        ++UserSwitches;
        wipePending = true;
    }
    void ReConfirmPrivacy() override {}
    std::shared_ptr<pryl::ResourceDefinition> GetResourceDefinition(const std::string&) override { return nullptr; }
    void PurchaseFeedbackFunction(const pryl::TransactionDefinition&) override {}
    std::shared_ptr<pryl::SerializedSaveType> DeserializeJson(const std::string&) override { return nullptr; }
    pryl::GameLoadingState LoadingState() const override { return pryl::GameLoadingState::RUNNING; }

    // The frame boundary: a requested restart clears the data, which wipes
    // every stored setting but the known user ids.
    void Update(float) override;

private:
    bool wipePending = false;
};

class ScriptedPlatformManager : public pryl::PlatformManager {
public:
    bool InEditor = false;
    // Registrations asked for and not answered yet, oldest first.
    std::deque<RegisterDone> PendingRegistrations;
    int RegistrationRequests = 0;
    std::vector<std::pair<std::string, std::string>> AddedGames;

    // Answers the oldest pending registration; false when none waits.
    bool AnswerRegistration(std::optional<std::string> userId, std::optional<std::string> token);
    void SetPushToken(std::optional<std::string> token) { SetDeviceId(std::move(token)); }
    using pryl::PlatformManager::OnKazUserChanged;

protected:
    bool RunningInEditor() const override { return InEditor; }
    void RegisterDevice(const std::string&, RegisterDone done) override {
        ++RegistrationRequests;
        PendingRegistrations.push_back(std::move(done));
    }
    void AddGameToNetworkUser(const std::string& gameUserId, const std::string& authToken) override {
        AddedGames.emplace_back(gameUserId, authToken);
    }
public:
    // Saves of the running game asked for; held (not answered) while HoldSaves.
    bool HoldSaves = false;
    std::vector<std::function<void(bool, bool)>> PendingSaves;
    int Saves = 0;

protected:
    void SaveRunningGame(std::function<void(bool local, bool remote)> done) override {
        ++Saves;
        if (HoldSaves) PendingSaves.push_back(std::move(done));
        else done(true, true);
    }
};

// A sign-in provider that keeps its state under one stored-settings key.
class FakeAuthProvider : public pryl::SocialAuthProvider {
public:
    explicit FakeAuthProvider(std::string prefKey) : prefKey(std::move(prefKey)) {}
    std::optional<std::string> Name;
    bool SignedIn = false;
    bool Syncing = false;
    std::optional<std::string> Icon;
    int AchievementViews = 0;

    std::optional<std::string> Username() const override { return Name; }
    bool IsSignedIn() const override { return SignedIn; }
    bool SyncInProgress() const override { return Syncing; }
    std::optional<std::string> SignInIcon() const override { return Icon; }
    std::optional<std::string> AchievementIcon() const override { return Icon; }
    void OnAchievement() override { ++AchievementViews; }
    engine::OrderedMap<std::string, std::string> getPlayerPrefValues() const override;

private:
    std::string prefKey;
};

// Every report of the interface as one text line, e.g.
// "SetConsent 1 0 1 0", "AdRevenueByCount 0.3", "ActivatedUserRetained".
class RecordingAnalyticsProvider : public pryl::TrackingProvider {
public:
    std::vector<std::string> Calls() const;
    void Clear();

    void SetUserId(const std::string& id) override;
    void SetConsent(bool analyticsStorage, bool adStorage, bool userData, bool adPersonalization) override;
    void TrackException(const std::string& message, const std::exception* e) override;
    void TrackEvent(const std::string& eventId) override;
    void TrackEvent(const std::string& eventId, const pryl::TrackingParameters& parameters) override;
    void TrackLinearProgress(const std::string& lastStep) override;
    void TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount) override;
    void TrackAdRevenueTransaction(std::int32_t cents) override;
    void TrackAdRevenueAggregationByCountTransaction(float usd) override;
    void TrackAdRevenueAggregationByCentTransaction(float usd) override;
    void TrackRewardedVideo(const std::string& placement) override;
    void TrackOpenedStore(const std::string& referrer) override;
    void TrackClickIAPButton(const std::string& transactionId, const std::string& referrer) override;
    void TrackPurchaseFlowFinished(bool success, const std::string& referrer) override;
    void TrackPurchaseValidationDone(bool success, const std::string& transactionId, const std::string& currency,
                                     std::int32_t valueInCent, const std::string& referrer) override;
    void TrackTutorialCompleted() override;
    void TrackUserActivated() override;
    void TrackActivatedUserRetained() override;
    void TrackActivatedUserHooked() override;
    void SetUserProperty(const std::string& key, const std::string& value) override;

private:
    void record(std::string line);
    mutable std::mutex mutex;
    std::vector<std::string> calls;
};

}  // namespace testsupport
