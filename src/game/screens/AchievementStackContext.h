#pragma once
// The stack of achievement toasts: every stage the game model reports
// reached (OnNewAchievement) appends a toast, which stays HIDE_TIMER seconds.
// The subscription is a scoped connection to the game model that was current
// when the stack was made (the root makes a new stack in each Init, so a new
// game model after a prestige or save switch gets a new one); a dropped stack
// stops listening.
//
// Ticked by the root screen model every frame.
#include <memory>

#include "engine/Signal.h"
#include "engine/binding/Collection.h"
#include "framework/AchievementDefinition.h"
#include "framework/UpdatedContext.h"
#include "game/screens/AchievementStackElementContext.h"

namespace qel::display {

class QelGameContext;

class AchievementStackContext : public pryl::UpdatedContext {
public:
    // Listens to the current game model, when there is one. root: the root
    // screen model that owns it (its popups, the overview); may be null.
    explicit AchievementStackContext(QelGameContext* root = nullptr);

    engine::binding::Collection<std::shared_ptr<AchievementStackElementContext>> Achievements{this, "Achievements"};

    void AddToStack(const std::shared_ptr<pryl::AchievementDefinition>& achievement);
    void ClearStack();
    // Ages every toast, then removes those shown long enough.
    void Update(float elapsed) override;

    // A toast was tapped: every toast goes and "AchievementOverview" opens
    // with the root's list (the tutorial does not lock it here).
    void OpenOverview();

    // Lives as long as the stack: toasts follow their stack through it.
    std::shared_ptr<AchievementStackContext* const> LifeToken() const { return lifeToken; }

private:
    std::shared_ptr<AchievementStackContext* const> lifeToken = std::make_shared<AchievementStackContext* const>(this);
    QelGameContext* root;
    engine::Connection achievementConnection;
};

}  // namespace qel::display
