#pragma once
// Any screen model in short, for `look`: one line for the model and one for
// each model below it (to a small depth) that has something to read or tap:
// its texts (translated), numbers and the flags that are on, then the
// commands with their paths.
//
//     Title: Hunter  Level: 2  CanUpgrade  (tap BuildingPopup.OnClose, BuildingPopup.OnVideo)
//     Factories.0: Title: Hunting Lodge  Level: 1  (tap BuildingPopup.Factories.0.Upgrade)
//
// Values a player does not read (images, offsets, animation triggers,
// highlights) are left out; `show PATH` prints everything.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine::binding {
class Context;
}

namespace qel::host {

class ModelView {
public:
    // The value's name says only the view's drawing reads it (images,
    // offsets, animation triggers, highlights, feedback).
    static bool Cosmetic(std::string_view name);
    // `path` is the model's binding path; `indent` starts every line; at
    // most `maxLines` lines, the rest counted.
    static void Render(std::ostringstream& out, const engine::binding::Context& model, const std::string& path,
                       const std::string& indent, int depth = 2, int maxLines = 24);
    // A whole screen: a title line, the root model and the open popups;
    // empty while there is no root model.
    static std::string Screen(const std::string& title, const engine::binding::Context* root);
    // Writes a popup's model its own way; false leaves it to Render.
    using Special = std::function<bool(std::ostringstream&, const std::string& popup, const engine::binding::Context&)>;
    // The open popups of every popup manager, each with its model.
    static void RenderPopups(std::ostringstream& out, const Special& special = {});
};

}  // namespace qel::host
