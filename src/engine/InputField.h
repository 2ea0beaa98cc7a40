#pragma once
// A text input field. With the password content type the label shows the
// text masked; ForceLabelUpdate redraws the label after a change of type.
#include <string>

#include "engine/Component.h"

namespace engine {

class InputField : public Component {
public:
    enum class ContentType { Standard, Password };

    std::string Text;
    ContentType Type = ContentType::Standard;

    // What the label shows: the text, or one "*" per character when masked.
    const std::string& Shown() const { return shown; }
    void ForceLabelUpdate() {
        shown = Type == ContentType::Password ? std::string(Text.size(), '*') : Text;
        ++labelUpdates;
    }
    int LabelUpdates() const { return labelUpdates; }

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

private:
    std::string shown;
    int labelUpdates = 0;
};

}  // namespace engine
