// The picture-address setter: one picture per life from a loopback server,
// the spinner while it loads, a failed download that the next address retries.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "FakeKazBackend.h"
#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"
#include "network/ImageUrlSetter.h"
#include "support/FrameHarness.h"
#include "support/LoopbackServer.h"

namespace {

class Model : public engine::binding::Context {
public:
    engine::binding::Property<std::string> Address{this, "Address"};
};

// The setter and its picture sit on one object and the spinner on another, as the setter only
// refers to the spinner. The served pictures have different sizes, 40 by 20 and 8 by 8, so the
// size of the shown one tells which address it came from.
class ImageUrlSetterTest : public ::testing::Test {
protected:
    ImageUrlSetterTest() {
        server.Answer("GET", "/a.png", {.Body = kazbackend::FakeKazBackend::PicturePng(40, 20), .ContentType = "image/png"});
        server.Answer("GET", "/b.png", {.Body = kazbackend::FakeKazBackend::PicturePng(8, 8), .ContentType = "image/png"});
        server.Answer("GET", "/broken.png", {.Status = 500, .Body = "down"});
        server.Answer("GET", "/page.png", {.Body = "<html></html>", .ContentType = "text/html"});
        auto& spinnerObject = frames.Engine().CreateGameObject("Spinner");
        spinner = &spinnerObject.AddComponent<engine::Image>();
        animator = &spinnerObject.AddComponent<engine::Animator>();
        // The spinner starts hidden, so finding it active later proves that the setter showed it.
        spinnerObject.SetActive(false);
        auto& object = frames.Engine().CreateGameObject("Picture");
        image = &object.AddComponent<engine::Image>();
        setter = &object.AddComponent<kaz::ImageUrlSetter>();
        setter->SpinnerImage = spinner;
    }
    // Frames with a moment of real time between them, until the condition holds.
    bool StepUntil(const std::function<bool()>& done) {
        // The download runs in real time, so stepping frames alone might finish before the answer
        // arrives. The five-second limit turns a picture that never comes into a failed assertion
        // instead of an endless loop.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frames.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void Bind() {
        frames.Step();  // the setter starts, the spinner shows
        setter->Bind(model, "Address");
    }

    engine::CapturingLogSink log;
    testsupport::LoopbackServer server;
    testsupport::FrameHarness frames;
    std::shared_ptr<Model> model = std::make_shared<Model>();
    // These point to components of objects created in the engine of `frames`, so they are of use
    // only while it lives.
    engine::Image* spinner = nullptr;
    engine::Animator* animator = nullptr;
    engine::Image* image = nullptr;
    kaz::ImageUrlSetter* setter = nullptr;
};

TEST_F(ImageUrlSetterTest, LoadsOnePictureInItsLifeAndHidesTheSpinner) {
    Bind();
    EXPECT_TRUE(spinner->gameObject().Active) << "shown from the start";
    model->Address = server.Url("/a.png");
    // The trigger is expected as soon as the address is set, with no frame in between.
    EXPECT_EQ(animator->Triggers(), std::vector<std::string>{"Play"});
    ASSERT_TRUE(StepUntil([&] { return image->Picture != nullptr; }));
    EXPECT_EQ(image->Picture->PixelRect, (engine::Rect{0, 0, 40, 20}));
    EXPECT_EQ(image->Picture->Pivot, (engine::Vector2{0, 0}));
    EXPECT_FALSE(spinner->gameObject().Active);
    EXPECT_FALSE(animator->Enabled);

    const auto first = image->Picture;
    model->Address = server.Url("/b.png");
    frames.Step(5);
    // Comparing the pointer shows that the picture was not replaced, not even by an equal one.
    EXPECT_EQ(image->Picture, first);
    EXPECT_EQ(server.Requests().size(), 1u) << "a later address is not even fetched";
}

TEST_F(ImageUrlSetterTest, FailedDownloadChangesNothingAndTheNextAddressTriesAgain) {
    Bind();
    // Three ways to fail: an error status, a successful answer that is no picture, and a path the
    // server was given no answer for.
    for (const char* failing : {"/broken.png", "/page.png", "/missing.png"}) {
        SCOPED_TRACE(failing);
        const auto before = server.Requests().size();
        model->Address = server.Url(failing);
        // A failure changes nothing that could be waited for, so the test waits for the request to
        // reach the server. The frames and the 20 milliseconds after it give the answer time to
        // arrive and be handled.
        ASSERT_TRUE(StepUntil([&] { return server.Requests().size() > before; }));
        frames.Step(3);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        frames.Step(3);
        EXPECT_FALSE(image->Picture);
        EXPECT_TRUE(spinner->gameObject().Active) << "the spinner keeps turning";
    }
    model->Address = server.Url("/b.png");
    ASSERT_TRUE(StepUntil([&] { return image->Picture != nullptr; }));
    // A width of 8 identifies /b.png, so an earlier failure doesn't use up the one picture.
    EXPECT_EQ(image->Picture->PixelRect.width, 8);
}

TEST_F(ImageUrlSetterTest, EmptyAddressFetchesNothing) {
    Bind();
    // Setting "x" first makes the empty text a real change of the address, not the value it
    // already had.
    model->Address = "x";
    model->Address = "";
    frames.Step(3);
    EXPECT_EQ(server.Requests().size(), 0u) << "\"x\" is no address the client sends";
    EXPECT_FALSE(image->Picture);
}

}  // namespace
