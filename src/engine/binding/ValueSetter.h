#pragma once
// A scene component bound to one value of a screen model: OnValueChanged runs
// with the value when the binding is made and again whenever it changes.
//
// Two ways to bind: Bind(model, path) binds at once to a property of a model
// given directly; or the scene sets Data (a path, a constant or a provider)
// and the setter binds at Start, a path then resolving in the model of the
// nearest context holder and following it (BindingWatch). The component
// keeps the model alive while bound; binding again or destroying the
// component ends the old binding. Values convert as ValueConvert.h says;
// contexts are handed over as the type the setter asks for (null when the
// value is another kind of model, or none).
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/binding/Binding.h"
#include "engine/binding/BindingWatch.h"
#include "engine/binding/Context.h"
#include "engine/binding/ValueConvert.h"

namespace engine::binding {

namespace detail {
template <class T>
struct SharedContextType : std::false_type {};
template <class C>
struct SharedContextType<std::shared_ptr<C>> : std::is_base_of<Context, C> {
    using Model = C;
};
}  // namespace detail

// The value of a watch as T; nullopt when it cannot be read as one.
template <class T>
std::optional<T> ReadAs(const BindingWatch& watch) {
    if constexpr (detail::SharedContextType<T>::value) {
        return std::dynamic_pointer_cast<typename detail::SharedContextType<T>::Model>(watch.ContextValue());
    } else {
        return As<T>(watch.Value());
    }
}

template <class T>
class ValueSetter : public engine::Component {
public:
    ValueSetter() = default;
    // A copy has the settings, not the binding.
    ValueSetter(const ValueSetter& o) : engine::Component(o), Data(o.Data) {}

    // Where the value comes from when the setter binds at Start.
    Binding Data;

    // Binds to the property at `path` of `context`. A path that names no
    // property that reads as T logs a warning and leaves the component unbound.
    void Bind(std::shared_ptr<Context> context, const std::string& path) {
        Unbind();
        if (!context) return;
        Member* m = context->ResolveMember(path);
        bool usable = m && m->Kind() == MemberKind::Property;
        if (usable && !detail::SharedContextType<T>::value) usable = As<T>(m->Value()).has_value();
        if (!usable) {
            engine::Log::Warning("[ValueSetter] no bindable value at " + path);
            return;
        }
        follow();
        watch.Watch(std::move(context), Binding::At(path));
        changed();
    }
    // Binds as the scene's Data does: a path in the nearest holder's model.
    void Bind(Binding binding) {
        Unbind();
        follow();
        watch.Watch(*this, std::move(binding));
        changed();
    }
    void Unbind() { watch.Stop(); }
    bool IsBound() const { return watch.Watching(); }

    void Start() override {
        if (!IsBound() && Data.IsSet()) Bind(Data);
    }
    void OnDestroy() override { Unbind(); }

protected:
    virtual void OnValueChanged(const T& value) = 0;
    // The bound value now, when there is one that reads as T.
    std::optional<T> CurrentValue() const { return watch.Resolved() ? ReadAs<T>(watch) : std::nullopt; }
    // Runs OnValueChanged again with the current value.
    void Refresh() { changed(); }
    const BindingWatch& Watch() const { return watch; }

private:
    void follow() {
        watch.Replaced = [this] { changed(); };
        watch.ElementsChanged = nullptr;
    }
    void changed() {
        if (!watch.Resolved()) return;
        if (auto v = ReadAs<T>(watch)) OnValueChanged(*v);
        else OnValueChanged(T{});
    }

    BindingWatch watch;
};

}  // namespace engine::binding
