#pragma once
// The client of the cloud-save back end, a component of the application
// object that the data manager adds when the scene starts (an existing one,
// of any subclass, is reused).
//
// Routes (HTTPS, JSON bodies, 15 s time-out, headers "gameid", "userid",
// "gameauthtoken", "veskhubid" and "Content-Type"):
//   PUT  <stage>save       the stored save text in a transfer object
//   POST <stage>register   registration of the device
//   POST <auth>index       generic authentication (its answer is not applied)
// A successful save or registration answers the Base64 gzip JSON of a data
// model; its identity, transactions and items go into the current model, and
// a save copy that passes its integrity hash replaces the running game
// (reported to the caller as the failure "SyncError", or the back end's text).
//
// Addresses are settings with empty defaults: without a save gateway (and
// without the configuration's "LiveUrl") the back end is not configured,
// UseCloudSave is false and an upload answers NotAvailableError, so the game
// runs offline. Errors never raise: every request ends in its callback.
// Main thread only; every request is a routine of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
struct HttpRequest;
}

namespace pryl {

class DataManager;
class DataModel;
class IPlatformManager;

class RemoteDataProvider : public engine::Component {
public:
    // The answer of every operation while no back end is configured: a
    // "Code 0" error, like a missing connection, so it raises no popup.
    static constexpr const char* NotAvailableError = "Code 0: Cloud save is not available";
    // Request time-out in seconds.
    static constexpr int TIMEOUT = 15;

    // ---- settings (read at the first use; RefreshAddresses re-reads) -------
    // The default cloud-save gateway: its host root, the game prefix in lower
    // case and "/" make the save routes' prefix. Empty: no back end.
    static inline std::string SaveGatewayAddress = "";
    // The default auth gateway, followed by AuthStagePath. Empty: no auth route.
    static inline std::string AuthGatewayAddress = "";
    static inline std::string AuthStagePath = "live/";
    // Seconds a request may take (tests shorten it).
    static inline double RequestTimeoutSeconds = TIMEOUT;
    // Real seconds between checks for a data model that an answer waits for.
    static inline double DataWaitSeconds = 0.25;
    // Puts the settings above back to their defaults.
    static void ResetSettings();

    // The error text, or nullopt for success.
    using SaveCallback = std::function<void(const std::optional<std::string>& error)>;
    // The new identity's user id and auth token, or nullopts on failure.
    using RegisterCallback =
        std::function<void(const std::optional<std::string>& userId, const std::optional<std::string>& authToken)>;
    using AuthCallback = std::function<void(const std::optional<std::string>& result, bool success)>;

    // A back end is configured (the save routes have an address).
    virtual bool Available() const { return !StageUrl().empty(); }
    // Whether saves go to the back end: a back end is configured, and the
    // local "UseCloudSave" is true or the value pinned for this installation is.
    virtual bool UseCloudSave() const;
    // Starts the upload of the stored save text (as written to the local save
    // file) as a routine.
    void SaveToCloud(const std::string& saveAsString, SaveCallback doneCallback);
    // The upload; the data manager calls it with the text its local save wrote.
    virtual void saveToCloud(const std::string& saveAsString, SaveCallback callback);
    // updateOnly is not used by the back end.
    virtual void Register(const std::string& deviceId, const std::string& identityId, const std::string& userBucket,
                          bool updateOnly, RegisterCallback doneCallback);
    // The auth body carries the player's token: it is never logged.
    virtual void DoGenericAuth(const std::string& authMethod, const std::string& playerId,
                               const std::string& identityId, const std::string& token, AuthCallback doneCallback);

    // Computes the game id and the route prefixes from the settings and the
    // configuration. Done at the first use (the configuration is there by
    // then); call it again after changing the settings.
    void RefreshAddresses() const;
    const std::string& StageUrl() const;
    const std::string& AuthStageUrl() const;
    const std::string& GameId() const;

    // The request bodies, as sent.
    std::string createSaveTransferObjectString(const std::string& saveAsZippedString) const;
    // The network user's league record of this game user as JSON, or nullopt.
    std::optional<std::string> createLeagueJson() const;
    std::string createSaveBody(const std::string& saveAsZippedString) const;
    static std::string createRegistrationBody(const std::string& deviceId, const std::string& identityId,
                                              const std::string& userBucket);
    static std::string createAuthBody(const std::string& authMethod, const std::string& playerId,
                                      const std::string& identityId, const std::string& token,
                                      const std::string& gameId);

    // Applies a successful answer to the data manager's current model: null,
    // or the error text when the back end's copy replaced the game. An answer
    // that cannot be read changes nothing; a copy that fails its hash or
    // cannot be decoded never replaces the game.
    std::optional<std::string> updateDataModelFromServerresult(const std::string& resultText);

private:
    // What a save-route request ended with: the error text (nullopt for
    // success), and whether the back end answered the request successfully
    // (also when its copy then replaced the game).
    struct Outcome {
        std::optional<std::string> Error;
        bool Answered = false;
    };
    using OutcomeCallback = std::function<void(const Outcome&)>;

    void setHeader(engine::HttpRequest& request) const;
    engine::HttpRequest buildRequest(const std::string& url, const std::string& dataString,
                                     const std::string& type, const std::string& method) const;
    engine::Routine saveToCloudRoutine(std::string saveAsString, SaveCallback callback);
    engine::Routine registerRoutine(std::string jsonString, RegisterCallback doneCallback);
    engine::Routine authRoutine(std::string body, AuthCallback doneCallback);
    engine::Routine sendWebRequestAndHandleError(std::string method, std::string dataString, std::string type,
                                                 OutcomeCallback resultCallback, bool isRetry);
    engine::Routine sendAuthRequestAndHandleError(std::string method, std::string dataString, std::string type,
                                                  std::function<void(const std::optional<std::string>&)> resultCallback,
                                                  bool isRetry);
    std::optional<std::string> applyAnswer(DataModel& model, const std::string& resultText);

    pryl::DataManager* dataManager() const;
    IPlatformManager* platformManager() const;

    void ensureAddresses() const;

    mutable bool addressesKnown = false;
    mutable std::string stageUrl;
    mutable std::string authStageUrl;
    mutable std::string gameId;
    // The analytics event of a missing connection has gone out since the last
    // successful answer.
    bool noInternetErrorSent = false;
};

}  // namespace pryl
