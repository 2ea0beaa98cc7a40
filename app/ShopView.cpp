#include "ShopView.h"

#include <functional>
#include <optional>

#include "ContextWalk.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Numerics.h"
#include "engine/binding/Context.h"
#include "engine/binding/Inspector.h"
#include "framework/LocaHelper.h"
#include "game/screens/ShopInventoryHolderContext.h"
#include "widgets/IAPBoxContext.h"
#include "widgets/InventoryItemContext.h"

namespace qel::host {

namespace {

using engine::binding::Context;
using engine::binding::MemberKind;

std::string plainNumber(double value) { return engine::num::FormatInvariant(value); }

// A store price as plain text: its rich text writes the cents raised
// ("$1<sup><size=+4>99</size></sup>" is "$1.99").
std::string plainPrice(const std::string& rich) {
    std::string text;
    for (std::size_t i = 0; i < rich.size(); ++i) {
        if (rich[i] != '<') {
            text += rich[i];
            continue;
        }
        const std::size_t end = rich.find('>', i);
        if (end == std::string::npos) break;
        if (rich.compare(i, end - i + 1, "<sup>") == 0) text += '.';
        i = end;
    }
    return text;
}

// "(tap P.A, P.B)" for the row's commands; empty without any.
std::string taps(const Context& row, const std::string& path) {
    std::string list;
    for (const auto* member : row.Members())
        if (member->Kind() == MemberKind::Command) list += (list.empty() ? "" : ", ") + path + "." + member->Name();
    return list.empty() ? "" : "  (tap " + list + ")";
}

// One shop row: its title, what it costs or shows, and its taps.
void row(std::ostringstream& out, const std::string& label, const Context& model, const std::string& path) {
    const engine::Json tree = engine::binding::InspectContext(&model, 1);
    auto text = [&](const char* key) -> std::string {
        const auto it = tree.find(key);
        return it != tree.end() && it->is_string() && it->get_ref<const std::string&>() != "<command>"
                   ? it->get_ref<const std::string&>()
                   : "";
    };
    auto value = [&](const char* key) -> std::optional<double> {
        const auto it = tree.find(key);
        return it != tree.end() && it->is_number() ? std::optional<double>(it->get<double>()) : std::nullopt;
    };
    auto flag = [&](const char* key) {
        const auto it = tree.find(key);
        return it != tree.end() && it->is_boolean() && it->get<bool>();
    };
    out << "    " << label << ": " << (text("Title").empty() ? "?" : pryl::LocaHelper::TranslateOrKey(text("Title")));
    for (const char* price : {"PriceRLMString", "RlmPrice", "RlmPriceText"})
        if (!text(price).empty()) out << "  " << plainPrice(text(price)) << " (real money)";
    for (const char* premium : {"Price", "PremiumPrice"})
        if (const auto p = value(premium); p && *p > 0 && text("RlmPrice").empty()) out << "  " << plainNumber(*p) << " premium";
    if (const auto amount = value("Amount")) out << "  owned " << plainNumber(*amount);
    if (flag("Bought")) out << "  bought";
    if (tree.contains("CanClaim")) out << (flag("CanClaim") ? "  free now" : "  not yet");
    if (!text("TimeLeft").empty()) out << "  ends in " << text("TimeLeft");
    out << taps(model, path) << "\n";
}

void premiumPacks(std::ostringstream& out, const pryl::IAPBoxContext& box, const std::string& path,
                  const char* command) {
    for (std::size_t i = 0; i < box.Iaps.size(); ++i) {
        const auto& pack = *box.Iaps[i];
        out << "      " << i << "  +" << plainNumber(pack.ResourceValue.Get()) << " premium";
        if (pack.PremiumSaleAvailable.Get()) out << " +" << plainNumber(pack.SaleValue.Get()) << " on sale";
        out << "  " << (pack.RlmPriceText.Get().empty() ? "(no store price)" : plainPrice(pack.RlmPriceText.Get()))
            << "  (tap " << path << ".Iaps." << i << "." << command << ")\n";
    }
}

// Every row of this kind below `base`, with its path (not the rows inside one).
template <class T>
void eachBelow(const Context* base, const std::string& path, const std::function<void(const T&, const std::string&)>& f) {
    WalkContexts(base, path, [&](const Context& at, const std::string& atPath) {
        const auto* typed = dynamic_cast<const T*>(&at);
        if (typed) f(*typed, atPath);
        return !typed;
    });
}

std::string tab(const char* name, bool unlocked, bool selected, const std::string& toggle) {
    std::string text = std::string(name) + " ";
    if (selected) return text + "(shown)";
    if (!unlocked) return text + "(locked)";
    return text + "(tap " + toggle + ")";
}

void holder(std::ostringstream& out, const std::string& popup, const display::ShopInventoryHolderContext& h) {
    out << "    tabs: " << tab("shop", h.ShopUnlocked.Get(), h.ShopDisplayed.Get(), popup + ".ToggleShop") << "  "
        << tab("inventory", h.InventoryUnlocked.Get(), h.InventoryDisplayed.Get(), popup + ".ToggleInventory") << "  "
        << tab("characters", h.CharactersUnlocked.Get(), h.CharactersDisplayed.Get(), popup + ".ToggleCharacters")
        << "  close: tap " << popup << ".Close\n";
    if (h.ShopDisplayed.Get()) {
        const auto& shop = h.Shop.Get();
        if (!shop) {
            out << "    (the shop could not be built)\n";
            return;
        }
        const std::string at = popup + ".Shop";
        if (const auto& box = shop->IapBox.Get()) {
            out << "    premium packs (real money, through the store):\n";
            premiumPacks(out, *box, at + ".IapBox", "OnClick");
        }
        for (const auto* member : shop->Members()) {
            const std::string name = member->Name();
            if (name == "IapBox" || name == "Offerwall") continue;
            if (member->Kind() == MemberKind::Collection) {
                for (std::size_t i = 0; i < member->Count(); ++i)
                    if (const auto* r = member->ElementContext(i))
                        row(out, name + " " + std::to_string(i), *r, at + "." + name + "." + std::to_string(i));
            } else if (const auto* r = member->ChildContext()) {
                row(out, name, *r, at + "." + name);
            }
        }
    }
    if (h.InventoryDisplayed.Get()) {
        bool any = false;
        eachBelow<pryl::InventoryItemContext>(
            h.Inventory.Get().get(), popup + ".Inventory",
            [&](const pryl::InventoryItemContext& item, const std::string& path) {
                any = true;
                out << "    " << pryl::LocaHelper::TranslateOrKey(item.Title.Get()) << "  owned " << item.Amount.Get() << "  (use: tap "
                    << path << ".OnUse)\n";
            });
        if (!any) out << "    the inventory is empty\n";
    }
    if (h.CharactersDisplayed.Get()) out << "    the guild (show " << popup << ".Characters)\n";
}

}  // namespace

bool ShopView::Render(std::ostringstream& out, const std::string& popup, const Context& model) {
    if (const auto* h = dynamic_cast<const display::ShopInventoryHolderContext*>(&model)) {
        holder(out, popup, *h);
        return true;
    }
    if (const auto* box = dynamic_cast<const pryl::IAPBoxContext*>(&model)) {
        out << "    premium: " << plainNumber(box->CurrentAmount.Get()) << " owned, " << plainNumber(box->NeededAmount.Get())
            << " needed";
        if (box->PremiumSaleAvailable.Get())
            out << "  sale " << pryl::LocaHelper::TranslateOrKey(box->PremiumSaleName.Get()) << " +" << box->PremiumSaleAmount.Get() << "%";
        out << "  close: tap " << popup << ".OnClose\n";
        premiumPacks(out, *box, popup, "OnClickIapBox");
        return true;
    }
    return false;
}

}  // namespace qel::host
