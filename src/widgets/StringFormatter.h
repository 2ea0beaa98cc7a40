#pragma once
// Gives a bound format text composite-formatted with bound arguments in the
// culture of the current language ("{0} of {1}" with 3 and 10: "3 of 10").
// The format can be a localisation key. A format that cannot be filled logs
// "Exception formatting value: " and the reason, and is given unformatted;
// an empty format gives the empty text, no arguments the format as it is.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/binding/Binding.h"
#include "engine/binding/BindingWatch.h"
#include "engine/binding/DataProvider.h"

namespace pryl {

class StringFormatter : public engine::binding::DataProvider {
public:
    StringFormatter() = default;
    StringFormatter(const StringFormatter& o);

    engine::binding::Binding Format;
    std::vector<engine::binding::Binding> Arguments;
    bool IsLocaKey = false;

    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    std::any CurrentValue() const override;

private:
    engine::binding::BindingWatch formatWatch;
    std::vector<std::unique_ptr<engine::binding::BindingWatch>> argumentWatches;
    std::string currentLanguage;
};

}  // namespace pryl
