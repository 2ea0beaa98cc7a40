#include "network/KazGamesContext.h"

#include "framework/kaz/KazUser.h"

namespace kaz {

KazGamesContext::KazGamesContext(std::shared_ptr<KazUser> owner) : user(std::move(owner)) {
    if (!user) return;
    for (const auto& game : user->crossPromotions) Games.Add(std::make_shared<KazGameContext>(game));
}

}  // namespace kaz
