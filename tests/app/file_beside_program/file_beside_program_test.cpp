// The files beside the program, a folder whose path does not fit, and what a
// second start says.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/file_beside_program.h"
#include "app/main_window.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/resources.h"
#include "platform/platform.h"
#include "platform/user/dialog.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"

namespace {

std::string Beside(const std::string& path, const char* name) {
    char dest[kPathRoom];
    // Copies without a bound, so path must be shorter than kPathRoom.
    lstrcpy(dest, path.c_str());
    ReplaceFileName(dest, lstrlen(dest), name);
    return dest;
}

TEST(FileBesideProgram, NameTakesThePlaceOfTheExecutable) {
    EXPECT_EQ(Beside("/opt/kestravoln/bin/kestravoln", "kestravo.ini"), "/opt/kestravoln/bin/kestravo.ini");
    EXPECT_EQ(Beside("/kestravoln", "kestravo.hlp"), "/kestravo.hlp");
    EXPECT_EQ(Beside("kestravoln", "kestravo.ini"), "?") << "no directory: name no file of the current directory";
}

TEST(FileBesideProgram, DirectoryWithoutRoomForANameGivesAQuestionMark) {
    // A directory of k + 1 characters leaves room for 12 more and the end when k + 13 < kPathRoom.
    const std::string fits = "/" + std::string(kPathRoom - 15, 'd') + "/";
    const std::string full = "/" + std::string(kPathRoom - 14, 'd') + "/";
    EXPECT_EQ(Beside(fits + "prog", "kestravo.ini"), fits + "kestravo.ini");
    EXPECT_EQ(Beside(full + "prog", "kestravo.ini"), full + "?");
    EXPECT_EQ(Beside(full + std::string(11, 'p'), "kestravo.ini"), full + "?");
}

// A folder of 300 characters once had its path cut at 259, and the program
// read and wrote the settings of the folder above.
TEST(FileBesideProgram, ALongProgramFolderKeepsItsFilesInIt) {
    struct Case {
        size_t length;
        bool fits;
    };
    // The folder's path with its last "/", and the executable's 12 characters.
    for (const Case& c : {Case{300, true}, Case{1000, true}, Case{kPathRoom - 14, true}, Case{kPathRoom - 13, false},
                          Case{kPathRoom + 100, false}}) {
        std::string dir = "/";
        while (dir.size() < c.length) dir += std::string(std::min<size_t>(200, c.length - dir.size()), 'd') + "/";
        dir.resize(c.length);
        if (dir.back() != '/') dir.back() = '/';
        kv::SetExecutablePath(dir + "kestravo.exe");
        char dest[kPathRoom];
        EXPECT_EQ(FileBesideProgram(dest, "kestravo.ini"), c.fits) << c.length;
        if (c.fits) EXPECT_EQ(std::string(dest), dir + "kestravo.ini") << c.length;
        else EXPECT_EQ(std::string(dest).back(), '?') << c.length;
    }
    kv::SetExecutablePath("");
}

TEST(FileBesideProgram, AProgramFolderWhosePathDoesNotFitIsToldAndTheProgramDoesNotStart) {
    headless::HeadlessBackend& desk = headless::Install(640, 480);
    kv::SetExecutablePath("/" + std::string(kPathRoom, 'd') + "/kestravo.exe");
    kvtest::ModalScript script(desk);
    script.Then([&] {
        EXPECT_EQ(user::MessageBoxText(kvtest::ModalScript::Top()),
                  "Kestravoln cannot start: the path of its folder is too long.");
        script.Key(VK_RETURN);
    });
    HACCEL accel = nullptr;
    EXPECT_EQ(StartKestravoln(res::ProgramInstance(), nullptr, &accel), nullptr);
    script.ExpectDone();
    EXPECT_EQ(hwndMain, nullptr) << "no window";
    kv::SetExecutablePath("");
}

// A second start says why it ends: another copy holds the lock, or no lock
// could be taken at all, and then nothing claims that a copy runs.
TEST(FileBesideProgram, ASecondStartSaysWhyItEnds) {
    TempFolder dir;
    const std::string held = dir.Path("held.lock"), link = dir.Path("link.lock");
    const int holder = ::open(held.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    std::filesystem::create_symlink(dir.Path("elsewhere"), link);
    struct Case {
        std::string lock;
        std::string told;
    } cases[] = {
        {held, "Kestravoln already running."},
        {link, "Kestravoln cannot start: it cannot take the lock that keeps a second copy from running (" + link +
                   ": Too many levels of symbolic links)."},
    };
    for (const Case& c : cases) {
        headless::HeadlessBackend& desk = headless::Install(640, 480);
        kv::SetExecutablePath(dir.Path("kestravo.exe"));
        kv::SetInstanceLockPath(c.lock);
        HINSTANCE inst = res::ProgramInstance();
        HINSTANCE prev = kv::AnotherInstanceRunning() ? inst : nullptr;
        kvtest::ModalScript script(desk);
        script.Then([&] {
            EXPECT_EQ(user::MessageBoxText(kvtest::ModalScript::Top()), c.told);
            script.Key(VK_RETURN);
        });
        HACCEL accel = nullptr;
        EXPECT_EQ(StartKestravoln(inst, prev, &accel), nullptr) << c.lock;
        script.ExpectDone();
        EXPECT_EQ(hwndMain, nullptr) << "no window";
    }
    ::close(holder);
    kv::SetInstanceLockPath("");
    kv::SetExecutablePath("");
}

TEST(FileBesideProgram, UsesTheExecutablesDirectory) {
    char dest[kPathRoom];
    FileBesideProgram(dest, "kestravo.exe");
    const std::string path = dest;
    // Guards the substr below, which would throw if the path were shorter than the 13 characters
    // it takes.
    ASSERT_GT(path.size(), std::string("/kestravo.exe").size());
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(path.substr(path.size() - 13), "/kestravo.exe");
}

}  // namespace
