// A profile reached through links is written only where no other user could
// have planted the link or swap what it names.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/desktop/child_output.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_io.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(FolderKeepsOthersOut, OnlyTheUsersOwnFolderWritableByNoOneElse) {
    struct Case {
        uid_t owner;
        mode_t mode;
        bool privateGroup;
        bool expected;
    };
    const uid_t user = 1000;
    for (const Case& c : {Case{user, 0700, false, true}, Case{user, 0755, false, true}, Case{user, 0500, false, true},
                          Case{user, 0775, false, false}, Case{user, 0775, true, true}, Case{user, 0757, true, false},
                          Case{user, 01777, false, false}, Case{0, 0755, false, false}, Case{1001, 0700, false, false}})
        EXPECT_EQ(profile::FolderKeepsOthersOut(c.owner, c.mode, user, c.privateGroup), c.expected)
            << "owner " << c.owner << ", mode " << std::oct << c.mode << ", private group " << c.privateGroup;
}

class ProfileLinks : public TempDir {
protected:
    bool Write(const std::string& file) { return WritePrivateProfileString("Kestravoln", "new", "0", file.c_str()); }
    std::string Folder(const std::string& name, fs::perms perms) {
        const std::string dir = Path(name);
        fs::create_directories(dir);
        fs::permissions(dir, perms);
        return dir;
    }
    static constexpr const char* kProfile = "export EDITOR=vi\n";
    static constexpr fs::perms kPrivate = fs::perms::owner_all;
    static constexpr fs::perms kEveryone = fs::perms::all;
};

TEST_F(ProfileLinks, ALinkTheUserMadeToTheirOwnFileIsFollowed) {
    const std::string dots = Folder("dots", kPrivate), data = Folder("data", kPrivate);
    WriteBytes(dots + "/kestravo.ini", "[a]\nx=1\n");
    fs::create_symlink(dots + "/kestravo.ini", data + "/kestravo.ini");
    // Relative, and through a second link.
    fs::create_symlink("../data/kestravo.ini", Folder("more", kPrivate) + "/kestravo.ini");
    ASSERT_TRUE(Write(Path("more/kestravo.ini")));
    EXPECT_EQ(ReadBytes(dots + "/kestravo.ini"), "[a]\nx=1\n[Kestravoln]\nnew=0\n");
    EXPECT_TRUE(fs::is_symlink(data + "/kestravo.ini"));
}

TEST_F(ProfileLinks, NothingIsWrittenWhereAnotherUserCouldHavePlantedOrSwappedIt) {
    const std::string own = Folder("own", kPrivate), open = Folder("open", kEveryone);
    WriteBytes(own + "/.profile", kProfile);
    WriteBytes(open + "/kestravo.ini", "[a]\nx=1\n");
    fs::create_symlink(own + "/.profile", open + "/planted.ini");
    fs::create_symlink(open + "/kestravo.ini", own + "/into-open.ini");
    fs::create_symlink(open + "/planted.ini", own + "/through-open.ini");
    fs::create_symlink(own, own + "/folder.ini");
    struct Case {
        const char* what;
        std::string file;
    };
    for (const Case& c : {Case{"a file in a folder others can write", open + "/kestravo.ini"},
                          Case{"a link in a folder others can write", open + "/planted.ini"},
                          Case{"a link to a folder others can write", own + "/into-open.ini"},
                          Case{"a link through a folder others can write", own + "/through-open.ini"},
                          Case{"a link to what is not a file", own + "/folder.ini"},
                          Case{"a new file in a folder others can write", open + "/new.ini"}}) {
        EXPECT_FALSE(Write(c.file)) << c.what;
        EXPECT_EQ(ReadBytes(own + "/.profile"), kProfile) << c.what;
        EXPECT_EQ(ReadBytes(open + "/kestravo.ini"), "[a]\nx=1\n") << c.what;
        EXPECT_FALSE(fs::exists(open + "/new.ini")) << c.what;
    }
}

// Runs f in a child as uid; its answer comes back as a line of text.
std::string As(uid_t uid, gid_t gid, const std::function<std::string()>& f) {
    int out[2];
    if (::pipe(out) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        const std::string text = ::setgid(gid) == 0 && ::setuid(uid) == 0 ? f() : "setuid failed";
        const ssize_t n = ::write(out[1], text.data(), text.size());
        ::_exit(n == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    ::close(out[1]);
    return ChildOutput(pid, out[0]).second;
}

// A second user of the test's own making, gone afterwards.
class OtherUser {
public:
    OtherUser() : name_("kvplant" + std::to_string(::getpid())) {
        const std::string add = "useradd --system --no-create-home --shell /usr/sbin/nologin " + name_ + " 2>/dev/null";
        if (std::system(add.c_str()) != 0) return;
        if (const passwd* pw = ::getpwnam(name_.c_str())) {
            uid_ = pw->pw_uid;
            gid_ = pw->pw_gid;
        }
    }
    ~OtherUser() {
        if (uid_ && std::system(("userdel " + name_ + " 2>/dev/null").c_str()) != 0)
            ADD_FAILURE() << "userdel " << name_ << " failed";
    }
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }

private:
    std::string name_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

// nobody keeps the program's data folder as a link into a folder every user
// may write; another user plants kestravo.ini there, a link to nobody's
// ~/.profile. Starting, the program would append its first-run keys to it.
TEST_F(ProfileLinks, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users; the checks above run as this user";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    OtherUser planter;
    ASSERT_NE(planter.uid(), 0u) << "useradd failed";
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const std::string home = Folder("home", kPrivate), shared = Folder("shared", kEveryone | fs::perms::sticky_bit);
    ASSERT_EQ(::chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const std::string profile = home + "/.profile", data = home + "/data";

    const std::string planted = As(planter.uid(), planter.gid(), [&] {
        return ::symlink(profile.c_str(), (shared + "/kestravo.ini").c_str()) == 0 ? "planted" : "not planted";
    });
    ASSERT_EQ(planted, "planted");
    const std::string victim = As(nobody->pw_uid, nobody->pw_gid, [&] {
        WriteBytes(profile, kProfile);
        WriteBytes(home + "/dots.ini", "[a]\nx=1\n");
        if (::mkdir(data.c_str(), 0700) != 0 || ::symlink(shared.c_str(), (data + "/kestravoln").c_str()) != 0 ||
            ::symlink((home + "/dots.ini").c_str(), (data + "/own.ini").c_str()) != 0)
            return std::string("setup failed");
        std::string answer = Write(data + "/kestravoln/kestravo.ini") ? "planted link followed" : "refused";
        answer += Write(data + "/own.ini") ? ", own link followed" : ", own link refused";
        return answer;
    });
    EXPECT_EQ(victim, "refused, own link followed");
    EXPECT_EQ(ReadBytes(profile), kProfile);
    EXPECT_EQ(ReadBytes(home + "/dots.ini"), "[a]\nx=1\n[Kestravoln]\nnew=0\n");
}

}  // namespace
