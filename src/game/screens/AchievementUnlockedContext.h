#pragma once
// A single-achievement popup model: the reached stage's medal, name and
// effect under the heading "AchievementUnlocked". The toasts of the
// achievement stack took its place; no screen opens it.
#include <memory>
#include <string>

#include "engine/binding/Property.h"
#include "framework/AchievementDefinition.h"
#include "framework/UpdatedContext.h"

namespace qel::display {

class AchievementUnlockedContext : public pryl::UpdatedContext {
public:
    explicit AchievementUnlockedContext(const std::shared_ptr<pryl::AchievementDefinition>& achievement);

    engine::binding::Property<std::string> AchievementUnlockedText{this, "AchievementUnlockedText", "AchievementUnlocked"};
    engine::binding::Property<std::string> AchievementName{this, "AchievementName"};
    engine::binding::Property<std::string> Icon{this, "Icon"};
    engine::binding::Property<std::string> FrameImage{this, "FrameImage"};
    engine::binding::Property<std::string> Description{this, "Description"};

    void Update(float) override {}
};

}  // namespace qel::display
