#include "TempProfile.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/Device.h"
#include "engine/Profile.h"
#include "engine/Settings.h"

namespace testsupport {

TempProfile::TempProfile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-profile-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("TempProfile: mkdtemp failed");
    root = pattern;
    if (!engine::Profile::Use(root)) throw std::runtime_error("TempProfile: cannot use " + pattern);
    engine::Device::Reset();
}

TempProfile::~TempProfile() {
    engine::Profile::Close();
    engine::Device::Reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void TempProfile::Reopen() const {
    engine::Profile::Close();
    engine::Profile::Use(root);
}

}  // namespace testsupport
