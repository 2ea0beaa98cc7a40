#pragma once
// Configuration: the one place every subsystem reads its settings from.
//
// Three layers:
//   1. local defaults, the text asset "Consts" (read once, never changed);
//   2. remote values from the remote-configuration service (sdk::Services),
//      fetched at start and on every resume of the running game;
//   3. values pinned per installation in the engine's stored settings, under
//      the key's own name, so an A/B variant sticks once it has been taken.
//
// Typed reads (Get, GetInt, ...) see only the local defaults. Remote reads
// (GetRemote...) take any key and combine all three:
//   newUser false            the pinned value, else the local default;
//   newUser true             the activated remote value (non-empty), else the
//                            local default;
//   newUser and sendEvent    as newUser, and the answer is pinned and reported
//                            (the event "<key>Set" with "Variant", once the
//                            service has activated values).
//
// One instance at a time: the constructor makes it Instance(), the destructor
// clears that; Instance() builds a process-wide one when none lives. Fetch and
// activation finish on the service's task threads: they only touch atomics
// (Ready, Version, the activation flag) and the log; the one analytics event
// of an activation is handed to the main thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/OrderedMap.h"
#include "engine/Routine.h"

namespace engine {
class Engine;
}
namespace sdk {
class RemoteConfigSdk;
}

namespace pryl {

// A typed read of a key that the shipped "Consts" lacks or holds malformed.
struct ConfigurationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Constants {
public:
    enum class Type : int {
        Version = 0,
        HiddenVersion = 1,
        LiveUrl = 2,
        DevUrl = 3,
        GamePrefix = 4,
        UseCloudSave = 5,
        AndroidAdsAppKey = 6,
        IOSAdsAppKey = 7,
        IOSGADApplicationIdentifier = 8,
        SupportMail = 9,
        IOSAppId = 10,
        FallbackTransactions = 11,
        TransactionsVersion = 12,
        AvailableUserBucketDefinitions = 13,
        RemoteMinTransactionsVersion = 14,
        Languages = 15,
        DailyRewardClaimType = 16,
        AndroidAdsRewardedId = 18,
        IOSAdsRewardedId = 19,
        TikTokIOSTikTokAppId = 20,
        TikTokIOSSecret = 21,
        TikTokAndroidTikTokAppId = 22,
        TikTokAndroidSecret = 23,
    };
    // The member's name: the key in "Consts".
    static std::string_view TypeName(Type t);

    // Cache expiry of every remote fetch, in seconds (15 minutes).
    static constexpr double REFRESH_TIME = 15.0 * 60.0;
    static constexpr const char* AssetName = "Consts";

    // Reads the local defaults from the text asset (a missing or malformed
    // asset is logged as an error and gives no defaults) and becomes Instance().
    explicit Constants(std::string_view assetName = AssetName);
    ~Constants();
    Constants(const Constants&) = delete;
    Constants& operator=(const Constants&) = delete;

    // The live instance; the first use without one builds the process-wide one.
    static Constants& Instance();
    static bool HasInstance();
    // Drops the process-wide instance built by Instance() (tests, so the next
    // use reads the asset again).
    static void DropSharedInstance();

    // The first fetch has ended (either way) or none is possible. Set once.
    bool Ready() const;
    // Completed activations so far.
    int Version() const;

    // ---- local defaults ----------------------------------------------------
    // The default's text ("True"/"False" for booleans, invariant number text),
    // or nullopt when "Consts" has no member of that name.
    std::optional<std::string> Get(Type t) const;
    std::optional<std::string> GetString(Type t) const { return Get(t); }
    // Parsed defaults. An absent or malformed value throws ConfigurationError:
    // the shipped asset must hold every typed key the game parses.
    std::int32_t GetInt(Type t) const;
    // The integer default, or nullopt when it is absent or not an integer.
    std::optional<std::int32_t> FindInt(Type t) const;
    bool GetBool(Type t) const;
    double GetDouble(Type t) const;
    float GetFloat(Type t) const;
    // The local default of any key, as text.
    std::optional<std::string> GetLocal(std::string_view key) const;

    // ---- remote reads (main thread) ---------------------------------------
    std::optional<std::string> GetRemoteString(std::string_view param, bool newUser, bool sendEvent);
    double GetRemoteDouble(std::string_view param, bool newUser, bool sendEvent);
    std::int64_t GetRemoteLong(std::string_view param, bool newUser, bool sendEvent);
    bool GetRemoteBool(std::string_view param, bool newUser, bool sendEvent);

    // Version + "." + HiddenVersion.
    std::string GetFullVersion() const;
    // True before the first fetch has ended; then whether the local
    // transactions version is below the remote "RemoteMinTransactionsVersion".
    bool IsOutdated();

    // Starts a fetch (dependencies ready, at resume of the running game).
    // Nothing is fetched (and Ready is set at once) while the analytics
    // dependencies are not available (Firebase::FirebaseReady) or the
    // service cannot fetch at all.
    void RefreshRemoteConfig();

    // Tracks an activation event that a task thread left for the main thread.
    // Every main-thread entry point calls it; a frame routine started by
    // RefreshRemoteConfig calls it too.
    void DeliverPendingEvents();

private:
    // Written by the service's task threads, read on the main thread; shared
    // so that a continuation finishing after the instance is gone is harmless.
    struct RemoteState {
        std::atomic<bool> Ready{false};
        std::atomic<bool> Initialized{false};
        std::atomic<int> Version{0};
        std::atomic<bool> ActiveEventPending{false};
        // Refreshes whose fetch or activation has not ended yet.
        std::atomic<int> InFlight{0};
    };

    enum class Kind { String, Double, Long, Bool };
    // The result as its stored text ("True"/"False", invariant numbers).
    std::optional<std::string> readRemote(std::string_view param, bool newUser, bool sendEvent, Kind kind);
    void startDeliveryRoutine();
    engine::Routine deliverWhileInFlight();

    engine::OrderedMap<std::string, std::string> constDic;
    std::shared_ptr<RemoteState> remote = std::make_shared<RemoteState>();
    std::shared_ptr<sdk::RemoteConfigSdk> remoteConfig;
    engine::Engine* deliveryEngine = nullptr;
    engine::RoutineHandle delivery;
};

}  // namespace pryl
