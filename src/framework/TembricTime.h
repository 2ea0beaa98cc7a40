#pragma once
// The trusted clock. All game time (the save's LastUpdateTime, timers,
// promotion times) is measured on its scale: seconds since the first network
// time this installation received, minus a stored correction.
//
// The time comes from the "Date" header of a small file on a time server
// (primary address, then the alternative one after a failure). Between
// requests the clock adds the engine's real time since start-up; the last
// network time is kept in "tmstmp.dat" in the application data folder so that
// a start without network resumes from it plus the device-clock gap.
//
// Who calls what:
//   start-up          TembricTime::Instance().Initialize() once the
//                     dependencies are ready (the first Instance() creates the
//                     object "TembricTimeManager" and asks for the time at once)
//   every frame       timeInSeconds() for the game's elapsed time, failed for
//                     the sync popup and the network's availability
//   negative step,    SetTime(saveTime) moves the clock so that it reads saveTime
//   server backup
//   data reset        Reset() (SetTime(0) does the same): a new scale starting
//                     at 0 now, with no correction; the next network time
//                     becomes the new first one
//
// The clock reads time only through the engine's Clock. It runs on the main
// thread; at most one request is under way at a time.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
struct HttpResponse;
}

namespace pryl {

class TembricTime : public engine::Component {
public:
    // The time addresses: the full address of a small static file, ending in
    // "?" (a random number is appended so that no cache answers). Assign them
    // before the clock makes its first request. The shipped defaults are https
    // addresses on reserved names that never resolve: the game runs offline
    // on the device clock until a real time server is configured.
    static constexpr const char* DefaultNetworkTimeAddress = "https://time.invalid/tmstmp.txt?";
    static constexpr const char* DefaultNetworkTimeAddressAlt = "https://time-alt.invalid/tmstmp.txt?";
    static inline std::string NETWORK_TIME_ADDRESS = DefaultNetworkTimeAddress;
    static inline std::string NETWORK_TIME_ADDRESS_ALT = DefaultNetworkTimeAddressAlt;

    static constexpr const char* FIRSTNETWORKTIME_KEY = "FirstNetworkTime";
    static constexpr const char* CORRECTION_KEY = "TimeCorrection";
    static constexpr const char* FileName = "tmstmp.dat";
    static constexpr const char* ObjectName = "TembricTimeManager";

    // Seconds a request may take (tests shorten it).
    static constexpr double DefaultRequestTimeoutSeconds = 2.0;
    static inline double RequestTimeoutSeconds = DefaultRequestTimeoutSeconds;
    // Network times outside [2000-01-01, 2100-01-01) are not believed.
    static constexpr std::int64_t EarliestNetworkTime = 946684800;
    static constexpr std::int64_t LatestNetworkTime = 4102444800;
    // The longest device-clock gap the file fallback adds (about 49.7 days).
    static constexpr std::uint64_t MaxFileDiffMs = 4294967295ull;

    // Becomes Instance() (a later clock replaces an earlier one); the
    // destructor clears it.
    TembricTime();
    ~TembricTime() override;

    // The live clock. Without one, a new object "TembricTimeManager" carrying
    // the clock is created on the current engine (it must exist).
    static TembricTime& Instance();
    static bool HasInstance();

    // The first request has ended (whatever its outcome); timeInSeconds() is
    // 0 before.
    bool initialized() const { return isInitialized; }
    // The last request failed; true from construction until one succeeds.
    bool failed = true;

    // The trusted time in seconds on the clock's scale (0 before initialized).
    // Signed throughout: a network time earlier than the first one steps the
    // reading back (which the running state's backward-step rule handles)
    // instead of wrapping around.
    double timeInSeconds() const;
    // Milliseconds of engine real time since the last network time was taken.
    std::uint64_t timeSinceLastUpdate() const;
    // The last network time minus the first one, in seconds (may be negative).
    std::int64_t absSecondsOfLastNetworkTime() const;
    std::uint64_t lastNetworkTime() const { return lastNetwork; }
    std::uint64_t firstNetworkTime() const { return firstNetwork; }
    std::int64_t timeCorrection() const { return correction; }
    // A request is under way.
    bool IsUpdating() const { return isUpdating; }

    // Requests a network time; the start-up calls it once its dependencies
    // are ready.
    void Initialize();
    // Starts a request unless one is under way.
    void GetTime();
    // Corrects the clock so that it reads absTimeInSeconds now (and stores the
    // correction). 0 means a reset (Reset()). A non-finite value is refused.
    // Before the first request has ended the correction waits for it.
    void SetTime(double absTimeInSeconds);
    // The data reset: forgets the first and last network times, the file, the
    // correction (in memory and stored) and any file gap, so that the new
    // game's clock starts at 0 now; then asks for a new network time, which
    // becomes the new first one.
    void Reset();

    // "Date" header values: IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT") and
    // the two obsolete forms (RFC 850 "Sunday, 06-Nov-94 08:49:37 GMT", whose
    // two-digit year is read relative to nowUnixSeconds, and asctime
    // "Sun Nov  6 08:49:37 1994"). Unix seconds, or nullopt for anything that
    // is not exactly one of these (wrong day name, impossible date, other zone).
    static std::optional<std::int64_t> ParseHttpDate(std::string_view text, std::int64_t nowUnixSeconds);

    void Awake() override;
    void Update(float deltaTime) override;
    void OnApplicationFocus(bool focused) override;

private:
    engine::Routine requestTime();
    // The network time of an answer, or nullopt (with the reason in `why`).
    std::optional<std::int64_t> networkTimeOf(const engine::HttpResponse& response, std::string& why) const;
    void acceptNetworkTime(std::int64_t t);
    void fileFallback();
    bool writeTimeFile(std::int64_t t, std::string& error) const;
    std::filesystem::path timeFilePath() const;
    std::uint64_t nowMs() const;
    double utcNow() const;

    static inline TembricTime* m_Instance = nullptr;

    std::uint64_t refreshInterval = 64;
    bool isInitialized = false;
    bool useAltAddress = false;
    std::uint64_t fileDiffTime = 0;
    std::uint64_t lastUpdatedGameTime = 0;
    std::uint64_t lastNetwork = 0;
    std::uint64_t firstNetwork = 0;
    std::int64_t correction = 0;
    bool isUpdating = false;
    std::string lastFileWarning;
    // A correction asked for before the first request ended, and when.
    std::optional<double> pendingSetTime;
    std::uint64_t pendingSetTimeAt = 0;
};

}  // namespace pryl
