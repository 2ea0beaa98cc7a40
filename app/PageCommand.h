#pragma once
// The host's `page` command: the in-app web page of the popup "CrossPromo"
// has no browser here, so the host plays it. `page` prints what it loaded and
// shows; `page loaded` finishes its load, `page link URL` follows a link,
// `page message PATH [NAME=VALUE ...]` sends a page message to the game, and
// `page close` is the viewer's close button.
#include <string_view>

#include "LeagueCommand.h"

namespace engine {
class Engine;
}

namespace qel::host {

// False (after telling why) without an open page or for an unknown argument.
bool RunPageCommand(engine::Engine& engine, std::string_view argument, const LinePrinter& out,
                    const LinePrinter& error);

}  // namespace qel::host
