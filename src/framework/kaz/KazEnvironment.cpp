/*
 * Answers queries about the running game by going to the live singletons at the moment of the
 * call; nothing is cached here, so two reads can differ when the game changes in between. Queries
 * that go through the application object or its platform manager fall back to null, false or -1
 * when that object is absent, so records can be built without it. The one piece of mutable state
 * is the installed pointer, which Install swaps and Current consults on every call.
 */
#include "framework/kaz/KazEnvironment.h"

#include <cmath>
#include <utility>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/PrylMain.h"
#include "framework/kaz/KazManager.h"
#include "framework/IPlatformManager.h"

namespace kaz {

namespace {

// Not owned: whoever installs an environment must keep it alive until it is replaced, because
// Current hands out a reference to it.
KazEnvironment* installed = nullptr;

// Null both without an application object and when that object has no platform manager, so callers
// need only one check.
pryl::IPlatformManager* platformManager() {
    auto* main = pryl::PrylMain<>::Instance();
    return main ? main->Platform() : nullptr;
}

}  // namespace

// Null has several causes: no application object, no manager on it, or a manager that holds no
// user. Callers cannot tell them apart.
std::shared_ptr<KazUser> KazEnvironment::HeldUser() const {
    auto* main = pryl::PrylMain<>::Instance();
    auto* manager = main ? main->KazManager() : nullptr;
    return manager ? manager->KazUser() : nullptr;
}

std::optional<std::string> KazEnvironment::GamePrefix() const {
    return pryl::Constants::Instance().GetString(pryl::Constants::Type::GamePrefix);
}

std::optional<std::string> KazEnvironment::TransactionsVersion() const {
    return pryl::Constants::Instance().GetString(pryl::Constants::Type::TransactionsVersion);
}

bool KazEnvironment::HasPlatformManager() const { return platformManager() != nullptr; }

std::optional<std::string> KazEnvironment::PlatformUserId() const {
    auto* platform = platformManager();
    if (!platform) return std::nullopt;
    return platform->UserId();
}

std::optional<std::string> KazEnvironment::DeviceId() const {
    auto* platform = platformManager();
    return platform ? platform->DeviceId() : std::nullopt;
}

std::optional<std::string> KazEnvironment::AdvertisingId() const {
    auto* platform = platformManager();
    return platform ? platform->AdvertisingId() : std::nullopt;
}

std::optional<std::string> KazEnvironment::PlayerName() const {
    auto* platform = platformManager();
    if (!platform) return std::nullopt;
    return platform->GetPlayerName();
}

bool KazEnvironment::PlayerProvidedConsent() const {
    auto* main = pryl::PrylMain<>::Instance();
    return main && main->PlayerProvidedConsent();
}

// Without an application object this gives the same -1 as an unloaded save, so receivers handle
// one marker.
double KazEnvironment::TimeSinceFirstStart() const {
    auto* main = pryl::PrylMain<>::Instance();
    return main ? main->TimeSinceFirstStart() : -1.0;
}

std::string KazEnvironment::LocalizationLanguage() const { return engine::Localization::Instance().CurrentLanguage(); }

std::int64_t KazEnvironment::LocalUtcOffsetSeconds() const {
    if (auto* engine = engine::Engine::Instance()) return engine->GetClock().LocalUtcOffsetSeconds();
    return engine::SystemClock().LocalUtcOffsetSeconds();
}

std::optional<std::string> KazEnvironment::RemoteString(std::string_view key) const {
    return pryl::Constants::Instance().GetRemoteString(key, false, false);
}

bool KazEnvironment::RemoteBool(std::string_view key) const {
    return pryl::Constants::Instance().GetRemoteBool(key, false, false);
}

std::string KazEnvironment::FullVersion() const { return pryl::Constants::Instance().GetFullVersion(); }

std::string KazEnvironment::OperatingSystemDescription() const { return engine::Device::OperatingSystem(); }

double KazEnvironment::RealtimeSinceStartup() const {
    if (auto* engine = engine::Engine::Instance()) return engine->GetClock().RealtimeSinceStartup();
    return 0.0;
}

engine::Settings& KazEnvironment::Preferences() const { return engine::Settings::Main(); }

KazEnvironment& KazEnvironment::Current() {
    // Built on the first call and kept for the rest of the run, so the reference stays valid.
    static KazEnvironment fallback;
    return installed ? *installed : fallback;
}

KazEnvironment* KazEnvironment::Install(KazEnvironment* environment) {
    // The former pointer lets a caller restore it: with A installed, Install(B) answers A, and a
    // later Install(A) puts A back.
    return std::exchange(installed, environment);
}

}  // namespace kaz
