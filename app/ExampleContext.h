#pragma once
// A small screen model to try the host with before the game is plugged in
// (`qel --example`): a counter, a list of items with their own commands, a
// frame count kept by its scene component, and commands that reach outside
// the app.
#include <memory>
#include <string>

#include "engine/OrderedMap.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"

namespace qel::host {

class ExampleContext : public engine::binding::Context {
public:
    class Item : public engine::binding::Context {
    public:
        Item(std::string name, const engine::OrderedMap<std::string, int>& prices) : prices(prices) {
            Name.Set(std::move(name));
        }
        engine::binding::Property<std::string> Name{this, "Name"};
        engine::binding::Property<int> Count{this, "Count"};
        engine::binding::Command Add{this, "Add", [this] { Count.Set(Count.Get() + 1); }};
        engine::binding::Property<int> Earned{this, "Earned"};
        // Sells one at the price list's price; an item missing from the list
        // fails the tap (a lookup error).
        engine::binding::Command Sell{this, "Sell", [this] { sell(); }};

    private:
        void sell();
        const engine::OrderedMap<std::string, int>& prices;
    };

    ExampleContext();

    engine::binding::Property<std::string> Title{this, "Title", "Example"};
    engine::binding::Property<int> Taps{this, "Taps"};
    engine::binding::Property<long long> Frames{this, "Frames"};
    engine::binding::Collection<std::shared_ptr<Item>> Items{this, "Items"};
    engine::binding::Command Tap{this, "Tap", [this] { Taps.Set(Taps.Get() + 1); }};
    engine::binding::Command OpenWebsite{this, "OpenWebsite", [] { openWebsite(); }};
    engine::binding::Command Quit{this, "Quit", [] { quit(); }};

private:
    // Wood has a price, Iron has none.
    engine::OrderedMap<std::string, int> prices;

    static void openWebsite();
    static void quit();
};

}  // namespace qel::host
