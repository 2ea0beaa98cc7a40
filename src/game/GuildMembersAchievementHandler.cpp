/*
 * Measures guild size by counting characters above LOCKED; null entries are skipped, and a save
 * without characters measures 0, not nullopt.
 */
#include "game/GuildMembersAchievementHandler.h"

#include "game/Character.h"
#include "game/QelGameSave.h"

namespace qel {

std::optional<double> GuildMembersAchievementHandler::measure(const QelGameSave& save) const {
    int unlocked = 0;
    for (const auto& [id, character] : save.Characters)
        if (character && character->Level != CharacterLevel::LOCKED) ++unlocked;
    return static_cast<double>(unlocked);
}

}  // namespace qel
