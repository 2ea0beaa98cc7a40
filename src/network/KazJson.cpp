#include "network/KazJson.h"

namespace kaz::json {

engine::Json::const_iterator FindMember(const engine::Json& object, std::string_view name) {
    auto exact = object.find(std::string(name));
    if (exact != object.end()) return exact;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (engine::EqualsIgnoreCase(it.key(), name)) return it;
    return object.end();
}

}  // namespace kaz::json
