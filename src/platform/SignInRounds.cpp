/*
 * Sorts sign-in reports into numbered rounds and tells the caller when the open round is complete
 * or too old. Open raises the round number and calls the providers, while ask queues that number
 * under the provider's key. Answer takes the oldest queued number off and counts the report only
 * if it is the open round's. The queues outlive a round, and neither Answer nor TimedOut ends one:
 * that is left to Close.
 */
#include "platform/SignInRounds.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"

namespace pryl {

void SignInRounds::Open(bool retry, double now, const Providers& providers, Call call,
                        const std::optional<std::string>& chosen, Call chosenCall) {
    // The round's state is set before the first provider is asked, because a report made inside a
    // call is checked against it.
    ++round;
    open = true;
    started = now;
    answeredProviders.clear();
    retrying = retry;
    // Copied: a report may start the login, which reads the registry.
    std::vector<std::pair<std::string, std::shared_ptr<SocialAuthProvider>>> asked;
    for (const auto& [key, provider] : providers) asked.emplace_back(key, provider);
    if (chosen && chosenCall)
        for (const auto& [key, provider] : asked)
            if (key == *chosen) ask(key, provider, chosenCall);
    for (const auto& [key, provider] : asked)
        if (!chosen || key != *chosen) ask(key, provider, call);
}

void SignInRounds::ask(const std::string& key, const std::shared_ptr<SocialAuthProvider>& provider, Call call) {
    if (!provider) return;
    // Noted before the call: a provider may answer inside it.
    unansweredCalls.GetOrInsert(key).push_back(round);
    ((*provider).*call)();
}

bool SignInRounds::answered(const std::string& key) const {
    return std::find(answeredProviders.begin(), answeredProviders.end(), key) != answeredProviders.end();
}

bool SignInRounds::Answer(const std::string& key, const Providers& providers) {
    auto* calls = unansweredCalls.Find(key);
    if (!calls || calls->empty()) {
        engine::Log::Info("PlatformManager: a sign-in report of " + key + " that no call asked for is ignored");
        return false;
    }
    // With calls of rounds 3 and 4 unanswered, the first report is taken for round 3 and dropped,
    // the second counts for 4. The number is removed even when the report does not count, which
    // keeps the queue in step.
    const std::uint64_t of = calls->front();
    calls->erase(calls->begin());
    if (of != round || !open) {
        engine::Log::Info("PlatformManager: a late sign-in report of " + key + " does not count in this round");
        return false;
    }
    if (answered(key)) return false;
    answeredProviders.push_back(key);
    // Null entries are skipped, as ask never calls them.
    for (const auto& [registered, provider] : providers)
        if (provider && !answered(registered)) return false;
    return true;
}

bool SignInRounds::TimedOut(double now, const Providers& providers) const {
    // Exactly 35 seconds already counts as timed out.
    if (!open || now - started < TIMEOUT) return false;
    std::string missing;
    for (const auto& [key, provider] : providers)
        if (provider && !answered(key)) missing += (missing.empty() ? "" : ", ") + key;
    engine::Log::Warning("PlatformManager: sign-in round timed out waiting for " + missing +
                         "; the network login goes ahead without them");
    return true;
}

bool SignInRounds::Close() {
    open = false;
    // Reading the flag also clears it, so a second Close answers false.
    return std::exchange(retrying, false);
}

}  // namespace pryl
