#include "ScreenChanges.h"

#include <algorithm>
#include <cstdint>

#include "ContextWalk.h"
#include "ModelView.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Numerics.h"
#include "engine/binding/Context.h"
#include "framework/PopupManager.h"

namespace qel::host {

namespace {

using engine::binding::Context;
using engine::binding::Member;
using engine::binding::MemberKind;

std::vector<std::string> OpenPopupNames() {
    std::vector<std::string> names;
    for (const auto* manager : pryl::PopupManager::LiveManagers())
        for (auto& name : manager->OpenPopups()) names.push_back(std::move(name));
    return names;
}

// A value as a line of text shows it: texts translated and cut short.
std::string Short(const Member& member) {
    if (member.Kind() == MemberKind::Collection) return std::to_string(member.Count()) + " rows";
    if (const Context* child = member.ChildContext()) {
        std::string text = child->TypeName();
        text.insert(0, 1, '(');
        text.push_back(')');
        return text;
    }
    const engine::Json value = member.Inspect(0);
    if (value.is_null()) return "none";
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number()) return engine::num::FormatInvariant(engine::num::RoundHalfEven(value.get<double>(), 2));
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if (!text.empty()) text = engine::Localization::Instance().Translate(text).value_or(text);
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return "\"" + text + "\"";
    }
    return value.is_array() ? std::to_string(value.size()) + " items" : "(changed)";
}

// What identifies a value for telling whether it changed: scalars by value,
// models by identity, lists by length.
std::string Signature(const Member& member) {
    if (member.Kind() == MemberKind::Command) return "";
    if (member.Kind() == MemberKind::Collection) return std::to_string(member.Count());
    if (const Context* child = member.ChildContext()) return std::to_string(reinterpret_cast<std::uintptr_t>(child));
    return member.Inspect(0).dump();
}

}  // namespace

ScreenChanges::ScreenChanges() : popupsBefore(OpenPopupNames()) {}

void ScreenChanges::Watch(Context* base, const std::string& path) {
    WalkContexts(base, path, [this](const Context& at, const std::string& atPath) {
        // Met before under another path: its first path names it.
        if (!watched.insert(&at).second) return false;
        std::string prefix = atPath.starts_with('.') ? atPath.substr(1) : atPath;
        if (!prefix.empty()) prefix += ".";
        // A value set and set back within the tap (a pulse, a refresh to the same value) is no change.
        for (const Member* member : at.Members())
            if (member->Kind() != MemberKind::Command) initial.emplace(member, Signature(*member));
        // The walk hands out what it found read-only; listening changes nothing in the model.
        connections += const_cast<Context&>(at).Changed.Connect(
            [this, prefix](const Member& member) { record(member, prefix + member.Name()); });
        return true;
    });
}

void ScreenChanges::record(const Member& member, const std::string& path) {
    if (stopped) return;
    auto it = std::find_if(changes.begin(), changes.end(), [&](const Change& c) { return c.Path == path; });
    if (it == changes.end()) {
        const auto before = initial.find(&member);
        changes.push_back({path, "", "", before == initial.end() ? std::string("?") : before->second});
        it = changes.end() - 1;
    }
    it->Value = Short(member);
    it->Signature = Signature(member);
}

void ScreenChanges::Stop() {
    if (stopped) return;
    stopped = true;
    connections.Clear();
    const auto after = OpenPopupNames();
    for (const auto& name : after)
        if (std::find(popupsBefore.begin(), popupsBefore.end(), name) == popupsBefore.end()) opened.push_back(name);
    for (const auto& name : popupsBefore)
        if (std::find(after.begin(), after.end(), name) == after.end()) closed.push_back(name);
    std::erase_if(changes, [](const Change& c) { return c.Signature == c.Initial; });
    // What a player reads first; what only the drawing uses after it.
    std::stable_partition(changes.begin(), changes.end(), [](const Change& c) {
        return !ModelView::Cosmetic(c.Path.substr(c.Path.rfind('.') + 1));
    });
    initial.clear();
}

std::vector<std::string> ScreenChanges::ChangedPaths() const {
    std::vector<std::string> paths;
    for (const auto& c : changes) paths.push_back(c.Path);
    return paths;
}

std::string ScreenChanges::Summary(std::size_t most) const {
    std::string text;
    auto part = [&text](const std::string& item) { text += (text.empty() ? "" : "; ") + item; };
    if (!opened.empty()) {
        std::string names;
        for (const auto& n : opened) names += (names.empty() ? "" : ", ") + n;
        part("opened " + names);
    }
    if (!closed.empty()) {
        std::string names;
        for (const auto& n : closed) names += (names.empty() ? "" : ", ") + n;
        part("closed " + names);
    }
    if (!changes.empty()) {
        std::string values;
        for (std::size_t i = 0; i < changes.size() && i < most; ++i)
            values += (i ? ", " : "") + changes[i].Path + " -> " + changes[i].Value;
        if (changes.size() > most) values += " (+" + std::to_string(changes.size() - most) + " more)";
        part("changed: " + values);
    }
    return text;
}

}  // namespace qel::host
