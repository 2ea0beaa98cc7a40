#pragma once
// The report rounds of the sign-in providers that start the network login.
// The login starts when every registered provider has answered the round
// (each start-up check, sign-in or re-login reports once). A round has an id:
// a provider's answer belongs to the oldest of its calls still unanswered, so
// an answer of an earlier round never counts in a later one, and an answer
// nobody asked for counts nowhere. A round that is not complete after TIMEOUT
// seconds of real time goes ahead with the providers that did answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/OrderedMap.h"
#include "platform/SocialAuthProvider.h"

namespace pryl {

class SignInRounds {
public:
    using Providers = engine::OrderedMap<std::string, std::shared_ptr<SocialAuthProvider>>;
    using Call = void (SocialAuthProvider::*)();

    static constexpr double TIMEOUT = 35.0;

    // Opens a new round at `now` (real time; retry: the login it ends in is
    // a retry) and asks every provider: the `chosen` one with `chosenCall`
    // first, the others with `call`. A provider may answer inside its call.
    void Open(bool retry, double now, const Providers& providers, Call call,
              const std::optional<std::string>& chosen = std::nullopt, Call chosenCall = nullptr);
    // A provider's report; true when it completes the open round.
    bool Answer(const std::string& key, const Providers& providers);
    // True (and logged with the providers it waited for) when the open round
    // is TIMEOUT seconds old at `now`.
    bool TimedOut(double now, const Providers& providers) const;
    // Ends the open round (a report from now on belongs to no round);
    // answers whether its login is a retry.
    bool Close();

private:
    void ask(const std::string& key, const std::shared_ptr<SocialAuthProvider>& provider, Call call);
    bool answered(const std::string& key) const;

    std::uint64_t round = 0;
    bool open = false;
    double started = 0;
    std::vector<std::string> answeredProviders;
    // The round of every call still unanswered, per provider.
    engine::OrderedMap<std::string, std::vector<std::uint64_t>> unansweredCalls;
    bool retrying = false;
};

}  // namespace pryl
