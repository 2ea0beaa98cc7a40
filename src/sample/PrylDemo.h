#pragma once
// The sample game's application object: the framework's start-up over
// DemoSave, with DemoGame as the game model and PrylDemoContext as the root
// screen model. A scene holds it instead of the game's application object;
// the sample ships its own assets (its configuration and economy).
#include <filesystem>
#include <memory>
#include <string>

#include "framework/PrylMainGame.h"
#include "sample/DemoSave.h"

extern template class pryl::PrylMain<pryl::demo::DemoSave>;

namespace pryl::demo {

class DemoGame;
class PrylDemoContext;

class PrylDemo : public pryl::PrylMain<DemoSave> {
public:
    // The sample's text assets as built (src/sample/assets).
    static std::filesystem::path DefaultAssetsDir();

    void OnInitGameModel() override;
    void OnInitGameContext() override;
    // Every id has an empty display record.
    std::shared_ptr<ResourceDefinition> GetResourceDefinition(const std::string& id) override;
    void PurchaseFeedbackFunction(const TransactionDefinition&) override {}

    // The current game model and root screen model, or null.
    std::shared_ptr<DemoGame> Model() const;
    std::shared_ptr<PrylDemoContext> Root() const;
};

}  // namespace pryl::demo
