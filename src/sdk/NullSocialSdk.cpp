/*
 * Starts inside Init and answers each account request with a failure or no token before the call
 * returns.
 */
#include "sdk/NullSocialSdk.h"

namespace sdk {

void NullSocialSdk::Init(std::function<void()> onInitialized) {
    // Set before the callback, which may already check IsInitialized().
    initialized.store(true);
    if (onInitialized) onInitialized();
}

}  // namespace sdk

namespace sdk {

void NullSocialSdk::RefreshCurrentAccessToken(std::function<void(const std::optional<std::string>&)> done) {
    if (done) done(std::nullopt);
}

void NullSocialSdk::LogInWithReadPermissions(std::function<void(const SocialLoginResult&)> done) {
    SocialLoginResult result;
    result.Error = "no social network on this device";
    if (done) done(result);
}

void NullSocialSdk::GraphRequest(const std::string&,
                                 std::function<void(const std::optional<std::string>&, const std::string&)> done) {
    // The error text goes first; the second argument stays empty.
    if (done) done(std::string("no social network on this device"), std::string());
}

}  // namespace sdk
