#pragma once
// What the engine tells about the device and the installed application. The
// values are settable (the host and tests describe the phone they pretend to
// be); Reset() restores the defaults. Thread-safe.
#include <string>

namespace engine {

struct SafeAreaRect {
    // Pixels; origin at the bottom left of the screen, as the engine reports it.
    float X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const SafeAreaRect&) const = default;
};

class Device {
public:
    static std::string Platform();  // "Android"
    static void SetPlatform(std::string value);
    static std::string Model();  // "Headless Phone"
    static void SetModel(std::string value);
    static std::string OperatingSystem();  // "Android OS 14 / API-34"
    static void SetOperatingSystem(std::string value);
    static int ApiLevel();  // 34
    static void SetApiLevel(int value);

    static int ScreenWidth();   // 1080
    static int ScreenHeight();  // 2400
    static void SetScreenSize(int width, int height);
    static float Dpi();  // 420
    static void SetDpi(float value);
    static SafeAreaRect SafeArea();  // the whole screen
    static void SetSafeArea(SafeAreaRect value);

    // The engine's name of the device language: "English", "German", ...
    static std::string SystemLanguage();
    static void SetSystemLanguage(std::string value);

    // A stable identifier of this device: 32 lower-case hexadecimal digits,
    // made once and kept in the profile folder (file "device_id"), so it
    // survives restarts and data resets. Without a profile it lasts for the run.
    static std::string DeviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string value);

    static std::string AppIdentifier();  // "com.tembric.qel"
    static void SetAppIdentifier(std::string value);
    static std::string AppVersion();  // "1.0.0"
    static void SetAppVersion(std::string value);

    // Defaults again; the identifier is read again from the profile.
    static void Reset();
};

}  // namespace engine
