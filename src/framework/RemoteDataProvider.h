#pragma once
// The client of the cloud-save back end, a component of the application
// object that the data manager adds when the scene starts (an existing one,
// of any subclass, is reused).
//
// This build has no cloud-save client yet: cloud save is not available.
// UseCloudSave answers false, an upload answers with a "not available"
// error (a "Code 0" error, like a missing connection, so it raises no
// popup), registration answers no identity and authentication no result.
// The client completes these operations in place.
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"

namespace pryl {

class RemoteDataProvider : public engine::Component {
public:
    static constexpr const char* NotAvailableError = "Code 0: Cloud save is not available";

    // The error text, or nullopt for success.
    using SaveCallback = std::function<void(const std::optional<std::string>& error)>;
    // The new identity's user id and auth token, or nullopts on failure.
    using RegisterCallback =
        std::function<void(const std::optional<std::string>& userId, const std::optional<std::string>& authToken)>;
    using AuthCallback = std::function<void(const std::optional<std::string>& result, bool success)>;

    // Whether saves go to the back end at all.
    virtual bool UseCloudSave() const { return false; }
    // Uploads the stored save text (as written to the local save file).
    virtual void saveToCloud(const std::string& saveAsString, SaveCallback callback);
    virtual void Register(const std::string& deviceId, const std::string& identityId, const std::string& userBucket,
                          bool updateOnly, RegisterCallback doneCallback);
    virtual void DoGenericAuth(const std::string& authMethod, const std::string& playerId,
                               const std::string& identityId, const std::string& token, AuthCallback doneCallback);
};

}  // namespace pryl
