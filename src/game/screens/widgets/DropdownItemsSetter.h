#pragma once
// Fills a drop-down with the translations of a bound list of text keys (the
// key itself when it has none) and selects the entry StartValue names (a
// whole number; 0 when it is not one). With IsLanguage the selected entry is
// the save's language when the list has it.
#include "engine/Component.h"
#include "engine/binding/Binding.h"
#include "engine/binding/BindingWatch.h"

namespace engine {
class Dropdown;
namespace binding {
class ContextHolder;
}
}  // namespace engine

namespace qel::display {

class DropdownItemsSetter : public engine::Component {
public:
    DropdownItemsSetter() = default;
    DropdownItemsSetter(const DropdownItemsSetter& o)
        : Component(o),
          Data(o.Data),
          Target(o.Target),
          GameContextHolder(o.GameContextHolder),
          StartValue(o.StartValue),
          IsLanguage(o.IsLanguage) {}

    // The list of keys.
    engine::binding::Binding Data;
    // The drop-down; the one on this object when unset.
    engine::Dropdown* Target = nullptr;
    engine::binding::ContextHolder* GameContextHolder = nullptr;
    engine::binding::Binding StartValue;
    bool IsLanguage = false;

    void Start() override;
    void OnDestroy() override;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

private:
    void refresh();

    engine::binding::BindingWatch items;
    engine::binding::BindingWatch start;
};

}  // namespace qel::display
