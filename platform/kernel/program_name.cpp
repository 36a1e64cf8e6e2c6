// The program's title, read once from its resources, and the name made from it
// for folders, lock and entries.
#include "platform/kernel/program_name.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/kernel/kernel.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/resources.h"

namespace kv {
namespace {

std::optional<std::string>& Title() {
    static std::optional<std::string> title;
    return title;
}

std::string LearnTitle() {
    char text[64];
    if (LoadString(res::ProgramInstance(), res::kProgramTitleString, text, sizeof text) > 0) return text;
    const std::string path = ExecutablePath();
    const std::string file = path.substr(path.rfind('/') + 1);
    // "Clock.bin.old" gives "Clock"; a name without a dot stays whole.
    return file.substr(0, file.find('.'));
}

}  // namespace

const std::string& ProgramTitle() {
    if (!Title()) Title() = LearnTitle();
    return *Title();
}

std::string ProgramName() {
    std::string name = ProgramTitle();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

void SetProgramTitle(const std::string& title) { Title() = title; }

}  // namespace kv
