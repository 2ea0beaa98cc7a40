#pragma once
// Tells taps from swipes on the primary pointer and names what a tap hit. A
// release more than 1 pixel from the press and more than 0.1 s of game time
// after it is a swipe; anything else is a click, with the path of the object
// under the press ("/Canvas/Shop/BuyButton"): the topmost interface element,
// else what the world's ray through the pointer hits. The map's full-screen
// catcher ("MapController") is no element, so a tap on the map reaches the
// world below it. Works only while both events have listeners.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Signal.h"
#include "widgets/SwipeData.h"

namespace engine {
class GameObject;
}

namespace pryl {

class InputTracker : public engine::Component {
public:
    engine::Signal<engine::Vector2, std::optional<std::string>> OnClick;
    engine::Signal<const SwipeData&> OnSwipe;

    void Update(float deltaTime) override;

    // "/" and the names from the scene root down to the object.
    static std::string PathOf(const engine::GameObject& object);

private:
    engine::Vector2 pressPosition;
    double pressTime = 0;
    engine::GameObject* pressed = nullptr;
};

}  // namespace pryl
