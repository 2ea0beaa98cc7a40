#include "game/screens/AchievementStackContext.h"

#include "game/QelGame.h"

namespace qel::display {

AchievementStackContext::AchievementStackContext() {
    if (auto* game = QelGame::Instance())
        achievementConnection = game->OnNewAchievement.Connect([this](const QelGame::AchievementPtr&) { Reached = Reached + 1; });
}

}  // namespace qel::display
