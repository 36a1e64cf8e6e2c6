// The whole program started on the headless backend in a folder of its own, and
// its message loop in virtual time.
#include "support/program.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/main_window.h"
#include "schedule/typing_pause.h"
#include "exercises/modules.h"
#include "settings/settings_file.h"
#include "platform/kernel/instance.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/resources.h"
#include "platform/user/timers.h"

namespace fs = std::filesystem;

namespace kvtest {

Program::Program(const std::string& ini, int hour, int minute, int second, int screenW, int screenH, int scale) {
    be_ = &headless::Install(screenW, screenH);
    be_->SetScale(scale);
    be_->SetTimeOfDay(hour, minute, second);
    for (const auto& e : fs::directory_iterator(KV_APP_DIR)) {
        if (e.path().extension() == ".dll" || e.path().extension() == ".hlp")
            fs::create_symlink(e.path(), dir_ / e.path().filename());
    }
    if (!ini.empty()) std::ofstream(dir_ / "kestravo.ini") << ini;
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    // The 12-hour clock with "am" and "pm", whatever the machine's locale says.
    fs::create_directories(dir_ / "config/kestravoln");
    std::ofstream(dir_ / "config/kestravoln/system.ini") << "[intl]\niTime=0\ns1159=am\ns2359=pm\n";
    kv::SetInstanceLockPath((dir_ / "lock").string());
    kv::SetExecutablePath((dir_ / "kestravo.exe").string());
    hwnd_ = StartKestravoln(res::ProgramInstance(), nullptr, &accel_);
}

Program::~Program() {
    // A test may already have closed the main window.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    kv::SetExecutablePath("");
}

std::string Program::IniText() const {
    std::ifstream in(dir_ / "kestravo.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Program::Setting(const char* key) const {
    char text[512];
    GetPrivateProfileString(kSettingsSection, key, "<none>", text, sizeof text, iniPath);
    return text;
}

static headless::MessageFilter MainLoopFilter(HACCEL accel) {
    return [accel](MSG& m) { return TakeMainLoopMessage(accel, &m); };
}

void Program::Run(uint32_t ms) { headless::RunFor(ms, MainLoopFilter(accel_)); }

bool Program::RunUntil(const std::function<bool()>& pred, uint32_t maxMs) {
    return headless::RunUntil(pred, maxMs, MainLoopFilter(accel_));
}

// The result is -1 when the main window has no such timer.
int64_t Program::PlayerTimerDueIn() const {
    auto due = user::TimerDue(hwnd_, IDT_PLAYER);
    return due ? static_cast<int64_t>(*due - be_->NowMs()) : -1;
}

std::string Program::Title() const {
    char buf[128];
    GetWindowText(hwnd_, buf, sizeof buf);
    return buf;
}

std::string Program::LoadedModule() const {
    // GetModuleFileName with a null module would name the executable instead.
    if (!currentModule) return "";
    char buf[300];
    GetModuleFileName(currentModule, buf, sizeof buf);
    return fs::path(buf).filename().string();
}

void Program::Focus() {
    backend::Event e{};
    e.kind = backend::Event::Kind::FocusIn;
    e.window = static_cast<backend::WindowId>(HandleValue(hwnd_));
    be_->Inject(e);
    // One millisecond of the loop lets the focus event be handled before the test goes on.
    Run(1);
}

void Program::Key(UINT vk, UINT ch, bool alt) { be_->InjectKey(0, vk, ch, alt); }

// The backend's window is the surface, menu bar included.
void Program::Click(HWND control) {
    const auto id = static_cast<backend::WindowId>(HandleValue(hwnd_));
    RECT r;
    GetWindowRect(control, &r);
    const RECT surface = be_->Window(id)->client;
    const int scale = backend::Scale();
    backend::Event e{};
    e.window = id;
    e.button = 1;
    e.x = static_cast<int>((r.left + r.right) / 2) * scale - static_cast<int>(surface.left);
    e.y = static_cast<int>((r.top + r.bottom) / 2) * scale - static_cast<int>(surface.top);
    for (auto kind : {backend::Event::Kind::ButtonDown, backend::Event::Kind::ButtonUp}) {
        e.kind = kind;
        be_->Inject(e);
    }
}

}  // namespace kvtest
