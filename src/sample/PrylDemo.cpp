/*
 * Connects the framework's start-up hooks to the sample: one creates the game model, the next
 * wraps it in the root screen model. OnInitGameModel has to run before OnInitGameContext, because
 * the context is given whatever Model() finds in Game at that moment.
 */
#include "sample/PrylDemo.h"

#include "framework/PrylMainGameImpl.h"

#include "framework/ResourceDefinition.h"
#include "sample/DemoGame.h"
#include "sample/PrylDemoContext.h"

#ifndef PRYL_DEMO_ASSETS
#define PRYL_DEMO_ASSETS "src/sample/assets"
#endif

namespace pryl::demo {

std::filesystem::path PrylDemo::DefaultAssetsDir() { return PRYL_DEMO_ASSETS; }

void PrylDemo::OnInitGameModel() { Game = std::make_shared<DemoGame>(); }

void PrylDemo::OnInitGameContext() { SetGameContext(std::make_shared<PrylDemoContext>(Model())); }

std::shared_ptr<ResourceDefinition> PrylDemo::GetResourceDefinition(const std::string& /*id*/) {
    return std::make_shared<ResourceDefinition>();
}

std::shared_ptr<DemoGame> PrylDemo::Model() const { return std::dynamic_pointer_cast<DemoGame>(Game); }

std::shared_ptr<PrylDemoContext> PrylDemo::Root() const {
    return std::dynamic_pointer_cast<PrylDemoContext>(GameContext());
}

}  // namespace pryl::demo

// The header declares this instantiation extern, so the program needs its one definition here to
// link.
template class pryl::PrylMain<pryl::demo::DemoSave>;
