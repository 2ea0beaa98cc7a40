#pragma once
// Gives the translation of a bound localisation key (the key itself when it
// has none; nothing when the bound value is not a text), and gives it again
// after a language switch.
#include <any>
#include <string>

#include "engine/binding/Binding.h"
#include "engine/binding/BindingWatch.h"
#include "engine/binding/DataProvider.h"

namespace pryl {

class LocalizedStringDataProvider : public engine::binding::DataProvider {
public:
    engine::binding::Binding Phrase;

    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

    std::unique_ptr<Component> Clone() const override;

protected:
    std::any CurrentValue() const override;

private:
    engine::binding::BindingWatch watch;
    std::string currentLanguage;
};

}  // namespace pryl
