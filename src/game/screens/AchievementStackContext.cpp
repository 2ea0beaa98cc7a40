/*
 * Keeps the list of visible toasts. The game model's signal feeds AddToStack, Update ages and
 * removes toasts, and a tapped toast calls OpenOverview, which empties the list and opens the
 * popup.
 */
#include "game/screens/AchievementStackContext.h"

#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "game/QelGame.h"
#include "game/screens/AchievementOverviewContext.h"
#include "game/screens/QelGameContext.h"

namespace qel::display {

AchievementStackContext::AchievementStackContext(QelGameContext* root) : root(root) {
    // Without a game model nothing is connected, and toasts then come only from direct AddToStack
    // calls.
    if (auto* game = QelGame::Instance())
        achievementConnection =
            game->OnNewAchievement.Connect([this](const QelGame::AchievementPtr& achievement) { AddToStack(achievement); });
}

void AchievementStackContext::AddToStack(const std::shared_ptr<pryl::AchievementDefinition>& achievement) {
    if (!achievement) return;
    Achievements.Add(std::make_shared<AchievementStackElementContext>(achievement, this));
}

void AchievementStackContext::ClearStack() { Achievements.Clear(); }

void AchievementStackContext::Update(float elapsed) {
    for (size_t i = 0; i < Achievements.size(); ++i) Achievements[i]->Update(elapsed);
    // Runs from the back so that a removal does not shift entries still to be checked: with 1 and
    // 2 marked, 2 goes first and 1 keeps its index.
    for (size_t i = Achievements.size(); i-- > 0;)
        if (Achievements[i]->MarkedForDeletion) Achievements.RemoveAt(i);
}

void AchievementStackContext::OpenOverview() {
    ClearStack();
    pryl::PopupManager* popups = root ? root->PopupManager() : nullptr;
    // The main object's popup manager stands in when the root is null or has none. If that fails
    // too, the toasts are already cleared and no popup opens.
    if (!popups)
        if (auto* main = pryl::PrylMain<>::Instance()) popups = main->PopupManager();
    if (!popups) return;
    popups->OpenPopup(AchievementOverviewContext::PopupName, root ? root->AchievementOverview.Get() : nullptr);
}

}  // namespace qel::display
