// Commands from the desktop (the status item's menu and click, a notice's
// actions) come one at a time: a burst never opens dialog over dialog.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "support/modal_script.h"
#include "support/program.h"

namespace {

constexpr const char* kMinimized = "[Kestravoln]\nstart=1\nIconText=114\n";

TEST(DesktopCommands, ABurstOpensOneDialogAndTheRestAreDropped) {
    kvtest::Program p{kMinimized, 10, 0, 0};
    const auto window = static_cast<backend::WindowId>(HandleValue(p.main()));
    // Two clicks at once, then one while the dialog is open.
    p.desk().InjectCommand(window, IDM_ABOUT);
    p.desk().InjectCommand(window, IDM_ACTIVITY);
    kvtest::ModalScript script(p.desk());
    int dialogs = 0;
    script.Then([&] {
        ++dialogs;
        p.desk().InjectCommand(window, IDM_SETTINGS);
    });
    script.Then([&] { SendMessage(kvtest::ModalScript::Top(), WM_COMMAND, IDOK, 0); });
    p.Run(2000);
    script.ExpectDone();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(script.Cancelled(), 0) << "no second dialog was left open";
    // Afterwards a command acts again.
    p.desk().InjectCommand(window, IDM_SNOOZE);
    p.Run(100);
    EXPECT_EQ(p.Title().substr(0, 19), "Next Break: 10:05:0") << p.Title();
}

}  // namespace
