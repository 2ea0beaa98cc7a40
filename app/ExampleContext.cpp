#include "ExampleContext.h"

#include "engine/Application.h"

namespace qel::host {

ExampleContext::ExampleContext() {
    Items.Add(std::make_shared<Item>("Wood"));
    Items.Add(std::make_shared<Item>("Iron"));
}

void ExampleContext::openWebsite() { engine::Application::OpenURL("https://example.org/"); }

void ExampleContext::quit() { engine::Application::Quit(); }

}  // namespace qel::host
