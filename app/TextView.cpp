#include "TextView.h"

namespace qel::host {

namespace {

constexpr const char* TypeKey = "$type";
constexpr const char* CommandMarker = "<command>";

bool IsContext(const engine::Json& v) { return v.is_object() && v.contains(TypeKey) && v[TypeKey].is_string(); }

bool HasContextElement(const engine::Json& array) {
    for (const auto& e : array)
        if (IsContext(e)) return true;
    return false;
}

void RenderValue(std::string& out, int indent, std::string_view label, const engine::Json& value) {
    out.append(static_cast<size_t>(indent), ' ');
    if (IsContext(value)) {
        if (!label.empty()) out.append(label).append(": ");
        out.append(value[TypeKey].get<std::string>()).push_back('\n');
        for (const auto& [key, member] : value.items())
            if (key != TypeKey) RenderValue(out, indent + 2, key, member);
    } else if (value.is_string() && value.get_ref<const std::string&>() == CommandMarker) {
        out.append(label).append("()\n");
    } else if (value.is_array() && HasContextElement(value)) {
        out.append(label).append(" [").append(std::to_string(value.size())).append("]\n");
        for (size_t i = 0; i < value.size(); ++i) RenderValue(out, indent + 2, std::to_string(i), value[i]);
    } else {
        if (!label.empty()) out.append(label).append(" = ");
        // Replace invalid UTF-8 rather than throwing: a text view must never end the host.
        out.append(value.dump(-1, ' ', false, engine::Json::error_handler_t::replace)).push_back('\n');
    }
}

}  // namespace

std::string TextView::Render(const engine::Json& tree) {
    std::string out;
    RenderValue(out, 0, {}, tree);
    return out;
}

std::string TextView::RenderMember(std::string_view name, const engine::Json& value) {
    std::string out;
    RenderValue(out, 0, name, value);
    return out;
}

}  // namespace qel::host
