#pragma once
// The scene's text style templates. They serve while a scene is edited: in
// the running game their canvas is switched off when the component starts,
// with the warning "TemplateCanvas is active!". Styles are not copied onto
// labels at run time.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/OrderedMap.h"

namespace engine {
class TextLabel;
}

namespace pryl {

class TextTemplates : public engine::Component {
public:
    enum class TextTypes { Custom = 0, Regular = 10, Condensed = 20, Button = 30, Header = 40, SubHeader = 50 };

    std::vector<engine::TextLabel*> Templates;

    // The live instance, or null.
    static TextTemplates* Instance() { return instance; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // True for one of the templates, and when the scene has no templates.
    static bool IsTemplate(const engine::TextLabel* label);
    engine::TextLabel* GetTemplateByType(TextTypes type) const;

private:
    friend struct TextTemplatesReset;
    static TextTemplates* instance;
    engine::OrderedMap<TextTypes, engine::TextLabel*> byType;
};

}  // namespace pryl
