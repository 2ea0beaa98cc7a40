#pragma once
// The root screen model of the running game, in the least form the game
// needs until its screens come: the tutorial, the shop holder's tutorial
// gates and the coin count. The screens (world map, zones, offline popup,
// ...) are added to it with their own models.
//
// Until the offline-earnings popup exists, income held back during an
// absence is paid out at once, times 1, on the next frame: otherwise it
// would stay pending and saving would stay refused. Pending income whose
// "Money" is 0 or less is dropped, as the popup would.
//
// Instance() names the root made last; it is set before Init builds the
// children, which reach the root through it.
#include <memory>

#include "engine/binding/Property.h"
#include "framework/GameContext.h"
#include "game/screens/ShopInventoryHolderContext.h"
#include "game/screens/TutorialContext.h"

namespace qel {
class QelGame;
}

namespace qel::display {

class QelGameContext : public pryl::GameContext {
public:
    explicit QelGameContext(QelGame& game);
    ~QelGameContext() override;

    static QelGameContext* Instance();
    QelGame* Model() const { return model; }

    engine::binding::Property<std::shared_ptr<TutorialContext>> Tutorial{this, "Tutorial"};
    engine::binding::Property<std::shared_ptr<ShopInventoryHolderContext>> ShopHolder{this, "ShopHolder"};
    // The main world's coins, for a glance at the running game.
    engine::binding::Property<double> Money{this, "Money", 0.0};

    // The tutorial has reached FTUE_FINISHED.
    bool IsTutorialFinished() const;
    // Builds the children from the game root's save.
    void Init();
    void Update(float elapsed) override;

private:
    QelGame* model;
};

}  // namespace qel::display
