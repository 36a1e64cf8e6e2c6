// The input devices' reader, fed recorded event streams through a socket
// pair (these machines have no input devices and no uinput), and device
// discovery on a folder of the test's own.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/devices/device_kind.h"
#include "platform/backend/devices/devices.h"
#include "platform/backend/devices/event_stream.h"
#include "support/temp_dir.h"

namespace {

using Kind = backend::Event::Kind;

input_event Ev(unsigned type, unsigned code, int value) { return {{0, 0}, static_cast<__u16>(type), static_cast<__u16>(code), value}; }
input_event Syn() { return Ev(EV_SYN, SYN_REPORT, 0); }

// What the program was told: K and k a key down and up, L l, M m, R r the
// buttons down and up.
std::string Told(const std::vector<backend::Event>& events) {
    std::string s;
    for (const backend::Event& e : events) {
        EXPECT_EQ(e.vk, 0u) << "no key code leaves the reader";
        if (e.kind == Kind::GlobalKey) s += e.up ? 'k' : 'K';
        if (e.kind == Kind::GlobalButton) s += "?LMR"[e.button] + (e.up ? 32 : 0);
    }
    return s;
}

TEST(EventStream, KeysAndTheThreeButtonsComeThroughAndNothingElse) {
    const struct {
        const char* what;
        std::vector<input_event> stream;
        const char* told;
    } cases[] = {
        {"a key typed, with its scan code",
         {Ev(EV_MSC, MSC_SCAN, 30), Ev(EV_KEY, KEY_A, 1), Syn(), Ev(EV_MSC, MSC_SCAN, 30), Ev(EV_KEY, KEY_A, 0), Syn()},
         "Kk"},
        {"a key held: its repeats are no keys",
         {Ev(EV_KEY, KEY_A, 1), Syn(), Ev(EV_KEY, KEY_A, 2), Syn(), Ev(EV_KEY, KEY_A, 2), Syn(), Ev(EV_KEY, KEY_A, 0), Syn()},
         "Kk"},
        {"the frame after SYN_DROPPED is left out, up to its report",
         {Ev(EV_KEY, KEY_B, 1), Syn(), Ev(EV_SYN, SYN_DROPPED, 0), Ev(EV_KEY, KEY_B, 0), Ev(EV_KEY, KEY_C, 1), Syn(),
          Ev(EV_KEY, KEY_C, 0), Syn()},
         "Kk"},
        {"buttons, with motion and a wheel between",
         {Ev(EV_KEY, BTN_LEFT, 1), Ev(EV_REL, REL_X, 5), Syn(), Ev(EV_KEY, BTN_LEFT, 0), Syn(), Ev(EV_REL, REL_WHEEL, -1),
          Syn(), Ev(EV_KEY, BTN_RIGHT, 1), Syn(), Ev(EV_KEY, BTN_RIGHT, 0), Ev(EV_KEY, BTN_MIDDLE, 1), Syn(),
          Ev(EV_KEY, BTN_MIDDLE, 0), Syn()},
         "LlRrMm"},
        {"a side button, a touch and a pen are no clicks",
         {Ev(EV_KEY, BTN_SIDE, 1), Ev(EV_KEY, BTN_TOUCH, 1), Ev(EV_KEY, BTN_TOOL_PEN, 1), Syn(), Ev(EV_ABS, ABS_X, 100),
          Syn()},
         ""},
        {"keys beyond the buttons' codes", {Ev(EV_KEY, KEY_OK, 1), Ev(EV_KEY, KEY_OK, 0), Syn()}, "Kk"},
    };
    for (const auto& c : cases) {
        std::vector<backend::Event> told;
        devices::EventStream s([&](const backend::Event& e) { told.push_back(e); });
        s.Feed(c.stream);
        EXPECT_EQ(Told(told), c.told) << c.what;
    }
}

TEST(DeviceKind, KeyboardsAndPointersOnly) {
    using devices::Capabilities;
    const struct {
        const char* what;
        Capabilities caps;
        bool keyboard, pointer;
    } cases[] = {
        {"a keyboard", {true, false, false, false}, true, false},
        {"a mouse", {false, true, true, false}, false, true},
        {"a touchpad with a button", {false, true, false, true}, false, true},
        {"a keyboard with a touchpad", {true, true, false, true}, true, true},
        {"a touch screen", {false, false, false, true}, false, false},
        {"a power button", {false, false, false, false}, false, false},
        {"buttons that move nothing", {false, true, false, false}, false, false},
    };
    for (const auto& c : cases) {
        const devices::DeviceKind k = devices::Classify(c.caps);
        EXPECT_EQ(k.keyboard, c.keyboard) << c.what;
        EXPECT_EQ(k.pointer, c.pointer) << c.what;
    }
}

class Device : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds_), 0);
        reader.Adopt(fds_[0], "/dev/input/event7");
    }
    void TearDown() override {
        if (fds_[1] >= 0) close(fds_[1]);
    }
    void Send(const std::vector<input_event>& events, size_t from = 0, size_t to = SIZE_MAX) {
        const auto* bytes = reinterpret_cast<const char*>(events.data());
        to = std::min(to, events.size() * sizeof(input_event));
        ASSERT_EQ(write(fds_[1], bytes + from, to - from), static_cast<ssize_t>(to - from));
    }
    // One turn of the poll loop.
    void Turn() {
        std::vector<pollfd> fds;
        reader.AddPollFds(fds);
        poll(fds.data(), fds.size(), 100);
        reader.Handle(fds);
    }
    std::vector<backend::Event> told;
    devices::Devices reader{[this](const backend::Event& e) { told.push_back(e); }};
    int fds_[2] = {-1, -1};
};

TEST_F(Device, EventsSplitAcrossReadsAreTakenWhole) {
    const std::vector<input_event> typed = {Ev(EV_KEY, KEY_A, 1), Syn(), Ev(EV_KEY, KEY_A, 0), Syn()};
    Send(typed, 0, 30);  // the first event and a part of the second
    Turn();
    EXPECT_EQ(Told(told), "K");
    Send(typed, 30);
    Turn();
    EXPECT_EQ(Told(told), "Kk");
    EXPECT_TRUE(reader.Reading());
}

TEST_F(Device, OneTurnReadsABoundedPartOfAFlood) {
    std::vector<input_event> flood;
    for (int i = 0; i < 500; ++i) flood.insert(flood.end(), {Ev(EV_KEY, KEY_A, 1), Ev(EV_KEY, KEY_A, 0)});
    Send(flood);
    Turn();
    EXPECT_LE(told.size(), 64u);
    EXPECT_GT(told.size(), 0u);
    for (int i = 0; i < 40 && told.size() < 1000; ++i) Turn();
    EXPECT_EQ(told.size(), 1000u) << "the rest in the turns that follow";
}

TEST_F(Device, ADeviceThatGoesAwayIsDropped) {
    Send({Ev(EV_KEY, BTN_LEFT, 1), Syn()});
    close(fds_[1]);
    fds_[1] = -1;
    Turn();
    Turn();
    EXPECT_EQ(Told(told), "L");
    EXPECT_FALSE(reader.Reading());
    std::vector<pollfd> fds;
    reader.AddPollFds(fds);
    EXPECT_TRUE(fds.empty());
}

TEST_F(Device, ANodeThatIsRemovedIsClosed) {
    reader.Removed("/dev/input/event8");
    EXPECT_TRUE(reader.Reading());
    reader.Removed("/dev/input/event7");
    EXPECT_FALSE(reader.Reading());
}

TEST(Discovery, OnlyEventNodesAreTriedAndOnlyInputDevicesKept) {
    const struct {
        const char* name;
        bool node;
    } names[] = {{"event0", true}, {"event12", true}, {"event", false}, {"mouse0", false}, {"event1.bak", false},
                 {"eventX", false}, {"js0", false}, {"by-id", false}, {"event9999999999", false}};
    for (const auto& n : names) EXPECT_EQ(devices::IsEventNodeName(n.name), n.node) << n.name;

    TempFolder folder;
    const auto& dir = folder.path();
    for (const char* name : {"event10", "event2", "mouse0", "event1.bak"}) std::ofstream(dir / name) << "not a device";
    std::filesystem::create_directory(dir / "event3");
    std::filesystem::create_symlink("/dev/null", dir / "event0");  // a character device, but no input device
    std::ofstream(dir / "event4") << "";
    chmod((dir / "event4").c_str(), 0);
    std::vector<std::string> found;
    for (const auto& p : devices::EventNodes(dir)) found.push_back(p.filename().string());
    EXPECT_EQ(found, (std::vector<std::string>{"event0", "event2", "event3", "event4", "event10"}));

    devices::Devices reader([](const backend::Event&) {});
    reader.Open(dir, false);
    EXPECT_FALSE(reader.Reading()) << "nothing there is an input device";
    // root reads any file: the refusal shows only for a normal user.
    EXPECT_EQ(reader.Refused(), getuid() == 0 ? 0 : 1);
    reader.Open(dir / "missing", false);
    EXPECT_FALSE(reader.Reading());
}

}  // namespace
