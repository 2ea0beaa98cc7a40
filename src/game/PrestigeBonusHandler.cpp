/*
 * Reads the main world's prestige multiplier from the save on each call and keeps no copy, so a
 * raised value applies at the next query.
 */
#include "game/PrestigeBonusHandler.h"

#include <cmath>

#include "game/QelBonusType.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/World.h"

namespace qel {

PrestigeBonusHandler::PrestigeBonusHandler(QelGame* game, const QelGameSave* saveData)
    : game(game), saveData(saveData) {
    type = &QelBonusType::Prestige;
    subtype = "Money";
    EffectType = "Money";
}

double PrestigeBonusHandler::GetMultiplierByResource(const std::string& resource) {
    // The save given at construction wins; the game's is asked for only without it.
    const QelGameSave* save = saveData ? saveData : game ? game->SaveData().get() : nullptr;
    if (resource != EffectType || !save) return 1;
    const auto* world = save->Worlds.Find(QelGame::MainWorld);
    // The slot can exist and still hold a null world.
    if (!world || !*world) return 1;
    const double multiplier = (*world)->PrestigeMultiplier;
    // 1.5 passes unchanged, while 0, -2 or NaN becomes 1.
    return std::isfinite(multiplier) && multiplier > 0 ? multiplier : 1.0;
}

double PrestigeBonusHandler::GetMultiplierBySubtype(const std::string& currency) {
    return currency == EffectType ? GetMultiplierByResource(currency) : 1.0;
}

}  // namespace qel
