/*
 * Sends a login operation as one JSON POST through the current engine's HTTP client and turns the
 * finished request into an Answer. Send reads the shared configuration on every call, so a changed
 * address or timeout counts from the next call on. The caller keeps the returned operation, waits
 * until it is done and then passes it to Read, which stores nothing.
 */
#include "platform/UserPoolClient.h"

#include "engine/Engine.h"
#include "engine/ResetRegistry.h"

namespace pryl {

UserPoolClient::Configuration& UserPoolClient::Config() {
    static Configuration configuration;
    return configuration;
}

std::shared_ptr<engine::HttpOperation> UserPoolClient::Send(const std::string& operation, const engine::Json& body) {
    auto* engine = engine::Engine::Instance();
    if (!engine) return nullptr;
    // An empty configured address falls back to the default. Trailing slashes are cut so that
    // exactly one stands before the operation's path.
    std::string base = Config().BaseAddress.empty() ? std::string(DefaultBaseAddress) : Config().BaseAddress;
    while (!base.empty() && base.back() == '/') base.pop_back();
    engine::HttpRequest request;
    request.Method = "POST";
    request.Url = base + "/" + operation;
    request.Headers = {{"Content-Type", "application/json"}};
    request.Body = body.dump();
    request.TimeoutSeconds = Config().TimeoutSeconds;
    return engine->Http().Send(std::move(request));
}

UserPoolClient::Answer UserPoolClient::Read(const std::shared_ptr<engine::HttpOperation>& op) {
    Answer answer;
    // A call that is still running reads just like a failure without a kind, so check IsDone
    // before taking the answer as final.
    if (!op || !op->IsDone()) return answer;
    const auto& response = op->Response();
    std::optional<engine::Json> body;
    if (response.Body.empty()) body = engine::Json::object();
    else body = engine::json::Parse(response.Body);
    if (response.Ok()) {
        // A success must be an object; anything else cannot be used.
        if (body && body->is_object()) {
            answer.Ok = true;
            answer.Body = std::move(*body);
        }
        return answer;
    }
    if (body && body->is_object()) {
        const auto kind = body->find("error");
        if (kind != body->end() && kind->is_string()) answer.ErrorKind = kind->get<std::string>();
    }
    // A 400 naming "NotAuthorized" is a refusal; a 503 with the same body is not, though its
    // ErrorKind is still filled in.
    answer.Refused = !response.Error && response.Status >= 400 && response.Status < 500 && !answer.ErrorKind.empty();
    return answer;
}

}  // namespace pryl

namespace {
// The user pool's address and names back to their defaults (tests, between cases).
const bool registeredUserPoolClientReset =
    engine::ResetRegistry::Add("UserPoolClient.Config", [] { pryl::UserPoolClient::ResetConfig(); });
}  // namespace
