#pragma once
// The platform manager: the device's identity at the cloud-save back end
// (user id and game auth token), guest registration, the sign-in provider
// registry, the advertising id, rewarded videos, store purchases and the
// language. A component of the application object; the start-up takes the
// one there or adds one. The separate jobs are classes of their own behind
// it: IdentityStore (the identity's file and mirror), SignInRounds (the
// provider rounds that start the network login), RewardedVideos (ads and the
// offer wall) and StorePurchases.
//
// Identity. At start the identity is loaded from the file "authdata.dat" of
// the data folder, else from its mirror in the stored settings
// (IdentityStore); LoggedIn turns true one frame after the load, whether or
// not an identity was found. A damaged file is reported ("LoadAuthData: ...")
// and the mirror, when it holds an identity, takes its place; otherwise the
// device stays a guest.
//
// While the device is a guest and the application object is ready to
// register and to save, it is registered through the data manager; a
// registration that delivers no identity is tried again 5 s of game time
// later, without limit.
//
// ForceNewUser switches the game to another identity (or, with an empty id,
// to a fresh guest): the application object restarts loading at the next
// frame boundary, which wipes the stored settings, so the sign-in providers'
// settings are written back, and the identity loaded again, in the frame
// after the call.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/OrderedMap.h"
#include "engine/Signal.h"
#include "framework/IPlatformManager.h"
#include "platform/IAdProvider.h"
#include "platform/IPurchaseProvider.h"
#include "platform/IdentityStore.h"
#include "platform/RewardedVideos.h"
#include "platform/SignInRounds.h"
#include "platform/SocialAuthProvider.h"
#include "platform/StorePurchases.h"

namespace kaz {
class KazManager;
struct KazUser;
}  // namespace kaz

namespace pryl {

class PlatformManager : public engine::Component, public IPlatformManager {
public:
    // Stored-settings keys of the identity mirror.
    static constexpr const char* USER_ID = IdentityStore::USER_ID;
    static constexpr const char* AUTH_TOKEN = IdentityStore::AUTH_TOKEN;
    // KNOWN_USER_IDS: IPlatformManager's.
    static constexpr const char* AUTH_DATA_FILENAME = IdentityStore::AUTH_DATA_FILENAME;
    // Seconds before a registration that delivered no identity is tried again.
    static constexpr float REGISTER_RETRY_DELAY = 5.0f;
    static constexpr const char* PLATFORM_SPECIFIC_AUTH_METHOD = "Google Play Games";

    using NewerSaveGamesAvailable = engine::Signal<>;
    using AuthProviderMap = engine::OrderedMap<std::string, std::shared_ptr<SocialAuthProvider>>;

    PlatformManager();
    ~PlatformManager() override = default;

    // ---- identity ------------------------------------------------------------
    // The identity load has finished (true one frame after each load).
    bool LoggedIn() const override { return loggedIn; }
    void SetLoggedIn(bool value) { loggedIn = value; }
    // No identity is known yet.
    bool IsGuest() const override { return isGuest; }
    void SetGuest(bool value) { isGuest = value; }
    // Empty (or "0") before a registration.
    const std::string& UserId() const override { return userId; }
    void SetUserId(std::string value) { userId = std::move(value); }
    const std::string& GameAuthToken() const override { return gameAuthToken; }
    void SetGameAuthToken(std::string value) { gameAuthToken = std::move(value); }
    // The push registration token; none until the push service has one.
    // (Read from the FirebaseManager on this object; SetDeviceId overrides it.)
    std::optional<std::string> DeviceId() const override;
    const std::optional<std::string>& AdvertisingId() const override { return advertisingId; }
    void SetAdvertisingId(std::optional<std::string> value) { advertisingId = std::move(value); }
    // Sets AdvertisingId from the platform plug-in (at start and after a consent change).
    void RefetchAdvertisingId() override;

    // A sign-in synchronisation runs, here or in any provider (the identity
    // state of the start-up waits for it).
    bool SyncInProgress() const override;

    // Switches the game to the identity (userId, password = its auth token);
    // an empty userId ends the identity and starts a fresh guest game.
    void ForceNewUser(const std::string& userId, const std::string& password);

    // The name for leagues and other displays.
    std::string GetPlayerName() const override;

    // ---- sign-in provider registry ---------------------------------------------
    std::vector<std::string> ExistingAuthMethods;
    std::optional<std::string> ActiveAuthMethod;
    AuthProviderMap AuthProviders;
    // The network login was started at least once.
    bool LoginStarted = false;
    std::string PlatformSpecificAuthMethod() const { return PLATFORM_SPECIFIC_AUTH_METHOD; }
    // Adds (or replaces) a provider; every key but "KAZ" is listed in ExistingAuthMethods.
    void RegisterAuthProvider(const std::string& key, std::shared_ptr<SocialAuthProvider> provider);
    bool IsSignedInWithAuthMethod(const std::string& method) const;
    void OnAchievements(const std::string& method);
    void OnLeaderboards(const std::string& method);
    std::optional<std::string> SignInIcon(const std::string& method) const;
    std::optional<std::string> AchievementIcon(const std::string& service) const;
    std::optional<std::string> LeaderboardIcon(const std::string& service) const;

    // ---- sign-in orchestration (PlatformManagerSignIn.cpp) -------------------------
    // The network login starts when every registered provider has answered
    // the round (SignInRounds); a round that is not complete after
    // SIGN_IN_ROUND_TIMEOUT seconds of real time starts the login with the
    // providers that did answer.
    static constexpr double SIGN_IN_ROUND_TIMEOUT = SignInRounds::TIMEOUT;
    // Interactive sign-in with one provider; every other provider re-adds its login.
    void SocialSignIn(const std::string& authMethod);
    // Signs one provider out; ActiveAuthMethod becomes the last provider still signed in.
    void SocialSignOut(const std::string& authMethod);
    // The network login answered an authentication failure: every provider
    // re-adds its login and the login that follows is a retry.
    void RetryLoginAfterAuthFail();
    // Each provider's login record in registration order; a provider without one is skipped.
    std::vector<kaz::AuthenticationLoginMethod> GetAuthenticationLoginMethods() const;

    // Nothing in the game raises it; kept for the hub.
    NewerSaveGamesAvailable OnNewerSaveGamesAvailable;
    void InvokeOnNewerSaveGamesAvailable();

    // ---- rewarded video (RewardedVideos) ----------------------------------------------
    using AdShownCallback = pryl::AdShownCallback;

    // The ad provider: the MobileAdProviderAppLovin on this object, added by
    // StartAdProvider (at start) or by the first request. Tests may set their
    // own (not owned; null goes back to the component).
    IAdProvider& AdProvider() { return videos.Provider(); }
    void SetAdProvider(IAdProvider* provider) { videos.SetProvider(provider); }
    void StartAdProvider() { videos.StartProvider(); }
    // The provider has an ad to show now; false before there is a provider.
    bool IsAdAvailableForPlacement(const std::optional<std::string>& placement) const override {
        return videos.IsAdAvailableForPlacement(placement);
    }
    // Reports "VideoStarted", mutes every audio source and asks the provider
    // for a video; the callback gets the outcome exactly once, on the main
    // thread (RewardedVideos::ShowAd).
    void ShowAd(const std::optional<std::string>& placement, AdShownCallback callback) override {
        videos.ShowAd(placement, std::move(callback));
    }
    // Sets the mute flag of every audio source in the scene.
    void MuteAudioSources(bool mute) { RewardedVideos::MuteAudioSources(mute); }
    // The placements that used up a premium ad; nothing in this game asks it.
    static bool ConsumesPremiumAd(const std::optional<std::string>& placement) {
        return RewardedVideos::ConsumesPremiumAd(placement);
    }

    // ---- offer wall (RewardedVideos) ---------------------------------------------------
    bool IsOfferwallAvailable() { return videos.IsOfferwallAvailable(); }
    // Reports "OfferwallOpened", then opens the provider's offer wall.
    void OpenOfferwall() { videos.OpenOfferwall(); }
    void FetchOfferwallRewards() { videos.FetchOfferwallRewards(); }

    // ---- store purchases (StorePurchases) ----------------------------------------------
    // The purchase provider: the MobileIAPProvider on this object, added at
    // start or by the first call. Tests may set their own (not owned; null
    // goes back to the component).
    IPurchaseProvider& PurchaseProvider() { return purchases.Provider(); }
    void SetPurchaseProvider(IPurchaseProvider* provider) { purchases.SetProvider(provider); }
    void StartPurchaseProvider() { purchases.StartProvider(); }
    // Buys the product of the transaction definition; the callback gets the
    // one answer of this purchase on the main thread (an id without
    // definition answers failure at once).
    virtual void Purchase(const std::string& transactionId, PurchaseCallback callback) {
        purchases.Purchase(transactionId, std::move(callback));
    }
    // At least one product has been fetched from the store.
    virtual bool GetPurchaseProviderInitialized() const { return purchases.ProviderInitialized(); }
    void RestorePurchases() { purchases.RestorePurchases(); }
    // (price text, a real price); an id without definition gives the placeholder.
    std::pair<std::string, bool> GetAsRealMoneyString(const std::string& transactionId) {
        return purchases.GetAsRealMoneyString(transactionId);
    }
    std::string GetCurrency(const std::string& transactionId) { return purchases.GetCurrency(transactionId); }
    std::int64_t GetPrice(const std::string& transactionId) { return purchases.GetPrice(transactionId); }
    std::string GetAsRealMoneyDiffString(const std::string& transactionId1, const std::string& transactionId2) {
        return purchases.GetAsRealMoneyDiffString(transactionId1, transactionId2);
    }

public:
    // Makes the language the localisation's current one and resets the
    // number and date culture.
    void SetLanguage(const std::string& newLanguage);

    void Start() override;
    void Update(float deltaTime) override;

protected:
    // Loads the device's stored identity; ends with SetLoggedIn(true) a frame later.
    virtual void LoadIdentity();
    void SetIdentity(std::string id, std::string token);
    void SetSyncInProgress(bool value) { syncInProgress = value; }
    void SetDeviceId(std::optional<std::string> value) { deviceId = std::move(value); }
    // Whether the game runs in the engine's editor, where the preference
    // mirror is not trusted on its own.
    virtual bool RunningInEditor() const { return false; }
    using RegisterDone =
        std::function<void(const std::optional<std::string>& userId, const std::optional<std::string>& authToken)>;
    // Registers the device with the cloud-save back end: through the data
    // manager (and its cloud-save client); no data manager answers nothing.
    virtual void RegisterDevice(const std::string& pushToken, RegisterDone done);
    // Adds the game user to the signed-in network account.
    virtual void AddGameToNetworkUser(const std::string& gameUserId, const std::string& authToken);
    // Saves the running game (local file, then the upload) before it is left
    // for another identity; done is called once, at once when nothing runs.
    virtual void SaveRunningGame(std::function<void(bool local, bool remote)> done);
    // Registers the sign-in providers ("KAZ", "Email", and with cloud save
    // "Google Play Games" and "Facebook"; one registered before is kept) and
    // subscribes to their reports.
    void initializeAuthMethods();
    // The provider of a registry key; null when this build has none for it
    // (it is then not registered).
    virtual std::shared_ptr<SocialAuthProvider> CreateAuthProvider(const std::string& key);
    // The common report handler of the providers: key is the provider that reported.
    void onAuthProviderFinished(const std::string& key, bool success);
    // The handler of the network's user change.
    void OnKazUserChanged(const std::shared_ptr<kaz::KazUser>& user, const std::shared_ptr<kaz::KazUser>& oldUser);

private:
    kaz::KazManager* kazManager() const;
    void connectToNetwork();
    void registerGuest(float deltaTime);
    void onRegisterDone(const std::optional<std::string>& id, const std::optional<std::string>& token);
    engine::Routine loadAuthData();
    // Takes the stored mirror's identity (true when there is one).
    bool takeMirror();
    void saveAuthData();
    engine::Routine updateVeskHubMeta();
    engine::Routine checkForOldSavegame(std::shared_ptr<kaz::KazUser> user);
    void adoptAfterSave(std::string id, std::string token);
    engine::Routine afterUserSwitch(engine::OrderedMap<std::string, std::string> providerPrefs);

    bool loggedIn = false;
    bool isGuest = true;
    std::string userId;
    std::string gameAuthToken;
    std::optional<std::string> deviceId;
    std::optional<std::string> advertisingId;
    bool syncInProgress = false;
    bool registrationInProgress = false;
    float timeToRetryRegister = 0;
    // Renewed when the identity changes, so that answers for the old one are dropped.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
    engine::RoutineHandle loadRoutine;
    engine::RoutineHandle metaRoutine;
    engine::RoutineHandle switchRoutine;
    engine::Connection userChangedConnection;
    // The start-up round: every provider's start-up check.
    void startUpChecks();
    // The round is complete or timed out: the network login runs.
    void endSignInRound();
    void checkSignInRoundTimeout();
    double realtime() const;
    SignInRounds signInRounds;
    RewardedVideos videos;
    StorePurchases purchases;
    engine::Connections authProviderConnections;
    kaz::KazManager* connectedNetwork = nullptr;
};

}  // namespace pryl
