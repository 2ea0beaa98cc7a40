#pragma once
// The popup "CrossPromo" for a news page: a playable page at the address of
// a call to action, "webview://" read as "https://".
#include <string>

#include "network/CrossPromoContext.h"

namespace kaz {

class NewsWebviewContext : public CrossPromoContext {
public:
    static constexpr const char* WebViewScheme = "webview://";

    explicit NewsWebviewContext(const std::string& url);
};

}  // namespace kaz
