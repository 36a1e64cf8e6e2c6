// Profile updates: held writes in one replace, nesting, failures, and reads
// that open a file once.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_cache.h"
#include "support/dead_process.h"
#include "support/file_events.h"
#include "support/temp_dir.h"

namespace {

class ProfileUpdate : public TempDir {
protected:
    std::string Read(const char* key) const {
        char text[64];
        GetPrivateProfileString("a", key, "<none>", text, sizeof text, file.c_str());
        return text;
    }
    void Put(const char* key, const char* value) const {
        EXPECT_TRUE(WritePrivateProfileString("a", key, value, file.c_str())) << key;
    }
    void SetUp() override {
        TempDir::SetUp();
        file = Path("p.ini");
        WriteBytes(file, "[a]\nx=1\nz=26\n");
    }
    std::string file;
};

TEST_F(ProfileUpdate, HeldWritesLandInOneReplace) {
    kvtest::FileEvents events(dir_);
    BeginProfileUpdate();
    Put("x", "2");
    Put("y", "3");
    EXPECT_TRUE(WritePrivateProfileString("a", "z", nullptr, file.c_str()));
    EXPECT_EQ(Read("x"), "2") << "reads see the held writes";
    EXPECT_EQ(Read("z"), "<none>");
    EXPECT_EQ(ReadBytes(file), "[a]\nx=1\nz=26\n") << "the file waits for the end";
    EXPECT_TRUE(EndProfileUpdate());
    EXPECT_EQ(ReadBytes(file), "[a]\nx=2\ny=3\n");
    EXPECT_EQ(events.Take("p.ini").replaces, 1);

    // Outside an update each write is a replace of its own; one that changes
    // nothing is none.
    Put("x", "4");
    Put("y", "5");
    Put("y", "5");
    EXPECT_EQ(events.Take("p.ini").replaces, 2);
}

TEST_F(ProfileUpdate, UpdatesNestAndAnEditBehindTheirBackIsKept) {
    BeginProfileUpdate();
    Put("x", "2");
    BeginProfileUpdate();
    Put("y", "3");
    EXPECT_TRUE(EndProfileUpdate());
    EXPECT_EQ(ReadBytes(file), "[a]\nx=1\nz=26\n") << "only the outermost end writes";
    // Another program replaces the file meanwhile: its change stays.
    WriteBytes(Path("new"), "[a]\nx=1\nz=27\nw=0\n");
    std::filesystem::rename(Path("new"), file);
    EXPECT_TRUE(EndProfileUpdate());
    EXPECT_EQ(ReadBytes(file), "[a]\nx=2\nz=27\nw=0\ny=3\n");
}

TEST_F(ProfileUpdate, AFailedEndDropsTheHeldWrites) {
    BeginProfileUpdate();
    Put("x", "2");
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);  // nothing can replace it now
    EXPECT_FALSE(EndProfileUpdate());
    EXPECT_EQ(Read("x"), "<none>") << "reads agree with the disk again";
    // A write that cannot even be held fails the update too.
    BeginProfileUpdate();
    EXPECT_FALSE(WritePrivateProfileString("a", "x", "3", file.c_str()));
    EXPECT_FALSE(EndProfileUpdate());
    std::filesystem::remove(file);
    WriteBytes(file, "[a]\nx=1\n");
    EXPECT_EQ(Read("x"), "1");
    BeginProfileUpdate();
    EXPECT_TRUE(EndProfileUpdate()) << "the failure belonged to the update before";
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
}

// The start-up burst reads one file a score of times: it is opened and
// looked at once, and a replace behind the program's back is seen by the
// next burst.
TEST_F(ProfileUpdate, ReadsOpenTheFileOnceABurstAndSeeChangesInTheNext) {
    // Written a while ago, as a settings file is at start-up.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10));
    kvtest::FileEvents events(dir_);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Read("x"), "1");
    EXPECT_LE(events.Take("p.ini").opens, 1);
    WriteBytes(Path("new"), "[a]\nx=9\n");
    std::filesystem::rename(Path("new"), file);
    EXPECT_EQ(Read("x"), "1") << "the burst keeps what it read";
    profile::ForgetReads();
    EXPECT_EQ(Read("x"), "9");
    // Rewritten in place at once, the same size: a stamp of the same clock
    // tick is not trusted.
    for (char digit = '0'; digit <= '9'; ++digit) {
        WriteBytes(file, std::string("[a]\nx=") + digit + "\n");
        profile::ForgetReads();
        EXPECT_EQ(Read("x"), std::string(1, digit));
    }
}

TEST_F(ProfileUpdate, StaleTemporariesOfDeadWritersAreRemoved) {
    const std::string dead = std::to_string(kvtest::DeadProcess());
    const std::string stale = ".p.ini.tmp-" + dead + "-0";
    const std::vector<std::string> kept = {
        ".p.ini.tmp-" + std::to_string(::getpid()) + "-7",  // a write of ours in progress
        ".p.ini.tmp-1-0",                                   // a live process
        ".q.ini.tmp-" + dead + "-0",                        // another file's
        "p.ini.tmp",
        ".p.ini.tmp-" + dead + "-x",
    };
    WriteBytes(Path(stale), "half");
    for (const std::string& name : kept) WriteBytes(Path(name), "other");
    EXPECT_EQ(Read("x"), "1");
    EXPECT_FALSE(std::filesystem::exists(Path(stale)));
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(Path(name))) << name;

    // A write removes them too, whatever was read before.
    WriteBytes(Path(stale), "half");
    Put("x", "2");
    EXPECT_FALSE(std::filesystem::exists(Path(stale)));
}

}  // namespace
