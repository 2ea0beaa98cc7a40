#pragma once
// A scene component bound to one value of a screen model: OnValueChanged runs
// with the value when the binding is made and again whenever it changes. The
// component keeps the model alive while bound; binding again or destroying
// the component ends the old binding.
#include <memory>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Signal.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"

namespace engine::binding {

template <class T>
class ValueSetter : public engine::Component {
public:
    // Binds to the property at `path` of `context`. A path that names no
    // property of type T logs a warning and leaves the component unbound.
    void Bind(std::shared_ptr<Context> context, const std::string& path) {
        Unbind();
        if (!context) return;
        auto* property = dynamic_cast<Property<T>*>(context->ResolveMember(path));
        if (!property) {
            engine::Log::Warning("[ValueSetter] no bindable value at " + path);
            return;
        }
        model = std::move(context);
        bound = property;
        connection = property->Owner()->Changed.Connect([this](const Member& member) {
            if (&member == bound) OnValueChanged(bound->Get());
        });
        OnValueChanged(bound->Get());
    }
    void Unbind() {
        connection.Disconnect();
        bound = nullptr;
        model.reset();
    }
    bool IsBound() const { return bound != nullptr; }

    void OnDestroy() override { Unbind(); }

protected:
    virtual void OnValueChanged(const T& value) = 0;

private:
    std::shared_ptr<Context> model;
    Property<T>* bound = nullptr;
    engine::Connection connection;
};

}  // namespace engine::binding
