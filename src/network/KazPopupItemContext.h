#pragma once
// One row of a campaign popup's bundle: the icon, amount and title of one
// item the bundle grants, with the popup's icon-panel picture behind it once
// that picture has arrived (a routine of the row looks for it once per frame
// and stops with the row).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"

namespace pryl {
struct ResourceDefinition;
struct TransactionDefinition;
}  // namespace pryl

namespace kaz {

class KazPopupItemContext : public engine::binding::Context {
public:
    enum class ItemType { Boost = 0, ResourcePack = 1, TimeWarp = 2, Pod = 3, InstantEvolve = 4, SpecialOffer = 5 };
    using ResourceGetter = std::function<std::shared_ptr<pryl::ResourceDefinition>(const std::string&)>;
    using SpriteGetter = std::function<engine::SpriteHandle()>;

    KazPopupItemContext(std::shared_ptr<pryl::TransactionDefinition> definition, std::int32_t amount,
                        const ResourceGetter& resourceGetter, SpriteGetter spriteGetter);
    ~KazPopupItemContext() override;

    // The icon name of the row's resource; null without resource.
    engine::binding::Property<std::optional<std::string>> Image{this, "Image"};
    engine::binding::Property<std::int32_t> Amount{this, "Amount", 0};
    engine::binding::Property<std::optional<std::string>> Title{this, "Title"};
    engine::binding::Property<engine::SpriteHandle> IconPanelSprite{this, "IconPanelSprite"};

    std::shared_ptr<pryl::TransactionDefinition> Definition;

    // By the first tag: "InstantEvolve", "Boost", "ResourcePack", "TimeWarp";
    // anything else (none, "Pod" too) is a special offer.
    static ItemType GetItemType(const pryl::TransactionDefinition& definition);
    // The row's title text by its kind (see the source).
    static std::string GetTitle(const pryl::TransactionDefinition& definition, ItemType itemType,
                                const pryl::ResourceDefinition* resourceDefinition);

private:
    engine::Routine waitForIconPanel();

    SpriteGetter spriteGetter;
};

}  // namespace kaz
