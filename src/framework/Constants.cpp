/*
 * Loads text defaults into a map and answers configuration reads from that map, from stored
 * settings and from a remote service. Typed local reads parse the map's text on each call, while
 * the remote getters share readRemote, whose normalised text they parse back. RefreshRemoteConfig
 * starts a fetch whose continuations write to a shared block of atomics, and a per-frame routine
 * on the main thread tracks the event they queue. Remote values count only once an activation has
 * set Initialized; until then reads fall back to the map.
 */
#include "framework/Constants.h"

#include <array>
#include <exception>
#include <utility>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/ResetRegistry.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "framework/PlatformServices.h"
#include "framework/Tracking.h"
#include "sdk/RemoteConfigSdk.h"
#include "sdk/Services.h"

namespace pryl {

namespace {

// Non-owning: it points at the instance constructed last, which may be the shared one or one that
// a caller owns. The destructor clears it only if it still points at the dying object.
Constants* current = nullptr;
std::unique_ptr<Constants>& SharedInstance() {
    static std::unique_ptr<Constants> shared;
    return shared;
}

// Searched by value, not indexed, because the enum skips 17: AndroidAdsRewardedId is 18 but sits
// at index 17. A new Type needs an entry here and a larger array size, otherwise TypeName gives an
// empty name and Get looks up an empty key.
constexpr std::array<std::pair<Constants::Type, std::string_view>, 23> TypeNames{{
    {Constants::Type::Version, "Version"},
    {Constants::Type::HiddenVersion, "HiddenVersion"},
    {Constants::Type::LiveUrl, "LiveUrl"},
    {Constants::Type::DevUrl, "DevUrl"},
    {Constants::Type::GamePrefix, "GamePrefix"},
    {Constants::Type::UseCloudSave, "UseCloudSave"},
    {Constants::Type::AndroidAdsAppKey, "AndroidAdsAppKey"},
    {Constants::Type::IOSAdsAppKey, "IOSAdsAppKey"},
    {Constants::Type::IOSGADApplicationIdentifier, "IOSGADApplicationIdentifier"},
    {Constants::Type::SupportMail, "SupportMail"},
    {Constants::Type::IOSAppId, "IOSAppId"},
    {Constants::Type::FallbackTransactions, "FallbackTransactions"},
    {Constants::Type::TransactionsVersion, "TransactionsVersion"},
    {Constants::Type::AvailableUserBucketDefinitions, "AvailableUserBucketDefinitions"},
    {Constants::Type::RemoteMinTransactionsVersion, "RemoteMinTransactionsVersion"},
    {Constants::Type::Languages, "Languages"},
    {Constants::Type::DailyRewardClaimType, "DailyRewardClaimType"},
    {Constants::Type::AndroidAdsRewardedId, "AndroidAdsRewardedId"},
    {Constants::Type::IOSAdsRewardedId, "IOSAdsRewardedId"},
    {Constants::Type::TikTokIOSTikTokAppId, "TikTokIOSTikTokAppId"},
    {Constants::Type::TikTokIOSSecret, "TikTokIOSSecret"},
    {Constants::Type::TikTokAndroidTikTokAppId, "TikTokAndroidTikTokAppId"},
    {Constants::Type::TikTokAndroidSecret, "TikTokAndroidSecret"},
}};

// The runtime's boolean parse: "True" or "False" in any case, white space around.
std::optional<bool> ParseBool(std::string_view text) {
    std::string_view t = engine::Trim(text, " \t\r\n");
    if (engine::EqualsIgnoreCase(t, "true")) return true;
    if (engine::EqualsIgnoreCase(t, "false")) return false;
    return std::nullopt;
}

std::optional<double> ParseDouble(std::string_view text) {
    double d = 0;
    if (!engine::num::TryParseInvariant(text, d)) return std::nullopt;
    return d;
}

std::optional<std::int64_t> ParseLong(std::string_view text) {
    std::int64_t n = 0;
    if (!engine::num::TryParseInt64(text, n)) return std::nullopt;
    return n;
}

// The text a JSON value of "Consts" is used through.
std::optional<std::string> ValueText(const engine::Json& v) {
    // Text is kept as it is, so a number written as a string stays unchecked until a typed read
    // parses it. Unsigned is tested before integer so that a value above the signed 64-bit maximum
    // keeps its digits. Null, arrays and objects give nullopt, and the constructor skips them.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return std::string(v.get<bool>() ? "True" : "False");
    if (v.is_number_unsigned()) return std::to_string(v.get<std::uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    if (v.is_number_float()) return engine::num::FormatInvariant(v.get<double>());
    return std::nullopt;
}

std::string BoolText(bool b) { return b ? "True" : "False"; }

std::string LongText(std::int64_t n) { return std::to_string(n); }

}  // namespace

std::string_view Constants::TypeName(Type t) {
    for (const auto& [type, name] : TypeNames)
        if (type == t) return name;
    return {};
}

Constants::Constants(std::string_view assetName) {
    auto text = engine::Assets::LoadText(assetName);
    if (!text) {
        engine::Log::Error("Constants: the asset " + std::string(assetName) + " is missing");
    } else {
        std::string error;
        auto json = engine::json::Parse(*text, &error);
        if (!json || !json->is_object()) {
            engine::Log::Error("Constants: the asset " + std::string(assetName) + " is not a JSON object" +
                               (error.empty() ? "" : ": " + error));
        } else {
            for (const auto& [key, value] : json->items()) {
                if (auto t = ValueText(value)) {
                    constDic.Set(key, std::move(*t));
                } else {
                    engine::Log::Warning("Constants: " + key + " is neither text, number nor boolean; ignored");
                }
            }
        }
    }
    // Without a remote minimum of its own, the asset's version serves as the minimum too. With
    // TransactionsVersion at 12 and no remote value, IsOutdated compares 12 < 12 and answers
    // false.
    if (constDic.Contains("TransactionsVersion") && !constDic.Contains("RemoteMinTransactionsVersion"))
        constDic.Set("RemoteMinTransactionsVersion", constDic.At("TransactionsVersion"));
    // Done last: if loading throws, no destructor runs, and current must not be left pointing at a
    // half-built object.
    current = this;
}

Constants::~Constants() {
    // The delivery routine runs on this object, so it has to stop before the members go. The
    // stored engine pointer is only compared until it proves to be the live engine, as that engine
    // may have been destroyed or replaced since.
    if (deliveryEngine && engine::Engine::Instance() == deliveryEngine) deliveryEngine->StopRoutine(delivery);
    if (current == this) current = nullptr;
}

Constants& Constants::Instance() {
    if (current) return *current;
    auto& shared = SharedInstance();
    // The shared instance can exist while current is null: a later instance took over current and
    // has since been destroyed. The shared one then becomes current again without rereading the
    // asset.
    if (shared) {
        current = shared.get();
        return *shared;
    }
    // The constructor sets current itself, so no assignment follows.
    shared = std::make_unique<Constants>();
    return *shared;
}

bool Constants::HasInstance() { return current != nullptr; }

void Constants::DropSharedInstance() {
    auto& shared = SharedInstance();
    // An instance owned elsewhere stays current; only the shared one is dropped.
    if (shared && current == shared.get()) current = nullptr;
    shared.reset();
}

bool Constants::Ready() const { return remote->Ready.load(); }

int Constants::Version() const { return remote->Version.load(); }

// ---- local defaults ------------------------------------------------------------

std::optional<std::string> Constants::Get(Type t) const { return GetLocal(TypeName(t)); }

std::optional<std::string> Constants::GetLocal(std::string_view key) const {
    if (const auto* v = constDic.Find(key)) return *v;
    return std::nullopt;
}

std::optional<std::int32_t> Constants::FindInt(Type t) const {
    auto text = Get(t);
    std::int32_t n = 0;
    // Absent and malformed text look the same to the caller here; GetInt turns both into a
    // ConfigurationError.
    if (!text || !engine::num::TryParseInt32(*text, n)) return std::nullopt;
    return n;
}

std::int32_t Constants::GetInt(Type t) const {
    if (auto n = FindInt(t)) return *n;
    throw ConfigurationError("Consts: " + std::string(TypeName(t)) + " is not an integer");
}

bool Constants::GetBool(Type t) const {
    auto text = Get(t);
    auto b = text ? ParseBool(*text) : std::nullopt;
    if (!b) throw ConfigurationError("Consts: " + std::string(TypeName(t)) + " is not a boolean");
    return *b;
}

double Constants::GetDouble(Type t) const {
    auto text = Get(t);
    auto d = text ? ParseDouble(*text) : std::nullopt;
    if (!d) throw ConfigurationError("Consts: " + std::string(TypeName(t)) + " is not a number");
    return *d;
}

float Constants::GetFloat(Type t) const { return static_cast<float>(GetDouble(t)); }

std::string Constants::GetFullVersion() const {
    // A missing part becomes empty text but the dot stays: "1.4" and "37" give "1.4.37", and with
    // both missing the result is ".".
    return Get(Type::Version).value_or("") + "." + Get(Type::HiddenVersion).value_or("");
}

// ---- remote reads ----------------------------------------------------------------

std::optional<std::string> Constants::readRemote(std::string_view param, bool newUser, bool sendEvent, Kind kind) {
    // Runs before the lookup so that a waiting activation event is tracked ahead of any "Set"
    // event this read may send.
    DeliverPendingEvents();
    const std::string key(param);

    // Normalises a text to the asked type; nullopt when it does not convert.
    auto convert = [kind](const std::string& text) -> std::optional<std::string> {
        // Gives pinned and default texts one spelling per kind. For Bool, " TRUE " becomes "True",
        // which is the exact text GetRemoteBool compares with.
        switch (kind) {
            case Kind::String: return text;
            case Kind::Double:
                if (auto d = ParseDouble(text)) return engine::num::FormatInvariant(*d);
                return std::nullopt;
            case Kind::Long:
                if (auto n = ParseLong(text)) return LongText(*n);
                return std::nullopt;
            case Kind::Bool:
                if (auto b = ParseBool(text)) return BoolText(*b);
                return std::nullopt;
        }
        return std::nullopt;
    };

    // 1. The value pinned for this installation.
    auto& settings = engine::Settings::Main();
    // Only reads with newUser false look at the pin; with newUser true it is passed over, and
    // overwritten when sendEvent is set too. A pin that does not convert stays stored, and the
    // read goes on to the local default, since the remote step needs newUser.
    if (!newUser && settings.HasKey(key)) {
        if (auto v = convert(settings.GetString(key))) return v;
        engine::Log::Warning("Constants: the pinned value of " + key + " does not convert; using the default");
    }

    std::optional<std::string> result;
    bool fromService = false;
    // 2. The activated remote value.
    if (newUser && remote->Initialized.load() && remoteConfig) {
        // An empty remote text counts as no value, so a parameter left blank in the service does
        // not hide the local default.
        if (auto value = remoteConfig->GetValue(key); value && !value->Text.empty()) {
            switch (kind) {
                case Kind::String: result = value->Text; break;
                case Kind::Double:
                    if (auto d = value->AsDouble()) result = engine::num::FormatInvariant(*d);
                    break;
                case Kind::Long:
                    if (auto n = value->AsLong()) result = LongText(*n);
                    break;
                case Kind::Bool:
                    if (auto b = value->AsBool()) result = BoolText(*b);
                    break;
            }
            // Conversion failure leaves fromService false, which is what sends the read on to the
            // local default below.
            if (result) fromService = true;
            else engine::Log::Warning("Constants: the remote value of " + key + " does not convert; using the default");
        }
    }
    // 3. The local default.
    if (!fromService) {
        if (const auto* local = constDic.Find(key)) {
            result = convert(*local);
            if (!result) engine::Log::Warning("Constants: the default of " + key + " does not convert");
        }
    }

    // 4. Pin and report. A string key without any value stays unpinned: a
    // pinned empty text would later read as a value.
    if (newUser && sendEvent && result) {
        // The pin does not wait for an activation. If this runs before Initialized is set, the
        // local default is pinned without an event, and later reads with newUser false return that
        // default even after remote values arrive.
        settings.SetString(key, *result);
        if (remote->Initialized.load()) {
            // Booleans report "B" for true and "A" for false.
            engine::Json variant = kind != Kind::Bool ? engine::Json(*result) : engine::Json(*result == "True" ? "B" : "A");
            // For a boolean key "ShowOffer" resolved to "True", this tracks "ShowOfferSet" with
            // Variant "B". Other kinds send the resolved text itself, so numbers arrive as
            // strings.
            Tracking::TrackEvent(key + "Set", TrackingParameters{{"Variant", std::move(variant)}});
        }
    }
    return result;
}

std::optional<std::string> Constants::GetRemoteString(std::string_view param, bool newUser, bool sendEvent) {
    return readRemote(param, newUser, sendEvent, Kind::String);
}

double Constants::GetRemoteDouble(std::string_view param, bool newUser, bool sendEvent) {
    auto text = readRemote(param, newUser, sendEvent, Kind::Double);
    // A key without a usable value gives 0, which callers cannot tell apart from a configured 0.
    // GetRemoteLong behaves the same way.
    return text ? ParseDouble(*text).value_or(0.0) : 0.0;
}

std::int64_t Constants::GetRemoteLong(std::string_view param, bool newUser, bool sendEvent) {
    auto text = readRemote(param, newUser, sendEvent, Kind::Long);
    return text ? ParseLong(*text).value_or(0) : 0;
}

bool Constants::GetRemoteBool(std::string_view param, bool newUser, bool sendEvent) {
    auto text = readRemote(param, newUser, sendEvent, Kind::Bool);
    // The exact comparison works because readRemote returns booleans only as "True" or "False". A
    // key without a usable value reads as false.
    return text && *text == "True";
}

bool Constants::IsOutdated() {
    DeliverPendingEvents();
    // An unknown state counts as outdated, as does a TransactionsVersion that does not parse
    // below.
    if (!Ready()) return true;
    std::int32_t local = 0;
    auto text = Get(Type::TransactionsVersion);
    if (!text || !engine::num::TryParseInt32(*text, local)) {
        engine::Log::Error("Constants: TransactionsVersion is not an integer");
        return true;
    }
    // newUser true skips any pinned minimum, and sendEvent false keeps this check from pinning
    // one. A local 12 against a remote 13 is outdated; 13 against 13 is not.
    return local < GetRemoteLong("RemoteMinTransactionsVersion", true, false);
}

// ---- fetching -------------------------------------------------------------------

void Constants::RefreshRemoteConfig() {
    DeliverPendingEvents();
    engine::Log::Info("RefreshRemoteConfig...");
    sdk::RemoteConfigSdk& service = sdk::Services::RemoteConfig();
    // Shared ownership keeps the service alive for later reads and for the continuations, which
    // hold their own copy.
    remoteConfig = service.shared_from_this();

    // Ready is set here so that callers waiting for it are not stuck. Initialized is left alone,
    // so reads use the defaults, or the values of an earlier activation.
    if (!PlatformServices::Current().DependenciesReady() || !remoteConfig->FetchPossible()) {
        remote->Ready.store(true);
        return;
    }

    // The continuations capture these copies and never this, because they may run after the
    // instance has been destroyed.
    std::shared_ptr<RemoteState> state = remote;
    std::shared_ptr<sdk::RemoteConfigSdk> svc = remoteConfig;
    // Counted before the call, since the continuation may run on another thread, or at once, and
    // take its count back before FetchAsync returns.
    state->InFlight.fetch_add(1);
    try {
        svc->SetDefaults(constDic);
        svc->FetchAsync(REFRESH_TIME, [state, svc](const sdk::RemoteConfigTaskResult& fetched) {
            // On a task thread of the service: atomics and the log only.
            bool activating = false;
            try {
                if (!fetched.Succeeded()) {
                    engine::Log::Warning("Constants fetch failed!");
                } else {
                    // From here the activation's continuation owns the decrement of InFlight. The
                    // flag is set before the call and cleared again if the call throws, so that
                    // exactly one side gives the count back.
                    activating = true;
                    svc->ActivateAsync([state](const sdk::RemoteConfigTaskResult& activated) {
                        if (activated.Fault) {
                            engine::Log::Warning("Constants activation failed: " + *activated.Fault);
                        } else {
                            // Initialized is set before Version moves, so a reader that sees the
                            // new Version also finds the remote values enabled.
                            state->Initialized.store(true);
                            engine::Log::Info("Constants fetched!");
                            state->Version.fetch_add(1);
                            // Ready never returns to false, so activations that end once it is set
                            // raise Version without queueing the event.
                            if (!state->Ready.load()) state->ActiveEventPending.store(true);
                        }
                        // Comes last so that the event flag is already set when the delivery
                        // routine sees the count reach zero.
                        state->InFlight.fetch_sub(1);
                    });
                }
            } catch (const std::exception& e) {
                // An activation that threw never answers.
                engine::Log::Error(std::string("Fetch Task crash: ") + e.what());
                activating = false;
            } catch (...) {
                engine::Log::Error("Fetch Task crash: unknown exception");
                activating = false;
            }
            // Set after a failed fetch too: Ready means that the attempt has ended, not that
            // remote values exist.
            state->Ready.store(true);
            if (!activating) state->InFlight.fetch_sub(1);
        });
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Remote Config failed: ") + e.what());
        // When the call itself throws, this branch marks the attempt as ended and gives its count
        // back, which lets a delivery routine finish.
        remote->Ready.store(true);
        remote->InFlight.fetch_sub(1);
    } catch (...) {
        engine::Log::Error("Remote Config failed: unknown exception");
        remote->Ready.store(true);
        remote->InFlight.fetch_sub(1);
    }
    DeliverPendingEvents();
    startDeliveryRoutine();
}

void Constants::DeliverPendingEvents() {
    // The exchange reads and clears the flag in one step, so a queued event is tracked once
    // however many entry points call this.
    if (remote->ActiveEventPending.exchange(false)) Tracking::TrackEvent("RemoteConfigActive");
}

void Constants::startDeliveryRoutine() {
    // A running routine also covers later refreshes, because it watches the shared count rather
    // than one particular fetch.
    if (delivery.Running() || remote->InFlight.load() == 0) return;
    engine::Engine* e = engine::Engine::Instance();
    if (!e) return;  // no frames: the next main-thread read delivers
    // Remembered so that the destructor can tell whether the engine that runs the routine is still
    // the live one.
    deliveryEngine = e;
    delivery = e->StartRoutine(deliverWhileInFlight(), this);
}

engine::Routine Constants::deliverWhileInFlight() {
    while (remote->InFlight.load() > 0) {
        co_await engine::NextFrame{};
        DeliverPendingEvents();
    }
    // Needed after the loop: the last continuation can set the flag and drop the count to zero
    // after the loop's final delivery but before its next test.
    DeliverPendingEvents();
}

}  // namespace pryl

namespace {
// The shared configuration is read again from the assets in a fresh run
// (tests, between cases, may override them).
const bool registeredConstantsReset =
    engine::ResetRegistry::Add("Constants.Shared", [] { pryl::Constants::DropSharedInstance(); });
}  // namespace
