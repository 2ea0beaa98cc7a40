#include "framework/RemoteDataProvider.h"

namespace pryl {

void RemoteDataProvider::saveToCloud(const std::string&, SaveCallback callback) {
    if (callback) callback(std::string(NotAvailableError));
}

void RemoteDataProvider::Register(const std::string&, const std::string&, const std::string&, bool,
                                  RegisterCallback doneCallback) {
    if (doneCallback) doneCallback(std::nullopt, std::nullopt);
}

void RemoteDataProvider::DoGenericAuth(const std::string&, const std::string&, const std::string&,
                                       const std::string&, AuthCallback doneCallback) {
    if (doneCallback) doneCallback(std::nullopt, false);
}

}  // namespace pryl
