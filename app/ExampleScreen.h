#pragma once
// The scene component behind the example screen model: it owns the model and
// counts the frames it is updated in.
#include <memory>

#include "ExampleContext.h"
#include "engine/Component.h"

namespace qel::host {

class ExampleScreen : public engine::Component {
public:
    ExampleContext& Context() { return *context; }
    void Update(float deltaTime) override;

private:
    std::unique_ptr<ExampleContext> context = std::make_unique<ExampleContext>();
};

}  // namespace qel::host
