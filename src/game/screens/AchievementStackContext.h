#pragma once
// The stack of achievement toasts: it listens to the game model's
// OnNewAchievement (a scoped connection: a dropped stack stops listening).
// Least form: the toasts themselves come with the achievement screens; until
// then the stack counts the stages reached while it lived.
#include "engine/Signal.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace qel::display {

class AchievementStackContext : public pryl::UpdatedContext {
public:
    // Listens to the current game model, when there is one.
    AchievementStackContext();

    engine::binding::Property<int> Reached{this, "Reached", 0};

    void Update(float) override {}

private:
    engine::Connection achievementConnection;
};

}  // namespace qel::display
