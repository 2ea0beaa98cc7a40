#pragma once
// The host's `league` command: no screen of the game joins a league, so the
// host does it for a player trying the network. `league` prints the state of
// the current season; `league join`, `league fetch` and `league collect` run
// the operation and print its answer when it arrives (after some frames).
#include <functional>
#include <string>
#include <string_view>

namespace qel::host {

using LinePrinter = std::function<void(const std::string&)>;

// False (after telling why) for an unknown argument or without a running game.
bool RunLeagueCommand(std::string_view argument, const LinePrinter& out, const LinePrinter& error);

}  // namespace qel::host
