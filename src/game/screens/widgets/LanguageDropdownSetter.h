#pragma once
// The options' language drop-down: choosing an entry makes its language the
// game's (the options model, the save and the platform).
#include "engine/Component.h"
#include "engine/Signal.h"

namespace engine {
class Dropdown;
namespace binding {
class ContextHolder;
}
}  // namespace engine

namespace qel::display {

class LanguageDropdownSetter : public engine::Component {
public:
    // The holder of the root game screen model.
    engine::binding::ContextHolder* GameContextHolder = nullptr;

    void Start() override;
    void ChangeLanguage();

    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<LanguageDropdownSetter>();
        copy->GameContextHolder = GameContextHolder;
        return copy;
    }

private:
    engine::Connection changed;
};

}  // namespace qel::display
