/*
 * Keeps a static pointer to the component that woke last and answers template lookups through it.
 * Awake sets the pointer before Start switches off the canvas above.
 */
#include "widgets/TextTemplates.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"

namespace pryl {

TextTemplates* TextTemplates::instance = nullptr;

// A friend of the class, so it can clear the private pointer.
struct TextTemplatesReset {
    static void Reset() { TextTemplates::instance = nullptr; }
};

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
const bool registeredTextTemplatesReset = engine::ResetRegistry::Add("TextTemplates", &TextTemplatesReset::Reset);
}  // namespace

void TextTemplates::Awake() { instance = this; }

void TextTemplates::Start() {
    auto* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas) return;
    engine::Log::Warning("TemplateCanvas is active!");
    canvas->gameObject().SetActive(false);
}

void TextTemplates::OnDestroy() {
    // A later instance that has taken over stays in place.
    if (instance == this) instance = nullptr;
}

bool TextTemplates::IsTemplate(const engine::TextLabel* label) {
    if (!instance) return true;
    return std::find(instance->Templates.begin(), instance->Templates.end(), label) != instance->Templates.end();
}

engine::TextLabel* TextTemplates::GetTemplateByType(TextTypes type) const {
    const auto* found = byType.Find(type);
    return found ? *found : nullptr;
}

}  // namespace pryl
