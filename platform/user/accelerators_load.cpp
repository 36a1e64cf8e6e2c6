// Loading apart from the tables themselves: only programs with resources
// need the resource reader.
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/resources.h"
#include "platform/user/accelerators.h"

HACCEL LoadAccelerators(HINSTANCE inst, LPCSTR name) {
    std::vector<res::Accelerator> entries;
    if (!res::FindAccelerators(inst, name, entries)) return nullptr;
    return user::CreateAcceleratorTable(entries);
}
