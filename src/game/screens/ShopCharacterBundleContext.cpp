#include "game/screens/ShopCharacterBundleContext.h"

namespace qel::display {

ShopCharacterBundleContext::ShopCharacterBundleContext(QelGameContext* gameContext, const std::string& transactionId)
    : pryl::TransactionItemContext(transactionId), gameContext(gameContext) {}

ShopCharacterBundleContext::~ShopCharacterBundleContext() = default;

void ShopCharacterBundleContext::Update(float) {}

}  // namespace qel::display
