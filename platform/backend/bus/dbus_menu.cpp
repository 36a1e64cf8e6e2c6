// The status item's menu as com.canonical.dbusmenu on /MenuBar: one flat
// level, item ids 1..n for the entries in order, root 0.
#include <systemd/sd-bus.h>

#include <vector>

#include "platform/backend/bus/presence.h"

namespace bus {

namespace {

// Serves the stored status item's entries to menu hosts and turns their clicks into commands for
// the program. The vtable ties the D-Bus members to static handlers, and sd-bus hands them the
// Presence that AddMenuObject registered as userdata. Layout and property requests both go through
// AppendProperties, so they describe an entry alike. Clicks take the other direction, through
// Clicked to push_. MenuChanged raises the revision that GetLayout reports, so item_ must already
// hold the new menu when it is called.
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";

// '&' marks the mnemonic in the program's labels, '_' in dbusmenu's.
std::string MenuLabel(const std::string& text) {
    std::string out;
    // For example "A && &B_C" becomes "A & _B__C": the doubled sign is one literal '&', the single
    // one becomes the marker, and a real underscore is doubled so that the host shows it.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';
            ++i;
        } else if (text[i] == '&') {
            out += '_';
        } else if (text[i] == '_') {
            out += "__";
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

struct Presence::Menu {
    static Presence& Of(void* userdata) { return *static_cast<Presence*>(userdata); }

    // Ids are one ahead of the vector because 0 is the root: with three entries, id 1 is menu[0],
    // id 3 is menu[2], and 0, 4 or -1 give null. The pointer goes into item_ and ends with it.
    static const backend::StatusMenuEntry* Entry(const Presence& p, int id) {
        if (!p.item_ || id < 1 || static_cast<size_t>(id) > p.item_->menu.size()) return nullptr;
        return &p.item_->menu[static_cast<size_t>(id) - 1];
    }

    // An id without an entry still gets a complete, empty dictionary. After a negative result the
    // message is half written, so callers must pass the error up to Reply.
    static int AppendProperties(sd_bus_message* m, const Presence& p, int id) {
        int r = sd_bus_message_open_container(m, 'a', "{sv}");
        if (r < 0) return r;
        if (id == 0) {
            r = sd_bus_message_append(m, "{sv}", "children-display", "s", "submenu");
        } else if (const backend::StatusMenuEntry* e = Entry(p, id)) {
            // Both conditions are needed: an entry with a label but command 0 is still shown as
            // text, and Clicked ignores it.
            if (e->command == 0 && e->label.empty()) {
                r = sd_bus_message_append(m, "{sv}", "type", "s", "separator");
            } else {
                const std::string label = MenuLabel(e->label);
                r = sd_bus_message_append(m, "{sv}{sv}", "label", "s", label.c_str(), "enabled", "b", e->enabled);
                if (r >= 0 && e->checkable)
                    r = sd_bus_message_append(m, "{sv}{sv}", "toggle-type", "s", "checkmark", "toggle-state", "i",
                                              e->checked ? 1 : 0);
            }
        }
        return r < 0 ? r : sd_bus_message_close_container(m);
    }

    // The recursion ends after one step because a child count is taken for id 0 alone: with two
    // entries the root calls this for 1 and 2, and each of those writes an empty array of
    // children.
    static int AppendItem(sd_bus_message* m, const Presence& p, int id) {
        int r = sd_bus_message_open_container(m, 'r', "ia{sv}av");
        if (r < 0 || (r = sd_bus_message_append(m, "i", id)) < 0 || (r = AppendProperties(m, p, id)) < 0 ||
            (r = sd_bus_message_open_container(m, 'a', "v")) < 0)
            return r;
        const int children = id == 0 && p.item_ ? static_cast<int>(p.item_->menu.size()) : 0;
        for (int child = 1; child <= children; ++child) {
            if ((r = sd_bus_message_open_container(m, 'v', "(ia{sv}av)")) < 0 || (r = AppendItem(m, p, child)) < 0 ||
                (r = sd_bus_message_close_container(m)) < 0)
                return r;
        }
        if ((r = sd_bus_message_close_container(m)) < 0) return r;
        return sd_bus_message_close_container(m);
    }

    // The reply is sent only if fill succeeds; otherwise the unref discards the partial message
    // and sd-bus answers the caller with an error made from the negative result. fill runs before
    // this returns, so the lambdas can capture locals by reference.
    static int Reply(sd_bus_message* call, const std::function<int(sd_bus_message*)>& fill) {
        sd_bus_message* reply = nullptr;
        int r = sd_bus_message_new_method_return(call, &reply);
        if (r >= 0) r = fill(reply);
        if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return r;
    }

    static int GetLayout(sd_bus_message* m, void* userdata, sd_bus_error*) {
        const Presence& p = Of(userdata);
        int32_t parent = 0;
        if (int r = sd_bus_message_read(m, "i", &parent); r < 0) return r;
        // Every level below the root is empty: asking for any id gives the whole menu.
        return Reply(m, [&](sd_bus_message* reply) {
            int r = sd_bus_message_append(reply, "u", p.menuRevision_);
            // A parent that names an entry gives that entry without children; other values give
            // the root with the full list. The depth and property names in the call are not read.
            return r < 0 ? r : AppendItem(reply, p, Entry(p, parent) ? parent : 0);
        });
    }

    // Each entry of the menu is answered once, however often it is asked
    // for: the answer is never larger than the menu.
    static int GetGroupProperties(sd_bus_message* m, void* userdata, sd_bus_error*) {
        const Presence& p = Of(userdata);
        const int32_t* ids = nullptr;
        size_t bytes = 0;
        if (int r = sd_bus_message_read_array(m, 'i', reinterpret_cast<const void**>(&ids), &bytes); r < 0) return r;
        std::vector<bool> answered(p.item_ ? p.item_->menu.size() + 1 : 1);
        return Reply(m, [&](sd_bus_message* reply) {
            int r = sd_bus_message_open_container(reply, 'a', "(ia{sv})");
            for (size_t i = 0; r >= 0 && i < bytes / sizeof *ids; ++i) {
                if ((ids[i] != 0 && !Entry(p, ids[i])) || answered[static_cast<size_t>(ids[i])]) continue;
                answered[static_cast<size_t>(ids[i])] = true;
                if ((r = sd_bus_message_open_container(reply, 'r', "ia{sv}")) < 0 ||
                    (r = sd_bus_message_append(reply, "i", ids[i])) < 0 ||
                    (r = AppendProperties(reply, p, ids[i])) < 0)
                    break;
                r = sd_bus_message_close_container(reply);
            }
            return r < 0 ? r : sd_bus_message_close_container(reply);
        });
    }

    // Hosts ask for whole groups; one property alone is not offered.
    static int GetProperty(sd_bus_message*, void*, sd_bus_error* error) {
        return sd_bus_error_set(error, SD_BUS_ERROR_NOT_SUPPORTED, "use GetGroupProperties");
    }

    // Whether the click was on an entry that gives a command.
    static bool Clicked(Presence& p, int id) {
        const backend::StatusMenuEntry* e = Entry(p, id);
        if (!e || !e->command || !e->enabled) return false;
        p.PushCommand(p.item_->window, e->command);
        return true;
    }

    // Reads at the message's current position, so EventGroup has to enter the struct first. The
    // data and timestamp are skipped because leaving a struct that is not fully read fails. type
    // points into the message.
    static int ReadEvent(sd_bus_message* m, int32_t& id, const char*& type) {
        int r = sd_bus_message_read(m, "is", &id, &type);
        if (r >= 0) r = sd_bus_message_skip(m, "vu");
        return r;
    }

    static int Event(sd_bus_message* m, void* userdata, sd_bus_error*) {
        int32_t id = 0;
        const char* type = nullptr;
        if (int r = ReadEvent(m, id, type); r < 0) return r;
        if (std::string(type) == "clicked") Clicked(Of(userdata), id);
        return sd_bus_reply_method_return(m, "");
    }

    // A group gives one command at most, its first click: a host sends one
    // click at a time, and a burst must not open dialog after dialog.
    static int EventGroup(sd_bus_message* m, void* userdata, sd_bus_error*) {
        bool clicked = false;
        int r = sd_bus_message_enter_container(m, 'a', "(isvu)");
        while (r > 0 && (r = sd_bus_message_enter_container(m, 'r', "isvu")) > 0) {
            int32_t id = 0;
            const char* type = nullptr;
            if ((r = ReadEvent(m, id, type)) < 0 || (r = sd_bus_message_exit_container(m)) < 0) return r;
            if (!clicked && std::string(type) == "clicked") clicked = Clicked(Of(userdata), id);
            r = 1;
        }
        if (r < 0) return r;
        return sd_bus_reply_method_return(m, "ai", 0);
    }

    // False tells the host that the layout it holds needs no refresh first; MenuChanged announces
    // changes.
    static int AboutToShow(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "b", 0); }

    static int AboutToShowGroup(sd_bus_message* m, void*, sd_bus_error*) {
        return sd_bus_reply_method_return(m, "aiai", 0, 0);
    }

    static int Version(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
        return sd_bus_message_append(reply, "u", 3);
    }

    static int Text(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void*,
                    sd_bus_error*) {
        return sd_bus_message_append(reply, "s", std::string(property) == "Status" ? "normal" : "ltr");
    }

    static int ThemePath(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
        return sd_bus_message_append(reply, "as", 0);
    }
};

namespace {

const sd_bus_vtable kMenuVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", Presence::Menu::GetLayout, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})", Presence::Menu::GetGroupProperties,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetProperty", "is", "v", Presence::Menu::GetProperty, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Event", "isvu", "", Presence::Menu::Event, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", Presence::Menu::EventGroup, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AboutToShow", "i", "b", Presence::Menu::AboutToShow, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AboutToShowGroup", "ai", "aiai", Presence::Menu::AboutToShowGroup, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("Version", "u", Presence::Menu::Version, 0, 0),
    SD_BUS_PROPERTY("TextDirection", "s", Presence::Menu::Text, 0, 0),
    SD_BUS_PROPERTY("Status", "s", Presence::Menu::Text, 0, 0),
    SD_BUS_PROPERTY("IconThemePath", "as", Presence::Menu::ThemePath, 0, 0),
    SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
    SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
    SD_BUS_SIGNAL("ItemActivationRequested", "iu", 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

bool Presence::AddMenuObject() {
    return sd_bus_add_object_vtable(bus_, &menuSlot_, kMenuPath, kMenuInterface, kMenuVtable, this) >= 0;
}

void Presence::MenuChanged() {
    ++menuRevision_;
    // Parent 0 marks the whole layout as changed, and a GetLayout that follows reports this same
    // revision.
    sd_bus_emit_signal(bus_, kMenuPath, kMenuInterface, "LayoutUpdated", "ui", menuRevision_, 0);
}

}  // namespace bus
