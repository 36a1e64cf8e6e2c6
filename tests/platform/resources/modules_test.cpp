// Loading modules: frame counts and strings, LoadString's room, reference
// counts, file names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/resources.h"
#include "tools/rc/compiler.h"
#include "support/temp_dir.h"
#include "tests/platform/resources/fixture.h"

namespace fs = std::filesystem;

namespace {

// Loads a string and checks that the returned length matches the text. The buffer starts as all
// 'X', so an empty result means LoadString wrote a terminator even when the string is missing.
std::string Text(HINSTANCE inst, UINT id, int room = 256) {
    std::vector<char> buf(static_cast<size_t>(room) + 1, 'X');
    int n = LoadString(inst, id, buf.data(), room);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buf.data())));
    return buf.data();
}

std::vector<char> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the handle as a number and frees the module if it loaded. The result serves only for
// comparing, as the handle may already be dead.
uintptr_t LoadValue(const std::string& name) {
    HINSTANCE h = LoadLibrary(name.c_str());
    uintptr_t v = HandleValue(h);
    if (v >= 32) FreeLibrary(h);
    return v;
}

}  // namespace

TEST_F(FixtureModule, FrameCountAndFrameStrings) {
    EXPECT_EQ(Text(inst, 0, 5), "3");
    const char* expected[] = {"Sit tall.", "0,15,0", "Roll your shoulders slowly.", "2,400,3",
                              "Tab\there, quote \"q\", backspace \b.", "-2,400,0"};
    for (UINT id = 1; id <= 6; ++id) EXPECT_EQ(Text(inst, id), expected[id - 1]) << "string " << id;
}

TEST_F(FixtureModule, LoadStringCutsToRoomAndReportsMissing) {
    EXPECT_EQ(Text(inst, 1, 4), "Sit");
    EXPECT_EQ(Text(inst, 1, 1), "");
    // An exact fit: nine characters and the terminator.
    EXPECT_EQ(Text(inst, 1, 10), "Sit tall.");
    EXPECT_EQ(Text(inst, 7), "");
    EXPECT_EQ(Text(inst, 70000), "");
    char buf[4] = "abc";
    // With no room, not even a terminator is written.
    EXPECT_EQ(LoadString(inst, 1, buf, 0), 0);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(LoadString(inst, 1, nullptr, 10), 0);
}

TEST_F(FixtureModule, ReferenceCountedPerFile) {
    // SetUp loaded the file by its bare name; loading it by path gives the same handle and raises
    // its count to two.
    HINSTANCE again = LoadLibrary(KV_FIXTURE_MODULE);
    EXPECT_EQ(again, inst);
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_EQ(Text(inst, 0), "3");  // still loaded once
    EXPECT_TRUE(FreeLibrary(inst));
    EXPECT_EQ(Text(inst, 0), "");
    EXPECT_FALSE(FreeLibrary(inst));
    // Keeps TearDown from freeing the module again.
    inst = nullptr;
}

TEST_F(FixtureModule, ModuleFileName) {
    char buf[4096];
    int n = GetModuleFileName(inst, buf, sizeof buf);
    EXPECT_EQ(fs::path(buf), fs::path(KV_FIXTURE_MODULE).lexically_normal());
    EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
    char small[5];
    // Five bytes hold four characters and the terminator, and the cut length is returned.
    EXPECT_EQ(GetModuleFileName(inst, small, sizeof small), 4);
    EXPECT_EQ(std::string(small), std::string(buf).substr(0, 4));
}

// A module the user replaces with cp while it is loaded: cp cuts the file
// short and writes the new one into it. The loaded module reads on as it was
// loaded, and a new load reads the new file.
TEST(LoadLibraryRewritten, ALoadedModuleReadsAsLoadedAndANewLoadReadsTheNewFile) {
    TempFolder dir;
    const fs::path path = dir.path() / "neck.dll";
    const std::vector<char> good = Bytes(KV_FIXTURE_MODULE);
    std::ofstream(path, std::ios::binary).write(good.data(), static_cast<std::streamsize>(good.size()));
    HINSTANCE first = LoadLibrary(path.c_str());
    ASSERT_GE(HandleValue(first), 32u);

    std::ofstream(dir.path() / "other.rc") << "STRINGTABLE\nBEGIN\n0, \"7\"\nEND\n";
    const std::vector<uint8_t> other = rc::CompileScript(dir.path() / "other.rc", {});
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.flush();
        EXPECT_EQ(Text(first, 1), "Sit tall.") << "while the file is cut short";
        out.write(reinterpret_cast<const char*>(other.data()), static_cast<std::streamsize>(other.size()));
    }
    EXPECT_EQ(Text(first, 0), "3");
    HINSTANCE second = LoadLibrary(path.c_str());
    ASSERT_GE(HandleValue(second), 32u);
    EXPECT_NE(second, first);
    EXPECT_EQ(Text(second, 0), "7");
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_TRUE(FreeLibrary(first));
}

TEST(Program, InstanceIsAboveThirtyOneAndNamesTheExecutable) {
    HINSTANCE program = res::ProgramInstance();
    EXPECT_GE(HandleValue(program), 32u);
    EXPECT_EQ(program, res::ProgramInstance());
    EXPECT_FALSE(FreeLibrary(program));
    char buf[4096], exe[4096];
    // readlink adds no terminator, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    GetModuleFileName(nullptr, buf, sizeof buf);
    EXPECT_STREQ(buf, exe);
    GetModuleFileName(program, buf, sizeof buf);
    EXPECT_STREQ(buf, exe);
}

TEST(LoadLibraryFailure, ValuesBelowThirtyTwo) {
    TempFolder dir;
    std::vector<char> good = Bytes(KV_FIXTURE_MODULE);
    auto write = [&](const std::string& name, const std::vector<char>& bytes) {
        std::ofstream(dir.path() / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return (dir.path() / name).string();
    };
    std::string truncated = write("truncated.dll", std::vector<char>(good.begin(), good.begin() + good.size() / 2));
    std::string text = write("text.dll", std::vector<char>{'h', 'e', 'l', 'l', 'o'});
    std::string empty = write("empty.dll", {});
    fs::create_directory(dir.path() / "folder.dll");
    std::string fifo = (dir.path() / "fifo.dll").string();
    // Opening a pipe for reading normally waits for a writer, so a loader that simply opened it
    // would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    // 2 means no regular file was found under the name, which covers folders and pipes; 11 means
    // the file exists but is not a valid module.
    struct Case {
        std::string name;
        uintptr_t expected;
    } cases[] = {
        {"no-such-module.dll", 2},
        {(dir.path() / "absent.dll").string(), 2},
        {"", 2},
        {truncated, 11},
        {text, 11},
        {empty, 11},
        {(dir.path() / "folder.dll").string(), 2},
        {fifo, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadValue(c.name), c.expected) << c.name;
    EXPECT_EQ(HandleValue(LoadLibrary(nullptr)), 2u);
}

TEST(LoadLibrarySearch, NeverTheCurrentDirectory) {
    TempFolder dir;
    fs::copy_file(KV_FIXTURE_MODULE, dir.path() / "cwd-only.dll");
    // The current directory belongs to the whole process, so it is put back for later tests. The
    // checks in between are EXPECTs, which let the test go on to that line even when they fail.
    fs::path old = fs::current_path();
    fs::current_path(dir.path());
    EXPECT_EQ(LoadValue("cwd-only.dll"), 2u);
    EXPECT_GE(LoadValue("./cwd-only.dll"), 32u);  // a path is opened as given
    fs::current_path(old);
}
