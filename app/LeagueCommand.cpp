#include "LeagueCommand.h"

#include <memory>

#include "engine/Numerics.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/PrylMain.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazCampaignPayloads.h"
#include "framework/kaz/KazResponses.h"
#include "framework/kaz/LeagueManager.h"

namespace qel::host {

namespace {

std::string yesNo(bool value) { return value ? "yes" : "no"; }

std::string state(const kaz::LeagueManager& leagues) {
    const auto season = leagues.CurrentCampaign();
    std::string text = "league: season ";
    text += season && season->league ? season->league->LeagueId() : std::string("none");
    text += ", can join " + yesNo(leagues.CanJoin()) + ", joined " + yesNo(leagues.IsJoined()) + ", tier " +
            std::to_string(leagues.CurrentTier()) + ", placement " + std::to_string(leagues.CurrentPlayerPlacement()) +
            ", reward " + yesNo(leagues.RewardAvailable());
    return text;
}

}  // namespace

bool RunLeagueCommand(std::string_view argument, const LinePrinter& out, const LinePrinter& error) {
    auto* data = pryl::AppTransactions();
    std::shared_ptr<kaz::LeagueManager> leagues = data ? data->LeagueManager() : nullptr;
    if (!leagues) {
        error("league: the game is not running yet");
        return false;
    }
    std::weak_ptr<kaz::LeagueManager> alive = leagues;
    if (argument.empty()) {
        out(state(*leagues));
    } else if (argument == "join") {
        leagues->Join([out, alive](bool joined) {
            out(std::string("league join: ") + (joined ? "joined" : "not joined"));
            if (auto manager = alive.lock()) out(state(*manager));
        });
    } else if (argument == "fetch") {
        leagues->Fetch([out](std::shared_ptr<kaz::ILeagueManager::LeagueTable> table) {
            if (!table) {
                out("league fetch: no table");
                return;
            }
            out("league fetch: " + std::to_string(table->size()) + " rows");
            for (std::size_t i = 0; i < table->size(); ++i) {
                const auto& row = (*table)[i];
                out("  " + std::to_string(i) + "  " + row.name.value_or("") + " (" + row.gameuserid.value_or("") +
                    ")  " + engine::num::FormatInvariant(row.score));
            }
        });
    } else if (argument == "collect") {
        leagues->CollectReward([out](std::shared_ptr<kaz::ILeagueManager::Rewards> rewards) {
            if (!rewards) {
                out("league collect: nothing collected");
                return;
            }
            std::string text = "league collect:";
            for (const auto& [id, amount] : *rewards) text += " " + id + " " + std::to_string(amount);
            out(text);
        });
    } else {
        error("league: join, fetch or collect, not \"" + std::string(argument) + "\"");
        return false;
    }
    return true;
}

}  // namespace qel::host
