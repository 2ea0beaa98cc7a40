/*
 * Listens to a context's Changed signal and stores each change as text, which ValuesOf filters by
 * member name.
 */
#include "engine/binding/NotificationLog.h"

#include "engine/Json.h"

namespace engine::binding {

NotificationLog::NotificationLog(Context& ctx) {
    connection = ctx.Changed.Connect([this](const Member& m) {
        // At depth 0 a context value is logged without its members.
        Json v = m.Inspect(0);
        entries.push_back(m.Name() + "=" + (v.is_string() ? v.get<std::string>() : json::Dump(v)));
    });
}

std::vector<std::string> NotificationLog::ValuesOf(const std::string& member) const {
    std::vector<std::string> out;
    // The "=" keeps "Gold" from matching "GoldRate=5".
    std::string prefix = member + "=";
    for (const auto& e : entries)
        if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(prefix.size()));
    return out;
}

}  // namespace engine::binding
