// The rules a module of the user's own meets before it plays: modules
// compiled from small scripts, each breaking one rule, and what the check
// says about them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "exercises/module_check.h"
#include "platform/backend/headless/headless.h"
#include "support/picture_file.h"
#include "support/temp_dir.h"
#include "tools/rc/compiler.h"
#include "tools/rc/source.h"

namespace fs = std::filesystem;

namespace {

// A frame of a script: its picture, text and timing, any of them left out when empty.
struct ScriptFrame {
    std::string picture = "frame.png";
    std::string text = "Stretch.";
    std::string timing = "0,15,0";
};

class ModuleCheck : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Install();
        WritePicture(dir / "frame.png", 240, 268);
        WritePicture(dir / "wide.png", 241, 268);
    }

    // The script's module, loaded; count is string 0 ("" leaves it out).
    HINSTANCE Module(const std::string& count, const std::vector<ScriptFrame>& frames) {
        std::string strings = count.empty() ? "" : "0, \"" + count + "\"\n";
        std::string bitmaps;
        for (size_t i = 0; i < frames.size(); ++i) {
            const int k = static_cast<int>(i) + 1;
            const ScriptFrame& f = frames[i];
            if (!f.text.empty()) strings += std::to_string(2 * k - 1) + ", \"" + f.text + "\"\n";
            if (!f.timing.empty()) strings += std::to_string(2 * k) + ", \"" + f.timing + "\"\n";
            if (!f.picture.empty()) bitmaps += std::to_string(k) + " BITMAP 24 \"" + f.picture + "\"\n";
        }
        std::ofstream(dir / "m.rc") << "STRINGTABLE\nBEGIN\n" << strings << "END\n" << bitmaps;
        const std::vector<uint8_t> bytes = rc::CompileScript(dir / "m.rc", {});
        std::ofstream(dir / "m.dll", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
        module_ = LoadLibrary((dir / "m.dll").c_str());
        EXPECT_GE(HandleValue(module_), 32u);
        return module_;
    }
    void TearDown() override {
        if (HandleValue(module_) >= 32) FreeLibrary(module_);
    }

    // What the check says, "" when the module plays.
    std::string Problem(const std::string& count, const std::vector<ScriptFrame>& frames) {
        char problem[kProblemRoom];
        return CheckExerciseModule(Module(count, frames), facts, problem) ? "" : problem;
    }

    TempFolder folder;
    const fs::path& dir = folder.path();
    HINSTANCE module_ = nullptr;
    ModuleFacts facts{};
};

std::vector<ScriptFrame> Loop(int passes, const std::string& middleMark = "0", const std::string& closing = "-2,500,0") {
    return {{}, {"frame.png", "Open.", "2,500," + std::to_string(passes)}, {"frame.png", "In.", middleMark + ",500,0"},
            {"frame.png", "Close.", closing}, {}};
}

TEST_F(ModuleCheck, EachBrokenRuleIsNamed) {
    const std::string longText(255, 'a');
    struct Case {
        const char* what;
        std::string count;
        std::vector<ScriptFrame> frames;
        std::string problem;
    } cases[] = {
        {"no frame count", "", {{}}, "it has no frame count (string 0); a module has 1 to 29 frames"},
        {"a count that is not a number", "two", {{}}, "its frame count (string 0) is \"two\"; a module has 1 to 29 frames"},
        {"no frames", "0", {}, "its frame count (string 0) is \"0\"; a module has 1 to 29 frames"},
        {"too many frames", "30", std::vector<ScriptFrame>(30), "its frame count (string 0) is \"30\"; a module has 1 to 29 frames"},
        {"a missing picture", "2", {{}, {"", "Two.", "0,15,0"}}, "frame 2 has no picture (bitmap 2)"},
        {"a picture of another size", "1", {{"wide.png"}},
         "the picture of frame 1 is 241 x 268 pixels; a frame's picture is 240 x 268"},
        {"a missing text", "2", {{}, {"frame.png", "", "0,15,0"}}, "frame 2 has no text (string 3)"},
        {"a text too long", "1", {{"frame.png", longText}}, "the text of frame 1 is longer than 254 characters"},
        {"a missing timing", "1", {{"frame.png", "One.", ""}}, "frame 1 has no timing (string 2)"},
        {"two numbers", "1", {{"frame.png", "One.", "0,15"}},
         "the timing of frame 1, \"0,15\", is not three whole numbers from -32768 to 32767 (loop mark, time, passes)"},
        {"a long timing", "1", {{"frame.png", "One.", "0,15,0,0,0,0,0,0,0,0"}},
         "the timing of frame 1 is longer than 18 characters"},
        {"a closing mark without a loop", "1", {{"frame.png", "One.", "-1,500,0"}},
         "frame 1 closes a loop (loop mark -1) that no frame opens"},
        {"a loop past the end", "2", {{}, {"frame.png", "Open.", "3,500,2"}},
         "the loop that opens at frame 2 runs past the last frame, 2"},
        {"a mark inside a loop", "5", Loop(2, "1"),
         "frame 3 is inside the loop that opens at frame 2, so its loop mark is 0, not 1"},
        {"a wrong closing mark", "5", Loop(2, "0", "-1,500,0"),
         "the loop that opens at frame 2 closes at frame 4 with the loop mark -2, not -1"},
        {"a loop frame of no time", "5", Loop(2, "0", "-2,0,0"),
         "frame 4 of a loop shows for 0 ms; a loop's frame shows for 1 to 32767 ms"},
        {"a loop of no passes", "5", Loop(0), "the loop that opens at frame 2 plays 0 times; a loop plays at least once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Problem(c.count, c.frames), c.problem);
        TearDown();
        module_ = nullptr;
    }
}

TEST_F(ModuleCheck, AModuleWithALoopPlaysAndItsEntryTakesItsOwnSuggestions) {
    std::vector<ScriptFrame> frames = Loop(3);
    frames[0].timing = "0,12,0";
    frames[4].timing = "0,15000,0";  // milliseconds on an ordinary frame
    ASSERT_EQ(Problem("5", frames), "");
    EXPECT_EQ(facts.frameCount, 5);
    EXPECT_EQ(facts.steps[2].loop, 2);
    EXPECT_EQ(facts.steps[4].loop, -2);

    ModuleEntry entry;
    SuggestedEntry(facts, "neck.dll", entry);
    EXPECT_STREQ(entry.fileName, "neck.dll");
    EXPECT_EQ(entry.countdownCount, 6) << "the running time adds up every frame";
    const int16_t expected[kCountdownSlots] = {0, 12, 3, 3, 3, 15};
    for (int k = 0; k < kCountdownSlots; ++k) EXPECT_EQ(entry.countdowns[k], expected[k]) << "entry " << k;
}

}  // namespace
