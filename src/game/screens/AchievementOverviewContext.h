#pragma once
// The achievement list popup "AchievementOverview": one row per achievement
// of the game's bonus manager (made once, in the manager's order) and, when
// the platform has its own games service registered as a sign-in provider,
// one row with that service's achievements and leaderboards buttons.
//
// Made by the root screen model in its Init and ticked by it every frame,
// popup open or not (the popup shows the root's model). Rows are ticked
// after the provider row, so the list follows the stages as they rise.
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/AchievementOverviewEntryContext.h"
#include "network/AuthContext.h"

namespace qel::display {

class QelGameContext;

class AchievementOverviewContext : public pryl::UpdatedContext {
public:
    static constexpr const char* PopupName = "AchievementOverview";

    // The sign-in row of the platform's games service, with the buttons that
    // open the service's own achievements and leaderboards.
    class AuthProviderAchievementContext : public kaz::AuthContext {
    public:
        explicit AuthProviderAchievementContext(std::string authMethod);

        engine::binding::Property<std::optional<std::string>> AchievementIcon{this, "AchievementIcon"};
        engine::binding::Property<std::optional<std::string>> LeaderboardIcon{this, "LeaderboardIcon"};

        engine::binding::Command OpenSocialAchievementsCommand{this, "OpenSocialAchievements",
                                                               [this] { OpenSocialAchievements(); }};
        engine::binding::Command OpenSocialLeaderboardsCommand{this, "OpenSocialLeaderboards",
                                                               [this] { OpenSocialLeaderboards(); }};

        void OpenSocialAchievements();
        void OpenSocialLeaderboards();
    };

    // Lists the achievements of the root's game model (the current game
    // model without a root); none without a game model.
    explicit AchievementOverviewContext(QelGameContext* root);

    engine::binding::Collection<std::shared_ptr<AchievementOverviewEntryContext>> Achievements{this, "Achievements"};
    engine::binding::Collection<std::shared_ptr<AuthProviderAchievementContext>> AuthProviderList{this,
                                                                                                  "AuthProviderList"};

    engine::binding::Command OnCloseAchievementOverviewCommand{this, "OnCloseAchievementOverview",
                                                               [this] { OnCloseAchievementOverview(); }};

    void Update(float elapsed) override;
    void OnCloseAchievementOverview();

private:
    QelGameContext* root;
};

}  // namespace qel::display
