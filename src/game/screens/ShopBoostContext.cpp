#include "game/screens/ShopBoostContext.h"

namespace qel::display {

ShopBoostContext::ShopBoostContext(QelGameContext* gameContext, const std::string& transactionId, bool isVip)
    : pryl::TransactionItemContext(transactionId), gameContext(gameContext), isVip(isVip) {}

ShopBoostContext::~ShopBoostContext() = default;

void ShopBoostContext::Update(float) {}

}  // namespace qel::display
