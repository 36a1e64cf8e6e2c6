// Loads every built exercise module as the program does and checks it against
// the program's module table: frame count, texts, parameter strings, loop
// marks and pictures.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "module_names.h"
#include "platform/backend/headless/headless.h"
#include "platform/platform.h"

namespace {

struct ModuleRow {
    int index;  // in the module list
    const char* name() const { return kModuleNames[index]; }
    int countdownCount;
    std::array<int, 30> countdowns;
};

// countdowns[k] for k = 0..29, as the program's module table starts.
constexpr std::array<int, 30> Fill(std::initializer_list<std::pair<int, int>> runs) {
    // Filling starts at entry 1 and each run goes on where the last one ended: {1, 7}, {1, 15},
    // {1, 10}, {26, 15} gives 7, 15, 10 and then 15 up to entry 29. The runs of a row may not add
    // up to more than 29.
    std::array<int, 30> a{};
    int k = 1;
    for (auto [count, value] : runs)
        for (int i = 0; i < count; ++i) a[k++] = value;
    return a;
}

const std::vector<ModuleRow> kTable{
    {0, 1, Fill({{29, 1}})},
    {1, 9, Fill({{1, 5}, {28, 27}})},
    {2, 20, Fill({{1, 15}, {1, 2}, {2, 15}, {1, 2}, {5, 15}, {4, 10}, {5, 15}, {4, 20}, {6, 15}})},
    {3, 4, Fill({{29, 15}})},
    {4, 8, Fill({{3, 15}, {1, 2}, {1, 15}, {1, 2}, {1, 15}, {1, 2}, {1, 15}, {1, 2}, {1, 15}, {1, 2}, {17, 15}})},
    {5, 11, Fill({{1, 7}, {1, 15}, {1, 10}, {26, 15}})},
    {6, 8, Fill({{1, 15}, {2, 10}, {3, 20}, {23, 10}})},
    {7, 7, Fill({{2, 15}, {10, 5}, {17, 15}})},
    {8, 5, Fill({{29, 15}})},
    {9, 15, Fill({{29, 15}})},
    {10, 2, Fill({{4, 20}, {25, 15}})},
    {11, 1, Fill({{29, 1}})},
};

void PrintTo(const ModuleRow& row, std::ostream* os) { *os << row.name(); }

// A positive loop opens a loop that closes that many frames later, where the value is its
// negative. time is in milliseconds within a loop and in seconds elsewhere; repeat is the number
// of passes.
struct Step {
    int loop = 0, time = 0, repeat = 0;
};

bool ParseStep(const std::string& text, Step& step) {
    // Accepts exactly three whole numbers without blanks, which is stricter than the program's own
    // reading of these texts. On a mismatch step is left as it was.
    static const std::regex kThree(R"(^(-?\d+),(-?\d+),(-?\d+)$)");
    std::smatch m;
    if (!std::regex_match(text, m, kThree)) return false;
    step = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
    return true;
}

// The strings of a built module, read with the program's own calls.
struct Module {
    HINSTANCE inst = nullptr;
    std::map<int, std::string> strings;
};

Module Load(const std::string& name) {
    Module m;
    m.inst = LoadLibrary((std::string(KV_APP_DIR) + "/" + name + ".dll").c_str());
    // LoadLibrary reports failure by a value below 32, not just by null; the caller gets that
    // value with no strings.
    if (reinterpret_cast<uintptr_t>(m.inst) < 32) return m;
    // The highest id in use is 2 * 29 = 58, so going on to 199 also finds strings left behind the
    // last frame.
    for (UINT id = 0; id < 200; ++id) {
        char text[256];
        if (LoadString(m.inst, id, text, sizeof text) > 0) m.strings[static_cast<int>(id)] = text;
    }
    return m;
}

class ModuleScriptTest : public testing::TestWithParam<ModuleRow> {
protected:
    void SetUp() override {
        headless::Install();
        script = Load(row().name());
        ASSERT_GE(reinterpret_cast<uintptr_t>(script.inst), 32u) << row().name() << ".dll does not load";
        ASSERT_TRUE(script.strings.count(0));
        frames = std::atoi(script.strings[0].c_str());
        for (int k = 1; k <= frames; ++k) {
            Step s;
            ASSERT_TRUE(script.strings.count(2 * k)) << "frame " << k;
            ASSERT_TRUE(ParseStep(script.strings[2 * k], s)) << "frame " << k << ": " << script.strings[2 * k];
            steps.push_back(s);
        }
    }
    void TearDown() override {
        if (reinterpret_cast<uintptr_t>(script.inst) >= 32) FreeLibrary(script.inst);
    }
    const ModuleRow& row() const { return GetParam(); }
    const Step& step(int k) const { return steps[k - 1]; }

    Module script;
    int frames = 0;
    std::vector<Step> steps;
};

TEST_P(ModuleScriptTest, FrameCountMatchesTheTable) {
    // countdownCount is one more than the number of frames, so quick has 20 - 1 = 19. begin and
    // end have a count of 1 and still one frame.
    EXPECT_EQ(frames, row().countdownCount - 1 > 0 ? row().countdownCount - 1 : 1);
    EXPECT_LE(frames, 29);
    int last = 0;
    for (const auto& [id, text] : script.strings) last = std::max(last, id);
    EXPECT_EQ(last, 2 * frames) << "strings beyond the last frame";
}

TEST_P(ModuleScriptTest, EveryFrameHasAShortPlainText) {
    for (int k = 1; k <= frames; ++k) {
        ASSERT_TRUE(script.strings.count(2 * k - 1)) << "frame " << k;
        const std::string& text = script.strings[2 * k - 1];
        EXPECT_FALSE(text.empty()) << "frame " << k;
        // The buffer in Load has room for 255 characters, so this limit also rejects a text that
        // was cut off there.
        EXPECT_LE(text.size(), 254u) << "frame " << k;
        for (unsigned char c : text) EXPECT_TRUE(c >= 32 && c < 127) << "frame " << k << " has character " << int(c);
    }
}

TEST_P(ModuleScriptTest, LoopMarksAreConsistent) {
    for (int k = 1; k <= frames;) {
        int a = step(k).loop;
        ASSERT_GE(a, 0) << "frame " << k << " closes a loop that never opened";
        if (a == 0) {
            ++k;
            continue;
        }
        // Has to stop the test before step(k + a) reads past the end of steps.
        ASSERT_LE(k + a, frames) << "loop at frame " << k << " runs past the last frame";
        for (int j = k + 1; j < k + a; ++j) EXPECT_EQ(step(j).loop, 0) << "frame " << j;
        EXPECT_EQ(step(k + a).loop, -a) << "closing frame of the loop at " << k;
        for (int j = k; j <= k + a; ++j) EXPECT_GT(step(j).time, 0) << "loop frame " << j << " would end the loop at once";
        // Goes on behind the closing frame, so a negative mark met at the top of the walk has no
        // opening. A mark of 2 at frame 2 closes at frame 4, and the walk continues at 5.
        k += a + 1;
    }
}

TEST_P(ModuleScriptTest, TimesAgreeWithTheTable) {
    const auto& table = row().countdowns;
    for (int k = 1; k <= frames;) {
        int a = step(k).loop;
        if (a <= 0) {
            EXPECT_EQ(step(k).time, table[k]) << "frame " << k;
            ++k;
            continue;
        }
        EXPECT_EQ(step(k).repeat, table[k]) << "passes of the loop at frame " << k;
        // The table counts a loop as its passes plus its other frames' entries
        // in seconds; the played loop should last about as long.
        int suggested = 0, onePass = 0;
        for (int j = k; j <= k + a; ++j) {
            suggested += table[j];
            onePass += step(j).time;
        }
        double played = step(k).repeat * onePass / 1000.0;
        // For quick's loop at frame 2 the table gives 2 + 15 + 15 = 32 seconds, so its two passes
        // together may last from 25.6 to 38.4.
        EXPECT_NEAR(played, suggested, suggested * 0.2) << "loop at frame " << k;
        k += a + 1;
    }
}

TEST_P(ModuleScriptTest, EveryFrameHasItsPicture) {
    for (int k = 1; k <= frames; ++k) {
        // Pictures are numbered by frame, starting at 1.
        HBITMAP picture = LoadBitmap(script.inst, MAKEINTRESOURCE(k));
        ASSERT_NE(picture, nullptr) << "frame " << k;
        BITMAP bm{};
        GetObject(picture, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 240) << "frame " << k;
        EXPECT_EQ(bm.bmHeight, 268) << "frame " << k;
        DeleteObject(picture);
    }
    EXPECT_EQ(LoadBitmap(script.inst, MAKEINTRESOURCE(frames + 1)), nullptr) << "a picture beyond the last frame";
}

INSTANTIATE_TEST_SUITE_P(AllModules, ModuleScriptTest, testing::ValuesIn(kTable),
                         [](const auto& info) { return std::string(info.param.name()); });

TEST(RelaxModule, TensionFramesSayHoldThenRelax) {
    headless::Install();
    Module relax = Load(kModuleNames[1]);
    ASSERT_FALSE(relax.strings.empty());
    for (int k = 2; k <= 8; ++k) {
        const std::string& text = relax.strings[2 * k - 1];
        EXPECT_EQ(text.rfind("Hold:", 0), 0u) << "frame " << k;
        EXPECT_NE(text.find("Relax:"), std::string::npos) << "frame " << k;
    }
}

}  // namespace
