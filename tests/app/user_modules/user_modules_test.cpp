// A module of the user's own in $XDG_DATA_HOME/kestravoln/modules, put there
// while the program runs, as the tutorial does: the next break plays it, and
// Configure and Settings show its own frames and times; one that cannot play
// is told once and the shipped module plays in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "exercises/modules.h"
#include "exercises/player.h"
#include "platform/user/dialog.h"
#include "resources/settings.h"
#include "support/modal_script.h"
#include "support/program.h"

namespace fs = std::filesystem;

namespace {

using kvtest::ModalScript;

// A break at 10:00:30 that plays the neck exercises, the program minimized at 10:00.
constexpr const char* kNeckBreak =
    "[Kestravoln]\nnew=0\nanimate=1\nsound=0\ntime=160\nTimeList=10:00:30\nSeqList0=100,104,111\n"
    "neck.dll=0,16,16,16,2,16,2,16\n";

class UsersModules : public ::testing::Test {
protected:
    void TearDown() override {
        script.reset();
        program.reset();
    }
    void Start() {
        script.reset();
        program.reset();  // before the next one starts: its end points the layer back at the test's own folder
        program = std::make_unique<kvtest::Program>(kNeckBreak, 10, 0, 0);
        script = std::make_unique<ModalScript>(program->desk());
        fs::create_directories(Folder());
    }

    fs::path Folder() const { return program->dir() / "data/kestravoln/modules"; }
    void PutExample() { fs::copy_file(fs::path(KV_EXAMPLE_DIR) / "neck.dll", Folder() / "neck.dll"); }
    std::string LoadedPath() const {
        char path[512] = "";
        if (currentModule) GetModuleFileName(currentModule, path, sizeof path);
        return path;
    }
    // Notes the frame shown, with the countdown it shows first.
    void Note() {
        const std::string now = LoadedPath() + "#" + std::to_string(player.frame);
        if (player.frame >= 1 && (frames.empty() || frames.back().first != now)) frames.emplace_back(now, player.countdown);
    }
    // Plays the next break to its end, noting the frames of each module path.
    void PlayBreak() {
        frames.clear();
        ASSERT_TRUE(program->RunUntil([&] { return Note(), IsIconic(program->main()) == 0; }, 60 * 1000));
        ASSERT_TRUE(program->RunUntil([&] { return Note(), IsIconic(program->main()) != 0; }, 30 * 60 * 1000));
    }
    // The frames shown from a module file, in order, each with its first countdown.
    std::vector<std::pair<int, int>> FramesOf(const fs::path& module) const {
        std::vector<std::pair<int, int>> out;
        const std::string prefix = module.string() + "#";
        for (const auto& [at, countdown] : frames)
            if (at.rfind(prefix, 0) == 0) out.emplace_back(std::stoi(at.substr(prefix.size())), countdown);
        return out;
    }

    std::unique_ptr<kvtest::Program> program;
    std::unique_ptr<ModalScript> script;
    std::vector<std::pair<std::string, int>> frames;
};

TEST_F(UsersModules, TheNextBreakPlaysTheUsersNeckWithItsOwnFramesAndTimes) {
    Start();
    PutExample();
    PlayBreak();
    script->ExpectDone();
    // Hold and relax, 15 seconds; the look left and right three times, the
    // status line counting a pass off at each look right; the tilt, 20 seconds.
    const std::vector<std::pair<int, int>> expected{{1, 15}, {2, 3}, {3, 2}, {2, 2}, {3, 1}, {2, 1}, {3, 0}, {4, 20}};
    EXPECT_EQ(FramesOf(Folder() / "neck.dll"), expected);
    EXPECT_TRUE(FramesOf(program->dir() / "neck.dll").empty()) << "the shipped neck.dll did not play";
    EXPECT_FALSE(FramesOf(program->dir() / "end.dll").empty()) << "the break went on after it";
    EXPECT_EQ(program->Setting("neck.dll"), "0,16,16,16,2,16,2,16") << "the shipped module's countdowns stay";
}

TEST_F(UsersModules, ConfigureAndSettingsShowItsOwnFramesAndKeepItsCountdownsApart) {
    Start();
    PutExample();
    const auto runningTime = [](HWND dlg) { return kvtest::ItemText(dlg, SET_FIRSTTIME + 3); };
    script->Then([&] {
        EXPECT_EQ(runningTime(ModalScript::Top()), "00:41 min.") << "15 + 3 + 3 + 20";
        SendMessage(ModalScript::Top(), WM_COMMAND, SET_FIRSTSETBUTTON + 3, 0);
    });
    script->Then([&] {
        HWND d = ModalScript::Top();
        EXPECT_EQ(ModalScript::Title(d), "Configure: neck.dll");
        EXPECT_EQ(kvtest::ListTexts(d, CFG_LIST), (std::vector<std::string>{"15", "03", "20"}));
        SendDlgItemMessage(d, CFG_LIST, LB_SETCURSEL, 0, 0);
        SendDlgItemMessage(d, CFG_COMBO, CB_SETCURSEL, 30, 0);
        SendMessage(d, WM_COMMAND, CFG_COMBO, MAKELPARAM(static_cast<WORD>(HandleValue(GetDlgItem(d, CFG_COMBO))), CBN_SELCHANGE));
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    script->Then([&] {
        EXPECT_EQ(runningTime(ModalScript::Top()), "00:56 min.") << "30 + 3 + 3 + 20";
        SendMessage(ModalScript::Top(), WM_COMMAND, IDCANCEL, 0);
    });
    SendMessage(program->main(), WM_COMMAND, IDM_SETTINGS, 0);
    script->ExpectDone();
    EXPECT_EQ(program->Setting("modules/neck.dll"), "0,30,3,3,20");
    EXPECT_EQ(program->Setting("neck.dll"), "0,16,16,16,2,16,2,16");

    // Without the user's module the shipped one's countdowns are back.
    fs::remove(Folder() / "neck.dll");
    script->Then([&] {
        EXPECT_EQ(runningTime(ModalScript::Top()), "01:24 min.") << "the shipped neck.dll as stored";
        SendMessage(ModalScript::Top(), WM_COMMAND, IDCANCEL, 0);
    });
    SendMessage(program->main(), WM_COMMAND, IDM_SETTINGS, 0);
    script->ExpectDone();
}

// cp over the module while it plays cuts the file short and writes the new
// one into it: the break plays on from what was loaded, and the next load
// reads the new file.
TEST_F(UsersModules, OneReplacedInPlaceWhileItPlays) {
    Start();
    PutExample();
    const fs::path user = Folder() / "neck.dll";
    ASSERT_TRUE(program->RunUntil([&] { return LoadedPath() == user.string(); }, 60 * 1000));
    const std::string example = [&] {
        std::ifstream in(user, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    std::ofstream(user, std::ios::binary | std::ios::trunc) << example.substr(0, example.size() / 3);
    std::function<void()> answer = [&] {
        const std::string text = user::MessageBoxText(ModalScript::Top());
        if (text.empty()) return script->Then(answer);
        EXPECT_NE(text.find(user.string() + " cannot be played: the file is damaged"), std::string::npos) << text;
        script->Key(VK_RETURN);
    };
    script->Then(answer);
    PlayBreak();
    EXPECT_EQ(FramesOf(user).size(), 8u) << "all its frames played from what was loaded";
    SendMessage(program->main(), WM_SYSCOMMAND, SC_RESTORE, 0);
    PlayBreak();
    EXPECT_FALSE(FramesOf(program->dir() / "neck.dll").empty()) << "the next break reads the cut file and plays the shipped one";
    script->ExpectDone();
}

TEST_F(UsersModules, OneThatCannotPlayIsToldOnceAndTheShippedOnePlays) {
    const std::string example = [] {
        std::ifstream in(fs::path(KV_EXAMPLE_DIR) / "neck.dll", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    struct Case {
        const char* what;
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"cut short", example.substr(0, example.size() / 2), "the file is damaged, cut short or not a module"},
        {"without pictures",
         [] {
             std::ifstream in(fs::path(KV_FIXTURE_DIR) / "nopicture.dll", std::ios::binary);
             return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
         }(),
         "frame 1 has no picture (bitmap 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        const fs::path user = Folder() / "neck.dll";
        std::ofstream(user, std::ios::binary) << c.bytes;
        int told = 0;
        // Waits for the message box, which comes when the break loads the module.
        std::function<void()> answer = [&] {
            const std::string text = user::MessageBoxText(ModalScript::Top());
            if (text.empty()) return script->Then(answer);
            EXPECT_EQ(text, "Your exercise module " + user.string() + " cannot be played: " + c.problem +
                                ". Kestravoln plays its own neck.dll in its place; see \"Your own exercises\" in Help.");
            ++told;
            script->Key(VK_RETURN);
        };
        script->Then(answer);
        PlayBreak();
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(FramesOf(program->dir() / "neck.dll").empty()) << "the shipped neck.dll played";
        EXPECT_FALSE(FramesOf(program->dir() / "end.dll").empty()) << "the break went on";
        // The next break says nothing more.
        SendMessage(program->main(), WM_SYSCOMMAND, SC_RESTORE, 0);
        PlayBreak();
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(FramesOf(program->dir() / "neck.dll").empty());
        script->ExpectDone();
    }
}

}  // namespace
