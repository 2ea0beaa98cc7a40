#pragma once
// The authenticated request records of the network back end: the save-slot
// calls, account deletion and the campaigns fetch. Each fills itself from the
// system's state when it is built (KazEnvironment); the network token travels
// in the body as kazAuthToken, never in a header.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/OrderedMap.h"
#include "framework/kaz/KazJson.h"

namespace kaz {

using KazMeta = engine::OrderedMap<std::string, std::string>;

// Base of the authenticated requests; /delete sends it alone.
struct KazOperationalRequest {
    // The protocol version of the back end.
    static constexpr const char* VESKHUB_API_VERSION = "2";

    std::optional<std::string> kazAuthToken;
    std::optional<std::string> id;
    std::optional<std::string> gameId;
    std::optional<std::string> version;

    // Token and id of the held network user (null without one), the game
    // prefix in lower case, version "2".
    KazOperationalRequest();
};
KAZ_JSON_FIELDS(KazOperationalRequest, kazAuthToken, id, gameId, version)

// The device, attached to save-slot requests.
struct KazEndpointData {
    std::optional<std::string> platform;
    std::optional<std::string> pushToken;
    std::optional<std::string> gameLanguage;
    std::optional<std::string> advertisingId;
    std::int32_t timezone = 0;
    std::optional<std::string> country;
    bool willChurn = false;
    bool willNotChurn = false;
    bool willSpend = false;
    bool willNotSpend = false;
    double timeSinceFirstStart = 0;

    // "Android", the device id as push token, the language, the advertising
    // id only with the player's consent, the UTC offset in whole hours, the
    // remote prediction values, the save's game time (-1 without a save).
    static std::shared_ptr<KazEndpointData> CreateEndpointData();
};
KAZ_JSON_FIELDS(KazEndpointData, platform, pushToken, gameLanguage, advertisingId, timezone, country, willChurn,
                willNotChurn, willSpend, willNotSpend, timeSinceFirstStart)

// /addsavegame
struct KazAddGameRequest : KazOperationalRequest {
    std::optional<std::string> userId;
    std::optional<std::string> authToken;
    std::optional<KazMeta> meta;
    // Null when the application has no platform manager.
    std::shared_ptr<KazEndpointData> endpointData;

    KazAddGameRequest() = default;
    KazAddGameRequest(std::optional<std::string> userId, std::optional<std::string> authToken,
                      std::optional<KazMeta> meta);
};
KAZ_JSON_FIELDS_DERIVED(KazAddGameRequest, KazOperationalRequest, userId, authToken, meta, endpointData)

// /updatesavegame
struct KazUpdateGameRequest : KazOperationalRequest {
    std::optional<std::string> userId;
    std::optional<KazMeta> meta;
    std::shared_ptr<KazEndpointData> endpointData;

    KazUpdateGameRequest() = default;
    KazUpdateGameRequest(std::optional<std::string> userId, std::optional<KazMeta> meta);
};
KAZ_JSON_FIELDS_DERIVED(KazUpdateGameRequest, KazOperationalRequest, userId, meta, endpointData)

// /deletesavegame
struct KazDeleteGameRequest : KazOperationalRequest {
    std::optional<std::string> userId;
    std::shared_ptr<KazEndpointData> endpointData;

    KazDeleteGameRequest() = default;
    explicit KazDeleteGameRequest(std::optional<std::string> userId);
};
KAZ_JSON_FIELDS_DERIVED(KazDeleteGameRequest, KazOperationalRequest, userId, endpointData)

// /campaigns
struct KazCampaignsRequest : KazOperationalRequest {
    std::optional<std::string> language;
    std::optional<std::string> app;
    // A whole number as decimal text.
    std::optional<std::string> transactionsVersion;
    double timeSinceFirstStart = 0;
    std::optional<std::string> userId;
    std::int32_t timezone = 0;

    KazCampaignsRequest() = default;
    KazCampaignsRequest(std::optional<std::string> language, std::int32_t transactionsVersion);

    // The configuration text as a whole number; 0 when it is not one.
    static std::int32_t ParseTransactionsVersion(const std::optional<std::string>& text);
};
KAZ_JSON_FIELDS_DERIVED(KazCampaignsRequest, KazOperationalRequest, language, app, transactionsVersion,
                        timeSinceFirstStart, userId, timezone)

// The game prefix of the configuration in lower case (null when unset).
std::optional<std::string> KazGamePrefix();
// Local time minus UTC in whole hours, truncated toward zero (+5:30 gives 5).
std::int32_t KazUtcOffsetHours();

}  // namespace kaz
