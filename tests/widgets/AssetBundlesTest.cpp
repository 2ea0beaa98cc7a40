// Sprites from atlases and asset bundles: the atlas index, loading bundles
// (plain, cached with a version, refused paths, failures), the sprite loader's
// retries and reloads, and the image setters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <zlib.h>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RawImage.h"
#include "engine/Resources.h"
#include "engine/SpriteAtlas.h"
#include "engine/binding/Property.h"
#include "support/BundleShelf.h"
#include "support/FrameHarness.h"
#include "support/LoopbackServer.h"
#include "widgets/ImageSpriteSetter.h"
#include "widgets/RawImageSpriteSetter.h"
#include "widgets/SpriteLoader.h"

namespace {

using engine::binding::Binding;
using pryl::AssetBundleLoader;
using namespace std::chrono_literals;

// Builds the text of a bundle that holds one sprite. The path goes in unescaped, so it must not
// contain quotes or backslashes. For "Assets/A.png" the result is
// {"assets":[{"path":"Assets/A.png","type":"sprite","width":64}]}.
std::string spriteBundle(const std::string& path, int width = 64) {
    return R"({"assets":[{"path":")" + path + R"(","type":"sprite","width":)" + std::to_string(width) + "}]}";
}

struct Names : engine::binding::Context {
    engine::binding::Property<std::string> Icon{this, "Icon"};
};

class AssetBundlesTest : public ::testing::Test {
protected:
    // Resources are static state that outlives the fixture. The destructor body runs before the
    // members are destroyed, so they are cleared while the engine still exists.
    ~AssetBundlesTest() override { engine::Resources::Clear(); }

    // Frames until no bundle is loading (HTTP answers come on other threads).
    void WaitForBundles() {
        // At most 400 rounds of 5 ms, so a stuck load fails after roughly two seconds instead of
        // hanging. The real sleep gives the server's threads time to answer, and the step lets the
        // engine take up what arrived.
        for (int i = 0; i < 400 && !AssetBundleLoader::AreAllBundlesLoaded(); ++i) {
            std::this_thread::sleep_for(5ms);
            h.Step();
        }
        ASSERT_TRUE(AssetBundleLoader::AreAllBundlesLoaded());
    }
    // Builds a sprite loader bound to the fixture's name source. The name is set before the source
    // is bound, so the first value the loader reads is already the wanted one.
    pryl::SpriteLoader& Loader(const std::string& name) {
        names->Icon = name;
        auto& loader = h.Engine().CreateGameObject("Icon").AddComponent<pryl::SpriteLoader>();
        loader.Bind(Binding::Value(std::string()));
        loader.Bind(Binding::From(*nameSource));
        return loader;
    }

    engine::CapturingLogSink log;
    // Before the engine: its connections close before the server stops.
    testsupport::LoopbackServer server;
    // Declared before shelf and nameSource because both are initialized from it; moving it below
    // them would hand them an engine that is not built yet.
    testsupport::FrameHarness h;
    testsupport::BundleShelf shelf{h};
    std::shared_ptr<Names> names = std::make_shared<Names>();
    struct NameSource : engine::binding::DataProvider {
        std::shared_ptr<Names> names;
        std::any CurrentValue() const override { return names->Icon.Get(); }
        // Announces without touching the value, which lets a test send the same name twice.
        void Changed() { Announce(); }
    };
    // A component of the engine's object, kept here as a plain pointer that is valid only while h
    // lives. The lambda also copies names, so that member has to be initialized earlier.
    NameSource* nameSource = [this] {
        auto& s = h.Engine().CreateGameObject("Names").AddComponent<NameSource>();
        s.names = names;
        return &s;
    }();
};

// The key drops a trailing "Atlas" from the atlas name and joins the sprite name with a dash:
// ShopAtlas and Gem give "Assets/Shop-Gem.png". IconsAtlas and Icons both give "Icons", which is
// how the two Coin sprites collide.
TEST_F(AssetBundlesTest, AtlasSpritesAreFoundUnderTheirPathKeys) {
    auto shop = std::make_shared<engine::SpriteAtlas>("ShopAtlas");
    shop->Add(engine::MakeSprite("Gem"));
    auto icons = std::make_shared<engine::SpriteAtlas>("IconsAtlas");
    icons->Add(engine::MakeSprite("Coin"));
    auto twin = std::make_shared<engine::SpriteAtlas>("Icons");  // gives the same key
    twin->Add(engine::MakeSprite("Coin"));
    auto& loader = h.Engine().CreateGameObject("Loader").AddComponent<testsupport::BundleShelf::Loader>();
    loader.SpriteSheets = {shop, icons, twin};
    h.Step();  // indexed when the loader starts

    auto gem = AssetBundleLoader::LoadSprite("Assets/Shop-Gem.png");
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->Name, "Gem(Clone)");
    auto coin = AssetBundleLoader::LoadSprite("Assets/Icons-Coin.png");
    ASSERT_TRUE(coin);
    EXPECT_EQ(AssetBundleLoader::LoadSprite("Assets/Icons-Coin.png"), coin) << "the first indexed keeps the key";

    // A name bound as Shop-Gem, not among the built-in resources, is found at
    // the retry routine's first attempt.
    auto& sprite = Loader("Shop-Gem");
    // No frame is stepped after the loader is made, so this holds only if the first attempt runs
    // during the binding itself.
    EXPECT_EQ(sprite.Sprite(), gem);
    EXPECT_EQ(std::any_cast<engine::SpriteHandle>(sprite.Value()), gem);
}

TEST_F(AssetBundlesTest, ABundleNameLoadsOnceAtATime) {
    // The delay keeps the first download running while the second request for the same name is
    // made; without it the refusal below would depend on timing.
    server.Answer("GET", "/ships", {.Body = spriteBundle("Assets/Ship.png"), .Delay = 100ms});
    const std::string path = server.Url("/ships").substr(std::string("http://").size());
    auto& loader = shelf.GetLoader();
    EXPECT_TRUE(loader.AddAssetBundle("Ships", AssetBundleLoader::LocationType::Remote, path, "", 0));
    EXPECT_FALSE(loader.AddAssetBundle("Ships", AssetBundleLoader::LocationType::Remote, path, "", 0));
    EXPECT_FALSE(AssetBundleLoader::AreAllBundlesLoaded());
    WaitForBundles();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Downloading the asset bundle from http://127.0.0.1:"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "/ships complete!"));
    EXPECT_TRUE(AssetBundleLoader::LoadSprite("Assets/Ship.png"));
    EXPECT_EQ(AssetBundleLoader::AssetsVersion(), 0) << "a first load replaces nothing";
    // The name is free again once its load has ended. This second load replaces the bundle, and
    // that is what moves AssetsVersion from 0 to 1.
    EXPECT_TRUE(loader.AddAssetBundle("Ships", AssetBundleLoader::LocationType::Remote, path, "", 0));
    WaitForBundles();
    EXPECT_EQ(AssetBundleLoader::AssetsVersion(), 1);
}

// Every case asks for the name "Pics", which is already loaded. A true result from AddAssetBundle
// in one case therefore also shows that the failure before it released the name.
TEST_F(AssetBundlesTest, FailedLoadsKeepWhatWasLoadedAndFreeTheName) {
    ASSERT_TRUE(shelf.Load("Pics", spriteBundle("Assets/A.png")));
    const auto before = AssetBundleLoader::LoadSprite("Assets/A.png");
    struct Case {
        const char* name;
        AssetBundleLoader::LocationType location;
        std::string path;
        const char* logged;
    };
    server.Answer("GET", "/broken", {.Status = 500});
    const std::string host = server.Url("/").substr(7);
    const Case cases[] = {
        {"not a bundle", AssetBundleLoader::LocationType::StreamingAssets, shelf.Write("junk", "{\"x\":1}"),
         "WWW download error: No asset bundle loaded!"},
        {"a missing file", AssetBundleLoader::LocationType::StreamingAssets, "nothing.bundle",
         "WWW download had an error: Cannot read"},
        {"a server error", AssetBundleLoader::LocationType::Remote, host + "broken",
         "WWW download had an error: HTTP/1.1 500, http://"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so a message left by an earlier failure cannot satisfy the check.
        log.Clear();
        EXPECT_TRUE(shelf.GetLoader().AddAssetBundle("Pics", c.location, c.path, "", 0)) << c.name;
        WaitForBundles();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.name;
        EXPECT_EQ(AssetBundleLoader::AssetsVersion(), 0) << c.name;
        EXPECT_EQ(AssetBundleLoader::LoadSprite("Assets/A.png"), before) << c.name;
    }
    // A streaming-assets path is a name in that folder, never a way out of it.
    for (const char* outside : {"../secret.bundle", "/etc/passwd", "a/../../b", "a\\b"})
        EXPECT_FALSE(shelf.GetLoader().AddAssetBundle("Pics", AssetBundleLoader::LocationType::StreamingAssets,
                                                      outside, "", 0))
            << outside;
}

TEST_F(AssetBundlesTest, AVersionedBundleComesFromTheCacheAndIsChecked) {
    const std::string body = spriteBundle("Assets/V.png");
    server.Answer("GET", "/v", {.Body = body});
    const std::string path = server.Url("/v").substr(7);
    // zlib's checksum of the exact bytes the server sends: the inner call gives the start value
    // and the outer one runs over the body. It has to be computed from the same string, or the
    // first load would already fail.
    const auto crc = static_cast<std::uint32_t>(
        ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    auto& loader = shelf.GetLoader();
    // The first pass downloads and the second, with the same version, is served locally, so the
    // server sees one request. The second pass still replaces a loaded bundle, hence version 1.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(loader.AddAssetBundle("V", AssetBundleLoader::LocationType::Remote, path, "00ff", crc));
        WaitForBundles();
    }
    EXPECT_EQ(server.Requests().size(), 1u) << "the second load came from the cache";
    EXPECT_EQ(AssetBundleLoader::AssetsVersion(), 1);

    // A new version string keeps the copy stored for "00ff" from being used, and a checksum that
    // is off by one makes the fresh download fail.
    ASSERT_TRUE(loader.AddAssetBundle("V", AssetBundleLoader::LocationType::Remote, path, "0100", crc + 1));
    WaitForBundles();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "WWW download had an error: CRC Mismatch"));
    // A malformed version is not refused by the return value: the call still gives true, and the
    // failure shows up only in the log.
    ASSERT_TRUE(loader.AddAssetBundle("V", AssetBundleLoader::LocationType::Remote, path, "not hex", 0));
    WaitForBundles();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid version hash"));
    EXPECT_EQ(AssetBundleLoader::AssetsVersion(), 1);
}

TEST_F(AssetBundlesTest, ALoaderRetriesUntilTheSpriteIsThereAndReloadsANewVersion) {
    auto& sprite = Loader("Late");
    int announced = 0;
    auto connection = sprite.ValueChanged.Connect([&] { ++announced; });
    h.Step(60, 1.0f / 30);  // 2 s: nothing yet
    EXPECT_FALSE(sprite.Sprite());
    shelf.Load("Late", spriteBundle("Assets/Late.png", 10));
    // The loader polls, so the sprite may appear some frames after its bundle. Fifteen frames of
    // 1/30 s allow half a second for the next attempt.
    h.Step(15, 1.0f / 30);  // 0.5 s
    ASSERT_TRUE(sprite.Sprite());
    EXPECT_EQ(sprite.Sprite()->PixelRect.width, 10);
    EXPECT_EQ(announced, 1);

    shelf.Load("Late", spriteBundle("Assets/Late.png", 20));  // a new version of the bundle
    h.Step();
    EXPECT_EQ(sprite.Sprite()->PixelRect.width, 20) << "reloaded within a frame";
    EXPECT_EQ(announced, 2);

    // Resources::Loads() counts lookups, so an unchanged count proves that the repeated name was
    // dropped before any search, which the unchanged picture alone would not show.
    const int loads = engine::Resources::Loads();
    nameSource->Changed();  // the same name again
    EXPECT_EQ(engine::Resources::Loads(), loads) << "no second lookup";
}

TEST_F(AssetBundlesTest, ImageSettersHideAMissingPictureAndKeepTheImagesAlpha) {
    auto& go = h.Engine().CreateGameObject("Picture");
    auto& image = go.AddComponent<engine::Image>();
    image.Tint.a = 0.6f;
    auto& raw = go.AddComponent<engine::RawImage>();
    auto& setter = go.AddComponent<pryl::ImageSpriteSetter>();
    auto& rawSetter = go.AddComponent<pryl::RawImageSpriteSetter>();
    auto sprite = engine::MakeSprite("Ship");
    setter.Bind(Binding::Value(engine::SpriteHandle()));
    EXPECT_EQ(image.Tint.a, 0);
    // The second empty picture arrives while the alpha is already 0. If the setter saved the alpha
    // again here, it would remember 0 and the sprite below would stay invisible instead of
    // returning to 0.6.
    setter.Bind(Binding::Value(engine::SpriteHandle()));
    setter.Bind(Binding::Value(sprite));
    EXPECT_FLOAT_EQ(image.Tint.a, 0.6f);
    EXPECT_EQ(image.Picture, sprite);
    rawSetter.Bind(Binding::Value(sprite));
    // A raw image shows a texture, so it receives the sprite's page and not the sprite handle.
    EXPECT_EQ(raw.Picture, sprite->Page);
}

}  // namespace
