/*
 * Keeps a stack of open popup names, the model last given to each, and a queue of models waiting
 * per popup. Opening either shows the model or queues it. Closing changes the stack first, then
 * admits waiting models, then matches the scene, and only then tells listeners, so they see the
 * final state. Popups fed from the scene take their model by walking a binding path, and
 * subscriptions along that path repeat the walk when something on it changes.
 */
#include "framework/PopupManager.h"

#include <algorithm>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "framework/ContextHolder.h"
#include "framework/PopupCallbackContext.h"

namespace pryl {

namespace {

std::vector<PopupManager*>& liveManagers() {
    static std::vector<PopupManager*> managers;
    return managers;
}

// False for a null model and for one that is no PopupCallbackContext, since the cast gives null
// for both; such models can be replaced at any time.
bool awaitsAnswer(const std::shared_ptr<engine::binding::Context>& model) {
    const auto* pending = dynamic_cast<const PopupCallbackContext*>(model.get());
    return pending && pending->AwaitsAnswer();
}

// Where a closed offset popup waits, out of view.
constexpr engine::Vector3 ParkingPosition{10000, 10000, 0};

}  // namespace

// ---- PopupStack ---------------------------------------------------------------

void PopupManager::PopupStack::Push(const std::string& popup) {
    // Removing first keeps each name on the stack once: with A, B open, pushing A gives B, A.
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
    // A reverse iterator's base() points one element further on, so it is advanced before
    // converting. With A, B, C and B to remove, it.base() is C and std::next(it).base() is B.
    if (it != names.rend()) names.erase(std::next(it).base());
}

bool PopupManager::PopupStack::Contains(std::string_view popup) const {
    return std::find(names.begin(), names.end(), popup) != names.end();
}

// ---- PopupManager ---------------------------------------------------------------

PopupManager::PopupManager() { liveManagers().push_back(this); }

PopupManager::~PopupManager() {
    auto& managers = liveManagers();
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
}

std::vector<PopupManager*> PopupManager::LiveManagers() { return liveManagers(); }

void PopupManager::OpenPopup(const std::string& popup, std::shared_ptr<engine::binding::Context> context) {
    const PopupDefinition* found = FindDefinition(popup);
    if (!found) {
        engine::Log::Warning("[PopupManager] popup with name " + popup + " is unknown");
        return;
    }
    // A copy: showing the model runs the view's handlers, which may touch the list.
    const PopupDefinition definition = *found;
    // With UseExistingContext the caller's model is ignored and the scene's is used.
    std::shared_ptr<engine::binding::Context> model =
        definition.UseExistingContext ? existingContext(definition) : std::move(context);

    // A null model skips the queue: it replaces nothing and just brings the popup to the top.
    if (!definition.UseExistingContext && model && popupStack.Contains(popup)) {
        auto shown = PopupContext(popup);
        auto* queue = waiting.Find(popup);
        const bool othersWait = queue && !queue->empty();
        // Reopening with the model already shown is no replacement and goes straight through. The
        // othersWait test keeps the order: even if the shown model has its answer, a newcomer may
        // not overtake those already queued.
        if (shown != model && (awaitsAnswer(shown) || othersWait)) {
            // The open model still owes its caller an answer: this one waits.
            auto& line = waiting.GetOrInsert(popup);
            // The same model is queued once, however often it is opened.
            if (std::find(line.begin(), line.end(), model) == line.end()) {
                line.push_back(std::move(model));
                engine::Log::Info("[PopupManager] " + popup + " waits for an answer; the new one is queued");
            }
            // The popup still comes to the top, with its present model.
            popupStack.Push(popup);
            UpdatePopups();
            return;
        }
    }
    show(definition, std::move(model));
    UpdatePopups();
}

void PopupManager::show(const PopupDefinition& definition, std::shared_ptr<engine::binding::Context> model) {
    if (model) {
        // Recorded before SetContext, so handlers that run there already get the new model from
        // PopupContext.
        popupContexts.Set(definition.Name, model);
        if (ContextHolder* holder = targetHolder(definition))
            holder->SetContext(std::move(model));
        else
            engine::Log::Warning("[PopupManager] popup " + definition.Name +
                                 " has no context holder on its target; it opens with the model it had");
    }
    popupStack.Push(definition.Name);
}

void PopupManager::ClosePopup(const std::string& popup) {
    engine::Log::Info("[PopupManager] Closing popup: " + popup);
    // Read before the removal; afterwards it could not tell a real close from a call for a popup
    // that was not open.
    const bool wasOpen = popupStack.Contains(popup);
    popupStack.Remove(popup);
    admitWaiting();
    UpdatePopups();
    if (wasOpen) announceClosed({popup});
}

void PopupManager::CloseTopPopup() {
    engine::Log::Info("[PopupManager] Closing top popup");
    const auto top = popupStack.Pop();
    admitWaiting();
    UpdatePopups();
    if (top) announceClosed({*top});
}

void PopupManager::CloseAllPopups() {
    engine::Log::Info("[PopupManager] Closing all popup");
    std::vector<std::string> closed = popupStack.Names();
    // Names are oldest first; reversed, the closings are announced from the top popup down.
    std::reverse(closed.begin(), closed.end());
    popupStack.Clear();
    // Waiting models come in even here, so the stack may not be empty after closing all.
    admitWaiting();
    UpdatePopups();
    announceClosed(closed);
}

void PopupManager::announceClosed(const std::vector<std::string>& popups) {
    // A waiting model may have come in under the same name: that popup is open.
    for (const std::string& popup : popups)
        if (!popupStack.Contains(popup)) PopupClosed.Emit(popup);
}

// Opens at most one waiting model per popup in a pass. If A is shown and B, C wait, closing A
// shows B and leaves C queued until B has left the stack.
void PopupManager::admitWaiting() {
    for (const std::string& popup : waiting.Keys()) {
        auto* queue = waiting.Find(popup);
        // Looked up again for each name, because show runs view handlers that may change the
        // queues.
        if (!queue) continue;
        if (!queue->empty() && !popupStack.Contains(popup)) {
            // The model is moved out first, since removing the emptied queue ends the life of what
            // the pointer refers to.
            auto model = std::move(queue->front());
            queue->pop_front();
            if (queue->empty()) waiting.Remove(popup);
            if (const PopupDefinition* found = FindDefinition(popup)) {
                engine::Log::Info("[PopupManager] Opening waiting popup: " + popup);
                const PopupDefinition definition = *found;
                show(definition, std::move(model));
            }
        } else if (queue->empty()) {
            waiting.Remove(popup);
        }
    }
}

bool PopupManager::IsTopPopup(const std::optional<std::string>& popup) const { return popupStack.Peek() == popup; }

bool PopupManager::IsAnyPopup(std::string_view popup) const { return popupStack.Contains(popup); }

void PopupManager::UpdatePopups() {
    // Switched off first, then on again below if at least one visible popup asks for it.
    if (DefaultBlocker) DefaultBlocker->Active = false;
    // Integer halves: a 1125 x 2001 screen gives 562, 1000.
    const engine::Vector3 centre{static_cast<float>(engine::Device::ScreenWidth() / 2),
                                 static_cast<float>(engine::Device::ScreenHeight() / 2), 0};
    for (const PopupDefinition& definition : PopupsDefinitions) {
        if (!definition.Target) continue;
        engine::GameObject& target = *definition.Target;
        const bool open = popupStack.Contains(definition.Name);
        if (definition.UseOffset) {
            target.Active = true;
            target.LocalPosition = open ? centre : ParkingPosition;
        } else {
            target.Active = open;
        }
        // An offset popup is active even when closed, so its position decides: parked at x = 10000
        // it fails the strict comparison, centred at 562 it passes.
        if (target.Active && target.LocalPosition.x < ParkingPosition.x && definition.UseDefaultBlocker && DefaultBlocker)
            DefaultBlocker->Active = true;
    }
}

std::shared_ptr<engine::binding::Context> PopupManager::PopupContext(std::string_view popup) const {
    // A recorded entry wins even if it holds null, and it outlives the closing of the popup.
    if (const auto* model = popupContexts.Find(popup)) return *model;
    if (const PopupDefinition* definition = FindDefinition(popup))
        if (ContextHolder* holder = targetHolder(*definition)) return holder->Context();
    return nullptr;
}

// The first definition with the name wins. The pointer leads into PopupsDefinitions and is invalid
// once that list reallocates, so copy the definition before running handlers.
const PopupDefinition* PopupManager::FindDefinition(std::string_view popup) const {
    for (const PopupDefinition& definition : PopupsDefinitions)
        if (definition.Name == popup) return &definition;
    return nullptr;
}

std::size_t PopupManager::WaitingCount(std::string_view popup) const {
    const auto* queue = waiting.Find(popup);
    return queue ? queue->size() : 0;
}

ContextHolder* PopupManager::targetHolder(const PopupDefinition& definition) const {
    return definition.Target ? definition.Target->GetComponent<ContextHolder>() : nullptr;
}

// ---- models found in the scene ------------------------------------------------------

std::shared_ptr<engine::binding::Context> PopupManager::existingContext(const PopupDefinition& definition) {
    const auto* cached = contextCache.Find(definition.Name);
    // A missing model is looked up again at each opening; one already found is kept current by its
    // subscriptions.
    if (!cached || !(*cached)->Model) resolveExisting(definition.Name, definition.Data.Path);
    auto model = contextCache.At(definition.Name)->Model;
    if (!model)
        engine::Log::Warning("[PopupManager] popup " + definition.Name + " finds no screen model at \"" +
                             definition.Data.Path + "\"; it opens with the model it had");
    return model;
}

void PopupManager::resolveExisting(const std::string& popup, const std::string& path) {
    auto& slot = contextCache.GetOrInsert(popup);
    if (!slot) slot = std::make_shared<ExistingContext>();
    // Own a share of the entry, so the rest does not depend on the reference into the map.
    const std::shared_ptr<ExistingContext> entry = slot;

    // Any change along the path finds the model again.
    auto refresh = [this, popup, path] { resolveExisting(popup, path); };
    engine::Connections watch;
    std::shared_ptr<engine::binding::Context> found;
    if (ContextHolder* holder = gameObject().GetComponent<ContextHolder>()) {
        // Connected before the root is read and even if it is null, so a model set later starts a
        // new walk.
        watch += holder->ContextChanged.Connect(refresh);
        std::shared_ptr<engine::binding::Context> root = holder->Context();
        engine::binding::Context* at = root.get();
        const auto segments = path.empty() ? std::vector<std::string>{} : engine::Split(path, '.');
        for (std::size_t i = 0; at && i < segments.size();) {
            const std::string segment = segments[i++];
            std::string step = segment;
            const engine::binding::Member* member = at->FindMember(segment);
            // A collection takes the next segment as well: for "Shops.2.Detail" with Shops a
            // collection, the steps are "Shops.2" and "Detail", while the watch is on "Shops".
            if (member && member->Kind() == engine::binding::MemberKind::Collection && i < segments.size())
                step += "." + segments[i++];
            // Watched before the step is resolved, so a member that leads nowhere yet still
            // triggers a new walk when it changes.
            watch += at->Changed.Connect([segment, refresh](const engine::binding::Member& changed) {
                if (changed.Name() == segment) refresh();
            });
            at = at->ResolveContext(step);
        }
        // Shares the ownership of the scene's root model, which holds it.
        if (at) found = std::shared_ptr<engine::binding::Context>(root, at);
    }
    // The new subscriptions replace the old ones even when the model is the same, because objects
    // along the path may differ.
    entry->Watch = std::move(watch);
    const auto previous = entry->Model;
    entry->Model = found;
    if (previous == found) return;

    // The popup follows the scene: a dropped model is never shown again.
    const auto* shown = popupContexts.Find(popup);
    // Only a popup showing the previous model is switched over. On the first lookup there is none,
    // and OpenPopup passes the result to show itself.
    if (!shown || !previous || *shown != previous) return;
    // The new model may be null, which clears both the record and the view's holder.
    popupContexts.Set(popup, found);
    if (const PopupDefinition* definition = FindDefinition(popup))
        if (ContextHolder* holder = targetHolder(*definition)) holder->SetContext(found);
}

}  // namespace pryl
