/*
 * Turns a changed address into a download routine and puts the decoded picture on the image as a
 * sprite. Start finds the spinner's animator, OnValueChanged starts it with the request, and
 * download stops it once a picture has arrived. The imageAlreadyDownloaded flag links them: it is
 * checked before a request and again after the answer.
 */
#include "network/ImageUrlSetter.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/TextureDecoder.h"

namespace kaz {

void ImageUrlSetter::Start() {
    ValueSetter::Start();
    if (!SpinnerImage) return;
    SpinnerImage->gameObject().SetActive(true);
    spinnerAnimator = SpinnerImage->gameObject().GetComponent<engine::Animator>();
}

void ImageUrlSetter::OnValueChanged(const std::string& value) {
    // One picture per life.
    if (value.empty() || imageAlreadyDownloaded) return;
    if (spinnerAnimator) {
        spinnerAnimator->Enabled = true;
        spinnerAnimator->SetTrigger("Play");
    }
    StartRoutine(download(value));
}

// The address is taken by value, so the routine's own copy stays valid across the wait whatever
// happens to the bound string.
engine::Routine ImageUrlSetter::download(std::string address) {
    auto* engine = engine::Engine::Instance();
    if (!engine) co_return;
    engine::HttpRequest request;
    request.Url = address;
    auto op = co_await engine->Http().Send(std::move(request));
    // An earlier address's picture came first.
    if (imageAlreadyDownloaded) co_return;
    const auto& response = op->Response();
    auto texture = response.Ok() ? engine::TextureDecoder::Decode(response.Body, address) : nullptr;
    if (!texture) {
        // The spinner keeps turning; the next address tries again.
        engine::Log::Warning("ImageUrlSetter: no picture at " + address);
        co_return;
    }
    if (spinnerAnimator) {
        spinnerAnimator->Enabled = false;
        if (SpinnerImage) SpinnerImage->gameObject().SetActive(false);
    }
    // Set only after a successful decode, so a failed request leaves the way open for the next
    // address.
    imageAlreadyDownloaded = true;
    engine::Image* image = Target ? Target : gameObject().GetComponent<engine::Image>();
    // The size is read before the texture is moved into the sprite; afterwards the pointer is
    // empty.
    const float width = static_cast<float>(texture->Width), height = static_cast<float>(texture->Height);
    if (image) image->Picture = engine::CreateSprite(std::move(texture), {0, 0, width, height}, {0, 0}, 100);
}

}  // namespace kaz
