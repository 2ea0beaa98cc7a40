/*
 * Fills the example model with two items, one priced and one not, and holds the bodies of its
 * commands.
 */
#include "ExampleContext.h"

#include "engine/Application.h"

namespace qel::host {

ExampleContext::ExampleContext() {
    prices.Set("Wood", 3);
    Items.Add(std::make_shared<Item>("Wood", prices));
    Items.Add(std::make_shared<Item>("Iron", prices));
}

void ExampleContext::Item::sell() {
    // The price is looked up before the count is tested or changed, so a failed lookup leaves both
    // properties as they were.
    const int price = prices.At(Name.Get());
    if (Count.Get() <= 0) return;
    Count.Set(Count.Get() - 1);
    Earned.Set(Earned.Get() + price);
}

void ExampleContext::openWebsite() { engine::Application::OpenURL("https://example.org/"); }

void ExampleContext::quit() { engine::Application::Quit(); }

}  // namespace qel::host
