// kestravoln-module as a user runs it: the tutorial's example builds, each
// fault of a source is told with its file, line, what is wrong and what is
// allowed, and check reads modules as the program does.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "module_names.h"
#include "platform/backend/headless/headless.h"
#include "platform/platform.h"
#include "support/picture_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Result {
    int status = -1;
    std::string out, err;
};

class ModuleTool : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(src);
        WritePicture(src / "good.png", 240, 268);
        WritePicture(src / "big.png", 300, 268);
        WritePicture(src / "clear.png", 240, 268, 128);
        WritePicture(src / "odd.png", 240, 268);
        WritePicture(src / "odd@2x.png", 240, 268);
        std::ofstream(src / "fig.pose") << "frame up\n  shoulder.shrug 20\nframe side\n  head.tilt 30\n";
        std::ofstream(src / "bad.pose") << "frame one\n  head.tilt 30\n  elbow.bend 30\n";
        std::ofstream(src / "small.pose") << "canvas 100 100\nframe one\n";
    }

    // Runs the tool with the arguments (each quoted) in the test's own data
    // home, in the folder cwd.
    Result Run(const std::vector<std::string>& args, const fs::path& cwd = ".") const {
        std::string command = "cd '" + cwd.string() + "' && XDG_DATA_HOME='" + (dir / "data").string() + "' '" KV_MODULE_TOOL "'";
        for (const std::string& a : args) command += " '" + a + "'";
        command += " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Bytes(dir / "out"), Bytes(dir / "err")};
    }
    Result Build(const std::string& source) const {
        std::ofstream(src / "module.txt") << source;
        return Run({"build", src.string(), "-o", (dir / "neck.dll").string()});
    }
    std::string Module() const { return (dir / "neck.dll").string(); }

    TempFolder folder;
    const fs::path& dir = folder.path();
    const fs::path src = dir / "src";
};

std::string Frames(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "frame\npicture good.png\ntext One more.\n";
    return text;
}

TEST_F(ModuleTool, EachFaultOfASourceIsToldWithItsLine) {
    const std::string ok = "frame\npicture good.png\ntext Stretch.\n";
    struct Case {
        std::string source;
        std::string where;  // file:line
        std::string what;
    } cases[] = {
        {"frame\npicture big.png\ntext Stretch.\n", "module.txt:2",
         "big.png is 300 x 268 pixels; a frame's picture is 240 x 268"},
        {"frame\npicture clear.png\ntext Stretch.\n", "module.txt:2",
         "clear.png has transparent pixels (32-bit colour with alpha); a frame's picture is opaque 24-bit colour: put "
         "it on a background"},
        {"frame\npicture odd.png\ntext Stretch.\n", "module.txt:2",
         "odd@2x.png is 240 x 268 pixels; a frame's picture is 480 x 536, twice the size of the picture beside it"},
        {ok + "frame\npicture good.png\nhold 5\n", "module.txt:4",
         "frame 2 has no text; give it a line text and the instruction"},
        {"frame\ntext Stretch.\n", "module.txt:1",
         "frame 1 has no picture; give it a line picture FILE.png or picture FILE.pose FRAME"},
        {Frames(30), "module.txt:88", "frame 30 is one too many; a module has at most 29 frames"},
        {ok + "hodl 5\n", "module.txt:4",
         "unknown key \"hodl\"; the keys are frame, picture, text, hold, relax, show, loop and end"},
        {"text Stretch.\n", "module.txt:1", "text before the first frame; each frame starts with a line that says frame"},
        {"frame\npicture gone.png\ntext Stretch.\n", "module.txt:2", "picture gone.png is not in " + src.string()},
        {"frame\npicture ../good.png\ntext Stretch.\n", "module.txt:2",
         "picture ../good.png is outside the source folder; a picture is a file in the folder of module.txt or below it"},
        {"frame\npicture good.jpg\ntext Stretch.\n", "module.txt:2",
         "picture good.jpg is neither a PNG picture (.png) nor a pose file (.pose)"},
        {"frame\npicture fig.pose\ntext Stretch.\n", "module.txt:2",
         "picture fig.pose takes the name of one of its frames: picture fig.pose NAME"},
        {"frame\npicture fig.pose down\ntext Stretch.\n", "module.txt:2", "fig.pose has no frame down; its frames are up, side"},
        {"frame\npicture bad.pose one\ntext Stretch.\n", "bad.pose:3", "unknown joint: elbow.bend; pose-format.md lists the joints"},
        {"frame\npicture small.pose one\ntext Stretch.\n", "module.txt:2",
         "small.pose frame one is 100 x 100 pixels; a frame's picture is 240 x 268"},
        {ok + "text " + std::string(250, 'a') + "\n", "module.txt:4",
         "the text of frame 1 has 259 characters; a text has at most 254"},
        {"frame\npicture good.png\ntext Dreh den Kopf, Жанна.\n", "module.txt:3",
         "the text has the character Ж (U+0416), which the program cannot show; it shows the letters of English and "
         "other Western European languages (Windows-1252)"},
        {ok + "hold 1000\n", "module.txt:4", "hold \"1000\" is not a whole number of seconds from 0 to 999"},
        {ok + "hold 900\nrelax 100\n", "module.txt:1",
         "frame 1 lasts 1000 seconds with hold and relax; a frame lasts at most 999"},
        {ok + "hold 5\nhold 6\n", "module.txt:5", "a second hold for frame 1"},
        {ok + "show 2\n", "module.txt:4",
         "show belongs to a frame inside a loop; a frame outside a loop is held with hold SECONDS"},
        {"loop 2\n" + ok + "hold 5\n" + ok + "end\n", "module.txt:5",
         "hold belongs to a frame outside a loop; a loop's frames say how long they show with show SECONDS"},
        {"loop 2\n" + ok + ok + "show 0\nend\n", "module.txt:8", "show \"0\" is not a time in seconds above 0 and up to 32.7, such as 1.5"},
        {"loop 2\n" + ok + ok, "module.txt:1", "the loop of this line has no end; close it with a line that says end"},
        {"loop 2\n" + ok + "end\n", "module.txt:1",
         "the loop of this line holds 1 frame; a loop shows two or more frames in turn"},
        {"loop 0\n" + ok + ok + "end\n", "module.txt:1", "loop \"0\" is not a number of passes from 1 to 60"},
        {"loop 2\nloop 2\n", "module.txt:2", "a loop inside the loop of line 1; end that one first"},
        {ok + "end\n", "module.txt:4", "end without a loop to close; a loop starts with a line loop PASSES"},
        {"# nothing yet\n", "module.txt:1", "no frames; a module lists its frames, each starting with a line that says frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.substr(0, 80));
        const Result r = Build(c.source);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, (src / c.where).string() + ": " + c.what + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(Module())) << "nothing is written";
    }
}

TEST_F(ModuleTool, ABadCommandLineGivesTheUsage) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"build", src.string()}, {"build", src.string(), "-x", "m.dll"}, {"check"}, {"check", "a", "b"}, {"run"}}) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Usage: kestravoln-module build SOURCE -o FILE\n"), std::string::npos) << r.err;
    }
    const Result help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: kestravoln-module build SOURCE -o FILE\n", 0), 0u);
}

TEST_F(ModuleTool, TheSimplestSourceIsThreeLinesAndItsTextKeepsItsLetters) {
    const Result r = Build("frame\npicture good.png\ntext Schultern lockern, Ärmel hoch – und los.\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Module() + ": 1 frame, 1 exercise\nPut it in " + (dir / "data/kestravoln/modules").string() +
                         "/ and it plays in place of Kestravoln's own neck.dll.\n");
    headless::Install();
    HINSTANCE m = LoadLibrary(Module().c_str());
    ASSERT_GE(HandleValue(m), 32u);
    char text[256];
    const std::pair<UINT, std::string> strings[] = {
        {0, "1"}, {1, "Schultern lockern, \xC4rmel hoch \x96 und los."}, {2, "0,15,0"}};
    for (const auto& [id, expected] : strings) {
        EXPECT_GT(LoadString(m, id, text, sizeof text), 0);
        EXPECT_EQ(std::string(text), expected) << "string " << id;
    }
    FreeLibrary(m);
}

TEST_F(ModuleTool, TheTutorialsExampleBuildsAndChecks) {
    const Result r = Run({"build", KV_EXAMPLE_DIR, "-o", Module()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), Module() + ": 4 frames, 3 exercises");
    const Result check = Run({"check", Module()});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, r.out);
}

// The tutorial's files are those of its example, and what it shows the
// tool answer is what the tool answers.
TEST_F(ModuleTool, TheTutorialShowsItsExampleAndTheToolsAnswers) {
    const std::string doc = Bytes(KV_TUTORIAL);
    std::vector<std::string> blocks;
    for (size_t at = doc.find("```\n"); at != std::string::npos; at = doc.find("```\n", at)) {
        const size_t end = doc.find("```", at + 4);
        ASSERT_NE(end, std::string::npos);
        blocks.push_back(doc.substr(at + 4, end - at - 4));
        at = end + 4;
    }
    ASSERT_GE(blocks.size(), 4u);
    EXPECT_EQ(blocks[0] + blocks[2], Bytes(fs::path(KV_EXAMPLE_DIR) / "my-neck.pose"));
    EXPECT_EQ(blocks[3], Bytes(fs::path(KV_EXAMPLE_DIR) / "module.txt"));
    const auto shown = [&](const std::string& answer) {
        return doc.find("    " + answer.substr(0, answer.find('\n')) + "\n") != std::string::npos;
    };

    std::ofstream(src / "my-neck.pose") << blocks[0];
    std::ofstream(src / "module.txt") << blocks[1];
    Result r = Run({"build", ".", "-o", "neck.dll"}, src);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(shown(r.out)) << r.out;

    std::ofstream(src / "my-neck.pose", std::ios::app) << blocks[2];
    std::string typo = blocks[3];
    typo.replace(typo.rfind("hold 20"), 7, "hodl 20");
    std::ofstream(src / "module.txt") << typo;
    r = Run({"build", ".", "-o", "neck.dll"}, src);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(shown(r.err)) << r.err;
    std::ofstream(src / "module.txt") << blocks[3];
    r = Run({"build", ".", "-o", "neck.dll"}, src);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(shown(r.out)) << r.out;
}

TEST_F(ModuleTool, CheckTakesEveryShippedModuleAndRefusesACutOne) {
    for (const char* name : kModuleNames) {
        const Result r = Run({"check", std::string(KV_APP_DIR) + "/" + name + ".dll"});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    }
    const std::string neck = Bytes(fs::path(KV_APP_DIR) / "neck.dll");
    std::ofstream(Module(), std::ios::binary) << neck.substr(0, neck.size() - 1);
    Result r = Run({"check", Module()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, Module() + ": not a module: the file is damaged, cut short or of another kind\n");
    r = Run({"check", (dir / "none.dll").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, (dir / "none.dll").string() + ": no such file\n");
}

TEST_F(ModuleTool, ANameOfItsOwnIsToldItDoesNotPlay) {
    std::ofstream(src / "module.txt") << "frame\npicture good.png\ntext Stretch.\n";
    const Result r = Run({"build", src.string(), "-o", (dir / "shoulder.dll").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Only a module named like one of Kestravoln's own plays: begin.dll, relax.dll,"),
              std::string::npos)
        << r.out;
}

}  // namespace
