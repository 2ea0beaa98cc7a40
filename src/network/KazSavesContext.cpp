/*
 * Finds the user's slots under this game's prefix and makes one row for each. The constructor and
 * UpdateUser both end in RebuildSaves, which starts from an empty list and so can run again.
 */
#include "network/KazSavesContext.h"

#include <string>

#include "framework/Constants.h"
#include "framework/kaz/KazUser.h"

namespace kaz {

KazSavesContext::KazSavesContext(std::shared_ptr<KazUser> user, KazHubLink hub)
    : KazHubTabContext(std::move(user), std::move(hub)) {
    RebuildSaves();
}

void KazSavesContext::RebuildSaves() {
    std::string game = pryl::Constants::HasInstance()
                           ? pryl::Constants::Instance().GetRemoteString("GamePrefix", false, true).value_or("")
                           : std::string();
    // Changes only A to Z, whatever the locale, to match the lower-case keys of gameUsers.
    for (char& c : game)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Cleared before the early returns, so a missing user or game leaves no old rows.
    Saves.Clear();
    const auto& user = User();
    if (!user) return;
    const auto* slots = user->gameUsers.Find(game);
    if (!slots) return;
    for (const auto& slot : *slots) Saves.Add(std::make_shared<KazSaveContext>(slot, Hub()));
}

void KazSavesContext::UpdateUser(std::shared_ptr<KazUser> user) {
    // Stored first, because RebuildSaves reads the user back through User().
    StoreUser(std::move(user));
    RebuildSaves();
}

}  // namespace kaz
