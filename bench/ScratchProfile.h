/*
 * Gives a benchmark a uniquely named folder under the system's temporary directory and makes it
 * the current profile for as long as the object lives.
 */
#pragma once
// A fresh profile folder for a benchmark's files, removed afterwards.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Profile.h"

namespace bench {

class ScratchProfile {
public:
    ScratchProfile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in the string's own buffer, so the pattern is the real
        // path afterwards.
        if (::mkdtemp(pattern.data())) root = pattern;
        engine::Profile::Use(root);
    }
    ~ScratchProfile() {
        // The profile is closed before its folder is deleted beneath it.
        engine::Profile::Close();
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // A copy would delete the folder while the other object still used it.
    ScratchProfile(const ScratchProfile&) = delete;
    ScratchProfile& operator=(const ScratchProfile&) = delete;

private:
    std::filesystem::path root;
};

}  // namespace bench
