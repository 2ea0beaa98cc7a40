#pragma once
// Scriptable stand-ins for the managers the start-up takes from the
// application object: put them there before the application object starts,
// and the start-up uses them instead of adding its own.
//
//   auto& platform = app.AddComponent<testsupport::FakePlatformManager>();
//   platform.LoadOnStart = false;          // the identity is still loading
//   ...
//   platform.FinishIdentityLoad();
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "framework/RemoteDataProvider.h"
#include "framework/kaz/KazManager.h"
#include "platform/PlatformManager.h"

namespace testsupport {

class FakePlatformManager : public pryl::PlatformManager {
public:
    // The identity loads on the first frame (false: it waits for FinishIdentityLoad).
    bool LoadOnStart = true;
    int IdentityLoads = 0;

    void FinishIdentityLoad() { SetLoggedIn(true); }
    // A device registered with the cloud-save back end.
    void Register(std::string userId, std::string token) {
        SetIdentity(std::move(userId), std::move(token));
        SetGuest(false);
    }
    void SetSync(bool running) { SetSyncInProgress(running); }

protected:
    void LoadIdentity() override {
        ++IdentityLoads;
        if (LoadOnStart) SetLoggedIn(true);
    }
};

class FakeKazManager : public kaz::KazManager {
public:
    void SetReady(bool ready) { kazIsReady = ready; }
    // Engagement events and news requests, in order ("push_clicked c1", "GetNews").
    std::vector<std::string> Reports;
    void TrackEngagementEvent(kaz::EngagementTrackingType type, const std::vector<std::string>& ids) override {
        std::string line = engine::EnumName(type);
        for (const auto& id : ids) line += " " + id;
        Reports.push_back(line);
    }
    void GetNews() override { Reports.push_back("GetNews"); }
    struct SlotReport {
        std::string GameUserId;
        engine::OrderedMap<std::string, std::string> Meta;
    };
    std::vector<SlotReport> SlotReports;
    void UpdateGame(const std::string& gameUserId, const engine::OrderedMap<std::string, std::string>& meta) override {
        SlotReports.push_back({gameUserId, meta});
    }
};

// The cloud-save back end as the data manager sees it. Uploads are answered
// at once with UploadError (nullopt: success) unless HoldUploads, then when
// the test calls AnswerUpload.
class FakeRemoteDataProvider : public pryl::RemoteDataProvider {
public:
    bool CloudSave = false;
    bool HoldUploads = false;
    std::optional<std::string> UploadError;
    // Runs just before an upload is answered (as the back end's answer is
    // applied before the data manager hears of it).
    std::function<void()> BeforeAnswer;
    std::vector<std::string> Uploads;
    std::optional<std::string> RegisteredUserId, RegisteredToken;
    int Registrations = 0;

    bool Available() const override { return true; }
    bool UseCloudSave() const override { return CloudSave; }
    void saveToCloud(const std::string& saveAsString, SaveCallback callback) override;
    void Register(const std::string& deviceId, const std::string& identityId, const std::string& userBucket,
                  bool updateOnly, RegisterCallback doneCallback) override;

    std::size_t PendingUploads() const { return pending.size(); }
    // Answers the oldest held upload; false when none waits.
    bool AnswerUpload(std::optional<std::string> error = std::nullopt);

private:
    std::deque<SaveCallback> pending;
};

}  // namespace testsupport
