/*
 * Keeps a game clock that counts seconds from the first server time it ever accepted, taking
 * server time from the Date header of HTTP answers. A request ends either in acceptNetworkTime,
 * which moves the clock and writes the time to a file, or in fileFallback, which estimates the
 * time from that file and its age. The reading is the last network time minus the first, plus the
 * file gap and the time elapsed since, minus a stored correction. One request runs at a time,
 * guarded by isUpdating, and the reading stays 0 until the first one has ended.
 */
#include "framework/TembricTime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/Profile.h"
#include "engine/ResetRegistry.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "framework/LocaHelper.h"
#include "framework/RandomSource.h"

namespace pryl {

namespace {

using engine::Log;

// The order matters: the index is the weekday number that ToUnix compares with the date, Sunday
// being 0.
constexpr std::array<std::string_view, 7> DayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
// Indexes start at 0, so ParseHttpDate adds 1 before it calls ToUnix.
constexpr std::array<std::string_view, 12> MonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days from 1970-01-01 to y-m-d of the proleptic Gregorian calendar.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at the very end.
    y -= m <= 2;
    // Rounds down for negative years as well; plain division would round towards zero and make yoe
    // negative.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. For 6 November the month index is 8, (153 * 8 + 2) / 5 is 245, and
    // adding 6 - 1 gives 250.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days; 719468 shifts day 0 to 1970-01-01. For 6 November 1994:
    // 4 * 146097 + 144155 - 719468 = 9075.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, reduced to the year. Day 9075 gives era 4, yoe 394 and month 11,
// hence 1994.
constexpr std::int64_t YearOf(std::int64_t unixSeconds) {
    // Subtracting 86399 first makes the division round down, so the last second of 1969 falls on
    // day -1 and not on day 0.
    std::int64_t z = (unixSeconds >= 0 ? unixSeconds : unixSeconds - 86399) / 86400 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted with the year before, so they get one year added back.
    return static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// 2000 is a leap year, 1900 is not.
constexpr bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, because it indexes the table directly; ToUnix checks that first.
unsigned DaysInMonth(std::int64_t y, unsigned m) {
    static constexpr unsigned days[12]{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// A small cursor over the header text: every read must match exactly.
struct Reader {
    // A view, not a copy: the text has to outlive the reader.
    std::string_view s;
    size_t pos = 0;

    // On a mismatch the position stays put, so the caller can try another literal at the same
    // place. It moves only over matched text and so never passes the end, which substr relies on.
    bool Literal(std::string_view lit) {
        if (s.substr(pos, lit.size()) != lit) return false;
        pos += lit.size();
        return true;
    }
    // Takes exactly count digits and changes neither pos nor out on failure. A surplus digit is
    // not noticed here but by the literal or end check that follows.
    bool Digits(size_t count, unsigned& out) {
        if (pos + count > s.size()) return false;
        unsigned v = 0;
        for (size_t i = 0; i < count; ++i) {
            const char c = s[pos + i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + static_cast<unsigned>(c - '0');
        }
        pos += count;
        out = v;
        return true;
    }
    template <size_t N>
    bool OneOf(const std::array<std::string_view, N>& names, unsigned& index) {
        for (unsigned i = 0; i < N; ++i)
            if (Literal(names[i])) {
                index = i;
                return true;
            }
        return false;
    }
    // hh:mm:ss; 60 seconds is a leap second.
    bool TimeOfDay(unsigned& h, unsigned& m, unsigned& sec) {
        // A failure halfway leaves the position and some outputs changed, so the reader cannot be
        // reused after it.
        return Digits(2, h) && Literal(":") && Digits(2, m) && Literal(":") && Digits(2, sec) && h <= 23 &&
               m <= 59 && sec <= 60;
    }
    bool AtEnd() const { return pos == s.size(); }
};

std::optional<std::int64_t> ToUnix(std::int64_t year, unsigned month, unsigned day, unsigned h, unsigned m,
                                   unsigned sec, unsigned weekday) {
    // The month is tested before DaysInMonth uses it as an index. 29 February passes in leap years
    // only.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    // For 6 November 1994 this is 9075, and (9075 % 7 + 11) % 7 is 0, the index of Sunday. The +
    // 11 also keeps the remainder of days before 1970 from being negative.
    const std::int64_t days = DaysFromCivil(year, month, day);
    // 1970-01-01 was a Thursday; a day name that does not match the date means
    // the server made the date up.
    if (static_cast<unsigned>(((days % 7) + 11) % 7) != weekday) return std::nullopt;
    // A second of 60 simply runs over: 23:59:60 gives the same value as 00:00:00 of the next day.
    return days * 86400 + h * 3600 + m * 60 + sec;
}

}  // namespace

// Tries the three date forms in turn, each with a fresh reader over the trimmed text. Once a form
// matches as a whole, its result is final: an impossible date or wrong weekday gives nullopt
// without trying the others. The current time serves only to complete two-digit years.
std::optional<std::int64_t> TembricTime::ParseHttpDate(std::string_view text, std::int64_t nowUnixSeconds) {
    text = engine::Trim(text, " \t");
    unsigned weekday = 0, day = 0, month = 0, year = 0, h = 0, m = 0, sec = 0;

    // IMF-fixdate: Sun, 06 Nov 1994 08:49:37 GMT
    {
        Reader r{text};
        // "Sunday, ..." also passes the first test, since "Sun" is its prefix, but then fails on
        // the comma and goes on to the next form.
        if (r.OneOf(DayNames, weekday) && r.Literal(", ") && r.Digits(2, day) && r.Literal(" ") &&
            r.OneOf(MonthNames, month) && r.Literal(" ") && r.Digits(4, year) && r.Literal(" ") &&
            r.TimeOfDay(h, m, sec) && r.Literal(" GMT") && r.AtEnd())
            return ToUnix(year, month + 1, day, h, m, sec, weekday);
    }
    // RFC 850: Sunday, 06-Nov-94 08:49:37 GMT
    {
        Reader r{text};
        if (r.OneOf(LongDayNames, weekday) && r.Literal(", ") && r.Digits(2, day) && r.Literal("-") &&
            r.OneOf(MonthNames, month) && r.Literal("-") && r.Digits(2, year) && r.Literal(" ") &&
            r.TimeOfDay(h, m, sec) && r.Literal(" GMT") && r.AtEnd()) {
            // A two-digit year more than 50 years ahead means the latest past
            // year with those digits.
            const std::int64_t nowYear = YearOf(nowUnixSeconds);
            // With the current year 2030, the digits 94 first give 2094, which is beyond 2080 and
            // becomes 1994; 35 stays 2035.
            std::int64_t full = nowYear - nowYear % 100 + year;
            if (full > nowYear + 50) full -= 100;
            return ToUnix(full, month + 1, day, h, m, sec, weekday);
        }
    }
    // asctime: Sun Nov  6 08:49:37 1994
    {
        Reader r{text};
        if (r.OneOf(DayNames, weekday) && r.Literal(" ") && r.OneOf(MonthNames, month) && r.Literal(" ")) {
            // This form pads a one-digit day with a space. The separator is already consumed, so a
            // second space means that one digit follows, otherwise two.
            bool dayOk = r.Literal(" ") ? r.Digits(1, day) : r.Digits(2, day);
            if (dayOk && r.Literal(" ") && r.TimeOfDay(h, m, sec) && r.Literal(" ") && r.Digits(4, year) &&
                r.AtEnd())
                return ToUnix(year, month + 1, day, h, m, sec, weekday);
        }
    }
    return std::nullopt;
}

TembricTime::TembricTime() { m_Instance = this; }

TembricTime::~TembricTime() {
    // Another component may have registered itself since; destroying the older one must not
    // unregister it.
    if (m_Instance == this) m_Instance = nullptr;
}

TembricTime& TembricTime::Instance() {
    // The pointer can still be set while its component is marked destroyed, so both are checked
    // before it is handed out.
    if (m_Instance && !m_Instance->Destroyed()) return *m_Instance;
    engine::Engine* e = engine::Engine::Instance();
    if (!e) throw std::logic_error("TembricTime::Instance needs a running engine");
    return e->CreateGameObject(ObjectName).AddComponent<TembricTime>();
}

bool TembricTime::HasInstance() { return m_Instance && !m_Instance->Destroyed(); }

void TembricTime::Awake() {
    m_Instance = this;
    // Until the first request ends, timeInSeconds answers 0 and SetTime only queues its value.
    isInitialized = false;

    auto& settings = engine::Settings::Main();
    std::uint64_t first = 0;
    if (settings.HasKey(FIRSTNETWORKTIME_KEY)) {
        const std::string text = settings.GetString(FIRSTNETWORKTIME_KEY);
        if (!engine::num::TryParseUInt64(text, first) || static_cast<std::int64_t>(first) < EarliestNetworkTime ||
            static_cast<std::int64_t>(first) >= LatestNetworkTime) {
            Log::Warning("Stored first network time is not usable: \"" + text + "\"");
            // 0 stands for "no first network time": acceptNetworkTime then takes the next server
            // time as the new start and stores it.
            first = 0;
        }
    }
    firstNetwork = first;
    std::int64_t corr = 0;
    if (settings.HasKey(CORRECTION_KEY)) {
        const std::string text = settings.GetString(CORRECTION_KEY);
        if (!engine::num::TryParseInt64(text, corr)) {
            Log::Warning("Stored time correction is not usable: \"" + text + "\"");
            corr = 0;
        }
    }
    correction = corr;

    Log::Info("Trusted clock starts from first network time " + std::to_string(firstNetwork));

    // With both times equal their difference is 0, so the clock starts at the beginning of its
    // scale until a request or the file moves it on.
    lastNetwork = firstNetwork;
    lastUpdatedGameTime = nowMs();
    // Without a first network time the clock counts as failed, which makes Update keep asking.
    failed = lastNetwork == 0;
    GetTime();
}

void TembricTime::Update(float) {
    // timeSinceLastUpdate is in milliseconds, the interval in seconds.
    if (timeSinceLastUpdate() > refreshInterval * 1000) GetTime();
    // Asks again on the next frame after a failure. This does not pile up requests, because
    // GetTime returns while one is running.
    if (failed) GetTime();
}

void TembricTime::OnApplicationFocus(bool focused) {
    if (focused) GetTime();
}

void TembricTime::Initialize() { GetTime(); }

void TembricTime::GetTime() {
    if (isUpdating) return;
    Log::Info("Requesting time from server!");
    // Raised before the routine starts and lowered near the end of requestTime, including the
    // pause after a failure.
    isUpdating = true;
    StartRoutine(requestTime());
}

engine::Routine TembricTime::requestTime() {
    // Kept as a copy because the member changes below, while the pause depends on the address this
    // request used.
    const bool alt = useAltAddress;
    // The random number makes repeated URLs differ, so that a cache is unlikely to answer with an
    // old date.
    const std::string url = (alt ? NETWORK_TIME_ADDRESS_ALT : NETWORK_TIME_ADDRESS) +
                            std::to_string(RandomSource::Shared()->Range(100000, 999999));
    engine::HttpRequest request;
    request.Method = "GET";
    request.Url = url;
    request.TimeoutSeconds = RequestTimeoutSeconds;
    auto op = co_await engine().Http().Send(std::move(request));

    std::string why;
    if (auto t = networkTimeOf(op->Response(), why)) {
        acceptNetworkTime(*t);
    } else {
        // Being offline is the normal case; a server that answers nonsense is not.
        if (op->Response().Error)
            Log::Info("Time request failed: " + why);
        else
            Log::Warning("Time request failed: " + why);
        // Stays true even if the file supplies a time, so Update goes on asking until a server
        // time is accepted.
        failed = true;
        // The addresses take turns: a failure of the main one leads straight to the alternate, a
        // failure of the alternate waits one real second first. This keeps an offline game from
        // asking without pause.
        if (alt) co_await engine::WaitRealtime{1.0};
        useAltAddress = !useAltAddress;
        fileFallback();
    }
    isUpdating = false;
    // Must come before the queued SetTime below, which would otherwise only queue its value again.
    isInitialized = true;
    if (pendingSetTime) {
        // Adds the time spent waiting: 500 requested at 2000 ms and applied at 5000 ms becomes
        // 503.
        const double target = *pendingSetTime + static_cast<double>(nowMs() - pendingSetTimeAt) / 1000.0;
        pendingSetTime.reset();
        SetTime(target);
    }
}

// Looks at the Error and the Date header alone, not at the body. On nullopt, why holds the reason
// for the log.
std::optional<std::int64_t> TembricTime::networkTimeOf(const engine::HttpResponse& response, std::string& why) const {
    if (response.Error) {
        why = *response.Error;
        return std::nullopt;
    }
    const auto header = response.Header("Date");
    if (!header || header->empty()) {
        why = "no Date header";
        return std::nullopt;
    }
    const auto now = static_cast<std::int64_t>(std::floor(utcNow()));
    const auto t = ParseHttpDate(*header, now);
    if (!t) {
        // The header comes from outside, so at most 64 characters of it reach the log.
        why = "not an HTTP date: \"" + header->substr(0, 64) + "\"";
        return std::nullopt;
    }
    // The lower bound is included, the upper one is not. Values that pass here become the scale
    // and the file content, and fileFallback applies the same range when it reads them back.
    if (*t < EarliestNetworkTime || *t >= LatestNetworkTime) {
        why = "date out of range: \"" + header->substr(0, 64) + "\"";
        return std::nullopt;
    }
    return t;
}

void TembricTime::acceptNetworkTime(std::int64_t t) {
    // After a success the next request starts with the main address again.
    useAltAddress = false;
    lastNetwork = static_cast<std::uint64_t>(t);
    // The first accepted time becomes zero on the game's scale. With 1700000000 as the first and
    // 1700003600 as the last network time, the clock stands at 3600 seconds.
    if (firstNetwork == 0) {
        firstNetwork = lastNetwork;
        auto& settings = engine::Settings::Main();
        settings.SetString(FIRSTNETWORKTIME_KEY, std::to_string(firstNetwork));
        // The scale of every saved game time hangs on this value: keep it
        // even if the program dies before the settings are flushed.
        settings.Save();
        Log::Info("Set first network time to " + std::to_string(firstNetwork));
    } else if (t < static_cast<std::int64_t>(firstNetwork)) {
        Log::Warning("Network time " + std::to_string(t) + " is earlier than the first network time " +
                     std::to_string(firstNetwork));
    }
    // Goes together with lastNetwork: elapsed time is counted from the moment that network time
    // arrived.
    lastUpdatedGameTime = nowMs();
    std::string error;
    if (!writeTimeFile(t, error)) Log::Warning("Save network time error: " + error);
    // The network time is fresh: an old file gap no longer applies, whether or
    // not the file could be written.
    fileDiffTime = 0;
    failed = false;
}

void TembricTime::fileFallback() {
    const auto path = timeFilePath();
    std::error_code ec;
    // If there is no file, lastNetwork and lastUpdatedGameTime stay as they are, so the clock runs
    // on from the last time it had.
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        fileDiffTime = 0;
        return;
    }
    auto fail = [this](const std::string& message) {
        // An offline clock falls back on every request: say it once.
        if (message != lastFileWarning) Log::Warning("load network time error: " + message);
        lastFileWarning = message;
        fileDiffTime = 0;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open " + path.string());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("cannot read " + path.string());
    std::uint64_t value = 0;
    if (!engine::num::TryParseUInt64(text, value)) return fail("not a number: \"" + text.substr(0, 40) + "\"");
    if (static_cast<std::int64_t>(value) < EarliestNetworkTime || static_cast<std::int64_t>(value) >= LatestNetworkTime)
        return fail("time out of range: " + text);
    // Without a first network time there is no scale to place the stored
    // time on (the settings were lost): counting from it would put the clock
    // decades ahead of every save.
    if (firstNetwork == 0) return fail("no first network time to count from");
    // writeTimeFile sets this stamp from the engine's UTC clock, so it can be compared with
    // utcNow.
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec) return fail(ec.message());
    const auto sys = std::chrono::file_clock::to_sys(written);
    const double writtenUnix = std::chrono::duration<double>(sys.time_since_epoch()).count();
    // The file's age stands in for the time passed since. A file written one hour ago gives
    // 3600000 ms, which is added to the time it holds. The limit below is applied before the cast,
    // since a double too large for the integer type must not be converted.
    const double gapMs = (utcNow() - writtenUnix) * 1000.0;
    // A file written "after" now (the device clock was set back) gives no gap.
    fileDiffTime = !(gapMs > 0) ? 0
                   : gapMs >= static_cast<double>(MaxFileDiffMs) ? MaxFileDiffMs
                                                                 : static_cast<std::uint64_t>(gapMs);
    lastNetwork = value;
    // The gap already covers the time up to now, so elapsed time has to start again here;
    // otherwise it would be counted twice.
    lastUpdatedGameTime = nowMs();
    // After a success the same warning may be logged once more.
    lastFileWarning.clear();
}

bool TembricTime::writeTimeFile(std::int64_t t, std::string& error) const {
    const auto path = timeFilePath();
    if (path.empty()) {
        error = "no application data folder";
        return false;
    }
    // Written under a temporary name and then renamed, so a failure halfway leaves the previous
    // time file untouched.
    auto temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
        out << t;
        // Closing flushes the text, so the check after it also catches a write that fails late.
        out.close();
        if (!out) {
            error = "cannot write " + temp.string();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    // The write time counts on the engine's clock, which is what the fallback
    // compares it with.
    const auto sys = std::chrono::sys_time<std::chrono::nanoseconds>(
        std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(utcNow() * 1e9))));
    // The stamp is set before the rename, so the file never appears under its final name with a
    // wrong time. If stamping fails, the rename is skipped.
    std::filesystem::last_write_time(temp, std::chrono::file_clock::from_sys(sys), ec);
    if (!ec) std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = ec.message();
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}

std::filesystem::path TembricTime::timeFilePath() const {
    const auto data = engine::Profile::DataPath();
    // The empty path tells the callers that there is no data folder; they check for it before
    // touching the disk.
    if (data.empty()) return {};
    return data / FileName;
}

double TembricTime::timeInSeconds() const {
    if (!isInitialized) return 0;
    const std::uint64_t now = nowMs();
    // The values are unsigned, so subtracting a later time would wrap to a huge number; 0 is used
    // instead.
    const std::int64_t sinceUpdate =
        now >= lastUpdatedGameTime ? static_cast<std::int64_t>(now - lastUpdatedGameTime) : 0;
    const std::int64_t ms = static_cast<std::int64_t>(fileDiffTime) + sinceUpdate;
    // Example: 2500 ms since the update, no file gap, network times 3600 s apart and a correction
    // of 100 give 2.5 + 3600 - 100 = 3502.5. A positive correction thus sets the clock back.
    return static_cast<double>(ms) / 1000.0 + static_cast<double>(absSecondsOfLastNetworkTime()) -
           static_cast<double>(correction);
}

std::uint64_t TembricTime::timeSinceLastUpdate() const {
    const std::uint64_t now = nowMs();
    return now >= lastUpdatedGameTime ? now - lastUpdatedGameTime : 0;
}

std::int64_t TembricTime::absSecondsOfLastNetworkTime() const {
    // Both are bounded network times (or 0), so the signed difference is exact.
    return static_cast<std::int64_t>(lastNetwork) - static_cast<std::int64_t>(firstNetwork);
}

void TembricTime::SetTime(double absTimeInSeconds) {
    // Exactly 0 does not set the clock to 0 through a correction but discards the whole scale.
    if (absTimeInSeconds == 0) {
        Reset();
        return;
    }
    if (!std::isfinite(absTimeInSeconds)) {
        Log::Warning("Set time refused: " + engine::num::FormatInvariant(absTimeInSeconds));
        return;
    }
    if (!isInitialized) {
        // The reading is still a placeholder 0: correcting against it would be
        // off by the real reading. Apply it once the first request has ended.
        pendingSetTime = absTimeInSeconds;
        // Remembered so that requestTime can add the time spent waiting. A later call before then
        // replaces both values.
        pendingSetTimeAt = nowMs();
        Log::Info("Set time to " + engine::num::FormatInvariant(absTimeInSeconds) + " once the clock has a time");
        return;
    }
    std::int64_t diff = 0;
    // The correction holds whole seconds, so a fractional difference cannot be met exactly. A
    // difference that does not convert to 64 bits is refused and changes nothing.
    if (!engine::num::TryToInt64(timeInSeconds() - absTimeInSeconds, diff)) {
        Log::Warning("Set time refused: " + engine::num::FormatInvariant(absTimeInSeconds));
        return;
    }
    const std::int64_t old = correction;
    // Added to the old value, because the reading already contains it. With a reading of 3600, a
    // target of 5000 and a correction of 100, diff is -1400 and the correction becomes -1300.
    correction += diff;
    Log::Info("Set time correction from: " + std::to_string(old) + " to " + std::to_string(correction) + " diff " +
              std::to_string(correction - old));
    auto& settings = engine::Settings::Main();
    settings.SetString(CORRECTION_KEY, std::to_string(correction));
    settings.Save();
    Log::Info("Set time to " + LocaHelper::AsTimeString(static_cast<float>(absTimeInSeconds), true, false, false) + ", " +
              LocaHelper::AsTimeString(static_cast<float>(timeInSeconds()), true, false, false));
}

void TembricTime::Reset() {
    Log::Info("Reset Tembric timer");
    lastNetwork = 0;
    // 0 makes acceptNetworkTime take the next server time as the new start of the scale.
    firstNetwork = 0;
    // The new game starts its own scale: no correction of the old one, no
    // gap of an old file, counting from now.
    correction = 0;
    pendingSetTime.reset();
    fileDiffTime = 0;
    lastUpdatedGameTime = nowMs();
    auto& settings = engine::Settings::Main();
    // Both keys have to go, or the next Awake would bring back the old scale and correction.
    settings.DeleteKey(FIRSTNETWORKTIME_KEY);
    settings.DeleteKey(CORRECTION_KEY);
    settings.Save();
    const auto path = timeFilePath();
    std::error_code ec;
    if (!path.empty() && std::filesystem::exists(path, ec)) {
        std::filesystem::remove(path, ec);
        if (ec) Log::Warning("Delete network time error: " + ec.message());
    }
    // If a request is already running this does nothing, and the answer to that request starts the
    // new scale.
    GetTime();
}

std::uint64_t TembricTime::nowMs() const {
    // Counts from the engine's start, not from the calendar. Negative values become 0, since the
    // result is unsigned.
    const double ms = std::floor(engine().GetClock().RealtimeSinceStartup() * 1000.0);
    return ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
}

// Calendar time, used for the file's stamp and age and for two-digit years; elapsed time comes
// from nowMs.
double TembricTime::utcNow() const { return engine().GetClock().UtcNowSeconds(); }

}  // namespace pryl

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredTembricTimeReset = engine::ResetRegistry::Add("TembricTime.Addresses", [] {
    // These are static members, so a changed value would otherwise outlive the component and reach
    // the next case.
    pryl::TembricTime::NETWORK_TIME_ADDRESS = pryl::TembricTime::DefaultNetworkTimeAddress;
    pryl::TembricTime::NETWORK_TIME_ADDRESS_ALT = pryl::TembricTime::DefaultNetworkTimeAddressAlt;
    pryl::TembricTime::RequestTimeoutSeconds = pryl::TembricTime::DefaultRequestTimeoutSeconds;
});
}  // namespace
