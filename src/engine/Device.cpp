/*
 * Holds one process-wide description of the device and application behind a single mutex. Most
 * getters and setters go through Read and Write, which lock, copy one field in or out and unlock.
 * The device identifier is different: it is loaded from the profile folder, or made, on first
 * request, then cached until the profile's generation changes or Reset runs.
 */
#include "engine/Device.h"

#include <openssl/rand.h>

#include <cstdint>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/Profile.h"
#include "engine/ResetRegistry.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct DeviceState {
    std::string Platform = "Android";
    std::string Model = "Headless Phone";
    std::string OperatingSystem = "Android OS 14 / API-34";
    int ApiLevel = 34;
    int ScreenWidth = 1080;
    int ScreenHeight = 2400;
    float Dpi = 420;
    SafeAreaRect SafeArea{0, 0, 1080, 2400};
    std::string SystemLanguage = "English";
    std::string AppIdentifier = "com.tembric.qel";
    std::string AppVersion = "1.0.0";

    // These three change together: the text means nothing until IdentifierSet is true, and the
    // generation decides whether it still holds.
    std::string Identifier;           // explicitly set, or loaded / made
    std::uint64_t IdentifierGeneration = 0;  // profile generation it belongs to; 0: set explicitly
    bool IdentifierSet = false;
};

// Built on first use, so code that runs during static initialization in another source file can
// already lock it.
std::mutex& DeviceMutex() {
    static std::mutex m;
    return m;
}
DeviceState& deviceState() {
    static DeviceState s;
    return s;
}

constexpr const char* identifierFile = "device_id";

// Accepts exactly the form NewIdentifier makes; upper-case digits are refused too.
bool IsIdentifier(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewIdentifier() {
    unsigned char bytes[16];
    // If OpenSSL's generator fails, the bytes come from std::random_device instead, so an
    // identifier is still made.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device rd;
        for (auto& b : bytes) b = static_cast<unsigned char>(rd());
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        // High half first: byte 0x3F gives "3f", and 16 bytes give 32 digits.
        id.push_back(hex[b >> 4]);
        id.push_back(hex[b & 0x0F]);
    }
    return id;
}

// Reads the identifier kept in the profile, or makes and keeps a new one.
std::string LoadOrMakeIdentifier() {
    fs::path root = Profile::Root();
    // With no profile folder nothing is written; the caller's cache alone keeps the result stable.
    if (root.empty()) return NewIdentifier();
    fs::path path = root / identifierFile;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        std::string text;
        // Only the first line counts, and getline drops its newline. An empty file leaves the text
        // empty, which fails the check and leads to a new identifier.
        std::getline(in, text);
        // A copy: gcc 12 reads the move of a long string as an overflow (-Warray-bounds).
        if (IsIdentifier(text)) return std::string(text);
        Log::Warning("Device: unreadable device identifier in " + path.string() + ", making a new one");
    }
    std::string id = NewIdentifier();
    // Written beside the target and renamed over it, so a reader of the final path does not meet a
    // half-written file.
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << id;
    }
    fs::rename(temp, path, ec);
    // A failed rename is only logged: the new identifier is still returned, but a later load will
    // not find it in the file.
    if (ec) Log::Warning("Device: could not keep the device identifier in " + path.string() + ": " + ec.message());
    return id;
}

// Returns a copy taken under the lock, so the caller's value is unaffected by later writes. The
// member pointer picks the field.
template <class T>
T Read(T DeviceState::*member) {
    std::lock_guard lock(DeviceMutex());
    return deviceState().*member;
}
template <class T>
void Write(T DeviceState::*member, T value) {
    std::lock_guard lock(DeviceMutex());
    deviceState().*member = std::move(value);
}

}  // namespace

std::string Device::Platform() { return Read(&DeviceState::Platform); }
void Device::SetPlatform(std::string value) { Write(&DeviceState::Platform, std::move(value)); }
std::string Device::Model() { return Read(&DeviceState::Model); }
void Device::SetModel(std::string value) { Write(&DeviceState::Model, std::move(value)); }
std::string Device::OperatingSystem() { return Read(&DeviceState::OperatingSystem); }
void Device::SetOperatingSystem(std::string value) { Write(&DeviceState::OperatingSystem, std::move(value)); }
int Device::ApiLevel() { return Read(&DeviceState::ApiLevel); }
void Device::SetApiLevel(int value) { Write(&DeviceState::ApiLevel, value); }

int Device::ScreenWidth() { return Read(&DeviceState::ScreenWidth); }
int Device::ScreenHeight() { return Read(&DeviceState::ScreenHeight); }
void Device::SetScreenSize(int width, int height) {
    // One lock covers both fields, so a Reset on another thread cannot fall between the two
    // writes.
    std::lock_guard lock(DeviceMutex());
    deviceState().ScreenWidth = width;
    deviceState().ScreenHeight = height;
}
float Device::Dpi() { return Read(&DeviceState::Dpi); }
void Device::SetDpi(float value) { Write(&DeviceState::Dpi, value); }
SafeAreaRect Device::SafeArea() { return Read(&DeviceState::SafeArea); }
void Device::SetSafeArea(SafeAreaRect value) { Write(&DeviceState::SafeArea, value); }

std::string Device::SystemLanguage() { return Read(&DeviceState::SystemLanguage); }
void Device::SetSystemLanguage(std::string value) { Write(&DeviceState::SystemLanguage, std::move(value)); }

std::string Device::DeviceUniqueIdentifier() {
    // Held through the file work too, so two threads asking first cannot make two identifiers. The
    // mutex is not recursive: nothing called from here may use Device.
    std::lock_guard lock(DeviceMutex());
    auto& s = deviceState();
    std::uint64_t generation = Profile::Generation();
    // Loads when nothing is cached, or when the cached text came from another profile generation:
    // one loaded at generation 3 is loaded again at 4. Generation 0 skips that test, so an
    // explicitly set identifier survives a profile change.
    if (!s.IdentifierSet || (s.IdentifierGeneration != 0 && s.IdentifierGeneration != generation)) {
        s.Identifier = LoadOrMakeIdentifier();
        s.IdentifierGeneration = generation;
        s.IdentifierSet = true;
    }
    return s.Identifier;
}

void Device::SetDeviceUniqueIdentifier(std::string value) {
    std::lock_guard lock(DeviceMutex());
    auto& s = deviceState();
    s.Identifier = std::move(value);
    // Marks the value as independent of the profile; it is not written to the file either.
    s.IdentifierGeneration = 0;
    s.IdentifierSet = true;
}

std::string Device::AppIdentifier() { return Read(&DeviceState::AppIdentifier); }
void Device::SetAppIdentifier(std::string value) { Write(&DeviceState::AppIdentifier, std::move(value)); }
std::string Device::AppVersion() { return Read(&DeviceState::AppVersion); }
void Device::SetAppVersion(std::string value) { Write(&DeviceState::AppVersion, std::move(value)); }

void Device::Reset() {
    std::lock_guard lock(DeviceMutex());
    // Also clears IdentifierSet, which drops an explicitly set identifier; the file in the profile
    // is left alone.
    deviceState() = DeviceState{};
}

}  // namespace engine

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredDeviceReset = engine::ResetRegistry::Add("Device", [] { engine::Device::Reset(); });
}  // namespace
