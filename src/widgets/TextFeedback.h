#pragma once
// A rising floating text for each new bound text model (a manual tap's "+1"),
// from `pool`.
#include <memory>

#include "engine/binding/ValueSetter.h"
#include "widgets/TextFeedbackContext.h"

namespace pryl {

class TextPool;

class TextFeedback : public engine::binding::ValueSetter<std::shared_ptr<TextFeedbackContext>> {
public:
    TextPool* pool = nullptr;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const std::shared_ptr<TextFeedbackContext>& text) override;
};

}  // namespace pryl
