#pragma once
// The game's scene in the host: the application object "Main" with its popup
// manager, the views of every popup the game opens (each bound where its
// screen model lives), the holder the root screen model is bound to, and the
// game's application object QelMain. The hub "KAZ" has its own popup manager
// for what opens inside it, handed over while the hub is shown; "CrossPromo"
// shows its page in the web view stand-in. The promotions come from the network,
// or from the remote configuration when the host reads it from a file.
namespace engine {
class Engine;
}
namespace engine::binding {
class Context;
}
namespace qel {
class QelMain;
}
namespace pryl {
class PopupManager;
}

namespace qel::host {

class GameScene {
public:
    // remoteConfigPromotions: the promotions (live events among them) come
    // from the remote configuration instead of the network.
    GameScene(engine::Engine& engine, bool remoteConfigPromotions);

    qel::QelMain& Main() const { return *main; }
    // The root screen model, or null before the game has made it.
    engine::binding::Context* Root() const;

private:
    static void addHub(engine::Engine& engine, pryl::PopupManager& popups);

    qel::QelMain* main = nullptr;
};

}  // namespace qel::host
