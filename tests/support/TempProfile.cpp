/*
 * Gives a test its own folder as the engine's profile; Reopen closes and reopens that profile
 * without touching the folder.
 */
#include "TempProfile.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/Device.h"
#include "engine/Profile.h"
#include "engine/Settings.h"

namespace testsupport {

TempProfile::TempProfile() : TempProfile(std::filesystem::temp_directory_path()) {}

TempProfile::TempProfile(const std::filesystem::path& base) {
    std::string pattern = (base / "qel-profile-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("TempProfile: mkdtemp failed");
    root = pattern;
    if (!engine::Profile::Use(root)) throw std::runtime_error("TempProfile: cannot use " + pattern);
    engine::Device::Reset();
}

TempProfile::~TempProfile() {
    // The profile is closed before its folder is deleted, so nothing is written back into a folder
    // being removed.
    engine::Profile::Close();
    engine::Device::Reset();
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which would end the
    // program in a destructor.
    std::filesystem::remove_all(root, ec);
}

std::filesystem::path TempProfile::FastBase() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) return shm;
    return std::filesystem::temp_directory_path();
}

void TempProfile::Reopen() const {
    engine::Profile::Close();
    engine::Profile::Use(root);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testsupport
