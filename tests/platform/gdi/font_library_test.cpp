// The metrics kept with the font answers: the face's own at every size,
// used without opening the face, and dropped when what made them changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/font_library.h"
#include "support/temp_dir.h"

namespace {

struct Asked {
    int pixelHeight;
    bool bold;
    bool fixed;
};

const std::vector<Asked> kAsked = {{9, false, true}, {13, false, true}, {13, true, true},  {16, false, false},
                                   {16, true, false}, {27, true, true}, {48, false, false}};

std::vector<int> Numbers(const TEXTMETRIC& t) {
    return {t.tmHeight,         t.tmAscent,       t.tmDescent,      t.tmInternalLeading,
            t.tmExternalLeading, t.tmAveCharWidth, t.tmMaxCharWidth, t.tmWeight};
}

class FontLibrary : public TempDir {
protected:
    // A first run: fontconfig asked, every face opened and measured.
    void SetUp() override {
        gdi::FontLibrary first(file());
        for (const Asked& a : kAsked) {
            gdi::FontFace& face = first.Get(a.pixelHeight, a.bold, a.fixed);
            EXPECT_TRUE(face.HoldsFile());
            opened.push_back(Numbers(face.Metrics()));
        }
    }
    std::string file() const { return Path("cache/font-matches"); }
    gdi::FontMatches Kept() const { return *gdi::ParseFontMatches(ReadBytes(file())); }
    void Keep(const gdi::FontMatches& m) const { WriteBytes(file(), gdi::FormatFontMatches(m)); }
    // Whether a run measures each size as the first did, and with the file
    // opened or not.
    void ExpectMeasured(bool fromFile) const {
        gdi::FontLibrary again(file());
        for (size_t i = 0; i < kAsked.size(); ++i) {
            gdi::FontFace& face = again.Get(kAsked[i].pixelHeight, kAsked[i].bold, kAsked[i].fixed);
            EXPECT_EQ(face.HoldsFile(), fromFile) << i;
            EXPECT_EQ(Numbers(face.Metrics()), opened[i]) << i;
        }
    }
    std::vector<std::vector<int>> opened;
};

TEST_F(FontLibrary, TheNextRunMeasuresAsTheFaceDidWithoutOpeningIt) {
    ExpectMeasured(false);
    gdi::FontLibrary again(file());
    gdi::FontFace& face = again.Get(13, false, true);
    EXPECT_FALSE(face.HoldsFile());
    EXPECT_EQ(face.GlyphOf('x').advance, face.Metrics().tmAveCharWidth);
    EXPECT_FALSE(face.GlyphOf('x').alpha.empty()) << "the first glyph opens the face";
    EXPECT_TRUE(face.HoldsFile());
}

TEST_F(FontLibrary, AFileWithoutMeasuresStillAnswersAndGainsThem) {
    gdi::FontMatches old = Kept();
    old.renderer.clear();
    old.measures.clear();
    std::string text = gdi::FormatFontMatches(old);
    text.erase(text.find("renderer "));
    WriteBytes(file(), text);
    ExpectMeasured(true);
    EXPECT_EQ(Kept().answers.size(), old.answers.size());
    ExpectMeasured(false);
}

// FreeType's variable or its library changed: the sizes are measured again.
TEST_F(FontLibrary, AnotherRendererMeasuresAgain) {
    const char* before = std::getenv("FREETYPE_PROPERTIES");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("FREETYPE_PROPERTIES", "truetype:interpreter-version=35", 1);
    ExpectMeasured(true);
    ExpectMeasured(false);
    if (saved) setenv("FREETYPE_PROPERTIES", saved->c_str(), 1);
    else unsetenv("FREETYPE_PROPERTIES");
    ExpectMeasured(true);

    gdi::FontMatches m = Kept();
    ASSERT_EQ(m.made.size(), 1u);
    EXPECT_NE(m.made[0].path.find("libfreetype"), std::string::npos) << m.made[0].path;
    m.made[0].mtimeNs += 1;
    Keep(m);
    ExpectMeasured(true);
    ExpectMeasured(false);
}

// The kept measures are taken as they are while the answers stand, and go
// with the answers when a file they came from changes.
TEST_F(FontLibrary, TheMeasuresGoWithTheAnswers) {
    gdi::FontMatches m = Kept();
    for (gdi::FontMeasure& f : m.measures) f.metrics = TEXTMETRIC{1, 1, 1, 1, 1, 1, 1, 1};
    Keep(m);
    {
        gdi::FontLibrary trusting(file());
        EXPECT_EQ(trusting.Get(13, false, true).Metrics().tmHeight, 1);
    }
    ASSERT_FALSE(m.stamps.empty());
    m.stamps.front().mtimeNs += 1;
    Keep(m);
    ExpectMeasured(true);
}

}  // namespace
