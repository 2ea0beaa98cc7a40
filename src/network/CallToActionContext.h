#pragma once
// A call-to-action button of a news item: its text and address. The address
// may carry "[OW_ID]" (the remote "RevUOfferwallId") and "[USER_ID]" (the
// game's user id; removed when there is none); both are filled in escaped
// for an address. A tap reports news_clicked for the news id (when there is
// one), then opens a "webview://" address in the popup "CrossPromo" as an
// https page, and any other address outside the app.
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "network/KazHubLink.h"

namespace kaz {

struct KazCta;

class CallToActionContext : public pryl::UpdatedContext {
public:
    CallToActionContext(const KazCta& cta, std::string newsId, KazHubLink hub);

    engine::binding::Property<std::string> Text{this, "Text"};
    engine::binding::Property<std::string> Url{this, "Url"};

    engine::binding::Command OnClick{this, "OnClick", [this] { click(); }};

    void Update(float) override {}

private:
    void click();

    KazHubLink hub;
    std::string newsId;
};

}  // namespace kaz
