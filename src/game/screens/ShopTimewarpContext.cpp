#include "game/screens/ShopTimewarpContext.h"

namespace qel::display {

ShopTimewarpContext::ShopTimewarpContext(QelGameContext* gameContext, const std::string& transactionId)
    : pryl::TransactionItemContext(transactionId), gameContext(gameContext) {}

ShopTimewarpContext::~ShopTimewarpContext() = default;

void ShopTimewarpContext::Update(float) {}

}  // namespace qel::display
