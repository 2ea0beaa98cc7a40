/*
 * Builds a text from one watched format and a list of watched arguments. Start sets up the
 * watches; after that any replaced value, or a language switch when the format is a key, only
 * announces a change. The text itself is worked out in CurrentValue from what the watches hold at
 * that moment, so no result is stored.
 */
#include "widgets/StringFormatter.h"

#include <optional>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/binding/ValueConvert.h"
#include "framework/LocaHelper.h"
#include "framework/TextFormat.h"
#include "widgets/TextTranslation.h"

namespace pryl {

namespace {

// A bound value as a format argument; values that are neither texts nor
// numbers nor flags are written as the empty text.
FormatArg argumentOf(const std::any& v) {
    // any_cast matches the exact stored type only, so int, long and long long each need their own
    // line even where they have the same size. What is left goes through AsNumber.
    if (!v.has_value()) return {};
    if (const auto* s = std::any_cast<std::string>(&v)) return *s;
    if (const auto* o = std::any_cast<std::optional<std::string>>(&v)) return *o;
    if (const auto* c = std::any_cast<const char*>(&v)) return *c;
    if (const auto* b = std::any_cast<bool>(&v)) return *b;
    if (const auto* d = std::any_cast<double>(&v)) return *d;
    if (const auto* f = std::any_cast<float>(&v)) return *f;
    if (const auto* i = std::any_cast<int>(&v)) return *i;
    if (const auto* l = std::any_cast<long>(&v)) return *l;
    if (const auto* ll = std::any_cast<long long>(&v)) return *ll;
    if (const auto* u = std::any_cast<unsigned>(&v)) return *u;
    if (const auto* ul = std::any_cast<unsigned long>(&v)) return *ul;
    if (const auto* ull = std::any_cast<unsigned long long>(&v)) return *ull;
    if (auto n = engine::binding::AsNumber(v)) return *n;
    return {};
}

}  // namespace

// Copies the settings but not the watches, which call back into the object that made them. The
// copy makes its own in Start.
StringFormatter::StringFormatter(const StringFormatter& o)
    : engine::binding::DataProvider(o), Format(o.Format), Arguments(o.Arguments), IsLocaKey(o.IsLocaKey) {}

void StringFormatter::Start() {
    currentLanguage = engine::Localization::Instance().CurrentLanguage();
    if (Format.IsSet()) {
        formatWatch.Replaced = [this] { Announce(); };
        formatWatch.Watch(*this, Format);
    }
    argumentWatches.clear();
    for (const auto& argument : Arguments) {
        // Each watch is held by pointer, so it keeps its address while the vector grows.
        auto& watch = *argumentWatches.emplace_back(std::make_unique<engine::binding::BindingWatch>());
        watch.Replaced = [this] { Announce(); };
        watch.Watch(*this, argument);
    }
    Announce();
}

void StringFormatter::Update(float) {
    if (!IsLocaKey) return;
    const std::string& language = engine::Localization::Instance().CurrentLanguage();
    if (language == currentLanguage) return;
    currentLanguage = language;
    Announce();
}

void StringFormatter::OnDestroy() {
    formatWatch.Stop();
    argumentWatches.clear();
}

std::any StringFormatter::CurrentValue() const {
    std::string format;
    if (formatWatch.Watching() && formatWatch.Resolved())
        format = engine::binding::As<std::string>(formatWatch.Value()).value_or(std::string());
    // A key without a translation stays as the format, so the key itself is shown.
    if (IsLocaKey && !format.empty())
        if (auto translated = TextTranslation::Translate(format)) format = *translated;
    if (format.empty()) return std::string();
    // Nothing is parsed here: without arguments a format "{0}" comes out as "{0}".
    if (Arguments.empty()) return format;

    std::vector<FormatArg> args;
    args.reserve(argumentWatches.size());
    // An unresolved argument still takes its place as an empty one, so {1} goes on meaning the
    // second argument.
    for (const auto& watch : argumentWatches) args.push_back(watch->Resolved() ? argumentOf(watch->Value()) : FormatArg());
    std::string error;
    if (auto text = TextFormat::TryFormat(LocaHelper::Culture(), format, args, &error)) return *text;
    engine::Log::Error("Exception formatting value: " + error);
    return format;
}

}  // namespace pryl
