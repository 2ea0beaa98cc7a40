#include "game/screens/CharacterBundleElementContext.h"

#include <utility>

namespace qel::display {

CharacterBundleElementContext::CharacterBundleElementContext(std::string characterId, bool isNew, bool isDuplicate,
                                                             bool isRankUp, CharacterLevel level) {
    CharacterId = std::move(characterId);
    IsNew = isNew;
    IsDuplicate = isDuplicate;
    IsRankUp = isRankUp;
    Level = static_cast<int>(level);
}

}  // namespace qel::display
