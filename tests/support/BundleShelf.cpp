/*
 * Gives each shelf its own folder as the streaming-assets root and clears the loader's and the
 * request cache's static state on both ends, so no bundle carries over between tests. Load writes
 * a file, asks for it and steps one frame.
 */
#include "support/BundleShelf.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <system_error>

#include "engine/AssetBundleRequest.h"
#include "engine/StreamingAssets.h"

namespace testsupport {

namespace {
std::atomic<int> shelves{0};
}

BundleShelf::BundleShelf(FrameHarness& h) : harness(h) {
    // The process id separates test processes running in parallel, the counter separates shelves
    // within one.
    folder = std::filesystem::temp_directory_path() /
             ("qel-bundles-" + std::to_string(::getpid()) + "-" + std::to_string(++shelves));
    std::filesystem::create_directories(folder);
    engine::StreamingAssets::SetRoot(folder);
    pryl::AssetBundleLoader::Reset();
    engine::AssetBundleRequest::ClearCache();
    loader = &harness.Engine().CreateGameObject("AssetLoader").AddComponent<Loader>();
}

BundleShelf::~BundleShelf() {
    pryl::AssetBundleLoader::Reset();
    engine::AssetBundleRequest::ClearCache();
    engine::StreamingAssets::Reset();
    // With an error code remove_all reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string BundleShelf::Write(const std::string& name, const std::string& content) {
    const std::string relative = name + ".bundle";
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // anyone loads it.
    std::ofstream(folder / relative, std::ios::binary) << content;
    return relative;
}

bool BundleShelf::Load(const std::string& name, const std::string& content) {
    const bool started = loader->AddAssetBundle(name, pryl::AssetBundleLoader::LocationType::StreamingAssets,
                                                Write(name, content), "", 0);
    harness.Step();
    return started;
}

}  // namespace testsupport
