/*
 * Opens a pack in up to two asynchronous executions. Roll first records what each character holds,
 * then executes the pack, sorts its results into characters and groups, executes the groups, and
 * passes the characters from both to classify, which compares them with the recorded amounts. The
 * recorded map also decides what counts as a character. An empty callback is tolerated throughout.
 */
#include "game/CharacterPackRoll.h"

#include <exception>
#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/OrderedMap.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/PrylMain.h"
#include "game/Definitions.h"

namespace qel {

namespace {

using Amounts = engine::OrderedMap<std::string, std::int32_t>;
using Results = pryl::TransactionEngine::TransactionResults;

constexpr const char* RollFailed = "RandomLoot Roll failed!";

void fail(const CharacterPackRoll::Done& done) {
    engine::Log::Warning(RollFailed);
    if (done) done(std::nullopt);
}

// Characters first, then event characters; a later duplicate id overwrites.
Amounts snapshot(pryl::TransactionEngine& data) {
    // A character with amount 0 still gets an entry, so a key in this map means "is a character"
    // whatever is held; Roll and classify both rely on that.
    Amounts amounts;
    for (const char* tag : {"Character", "EventCharacter"})
        for (const auto& definition : data.GetTransactionDefinitionsWithTag(tag))
            if (definition) amounts.Set(definition->Id(), data.GetItemAmount(definition->Id()));
    return amounts;
}

std::vector<RolledCharacter> classify(const Amounts& before, const Results& rolled) {
    std::vector<RolledCharacter> characters;
    auto* data = pryl::LoadedTransactions();
    for (const auto& result : rolled) {
        if (!result || !result->Type) continue;
        const std::string& id = *result->Type;
        const std::int32_t* had = before.Find(id);
        if (!had) {
            engine::Log::Warning("Character pack rolled " + id + ", which is no character; left out");
            continue;
        }
        const auto was = static_cast<int>(Definitions::GetCharacterLevelForExperience(*had));
        const CharacterLevel got = Definitions::GetCharacterLevelForExperience(result->Amount);
        RolledCharacter character;
        character.CharacterId = id;
        character.RolledLevel = got;
        character.Experience = result->Amount;
        // Held LEVEL_1 and rolled LEVEL_2 is a rank-up, rolled LEVEL_1 again is a duplicate, held
        // LOCKED and rolled LEVEL_0 is new. Exactly one of the three flags ends up set.
        const bool rises = static_cast<int>(got) > was;
        character.IsNew = rises && was == static_cast<int>(CharacterLevel::LOCKED);
        character.IsRankUp = rises && !character.IsNew;
        character.IsDuplicate = !rises;
        // A payout that fails is only logged; the character still appears in the answer as a
        // duplicate. Without a data manager the payout is skipped.
        if (character.IsDuplicate && data && !data->ExecuteTransaction(id, false, true, result->Amount))
            engine::Log::Warning("Duplicate " + id + " could not be paid out");
        characters.push_back(std::move(character));
    }
    return characters;
}

// Runs an asynchronous execution; a lookup that raises counts as a failed one.
void execute(pryl::TransactionEngine& data, const std::vector<std::string>& ids, pryl::TransactionEngine::TransactionCallback then) {
    try {
        if (ids.size() == 1) data.ExecuteTransactionAsync(ids.front(), false, true, std::move(then));
        else data.ExecuteTransactionAsync(ids, false, true, std::move(then));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Character pack: ") + e.what());
        then(std::nullopt);
    }
}

}  // namespace

void CharacterPackRoll::Roll(const std::string& packId, Done done) {
    auto* data = pryl::LoadedTransactions();
    if (!data || !data->ContainsTransactionDefinition(packId)) {
        engine::Log::Warning("Character pack cannot be opened: " + packId);
        fail(done);
        return;
    }
    // The snapshot must precede the execution, which changes the amounts. Shared ownership keeps
    // it alive for both callbacks, which may run after Roll has returned.
    auto before = std::make_shared<const Amounts>(snapshot(*data));
    execute(*data, {packId}, [before, done](std::optional<Results> results) {
        // Looked up again, because the data manager may be gone by the time the callback runs.
        auto* data = pryl::LoadedTransactions();
        if (!data || !results || results->empty()) {
            fail(done);
            return;
        }
        Results characters;
        std::vector<std::string> groups;
        for (const auto& result : *results) {
            if (!result || !result->Type) continue;
            if (before->Contains(*result->Type)) characters.push_back(result);
            else groups.push_back(*result->Type);
        }
        if (groups.empty()) {
            if (done) done(classify(*before, characters));
            return;
        }
        execute(*data, groups, [before, done, characters](std::optional<Results> rolled) mutable {
            // An empty group roll still succeeds when the pack itself gave characters; a failed
            // one (nullopt) ends in fail even then.
            if (!rolled || (rolled->empty() && characters.empty())) {
                fail(done);
                return;
            }
            characters.insert(characters.end(), rolled->begin(), rolled->end());
            auto classified = classify(*before, characters);
            if (done) done(std::move(classified));
        });
    });
}

}  // namespace qel
