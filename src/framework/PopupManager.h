#pragma once
// Opens and closes popups by name and keeps them stacked, newest on top. A
// name is at most once on the stack: opening an open popup brings it to the
// top and gives it the new screen model.
//
// Each popup is a definition of the scene (PopupsDefinitions): its view is a
// scene object whose binding holder (ContextHolder) gets the popup's screen
// model. UpdatePopups, which every change of the stack calls, makes the scene
// match the stack: the views of open popups are active (or, with UseOffset,
// centred), the others off (or parked at 10000, 10000), and the blocker shows
// behind open popups that ask for it. Several managers can live at once (the
// network hub has its own); LiveManagers lists them for the host's view.
//
// A popup model that waits for the player's answer (PopupCallbackContext) is
// not replaced: a second model for that popup waits and comes in, on top,
// once the first has left the stack, so no caller's callback is lost.
//
// Popups with UseExistingContext show the model found at their path from the
// binding holder on the manager's own scene object. The manager follows that
// path: when the scene puts another model there, the popup shows the new one
// (a model the scene has dropped is never shown or kept). Main thread only.
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/OrderedMap.h"
#include "engine/Signal.h"
#include "engine/binding/Context.h"
#include "framework/PopupDefinition.h"

namespace engine {
class GameObject;
}
namespace engine::binding {
class ContextHolder;
}

namespace pryl {

using ContextHolder = engine::binding::ContextHolder;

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

    PopupManager();
    ~PopupManager() override;

    // ---- scene settings ------------------------------------------------------
    // Shown behind open popups whose definition asks for it; may be unset.
    engine::GameObject* DefaultBlocker = nullptr;
    std::vector<PopupDefinition> PopupsDefinitions;

    // ---- operations ----------------------------------------------------------
    // Opens the popup with a screen model; null keeps the model it had. An
    // unknown name is logged and changes nothing.
    void OpenPopup(const std::string& popup, std::shared_ptr<engine::binding::Context> context);
    // Closing a popup that is not open only logs.
    void ClosePopup(const std::string& popup);
    void CloseTopPopup();
    void CloseAllPopups();

    // A null name matches an empty stack.
    bool IsTopPopup(const std::optional<std::string>& popup) const;
    bool IsAnyPopup(std::string_view popup) const;
    bool IsStackEmpty() const { return popupStack.Empty(); }

    // Makes the scene match the stack.
    virtual void UpdatePopups();

    // Raised with each popup that has left the stack (closed by name, as the
    // top one or with all the others), after the scene matches the stack. A
    // popup model that must react however it is closed listens here.
    engine::Signal<const std::string&> PopupClosed;

    // ---- read-only views (host, tests) ---------------------------------------
    // The open popups, oldest first (the last is on top).
    std::vector<std::string> OpenPopups() const { return popupStack.Names(); }
    // The model the popup shows (the last one it was given, or its view's), or
    // null.
    std::shared_ptr<engine::binding::Context> PopupContext(std::string_view popup) const;
    // The popup's definition, or null for an unknown name.
    const PopupDefinition* FindDefinition(std::string_view popup) const;
    // Models waiting for the popup to be free.
    std::size_t WaitingCount(std::string_view popup) const;
    // Every popup manager alive, oldest first.
    static std::vector<PopupManager*> LiveManagers();

protected:
    PopupStack popupStack;

private:
    // A model found in the scene for a popup with UseExistingContext, and the
    // subscriptions that follow its path.
    struct ExistingContext {
        std::shared_ptr<engine::binding::Context> Model;
        engine::Connections Watch;
    };

    void show(const PopupDefinition& definition, std::shared_ptr<engine::binding::Context> model);
    std::shared_ptr<engine::binding::Context> existingContext(const PopupDefinition& definition);
    void resolveExisting(const std::string& popup, const std::string& path);
    void admitWaiting();
    // PopupClosed for each of them that is not on the stack now, in order.
    void announceClosed(const std::vector<std::string>& popups);
    ContextHolder* targetHolder(const PopupDefinition& definition) const;

    // The model each popup was last given (by its caller or from the scene).
    engine::OrderedMap<std::string, std::shared_ptr<engine::binding::Context>> popupContexts;
    engine::OrderedMap<std::string, std::shared_ptr<ExistingContext>> contextCache;
    engine::OrderedMap<std::string, std::deque<std::shared_ptr<engine::binding::Context>>> waiting;
};

}  // namespace pryl
