#pragma once
// One toast of the achievement stack: the reached stage's row, filled once
// when the stage is reached and not refreshed after. Its tick only ages it;
// after HIDE_TIMER seconds it is marked and its stack removes it.
//
// Tapping a toast clears the stack and opens the achievement list. The toast
// keeps itself alive for the whole command: clearing the stack drops the
// last owner of the toast being tapped.
#include <memory>

#include "engine/binding/Command.h"
#include "game/screens/AchievementOverviewEntryContext.h"

namespace qel::display {

class AchievementStackContext;

class AchievementStackElementContext : public AchievementOverviewEntryContext,
                                       public std::enable_shared_from_this<AchievementStackElementContext> {
public:
    static constexpr float HIDE_TIMER = 4.0f;

    // `stack`: the owning stack, followed weakly (a view may keep a toast
    // after the root has made a new stack).
    AchievementStackElementContext(std::shared_ptr<pryl::AchievementDefinition> achievement,
                                   AchievementStackContext* stack);

    bool MarkedForDeletion = false;

    engine::binding::Command OnClickCommand{this, "OnClick", [this] { OnClick(); }};

    // Ages the toast; marks it once it has been shown HIDE_TIMER seconds.
    void Update(float elapsed) override;
    void OnClick();

    float ShownFor() const { return time; }

private:
    float time = 0;
    std::weak_ptr<AchievementStackContext* const> stack;
};

}  // namespace qel::display
