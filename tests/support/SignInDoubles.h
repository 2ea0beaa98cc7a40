#pragma once
// Stand-ins for the sign-in tests: a sign-in provider whose reports and login
// record the test scripts, a platform manager that registers nothing with a
// back end (its identity comes from the identity file the test writes), and
// an application object whose managers the test chooses.
//
//   auto email = std::make_shared<testsupport::ScriptedSignInProvider>("email");
//   email->PlayerId = "p-1";                       // sends a login record
//   platform.RegisterAuthProvider("Email", email); // before the platform starts
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kaz/KazManager.h"
#include "platform/PlatformManager.h"
#include "platform/SocialAuthProvider.h"
#include "support/PlatformDoubles.h"

namespace testsupport {

class ScriptedSignInProvider : public pryl::SocialAuthProvider {
public:
    explicit ScriptedSignInProvider(std::string method) : Method(std::move(method)) {}

    std::string Method;
    // The login record's account (none: no record).
    std::optional<std::string> PlayerId;
    std::optional<std::string> Token;
    bool SignedIn = false;
    // Reports right away from these calls (false: the test calls Report).
    bool ReportAtStart = true;
    bool ReportOnReAdd = true;
    int StartChecks = 0;
    int ReAdds = 0;
    int SignIns = 0;
    int SignOuts = 0;
    // Every call in order, shared between providers: "<method> start", "<method> readd", ...
    std::shared_ptr<std::vector<std::string>> Journal;

    void Report(bool success = true) { OnAuthenticationFinished.Emit(success); }

    bool IsSignedIn() const override { return SignedIn; }
    void StartUpCheck() override {
        ++StartChecks;
        note("start");
        if (ReportAtStart) Report();
    }
    void ReAddLogin() override {
        ++ReAdds;
        note("readd");
        if (ReportOnReAdd) Report();
    }
    void SignIn() override {
        ++SignIns;
        note("signin");
        SignedIn = true;
        Report();
    }
    void SignOut() override {
        ++SignOuts;
        note("signout");
        SignedIn = false;
    }
    std::optional<kaz::AuthenticationLoginMethod> getAuthenticationLogin() override {
        if (!PlayerId) return std::nullopt;
        return kaz::AuthenticationLoginMethod(Method, PlayerId, Token);
    }

private:
    void note(const std::string& what) {
        if (Journal) Journal->push_back(Method + " " + what);
    }
};

// A platform manager that never registers with the cloud-save back end.
class SignInPlatformManager : public pryl::PlatformManager {
protected:
    void RegisterDevice(const std::string&, RegisterDone) override {}
};

// The application object with the managers the test puts on it.
class SignInMain : public PlatformStubMain {
public:
    void Use(pryl::PlatformManager* platform, kaz::KazManager* network) {
        platformManager = platform;
        platformServices = platform;
        kazManager = network;
    }
};

}  // namespace testsupport
