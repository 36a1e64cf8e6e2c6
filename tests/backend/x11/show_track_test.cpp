/*
 * Checks the state tracking that tells a desktop's own minimize or restore from its echo of the
 * program's request. Each test builds a ShowTrack, feeds it the desktop's words through
 * HearDesktop or the clock through CheckAnswered, and looks at the answer. Both functions change
 * the track, so the order of calls within a case is part of what is tested.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/backend/x11/show_track.h"

namespace {

using backend::ShowState;
using K = backend::Event::Kind;
using x11::DesktopShow;

// One word of the window manager and what the backend must do with it.
struct Heard {
    DesktopShow desktop;
    std::optional<K> report;
    bool iconify;
};
// The word is taken in without telling the layer or sending anything to the desktop.
Heard Quiet(DesktopShow d) { return {d, std::nullopt, false}; }
Heard Reports(DesktopShow d, K k) { return {d, k, false}; }

// Leaves iconicStartUntilMs at its default; the table test sets it afterwards.
x11::ShowTrack Track(ShowState shown, std::optional<ShowState> asked, bool iconifySent, uint64_t askedAtMs = 0) {
    x11::ShowTrack t;
    t.shown = shown;
    t.asked = asked;
    t.askedAtMs = askedAtMs;
    t.iconifySent = iconifySent;
    return t;
}

struct TrackCase {
    std::string name;
    x11::ShowTrack start;
    std::vector<Heard> heard;
};

TEST(ShowTrack, OnlyTheDesktopsOwnChangesReachTheLayer) {
    const auto shown = Track(ShowState::Normal, std::nullopt, false);
    const auto iconifying = Track(ShowState::Minimized, ShowState::Minimized, true);
    const auto restoring = Track(ShowState::Normal, ShowState::Normal, false);
    // Differs from iconifying only in iconifySent: the window was to start iconic, and no separate
    // request has gone out. A Normal word is then answered with one iconify, and a second Normal
    // is taken as stale.
    const auto startingIconic = Track(ShowState::Minimized, ShowState::Minimized, false);
    const DesktopShow none = DesktopShow::Unknown, normal = DesktopShow::Normal, minimized = DesktopShow::Minimized;
    const TrackCase cases[] = {
        // A window manager replaced: it lets go of the window (reparented, no
        // WM_STATE for a moment), the next one takes it as it was.
        {"restart", shown, {Quiet(none), Quiet(normal), Quiet(none), Quiet(normal)}},
        {"own iconify confirmed", iconifying, {Quiet(minimized), Quiet(minimized)}},
        // The word on an older restore, still on its way, undoes nothing.
        {"stale word while iconifying", iconifying, {Quiet(normal), Quiet(minimized)}},
        {"stale word while restoring", restoring, {Quiet(minimized), Quiet(normal)}},
        {"desktop minimizes", shown, {Reports(minimized, K::Iconified), Quiet(minimized)}},
        {"desktop minimizes, then restores", shown, {Reports(minimized, K::Iconified), Reports(normal, K::Restored)}},
        {"desktop restores after our iconify", iconifying, {Quiet(minimized), Reports(normal, K::Restored)}},
        // Iconic initial state ignored: iconified at once, asked once only.
        {"iconic start ignored", startingIconic, {{normal, std::nullopt, true}, Quiet(normal), Quiet(minimized)}},
        {"hidden window", x11::ShowTrack{}, {Quiet(normal), Quiet(minimized)}},
        // Iconic start taken at first, the window shown a moment later.
        {"iconic start undone", Track(ShowState::Minimized, ShowState::Minimized, false),
         {Quiet(minimized), {normal, std::nullopt, true}, Quiet(normal), Quiet(minimized),
          Reports(normal, K::Restored)}},
    };
    for (const TrackCase& c : cases) {
        x11::ShowTrack t = c.start;
        // Words are heard at time 0, so a limit of 1 is still ahead and a limit of 0 has passed.
        // That decides what Normal after Minimized means: a start being undone, answered with
        // iconify, or a restore by the desktop, which is reported.
        t.iconicStartUntilMs = c.name == "iconic start undone" ? 1 : 0;
        for (size_t i = 0; i < c.heard.size(); ++i) {
            // t carries over from word to word, so each answer depends on those before it.
            const x11::ShowAnswer a = x11::HearDesktop(t, c.heard[i].desktop, 0);
            EXPECT_EQ(a.report, c.heard[i].report) << c.name << ", word " << i;
            EXPECT_EQ(a.iconify, c.heard[i].iconify) << c.name << ", word " << i;
        }
    }
}

TEST(ShowTrack, AnUnansweredRequestIsTakenAsRefusedInTime) {
    x11::ShowTrack t = Track(ShowState::Minimized, ShowState::Minimized, true, 1000);
    // The limit is inclusive: one millisecond earlier nothing is due, at kAnswerMs exactly the
    // request counts as refused.
    EXPECT_EQ(x11::CheckAnswered(t, 1000 + x11::kAnswerMs - 1), x11::Overdue::None);
    EXPECT_EQ(x11::CheckAnswered(t, 1000 + x11::kAnswerMs), x11::Overdue::Withdraw) << "no minimize on this desktop";
    EXPECT_TRUE(t.withdrawn);
    EXPECT_EQ(x11::CheckAnswered(t, 9000), x11::Overdue::None) << "once";
    EXPECT_EQ(x11::HearDesktop(t, DesktopShow::Normal, 9000).report, std::nullopt)
        << "a late word on a withdrawn window is no restore";

    // A refused restore leaves the window where it is and only asks for the user's attention.
    x11::ShowTrack refused = Track(ShowState::Normal, ShowState::Normal, false, 1000);
    EXPECT_EQ(x11::CheckAnswered(refused, 1000 + x11::kAnswerMs), x11::Overdue::DemandAttention);
    EXPECT_FALSE(refused.withdrawn);

    x11::ShowTrack answered = Track(ShowState::Minimized, ShowState::Minimized, false, 1000);
    // The awaited word settles the request, so nothing is overdue at the time that brought
    // Withdraw above.
    x11::HearDesktop(answered, DesktopShow::Minimized, 1000);
    EXPECT_EQ(x11::CheckAnswered(answered, 1000 + x11::kAnswerMs), x11::Overdue::None);
}

}  // namespace
