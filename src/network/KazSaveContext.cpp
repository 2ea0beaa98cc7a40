/*
 * Turns one slot record into a bound list row and carries out its load, delete and save commands.
 * The constructor fills the texts once; the commands then run through callbacks that hold copies
 * of the id, the token or the hub link and never the row itself. Load and save both go through
 * saveToCloud and ask the link for the hub again when the answer comes, as the hub may be gone by
 * then. A load ends in the static switchToSlot, which needs no row.
 */
#include "network/KazSaveContext.h"

#include <charconv>
#include <optional>

#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/GenericConfirmPopupContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "framework/SaveSchedule.h"
#include "framework/TextFormat.h"
#include "framework/kaz/KazGame.h"
#include "framework/kaz/KazManager.h"
#include "network/KazContext.h"
#include "platform/PlatformManager.h"

namespace kaz {

namespace {

// May be null; the callers here check it and skip the step that needed it.
pryl::PrylMain<>* app() { return pryl::PrylMain<>::Instance(); }

// Takes the text only when all of it is one decimal integer: from_chars accepts no leading blank
// or plus sign, and the end check refuses anything after the digits. "1700000000" gives that
// number; "1700000000.5", an empty text and a number too large for 64 bits give nothing.
std::optional<std::int64_t> unixSeconds(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

// The running game to the cloud; (false, false) when there is no data manager.
void saveToCloud(std::function<void(bool local, bool remote)> done) {
    auto* data = pryl::AppSaveSchedule();
    if (!data) {
        // Here the answer comes inside the call, so a caller must have its own state set before it
        // calls.
        done(false, false);
        return;
    }
    data->SaveToCloud(std::move(done));
}

}  // namespace

KazSaveContext::KazSaveContext(const KazGame& slot, KazHubLink link) : hub(std::move(link)) {
    id = slot.id.value_or("");
    authToken = slot.authToken.value_or("");
    auto* platform = app() ? app()->PlatformManager() : nullptr;
    // A slot without an id never counts as the running one, even if the platform's user id is
    // empty too.
    IsCurrentSavegame = platform && !id.empty() && platform->UserId() == id;
    if (const auto seconds = unixSeconds(slot.lastlogin)) {
        const auto& culture = pryl::LocaHelper::Culture();
        SaveTime = pryl::TextFormat::FormatDateTime(culture, *seconds, "d") + " " +
                   pryl::TextFormat::FormatDateTime(culture, *seconds, "t");
    } else {
        engine::Log::Warning("KazSaveContext: the slot " + id + " has no readable last login; no time shown");
    }
    for (const auto& [key, value] : slot.meta) Meta.Add(std::make_shared<KazSaveMetaContext>(key, value));
}

pryl::PopupManager* KazSaveContext::hubPopups() const {
    auto* kaz = hub.Get();
    return kaz ? kaz->HubPopupManager() : nullptr;
}

// Static, so a callback that outlives the row can call it with its own copies. The two managers
// are looked up separately: the popups close even when there is no platform manager to switch.
void KazSaveContext::switchToSlot(const std::string& id, const std::string& authToken) {
    if (auto* platform = app() ? app()->PlatformManager() : nullptr) platform->ForceNewUser(id, authToken);
    if (auto* popups = app() ? app()->PopupManager() : nullptr) popups->CloseAllPopups();
}

void KazSaveContext::load() {
    engine::Log::Error("Loading savegame for id " + id);
    if (IsCurrentSavegame) return;
    // The answer may come after this row is gone (a new user record rebuilds
    // the list): it keeps what it needs.
    saveToCloud([link = hub, id = id, token = authToken](bool, bool remote) {
        // Only the cloud result decides: a failed local write together with a good cloud write
        // still switches.
        if (remote) {
            switchToSlot(id, token);
            return;
        }
        // The running game is not in the cloud: switching now would lose it.
        auto* kaz = link.Get();
        auto* popups = kaz ? kaz->HubPopupManager() : nullptr;
        if (!popups) {
            engine::Log::Warning("KazSaveContext: the running game could not be saved to the cloud; the slot " + id +
                                 " is not loaded");
            return;
        }
        // The popup's callback takes its own copies of id and token, because it runs after this
        // lambda has returned.
        popups->OpenPopup(pryl::GenericConfirmPopupContext::PopupName,
                          std::make_shared<pryl::GenericConfirmPopupContext>(
                              popups, "KazLoadUnsavedTitle", "KazLoadUnsavedText", [id, token](bool confirmed) {
                                  if (confirmed) switchToSlot(id, token);
                              }));
    });
}

void KazSaveContext::remove() {
    auto* popups = hubPopups();
    if (!popups) return;
    const bool running = IsCurrentSavegame;
    popups->OpenPopup(pryl::GenericConfirmPopupContext::PopupName,
                      std::make_shared<pryl::GenericConfirmPopupContext>(
                          popups, running ? "KazDeleteCurrentSavegameTitle" : "KazDeleteSavegameTitle",
                          running ? "KazDeleteCurrentSavegameText" : "KazDeleteSavegameText",
                          [id = id](bool confirmed) {
                              if (!confirmed) return;
                              // Only the request is made here; the row stays in the list until the
                              // list is rebuilt.
                              if (auto* network = app() ? app()->KazManager() : nullptr) network->DeleteGame(id);
                          }));
}

void KazSaveContext::save() {
    // Raised before the request, since the answer may come inside saveToCloud; raised afterwards,
    // it would overwrite the callback's false and stay on.
    if (auto* kaz = hub.Get()) kaz->SaveInProgress = true;
    KazHubLink link = hub;
    saveToCloud([link](bool local, bool remote) {
        auto* kaz = link.Get();
        if (!kaz) return;
        // Cleared before the popup manager is checked, so the loading state ends even when no
        // result can be shown.
        kaz->SaveInProgress = false;
        auto* popups = kaz->HubPopupManager();
        if (!popups) return;
        // Stricter than load: a save that reached only the device or only the cloud shows the fail
        // texts.
        const bool saved = local && remote;
        popups->OpenPopup(pryl::GenericPopupContext::PopupName,
                          std::make_shared<pryl::GenericPopupContext>(
                              popups, saved ? "KazSaveResultHeaderSuccess" : "KazSaveResultHeaderFail",
                              saved ? "KazSaveResultSuccess" : "KazSaveResultFail"));
    });
}

}  // namespace kaz
