#pragma once
// Asset bundles for tests: a streaming-assets folder of its own (removed at
// the end) where bundle files are written, and an asset-bundle loader in the
// engine's scene that loads them as the game would, in one frame.
//
//   testsupport::BundleShelf shelf(harness);
//   shelf.Load("Items", R"({"assets":[{"path":"Assets/Items/Ship/Music.wav","type":"audio"}]})");
#include <filesystem>
#include <string>

#include "support/FrameHarness.h"
#include "widgets/AssetBundleLoader.h"

namespace testsupport {

class BundleShelf {
public:
    struct Loader : pryl::AssetBundleLoader {};

    explicit BundleShelf(FrameHarness& harness);
    ~BundleShelf();
    BundleShelf(const BundleShelf&) = delete;
    BundleShelf& operator=(const BundleShelf&) = delete;

    // Writes the bundle file "<name>.bundle" and returns its relative path.
    std::string Write(const std::string& name, const std::string& content);
    // Writes it and loads it under the name; answers AddAssetBundle's answer.
    bool Load(const std::string& name, const std::string& content);
    Loader& GetLoader() { return *loader; }
    const std::filesystem::path& Folder() const { return folder; }

private:
    FrameHarness& harness;
    std::filesystem::path folder;
    Loader* loader = nullptr;
};

}  // namespace testsupport
