// A small program on the desktop backend alone: one window whose title,
// state and input the end-to-end tests drive, printing every event it gets.
//   t  change the title        m  minimize, restore itself 1.5 s later
//   d  open a modal dialog     q  quit (a close of the dialog closes it)
// --iconic starts it minimized.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/x11/x11.h"
#include "platform/kernel/program_name.h"

namespace {

using backend::Event;
using backend::ShowState;

constexpr backend::WindowId kWindow = 1;
constexpr backend::WindowId kDialog = 2;
constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Picture {
    std::vector<uint32_t> pixels;
    int width;
    int height;
    backend::PixelView View() const { return {pixels.data(), width, height, width}; }
};

// Light gray with a red band at the top and a blue square in the middle, so
// a screenshot shows that the pixels arrived where they belong.
Picture DrawSurface() {
    Picture p{std::vector<uint32_t>(kWidth * kHeight, 0xC0C0C0), kWidth, kHeight};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < kWidth; ++x) p.pixels[y * kWidth + x] = 0xC00000;
    for (int y = 100; y < 140; ++y)
        for (int x = 140; x < 180; ++x) p.pixels[y * kWidth + x] = 0x0000C0;
    return p;
}

Picture DrawIcon() {
    // Opaque: the icon's pixels carry alpha.
    Picture p{std::vector<uint32_t>(32 * 32, 0xFFFFFFFF), 32, 32};
    for (int i = 0; i < 32; ++i) p.pixels[i * 32 + i] = p.pixels[i * 32 + 31 - i] = 0xFFC00000;
    return p;
}

// An arrow pointing left whose tip is the hot spot (0, 7): a head widening
// to the right, then a shaft.
Picture DrawCursor(std::vector<uint8_t>& mask) {
    Picture p{std::vector<uint32_t>(32 * 32, 0xFFFFFF), 32, 32};
    mask.assign(32 * 4, 0xFF);  // 1 = transparent
    auto set = [&](int x, int y) {
        mask[y * 4 + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
        p.pixels[y * 32 + x] = 0;
    };
    for (int x = 0; x < 8; ++x)
        for (int y = 7 - x; y <= 7 + x; ++y) set(x, y);
    for (int x = 8; x < 20; ++x)
        for (int y = 5; y <= 9; ++y) set(x, y);
    return p;
}

void Print(const Event& e) {
    switch (e.kind) {
    case Event::Kind::KeyDown:
        std::printf("key down vk=0x%02X ch=0x%02X repeat=%d alt=%d shift=%d control=%d\n", e.vk, e.ch, e.repeat,
                    e.alt, e.shift, e.control);
        break;
    case Event::Kind::KeyUp: std::printf("key up vk=0x%02X\n", e.vk); break;
    case Event::Kind::ButtonDown: std::printf("button down %d at %d,%d\n", e.button, e.x, e.y); break;
    case Event::Kind::ButtonUp: std::printf("button up %d at %d,%d\n", e.button, e.x, e.y); break;
    case Event::Kind::Wheel: std::printf("wheel %d\n", e.delta); break;
    case Event::Kind::Motion: std::printf("motion %d,%d\n", e.x, e.y); break;
    case Event::Kind::Close: std::printf("close\n"); break;
    case Event::Kind::Iconified: std::printf("iconified\n"); break;
    case Event::Kind::Restored: std::printf("restored\n"); break;
    case Event::Kind::FocusIn: std::printf("focus in\n"); break;
    case Event::Kind::FocusOut: std::printf("focus out\n"); break;
    case Event::Kind::Expose: std::printf("expose\n"); break;
    case Event::Kind::GlobalKey: std::printf("global key vk=0x%02X up=%d\n", e.vk, e.up); break;
    case Event::Kind::GlobalButton: std::printf("global button %d up=%d\n", e.button, e.up); break;
    case Event::Kind::Command: std::printf("command %u\n", e.command); break;
    case Event::Kind::ScreenChanged: std::printf("screen changed\n"); break;
    case Event::Kind::None: break;
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const bool iconic = argc > 1 && std::strcmp(argv[1], "--iconic") == 0;
    kv::SetProgramTitle("Kestravoln");  // the class the tests look for
    std::string error;
    auto desktop = x11::Open(error);
    if (!desktop) {
        std::fprintf(stderr, "backend_demo: %s\n", error.c_str());
        return 1;
    }
    backend::Backend& b = *desktop;

    const RECT frame{100, 100, 100 + kWidth + 8, 100 + kHeight + 27};
    const RECT client{104, 123, 104 + kWidth, 123 + kHeight};
    b.CreateWindow({kWindow, "Kestravoln Demo", frame, client, false, false, 0});
    const Picture surface = DrawSurface();
    const Picture icon = DrawIcon();
    std::vector<uint8_t> cursorMask;
    const Picture cursor = DrawCursor(cursorMask);
    const backend::PixelView iconView = icon.View();
    b.SetIcon(kWindow, {&iconView, 1});
    b.SetCursor(kWindow, cursor.View(), cursorMask.data(), {0, 7});
    b.WatchGlobalInput(true);
    ShowState state = iconic ? ShowState::Minimized : ShowState::Normal;
    b.SetShowState(kWindow, state, !iconic);
    const RECT all{0, 0, kWidth, kHeight};
    b.Present(kWindow, surface.View(), all);
    std::printf("ready\n");
    std::fflush(stdout);

    uint64_t restoreAt = 0;  // 0: no restore pending
    std::optional<uint64_t> pointerIdle = b.InputIdleMs();  // asked each second, like time away
    for (;;) {
        // A deadline every second, like the program's own heartbeat.
        uint64_t deadline = b.NowMs() + 1000;
        if (restoreAt && restoreAt < deadline) deadline = restoreAt;
        std::optional<Event> e = b.Wait(deadline);
        if (!e) {
            const std::optional<uint64_t> idle = b.InputIdleMs();
            if (idle && pointerIdle && *idle < *pointerIdle) std::printf("pointer moved\n");
            std::fflush(stdout);
            pointerIdle = idle;
            if (restoreAt && b.NowMs() >= restoreAt) {
                restoreAt = 0;
                state = ShowState::Normal;
                b.SetShowState(kWindow, state, true);
                b.Present(kWindow, surface.View(), all);
                std::printf("restoring\n");
                std::fflush(stdout);
            }
            continue;
        }
        Print(*e);
        if (e->window == kDialog) {
            if (e->kind == Event::Kind::Close) b.DestroyWindow(kDialog);
            if (e->kind == Event::Kind::Expose) b.Present(kDialog, surface.View(), all);
            continue;
        }
        switch (e->kind) {
        case Event::Kind::Close: return 0;
        case Event::Kind::Iconified: state = ShowState::Minimized; break;
        case Event::Kind::Restored:
            state = ShowState::Normal;
            b.Present(kWindow, surface.View(), all);
            break;
        case Event::Kind::Expose: b.Present(kWindow, surface.View(), all); break;
        case Event::Kind::KeyDown:
            if (e->ch == 't') b.SetTitle(kWindow, "Kestravoln Demo changed");
            if (e->ch == 'q') return 0;
            if (e->ch == 'd') {
                const RECT dialogFrame{200, 200, 400, 330};
                const RECT dialogClient{204, 223, 396, 326};
                b.CreateWindow({kDialog, "Demo Dialog", dialogFrame, dialogClient, false, true, kWindow});
                b.SetShowState(kDialog, ShowState::Normal, true);
            }
            if (e->ch == 'm') {
                state = ShowState::Minimized;
                b.SetShowState(kWindow, state, false);
                restoreAt = b.NowMs() + 1500;
            }
            break;
        default: break;
        }
    }
}
