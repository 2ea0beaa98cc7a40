#pragma once
// The network user as the back end holds it: the account, the save slots of
// every game of the maker the account has played, the VIP standing and the
// league standing. The answer of /auth and of the save-slot calls.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/OrderedMap.h"
#include "framework/kaz/KazCrossPromoGameDefinition.h"
#include "framework/kaz/KazGame.h"
#include "framework/kaz/KazJson.h"
#include "framework/kaz/KazLeagueGeneral.h"
#include "framework/kaz/KazVIP.h"

namespace kaz {

struct KazUser {
    // The network user id; sent as the header "veskhubid" when not empty.
    std::string id;
    // The network token, sent back as kazAuthToken in authenticated requests.
    std::optional<std::string> authToken;
    std::vector<std::string> identities;
    // Unix seconds. Wider than the wire's 32 bits so that it does not end in 2038.
    std::int64_t lastLogin = 0;
    std::vector<KazCrossPromoGameDefinition> crossPromotions;
    // Game prefix in lower case -> the user's save slots of that game.
    engine::OrderedMap<std::string, std::vector<KazGame>> gameUsers;
    std::vector<std::string> previousKazAccounts;
    std::shared_ptr<KazVIP> vip;
    // Game user id -> league standing; may be absent.
    std::optional<engine::OrderedMap<std::string, KazLeagueGeneral>> leagues;

    // The record as JSON text, every member.
    std::string ToString() const;
    // The slot of the game (key lower-cased) with the largest lastlogin; the
    // first of equals; null without an entry or slots. A lastlogin that is not
    // a whole number counts as older than any.
    std::optional<KazGame> GetNewestSavegame(std::string_view gameId) const;
    // The formatted lastlogin of the game's first slot whose id is userId;
    // null without an entry, slots, userId, a match or a readable lastlogin.
    std::optional<std::string> GetLastLoginForSavegame(std::string_view gameId,
                                                       const std::optional<std::string>& userId) const;
    // lastLogin as the display culture's full date and time, at UTC.
    std::string GetLastLogin() const;
    // Unix seconds as text -> the display culture's full date and time
    // ("F") at UTC; null when the text is not a whole number.
    static std::optional<std::string> FormatTimestamp(std::string_view text);
};
KAZ_JSON_FIELDS(KazUser, id, authToken, identities, lastLogin, crossPromotions, gameUsers, previousKazAccounts, vip,
                leagues)

}  // namespace kaz
