#pragma once
// One descriptive pair of a cloud-save slot (as the game last sent it).
#include <string>
#include <utility>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace kaz {

class KazSaveMetaContext : public pryl::UpdatedContext {
public:
    KazSaveMetaContext(std::string key, std::string value) {
        Key = std::move(key);
        Value = std::move(value);
    }

    engine::binding::Property<std::string> Key{this, "Key"};
    engine::binding::Property<std::string> Value{this, "Value"};

    void Update(float) override {}
};

}  // namespace kaz
