#pragma once
// Records the change notifications of one context, in order, as "Name=value".
#include <string>
#include <vector>

#include "engine/binding/Context.h"

namespace engine::binding {

class NotificationLog {
public:
    explicit NotificationLog(Context& ctx);
    const std::vector<std::string>& Entries() const { return entries; }
    // Only the notifications of one member, as their values.
    std::vector<std::string> ValuesOf(const std::string& member) const;
    void Clear() { entries.clear(); }

private:
    std::vector<std::string> entries;
    Connection connection;
};

}  // namespace engine::binding
