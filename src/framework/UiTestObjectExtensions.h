#pragma once
// For automated interface tests: reads a bound value of the screen model that
// a scene object's binding holder holds. The property is looked for in the
// model itself and in the models it holds, at most two levels down (nested
// properties and collection elements), in declaration order. No game code
// calls it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"
#include "framework/ContextHolder.h"

namespace pryl {

namespace detail {
engine::binding::Member* FindBoundProperty(engine::binding::Context& context, std::string_view name, int depth);
}

class UiTestObjectExtensions {
public:
    template <class T>
    static std::optional<T> GetContextProperty(const engine::GameObject& testObject, std::string_view propertyName) {
        auto* holder = testObject.GetComponent<ContextHolder>();
        if (!holder || !holder->Context()) return std::nullopt;
        auto* property = dynamic_cast<engine::binding::Property<T>*>(
            detail::FindBoundProperty(*holder->Context(), propertyName, 2));
        if (!property) return std::nullopt;
        return property->Get();
    }
};

}  // namespace pryl
