// The settings file gone, unwritable or on a full disk while the program runs:
// told, and nothing already stored lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "activity/activity_ring.h"
#include "app/commands.h"
#include "schedule/schedule.h"
#include "settings/settings_file.h"
#include "platform/user/dialog.h"
#include "support/modal_script.h"
#include "support/program.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kIni = "[Kestravoln]\nnew=0\nversion=1.1\nIconText=115\nstart=0\n";

// A write that fails is told in a message box naming the file.
void ExpectGoesOn(kvtest::Program& p, bool writeFails) {
    // The answer must be queued before the command is sent: SendMessage returns only after the
    // message box has closed, so nothing later could press its key.
    kvtest::ModalScript script(p.desk());
    if (writeFails)
        script.Then([&] {
            EXPECT_EQ(user::MessageBoxText(kvtest::ModalScript::Top()),
                      "The settings could not be saved in " + std::string(iniPath) + ".");
            script.Key(VK_RETURN);
        });
    SendMessage(p.main(), WM_COMMAND, IDM_ICONTEXT_STATIC, 0);  // writes "IconText"
    script.ExpectDone();
    SendMessage(p.main(), WM_COMMAND, IDM_CANCEL, 0);
    p.Run(10 * 60 * 1000);
    EXPECT_TRUE(IsWindow(p.main()));
    EXPECT_EQ(p.Title().rfind("Next Break: ", 0), 0u) << p.Title();
    // The file said 115 at start, so 114 can only come from the command.
    EXPECT_EQ(IconText, 114) << "the setting holds in memory";
}

TEST(FileFaults, TheSettingsFileGoneOrUnwritableWhileRunning) {
    struct Case {
        const char* name;
        // Runs once the program has started and read its settings, so only later writes meet the
        // damage.
        std::function<void(const fs::path& dir)> harm;
        std::function<void(const fs::path& dir)> after;
        bool writeFails;
    };
    const Case cases[] = {
        {"deleted", [](const fs::path& d) { fs::remove(d / "kestravo.ini"); },
         [](const fs::path& d) { EXPECT_NE(Bytes(d / "kestravo.ini").find("IconText=114"), std::string::npos); },
         false},
        {"replaced by a directory",
         [](const fs::path& d) {
             fs::remove(d / "kestravo.ini");
             fs::create_directory(d / "kestravo.ini");
             std::ofstream(d / "kestravo.ini" / "inside") << "kept";
         },
         [](const fs::path& d) { EXPECT_EQ(Bytes(d / "kestravo.ini" / "inside"), "kept"); }, true},
        {"its folder a file",
         [](const fs::path& d) {
             std::ofstream(d / "plain") << "a file";
             // A path that leads through a regular file can be neither opened nor created. The
             // program's own iniPath is changed, and the expected message is built from it too.
             std::snprintf(iniPath, sizeof iniPath, "%s", (d / "plain" / "kestravo.ini").c_str());
         },
         [](const fs::path& d) { EXPECT_EQ(Bytes(d / "plain"), "a file"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::Program p(kIni, 10, 0, 0);
        c.harm(p.dir());
        ExpectGoesOn(p, c.writeFails);
        c.after(p.dir());
    }
}

// Runs f in a child process whose files may grow to at most limit bytes, as
// on a full disk; returns f's result.
bool InFullDisk(rlim_t limit, const std::function<bool()>& f) {
    // Empties the stdio buffers first, or both processes would hold the pending output and could
    // print it twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        // Leaves without running destructors or exit handlers, so the child cannot clean up things
        // the parent still uses, such as its temporary folder.
        _exit(f() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the child died: " << status;
    // A child ended by a signal counts as a failure, whatever f would have returned.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FileFaults, AFullDiskLeavesThePreviousFilesWhole) {
    // The filler pushes the settings file past 3000 bytes, so rewriting it whole cannot succeed
    // under a limit of 1024.
    kvtest::Program p(kIni + std::string("filler=") + std::string(3000, 'x') + "\n", 10, 0, 0);
    const fs::path report = p.dir() / "active01.txt";
    ASSERT_TRUE(WriteActivityReport(report.c_str()));
    const std::string oldIni = p.IniText(), oldReport = Bytes(report);
    ASSERT_GT(oldIni.size(), 3000u);

    // The settings write needs the whole file again, the report its 615 lines.
    InFullDisk(1024, [] {
        // The result of this write is not looked at; the unchanged text of the file, checked
        // below, is what shows that nothing was damaged.
        WriteIntSetting("IconText", 114);
        return true;
    });
    EXPECT_FALSE(InFullDisk(1024, [&] { return WriteActivityReport(report.c_str()); }));
    EXPECT_EQ(p.IniText(), oldIni);
    EXPECT_EQ(Bytes(report), oldReport);
    for (const auto& e : fs::directory_iterator(p.dir()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();

    // With room again both writes succeed, and the program went on meanwhile.
    p.Run(60 * 1000);
    EXPECT_TRUE(InFullDisk(RLIM_INFINITY, [&] { return WriteActivityReport(report.c_str()); }));
    // Done in the parent this time: the earlier attempt changed only the child's copy of the
    // program's memory.
    WriteIntSetting("IconText", 114);
    EXPECT_NE(p.IniText().find("IconText=114"), std::string::npos);
    EXPECT_EQ(p.Title().rfind("Next Break: ", 0), 0u);
}

}  // namespace
