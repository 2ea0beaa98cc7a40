/*
 * Decides at construction whether the social row is listed and adds it through the same
 * duplicate-checked method that later callers use. The hub link is only stored here.
 */
#include "network/KazAuthsContext.h"

#include <exception>

#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/PrylMain.h"
#include "platform/PlatformManager.h"

namespace kaz {

namespace {
constexpr const char* Facebook = "Facebook";

// A setting that cannot be read counts as off, so the exception does not leave the constructor and
// no row is added.
bool cloudSaveOn() {
    try {
        return pryl::Constants::Instance().GetBool(pryl::Constants::Type::UseCloudSave);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("KazAuthsContext: ") + e.what());
        return false;
    }
}
}  // namespace

KazAuthsContext::KazAuthsContext(KazHubLink hub) : hub(std::move(hub)) {
    if (cloudSaveOn() && !pryl::Constants::Instance().GetRemoteBool("DisableFacebookAuthAndroid", false, false))
        AddFacebookAuthProvider();
}

void KazAuthsContext::AddFacebookAuthProvider() {
    // Repeated calls are harmless: an existing row ends the method before the platform is asked.
    for (const auto& row : AuthProviders)
        if (row && row->AuthMethod.Get() == Facebook) return;
    auto* main = pryl::PrylMain<>::Instance();
    auto* platform = main ? main->PlatformManager() : nullptr;
    const auto* provider = platform ? platform->AuthProviders.Find(Facebook) : nullptr;
    if (!provider || !*provider) return;
    AuthProviders.Add(std::make_shared<AuthContext>(Facebook));
}

}  // namespace kaz
