/*
 * Fills the achievement popup once, at construction, with the bonus manager's achievements and at
 * most one sign-in provider; afterwards it passes updates on to these entries, and button presses
 * to the platform or popup manager.
 */
#include "game/screens/AchievementOverviewContext.h"

#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "game/QelBonusManager.h"
#include "game/QelGame.h"
#include "game/screens/QelGameContext.h"
#include "platform/PlatformManager.h"

namespace qel::display {

namespace {

// Looked up afresh on each call; null while there is no main instance, so callers test the result.
pryl::PlatformManager* platformManager() {
    auto* main = pryl::PrylMain<>::Instance();
    return main ? main->PlatformManager() : nullptr;
}

}  // namespace

AchievementOverviewContext::AuthProviderAchievementContext::AuthProviderAchievementContext(std::string authMethod)
    : kaz::AuthContext(std::move(authMethod)) {
    if (auto* platform = platformManager()) {
        // Reads the base's AuthMethod because the parameter has already been moved from.
        AchievementIcon = platform->AchievementIcon(AuthMethod.Get());
        LeaderboardIcon = platform->LeaderboardIcon(AuthMethod.Get());
    }
}

void AchievementOverviewContext::AuthProviderAchievementContext::OpenSocialAchievements() {
    if (auto* platform = platformManager()) platform->OnAchievements(AuthMethod.Get());
}

void AchievementOverviewContext::AuthProviderAchievementContext::OpenSocialLeaderboards() {
    if (auto* platform = platformManager()) platform->OnLeaderboards(AuthMethod.Get());
}

AchievementOverviewContext::AchievementOverviewContext(QelGameContext* root) : root(root) {
    // The root's model comes first, the global game second; with neither, the achievement list
    // stays empty.
    QelGame* game = root && root->Model() ? root->Model() : QelGame::Instance();
    if (auto* bonus = game ? game->BonusManager() : nullptr)
        for (const auto& achievement : bonus->GetAchievementsForOverview())
            if (achievement) Achievements.Add(std::make_shared<AchievementOverviewEntryContext>(achievement));

    if (auto* platform = platformManager()) {
        const std::string method = platform->PlatformSpecificAuthMethod();
        // An empty method skips the lookup, and a provider stored as null counts as absent; either
        // way no entry is added.
        if (const auto* provider = method.empty() ? nullptr : platform->AuthProviders.Find(method); provider && *provider)
            AuthProviderList.Add(std::make_shared<AuthProviderAchievementContext>(method));
    }
}

void AchievementOverviewContext::Update(float elapsed) {
    for (size_t i = 0; i < AuthProviderList.size(); ++i) AuthProviderList[i]->Update(elapsed);
    for (size_t i = 0; i < Achievements.size(); ++i) Achievements[i]->Update(elapsed);
}

void AchievementOverviewContext::OnCloseAchievementOverview() {
    auto* popups = root ? root->PopupManager() : nullptr;
    // Without a root, or when the root has no popup manager, the main instance's manager closes
    // the popup; if that is missing too, nothing happens.
    if (!popups)
        if (auto* main = pryl::PrylMain<>::Instance()) popups = main->PopupManager();
    if (popups) popups->ClosePopup(PopupName);
}

}  // namespace qel::display
