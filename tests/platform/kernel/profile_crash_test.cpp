// A writer killed in the middle of a save leaves a complete profile file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "platform/kernel/kernel.h"
#include "support/temp_dir.h"

namespace {

// A quarter of a mebibyte makes each write long enough for a kill to land inside it.
constexpr size_t kBlobSize = 256 * 1024;

// Lines before and after the blob make a lost beginning or a cut-off end visible.
std::string Version(char fill) {
    return "; settings\n[head]\na=1\nb=2\n\n[data]\nblob=" + std::string(kBlobSize, fill) + "\n[tail]\nz=26\n";
}

class ProfileCrash : public TempDir {};

// A writer killed at any moment leaves either the file it started from or a
// complete new one, never a mixture or a part.
TEST_F(ProfileCrash, KilledWriterLeavesACompleteFile) {
    const std::string file = Path("big.ini");
    WriteBytes(file, Version('a'));
    std::set<char> seen;
    // The delay before the kill changes with the round: round 12 sleeps 12 * 1777 % 20000 = 1324
    // microseconds.
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            for (int gen = 1;; ++gen) {
                // The remainder runs from 0 to 23, giving 'b' to 'y', so successive writes always
                // differ and 'a' marks the starting file alone.
                const std::string blob(kBlobSize, static_cast<char>('b' + (round + gen) % 24));
                if (!WritePrivateProfileString("data", "blob", blob.c_str(), file.c_str())) ::_exit(1);
                // Only the first write is reported; later ones go on until the kill.
                if (gen == 1 && ::write(ready[1], "r", 1) != 1) ::_exit(1);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer failed before its first write";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>((round * 1777) % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";

        const std::string bytes = ReadBytes(file);
        const size_t at = bytes.find("blob=");
        ASSERT_NE(at, std::string::npos);
        // Skips the five characters of "blob=" to reach the first fill letter.
        const char fill = bytes[at + 5];
        EXPECT_EQ(bytes, Version(fill));
        EXPECT_EQ(GetPrivateProfileInt("tail", "z", 0, file.c_str()), 26u);
        seen.insert(fill);
    }
    // More than one letter shows that the file really changed between rounds.
    EXPECT_GT(seen.size(), 1u);
}

}  // namespace
