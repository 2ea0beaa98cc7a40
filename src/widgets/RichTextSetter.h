#pragma once
// Puts a bound text on the rich-text label of its object: as it is, or as a
// localisation key translated (the key itself when there is no translation),
// at once or typed out character by character. A language switch translates
// (and types) the current value again.
//
// Typing cuts the text into chunks: each visible character, with the white
// space before it riding along, and each markup tag whole. Every chunk shows
// half-transparent, then opaque half a character time later; the text still
// to come is laid out transparent from the first step on, so lines do not
// reflow. The whole text stands after chunks x SecondsPerCharacter.
#include <string>
#include <vector>

#include "engine/Tween.h"
#include "engine/binding/ValueSetter.h"
#include "widgets/TextTemplates.h"

namespace engine {
class TextLabel;
}

namespace pryl {

class RichTextSetter : public engine::binding::ValueSetter<std::string> {
public:
    TextTemplates::TextTypes TextType = TextTemplates::TextTypes::Regular;
    bool IsLocaKey = false;
    // 0 or less shows texts at once.
    float SecondsPerCharacter = 0;

    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

    // Binds Data again, so the value is read anew.
    void ForceUpdate();

    // The chunks a text is typed in.
    static std::vector<std::string> TypingChunks(const std::string& text);
    // What the label shows at typing step s of these chunks.
    static std::string TypingStep(const std::vector<std::string>& chunks, int step);

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const std::string& text) override;

private:
    engine::TextLabel* label();
    void stopTyping();

    std::string currentLanguage;
    std::string currentValue;
    engine::TweenHandle typing;
    std::vector<std::string> chunks;
    int step = 0;
};

}  // namespace pryl
