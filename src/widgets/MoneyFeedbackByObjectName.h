#pragma once
// Coins of a bound resource model that fly to a target found by name: the
// first ancestor named TargetParentName (this object included) holds the
// target as its child TargetObjectName, and the target's text pool gives the
// coins. Found once, the target and its pool are kept; until then each change
// looks again. Each change flies 3 or 4 coins, each showing the resource.
#include <memory>
#include <string>

#include "engine/binding/ValueSetter.h"
#include "framework/UpdatedContext.h"
#include "widgets/FeedbackRandom.h"

namespace engine {
class GameObject;
}

namespace pryl {

class TextPool;

class MoneyFeedbackByObjectName : public engine::binding::ValueSetter<std::shared_ptr<UpdatedContext>> {
public:
    TextPool* Pool = nullptr;
    engine::GameObject* TargetTransform = nullptr;
    std::string TargetObjectName = "SellTarget";
    std::string TargetParentName = "ZonesHolder";
    FeedbackRandom Random;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const std::shared_ptr<UpdatedContext>& resource) override;

private:
    bool findTarget();
};

}  // namespace pryl
