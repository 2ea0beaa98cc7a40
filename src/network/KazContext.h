#pragma once
// The hub: the popup "KAZ", the player's window onto the network. Five tabs
// (game settings, accounts with the e-mail screens and the cloud-save slots,
// games, VIP, news; at most one shown), the network's social links, account
// deletion, a fresh save and the support mail.
//
// The framework's root makes the hub through GameContext::Network(), which
// InstallHubModels fills (the network manager does it when it sets up), and
// hands it every logged-in user. The hub also follows the network manager's
// user changes itself, and opens on the accounts tab when the platform
// manager says newer saves exist.
//
// The hub has a popup manager of its own (handed over by PopupManagerSetter)
// for what opens inside it: messages, the deletion confirmation, the e-mail
// popups. The hub popup itself opens on the application's popup manager.
// Until the hub's manager is there, what would open on it is not shown.
//
// Its Update must run once per frame while the hub popup is shown (the
// popup's view ticks it). Always held by a shared_ptr (make it with
// std::make_shared): popups it opens show it as their model.
#include <memory>
#include <optional>
#include <string>

#include "engine/Signal.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/PopupManager.h"
#include "framework/UpdatedContext.h"
#include "network/KazAuthsContext.h"
#include "network/KazEmailContext.h"
#include "network/KazGamesContext.h"
#include "network/KazHubLink.h"
#include "network/KazNewsCollectionContext.h"
#include "network/KazSavesContext.h"
#include "network/KazVIPContext.h"
#include "network/SocialLinkContext.h"

namespace kaz {

struct KazUser;

class KazContext : public pryl::UpdatedContext, public std::enable_shared_from_this<KazContext> {
public:
    static constexpr const char* PopupName = "KAZ";
    static constexpr const char* DeletionPopupName = "KazAccountDeletion";
    // Tap on the shown accounts tab after which the social row is added even
    // when it is disabled remotely (the twelfth).
    static constexpr int FacebookRowTapCount = 11;
    // The mail of the support when neither the caller nor "SupportMail" names one.
    static constexpr const char* DefaultSupportMail = "support@tembric.com";

    // Puts the hub into the framework root's network hooks (MakeHub,
    // SetHubUser); the running promotions' hook is left as it is.
    static void InstallHubModels();

    // user may be null.
    explicit KazContext(std::shared_ptr<KazUser> user);
    ~KazContext() override;

    engine::binding::Property<std::shared_ptr<KazGamesContext>> GameOverview{this, "GameOverview"};
    engine::binding::Property<std::shared_ptr<KazAuthsContext>> AuthOverview{this, "AuthOverview"};
    engine::binding::Property<std::shared_ptr<KazSavesContext>> SaveGames{this, "SaveGames"};
    engine::binding::Property<std::shared_ptr<KazEmailContext>> EmailAuth{this, "EmailAuth"};
    engine::binding::Property<std::shared_ptr<KazVIPContext>> VipOverview{this, "VipOverview"};
    engine::binding::Property<bool> IsLoading{this, "IsLoading", false};
    engine::binding::Property<bool> SaveInProgress{this, "SaveInProgress", false};
    engine::binding::Property<bool> GameSettingsDisplayed{this, "GameSettingsDisplayed", false};
    engine::binding::Property<bool> AuthDisplayed{this, "AuthDisplayed", false};
    engine::binding::Property<bool> GamesDisplayed{this, "GamesDisplayed", false};
    engine::binding::Property<bool> VipDisplayed{this, "VipDisplayed", false};
    engine::binding::Property<bool> NewsDisplayed{this, "NewsDisplayed", false};
    // Typed into the deletion popup by the player.
    engine::binding::Property<std::string> DeletionConfirmation{this, "DeletionConfirmation"};
    engine::binding::Property<bool> CanDelete{this, "CanDelete", false};
    engine::binding::Collection<std::shared_ptr<SocialLinkContext>> Socials{this, "Socials"};
    engine::binding::Property<std::shared_ptr<KazNewsCollectionContext>> News{this, "News"};
    engine::binding::Property<bool> GamesTabAvaible{this, "GamesTabAvaible", true};
    // The hub's own popup manager (set by PopupManagerSetter; not owned).
    engine::binding::Property<pryl::PopupManager*> PopupManager{this, "PopupManager", nullptr};

    engine::binding::Command OpenGameSettings{this, "OpenGameSettings", [this] { showTab(GameSettingsDisplayed); }};
    engine::binding::Command OpenAuth{this, "OpenAuth", [this] { openAuth(); }};
    engine::binding::Command OpenGames{this, "OpenGames", [this] { showAvailableTab(GamesDisplayed); }};
    engine::binding::Command OpenVip{this, "OpenVip", [this] { showAvailableTab(VipDisplayed); }};
    engine::binding::Command OpenNews{this, "OpenNews", [this] { openNews(); }};
    engine::binding::Command OnOpenDeleteKazUser{this, "OnOpenDeleteKazUser", [this] { openDeletion(); }};
    engine::binding::Command OnDeleteKazUser{this, "OnDeleteKazUser", [this] { deleteKazUser(); }};
    engine::binding::Command OnNewSavegame{this, "OnNewSavegame", [this] { newSavegame(); }};
    engine::binding::Command CloseAllPopups{this, "CloseAllPopups", [this] { closeAllPopups(); }};
    engine::binding::Command OpenKaz{this, "OpenKaz", [this] { openKaz(); }};
    engine::binding::Command CloseKaz{this, "CloseKaz", [this] { closeKaz(); }};
    engine::binding::Command SearchForGoogle{this, "SearchForGoogle", [] {}};

    const std::shared_ptr<KazUser>& User() const { return kazUser; }
    int AuthTapCount() const { return authTapCount; }
    // The hub's popup manager while it is alive; null before the hand-over.
    pryl::PopupManager* HubPopupManager() const;

    void SetKazUser(std::shared_ptr<KazUser> user);
    // A mail draft to the support: email, else "SupportMail", else the
    // built-in address; the body ("<br>" as line breaks) ends with a line of
    // 48 "-" and the network user's id.
    void SendEmailToSupport(const std::string& subjectText, const std::string& bodyText,
                            const std::optional<std::string>& email);
    void Update(float elapsed) override;

private:
    KazHubLink link() { return KazHubLink{this, alive}; }
    void showTab(engine::binding::Property<bool>& tab);
    // The tab when the network is ready with a user; else the "not available" message.
    void showAvailableTab(engine::binding::Property<bool>& tab);
    void openAuth();
    void openNews();
    void openDeletion();
    void deleteKazUser();
    // DeletionConfirmation is the localized confirmation word, case included.
    bool deletionConfirmed() const;
    void newSavegame();
    void closeAllPopups();
    void openKaz();
    void closeKaz();
    void showMessage(const std::string& title, const std::string& text);

    std::shared_ptr<KazUser> kazUser;
    int authTapCount = 0;
    // Children and answers hold it weakly: they outlive the hub harmlessly.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    engine::Connections connections;
};

}  // namespace kaz
