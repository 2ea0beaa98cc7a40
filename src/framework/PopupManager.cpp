#include "framework/PopupManager.h"

#include <algorithm>

#include "engine/Log.h"

namespace pryl {

void PopupManager::PopupStack::Push(const std::string& popup) {
    Remove(popup);
    names.push_back(popup);
}

std::optional<std::string> PopupManager::PopupStack::Pop() {
    if (names.empty()) return std::nullopt;
    std::string top = std::move(names.back());
    names.pop_back();
    return top;
}

std::optional<std::string> PopupManager::PopupStack::Peek() const {
    if (names.empty()) return std::nullopt;
    return names.back();
}

void PopupManager::PopupStack::Remove(const std::string& popup) {
    auto it = std::find(names.rbegin(), names.rend(), popup);
    if (it != names.rend()) names.erase(std::next(it).base());
}

bool PopupManager::PopupStack::Contains(std::string_view popup) const {
    return std::find(names.begin(), names.end(), popup) != names.end();
}

void PopupManager::OpenPopup(const std::string& popup, std::shared_ptr<engine::binding::Context> context) {
    if (context) popupContexts.Set(popup, std::move(context));
    popupStack.Push(popup);
    UpdatePopups();
}

void PopupManager::ClosePopup(const std::string& popup) {
    engine::Log::Info("[PopupManager] Closing popup: " + popup);
    popupStack.Remove(popup);
    UpdatePopups();
}

void PopupManager::CloseTopPopup() {
    engine::Log::Info("[PopupManager] Closing top popup");
    popupStack.Pop();
    UpdatePopups();
}

void PopupManager::CloseAllPopups() {
    engine::Log::Info("[PopupManager] Closing all popup");
    popupStack.Clear();
    UpdatePopups();
}

bool PopupManager::IsTopPopup(const std::optional<std::string>& popup) const {
    return popupStack.Peek() == popup;
}

bool PopupManager::IsAnyPopup(std::string_view popup) const { return popupStack.Contains(popup); }

std::shared_ptr<engine::binding::Context> PopupManager::PopupContext(std::string_view popup) const {
    if (const auto* c = popupContexts.Find(popup)) return *c;
    return nullptr;
}

}  // namespace pryl
