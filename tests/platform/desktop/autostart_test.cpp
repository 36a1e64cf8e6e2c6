// The autostart entries made from the run line: quoting, names, validation, and
// foreign files left alone.
#include "platform/kernel/autostart.h"
#include "platform/kernel/program_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/program_name.h"
#include "platform/desktop/child_output.h"
#include "platform/desktop/env_guard.h"
#include "support/temp_dir.h"

using kv::AutostartDirectory;
using kv::MirrorRunLine;
using kv::RunLinePrograms;

namespace {

namespace fs = std::filesystem;

// Runs a tool without a shell; its exit status and everything it printed.
std::pair<int, std::string> RunTool(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return {-1, "pipe"};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // With the parent's write end closed, the read reaches its end once the child has closed its
    // own copies by exiting. A failed exec shows as status 127.
    return ChildOutput(pid, out[0]);
}

// Gives the rest of the first line that begins with start. The marker for no match keeps a missing
// key apart from an empty value.
std::string LineStarting(const std::string& text, const std::string& start) {
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        // On a last line without a newline, end is npos, and substr clamps the huge count to the
        // text's end.
        const std::string line = text.substr(at, end - at);
        if (line.starts_with(start)) return line.substr(start.size());
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return "<none>";
}

class Autostart : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        fs::create_directory(dir_ / "bin");
        autostart_ = Path("autostart");
        kv::SetProgramTitle("Kestravoln");
        kv::SetExecutablePath((dir_ / "bin" / "kestravo.exe").string());
    }
    void TearDown() override { kv::SetExecutablePath(""); }

    // Files must be executable to count on a run line, so the default permissions include execute;
    // a caller passes others to make a file that must be skipped.
    std::string Program(const std::string& name, fs::perms perms = fs::perms::owner_all) {
        const std::string path = (dir_ / "bin" / name).string();
        WriteBytes(path, "#!/bin/sh\n");
        fs::permissions(path, perms);
        return path;
    }

    // Sorted because directory_iterator promises no order; a folder that does not exist yet counts
    // as empty.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        if (fs::exists(autostart_))
            for (const auto& e : fs::directory_iterator(autostart_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The text of the one entry the layer wrote for path.
    std::string EntryFor(const std::string& path) const {
        for (const std::string& name : Entries()) {
            const std::string text = ReadBytes(autostart_ + "/" + name);
            // Both the TryExec line and the run marker must be there, so a foreign entry without
            // them is passed over.
            if (text.find("\nTryExec=") != std::string::npos && ReadsAsRun(text, path)) return text;
        }
        return "";
    }

    // The marker holds the path with each backslash doubled: a file named back\slash is stored as
    // back\\slash. Its key includes the current program title, so an entry is found only while the
    // title it was written under is set.
    static bool ReadsAsRun(const std::string& text, const std::string& path) {
        std::string escaped;
        for (char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return LineStarting(text, "X-" + kv::ProgramTitle() + "-Run=") == escaped;
    }

    std::string autostart_;
};

struct QuotingCase {
    const char* name;      // the program's file name
    const char* execTail;  // what follows the folder in Exec, up to the closing quote
};

// Exec quotes the path in double quotes and escapes ", `, $ and \ inside
// them; % doubles; the value's own escape then doubles every backslash.
const QuotingCase kQuoting[] = {
    {"plain", "plain"},
    {"with blank", "with blank"},
    {"two  blanks", "two  blanks"},
    {"quote\"d", "quote\\\\\"d"},
    {"it's", "it's"},
    {"100%", "100%%"},
    {"%f", "%%f"},
    {"$HOME", "\\\\$HOME"},
    {"back\\slash", "back\\\\\\\\slash"},
    {"tick`ls`", "tick\\\\`ls\\\\`"},
    {"semi;colon&amp", "semi;colon&amp"},
    {"naïve-übung-日本", "naïve-übung-日本"},
};

TEST_F(Autostart, ExecQuotesEveryKindOfPathAndTheEntryValidates) {
    for (const QuotingCase& c : kQuoting) {
        SCOPED_TRACE(c.name);
        const std::string path = Program(c.name);
        MirrorRunLine(path, autostart_);
        const std::vector<std::string> entries = Entries();
        // Each pass mirrors a line with a single path, so the entry of the previous pass must be
        // gone.
        ASSERT_EQ(entries.size(), 1u);
        const std::string text = EntryFor(path);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(LineStarting(text, "Exec="), std::string("\"").append((dir_ / "bin").string()).append("/").append(c.execTail).append("\""));
        const auto [status, output] = RunTool({"desktop-file-validate", autostart_ + "/" + entries[0]});
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output, "");
        fs::remove(path);
    }
}

TEST_F(Autostart, RunLineNamesOnlyAbsoluteExecutableFiles) {
    const std::string a = Program("a.exe");
    const std::string b = Program("b b.exe");
    const std::string c = Program("c.exe");
    const std::string data = Program("data.txt", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(dir_ / "bin" / "folder");
    const std::string folder = (dir_ / "bin" / "folder").string();
    struct Case {
        std::string run;
        std::vector<std::string> programs;
    } cases[] = {
        {"", {}},
        {a, {a}},
        {a + "," + c, {a, c}},
        {" ,," + a + " \t " + c + ",, ", {a, c}},
        {b, {b}},
        {a + " " + b + "," + c, {a, b, c}},
        {data + "," + folder + "," + a, {a}},
        {(dir_ / "bin" / "missing.exe").string() + " " + c, {c}},
        {"bin/a.exe,a.exe", {}},
        {a + "\n" + c, {}},
    };
    // A blank is both a separator and a legal part of a name: b alone stays one path, and a
    // followed by b still gives two. Relative paths are dropped, and a line break voids the whole
    // line.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.run);
        EXPECT_EQ(RunLinePrograms(k.run), k.programs);
    }
}

// The entries carry the name of the program that links the layer, and another
// program's entries are foreign to it.
TEST_F(Autostart, EntriesAreNamedAfterTheProgram) {
    const std::string self = Program("kestravo.exe");
    MirrorRunLine(self, autostart_);
    kv::SetProgramTitle("Tally");
    kv::SetExecutablePath((dir_ / "bin" / "tally").string());
    const std::string tally = Program("tally");
    // The new run line leaves out the first program, yet its entry stays because it was written
    // under another title.
    MirrorRunLine(tally, autostart_);
    const std::vector<std::string> names = Entries();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0].starts_with("kestravoln-")) << names[0];
    EXPECT_TRUE(names[1].starts_with("tally-")) << names[1];
    const std::string entry = EntryFor(tally);  // found by its X-Tally-Run line
    EXPECT_EQ(LineStarting(entry, "Name="), "Tally");
    EXPECT_EQ(LineStarting(entry, "Icon="), "tally");
}

TEST_F(Autostart, EntriesFollowTheRunLineAndForeignFilesStay) {
    const std::string a = Program("a.exe");
    const std::string b = Program("kestravo.exe");
    fs::create_directory(autostart_);
    const std::string foreign = autostart_ + "/editor.desktop";
    WriteBytes(foreign, "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n");
    const std::string unmarked = autostart_ + "/kestravoln-0000000000000000.desktop";
    WriteBytes(unmarked, "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n");
    const std::string linked = autostart_ + "/kestravoln-1111111111111111.desktop";
    // Three files must survive: one with another name, one with a matching name but no marker, and
    // one with a matching name that is a link.
    fs::create_symlink(foreign, linked);

    MirrorRunLine(a + "," + b, autostart_);
    EXPECT_EQ(Entries().size(), 5u);
    const std::string own = EntryFor(b);
    // b is the path set as the executable in SetUp, so its entry takes the title; a is shown by
    // its file name.
    EXPECT_EQ(LineStarting(own, "Name="), "Kestravoln");
    EXPECT_EQ(LineStarting(own, "Icon="), "kestravoln");
    EXPECT_EQ(LineStarting(EntryFor(a), "Name="), "a.exe");

    // An entry edited by hand is written again.
    std::string entryB;
    for (const std::string& name : Entries())
        if (ReadBytes(autostart_ + "/" + name) == own) entryB = autostart_ + "/" + name;
    ASSERT_FALSE(entryB.empty());
    WriteBytes(entryB, own + "Hidden=true\n");
    MirrorRunLine(b, autostart_);
    EXPECT_EQ(ReadBytes(entryB), own);
    EXPECT_EQ(EntryFor(a), "");
    // The entry for a went with its place on the run line: three foreign files and the entry for b
    // remain.
    EXPECT_EQ(Entries().size(), 4u);

    MirrorRunLine("", autostart_);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"editor.desktop", "kestravoln-0000000000000000.desktop",
                                                   "kestravoln-1111111111111111.desktop"}));
    EXPECT_EQ(ReadBytes(unmarked), "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n");
    EXPECT_TRUE(fs::is_symlink(linked));
}

TEST_F(Autostart, SystemProfileWritesOfTheRunLineUpdateTheEntries) {
    EnvGuard env{"XDG_CONFIG_HOME"};
    ::setenv("XDG_CONFIG_HOME", Path("cfg").c_str(), 1);
    autostart_ = Path("cfg/autostart");
    const std::string a = Program("a.exe");
    const std::string c = Program("c.exe");

    ASSERT_TRUE(WriteProfileString("windows", "run", (a + "," + c).c_str()));
    EXPECT_EQ(Entries().size(), 2u);
    // Section and key match without regard to case, and the new value replaces the old list.
    ASSERT_TRUE(WriteProfileString("Windows", "RUN", c.c_str()));
    EXPECT_EQ(EntryFor(a), "");
    EXPECT_NE(EntryFor(c), "");
    // Other keys leave the entries alone.
    fs::remove_all(autostart_);
    // The folder was just removed, so an entry here would mean that writing load had mirrored the
    // run line again.
    ASSERT_TRUE(WriteProfileString("windows", "load", a.c_str()));
    EXPECT_TRUE(Entries().empty());
    ASSERT_TRUE(WriteProfileString("windows", "run", c.c_str()));
    EXPECT_EQ(Entries().size(), 1u);
    // A null key deletes the whole section, and the run line with it.
    ASSERT_TRUE(WriteProfileString("windows", nullptr, nullptr));
    EXPECT_TRUE(Entries().empty());
}

TEST_F(Autostart, DirectoryFollowsConfigHome) {
    EnvGuard env{"XDG_CONFIG_HOME", "HOME"};
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(AutostartDirectory(), "/cfg/autostart");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    ::setenv("HOME", "/home/u", 1);
    // A relative XDG_CONFIG_HOME is ignored in favour of .config under HOME.
    EXPECT_EQ(AutostartDirectory(), "/home/u/.config/autostart");
}

}  // namespace
