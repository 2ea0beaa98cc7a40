/*
 * Keeps the device's game identity and ties it to the sign-in providers and the network account.
 * Start launches the identity load; once that has set loggedIn, Update registers a device that is
 * still a guest. A change of the network user then either lists this game in the account or adopts
 * the account's newest save through ForceNewUser, which ends in another load. The flags loggedIn,
 * isGuest and syncInProgress order these steps, and lifeToken cuts off answers that arrive for an
 * identity already left. Long waits run as routines, which are stopped before a successor starts.
 */
#include "platform/PlatformManager.h"

#include <stdexcept>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "framework/Constants.h"
#include "framework/DataManager.h"
#include "framework/LocaHelper.h"
#include "framework/PrylMain.h"
#include "framework/kaz/KazManager.h"
#include "framework/kaz/KazUser.h"
#include "platform/AdvertisingIdHelper.h"
#include "platform/FirebaseManager.h"
#include "platform/MobileAdProviderAppLovin.h"
#include "platform/MobileIAPProvider.h"
#include "framework/Tracking.h"

namespace pryl {

namespace {

// "Empty or "0" means none."
bool isNoUser(const std::string& id) { return id.empty() || id == "0"; }

}  // namespace

// Each helper receives a function instead of a provider, so the component is looked up or added
// when that function is called, not during construction.
PlatformManager::PlatformManager()
    : videos([this]() -> IAdProvider& { return gameObject().GetOrAddComponent<MobileAdProviderAppLovin>(); }),
      purchases([this]() -> IPurchaseProvider& { return gameObject().GetOrAddComponent<MobileIAPProvider>(); }) {}

// ---- start -------------------------------------------------------------------------

void PlatformManager::Start() {
    ExistingAuthMethods.clear();
    connectToNetwork();
    StartAdProvider();
    StartPurchaseProvider();
    RefetchAdvertisingId();
    gameObject().GetOrAddComponent<FirebaseManager>();
    SetLanguage(engine::Localization::Instance().CurrentLanguage());
    initializeAuthMethods();
    LoadIdentity();
    // After the load's first step, so the login records carry the stored user id.
    startUpChecks();
}

// Also the driver of guest registration, the providers' ticks and the timeout of the sign-in
// round.
void PlatformManager::Update(float deltaTime) {
    // The network manager may come after this component.
    if (!connectedNetwork) connectToNetwork();
    registerGuest(deltaTime);
    const double realtime = engine().GetClock().RealtimeSinceStartup();
    // Ticks run over a copy: a provider that registers or replaces another during its Tick would
    // otherwise change the map being walked, and the copied pointers keep a replaced provider
    // alive until the loop ends.
    std::vector<std::shared_ptr<SocialAuthProvider>> providers;
    for (const auto& [key, provider] : AuthProviders)
        if (provider) providers.push_back(provider);
    for (const auto& provider : providers) provider->Tick(realtime);
    checkSignInRoundTimeout();
}

// The application object's manager takes precedence over a component on this object; the result is
// null while neither exists, so callers have to test it.
kaz::KazManager* PlatformManager::kazManager() const {
    auto* main = PrylMain<>::Instance();
    if (main && main->KazManager()) return main->KazManager();
    return gameObject().GetComponent<kaz::KazManager>();
}

// Can be called repeatedly: without a manager it does nothing, and the manager already connected
// is not subscribed to a second time.
void PlatformManager::connectToNetwork() {
    auto* network = kazManager();
    if (!network || network == connectedNetwork) return;
    connectedNetwork = network;
    userChangedConnection = network->OnKazUserChanged.Connect(
        [this](const std::shared_ptr<kaz::KazUser>& user, const std::shared_ptr<kaz::KazUser>& oldUser) {
            OnKazUserChanged(user, oldUser);
        });
}

// A value set through SetDeviceId wins over the push service's token.
std::optional<std::string> PlatformManager::DeviceId() const {
    if (deviceId) return deviceId;
    auto* push = gameObject().GetComponent<FirebaseManager>();
    return push ? push->DeviceId() : std::nullopt;
}

void PlatformManager::RefetchAdvertisingId() { advertisingId = AdvertisingIdHelper::GetAdvertisingId(); }

void PlatformManager::SetLanguage(const std::string& newLanguage) {
    engine::Localization::Instance().SetLanguage(newLanguage);
    LocaHelper::ResetCulture();
}

// The own flag covers a user switch, from ForceNewUser until afterUserSwitch has written the
// providers' settings back.
bool PlatformManager::SyncInProgress() const {
    if (syncInProgress) return true;
    for (const auto& [key, provider] : AuthProviders)
        if (provider && provider->SyncInProgress()) return true;
    return false;
}

void PlatformManager::SetIdentity(std::string id, std::string token) {
    userId = std::move(id);
    gameAuthToken = std::move(token);
}

// ---- identity load and storage -------------------------------------------------------

void PlatformManager::LoadIdentity() {
    // A load still under way would also set loggedIn when it ends, and the old meta routine would
    // report alongside the one that the new load starts.
    StopRoutine(loadRoutine);
    StopRoutine(metaRoutine);
    loadRoutine = StartRoutine(loadAuthData());
}

// Everything up to the co_await settles the identity; loggedIn follows a frame later, which keeps
// registerGuest from acting before the result is known.
engine::Routine PlatformManager::loadAuthData() {
    auto file = IdentityStore::ReadFile();
    bool found = false;
    if (file.Damage) {
        // A damaged file: the mirror (when it holds one) still knows the identity.
        const std::string& damage = *file.Damage;
        engine::Log::Warning(std::string("PlatformManager::loadAuthData damaged ") + AUTH_DATA_FILENAME + ": " +
                             damage);
        const std::runtime_error failure(damage);
        Tracking::TrackException("LoadAuthData: " + damage, &failure);
        // When the mirror has an identity, saving it replaces the damaged file, so the next start
        // reads a good one.
        found = !RunningInEditor() && takeMirror();
        if (found) saveAuthData();
    } else if (file.Found) {
        SetIdentity(std::move(file.Found->UserId), std::move(file.Found->Token));
        found = true;
    }
    // The mirror steps in here only when there is no file at all; a file that is present but
    // yielded no identity is not overwritten by this branch.
    if (!found && !IdentityStore::FileExists() && !RunningInEditor() && takeMirror()) {
        found = true;
        saveAuthData();
    }
    // With nothing found isGuest stays as it was, and for a guest registerGuest takes over once
    // loggedIn is true. Mirroring here brings the stored settings in line with the file, also
    // after a user switch has wiped them.
    if (found) {
        isGuest = false;
        Tracking::SetUserId(userId);
        IdentityStore::Mirror(userId, gameAuthToken);
    }
    co_await engine::NextFrame{};
    loggedIn = true;
    StopRoutine(metaRoutine);
    metaRoutine = StartRoutine(updateVeskHubMeta());
}

// Without a mirror the current identity stays untouched.
bool PlatformManager::takeMirror() {
    auto identity = IdentityStore::ReadMirror();
    if (!identity) return false;
    SetIdentity(std::move(identity->UserId), std::move(identity->Token));
    return true;
}

void PlatformManager::saveAuthData() { IdentityStore::Save(userId, gameAuthToken); }

// ---- guest registration ---------------------------------------------------------------

void PlatformManager::registerGuest(float deltaTime) {
    // Never before the stored identity is known: it would replace it.
    if (!loggedIn || !isGuest || registrationInProgress) return;
    auto* main = PrylMain<>::Instance();
    // Both conditions are asked again on each update, so a guest simply waits here until the
    // application object is ready.
    if (!main || !main->IsReadyToRegister() || !main->IsReadyForSave()) return;
    // The delay runs down only while the conditions above hold. The update that brings it to zero
    // still returns: with 0.5 s frames, ten updates use up the 5 s and the eleventh registers.
    if (timeToRetryRegister > 0) {
        timeToRetryRegister -= deltaTime;
        return;
    }
    // Set before the call because RegisterDevice may answer at once, as it does without a data
    // manager. Set afterwards, the flag would stay true and block every retry.
    registrationInProgress = true;
    // The weak pointer expires when ForceNewUser renews lifeToken or when this component is
    // destroyed, so the callback tests it before it touches this.
    std::weak_ptr<int> alive = lifeToken;
    RegisterDevice(DeviceId().value_or(""),
                   [this, alive](const std::optional<std::string>& id, const std::optional<std::string>& token) {
                       if (alive.expired()) return;
                       onRegisterDone(id, token);
                   });
}

// Without a data manager, done runs inside this call with no identity, which onRegisterDone treats
// as a failed attempt.
void PlatformManager::RegisterDevice(const std::string& pushToken, RegisterDone done) {
    auto* main = PrylMain<>::Instance();
    if (!main || !main->DataManager()) {
        done(std::nullopt, std::nullopt);
        return;
    }
    main->DataManager()->Register(pushToken, "SocialId", false, std::move(done));
}

void PlatformManager::onRegisterDone(const std::optional<std::string>& id, const std::optional<std::string>& token) {
    registrationInProgress = false;
    // An id without a token, or a token without an id, is a failure too; the device stays a guest
    // and the retry delay starts.
    if (!id || id->empty() || !token || token->empty()) {
        timeToRetryRegister = REGISTER_RETRY_DELAY;
        return;
    }
    SetIdentity(*id, *token);
    isGuest = false;
    engine::Log::Info("PlatformManager: device registered as " + *id);
    Tracking::SetUserId(userId);
    saveAuthData();
    // A network user who signed in before the registration finished gets the game added now; one
    // who signs in later is handled by checkForOldSavegame.
    auto* network = kazManager();
    if (network && network->KazUser()) AddGameToNetworkUser(userId, gameAuthToken);
}

// ---- the network account ---------------------------------------------------------------

void PlatformManager::AddGameToNetworkUser(const std::string& gameUserId, const std::string& authToken) {
    if (auto* network = kazManager()) network->AddGame(gameUserId, authToken, std::nullopt, nullptr);
}

// Looks once a second until both the game data and a network user exist, sends the meta data once
// and ends. LoadIdentity and ForceNewUser stop it, so a waiting routine does not go on into the
// next identity.
engine::Routine PlatformManager::updateVeskHubMeta() {
    for (;;) {
        auto* main = PrylMain<>::Instance();
        auto* network = kazManager();
        if (main && main->DataManager() && main->DataManager()->CurrentData && network && network->KazUser()) {
            network->UpdateGame(userId, main->GetVeskHubMetaData());
            co_return;
        }
        co_await engine::WaitSeconds{1.0};
    }
}

void PlatformManager::OnKazUserChanged(const std::shared_ptr<kaz::KazUser>& user,
                                       const std::shared_ptr<kaz::KazUser>& oldUser) {
    // A sign-out, or a repeated report of the same network user, starts no savegame check.
    if (!user || (oldUser && oldUser->id == user->id)) return;
    StartRoutine(checkForOldSavegame(user));
}

// The user is taken by value so that the routine owns a reference while it is suspended; the
// caller's may be gone by then.
engine::Routine PlatformManager::checkForOldSavegame(std::shared_ptr<kaz::KazUser> user) {
    if (!loggedIn) co_await engine::NextFrame{};
    // The network keeps the game prefix in lower case.
    const std::string prefix = engine::ToLower(Constants::Instance().GetString(Constants::Type::GamePrefix).value_or(""));
    bool listed = false;
    if (const auto* slots = user->gameUsers.Find(prefix)) {
        // Id and token must both match, a missing slot token counting as empty. A slot with this
        // id but another token therefore does not count as listed, and the game is added again.
        for (const auto& slot : *slots)
            if (slot.id == userId && slot.authToken.value_or("") == gameAuthToken) listed = true;
    }
    // An identity the account does not list is added to it. Otherwise a guest, or a device whose
    // id is empty or "0", takes over the account's newest save. A registered game that is already
    // listed needs nothing.
    if (!listed && !isNoUser(userId)) {
        AddGameToNetworkUser(userId, gameAuthToken);
    } else if (isGuest || isNoUser(userId)) {
        const auto newest = user->GetNewestSavegame(prefix);
        // A slot without an id would make the switch a full reset of this game.
        if (newest && newest->id && !newest->id->empty()) adoptAfterSave(*newest->id, newest->authToken.value_or(""));
    }
}

void PlatformManager::adoptAfterSave(std::string id, std::string token) {
    // The running game is saved before the switch wipes it; the switch
    // follows the save's one answer, for the identity still current then.
    std::weak_ptr<int> alive = lifeToken;
    // The switch goes ahead even when the save failed; a failure is only logged. If the identity
    // changes before the answer arrives, the adoption is dropped.
    SaveRunningGame([this, alive, id = std::move(id), token = std::move(token)](bool local, bool remote) {
        if (alive.expired()) return;
        if (!local || !remote)
            engine::Log::Warning(std::string("PlatformManager: the running game was saved ") +
                                 (local ? "locally only" : "nowhere") + " before the account's save is adopted");
        engine::Log::Info("PlatformManager: adopting the account's newest save " + id);
        ForceNewUser(id, token);
    });
}

void PlatformManager::SaveRunningGame(std::function<void(bool local, bool remote)> done) {
    auto* main = PrylMain<>::Instance();
    auto* data = main ? main->DataManager() : nullptr;
    // With no game loaded there is nothing to lose, so done gets success for both at once and the
    // caller carries on without its warning.
    if (!data || !data->DataLoaded() || !data->CurrentData) {
        done(true, true);
        return;
    }
    data->SaveToCloud(std::move(done));
}

// ---- switching the user -------------------------------------------------------------------

void PlatformManager::ForceNewUser(const std::string& newUserId, const std::string& password) {
    engine::Log::Warning("ForceNewUser!");
    // With loggedIn false, registerGuest holds still although isGuest is true; otherwise the
    // identity being switched to could be replaced by a new registration.
    loggedIn = false;
    isGuest = true;
    // Answers for the identity being left are dropped.
    lifeToken = std::make_shared<int>(0);
    // Has to be cleared here: the dropped answer no longer reaches onRegisterDone, which would
    // have reset it, and later registrations would be blocked.
    registrationInProgress = false;
    timeToRetryRegister = 0;
    StopRoutine(loadRoutine);
    StopRoutine(metaRoutine);
    StopRoutine(switchRoutine);

    // Collected as copies before the restart is requested, since the providers' stored settings
    // are wiped by it.
    engine::OrderedMap<std::string, std::string> providerPrefs;
    for (const auto& [key, provider] : AuthProviders) {
        if (!provider) continue;
        for (const auto& [prefKey, value] : provider->getPlayerPrefValues()) providerPrefs.Set(prefKey, value);
    }

    auto* main = PrylMain<>::Instance();
    // Held until the identity is loaded again, so the identity state waits.
    syncInProgress = true;
    // The file carries the outcome over to the next frame's load. For an empty id it is deleted,
    // so the device comes back as a guest; otherwise it holds the new identity, which the load
    // reads back and which ends the guest state.
    if (newUserId.empty()) {
        SetIdentity({}, {});
        if (main) main->CreateNewGame();
        IdentityStore::Delete();
    } else {
        SetIdentity(newUserId, password);
        if (main) main->SwitchUser();
        saveAuthData();
    }
    switchRoutine = StartRoutine(afterUserSwitch(std::move(providerPrefs)));
}

// Takes the settings by value, so they live in the routine across the frame it waits.
engine::Routine PlatformManager::afterUserSwitch(engine::OrderedMap<std::string, std::string> providerPrefs) {
    // The application object acts on the restart at the next frame boundary
    // and wipes the stored settings there; what must survive goes back after.
    co_await engine::NextFrame{};
    auto& settings = engine::Settings::Main();
    for (const auto& [key, value] : providerPrefs) settings.SetString(key, value);
    settings.Flush();
    syncInProgress = false;
    LoadIdentity();
}

// ---- names and the provider registry ---------------------------------------------------------

std::string PlatformManager::GetPlayerName() const {
    // The name from the platform's own sign-in comes first; a missing or empty one falls through
    // to a name built from the user id.
    if (const auto* provider = AuthProviders.Find(PLATFORM_SPECIFIC_AUTH_METHOD);
        provider && *provider && (*provider)->IsSignedIn()) {
        if (auto name = (*provider)->Username(); name && !name->empty()) return *name;
    }
    if (userId.empty()) return "Player";
    // Keeps the id up to its first dash: "a1b2-c3d4" gives "Player-a1b2". An id without a dash is
    // used whole, because find then returns npos.
    return "Player-" + userId.substr(0, userId.find('-'));
}

void PlatformManager::RegisterAuthProvider(const std::string& key, std::shared_ptr<SocialAuthProvider> provider) {
    // Asked before Set, after which the key would be known in any case. Replacing a provider thus
    // does not list its key twice.
    const bool known = AuthProviders.Contains(key);
    AuthProviders.Set(key, std::move(provider));
    if (!known && key != "KAZ") ExistingAuthMethods.push_back(key);
}

// Find gives a pointer to the stored shared_ptr, so there are two tests: one for an unknown key,
// one for a key stored with a null provider. Both count as not signed in.
bool PlatformManager::IsSignedInWithAuthMethod(const std::string& method) const {
    const auto* provider = AuthProviders.Find(method);
    return provider && *provider && (*provider)->IsSignedIn();
}

// Does nothing for a method without a provider, so callers need not check the registry first.
void PlatformManager::OnAchievements(const std::string& method) {
    if (const auto* provider = AuthProviders.Find(method); provider && *provider) (*provider)->OnAchievement();
}

void PlatformManager::OnLeaderboards(const std::string& method) {
    if (const auto* provider = AuthProviders.Find(method); provider && *provider) (*provider)->OnLeaderboards();
}

// No value means either that there is no such provider or that the provider has no icon; the
// caller cannot tell the two apart.
std::optional<std::string> PlatformManager::SignInIcon(const std::string& method) const {
    const auto* provider = AuthProviders.Find(method);
    return provider && *provider ? (*provider)->SignInIcon() : std::nullopt;
}

std::optional<std::string> PlatformManager::AchievementIcon(const std::string& service) const {
    const auto* provider = AuthProviders.Find(service);
    return provider && *provider ? (*provider)->AchievementIcon() : std::nullopt;
}

std::optional<std::string> PlatformManager::LeaderboardIcon(const std::string& service) const {
    const auto* provider = AuthProviders.Find(service);
    return provider && *provider ? (*provider)->LeaderboardIcon() : std::nullopt;
}

void PlatformManager::InvokeOnNewerSaveGamesAvailable() {
    OnNewerSaveGamesAvailable.Emit();
}

}  // namespace pryl
