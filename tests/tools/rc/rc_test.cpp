// The resource compiler: errors named with file and line, includes, macros,
// expressions and the tool's exit.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/container.h"
#include "platform/user/user.h"
#include "support/temp_dir.h"
#include "tools/rc/compiler.h"
#include "tools/rc/source.h"

namespace fs = std::filesystem;

namespace {

class Scripts : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(KV_FIXTURE_DIR) / "frame1.png", dir / "pic.png");
        // Large pictures lie beside their pictures: one twice the size, one not.
        fs::copy_file(fs::path(KV_FIXTURE_DIR) / "frame1.png", dir / "big.png");
        // This pair is a true double, 6x4 beside 12x8. The odd pair below is the same file twice,
        // so its large picture has the wrong size.
        fs::copy_file(fs::path(KV_FIXTURE_DIR) / "frame1@2x.png", dir / "big@2x.png");
        fs::copy_file(fs::path(KV_FIXTURE_DIR) / "frame1.png", dir / "odd.png");
        fs::copy_file(fs::path(KV_FIXTURE_DIR) / "frame1.png", dir / "odd@2x.png");
        Write("notpng.png", "this is text");
        WriteHugePicture("huge.png");
        // The tests include this header twice to exercise the guard; the function declaration is C
        // that the script compiler has to pass over.
        Write("guard.h", "#ifndef GUARD\n#define GUARD\n#define ID_ONE 1\nint Declared(int);\n#endif\n");
    }

    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // A valid grey picture one column wider than the compiler takes.
    void WriteHugePicture(const std::string& name) { WritePicture(name, 2049, 2048); }
    void WritePicture(const std::string& name, png_uint_32 width, png_uint_32 height) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = width;
        image.height = height;
        image.format = PNG_FORMAT_GRAY;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image), 0);
        ASSERT_TRUE(png_image_write_to_file(&image, (dir / name).c_str(), 0, pixels.data(), 0, nullptr));
    }
    // The error message, or "" when the script compiles.
    std::string ErrorOf(const std::string& text) {
        try {
            rc::CompileScript(Write("t.rc", text), {});
        } catch (const rc::Error& e) {
            return e.message;
        }
        return "";
    }
    res::Container Compile(const std::string& text) {
        bytes = rc::CompileScript(Write("t.rc", text), {});
        res::Container c;
        EXPECT_TRUE(c.Open(bytes));
        return c;
    }

    TempFolder folder;
    const fs::path& dir = folder.path();
    std::vector<uint8_t> bytes;
};

}  // namespace

TEST_F(Scripts, ErrorsNameFileLineAndWhat) {
    struct Case {
        std::string script;
        int line;
        const char* what;
    } cases[] = {
        {"1 BITMAP 4 \"pic.png\"\nX WIDGET\n", 2, "expected a resource type"},
        {"STRINGTABLE\nBEGIN\n  1, \"open\nEND\n", 3, "unterminated string"},
        {"STRINGTABLE BEGIN\n1, \"" + std::string(256, 'a') + "\"\nEND", 2, "longer than 255"},
        {"D DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | WS_BOGUS\nBEGIN\nEND\n", 2, "unknown name WS_BOGUS"},
        {"D DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"&OK\" 1, 0, 0, 10, 10\nEND\n", 3, "expected ','"},
        {"D DIALOG 0, 0, 10, 10\nBEGIN\n  BUTTON \"x\", 1, 0, 0, 1, 1\nEND\n", 3, "expected a control"},
        {"D DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"x\", 1, 0, 0, 1, 40000\nEND\n", 3, "outside -32768 to 32767"},
        {"STRINGTABLE\nBEGIN\n  1, \"a\"\n  1, \"b\"\nEND\n", 4, "duplicate STRINGTABLE 1"},
        {"p BITMAP 4 \"pic.png\"\n\nP BITMAP 4 \"pic.png\"\n", 3, "duplicate BITMAP P"},
        {"\n1 BITMAP 4 \"missing.png\"\n", 2, "picture not found: missing.png"},
        {"1 BITMAP 3 \"pic.png\"\n", 1, "depth must be 1, 4, 8 or 24"},
        {"1 BITMAP 4 \"notpng.png\"\n", 1, "notpng.png: not a readable PNG"},
        {"1 BITMAP 4 \"huge.png\"\n", 1, "picture size 2049x2048 has more than 4194304 pixels"},
        {"1 BITMAP 24 \"odd.png\"\n", 1, "odd@2x.png must be twice the size of odd.png"},
        {"1 ICON 4 \"pic.png\" HOTSPOT 0, 0\n", 1, "HOTSPOT belongs to a CURSOR"},
        {"1 CURSOR 1 \"pic.png\" HOTSPOT 6, 0\n", 1, "hot spot x 6 is outside 0 to 5"},
        {"70000 BITMAP 4 \"pic.png\"\n", 1, "resource id 70000 is outside 0 to 65535"},
        {"#include \"absent.h\"\n", 1, "include file not found: absent.h"},
        {"\n#if 1\n#endif\n", 2, "unsupported directive #if"},
        {"#ifdef X\n", 1, "#ifdef without #endif"},
        {"#define F(x) x\n", 1, "function-like macro"},
        {"M MENU\nBEGIN\n  MENUITEM \"a\", 1\n", 3, "MENU without END"},
        {"M MENU\nBEGIN\n  MENUITEM \"a\", 1, BOLD\nEND\n", 3, "expected a menu option (CHECKED, GRAYED, INACTIVE, HELP), found 'BOLD'"},
        {"M MENU\nBEGIN\n  MENUITEM \"a\", 1, CHECKED,\nEND\n", 4, "expected a menu option"},
        {"A ACCELERATORS\nBEGIN\n  \"a\", 1, SHIFT\nEND\n", 3, "SHIFT and CONTROL need VIRTKEY"},
        {"A ACCELERATORS\nBEGIN\n  \"ab\", 1\nEND\n", 3, "one character"},
        {"/* never closed\n\n", 1, "unterminated /* comment"},
        {"STRINGTABLE BEGIN 1, \"\\q\" END\n", 1, "unknown escape \\q"},
        {"STRINGTABLE BEGIN 1 / 0, \"x\" END\n", 1, "division by zero"},
        {"STRINGTABLE BEGIN 99999999999, \"x\" END\n", 1, "number too large"},
    };
    for (const Case& c : cases) {
        std::string message = ErrorOf(c.script);
        std::string where = (dir / "t.rc").string() + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(message.rfind(where, 0), 0u) << c.script << "\n-> " << message;
        EXPECT_NE(message.find(c.what), std::string::npos) << c.script << "\n-> " << message;
    }
}

TEST_F(Scripts, ErrorInAnIncludedFileNamesThatFile) {
    Write("part.rc", "STRINGTABLE\nBEGIN\n  1, 2\nEND\n");
    std::string message = ErrorOf("// main\n#include \"part.rc\"\n");
    EXPECT_EQ(message.rfind((dir / "part.rc").string() + ":3: ", 0), 0u) << message;
}

// One script covers the guard, macros, a skipped #ifdef branch, expressions, styles and
// accelerators. ID_ONE comes from the header as 1, and TWICE + 1 is 10 * 2 + 1 = 21, which are the
// two string ids looked up below.
TEST_F(Scripts, HeadersMacrosAndExpressions) {
    res::Container c = Compile(
        "#include \"guard.h\"\n"
        "#include \"guard.h\"\n"
        "#define BASE 10\n"
        "#define TWICE (BASE * 2)\n"
        "#ifdef MISSING\n  this is skipped\n#else\nSTRINGTABLE BEGIN ID_ONE, \"one\" TWICE + 1 \"say \"\"hi\"\"\\x41\\101\" END\n#endif\n"
        "D DIALOG -1, 0x10, 3 | 4, (1 + 2) * 3\n"
        "STYLE WS_POPUP | WS_CAPTION | NOT WS_BORDER\n"
        "BEGIN\n"
        "  CONTROL \"\", -1, \"STATIC\", SS_BLACKFRAME | NOT WS_VISIBLE | WS_DISABLED, 0, 0, 1, 1\n"
        "  DEFPUSHBUTTON \"&OK\", IDOK, 1, 2, 3, 4, NOT WS_TABSTOP | WS_GROUP\n"
        "END\n"
        "A ACCELERATORS BEGIN \"^s\", 5  \"k\", 6, VIRTKEY, CONTROL  VK_DELETE, 7, VIRTKEY END\n");
    auto one = c.Find(res::Type::String, MAKEINTRESOURCE(1));
    ASSERT_TRUE(one);
    EXPECT_EQ(std::string(one->begin(), one->end()), "one");
    auto s21 = c.Find(res::Type::String, MAKEINTRESOURCE(21));
    ASSERT_TRUE(s21);
    // A doubled quote gives one quote, and \x41 in hexadecimal and \101 in octal are both 'A'.
    EXPECT_EQ(std::string(s21->begin(), s21->end()), "say \"hi\"AA");

    res::DialogTemplate d;
    // The script names the dialog D, so finding it as "d" shows that case does not matter in
    // names.
    ASSERT_TRUE(res::DecodeDialog(*c.Find(res::Type::Dialog, "d"), d));
    // 0x10 is 16, 3 | 4 is 7 and (1 + 2) * 3 is 9.
    EXPECT_EQ((std::vector<int>{d.x, d.y, d.cx, d.cy}), (std::vector<int>{-1, 16, 7, 9}));
    EXPECT_EQ(d.style, WS_POPUP | WS_DLGFRAME);  // NOT takes the border bit out of WS_CAPTION
    ASSERT_EQ(d.items.size(), 2u);
    EXPECT_EQ(d.items[0].id, -1);
    EXPECT_EQ(d.items[0].className, "static");
    // Controls start out visible, so NOT WS_VISIBLE has to remove a default bit. For the button
    // below, NOT WS_TABSTOP does the same.
    EXPECT_EQ(d.items[0].style, WS_CHILD | SS_BLACKFRAME | WS_DISABLED);
    EXPECT_EQ(d.items[1].style, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_GROUP);

    std::vector<res::Accelerator> a;
    ASSERT_TRUE(res::DecodeAccelerators(*c.Find(res::Type::Accelerators, "A"), a));
    ASSERT_EQ(a.size(), 3u);
    // "^s" is the control character: 's' is 115, and its low five bits are 19. It is a character
    // and not a virtual key, so no flag is set.
    EXPECT_EQ(a[0].key, 19);
    EXPECT_EQ(a[0].flags, 0);
    // With VIRTKEY the letter is stored as its virtual key code, which is the upper-case one.
    EXPECT_EQ(a[1].key, 'K');
    EXPECT_EQ(a[1].flags, FVIRTKEY | FCONTROL);
    EXPECT_EQ(a[2].key, VK_DELETE);
}

TEST_F(Scripts, ToolExitsNonZeroAndWritesNothingOnError) {
    fs::path bad = Write("bad.rc", "STRINGTABLE BEGIN 1 END\n");
    fs::path out = dir / "bad.res";
    std::string cmd = std::string(KV_RC) + " -o " + out.string() + " " + bad.string() + " 2>" + (dir / "err").string();
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, so it has to be taken apart with these
    // macros.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_FALSE(fs::exists(out));
    std::ifstream err(dir / "err");
    std::string line;
    std::getline(err, line);
    EXPECT_EQ(line.rfind(bad.string() + ":1: ", 0), 0u) << line;

    // The same output path now succeeds, which shows that the file was missing above because of
    // the error and not because of the path.
    fs::path good = Write("good.rc", "STRINGTABLE BEGIN 1, \"x\" END\n");
    cmd = std::string(KV_RC) + " -o " + out.string() + " " + good.string();
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(Scripts, APictureTwiceTheSizeIsStoredBesideItsPicture) {
    res::Container c = Compile("1 BITMAP 24 \"big.png\"\nc CURSOR 1 \"big.png\" HOTSPOT 2, 3\n2 BITMAP 24 \"pic.png\"\n");
    for (res::Type type : {res::Type::Bitmap, res::Type::Cursor}) {
        // The bitmap is looked up by number and the cursor by name, so both kinds of name are
        // tried for large pictures.
        LPCSTR name = type == res::Type::Bitmap ? MAKEINTRESOURCE(1) : "c";
        auto data = c.Find(res::LargeOf(type), name);
        ASSERT_TRUE(data);
        res::Image large;
        ASSERT_TRUE(res::DecodeLargeImage(*data, large));
        EXPECT_EQ(large.width, 12);
        EXPECT_EQ(large.height, 8);
        if (type == res::Type::Cursor) {
            // The script gives the hot spot 2, 3 in pixels of the small picture; in the large one
            // it is doubled to 4, 6.
            EXPECT_EQ(large.hotSpot.x, 4);
            EXPECT_EQ(large.hotSpot.y, 6);
        }
    }
    // A picture with no @2x file beside it still compiles; it just has no large entry.
    EXPECT_FALSE(c.Find(res::LargeOf(res::Type::Bitmap), MAKEINTRESOURCE(2))) << "no large picture beside pic.png";
}

TEST_F(Scripts, DesktopIconsStartOnAFourByteBoundary) {
    // Resources of odd sizes before it: a name and a string of 3 bytes.
    res::Container c = Compile("STRINGTABLE\nBEGIN\n1 \"abc\"\nEND\nodd DESKTOPICON \"pic.png\"\n");
    auto data = c.Find(res::Type::DesktopIcon, "odd");
    ASSERT_TRUE(data);
    EXPECT_EQ((data->data() - bytes.data()) % 4, 0);
    res::ArgbPicture picture;
    ASSERT_TRUE(res::DecodeDesktopIcon(*data, picture));
    EXPECT_EQ(picture.width, 6);
    EXPECT_EQ(picture.height, 4);
    WritePicture("wide.png", 1025, 1);
    EXPECT_NE(ErrorOf("wide DESKTOPICON \"wide.png\"\n").find("wide.png: a desktop icon is at most 1024 pixels"),
              std::string::npos)
        << ErrorOf("wide DESKTOPICON \"wide.png\"\n");
}
