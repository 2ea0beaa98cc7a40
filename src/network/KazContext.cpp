/*
 * Builds the network hub's model and keeps its tabs, popups and per-frame state in step with the
 * network user. The constructor creates the tab models and connects to the network and platform
 * managers; SetKazUser then rebuilds what depends on the user, and Update fills in news that was
 * not ready earlier. Most tab changes pass through showAvailableTab, which demands a ready network
 * with a user. Callbacks that use the hub hold a weak reference to its life token and do nothing
 * once it has expired.
 */
#include "network/KazContext.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "framework/AppManagers.h"
#include "framework/Constants.h"
#include "framework/GameContext.h"
#include "framework/GenericConfirmPopupContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/PrylMain.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazCampaignPayloads.h"
#include "framework/kaz/KazManager.h"
#include "framework/kaz/KazUser.h"
#include "platform/PlatformManager.h"

namespace kaz {

namespace {

constexpr const char* SocialLinksAsset = "SocialLinks";
constexpr const char* SocialLinksKey = "kaz";
constexpr const char* GenericName = pryl::GenericPopupContext::PopupName;

// Without the constants instance the key reads as unset, so the hub can be built before the
// settings exist.
std::optional<std::string> remoteString(const char* key) {
    if (!pryl::Constants::HasInstance()) return std::nullopt;
    return pryl::Constants::Instance().GetRemoteString(key, false, true);
}

bool remoteBool(const char* key) {
    return pryl::Constants::HasInstance() && pryl::Constants::Instance().GetRemoteBool(key, false, false);
}

// The "kaz" links of the resource; none (with a note in the log) when it is
// missing or not of the expected form. Entries that are not links are skipped.
std::vector<SocialLink> readSocialLinks() {
    std::vector<SocialLink> links;
    const auto text = engine::Assets::LoadText(SocialLinksAsset);
    if (!text) {
        engine::Log::Info("KazContext: no SocialLinks resource, the hub shows no social links");
        return links;
    }
    std::string reason;
    // The text is parsed without an exception on bad input: a failure comes back as an empty
    // result with the reason filled in.
    const auto json = engine::json::Parse(*text, &reason);
    if (!json || !json->is_object()) {
        engine::Log::Warning("KazContext: SocialLinks is not a JSON object: " + reason);
        return links;
    }
    const auto list = json->find(SocialLinksKey);
    // A resource without the "kaz" list is a valid case and gives no links and no warning.
    if (list == json->end() || !list->is_array()) return links;
    for (const auto& entry : *list) {
        // The try is inside the loop, so one malformed entry costs only itself: of three entries
        // with a bad second one, two links remain.
        try {
            links.push_back(engine::json::FromJson<SocialLink>(entry));
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("KazContext: a social link is skipped: ") + e.what());
        }
    }
    return links;
}

}  // namespace

// Registers the two functions through which the framework makes and updates the hub, so it handles
// the hub only as a general binding context. It must run before the framework first asks for a
// hub.
void KazContext::InstallHubModels() {
    auto& hooks = pryl::GameContext::Network();
    hooks.MakeHub = [](const std::shared_ptr<KazUser>& user) -> std::shared_ptr<engine::binding::Context> {
        return std::make_shared<KazContext>(user);
    };
    hooks.SetHubUser = [](engine::binding::Context& hub, const std::shared_ptr<KazUser>& user) {
        // A context of another type is left alone, as the cast then gives null.
        if (auto* kaz = dynamic_cast<KazContext*>(&hub)) kaz->SetKazUser(user);
    };
}

KazContext::KazContext(std::shared_ptr<KazUser> user) {
    GamesTabAvaible = true;
    AuthOverview = std::make_shared<KazAuthsContext>(link());
    // Noted before the user is moved away on the next line, after which the pointer is empty.
    const bool hadUser = user != nullptr;
    SetKazUser(std::move(user));

    // No popup manager yet: a tab that is not available shows nothing here.
    if (remoteString("GamePrefix") == std::optional<std::string>("brask")) showTab(GameSettingsDisplayed);
    else if (hadUser) openAuth();

    EmailAuth = std::make_shared<KazEmailContext>(link());

    // Handlers capture this as a bare pointer, so each keeps a weak copy of the token and tests it
    // before touching a member.
    std::weak_ptr<int> life = alive;
    if (auto* network = pryl::AppKazManager()) {
        connections += network->OnKazUserChanged.Connect(
            [this, life](const std::shared_ptr<KazUser>& changed, const std::shared_ptr<KazUser>&) {
                if (!life.expired()) SetKazUser(changed);
            });
        // Campaigns may not exist yet at this point; News then stays empty and Update creates it
        // later.
        if (auto* campaigns = network->Campaigns())
            News = std::make_shared<KazNewsCollectionContext>(*campaigns, link());
    }
    for (const auto& social : readSocialLinks()) Socials.Add(std::make_shared<SocialLinkContext>(social));
    if (auto* platform = pryl::AppPlatformManager())
        connections += platform->OnNewerSaveGamesAvailable.Connect([this, life] {
            if (life.expired()) return;
            // A newer save brings the hub up on the accounts tab, where the player can act on it;
            // the popup is opened before the tab is chosen.
            openKaz();
            openAuth();
        });
    GamesTabAvaible = true;
}

KazContext::~KazContext() = default;

pryl::PopupManager* KazContext::HubPopupManager() const {
    auto* manager = PopupManager.Get();
    if (!manager) return nullptr;
    // The scene may have dropped the manager since the hand-over.
    const auto live = pryl::PopupManager::LiveManagers();
    // Only the address is compared, and the stored pointer is not followed, so a manager that has
    // been destroyed is not touched. Use this method rather than the property wherever a popup is
    // opened or closed.
    return std::find(live.begin(), live.end(), manager) != live.end() ? manager : nullptr;
}

void KazContext::SetKazUser(std::shared_ptr<KazUser> user) {
    kazUser = std::move(user);
    engine::Log::Info("KazUserChanged " + (kazUser ? kazUser->id : std::string()));
    // A null user clears the stored one but leaves the tab models in place, so views bound to them
    // keep their last content.
    if (!kazUser) return;
    engine::Log::Info("KazUserChanged not null");
    // The games model is made once, for the first user, and kept; the saves and VIP models are
    // made anew on each call with a user.
    if (!GameOverview.Get()) GameOverview = std::make_shared<KazGamesContext>(kazUser);
    SaveGames = std::make_shared<KazSavesContext>(kazUser, link());
    VipOverview = std::make_shared<KazVIPContext>(kazUser, link());
}

// ---- tabs -----------------------------------------------------------------------------------

void KazContext::showTab(engine::binding::Property<bool>& tab) {
    // All five flags are cleared before one is set, so at most one tab is displayed. A new tab has
    // to be added to this list, or it would stay visible beside another.
    for (auto* flag : {&GameSettingsDisplayed, &AuthDisplayed, &GamesDisplayed, &VipDisplayed, &NewsDisplayed})
        flag->Set(false);
    tab = true;
}

// When the network is not usable the current tab stays as it is and a message is opened instead.
void KazContext::showAvailableTab(engine::binding::Property<bool>& tab) {
    auto* network = pryl::AppKazManager();
    if (network && network->KazIsReady() && network->KazUser()) {
        showTab(tab);
        return;
    }
    showMessage("KazNotAvailableTitle", "KazNotAvailableText");
}

void KazContext::openAuth() {
    // Only taps made while the tab is already displayed count, so the tap that first opens it does
    // not. If FacebookRowTapCount were 5, the sixth counted tap would add the row despite the
    // remote switch; with the switch off, the first counted tap is enough.
    if (AuthDisplayed) {
        ++authTapCount;
        if ((authTapCount > FacebookRowTapCount || !remoteBool("DisableFacebookAuthAndroid")) && AuthOverview.Get())
            AuthOverview.Get()->AddFacebookAuthProvider();
    }
    showAvailableTab(AuthDisplayed);
}

void KazContext::openNews() {
    showAvailableTab(NewsDisplayed);
    // Without the tab on display nothing was read, so neither the time nor the news model changes.
    if (!NewsDisplayed) return;
    // The time comes from the campaigns' own clock, so it can be compared with their start times.
    // It is flushed at once so that it survives a sudden end of the game.
    engine::Settings::Main().SetString(KazNews::VESKHUB_NEWS_TIME_READ, std::to_string(KazCampaign::Now()));
    engine::Settings::Main().Flush();
    if (auto news = News.Get()) news->OnNewsOpened();
}

// ---- popups -------------------------------------------------------------------------------------

void KazContext::showMessage(const std::string& title, const std::string& text) {
    auto* popups = HubPopupManager();
    if (!popups) return;  // before the hand-over nothing can be shown
    popups->OpenPopup(GenericName, std::make_shared<pryl::GenericPopupContext>(popups, title, text));
}

void KazContext::closeAllPopups() {
    if (auto* popups = HubPopupManager()) popups->CloseAllPopups();
}

void KazContext::openKaz() {
    // The hub popup itself belongs to the application's popup manager, while messages and
    // confirmations go through the manager handed to the hub.
    if (auto* popups = pryl::AppPopupManager()) popups->OpenPopup(PopupName, nullptr);
}

void KazContext::closeKaz() {
    if (auto* popups = pryl::AppPopupManager()) popups->ClosePopup(PopupName);
}

// ---- account deletion and a fresh save ------------------------------------------------------------

void KazContext::openDeletion() {
    auto* popups = HubPopupManager();
    if (!popups) return;
    // The hub passes itself as the popup's model, so the typed word and CanDelete are shared with
    // it. The lock gives null instead of throwing when no shared pointer owns the hub.
    popups->OpenPopup(DeletionPopupName, weak_from_this().lock());
}

void KazContext::deleteKazUser() {
    // The confirmation word is the guard of an act that cannot be undone: a
    // tap without it (the view's button enabled or not) sends nothing.
    CanDelete = deletionConfirmed();
    // The word is checked again at the tap because the value set by Update may be a frame old.
    if (!CanDelete) {
        engine::Log::Warning("KazContext: account deletion without the confirmation word is ignored");
        return;
    }
    auto* network = pryl::AppKazManager();
    // Without a network user the manager would never answer.
    if (!network || !network->KazUser()) {
        showMessage("KazError", "EmailErrorUnhandled");
        return;
    }
    std::weak_ptr<int> life = alive;
    // The answer may come after the hub has gone, hence the life test before any member is used. A
    // failure leaves the confirmation popup open, so the player can try again.
    network->DeleteKazAccount([this, life](bool success) {
        if (life.expired()) return;
        if (!success) {
            showMessage("KazError", "EmailErrorUnhandled");
            return;
        }
        // Looked up again here, since the manager may have changed or gone while the request was
        // running.
        auto* popups = HubPopupManager();
        if (!popups) return;
        popups->ClosePopup(DeletionPopupName);
        // The account is gone: closing the confirmation ends the game.
        popups->OpenPopup(GenericName, std::make_shared<pryl::GenericPopupContext>(
                                           popups, "KazAccountDeletionConfirmedTitle",
                                           "KazAccountDeletionConfirmedText",
                                           [](bool) { engine::Application::Quit(); }));
    });
}

void KazContext::newSavegame() {
    auto* popups = HubPopupManager();
    if (!popups) return;
    std::weak_ptr<int> life = alive;
    popups->OpenPopup(pryl::GenericConfirmPopupContext::PopupName,
                      std::make_shared<pryl::GenericConfirmPopupContext>(
                          popups, "KazNewSaveTitle", "KazNewSaveText", [this, life](bool confirmed) {
                              // The order matters to the condition: a refusal ends the callback
                              // first, and an expired hub starts no new save.
                              if (!confirmed || life.expired()) return;
                              // The hub is closed before the new user is forced, so it is not left
                              // open over the fresh start.
                              closeKaz();
                              if (auto* platform = pryl::AppPlatformManager()) platform->ForceNewUser("", "");
                          }));
}

// ---- support mail ---------------------------------------------------------------------------------

void KazContext::SendEmailToSupport(const std::string& subjectText, const std::string& bodyText,
                                    const std::optional<std::string>& email) {
    std::string recipient;
    // A given address is used as it is, even when empty; the configured one, and then the default,
    // apply only when none is given.
    if (email) {
        recipient = *email;
    } else {
        const auto configured =
            pryl::Constants::HasInstance() ? pryl::Constants::Instance().Get(pryl::Constants::Type::SupportMail)
                                           : std::optional<std::string>();
        recipient = configured && !configured->empty() ? *configured : DefaultSupportMail;
    }
    std::string body = bodyText;
    // The texts carry "<br>" for line breaks, but a mail draft is plain text: "a<br>b" becomes two
    // lines.
    engine::ReplaceAll(body, "<br>", "\n");
    body += "\n" + std::string(48, '-') + "\n";
    // The id is added below the separator so that support can find the account; without a user it
    // is left blank.
    body += "KazUserId: " + (kazUser ? kazUser->id : std::string()) + "\n";
    // The address is escaped too, so nothing in it can add parts to the draft.
    std::string to = engine::Application::PercentEncode(recipient);
    // The separator of the address is put back after the escaping: "a?b@c" becomes "a%3Fb@c". A
    // literal "%40" in the input has already become "%2540" and is not touched.
    engine::ReplaceAll(to, "%40", "@");
    engine::Application::OpenURL("mailto:" + to + "?body=" + engine::Application::PercentEncode(body) +
                                 "&subject=" + engine::Application::PercentEncode(subjectText));
}

bool KazContext::deletionConfirmed() const {
    // Without a translation the key itself is the word to type, so deletion stays possible in a
    // language that lacks the entry. The comparison is exact: case and spaces count.
    const auto word = engine::Localization::Instance().Translate("KazAccountDeleteConfirmation");
    return DeletionConfirmation.Get() == word.value_or("KazAccountDeleteConfirmation");
}

// ---- per frame --------------------------------------------------------------------------------------

void KazContext::Update(float elapsed) {
    // Worked out each frame, so the button follows the typing and also a change of language.
    CanDelete = deletionConfirmed();

    auto* network = pryl::AppKazManager();
    // Tried each frame until the campaigns exist. A model made here gets its first Update in the
    // next frame, as the other branch is skipped now.
    if (!News.Get() && network && network->Campaigns()) {
        News = std::make_shared<KazNewsCollectionContext>(*network->Campaigns(), link());
        engine::Log::Error("New News found");
    } else if (auto news = News.Get()) {
        news->Update(elapsed);
    }

    const auto email = EmailAuth.Get();
    // The indicator covers both an e-mail sync and a save in progress; a hub without the e-mail
    // model depends on the save alone.
    IsLoading = (email && email->SyncInProgress) || SaveInProgress;
}

}  // namespace kaz
