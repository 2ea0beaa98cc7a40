#include "ModelView.h"

#include <array>
#include <string_view>

#include "ContextWalk.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Numerics.h"
#include "engine/binding/Context.h"
#include "framework/PopupManager.h"
#include "widgets/PopupViewHost.h"

namespace qel::host {

namespace {

using engine::binding::Context;
using engine::binding::Member;
using engine::binding::MemberKind;

}  // namespace

bool ModelView::Cosmetic(std::string_view name) {
    static constexpr std::array<std::string_view, 14> parts{"Image", "Icon", "Offset", "Anim", "Highlight", "Feedback",
                                                            "Alpha", "Color", "Blocker", "Position", "Trigger",
                                                            "Sprite", "Sound", "Particle"};
    for (auto part : parts)
        if (name.find(part) != std::string_view::npos) return true;
    return false;
}

namespace {

std::string Translated(const std::string& text) {
    return engine::Localization::Instance().Translate(text).value_or(text);
}

// "Title: Hunter  Level: 2  CanUpgrade"; empty when nothing is worth reading.
std::string Values(const Context& model) {
    std::string text;
    auto add = [&text](const std::string& item) { text += (text.empty() ? "" : "  ") + item; };
    for (const Member* member : model.Members()) {
        if (member->Kind() != MemberKind::Property || member->ChildContext() || ModelView::Cosmetic(member->Name()))
            continue;
        const engine::Json value = member->Inspect(0);
        if (value.is_boolean()) {
            if (value.get<bool>() && (member->Name().starts_with("Can") || member->Name().starts_with("Is")))
                add(member->Name());
        } else if (value.is_number()) {
            const double v = value.get<double>();
            if (v != 0) add(member->Name() + ": " + engine::num::FormatInvariant(engine::num::RoundHalfEven(v, 2)));
        } else if (value.is_string()) {
            const std::string& raw = value.get_ref<const std::string&>();
            if (raw.empty()) continue;
            std::string shown = Translated(raw);
            if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
            add(member->Name() + ": " + shown);
        }
    }
    return text;
}

std::string Commands(const Context& model, const std::string& path) {
    std::string list;
    for (const Member* member : model.Members())
        if (member->Kind() == MemberKind::Command)
            list += (list.empty() ? "" : ", ") + (path.empty() ? "" : path + ".") + member->Name();
    return list;
}

}  // namespace

void ModelView::Render(std::ostringstream& out, const Context& model, const std::string& path,
                       const std::string& indent, int depth, int maxLines) {
    int lines = 0, left = 0;
    WalkContexts(
        &model, path,
        [&](const Context& at, const std::string& walkPath) {
            const std::string atPath = walkPath.starts_with('.') ? walkPath.substr(1) : walkPath;
            const std::string values = Values(at);
            const std::string commands = Commands(at, atPath);
            if (values.empty() && commands.empty()) return true;
            if (lines >= maxLines) {
                ++left;
                return true;
            }
            ++lines;
            out << indent;
            if (atPath != path) out << atPath.substr(path.empty() ? 0 : path.size() + 1) << ": ";
            out << (values.empty() ? "" : values) << (values.empty() || commands.empty() ? "" : "  ");
            if (!commands.empty()) out << "(tap " << commands << ")";
            out << "\n";
            return true;
        },
        depth);
    if (left > 0) out << indent << "(+" << left << " more: show " << (path.empty() ? "" : path) << ")\n";
}

std::string ModelView::Screen(const std::string& title, const Context* root) {
    if (!root) return "";
    std::ostringstream out;
    out << "== " << title << " ==\n";
    Render(out, *root, "", "  ");
    RenderPopups(out);
    return out.str();
}

void ModelView::RenderPopups(std::ostringstream& out, const Special& special) {
    std::ostringstream lines;
    int count = 0;
    for (const auto* manager : pryl::PopupManager::LiveManagers()) {
        for (const auto& shown : pryl::PopupViewHost::Shown(*manager)) {
            ++count;
            lines << "  " << shown.Name << (shown.OnTop ? " (top)" : "") << "\n";
            if (shown.Context && !(special && special(lines, shown.Name, *shown.Context)))
                Render(lines, *shown.Context, shown.Name, "    ");
        }
    }
    out << (count == 0 ? "Popups: none\n" : "Popups:\n" + lines.str());
}

}  // namespace qel::host
