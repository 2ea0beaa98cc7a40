#include "game/screens/InventoryContext.h"

#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/QelGameContext.h"

namespace qel::display {

namespace {
std::shared_ptr<pryl::GameSave> saveOf(QelGameContext* root) {
    auto* game = root ? root->Model() : nullptr;
    return game ? game->SaveData() : nullptr;
}
}  // namespace

InventoryContext::InventoryContext(QelGameContext* gameContext)
    : pryl::InventoryContext(saveOf(gameContext)), gameContext(gameContext) {}

InventoryContext::~InventoryContext() = default;

void InventoryContext::Update(float) {}

}  // namespace qel::display
