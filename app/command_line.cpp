// What `kestravoln --help` and `kestravoln --version` print.
#include "platform/platform.h"
#include "version.h"

const kv::CommandLineText& kv::ProgramCommandLine() {
    static const CommandLineText text = {
        "kestravoln",
        "Usage: kestravoln [--help | --version]\n"
        "\n"
        "A break reminder with guided stretching exercises. It starts minimized on\n"
        "the X display named by DISPLAY and counts down to the next break.\n"
        "See kestravoln(1).\n"
        "\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n",
        "Kestravoln " KESTRAVOLN_VERSION "\n",
    };
    return text;
}
