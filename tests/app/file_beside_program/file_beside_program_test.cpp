/*
 * Checks how a file name is put in place of the executable's name in a path buffer of fixed size.
 * Beside runs ReplaceFileName on a given path, and the last test runs FileBesideProgram on the
 * real one. When no directory is found or the name does not fit, a question mark takes its place.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/file_beside_program.h"
#include "platform/platform.h"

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
    // A directory of k + 1 characters leaves room for 12 more and the end when k + 13 < 260.
    const std::string fits = "/" + std::string(245, 'd') + "/";  // k = 246
    // One character more gives 247 + 13 = 260, which is no longer below the limit.
    const std::string full = "/" + std::string(246, 'd') + "/";  // k = 247
    EXPECT_EQ(Beside(fits + "prog", "kestravo.ini"), fits + "kestravo.ini");
    EXPECT_EQ(Beside(full + "prog", "kestravo.ini"), full + "?");
    // These 259 characters and the end fill the buffer exactly, yet the new name is one character
    // longer than the old and does not fit.
    EXPECT_EQ(Beside(full + std::string(11, 'p'), "kestravo.ini"), full + "?");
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
