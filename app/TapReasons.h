#pragma once
// Why a tap on the game's screen would not act, as the screen models know it:
// the node is locked, the purchase costs more than the player has, the quest
// is not complete, the manual factory is still running, the prestige is not
// open yet (the tutorial, too few buildings, the event world), or the
// tutorial waits for another tap. Empty when nothing stands in the way.
#include <string>
#include <vector>

namespace engine::binding {
class Context;
}
namespace qel::display {
class QelGameContext;
}

namespace qel::host {

class TapReasons {
public:
    static std::string Why(const display::QelGameContext& root, const engine::binding::Context& owner,
                           const std::string& command, const std::string& path);
    // What the player should know about changes a tap made (a map fade shows
    // its layer only after it); empty when nothing.
    static std::string AfterTap(const std::vector<std::string>& changedPaths);
    // Why prestige is not open now; empty when it is.
    static std::string PrestigeLocked(const display::QelGameContext& root);
};

}  // namespace qel::host
