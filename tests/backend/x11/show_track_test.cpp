// The show-state machine's rules as tables of what the desktop says and what
// the backend must do.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/backend/x11/show_track.h"

namespace {

using backend::ShowState;
using x11::Act;
using x11::DesktopShow;
// The waits, pinned: a longer one leaves a window on the screen longer
// where the desktop cannot minimize it.
constexpr uint64_t kAnswerMs = 2500;
constexpr uint64_t kIconicStartMs = 2000;

std::string Names(const x11::ShowActions& actions) {
    static const char* const names[] = {
        "drop-picture", "above-on",  "above-off", "attention-on", "attention-off", "iconic-hint", "normal-hint",
        "user-time-0",  "withdraw",  "states",    "map",          "map-raised",    "raise",       "iconify",
        "activate",     "ask-focus", "watch-on",  "watch-off",    "iconified",     "restored",
    };
    static_assert(std::size(names) == static_cast<size_t>(Act::ReportRestored) + 1);
    std::string out;
    for (Act a : actions) {
        if (!out.empty()) out += ' ';
        out += names[static_cast<size_t>(a)];
    }
    return out;
}

// One thing that happens to the window, and the requests it must give.
struct Step {
    enum Kind { Show, Activate, Pictured, Hear, Focus, Pass } kind;
    uint64_t atMs = 0;
    ShowState state = ShowState::Hidden;  // Show
    bool flag = false;                    // Show: activate; Focus: in; Hear and Pass: focused
    DesktopShow word = DesktopShow::Unknown;
    std::optional<bool> mapped;  // Hear
    std::string expect;
};
// The fields a step leaves out.
constexpr std::optional<bool> kUnsaid = std::nullopt;

Step Shows(ShowState s, bool activate, uint64_t at, std::string expect) {
    return {.kind = Step::Show, .atMs = at, .state = s, .flag = activate, .mapped = kUnsaid, .expect = std::move(expect)};
}
Step Activates(uint64_t at, std::string expect) { return {.kind = Step::Activate, .atMs = at, .mapped = kUnsaid, .expect = std::move(expect)}; }
Step Drawn(uint64_t at, std::string expect) { return {.kind = Step::Pictured, .atMs = at, .mapped = kUnsaid, .expect = std::move(expect)}; }
Step Says(DesktopShow d, uint64_t at, std::string expect, std::optional<bool> mapped = std::nullopt,
          bool focused = false) {
    return {.kind = Step::Hear, .atMs = at, .flag = focused, .word = d, .mapped = mapped, .expect = std::move(expect)};
}
Step Focused(bool in, std::string expect) { return {.kind = Step::Focus, .flag = in, .mapped = kUnsaid, .expect = std::move(expect)}; }
Step Due(DesktopShow fresh, uint64_t at, std::string expect) {
    return {.kind = Step::Pass, .atMs = at, .word = fresh, .mapped = kUnsaid, .expect = std::move(expect)};
}

struct Story {
    std::string name;
    std::vector<Step> steps;
    x11::WindowManager wm = {.running = true};
    bool dialog = false;
};

// Plays the steps one after the other on a fresh window; returns the track.
x11::ShowTrack Play(Story& s) {
    x11::ShowTrack t;
    t.dialog = s.dialog;
    for (size_t i = 0; i < s.steps.size(); ++i) {
        const Step& step = s.steps[i];
        const x11::DesktopWord word{step.word, step.flag};
        x11::ShowActions got;
        switch (step.kind) {
        case Step::Show: got = x11::Show(t, step.state, step.flag, s.wm, step.atMs); break;
        case Step::Activate: got = x11::Activate(t, s.wm, step.atMs); break;
        case Step::Pictured: got = x11::Pictured(t, s.wm, step.atMs); break;
        case Step::Hear: got = x11::Hear(t, word, step.mapped, s.wm, step.atMs); break;
        case Step::Focus: got = x11::Focus(t, step.flag); break;
        case Step::Pass: got = x11::PassDeadline(t, word, s.wm, step.atMs); break;
        }
        EXPECT_EQ(Names(got), step.expect) << s.name << ", step " << i;
    }
    return t;
}

constexpr ShowState kNormal = ShowState::Normal, kMin = ShowState::Minimized, kHidden = ShowState::Hidden;
constexpr DesktopShow kNone = DesktopShow::Unknown, kShown = DesktopShow::Normal, kIcon = DesktopShow::Minimized;

// The window at start: minimized, out of the way, without the focus and
// without asking for attention.
TEST(ShowTrack, StartsMinimizedWithoutTakingTheScreenOrTheFocus) {
    std::vector<Story> stories = {
        // openbox takes the iconic hint and never maps the window.
        {"iconic start taken", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                                Says(kIcon, 10, "watch-off")}},
        // mutter keeps it mapped, iconic.
        {"kept mapped", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                         Says(kIcon, 10, "", true), Says(kIcon, 20, "")}},
        // The hint ignored: iconified at once, asked once only.
        {"iconic start ignored", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                                  Says(kShown, 10, "iconify", true), Says(kShown, 20, ""), Says(kIcon, 30, "")}},
        // Taken at first, the window shown a moment later: iconified again
        // within the first seconds, a restore of the user's after them.
        {"iconic start undone", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                                 Says(kIcon, 10, "", true), Says(kShown, kIconicStartMs - 1, "iconify"),
                                 Says(kIcon, kIconicStartMs + 10, ""),
                                 Says(kShown, kIconicStartMs + 20, "restored")}},
        {"restored by the user", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                                  Says(kIcon, 10, "", true), Says(kShown, kIconicStartMs, "restored")}},
        // A desktop without minimize: never mapped at all until a break.
        {"no minimize offered", {Shows(kMin, false, 0, "drop-picture")}, {.running = true, .offersMinimize = false}},
        {"no window manager", {Shows(kMin, false, 0, "drop-picture")}, {.running = false}},
    };
    for (Story& s : stories) {
        x11::ShowTrack t = Play(s);
        EXPECT_FALSE(t.focusAskedAtMs) << s.name;
        EXPECT_FALSE(t.demandsAttention) << s.name;
    }
}

backend::WindowDesc Desc(bool dialog, backend::WindowId owner) {
    backend::WindowDesc d{};
    d.dialog = dialog;
    d.owner = owner;
    return d;
}

TEST(ShowTrack, AnAlertWithoutAnOwnerStaysAboveFromItsFirstMap) {
    const struct {
        std::string name;
        backend::WindowDesc desc;
        std::vector<x11::NetState> states;
    } cases[] = {
        {"main window", Desc(false, 0), {}},
        {"owned dialog", Desc(true, 7), {x11::NetState::kModal}},
        {"alert", Desc(true, 0), {x11::NetState::kModal, x11::NetState::kAbove}},
    };
    for (const auto& c : cases) {
        x11::ShowTrack t = x11::TrackFor(c.desc);
        x11::Show(t, kNormal, true, {.running = true}, 0);
        EXPECT_EQ(x11::StatesAtMap(t), c.states) << c.name;
    }
}

TEST(ShowTrack, TheStatesAtTheFirstMapSayHiddenForAnIconicStart) {
    Story s{"start", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on")}};
    x11::ShowTrack t = Play(s);
    EXPECT_EQ(x11::StatesAtMap(t), std::vector<x11::NetState>{x11::NetState::kHidden});
    x11::ShowTrack dialog;
    dialog.dialog = true;
    dialog.shown = kNormal;
    dialog.above = dialog.demandsAttention = true;
    EXPECT_EQ(x11::StatesAtMap(dialog), (std::vector<x11::NetState>{x11::NetState::kModal, x11::NetState::kAbove,
                                                                      x11::NetState::kDemandsAttention}));
}

// A window comes on the screen only with its picture, so that the
// compositor's first frame of it is drawn, and a break comes forward.
TEST(ShowTrack, AWindowIsMappedWithItsPictureAndABreakComesForward) {
    const auto start = [](bool mappedWhileIconic) {
        std::vector<Step> steps = {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on")};
        if (mappedWhileIconic)
            steps.push_back(Says(kIcon, 10, "", true));
        else
            steps.push_back(Says(kIcon, 10, "watch-off"));
        return steps;
    };
    auto unmappedBreak = start(false);
    unmappedBreak.insert(unmappedBreak.end(),
                         {Shows(kNormal, true, 5000, "above-on normal-hint watch-on"), Activates(5001, ""),
                          Drawn(5002, "activate states map-raised ask-focus"), Says(kShown, 5010, "watch-off", true),
                          Focused(true, "raise")});
    // A compositor that kept the minimized window mapped would show the
    // frame it last took (a blank one after start): the window is withdrawn,
    // and mapped again once the window manager has let go of it and the
    // picture is drawn, whichever comes last.
    auto keptMapped = start(true);
    keptMapped.insert(keptMapped.end(),
                      {Shows(kNormal, true, 5000, "above-on normal-hint withdraw"), Drawn(5002, ""),
                       Says(kIcon, 5003, "", false), Says(kNone, 5004, "activate states map-raised ask-focus"),
                       Says(kShown, 5010, "raise", true, true)});
    auto releasedFirst = start(true);
    releasedFirst.insert(releasedFirst.end(), {Shows(kNormal, true, 5000, "above-on normal-hint withdraw"),
                                               Says(kNone, 5003, "", false), Drawn(5004, "activate states map-raised ask-focus")});
    // One that never lets go gets the states map all the same, and its time to answer.
    auto neverReleased = start(true);
    neverReleased.insert(neverReleased.end(),
                         {Shows(kNormal, true, 5000, "above-on normal-hint withdraw"), Drawn(5002, ""),
                          Due(kIcon, 5000 + kAnswerMs, "activate states map-raised ask-focus"),
                          Due(kIcon, 5000 + 2 * kAnswerMs, "attention-on")});
    std::vector<Story> stories = {
        {"unmapped while iconic", unmappedBreak},
        {"kept mapped while iconic", keptMapped},
        {"released before drawn", releasedFirst},
        // Never mapped before: the states go in the property it is mapped with.
        {"desktop without minimize", {Shows(kMin, false, 0, "drop-picture"),
                                      Shows(kNormal, true, 5000, "states normal-hint watch-on"),
                                      Drawn(5001, "activate states map-raised ask-focus"),
                                      Says(kShown, 5002, "", true), Shows(kMin, false, 6000, "drop-picture above-off withdraw")},
         {.running = true, .offersMinimize = false}},
        {"never released", neverReleased},
        // A restore without activation (the program's own SW_SHOWNOACTIVATE)
        // does not take the focus and is not kept above.
        {"shown without activation", {Shows(kNormal, false, 0, "normal-hint user-time-0 watch-on"),
                                      Drawn(1, "states map-raised")}},
        {"dialog", {Shows(kNormal, true, 0, "normal-hint watch-on"), Drawn(1, "activate states map-raised ask-focus")},
         {.running = true}, true},
        // Nothing drawn at all: the layer's idle maps it as it is.
        {"no window manager", {Shows(kNormal, true, 0, "normal-hint watch-on"), Drawn(1, "activate states map-raised")},
         {.running = false}},
        // Shown again while still waiting: one map; minimized instead:
        // none, it starts iconic as if never shown.
        {"shown twice", {Shows(kNormal, true, 0, "normal-hint watch-on"), Shows(kNormal, false, 1, ""),
                         Drawn(2, "activate states map-raised ask-focus")}},
        {"minimized before drawn", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                                    Says(kIcon, 10, "watch-off"),
                                    Shows(kNormal, true, 50, "above-on normal-hint watch-on"),
                                    Shows(kMin, false, 51, "drop-picture above-off iconic-hint states map"), Drawn(52, "")}},
        // On the screen already: raised, and activated at once.
        {"already shown", {Shows(kNormal, false, 0, "normal-hint user-time-0 watch-on"), Drawn(1, "states map-raised"),
                           Says(kShown, 2, "", true), Shows(kNormal, true, 3, "raise activate ask-focus")}},
        // The program's own restore without activation is not kept above,
        // nor is a dialog.
        {"restored without activation", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                                         Says(kIcon, 1, "watch-off"), Shows(kNormal, false, 5, "normal-hint watch-on"),
                                         Drawn(6, "states map-raised")}},
        {"dialog restored", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                             Says(kIcon, 1, "watch-off"), Shows(kNormal, true, 5, "normal-hint watch-on"),
                             Drawn(6, "activate states map-raised ask-focus")},
         {.running = true}, true},
        {"minimized twice", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                             Shows(kMin, false, 1, "drop-picture")}},
        {"hidden", {Shows(kNormal, false, 0, "normal-hint user-time-0 watch-on"), Drawn(1, "states map-raised"),
                    Says(kShown, 2, "", true), Shows(kHidden, false, 3, "drop-picture withdraw")}},
    };
    for (Story& s : stories) Play(s);
}

// Where the window manager keeps minimized windows unmapped, a minimize of
// the window on the screen comes as its unmap: its properties need no watch
// then, and the caption written each second wakes nothing. Seen only from a
// window left iconic and unmapped past the first seconds of an iconic start.
TEST(ShowTrack, AWindowManagerThatUnmapsMinimizedWindowsIsNotWatchedOnTheScreen) {
    const std::vector<Step> breakShown = {Shows(kNormal, true, 60000, "above-on normal-hint watch-on"),
                                          Drawn(60001, "activate states map-raised ask-focus")};
    auto openbox = std::vector<Step>{Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                                     Says(kIcon, 10, "watch-off")};
    openbox.insert(openbox.end(), breakShown.begin(), breakShown.end());
    openbox.insert(openbox.end(), {Says(kShown, 60010, "watch-off", true),
                                   // The user's minimize: the unmap, then the state.
                                   Says(kShown, 70000, "watch-on", false),
                                   Says(kIcon, 70001, "drop-picture above-off iconified watch-off")});
    // Mapped again within the first seconds: nothing learnt.
    auto undone = std::vector<Step>{Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                                    Says(kIcon, 10, "watch-off"), Says(kShown, kIconicStartMs - 1, "iconify watch-on", true)};
    // Kept mapped while minimized (mutter with XWayland): watched throughout.
    auto mutter = std::vector<Step>{Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                                    Says(kIcon, 10, "", true)};
    mutter.insert(mutter.end(), {Shows(kNormal, true, 60000, "above-on normal-hint withdraw"), Drawn(60002, ""),
                                 Says(kNone, 60004, "activate states map-raised ask-focus", false),
                                 Says(kShown, 60010, "raise", true, true)});
    // Withdrawn by the program while minimized: its own unmap tells nothing.
    auto hidden = std::vector<Step>{Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                                    Says(kIcon, 10, "", true), Shows(kHidden, false, 20, "drop-picture withdraw"),
                                    Says(kIcon, 30, "watch-off", false)};
    std::vector<Story> stories = {{"openbox", openbox}, {"iconic start undone", undone}, {"mutter", mutter},
                                  {"hidden while minimized", hidden}};
    const bool learnt[] = {true, false, false, false};
    for (size_t i = 0; i < stories.size(); ++i) {
        const x11::ShowTrack t = Play(stories[i]);
        EXPECT_EQ(stories[i].wm.unmapsIconic, learnt[i]) << stories[i].name;
        if (i == 2) {
            EXPECT_TRUE(t.watching) << stories[i].name;
        }
    }
}

// Only the desktop's own changes reach the layer; its answers to the
// layer's requests, and words that crossed them, do not.
TEST(ShowTrack, OnlyTheDesktopsOwnChangesReachTheLayer) {
    const std::vector<Step> shown = {Shows(kNormal, false, 0, "normal-hint user-time-0 watch-on"),
                                     Drawn(1, "states map-raised"), Says(kShown, 2, "", true)};
    const auto after = [&shown](std::vector<Step> more) {
        std::vector<Step> steps = shown;
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    std::vector<Story> stories = {
        // A window manager replaced: it lets go of the window (reparented, no
        // WM_STATE for a moment), the next one takes it as it was.
        {"restart", after({Says(kNone, 10, "watch-off", false), Says(kShown, 11, "watch-on", true),
                           Says(kNone, 12, "watch-off", false), Says(kShown, 13, "watch-on", true)})},
        {"own iconify confirmed", after({Shows(kMin, false, 10, "drop-picture iconic-hint iconify"),
                                         Says(kIcon, 11, "watch-off", false), Says(kIcon, 12, "")})},
        // The word on an older restore, still on its way, undoes nothing.
        {"stale word while iconifying", after({Shows(kMin, false, 10, "drop-picture iconic-hint iconify"),
                                               Says(kShown, 11, ""), Says(kIcon, 12, "")})},
        {"desktop minimizes", after({Says(kIcon, 10, "drop-picture iconified"), Says(kIcon, 11, "")})},
        {"desktop minimizes, then restores",
         after({Says(kIcon, 10, "drop-picture iconified"), Says(kShown, 11, "restored")})},
        {"desktop restores after our iconify", after({Shows(kMin, false, 10, "drop-picture iconic-hint iconify"),
                                                      Says(kIcon, 11, ""), Says(kShown, 12, "restored")})},
        // A break the desktop minimizes is no longer kept above.
        {"desktop minimizes a break",
         {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"), Says(kIcon, 1, "watch-off"),
          Shows(kNormal, true, 5, "above-on normal-hint watch-on"), Drawn(6, "activate states map-raised ask-focus"),
          Says(kShown, 7, "raise", true, true), Says(kIcon, 8, "drop-picture above-off iconified", true)}},
        {"hidden window", {Says(kShown, 0, "watch-on", true), Says(kIcon, 1, "")}},
    };
    for (Story& s : stories) Play(s);
}

// A request the window manager leaves unanswered counts as refused, after
// a fresh look: its answer may be on its way.
TEST(ShowTrack, AnUnansweredRequestIsTakenAsRefusedInTime) {
    const std::vector<Step> iconifying = {Shows(kNormal, false, 0, "normal-hint user-time-0 watch-on"),
                                          Drawn(1, "states map-raised"), Says(kShown, 2, "", true),
                                          Shows(kMin, false, 1000, "drop-picture iconic-hint iconify")};
    const auto then = [&iconifying](std::vector<Step> more) {
        std::vector<Step> steps = iconifying;
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    std::vector<Story> stories = {
        // A desktop without minimize after all: withdrawn, and from then on
        // a minimize is a withdraw.
        {"no minimize learnt", then({Due(kShown, 1000 + kAnswerMs, "withdraw"), Says(kNone, 3600, "watch-off", false),
                                     Says(kShown, 9000, "watch-on"),
                                     Shows(kNormal, true, 9500, "states normal-hint"),
                                     Drawn(9501, "activate states map-raised ask-focus"), Says(kShown, 9502, "", true),
                                     Shows(kMin, false, 9600, "drop-picture above-off withdraw")})},
        {"answered at the fresh look", then({Due(kIcon, 1000 + kAnswerMs, "")})},
        // A window off the screen has been dealt with, whatever WM_STATE says yet.
        {"unmapped meanwhile", then({Says(kShown, 1100, "", false), Due(kShown, 1000 + kAnswerMs, "")})},
        // A restore left unanswered asks for the user's attention.
        {"restore refused", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                             Says(kIcon, 1, "watch-off"), Shows(kNormal, true, 1000, "above-on normal-hint watch-on"),
                             Drawn(1001, "activate states map-raised ask-focus"), Due(kIcon, 1000 + kAnswerMs, "attention-on"),
                             Due(kIcon, 1001 + kAnswerMs, ""), Focused(true, "attention-off")}},
        // Shown, but the focus went elsewhere.
        {"focus refused", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                           Says(kIcon, 1, "watch-off"), Shows(kNormal, true, 1000, "above-on normal-hint watch-on"),
                           Drawn(1001, "activate states map-raised ask-focus"), Says(kShown, 1002, "", true),
                           Due(kShown, 1001 + kAnswerMs, "attention-on")}},
        // Minimized before the focus came: nothing to ask attention for.
        {"minimized before the focus", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                                        Says(kIcon, 1, "watch-off"),
                                        Shows(kNormal, true, 1000, "above-on normal-hint watch-on"),
                                        Drawn(1001, "activate states map-raised ask-focus"), Says(kShown, 1002, "", true),
                                        Shows(kMin, false, 1500, "drop-picture above-off iconic-hint iconify"),
                                        Says(kIcon, 1600, ""), Due(kIcon, 1001 + kAnswerMs, "")}},
        // Focused once, then the focus went elsewhere: a new activation waits for it again.
        {"focus lost", {Shows(kNormal, true, 0, "normal-hint watch-on"), Drawn(1, "activate states map-raised ask-focus"),
                        Says(kShown, 2, "raise", true, true), Focused(false, ""), Activates(100, "activate ask-focus"),
                        Due(kShown, 100 + kAnswerMs, "attention-on")}},
        {"focus in time", {Shows(kMin, false, 0, "drop-picture iconic-hint states map watch-on"),
                           Says(kIcon, 1, "watch-off"), Shows(kNormal, true, 1000, "above-on normal-hint watch-on"),
                           Drawn(1001, "activate states map-raised ask-focus"), Says(kShown, 1002, "raise", true, true),
                           Due(kShown, 1001 + kAnswerMs, "")}},
    };
    for (Story& s : stories) {
        Play(s);
        EXPECT_EQ(s.wm.refusedIconify, s.name == "no minimize learnt") << s.name;
    }
}

TEST(ShowTrack, DeadlinesAreThoseOfTheUnansweredRequestAndFocus) {
    x11::WindowManager wm{.running = true};
    x11::ShowTrack t;
    EXPECT_EQ(x11::Deadline(t), std::nullopt);
    x11::Show(t, kMin, false, wm, 100);
    EXPECT_EQ(x11::Deadline(t), 100 + kAnswerMs);
    x11::Hear(t, {kIcon, false}, std::nullopt, wm, 200);
    EXPECT_EQ(x11::Deadline(t), std::nullopt);
    x11::Show(t, kNormal, true, wm, 300);
    x11::Pictured(t, wm, 400);
    EXPECT_EQ(x11::Deadline(t), 300 + kAnswerMs) << "the earlier of the restore and the focus";
    x11::Hear(t, {kShown, false}, true, wm, 500);
    EXPECT_EQ(x11::Deadline(t), 400 + kAnswerMs);
}

TEST(ShowTrack, MinimizeIsOfferedUnlessAnEwmhListNamesNoneOfItsActions) {
    EXPECT_TRUE(x11::OffersMinimize(false, false, false)) << "an ICCCM window manager iconifies";
    EXPECT_TRUE(x11::OffersMinimize(true, true, false));
    EXPECT_TRUE(x11::OffersMinimize(true, false, true));
    EXPECT_FALSE(x11::OffersMinimize(true, false, false)) << "sway's list";
}

}  // namespace
