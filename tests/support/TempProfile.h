#pragma once
// A fresh profile folder for one test: made unique under the system's temp
// folder, made the current profile, and removed (after closing the profile)
// when the fixture ends.
#include <filesystem>

namespace testsupport {

class TempProfile {
public:
    TempProfile();
    ~TempProfile();
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    const std::filesystem::path& Root() const { return root; }
    std::filesystem::path DataPath() const { return root / "files"; }
    // Makes the folder the current profile again, as a restarted program
    // would: the settings are read back from their files.
    void Reopen() const;

private:
    std::filesystem::path root;
};

}  // namespace testsupport
