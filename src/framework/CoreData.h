/*
 * Holds a game save with its bookkeeping values in two nested records that share one interface,
 * and converts both to and from JSON. The root stores only Meta and a pointer to the wrapper, so a
 * value set through the root is the wrapper's value. Each level writes through one template for
 * tree and text, and reads nested objects into new instances that are swapped in only after they
 * have parsed. References and pointers obtained from the wrapper or the game therefore belong to
 * the old objects after a read.
 */
#pragma once
// The save root around the game's save class T (T derives from GameSave).
// Its wrapper holds the game save and the five wrapper values; the root
// forwards the wrapper values and repeats them at its own top level in JSON:
//
//   {"Meta":{...},"Wrapper":{"Game":{...},"SaveCount":3,...},"SaveCount":3,...}
//
// Reading sets the wrapper first, then the top-level copies through the
// forwarding setters, so the top level wins where both are present.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/Json.h"
#include "engine/JsonWriter.h"
#include "engine/OrderedMap.h"
#include "framework/MetaData.h"
#include "framework/SerializedSaveType.h"

namespace pryl {

namespace detail {
// The five wrapper values in file order, written and read through the interface.
void WriteWrapperValues(engine::Json& j, const SerializedSaveType& s);
void WriteWrapperValues(engine::JsonWriter& j, const SerializedSaveType& s);
// A member holding another save record's object.
void WriteObjectMember(engine::Json& j, const char* name, const SerializedSaveType& s);
void WriteObjectMember(engine::JsonWriter& j, const char* name, const SerializedSaveType& s);
// J is engine::Json or engine::JsonValue.
template <class J>
void ReadWrapperValues(const J& j, SerializedSaveType& s);
}  // namespace detail

// T must be default constructible, since new saves are made while members are initialised and
// while reading, and its pointer must convert to GameSave* for FrameworkSave.
template <class T>
class CoreData : public SerializedSaveType {
public:
    // Implements the same interface as the root but owns the values. A fresh one has counts and
    // times of 0, no version and empty promotion maps.
    class GameWrapper : public SerializedSaveType {
    public:
        // The game's save; never null (a null in the text gives a new one).
        std::shared_ptr<T> Game = std::make_shared<T>();

        std::int64_t SaveCount() const override { return saveCount; }
        void SetSaveCount(std::int64_t value) override { saveCount = value; }
        double LastUpdateTime() const override { return lastUpdateTime; }
        void SetLastUpdateTime(double value) override { lastUpdateTime = value; }
        const std::optional<std::string>& Version() const override { return version; }
        void SetVersion(std::optional<std::string> value) override { version = std::move(value); }
        const engine::OrderedMap<std::string, double>& PastPromotions() const override { return pastPromotions; }
        // The mutable overload lets callers edit the map in place; the reference holds only as
        // long as this wrapper lives.
        engine::OrderedMap<std::string, double>& PastPromotions() override { return pastPromotions; }
        void SetPastPromotions(engine::OrderedMap<std::string, double> value) override {
            pastPromotions = std::move(value);
        }
        const engine::OrderedMap<std::string, std::int64_t>& ProgressPromoStartTimes() const override {
            return progressPromoStartTimes;
        }
        engine::OrderedMap<std::string, std::int64_t>& ProgressPromoStartTimes() override {
            return progressPromoStartTimes;
        }
        void SetProgressPromoStartTimes(engine::OrderedMap<std::string, std::int64_t> value) override {
            progressPromoStartTimes = std::move(value);
        }

        // The pointer does not own the save, and reading a new Game can leave it dangling unless
        // someone else shares the old one.
        GameSave* FrameworkSave() override { return Game.get(); }

        engine::Json WriteJson() const override {
            engine::Json j = engine::Json::object();
            writeMembers(j);
            return j;
        }
        void WriteJson(engine::JsonWriter& out) const override {
            out.BeginObject();
            writeMembers(out);
            out.EndObject();
        }
        void ReadJson(const engine::Json& j) override { read(j); }
        void ReadJson(const engine::JsonValue& j) override { read(j); }

    private:
        template <class J>
        void read(const J& j) {
            if (!j.is_object()) throw engine::JsonError("Wrapper: expected object");
            // An absent or null Game keeps the object already there. In a wrapper the root has
            // just built, that is a default-constructed save.
            if (auto it = j.find("Game"); it != j.end() && !it->is_null()) {
                // Parsing into a new object means that an error leaves the old save in place, and
                // that fields missing from the text get T's defaults instead of leftovers.
                auto game = std::make_shared<T>();
                try {
                    engine::json::FromJson(*it, *game);
                } catch (const engine::JsonError& e) {
                    // Each level puts its own name in front, so an error inside the game save
                    // leaves the root's read starting with "Wrapper.Game.".
                    throw engine::JsonError(std::string("Game.") + e.what());
                }
                Game = std::move(game);
            }
            detail::ReadWrapperValues(j, *this);
        }

        template <class J>
        void writeMembers(J& j) const {
            // Dereferences Game without a test, so code that assigns Game must never store null.
            engine::json::WriteMember(j, "Game", *Game);
            detail::WriteWrapperValues(j, *this);
        }

        std::int64_t saveCount = 0;
        double lastUpdateTime = 0;
        std::optional<std::string> version;
        engine::OrderedMap<std::string, double> pastPromotions;
        engine::OrderedMap<std::string, std::int64_t> progressPromoStartTimes;
    };

    MetaData Meta;
    // Never null; the cloud-save client replaces it with the back end's copy.
    std::shared_ptr<GameWrapper> Wrapper = std::make_shared<GameWrapper>();

    // The accessors from here on dereference Wrapper directly, so whoever replaces it must supply
    // a non-null wrapper. The new wrapper's values show through the root at once, with nothing to
    // synchronise.
    std::int64_t SaveCount() const override { return Wrapper->SaveCount(); }
    void SetSaveCount(std::int64_t value) override { Wrapper->SetSaveCount(value); }
    double LastUpdateTime() const override { return Wrapper->LastUpdateTime(); }
    void SetLastUpdateTime(double value) override { Wrapper->SetLastUpdateTime(value); }
    const std::optional<std::string>& Version() const override { return Wrapper->Version(); }
    void SetVersion(std::optional<std::string> value) override { Wrapper->SetVersion(std::move(value)); }
    const engine::OrderedMap<std::string, double>& PastPromotions() const override {
        return Wrapper->PastPromotions();
    }
    engine::OrderedMap<std::string, double>& PastPromotions() override { return Wrapper->PastPromotions(); }
    void SetPastPromotions(engine::OrderedMap<std::string, double> value) override {
        Wrapper->SetPastPromotions(std::move(value));
    }
    const engine::OrderedMap<std::string, std::int64_t>& ProgressPromoStartTimes() const override {
        return Wrapper->ProgressPromoStartTimes();
    }
    engine::OrderedMap<std::string, std::int64_t>& ProgressPromoStartTimes() override {
        return Wrapper->ProgressPromoStartTimes();
    }
    void SetProgressPromoStartTimes(engine::OrderedMap<std::string, std::int64_t> value) override {
        Wrapper->SetProgressPromoStartTimes(std::move(value));
    }

    GameSave* FrameworkSave() override { return Wrapper->Game.get(); }
    // The reference is valid until Wrapper or its Game is replaced, so it should be fetched again
    // after a read or a cloud-save swap.
    T& Game() { return *Wrapper->Game; }
    const T& Game() const { return *Wrapper->Game; }

    engine::Json WriteJson() const override {
        engine::Json j = engine::Json::object();
        writeMembers(j);
        return j;
    }
    void WriteJson(engine::JsonWriter& out) const override {
        out.BeginObject();
        writeMembers(out);
        out.EndObject();
    }
    void ReadJson(const engine::Json& j) override { read(j); }
    void ReadJson(const engine::JsonValue& j) override { read(j); }

private:
    template <class J>
    void read(const J& j) {
        if (!j.is_object()) throw engine::JsonError("save root: expected object");
        engine::json::ReadMember(j, "Meta", Meta);
        // With Wrapper absent or null the current wrapper stays, and the top-level values below
        // are applied to it.
        if (auto it = j.find("Wrapper"); it != j.end() && !it->is_null()) {
            // Filled separately and swapped in after success, so a failing wrapper text leaves the
            // previous wrapper untouched.
            auto wrapper = std::make_shared<GameWrapper>();
            try {
                wrapper->ReadJson(*it);
            } catch (const engine::JsonError& e) {
                throw engine::JsonError(std::string("Wrapper.") + e.what());
            }
            Wrapper = std::move(wrapper);
        }
        // Must follow the swap, because the setters write into whichever wrapper is current. With
        // SaveCount 3 in the wrapper and 5 at the top, the wrapper ends with 5, and the next write
        // puts 5 in both places. A PastPromotions found only in the wrapper is kept.
        detail::ReadWrapperValues(j, *this);
    }

    template <class J>
    void writeMembers(J& j) const {
        engine::json::WriteMember(j, "Meta", Meta);
        detail::WriteObjectMember(j, "Wrapper", *Wrapper);
        // Reads through the forwarding getters, so the top-level copies match those just written
        // inside Wrapper.
        detail::WriteWrapperValues(j, *this);
    }
};

// Record-style JSON for the save root and its wrapper, so engine::json::ToJson
// and FromJson take them like any other record.
template <class T>
void JsonWriteFields(engine::Json& j, const CoreData<T>& v) {
    // Replaces the whole of j instead of adding to it; members already in j are lost.
    j = v.WriteJson();
}
template <class J, class T>
void JsonReadFields(const J& j, CoreData<T>& v) {
    v.ReadJson(j);
}

}  // namespace pryl
