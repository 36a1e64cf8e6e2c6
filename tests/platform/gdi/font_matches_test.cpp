// The fontconfig answers kept on disk: read back the same, refused when
// damaged, dropped when their files change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/gdi/font_matches.h"

namespace {

using gdi::FontMatches;

FontMatches Sample() {
    return FontMatches{gdi::FontEnvironment(),
                       {{"/etc/fonts/fonts.conf", 1675203848000000000}, {"/home/u/.fonts.conf", -1}},
                       {{"sans-serif:regular", "/usr/share/fonts/a b.ttf", 0}, {"monospace:bold", "/f.ttc", 2}},
                       "FREETYPE_PROPERTIES=;/bin/kestravo 2",
                       {{"/lib/libfreetype.so.6", 1}},
                       {{"monospace:bold", 13, {15, 12, 3, 2, 0, 8, 9, 700}}}};
}

TEST(FontMatches, WhatIsWrittenReadsBackTheSame) {
    const FontMatches m = Sample();
    const auto back = gdi::ParseFontMatches(gdi::FormatFontMatches(m));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->environment, m.environment);
    EXPECT_EQ(back->stamps, m.stamps);
    ASSERT_EQ(back->answers.size(), 2u);
    EXPECT_EQ(back->answers[0].file, "/usr/share/fonts/a b.ttf");
    EXPECT_EQ(back->answers[1].query, "monospace:bold");
    EXPECT_EQ(back->answers[1].index, 2);
    EXPECT_EQ(back->renderer, m.renderer);
    EXPECT_EQ(back->made, m.made);
    ASSERT_EQ(back->measures.size(), 1u);
    EXPECT_EQ(back->measures[0].query, "monospace:bold");
    EXPECT_EQ(back->measures[0].pixelHeight, 13);
    const TEXTMETRIC& t = back->measures[0].metrics;
    EXPECT_EQ((std::vector<int>{t.tmHeight, t.tmAscent, t.tmDescent, t.tmInternalLeading, t.tmExternalLeading,
                                t.tmAveCharWidth, t.tmMaxCharWidth, t.tmWeight}),
              (std::vector<int>{15, 12, 3, 2, 0, 8, 9, 700}));
}

TEST(FontMatches, APathWithALineBreakIsNotKept) {
    FontMatches m = Sample();
    m.answers[0].file = "/evil\nanswer 0 x /y";
    const auto back = gdi::ParseFontMatches(gdi::FormatFontMatches(m));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->answers.size(), 1u);
    EXPECT_EQ(back->answers[0].query, "monospace:bold");
}

TEST(FontMatches, AnythingElseIsNoAnswerAtAll) {
    const std::string good = gdi::FormatFontMatches(Sample());
    for (const std::string& text : {std::string(), std::string("font matches 2\n"), good.substr(0, good.size() - 1),
                                    good + "answer -1 q /f\n", good + "answer x q /f\n", good + "answer 0 q\n",
                                    good + "stamp 12\n", good + "stamp 1x /f\n", good + "what now\n",
                                    good + "measure 0 q 1 2 3 4 5 6 7 8\n", good + "measure 13 q 1 2 3\n",
                                    good + "measure 13 q 1 2 3 4 5 6 7 8 9\n", good + "measure 13 q 1 2 3 4 5 6 7 -8\n", good + "made 1\n",
                                    std::string("font matches 1\nstamp 1 /f\n")})
        EXPECT_FALSE(gdi::ParseFontMatches(text)) << text;
}

class FontStamps : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("font_stamps_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "fonts.conf") << "<fontconfig/>";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

// The answers stand while nothing they came from has changed: a file
// touched, a file come where there was none, or another environment.
TEST_F(FontStamps, AnyChangeOfWhatTheAnswersCameFromEndsThem) {
    const std::string conf = (dir_ / "fonts.conf").string(), user = (dir_ / "user.conf").string();
    FontMatches m{gdi::FontEnvironment(), {gdi::StampOf(conf), gdi::StampOf(dir_.string()), gdi::StampOf(user)}, {}, {}, {}, {}};
    EXPECT_EQ(m.stamps[2].mtimeNs, -1);
    EXPECT_TRUE(gdi::StillHolds(m));

    std::filesystem::last_write_time(conf, std::filesystem::last_write_time(conf) + std::chrono::seconds(5));
    EXPECT_FALSE(gdi::StillHolds(m));
    m.stamps[0] = gdi::StampOf(conf);
    EXPECT_TRUE(gdi::StillHolds(m));

    std::ofstream(user) << "<fontconfig/>";
    EXPECT_FALSE(gdi::StillHolds(m));
    m.stamps[1] = gdi::StampOf(dir_.string());
    m.stamps[2] = gdi::StampOf(user);
    EXPECT_TRUE(gdi::StillHolds(m));

    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string saved = before ? before : "";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    EXPECT_FALSE(gdi::StillHolds(m));
    if (before) setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else unsetenv("FONTCONFIG_FILE");
    EXPECT_TRUE(gdi::StillHolds(m));
}

}  // namespace
