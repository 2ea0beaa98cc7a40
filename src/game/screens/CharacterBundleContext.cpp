#include "game/screens/CharacterBundleContext.h"

#include <utility>

namespace qel::display {

CharacterBundleContext::CharacterBundleContext(std::string icon) { Icon = std::move(icon); }

}  // namespace qel::display
