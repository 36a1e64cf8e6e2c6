// Runs the program on the headless backend in virtual time: a folder of its
// own holds the settings file and links to the built modules, and the
// program starts as it does on the desktop, without the message loop.
#pragma once

#include <filesystem>
#include <string>

#include "platform/backend/headless/headless.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

namespace kvtest {

class Program {
public:
    // Starts at the given time of day with the given settings file text, on
    // a screen of the given device pixels and device pixels per pixel.
    Program(const std::string& ini, int hour, int minute, int second, int screenW = 640, int screenH = 480,
            int scale = 1);
    ~Program();

    headless::HeadlessBackend& desk() { return *be_; }
    HWND main() const { return hwnd_; }
    std::filesystem::path dir() const { return dir_; }
    std::string IniText() const;
    // A key of the settings section as the program reads it, "<none>" when absent.
    std::string Setting(const char* key) const;

    // The message loop for ms of virtual time, with the program's accelerators.
    void Run(uint32_t ms);
    bool RunUntil(const std::function<bool()>& pred, uint32_t maxMs);
    // Milliseconds until timer 1 of the main window is next due.
    int64_t PlayerTimerDueIn() const;
    std::string Title() const;
    // The file name of the module the player has loaded, or "".
    std::string LoadedModule() const;
    void Key(UINT vk, UINT ch = 0, bool alt = false);
    // A press and release in the middle of a child of the main window.
    void Click(HWND control);
    // The desktop gives the main window the focus, as a click on it would.
    void Focus();

private:
    headless::HeadlessBackend* be_ = nullptr;
    TempFolder folder_;
    const std::filesystem::path& dir_ = folder_.path();
    HWND hwnd_ = nullptr;
    HACCEL accel_ = nullptr;
};

}  // namespace kvtest
