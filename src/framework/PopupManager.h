#pragma once
// Opens and closes popups by name and keeps them stacked, newest on top. A
// name is at most once on the stack: opening an open popup brings it to the
// top and gives it the new screen model.
//
// This is the stack and the models; the scene side (popup definitions, their
// targets and the blocker) is matched by UpdatePopups, which every change of
// the stack calls. Main thread only.
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/OrderedMap.h"
#include "engine/binding/Context.h"

namespace pryl {

class PopupManager : public engine::Component {
public:
    // The names of the open popups, oldest first.
    class PopupStack {
    public:
        // Removes the name's last occurrence, then appends it.
        void Push(const std::string& popup);
        // The newest name, removed; nullopt when empty.
        std::optional<std::string> Pop();
        std::optional<std::string> Peek() const;
        // Removes the name's last occurrence; nothing when absent.
        void Remove(const std::string& popup);
        bool Contains(std::string_view popup) const;
        void Clear() { names.clear(); }
        bool Empty() const { return names.empty(); }
        std::vector<std::string> Names() const { return {names.begin(), names.end()}; }

    private:
        std::list<std::string> names;
    };

    // Opens the popup with a screen model; null keeps the model it had.
    void OpenPopup(const std::string& popup, std::shared_ptr<engine::binding::Context> context);
    void ClosePopup(const std::string& popup);
    void CloseTopPopup();
    void CloseAllPopups();

    // A null name matches an empty stack.
    bool IsTopPopup(const std::optional<std::string>& popup) const;
    bool IsAnyPopup(std::string_view popup) const;
    bool IsStackEmpty() const { return popupStack.Empty(); }
    std::vector<std::string> OpenPopups() const { return popupStack.Names(); }
    // The model the popup was last given, or null.
    std::shared_ptr<engine::binding::Context> PopupContext(std::string_view popup) const;

    // Makes the scene match the stack.
    virtual void UpdatePopups() {}

protected:
    PopupStack popupStack;
    engine::OrderedMap<std::string, std::shared_ptr<engine::binding::Context>> popupContexts;
};

}  // namespace pryl
