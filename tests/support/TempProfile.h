#pragma once
// A fresh profile folder for one test: made unique under the system's temp
// folder, made the current profile, and removed (after closing the profile)
// when the fixture ends.
#include <filesystem>
#include <string>

namespace testsupport {

class TempProfile {
public:
    TempProfile();
    // Under the given folder instead of the system's temp folder.
    explicit TempProfile(const std::filesystem::path& base);
    // The memory file system when there is one (/dev/shm), else the temp
    // folder: for tests that write and remove many files.
    static std::filesystem::path FastBase();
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

// The whole file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace testsupport
