#pragma once
// The game's scene in the host: the application object "Main" with its popup
// manager, the views of every popup the game opens (each bound where its
// screen model lives), the holder the root screen model is bound to, and the
// game's application object QelMain.
namespace engine {
class Engine;
}
namespace engine::binding {
class Context;
}
namespace qel {
class QelMain;
}

namespace qel::host {

class GameScene {
public:
    explicit GameScene(engine::Engine& engine);

    qel::QelMain& Main() const { return *main; }
    // The root screen model, or null before the game has made it.
    engine::binding::Context* Root() const;

private:
    qel::QelMain* main = nullptr;
};

}  // namespace qel::host
