#pragma once
// The key of one bonus source. Bonus types are made once (the game keeps them
// as static instances) and compared by identity: the bonus manager finds a
// handler only under the very instance it was registered with, so a type
// cannot be copied.
#include <string>

namespace pryl {

class BonusType {
public:
    explicit BonusType(std::string value) : value(std::move(value)) {}
    virtual ~BonusType() = default;
    BonusType(const BonusType&) = delete;
    BonusType& operator=(const BonusType&) = delete;

    // The type's name.
    const std::string& Value() const { return value; }
    void SetValue(std::string newValue) { value = std::move(newValue); }
    const std::string& ToString() const { return value; }

    bool operator==(const BonusType& other) const { return this == &other; }

private:
    std::string value;
};

}  // namespace pryl
