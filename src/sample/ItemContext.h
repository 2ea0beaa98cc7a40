#pragma once
// One premium item of the sample's screen: how many the player holds, its
// price in "Premium", and buying and using one or three. Ticked by the root
// screen model.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"

namespace pryl {
struct TransactionDefinition;
}

namespace pryl::demo {

class ItemContext : public engine::binding::Context {
public:
    static constexpr const char* PremiumItem = "Premium";
    static constexpr const char* RandomLootItem = "RandomLoot";

    engine::binding::Property<std::string> ItemName{this, "ItemName", std::string()};
    engine::binding::Property<std::int32_t> ItemCount{this, "ItemCount", 0};
    // The cost of one item; the threefold operations check it too.
    engine::binding::Property<std::int32_t> PremiumPrice{this, "PremiumPrice", 0};
    engine::binding::Property<bool> EnoughPremium{this, "EnoughPremium", false};
    engine::binding::Command OnBuyItem{this, "OnBuyItem", [this] { buy(1); }};
    engine::binding::Command OnBuyItemX3{this, "OnBuyItemX3", [this] { buy(3); }};
    engine::binding::Command OnUseItem{this, "OnUseItem", [this] { useOne(); }};
    engine::binding::Command OnUseItemX3{this, "OnUseItemX3", [this] { useThree(); }};

    explicit ItemContext(std::string itemName);

    void Update(float elapsed);

private:
    bool enoughPremium() const;
    void buy(std::int32_t amount);
    void useOne();
    void useThree();
    // Executes the item's transaction; a missing definition is logged.
    void execute(bool buy, bool consume, std::int32_t amount);
    void randomUse(bool buy);

    std::shared_ptr<TransactionDefinition> transaction;
};

}  // namespace pryl::demo
