// The network's wire records: their JSON forms, reading older and damaged
// texts, and the values requests take from the system's state.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <regex>
#include <string>
#include <vector>

#include "FakeKazEnvironment.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazJson.h"
#include "framework/kaz/KazJsonText.h"
#include "network/KazLeagueRequests.h"
#include "network/KazLoginRequest.h"
#include "framework/kaz/KazRequests.h"
#include "framework/kaz/KazResponses.h"
#include "framework/kaz/KazTrackingEvent.h"
#include "framework/kaz/KazUser.h"
#include "framework/kaz/OSVersionUtility.h"

namespace {

using engine::Json;

// The vector keeps the order in which the object is walked, so comparing it with a literal list
// checks missing keys, extra keys and their order in one step. Nested objects are not entered.
std::vector<std::string> KeysOf(const Json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

// For texts that are expected to read. A failed read is reported with the parser's error and the
// text, yet T still comes back in whatever state it was left, so callers use ASSERT before they
// dereference an optional member. Texts that must be refused go to TryRead directly.
template <class T>
T Read(const std::string& text) {
    T out{};
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns T.
    EXPECT_TRUE(kaz::json::TryRead(text, out, &error)) << error << "\n" << text;
    return out;
}

// Fills every top-level member of the user with something other than null, in the order the writer
// must follow. The round trip compares against the whole text, so a member added to the record
// needs an entry here too. Note the two spellings and kinds: lastLogin of the user is a number,
// while lastlogin of a game user is text.
const char* FullUser = R"({
  "id": "kaz-1", "authToken": "tok", "identities": ["google:1", "kaz:2"], "lastLogin": 1646656800,
  "crossPromotions": [{"id": "brask", "imageUrl": "https://img/b.png", "title": {"English": "Brask"},
                       "description": {"English": "Mine"}, "videoUrl": {"android": "https://v/b.mp4"},
                       "playableUrl": "", "storeUrl": "https://store/b"}],
  "gameUsers": {"qel": [{"id": "47651", "authToken": "g", "lastlogin": "100", "meta": {"Level": "3"}}]},
  "previousKazAccounts": ["kaz-0"],
  "vip": {"points": 120, "rank": 3, "pointsCurrentRank": 100, "pointsNextRank": 200},
  "leagues": {"47651": {"currentLeague": {"gameId": "qel", "leagueId": "obj_3", "userSortKey": "2_1_47651",
                                          "startSortKey": "2_0", "endSortKey": "2_9", "campaignHashId": "h"},
                        "tier": 2, "lastPlayedSeason": 3}}
})";

TEST(NetworkRecords, UserRoundTripsEveryMemberInWireOrder) {
    const auto user = Read<kaz::KazUser>(FullUser);
    EXPECT_EQ(user.id, "kaz-1");
    ASSERT_TRUE(user.vip);
    EXPECT_EQ(user.vip->pointsNextRank, 200);
    ASSERT_TRUE(user.leagues);
    // The leagues are keyed by game user id: 47651 here is the same id as the game user's under
    // "qel", not the league's id.
    const auto& league = user.leagues->At("47651");
    ASSERT_TRUE(league.currentLeague);
    EXPECT_EQ(league.currentLeague->userSortKey, "2_1_47651");
    EXPECT_EQ(user.gameUsers.At("qel").at(0).meta.At("Level"), "3");
    EXPECT_EQ(user.crossPromotions.at(0).videoUrl.At("android"), "https://v/b.mp4");

    const auto written = engine::json::Parse(user.ToString());
    ASSERT_TRUE(written);
    // Top-level order is checked on its own, so a wrong order fails with a readable list of keys
    // instead of a difference between two whole documents.
    EXPECT_EQ(KeysOf(*written),
              (std::vector<std::string>{"id", "authToken", "identities", "lastLogin", "crossPromotions", "gameUsers",
                                        "previousKazAccounts", "vip", "leagues"}));
    // Equality with the parsed fixture covers every depth: a nested member that was dropped,
    // renamed or given another type on the way would show here.
    EXPECT_EQ(*written, *engine::json::Parse(FullUser));
    // A second trip must give the identical text, so writing is stable once a record has been read
    // back.
    EXPECT_EQ(Read<kaz::KazUser>(user.ToString()).ToString(), user.ToString());
}

// Reading is lenient about absence: a missing member keeps its default and an unknown one is
// skipped. Writing is strict about presence: members without a value go out as explicit nulls.
TEST(NetworkRecords, OlderUserTextKeepsDefaultsAndWritesNulls) {
    const auto user = Read<kaz::KazUser>(R"({"id":"kaz-1","gameUsers":{"qel":[{"id":"1"}]},"unknown":{"x":1}})");
    EXPECT_FALSE(user.authToken);
    EXPECT_FALSE(user.vip);
    EXPECT_FALSE(user.leagues);
    EXPECT_EQ(user.lastLogin, 0);
    EXPECT_FALSE(user.gameUsers.At("qel").at(0).lastlogin);

    const auto written = *engine::json::Parse(user.ToString());
    // The key itself has to be there with a null value; leaving it out would not be the same wire
    // form.
    EXPECT_TRUE(written.at("authToken").is_null());
    EXPECT_TRUE(written.at("vip").is_null());
    EXPECT_TRUE(written.at("leagues").is_null());
    EXPECT_TRUE(written.at("gameUsers").at("qel").at(0).at("authToken").is_null());
    // Unknown members are not carried along, so reading and rewriting a text loses them.
    EXPECT_FALSE(written.contains("unknown"));

    // An explicit null on a nested record reads like a missing one, and is written as null again.
    const auto standing = Read<kaz::KazLeagueGeneral>(R"({"currentLeague":null,"tier":1})");
    EXPECT_FALSE(standing.currentLeague);
    EXPECT_TRUE(engine::json::ToJson(standing).at("currentLeague").is_null());
}

TEST(NetworkRecords, MembersMatchExactNameFirstThenAnyCase) {
    // None of the three keys has the member's own spelling, so each value can arrive only through
    // the match that ignores case.
    const auto vip = Read<kaz::KazVIP>(R"({"RANK": 4, "Points": 7, "pointsnextrank": 9})");
    EXPECT_EQ(vip.rank, 4);
    EXPECT_EQ(vip.points, 7);
    EXPECT_EQ(vip.pointsNextRank, 9);

    // Both spellings present: the exact one wins wherever it stands.
    const auto both = Read<kaz::KazLeague>(R"({"LEAGUEID": "upper", "leagueId": "exact"})");
    EXPECT_EQ(both.leagueId, "exact");

    // The loose match also holds inside a nested payload. LeagueId() joins the objective and the
    // season: "obj" and 3 give "obj_3", the same form as leagueId in the user's current league.
    const auto campaign = Read<kaz::KazCampaign>(
        R"({"CampaignType": "league", "LEAGUE": {"objectiveid": "obj", "SEASONIDX": 3, "PromoName": "p"}})");
    EXPECT_TRUE(campaign.IsLeague());
    EXPECT_EQ(campaign.league->LeagueId(), "obj_3");
    EXPECT_EQ(campaign.league->promoName, "p");
}

// An error code may arrive as a name in any case or as its number; here 1 reads as
// UNKNOWN_AUTH_PROVIDER. The second and third items also leave members out, which does not make
// the list fail.
TEST(NetworkRecords, AuthErrorItemsReadByNameOrNumberInAnyCase) {
    const auto items = Read<std::vector<kaz::KazErrorResponse>>(R"([
        {"errorCode": "AUTH_FAILED", "errorMessage": "no", "errorData": {"authMethod": "google"}},
        {"ERRORCODE": "auth_failed", "ErrorData": {"authMethod": "google"}},
        {"errorCode": 1}
    ])");
    ASSERT_EQ(items.size(), 3u);
    // The first two items differ in the spelling of their keys and of the code, and must read
    // alike.
    for (int i : {0, 1}) {
        EXPECT_EQ(items[i].errorCode, kaz::KazErrorCodes::AUTH_FAILED);
        EXPECT_EQ(items[i].errorData.At("authMethod"), "google");
    }
    EXPECT_EQ(items[2].errorCode, kaz::KazErrorCodes::UNKNOWN_AUTH_PROVIDER);
}

TEST(NetworkRecords, MalformedTextsGiveAnErrorNotAThrow) {
    // The list moves from broken syntax to valid JSON of the wrong shape: an array for an object,
    // text for a number, a number for a record, an object for a list. The last two are numbers
    // that do not fit: 1.5 must not be cut to 1 for a whole-number tier, and 1e300 is a fine
    // double but far outside 64 bits.
    const std::vector<std::string> texts = {
        "",
        "not json",
        R"({"id": "kaz-1",)",
        R"([1, 2])",
        R"({"lastLogin": "yesterday"})",
        R"({"vip": 5})",
        R"({"gameUsers": {"qel": {"id": "1"}}})",
        R"({"identities": [1, 2]})",
        R"({"leagues": {"1": {"tier": 1.5}}})",
        R"({"lastLogin": 1e300})",
    };
    for (const auto& text : texts) {
        // A new record for each text, so nothing left from a partly read one can influence the
        // next.
        kaz::KazUser user;
        std::string error;
        // The two macros are nested so that a wrong result and an escaping exception are both
        // reported, each with the text that caused it.
        EXPECT_NO_THROW(EXPECT_FALSE(kaz::json::TryRead(text, user, &error)) << text) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Defaults belong to the payload records: an empty object still creates the payload and fills it,
// down through every list of the battlepass. A payload whose key is absent altogether stays unset.
TEST(NetworkRecords, PayloadDefaultsApplyWhenKeysAreAbsent) {
    const auto campaign = Read<kaz::KazCampaign>(R"({"campaignType": "Battlepass",
        "rankEvent": {}, "battlepass": {"chapters": [{"areas": [{"trails": [{"baseEventId": "e", "MaxLevel": 80}]}]}]}})");
    EXPECT_EQ(campaign.rankEvent->npcMultiplier, 1.0);
    const auto& trail = campaign.battlepass->chapters.at(0).areas.at(0).trails.at(0);
    EXPECT_EQ(trail.baseEventId, "e");
    // The two given values must survive next to the defaults, so filling in defaults may not
    // overwrite what was read.
    EXPECT_EQ(trail.MaxLevel, 80);
    EXPECT_TRUE(trail.ResetsEnabled);
    EXPECT_FALSE(trail.AchievementsEnabled);
    EXPECT_EQ(trail.ResearchBoostMultiplier, 20.0);
    EXPECT_EQ(trail.Difficulty, "Easy");
    // GoalType has no default text and stays unset, unlike Difficulty, which falls back to "Easy".
    EXPECT_FALSE(trail.GoalType);
    EXPECT_EQ(trail.GemsOnSlider, 15);
    EXPECT_EQ(trail.Duration, 72.0f);
}

// A campaign is of a kind when the type names it and the matching payload is present. Either one
// alone gives no kind at all, as the second and the last rows show.
TEST(NetworkRecords, CampaignKindNeedsItsTypeAndPayload) {
    // The flags stand in the order of the checks in the loop; the rows below fill them by
    // position, so a new kind has to be added at the same place in both.
    struct Case {
        const char* text;
        bool news, promo, popup, transactions, rank, league, battlepass;
    };
    // The Promo row also carries a league payload and must still be a promo and nothing else: the
    // type decides between payloads. The league column is 0 in every row; a campaign that is a
    // league is checked in MembersMatchExactNameFirstThenAnyCase.
    const Case cases[] = {
        {R"({"campaignType":"POPUP","popupData":{"title":"t"}})", 0, 0, 1, 0, 0, 0, 0},
        {R"({"campaignType":"Popup"})", 0, 0, 0, 0, 0, 0, 0},
        {R"({"campaignType":"Promo","promoData":{},"league":{}})", 0, 1, 0, 0, 0, 0, 0},
        {R"({"campaignType":"news","newsData":{"callToActions":[{"text":"Go","link":"l"}]}})", 1, 0, 0, 0, 0, 0, 0},
        {R"({"campaignType":"TransactionDefinition","transactionData":{}})", 0, 0, 0, 1, 0, 0, 0},
        {R"({"campaignType":"rankevent","rankEvent":{}})", 0, 0, 0, 0, 1, 0, 0},
        {R"({"campaignType":"Battlepass","battlepass":{}})", 0, 0, 0, 0, 0, 0, 1},
        {R"({"promoData":{},"popupData":{}})", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto campaign = Read<kaz::KazCampaign>(c.text);
        EXPECT_EQ(campaign.IsNews(), c.news) << c.text;
        EXPECT_EQ(campaign.IsPromo(), c.promo) << c.text;
        EXPECT_EQ(campaign.IsPopup(), c.popup) << c.text;
        EXPECT_EQ(campaign.IsTransactionDefinition(), c.transactions) << c.text;
        EXPECT_EQ(campaign.IsRankEvent(), c.rank) << c.text;
        EXPECT_EQ(campaign.IsLeague(), c.league) << c.text;
        EXPECT_EQ(campaign.IsBattlepass(), c.battlepass) << c.text;
    }
}

// The window includes its start and excludes its end: with 1000 to 2000, the campaign is active at
// 1000 and no longer at 2000.
TEST(NetworkRecords, CampaignWindowEdges) {
    kaz::KazCampaign campaign;
    campaign.startTime = 1000;
    campaign.endTime = 2000;
    EXPECT_FALSE(campaign.HasStarted(999));
    EXPECT_EQ(campaign.TimeToStart(999), 1.0);
    EXPECT_TRUE(campaign.HasStarted(1000));
    EXPECT_TRUE(campaign.IsActive(1000));
    EXPECT_EQ(campaign.RemainingTime(1999), 1);
    EXPECT_EQ(campaign.RemainingTime(2000), 0);
    EXPECT_FALSE(campaign.IsActive(2000));
    // Before the start the remaining time is 0, not the 1001 that end minus now would give.
    EXPECT_EQ(campaign.RemainingTime(999), 0);
}

// Windows from the wire can hold any 64-bit value: nothing overflows.
TEST(NetworkRecords, CampaignWindowsAtTheLimitsOfTheirNumbers) {
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    kaz::KazCampaign campaign;
    campaign.startTime = lowest;
    campaign.endTime = highest;
    EXPECT_TRUE(campaign.HasStarted(1000));
    // The exact difference is -2^63 - 1000, below the smallest 64-bit integer, so it has to be
    // formed in floating point. The bound is loose because a double cannot hold it to the unit.
    EXPECT_LT(campaign.TimeToStart(1000), -9e18);
    EXPECT_TRUE(campaign.IsActive(1000));
    // The highest value minus -10 would be 10 past the end of the range, so the result stays at
    // the highest value instead of wrapping to a negative one.
    EXPECT_EQ(campaign.RemainingTime(-10), highest) << "the remaining time is capped";
    campaign.startTime = highest;
    EXPECT_FALSE(campaign.HasStarted(lowest));
    // The largest distance two 64-bit times can have: 2^64 - 1, about 1.845e19, twice what the
    // integer type holds.
    EXPECT_GT(campaign.TimeToStart(lowest), 1.8e19);
    // Read from the wire, a window of exactly 2^63 is no number of the record.
    std::string error;
    kaz::KazCampaign read;
    // The highest 64-bit value is 2^63 - 1, which rounds to 2^63 when turned into a double. A
    // range check that compares doubles with "not greater than highest" would therefore let this
    // number through, and converting it would overflow.
    EXPECT_FALSE(kaz::json::TryRead(R"({"startTime":9.223372036854775808e18})", read, &error));
}

// Logins are texts but compare as numbers: as text "99" would come after "100". Of the two saves
// at 100 the earlier in the list wins, and "soon", being no number, does not win although it
// stands last.
TEST(NetworkRecords, NewestSavegameAndItsLastLogin) {
    auto user = Read<kaz::KazUser>(R"({"gameUsers": {"qel": [
        {"id": "a", "lastlogin": "100"}, {"id": "b", "lastlogin": "99"}, {"id": "c", "lastlogin": "100"},
        {"id": "d", "lastlogin": "soon"}]}})");
    // The game's prefix is looked up without regard to case, while the map holds it as "qel".
    EXPECT_EQ(user.GetNewestSavegame("QEL")->id, "a");
    EXPECT_EQ(user.GetNewestSavegame("qel")->id, "a");
    EXPECT_FALSE(user.GetNewestSavegame("brask"));
    // A game that is known but has no saves gives the same answer as an unknown game.
    user.gameUsers.Set("empty", {});
    EXPECT_FALSE(user.GetNewestSavegame("empty"));

    // The expected text comes from FormatTimestamp itself, so the layout is not fixed here; the
    // epoch check below looks at its content.
    EXPECT_EQ(user.GetLastLoginForSavegame("Qel", std::string("b")), kaz::KazUser::FormatTimestamp("99"));
    EXPECT_FALSE(user.GetLastLoginForSavegame("qel", std::nullopt));
    EXPECT_FALSE(user.GetLastLoginForSavegame("qel", std::string("zz")));
    // The save "d" exists, but its login is not a number, so there is no date to show.
    EXPECT_FALSE(user.GetLastLoginForSavegame("qel", std::string("d")));

    const auto epoch = kaz::KazUser::FormatTimestamp("0");
    ASSERT_TRUE(epoch);
    // Second 0 is in January 1970 in UTC. Searching for the year and the month leaves the rest of
    // the layout open.
    EXPECT_NE(epoch->find("1970"), std::string::npos) << *epoch;
    EXPECT_NE(epoch->find("January"), std::string::npos) << *epoch;
    // The whole text must be a number; the leading 12 is not taken on its own.
    EXPECT_FALSE(kaz::KazUser::FormatTimestamp("12abc"));
}

// ---- requests -------------------------------------------------------------------------

class RequestRecords : public ::testing::Test {
protected:
    // The session is kept outside the event objects, so it would pass from one test to the next.
    // It is reset on both sides of each test, which keeps the result independent of the order in
    // which tests run.
    void SetUp() override {
        Env.User = std::make_shared<kaz::KazUser>();
        Env.User->id = "kaz-1";
        Env.User->authToken = "net-token";
        kaz::KazTrackingEvent::ResetSession();
    }
    void TearDown() override { kaz::KazTrackingEvent::ResetSession(); }

    // Requests are never handed this object, yet what a test sets on it shows in the requests
    // built afterwards. Set its fields before constructing the request.
    testsupport::FakeKazEnvironment Env;
};

// Several requests are built with nullopt arguments on purpose: their keys must still appear,
// since the comparison is against the full list.
TEST_F(RequestRecords, MembersAreWrittenInWireOrderNullsIncluded) {
    struct Case {
        std::string name;
        Json json;
        std::vector<std::string> keys;
    };
    const std::vector<std::string> tracking = {"userId",   "veskhubId", "advertisingId", "vendorId", "sessionId",
                                               "eventId",  "eventType", "gameId",        "platform", "appVersion",
                                               "osVersion", "clickid",  "attributes"};
    // A conversion request is a tracking event with three members of its own, and these follow the
    // event's thirteen instead of being mixed in.
    auto conversion = tracking;
    conversion.insert(conversion.end(), {"adRevenue", "iapCurrency", "iapRevenue"});
    // The requests are built while the table is filled, after SetUp has placed the user, so they
    // all see the same state.
    const std::vector<Case> cases = {
        {"operational", engine::json::ToJson(kaz::KazOperationalRequest()), {"kazAuthToken", "id", "gameId", "version"}},
        {"add game",
         engine::json::ToJson(kaz::KazAddGameRequest("1", "t", std::nullopt)),
         {"kazAuthToken", "id", "gameId", "version", "userId", "authToken", "meta", "endpointData"}},
        {"update game",
         engine::json::ToJson(kaz::KazUpdateGameRequest("1", kaz::KazMeta{})),
         {"kazAuthToken", "id", "gameId", "version", "userId", "meta", "endpointData"}},
        {"delete game",
         engine::json::ToJson(kaz::KazDeleteGameRequest("1")),
         {"kazAuthToken", "id", "gameId", "version", "userId", "endpointData"}},
        {"endpoint",
         engine::json::ToJson(*kaz::KazEndpointData::CreateEndpointData()),
         {"platform", "pushToken", "gameLanguage", "advertisingId", "timezone", "country", "willChurn",
          "willNotChurn", "willSpend", "willNotSpend", "timeSinceFirstStart"}},
        {"campaigns",
         engine::json::ToJson(kaz::KazCampaignsRequest("English", 3)),
         {"kazAuthToken", "id", "gameId", "version", "language", "app", "transactionsVersion",
          "timeSinceFirstStart", "userId", "timezone"}},
        {"login method",
         engine::json::ToJson(kaz::AuthenticationLoginMethod("kaz", "p", "t")),
         {"authMethod", "authPlayerId", "authToken", "returnError", "gameId", "gameUserId", "version"}},
        {"tracking", engine::json::ToJson(kaz::KazTrackingEvent("kaz-1", "qel", "e", std::nullopt)), tracking},
        {"conversion",
         engine::json::ToJson(kaz::KazConversionValueRequest("kaz-1", "qel", "conversion_request", 1, "EUR", 2)),
         conversion},
        {"prediction", engine::json::ToJson(kaz::KazPredictionValueRequest("kaz-1", "qel")), tracking},
        {"join league",
         engine::json::ToJson(kaz::KazJoinLeagueRequest("k", "g", "n", "f", "l", "a", std::nullopt)),
         {"id", "gameuserid", "name", "fcmpushtoken", "leagueid", "app", "campaignhashid"}},
        {"fetch league",
         engine::json::ToJson(kaz::KazFetchLeagueRequest("a", "l", "k", "s", "s0", "s9", "h")),
         {"app", "leagueid", "kazid", "sortkey", "startsortkey", "endsortkey", "campaignhashid"}},
        {"collect reward",
         engine::json::ToJson(kaz::KazCollectLeagueRewardRequest("a", "l", "k", "g", "s", "s0", "s9")),
         {"app", "leagueid", "id", "gameuserid", "sortkey", "startsortkey", "endsortkey"}},
        {"update league", engine::json::ToJson(kaz::KazUpdateLeagueRequest("l", "s", 1.5)), {"leagueid", "sortkey", "score"}},
        {"merge", engine::json::ToJson(kaz::KazMergeRequest("qel", "a", "b")), {"gameId", "keepId", "mergeId"}},
    };
    for (const auto& c : cases) EXPECT_EQ(KeysOf(c.json), c.keys) << c.name;
}

TEST_F(RequestRecords, AuthenticatedRequestsTakeTheHeldUserAndLowerCasePrefix) {
    const auto add = engine::json::ToJson(kaz::KazAddGameRequest("47651", "game-token", std::nullopt));
    // Two tokens travel in one body and must not be swapped: kazAuthToken comes from the held
    // user, authToken is the argument of the request.
    EXPECT_EQ(add.at("kazAuthToken"), "net-token");
    EXPECT_EQ(add.at("id"), "kaz-1");
    EXPECT_EQ(add.at("gameId"), "qel");
    EXPECT_EQ(add.at("version"), "2");
    EXPECT_EQ(add.at("authToken"), "game-token");
    EXPECT_TRUE(add.at("meta").is_null());
    // Endpoint data spells the platform "Android", whereas a tracking event sends "android".
    EXPECT_EQ(add.at("endpointData").at("platform"), "Android");
    EXPECT_EQ(add.at("endpointData").at("pushToken"), "device-1");

    // Without a held user a request can still be built; it carries nulls for token and id.
    Env.User.reset();
    const auto anonymous = engine::json::ToJson(kaz::KazOperationalRequest());
    EXPECT_TRUE(anonymous.at("kazAuthToken").is_null());
    EXPECT_TRUE(anonymous.at("id").is_null());
}

TEST_F(RequestRecords, WithoutPlatformManagerEndpointDataIsNull) {
    // With no platform manager, the values it would supply become null and the requests are still
    // built: the whole endpoint data, the game user id and the advertising id.
    Env.Platform = false;
    EXPECT_TRUE(engine::json::ToJson(kaz::KazUpdateGameRequest("1", kaz::KazMeta{})).at("endpointData").is_null());
    EXPECT_TRUE(engine::json::ToJson(kaz::KazDeleteGameRequest("1")).at("endpointData").is_null());
    const auto campaigns = engine::json::ToJson(kaz::KazCampaignsRequest("English", 1));
    EXPECT_TRUE(campaigns.at("userId").is_null());
    const auto event = engine::json::ToJson(kaz::KazTrackingEvent("k", "qel", "e", std::nullopt));
    EXPECT_TRUE(event.at("userId").is_null());
    EXPECT_TRUE(event.at("advertisingId").is_null());
}

// Four records carry the advertising id, and each is checked with consent and without it. Refusal
// must leave the member unset, which differs from an empty text. A new record that sends the id
// belongs in this loop.
TEST_F(RequestRecords, AdvertisingIdIsSentOnlyWithConsent) {
    for (const bool consent : {false, true}) {
        Env.Consent = consent;
        const std::optional<std::string> expected = consent ? std::optional<std::string>("ad-1") : std::nullopt;
        EXPECT_EQ(kaz::KazEndpointData::CreateEndpointData()->advertisingId, expected) << consent;
        EXPECT_EQ(kaz::KazTrackingEvent("k", "qel", "e", std::nullopt).advertisingId, expected) << consent;
        EXPECT_EQ(kaz::KazConversionValueRequest("k", "qel", "conversion_request", 1, "EUR", 2).advertisingId, expected)
            << consent;
        EXPECT_EQ(kaz::KazPredictionValueRequest("k", "qel").advertisingId, expected) << consent;
    }
}

TEST_F(RequestRecords, EndpointDataCarriesRemoteValuesAndGameTime) {
    Env.RemoteStrings.Set("Country", "DE");
    Env.RemoteBools.Set("WillSpend", true);
    // A negative game time is passed on unchanged, not raised to zero.
    Env.GameTime = -1;
    const auto data = kaz::KazEndpointData::CreateEndpointData();
    EXPECT_EQ(data->country, "DE");
    EXPECT_TRUE(data->willSpend);
    EXPECT_FALSE(data->willChurn);
    EXPECT_EQ(data->timeSinceFirstStart, -1);
    // The remote values are looked up at each creation: once they are cleared, new endpoint data
    // has no country.
    Env.RemoteStrings.Clear();
    EXPECT_FALSE(kaz::KazEndpointData::CreateEndpointData()->country);
}

TEST_F(RequestRecords, TimezoneIsWholeHoursTowardZero) {
    // Half hours are cut toward zero on both sides: 19800 seconds give 5, and -12600 give -3,
    // where rounding down would give -4. An offset of -1800 becomes 0.
    const std::pair<std::int64_t, int> cases[] = {
        {0, 0}, {5 * 3600 + 1800, 5}, {-(3 * 3600 + 1800), -3}, {-1800, 0}, {14 * 3600, 14}, {-12 * 3600, -12}};
    for (const auto& [offset, hours] : cases) {
        Env.UtcOffsetSeconds = offset;
        EXPECT_EQ(kaz::KazEndpointData::CreateEndpointData()->timezone, hours) << offset;
        // The campaigns request has its own timezone member, which must agree with the one in the
        // endpoint data.
        EXPECT_EQ(kaz::KazCampaignsRequest("English", 1).timezone, hours) << offset;
    }
}

TEST_F(RequestRecords, TransactionsVersionIsSentAsWholeNumberText) {
    // Anything that is not entirely a whole number in the range of int counts as 0: "1.5" does not
    // become 1, and "99999999999" is neither capped nor wrapped. A minus sign is accepted.
    const std::pair<std::optional<std::string>, int> cases[] = {
        {"12", 12}, {"1.5", 0}, {"abc", 0}, {"", 0}, {std::nullopt, 0}, {"99999999999", 0}, {"-3", -3}};
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(kaz::KazCampaignsRequest::ParseTransactionsVersion(text), number) << text.value_or("<null>");
    }
    const auto request = engine::json::ToJson(kaz::KazCampaignsRequest("German", 12));
    // The constructor takes the number 12, but the wire carries it as text.
    EXPECT_EQ(request.at("transactionsVersion"), "12");
    EXPECT_EQ(request.at("app"), "qel");
    EXPECT_EQ(request.at("language"), "German");
    EXPECT_EQ(request.at("timeSinceFirstStart"), 120.5);
    EXPECT_EQ(request.at("userId"), "47651");
}

// The logins are not wrapped in an object: the array is the whole body. The caller gives method,
// player id and token; game, game user and version are taken from the system's state.
TEST_F(RequestRecords, LoginBodyIsABareArrayOfLogins) {
    kaz::KazLoginRequest request({kaz::AuthenticationLoginMethod("kaz", "p1", "secret"),
                                  kaz::AuthenticationLoginMethod("google", "p2", "g")});
    const auto body = engine::json::Parse(request.Serialize());
    ASSERT_TRUE(body && body->is_array());
    ASSERT_EQ(body->size(), 2u);
    EXPECT_EQ(body->at(0).at("authMethod"), "kaz");
    EXPECT_EQ(body->at(0).at("gameId"), "qel");
    EXPECT_EQ(body->at(0).at("gameUserId"), "47651");
    EXPECT_EQ(body->at(0).at("version"), "2");
    EXPECT_TRUE(body->at(1).at("returnError").is_null());
    // No logins still give a valid body, an empty array and not an empty text or null.
    EXPECT_EQ(kaz::KazLoginRequest({}).Serialize(), "[]");
}

TEST_F(RequestRecords, TrackingEventFields) {
    // A game user id of "0" stands for no user, so the event's userId must come out unset.
    Env.GameUserId = "0";
    kaz::KazAttributes attributes;
    attributes.Set("campaignIds", Json::array({"a", "b"}));
    attributes.Set("revenue", 9.99);
    const auto event = kaz::KazTrackingEvent("kaz-1", "qel", "promo_shown", attributes);
    EXPECT_FALSE(event.userId);
    EXPECT_EQ(event.veskhubId, "kaz-1");
    EXPECT_EQ(event.platform, "android");
    EXPECT_EQ(event.appVersion, "1.0.0");
    // The version is the dotted number found in the system's description, the form that
    // OperatingSystemVersionNumber checks.
    EXPECT_EQ(event.osVersion, "231005.007");
    EXPECT_FALSE(event.vendorId);
    EXPECT_FALSE(event.clickid);
    // Lower-case hexadecimal in groups of 8, 4, 4, 4 and 12. regex_match requires the whole id to
    // fit, so braces or upper case would fail.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    ASSERT_TRUE(event.eventId);
    EXPECT_TRUE(std::regex_match(*event.eventId, guid)) << *event.eventId;
    EXPECT_NE(kaz::KazTrackingEvent("kaz-1", "qel", "e", std::nullopt).eventId, event.eventId);

    const auto written = engine::json::ToJson(event);
    EXPECT_EQ(written.at("attributes").at("campaignIds"), Json::array({"a", "b"}));
    // Attributes hold free JSON, so the trip through text must bring back the array and the number
    // as they were.
    const auto back = Read<kaz::KazTrackingEvent>(engine::json::Dump(written));
    EXPECT_EQ(engine::json::ToJson(back), written);

    const auto conversion = engine::json::ToJson(kaz::KazConversionValueRequest("k", "qel", "conversion_request",
                                                                                0.1f, "USD", 4.99f));
    // The revenues are floats. Widened to double, 0.1f is 0.10000000149..., and that is what a
    // plain conversion would print; the wire must carry the short form.
    EXPECT_EQ(engine::json::Dump(conversion.at("adRevenue")), "0.1");
    EXPECT_EQ(engine::json::Dump(conversion.at("iapRevenue")), "4.99");
    EXPECT_TRUE(conversion.at("attributes").is_null());
    EXPECT_EQ(kaz::KazPredictionValueRequest("k", "qel").eventType, "prediction_value_request");
}

// A session goes on while the gap to the event before it is at most 1800 seconds. Opening a new
// one raises the stored SessionCount, and continuing leaves it alone.
TEST_F(RequestRecords, SessionLastsUpToHalfAnHourBetweenEvents) {
    Env.Realtime = 5;
    const auto first = kaz::KazTrackingEvent("k", "qel", "a", std::nullopt);
    EXPECT_EQ(Env.Prefs.GetInt("SessionCount"), 1);
    // The gap is exactly 1800 seconds, which still belongs to the session.
    Env.Realtime = 5 + 1800;
    const auto second = kaz::KazTrackingEvent("k", "qel", "b", std::nullopt);
    EXPECT_EQ(second.sessionId, first.sessionId);
    EXPECT_EQ(Env.Prefs.GetInt("SessionCount"), 1);
    // The event comes 1800.5 seconds after the second one, just past the limit.
    Env.Realtime = 5 + 1800 + 1800.5;
    // A conversion request goes through the same session as plain events, so it too can end one
    // and open the next.
    const auto third = kaz::KazConversionValueRequest("k", "qel", "conversion_request", 0, "USD", 0);
    EXPECT_NE(third.sessionId, second.sessionId);
    EXPECT_EQ(Env.Prefs.GetInt("SessionCount"), 2);

    // Stands for a restart of the game. The clock has not moved, so the reset alone causes the new
    // session, while the count lives in the preferences and goes on from 2 to 3.
    kaz::KazTrackingEvent::ResetSession();
    const auto nextRun = kaz::KazTrackingEvent("k", "qel", "c", std::nullopt);
    EXPECT_NE(nextRun.sessionId, third.sessionId);
    EXPECT_EQ(Env.Prefs.GetInt("SessionCount"), 3);
}

TEST(NetworkRecords, OperatingSystemVersionNumber) {
    // A version needs digits on both sides of a dot. The 14 and the 34 in "Android OS 14 / API-34"
    // have none, so the answer falls back to "1", as it does for an empty text. In "v.1. 2.3.4"
    // the lone 1 is passed over for the same reason.
    const std::pair<const char*, const char*> cases[] = {
        {"Android OS 14 / API-34 (UP1A.231005.007)", "231005.007"},
        {"Android OS 13.0.1 / API-33", "13.0.1"},
        {"Android OS 14 / API-34", "1"},
        {"", "1"},
        {"iOS 17.2", "17.2"},
        {"v.1. 2.3.4", "2.3.4"},
    };
    for (const auto& [text, version] : cases) EXPECT_EQ(kaz::OSVersionUtility::GetOSVersionNumber(text), version) << text;
}

TEST(NetworkRecords, LeagueAnswersRead) {
    // The second row has nothing but a score: a row with members missing is still read, and its
    // name stays unset.
    const auto rows = Read<std::vector<kaz::KazFetchLeagueResponseItem>>(
        R"([{"score": 12.5, "tier_jointimestamp_gameuserid": "2_1646656800_47651", "name": "A"}, {"score": 3}])");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].score, 12.5);
    EXPECT_EQ(rows[0].tier_jointimestamp_gameuserid, "2_1646656800_47651");
    EXPECT_FALSE(rows[1].name);

    // The answer holds a whole user record inside it, read by the same lenient rules, so an id
    // alone is enough. A missing error leaves that member unset, which is how a successful answer
    // looks here.
    const auto reward = Read<kaz::KazCollectLeagueRewardResponse>(
        R"({"leagueid": "obj_3", "oldTier": 1, "tier": 2, "rank": 4, "rewards": {"Gems": 50}, "kazUser": {"id": "k"}})");
    EXPECT_EQ(reward.rewards.At("Gems"), 50);
    ASSERT_TRUE(reward.kazUser);
    EXPECT_EQ(reward.kazUser->id, "k");
    EXPECT_FALSE(reward.error);
}

}  // namespace
