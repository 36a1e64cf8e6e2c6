// The layer's help viewer window. Not for the program.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace user::help {

// What the viewer shows, for tests and for the viewer's own checks.
struct View {
    HWND hwnd = nullptr;
    std::string topic;    // the id shown, empty with a message
    std::string message;  // the viewer's own message instead of a topic
    int scroll = 0;       // pixels scrolled
    int maxScroll = 0;
    int focusedLink = -1;
    int right = 0;        // where the widest line of the topic ends
    struct Link {
        RECT rect;  // of its first word, client coordinates, as shown
        int topic;
    };
    std::vector<Link> links;
};
View Current();

}  // namespace user::help
