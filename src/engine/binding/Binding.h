#pragma once
// Where a bound scene component reads its value: a path into the screen
// model of the nearest context holder (or of a model given directly), a
// constant the scene sets, or a data provider component.
#include <any>
#include <string>
#include <utility>

namespace engine::binding {

class DataProvider;

struct Binding {
    enum class Kind { None, Path, Constant, Provider };

    Kind Type = Kind::None;
    std::string Path;
    std::any Constant;
    DataProvider* Provider = nullptr;

    static Binding At(std::string path) {
        Binding b;
        b.Type = Kind::Path;
        b.Path = std::move(path);
        return b;
    }
    static Binding Value(std::any constant) {
        Binding b;
        b.Type = Kind::Constant;
        b.Constant = std::move(constant);
        return b;
    }
    static Binding From(DataProvider& provider) {
        Binding b;
        b.Type = Kind::Provider;
        b.Provider = &provider;
        return b;
    }

    bool IsSet() const { return Type != Kind::None; }
    bool IsPath() const { return Type == Kind::Path; }
};

}  // namespace engine::binding
