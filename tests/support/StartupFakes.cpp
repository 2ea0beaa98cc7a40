/*
 * Answers each upload at once, or queues its callback while HoldUploads is set until AnswerUpload
 * releases it; registrations are answered straight away.
 */
#include "support/StartupFakes.h"

namespace testsupport {

void FakeRemoteDataProvider::saveToCloud(const std::string& saveAsString, SaveCallback callback) {
    Uploads.push_back(saveAsString);
    if (HoldUploads) {
        pending.push_back(std::move(callback));
        return;
    }
    if (BeforeAnswer) BeforeAnswer();
    if (callback) callback(UploadError);
}

void FakeRemoteDataProvider::Register(const std::string&, const std::string&, const std::string&, bool,
                                      RegisterCallback doneCallback) {
    ++Registrations;
    if (doneCallback) doneCallback(RegisteredUserId, RegisteredToken);
}

bool FakeRemoteDataProvider::AnswerUpload(std::optional<std::string> error) {
    if (pending.empty()) return false;
    // The callback leaves the queue before it runs, so an upload it starts in turn simply joins
    // the end.
    auto callback = std::move(pending.front());
    pending.pop_front();
    if (BeforeAnswer) BeforeAnswer();
    if (callback) callback(error);
    return true;
}

}  // namespace testsupport
