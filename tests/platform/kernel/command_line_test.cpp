// --help and --version answered before a display is needed.
#include "platform/kernel/command_line.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const kv::CommandLineText kText = {"name", "usage\n", "Name 1.2\n"};

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// tmpfile returns null on failure, and the pointer then never calls fclose; the tests assert both
// streams before using them. Closing the stream also deletes the file.
File Temporary() { return File(std::tmpfile(), &std::fclose); }

// Rewinding is needed because the writer left the position at the end. The int keeps EOF distinct
// from a byte of 0xFF.
std::string Contents(std::FILE* f) {
    std::string text;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

struct Case {
    std::vector<const char*> args;
    std::optional<int> status;  // none: the program starts
    const char* out;
    const char* err;
};

// Launchers, autostart entries and old scripts pass what they like: beside
// --help and --version, nothing stops the program, and one line says what
// it left alone.
TEST(AnswerCommandLine, PrintsTheTextTheFirstArgumentAsksForAndIgnoresTheRest) {
    const std::vector<Case> cases = {
        {{"--help"}, 0, "usage\n", ""},
        {{"--version"}, 0, "Name 1.2\n", ""},
        {{"--version", "--bogus"}, 0, "Name 1.2\n", ""},
        {{"--bogus"}, std::nullopt, "", "name: ignored: \"--bogus\"\n"},
        {{"%U", "-h"}, std::nullopt, "", "name: ignored: \"%U\" \"-h\"\n"},
        {{"--help=x"}, std::nullopt, "", "name: ignored: \"--help=x\"\n"},
        {{""}, std::nullopt, "", "name: ignored: \"\"\n"},
        {{"--bogus", "--help"}, std::nullopt, "", "name: ignored: \"--bogus\" \"--help\"\n"},
        {{"a\033[2Jb\n"}, std::nullopt, "", "name: ignored: \"a?[2Jb?\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        File out = Temporary(), err = Temporary();
        ASSERT_TRUE(out && err);
        EXPECT_EQ(kv::AnswerCommandLine(c.args, kText, out.get(), err.get()), c.status);
        EXPECT_EQ(Contents(out.get()), c.out);
        EXPECT_EQ(Contents(err.get()), c.err);
    }
}

TEST(AnswerCommandLine, LetsTheProgramStartWithoutArguments) {
    File out = Temporary(), err = Temporary();
    ASSERT_TRUE(out && err);
    EXPECT_EQ(kv::AnswerCommandLine({}, kText, out.get(), err.get()), std::nullopt);
    EXPECT_EQ(Contents(out.get()), "");
    EXPECT_EQ(Contents(err.get()), "");
}

TEST(AnswerCommandLine, FailsWhenTheOutputCannotBeWritten) {
    // /dev/full opens normally but refuses the data. The short text fits in the stdio buffer, so
    // the error shows up only once the stream is flushed.
    File full(std::fopen("/dev/full", "w"), &std::fclose);
    File err = Temporary();
    ASSERT_TRUE(full && err);
    const std::vector<const char*> args = {"--version"};
    EXPECT_EQ(kv::AnswerCommandLine(args, kText, full.get(), err.get()), 1);
    EXPECT_NE(Contents(err.get()).find("cannot write"), std::string::npos);
}

}  // namespace
