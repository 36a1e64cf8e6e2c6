// The windowing layer as the program sees it: the one header it includes.
#pragma once

#include "platform/types.h"
#include "platform/kernel/command_line.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/instance.h"
#include "platform/kernel/layer_state.h"
#include "platform/kernel/program_files.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/user/presence.h"
