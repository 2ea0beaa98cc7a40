/*
 * Builds request records as snapshots of the system's state. The base constructor runs first and
 * stamps credentials, game prefix and protocol version; the derived constructors then add their
 * arguments and, for the save-slot calls, the device data. Everything is read through
 * KazEnvironment::Current() at construction, so a user change afterwards does not reach a record
 * already built.
 */
#include "framework/kaz/KazRequests.h"

#include <charconv>

#include "framework/kaz/KazEnvironment.h"
#include "framework/kaz/KazUser.h"

namespace kaz {

std::optional<std::string> KazGamePrefix() {
    auto prefix = KazEnvironment::Current().GamePrefix();
    // Only ASCII capitals change, whatever the locale: "AB_9" becomes "ab_9", and other bytes pass
    // through.
    if (prefix)
        for (char& c : *prefix)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return prefix;
}

std::int32_t KazUtcOffsetHours() {
    // Integer division drops the part hour on both sides of zero: -12600 seconds (-3:30) gives -3,
    // not -4.
    return static_cast<std::int32_t>(KazEnvironment::Current().LocalUtcOffsetSeconds() / 3600);
}

KazOperationalRequest::KazOperationalRequest() {
    // The local shared pointer keeps the user alive while its fields are copied.
    if (auto user = KazEnvironment::Current().HeldUser()) {
        kazAuthToken = user->authToken;
        id = user->id;
    }
    gameId = KazGamePrefix();
    version.emplace(VESKHUB_API_VERSION);
}

std::shared_ptr<KazEndpointData> KazEndpointData::CreateEndpointData() {
    auto& env = KazEnvironment::Current();
    auto data = std::make_shared<KazEndpointData>();
    data->platform = "Android";
    data->pushToken = env.DeviceId();
    data->gameLanguage = env.LocalizationLanguage();
    // Without consent the member stays null, and it is still written to the wire as null.
    if (env.PlayerProvidedConsent()) data->advertisingId = env.AdvertisingId();
    data->timezone = KazUtcOffsetHours();
    data->country = env.RemoteString("Country");
    data->willChurn = env.RemoteBool("WillChurn");
    data->willNotChurn = env.RemoteBool("WillNotChurn");
    data->willSpend = env.RemoteBool("WillSpend");
    data->willNotSpend = env.RemoteBool("WillNotSpend");
    data->timeSinceFirstStart = env.TimeSinceFirstStart();
    return data;
}

namespace {
std::shared_ptr<KazEndpointData> endpointDataIfPlatform() {
    return KazEnvironment::Current().HasPlatformManager() ? KazEndpointData::CreateEndpointData() : nullptr;
}
}  // namespace

KazAddGameRequest::KazAddGameRequest(std::optional<std::string> userId, std::optional<std::string> authToken,
                                     std::optional<KazMeta> meta)
    : userId(std::move(userId)),
      authToken(std::move(authToken)),
      meta(std::move(meta)),
      endpointData(endpointDataIfPlatform()) {}

KazUpdateGameRequest::KazUpdateGameRequest(std::optional<std::string> userId, std::optional<KazMeta> meta)
    : userId(std::move(userId)), meta(std::move(meta)), endpointData(endpointDataIfPlatform()) {}

KazDeleteGameRequest::KazDeleteGameRequest(std::optional<std::string> userId)
    : userId(std::move(userId)), endpointData(endpointDataIfPlatform()) {}

// The base is already complete when these initialisers run, so app can copy the lower-cased
// gameId. Inside to_string the name means the integer parameter, not the text member. The userId
// sent here is the platform's, distinct from the network user's id in the base.
KazCampaignsRequest::KazCampaignsRequest(std::optional<std::string> language, std::int32_t transactionsVersion)
    : language(std::move(language)),
      app(gameId),
      transactionsVersion(std::to_string(transactionsVersion)),
      timeSinceFirstStart(KazEnvironment::Current().TimeSinceFirstStart()),
      userId(KazEnvironment::Current().PlatformUserId()),
      timezone(KazUtcOffsetHours()) {}

std::int32_t KazCampaignsRequest::ParseTransactionsVersion(const std::optional<std::string>& text) {
    if (!text) return 0;
    std::int32_t value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    auto [stop, ec] = std::from_chars(begin, end, value);
    // The whole text must be a number that fits 32 bits: "12" gives 12 and "-3" gives -3, while
    // "12a", " 12", "+12", an empty text and "99999999999" all give 0.
    if (ec != std::errc() || stop != end || begin == end) return 0;
    return value;
}

}  // namespace kaz
