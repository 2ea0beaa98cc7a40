/*
 * Start works through a fixed order: instantiate, attach, bind, stretch, then hand children over
 * to the scene's parents. Without a template it warns and leaves the scene as it was.
 */
#include "widgets/UIScenePlaceholder.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/binding/ContextHolder.h"

namespace pryl {

namespace {
// A direct child by name; the copy's own children only.
engine::GameObject* childNamed(const engine::GameObject& parent, const std::string& name) {
    // Of several children with the same name the first wins.
    for (engine::GameObject* c : parent.Children())
        if (c->Name() == name) return c;
    return nullptr;
}
}  // namespace

void UIScenePlaceholder::Start() {
    if (!Template) {
        engine::Log::Warning("UIScenePlaceholder on " + gameObject().Name() + " has no template");
        return;
    }
    engine::GameObject& copy = engine().Instantiate(*Template);
    copy.SetParent(&gameObject(), true);
    auto& holder = gameObject().GetOrAddComponent<engine::binding::ContextHolder>();
    if (SceneContextHolder) holder.SetContext(SceneContextHolder->Context());
    if (auto* rect = copy.GetComponent<engine::RectTransform>()) {
        // Anchors in opposite corners with zero offsets make the copy follow this object's size.
        rect->AnchorMin = {0, 0};
        rect->AnchorMax = {1, 1};
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
        copy.LocalScale = {1, 1, 1};
    }
    // Null parents and names the copy lacks are skipped; the rest of the copy stays here.
    for (engine::GameObject* parent : Parents) {
        if (!parent) continue;
        engine::GameObject* source = childNamed(copy, parent->Name());
        if (!source) continue;
        while (!source->Children().empty()) source->Children().back()->SetParent(parent, true);
    }
}

}  // namespace pryl
