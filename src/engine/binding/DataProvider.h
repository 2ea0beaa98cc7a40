#pragma once
// A scene component that gives a value to the components bound to it
// (Binding::From): formatters, loaders, small computed flags. It announces
// every new value through ValueChanged; Value gives the current one.
#include <any>

#include "engine/Component.h"
#include "engine/Signal.h"

namespace engine::binding {

class DataProvider : public engine::Component {
public:
    DataProvider() = default;
    // A copy (Clone) has the settings a derived provider copies, no listeners.
    DataProvider(const DataProvider& o) : engine::Component(o) {}

    std::any Value() const { return announcingNothing ? std::any() : CurrentValue(); }
    engine::Signal<> ValueChanged;

protected:
    virtual std::any CurrentValue() const = 0;
    void Announce() { ValueChanged.Emit(); }
    // Announces nothing, then the value: bound views see a change even when
    // the value is the one they have.
    void AnnounceNothingThenValue() {
        announcingNothing = true;
        Announce();
        announcingNothing = false;
        Announce();
    }

private:
    bool announcingNothing = false;
};

}  // namespace engine::binding
