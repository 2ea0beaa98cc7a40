#include "PageCommand.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/WebView.h"
#include "network/CrossPromoWebview.h"

namespace qel::host {

namespace {

constexpr const char* PageObject = "Popup CrossPromo";

std::string pageYesNo(bool value) { return value ? "yes" : "no"; }

std::string_view nextWord(std::string_view& text) {
    const auto start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const auto end = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    return word;
}

}  // namespace

bool RunPageCommand(engine::Engine& engine, std::string_view argument, const LinePrinter& out,
                    const LinePrinter& error) {
    engine::GameObject* object = engine.Find(PageObject);
    auto* view = object ? object->GetComponent<kaz::CrossPromoWebview>() : nullptr;
    engine::WebView* page = view ? view->WebView() : nullptr;
    const std::string_view what = nextWord(argument);
    if (!page) {
        if (what.empty()) {
            out("page: none open");
            return true;
        }
        error("page: no page is open (the popup CrossPromo shows one)");
        return false;
    }
    if (what.empty()) {
        out("page: " + page->LoadedUrl() + " showing " + page->CurrentUrl() + ", loaded " + pageYesNo(page->Loaded()) +
            ", shown " + pageYesNo(page->Shown()));
    } else if (what == "loaded") {
        page->FinishLoading();
    } else if (what == "link") {
        const std::string_view url = nextWord(argument);
        if (url.empty()) {
            error("page link: which address?");
            return false;
        }
        page->Navigate(std::string(url));
    } else if (what == "message") {
        engine::WebViewMessage message;
        message.Path = std::string(nextWord(argument));
        if (message.Path.empty()) {
            error("page message: which path? (page message PATH [NAME=VALUE ...])");
            return false;
        }
        for (auto word = nextWord(argument); !word.empty(); word = nextWord(argument)) {
            const auto eq = word.find('=');
            if (eq == std::string_view::npos) {
                error("page message: arguments are NAME=VALUE, not \"" + std::string(word) + "\"");
                return false;
            }
            message.Args.Set(std::string(word.substr(0, eq)), std::string(word.substr(eq + 1)));
        }
        page->PostMessage(message);
    } else if (what == "close") {
        out(std::string("page close: ") + (page->RequestClose() ? "closed" : "stays open"));
    } else {
        error("page: loaded, link, message or close, not \"" + std::string(what) + "\"");
        return false;
    }
    return true;
}

}  // namespace qel::host
