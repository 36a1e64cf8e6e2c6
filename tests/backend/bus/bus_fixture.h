// A bus daemon of the test's own, a connection playing the desktop (the
// tray's watcher and a notification server), another playing an attacker,
// and the program's side: a bus::Connection with a bus::Presence on it.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/bus/connection.h"
#include "platform/backend/bus/presence.h"
#include "support/temp_dir.h"

namespace bustest {

// What the desktop's side saw.
struct Desktop {
    std::vector<std::string> registered;
    struct Notified {
        std::string appName;
        std::string appIcon;
        uint32_t replaces = 0;
        std::string summary;
        std::vector<std::string> actions;
        std::string desktopEntry;
    };
    std::vector<Notified> notified;
    std::vector<uint32_t> closed;
    bool holdNotify = false;      // a slow server: the answer waits for the test
    sd_bus_message* held = nullptr;
    uint32_t nextId = 7;
};

inline int Register(sd_bus_message* m, void* userdata, sd_bus_error*) {
    const char* name = nullptr;
    sd_bus_message_read(m, "s", &name);
    static_cast<Desktop*>(userdata)->registered.push_back(name);
    return sd_bus_reply_method_return(m, "");
}

inline int Capabilities(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "as", 1, "actions");
}

inline std::string DesktopEntryHint(sd_bus_message* m) {
    std::string entry;
    if (sd_bus_message_enter_container(m, 'a', "{sv}") <= 0) return entry;
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(m, "s", &key);
        const char* value = nullptr;
        if (std::string(key) == "desktop-entry" && sd_bus_message_read(m, "v", "s", &value) > 0)
            entry = value;
        else
            sd_bus_message_skip(m, "v");
        sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
    return entry;
}

inline int Notify(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* d = static_cast<Desktop*>(userdata);
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    Desktop::Notified n;
    sd_bus_message_read(m, "susss", &app, &n.replaces, &icon, &summary, &body);
    n.appName = app;
    n.appIcon = icon;
    n.summary = summary;
    sd_bus_message_enter_container(m, 'a', "s");
    const char* a = nullptr;
    while (sd_bus_message_read(m, "s", &a) > 0) n.actions.push_back(a);
    sd_bus_message_exit_container(m);
    n.desktopEntry = DesktopEntryHint(m);
    d->notified.push_back(n);
    if (d->holdNotify) {
        d->held = sd_bus_message_ref(m);
        return 1;
    }
    return sd_bus_reply_method_return(m, "u", n.replaces ? n.replaces : d->nextId);
}

inline int Close(sd_bus_message* m, void* userdata, sd_bus_error*) {
    uint32_t id = 0;
    sd_bus_message_read(m, "u", &id);
    static_cast<Desktop*>(userdata)->closed.push_back(id);
    return sd_bus_reply_method_return(m, "");
}

inline const sd_bus_vtable kWatcher[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", Register, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

inline const sd_bus_vtable kNotifications[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetCapabilities", "", "as", Capabilities, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", Notify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("CloseNotification", "u", "", Close, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

class Bus : public ::testing::Test {
protected:
    void SetUp() override {
        StartDaemon();
        desk_ = OpenPeer();
        ASSERT_NE(desk_, nullptr) << "no dbus-daemon";
    }
    void TearDown() override {
        presence_.reset();
        connection_.reset();
        if (seen.held) sd_bus_message_unref(seen.held);
        for (sd_bus* peer : {desk_, evil_})
            if (peer) sd_bus_flush_close_unref(peer);
        StopDaemon();
    }

    void StartDaemon() {
        const std::string socket = dir_ + "/bus", config = dir_ + "/bus.conf";
        // No service directories: nothing installed on this machine is started for us.
        std::FILE* f = std::fopen(config.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f,
                     "<busconfig><type>session</type><listen>unix:path=%s</listen><auth>EXTERNAL</auth>"
                     "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                     "</busconfig>\n",
                     socket.c_str());
        std::fclose(f);
        ::unlink(socket.c_str());
        daemon_ = fork();
        if (daemon_ == 0) {
            execlp("dbus-daemon", "dbus-daemon", "--nofork", ("--config-file=" + config).c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
    }
    void StopDaemon() {
        if (daemon_ <= 0) return;
        kill(daemon_, SIGTERM);
        waitpid(daemon_, nullptr, 0);
        daemon_ = 0;
    }
    // The socket may be there a moment before the daemon listens on it.
    static sd_bus* OpenPeer() {
        sd_bus* peer = nullptr;
        const char* unique = nullptr;
        for (int i = 0; i < 500; ++i) {
            if (sd_bus_open_user(&peer) >= 0 && sd_bus_get_unique_name(peer, &unique) >= 0) return peer;
            if (peer) peer = sd_bus_flush_close_unref(peer);
            usleep(10000);
        }
        return nullptr;
    }
    sd_bus* Evil() {
        if (!evil_) evil_ = OpenPeer();
        return evil_;
    }

    bus::Presence& P() {
        if (!presence_) {
            connection_ = std::make_unique<bus::Connection>();
            presence_ = std::make_unique<bus::Presence>(
                *connection_, bus::ProgramNames{"Testprogram", "testprogram"},
                [this](const backend::Event& e) { commands.push_back(e.command); });
        }
        return *presence_;
    }
    bus::Connection& C() {
        P();
        return *connection_;
    }
    // The program's unique name on the bus, where an attacker sends to.
    std::string Program() {
        const char* name = nullptr;
        return C().Get() && sd_bus_get_unique_name(C().Get(), &name) >= 0 ? name : "";
    }

    void Own(const char* name, const char* path, const char* interface, const sd_bus_vtable* vtable) {
        ASSERT_GE(sd_bus_add_object_vtable(desk_, nullptr, path, interface, vtable, &seen), 0);
        ASSERT_GE(sd_bus_request_name(desk_, name, 0), 0);
    }
    void OwnWatcher() {
        Own("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher", kWatcher);
    }
    void OwnServer() {
        Own("org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
            kNotifications);
    }

    // Every side takes its turns until nothing happens for a while.
    void Pump(int rounds = 30) {
        for (int i = 0; i < rounds; ++i) {
            for (sd_bus* peer : {desk_, evil_})
                if (peer) while (sd_bus_process(peer, nullptr) > 0) {}
            if (connection_) connection_->Process();
            pollfd fds[3] = {{desk_ ? sd_bus_get_fd(desk_) : -1, desk_ ? short(sd_bus_get_events(desk_)) : short(0), 0},
                             {evil_ ? sd_bus_get_fd(evil_) : -1, evil_ ? short(sd_bus_get_events(evil_)) : short(0), 0},
                             {connection_ ? connection_->Fd() : -1, connection_ ? connection_->Events() : short(0), 0}};
            poll(fds, 3, 10);
        }
    }
    // Pumps until pred holds, for at most ten seconds (a loaded machine is slow).
    bool PumpUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 1000 && !pred(); ++i) Pump(1);
        return pred();
    }
    static bool Answered(sd_bus* bus) {
        uint64_t t = 0;
        return !bus || (sd_bus_get_timeout(bus, &t) >= 0 && t == UINT64_MAX);
    }
    // Until every call each side made has its answer.
    void Settle() {
        PumpUntil([&] { return Answered(desk_) && Answered(evil_) && (!connection_ || !connection_->DeadlineMs()); });
    }

    // The notification server's signal, to everyone.
    void Signal(const char* member, const char* types, uint32_t id, const char* key) {
        sd_bus_emit_signal(desk_, "/org/freedesktop/Notifications", "org.freedesktop.Notifications", member, types,
                           id, key);
    }
    // A signal the attacker sends straight to the program, claiming to be
    // from interface on path.
    void EvilSignal(const char* path, const char* interface, const char* member,
                    const std::function<void(sd_bus_message*)>& fill) {
        sd_bus_message* m = nullptr;
        ASSERT_GE(sd_bus_message_new_signal(Evil(), &m, path, interface, member), 0);
        ASSERT_GE(sd_bus_message_set_destination(m, Program().c_str()), 0);
        fill(m);
        ASSERT_GE(sd_bus_send(Evil(), m, nullptr), 0);
        sd_bus_message_unref(m);
    }
    // The answer to a call from peer to the program, made while the program
    // takes its turns; fill appends the arguments. The caller unrefs it.
    sd_bus_message* Ask(sd_bus* peer, const char* path, const char* interface, const char* member,
                        const std::function<void(sd_bus_message*)>& fill) {
        sd_bus_message* call = nullptr;
        sd_bus_message* answer = nullptr;
        if (sd_bus_message_new_method_call(peer, &call, Program().c_str(), path, interface, member) < 0) return nullptr;
        fill(call);
        sd_bus_call_async(
            peer, nullptr, call,
            [](sd_bus_message* m, void* userdata, sd_bus_error*) {
                *static_cast<sd_bus_message**>(userdata) = sd_bus_message_ref(m);
                return 0;
            },
            &answer, 0);
        sd_bus_message_unref(call);
        PumpUntil([&] { return answer != nullptr; });
        return answer;
    }
    // A host's click on entry id of the item's menu.
    void MenuClick(int id) {
        // With a reply handler, so that Settle waits for the answer.
        sd_bus_call_method_async(
            desk_, nullptr, Program().c_str(), "/MenuBar", "com.canonical.dbusmenu", "Event",
            [](sd_bus_message*, void*, sd_bus_error*) { return 0; }, nullptr, "isvu", id, "clicked", "i", 0, 0u);
        Settle();
    }

    static backend::StatusItem Item() {
        backend::StatusItem item;
        item.window = 5;
        item.title = "Kestravoln";
        item.menu = {{108, "&Snooze"}, {}, {111, "E&xit", false, false, false}, {118, "&Wait", true, true}};
        item.activateCommand = 117;
        return item;
    }
    static backend::Notice Notice() {
        backend::Notice n;
        n.window = 5;
        n.summary = "Break at 10:01:00 am";
        n.actions = {{108, "Snooze"}, {119, "Skip"}};
        n.iconName = "kestravoln";
        n.desktopEntry = "kestravoln";
        return n;
    }

    Desktop seen;
    std::vector<UINT> commands;
    sd_bus* desk_ = nullptr;
    sd_bus* evil_ = nullptr;
    std::unique_ptr<bus::Connection> connection_;
    std::unique_ptr<bus::Presence> presence_;
    TempFolder folder_;
    const std::string dir_ = folder_.path().string();
    pid_t daemon_ = 0;
};

}  // namespace bustest
