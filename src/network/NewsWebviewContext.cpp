/*
 * Prepares the popup's model for a web page, rewriting the address in a copy of the given text.
 */
#include "network/NewsWebviewContext.h"

namespace kaz {

NewsWebviewContext::NewsWebviewContext(const std::string& url) {
    IsVideo = false;
    IsPlayable = true;
    std::string target = url;
    const std::string from = WebViewScheme;
    const std::string to = "https://";
    // Replaces every occurrence, and goes on after the inserted text.
    for (std::size_t at = target.find(from); at != std::string::npos; at = target.find(from, at + to.size()))
        target.replace(at, from.size(), to);
    TargetURL = target;
}

}  // namespace kaz
