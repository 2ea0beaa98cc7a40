#pragma once
// One factory row of the sample's screen: its revenue, the price of the next
// level and whether the money covers it. Ticked by the root screen model.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"

namespace pryl::demo {

class DemoGame;

class FactoryContext : public engine::binding::Context {
public:
    engine::binding::Property<double> BaseRevenue{this, "BaseRevenue", 0.0};
    engine::binding::Property<double> FactoryRevenue{this, "FactoryRevenue", 0.0};
    engine::binding::Property<double> UpgradePrice{this, "UpgradePrice", 0.0};
    engine::binding::Property<bool> CanUpgrade{this, "CanUpgrade", false};
    engine::binding::Property<std::string> ClickText{this, "ClickText", std::string()};
    engine::binding::Property<std::int32_t> UpgradeLevel{this, "UpgradeLevel", -1};
    // A tap while the money does not cover the price does nothing.
    engine::binding::Command OnUpgrade{this, "OnUpgrade", [this] { upgrade(); }};

    FactoryContext(std::shared_ptr<DemoGame> model, std::size_t index);

    void Update(float elapsed);

private:
    void upgrade();

    std::shared_ptr<DemoGame> model;
    std::size_t index;
    double lastMoney = -1;
};

}  // namespace pryl::demo
