/*
 * Reads a fetched user record and turns it into answers: the record as JSON, the newest save slot
 * of a game, and login times as display text. Slot times are stored as text, so both slot lookups
 * pass them through one strict number parser, and all displayed times go through one formatter.
 */
#include "framework/kaz/KazUser.h"

#include <charconv>

#include "engine/Text.h"
#include "framework/LocaHelper.h"
#include "framework/TextFormat.h"
#include "framework/kaz/KazJsonText.h"

namespace kaz {

namespace {

// Refuses anything but a complete number: "1700000000" is read, while "", "17x", " 17", "+17" and
// values beyond 64 bits give null.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string formatUnix(std::int64_t seconds) {
    return pryl::TextFormat::FormatDateTime(pryl::LocaHelper::Culture(), seconds, "F");
}

}  // namespace

std::string KazUser::ToString() const { return json::Write(*this); }

std::optional<KazGame> KazUser::GetNewestSavegame(std::string_view gameId) const {
    const auto* slots = gameUsers.Find(engine::ToLower(gameId));
    if (!slots || slots->empty()) return std::nullopt;
    const KazGame* newest = nullptr;
    std::optional<std::int64_t> newestTime;
    for (const auto& slot : *slots) {
        const auto time = slot.lastlogin ? wholeNumber(*slot.lastlogin) : std::nullopt;
        // The first slot is taken whatever its time, so a non-empty list yields a result. Later
        // slots must be strictly newer: the times 5, unreadable, 9, 9 select the third. An
        // unreadable first slot gives way to the first readable one.
        if (!newest || (time && (!newestTime || *time > *newestTime))) {
            newest = &slot;
            newestTime = time;
        }
    }
    return *newest;
}

std::optional<std::string> KazUser::GetLastLoginForSavegame(std::string_view gameId,
                                                            const std::optional<std::string>& userId) const {
    if (!userId) return std::nullopt;
    const auto* slots = gameUsers.Find(engine::ToLower(gameId));
    if (!slots) return std::nullopt;
    for (const auto& slot : *slots)
        if (slot.id == userId) return slot.lastlogin ? FormatTimestamp(*slot.lastlogin) : std::nullopt;
    return std::nullopt;
}

std::string KazUser::GetLastLogin() const { return formatUnix(lastLogin); }

std::optional<std::string> KazUser::FormatTimestamp(std::string_view text) {
    const auto seconds = wholeNumber(text);
    if (!seconds) return std::nullopt;
    return formatUnix(*seconds);
}

}  // namespace kaz
