/*
 * Fills one bundle row at construction: the icon comes from the resource looked up under the
 * definition's id, the title from the definition's first tag and a localisation key. The
 * icon-panel picture may arrive later, so a routine started with the row as owner asks the getter
 * for it once per frame. The destructor stops that routine, because it reads and writes the row's
 * members.
 */
#include "network/KazPopupItemContext.h"

#include "engine/Engine.h"
#include "framework/LocaHelper.h"
#include "framework/ResourceDefinition.h"
#include "framework/TransactionDefinition.h"
#include "framework/kaz/KazEnvironment.h"

namespace kaz {

namespace {

std::string durationText(std::int32_t seconds) {
    return pryl::LocaHelper::AsTimeString(static_cast<float>(seconds), true, false, false);
}

}  // namespace

KazPopupItemContext::KazPopupItemContext(std::shared_ptr<pryl::TransactionDefinition> definition,
                                         std::int32_t amount, const ResourceGetter& resourceGetter,
                                         SpriteGetter spriteGetter)
    : Definition(std::move(definition)), spriteGetter(std::move(spriteGetter)) {
    Amount = amount;
    // A row without definition keeps its amount but gets no icon or title, and its routine is not
    // started.
    if (!Definition) return;
    const auto resource = resourceGetter ? resourceGetter(Definition->Id()) : nullptr;
    if (resource) Image = resource->Icon;
    Title = GetTitle(*Definition, GetItemType(*Definition), resource.get());
    // The parameter of the same name has been moved from, so the check must read the member.
    if (auto* engine = engine::Engine::Instance(); engine && this->spriteGetter)
        engine->StartRoutine(waitForIconPanel(), this);
}

KazPopupItemContext::~KazPopupItemContext() {
    if (auto* engine = engine::Engine::Instance()) engine->StopAllRoutines(this);
}

engine::Routine KazPopupItemContext::waitForIconPanel() {
    for (;;) {
        // A null sprite means not there yet; there is no time limit, so the wait ends only with a
        // picture or with the row.
        if (auto sprite = spriteGetter()) {
            IconPanelSprite = std::move(sprite);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

KazPopupItemContext::ItemType KazPopupItemContext::GetItemType(const pryl::TransactionDefinition& definition) {
    if (!definition.Tags || definition.Tags->empty()) return ItemType::SpecialOffer;
    // Later tags are ignored: "Sale" followed by "Boost" gives SpecialOffer.
    const std::string& tag = definition.Tags->front();
    if (tag == "InstantEvolve") return ItemType::InstantEvolve;
    if (tag == "Boost") return ItemType::Boost;
    if (tag == "ResourcePack") return ItemType::ResourcePack;
    if (tag == "TimeWarp") return ItemType::TimeWarp;
    return ItemType::SpecialOffer;
}

std::string KazPopupItemContext::GetTitle(const pryl::TransactionDefinition& definition, ItemType itemType,
                                          const pryl::ResourceDefinition* resourceDefinition) {
    const std::string key =
        resourceDefinition && !resourceDefinition->Title.empty() ? resourceDefinition->Title : definition.Id();
    switch (itemType) {
        case ItemType::Boost: {
            // Other games of the network name the boost's duration first.
            const auto prefix = KazEnvironment::Current().RemoteString("GamePrefix");
            // An unset prefix also differs from "QEL", so the duration is shown; without a Result
            // the title is the translated key alone.
            if (prefix != std::optional<std::string>("QEL") && definition.Result)
                return durationText(definition.Result->Amount) + " " + pryl::LocaHelper::TranslateOrKey(key);
            return pryl::LocaHelper::TranslateOrKey(key);
        }
        case ItemType::TimeWarp: {
            const auto results = definition.FixedResults();
            // Only the first fixed result counts; with none the duration is 0 seconds.
            const std::int32_t seconds = results.empty() ? 0 : results.front()->Amount;
            return pryl::LocaHelper::FormatTranslated("TIMEWARP_TITLE", {durationText(seconds)});
        }
        default:
            return pryl::LocaHelper::TranslateOrKey(key);
    }
}

}  // namespace kaz
