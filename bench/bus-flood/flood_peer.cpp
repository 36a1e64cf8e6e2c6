// Another program on the session bus, as an attacker or an unlucky host
// would be: floods the program's status item and menu with calls, or plays
// the tray's watcher. For bench/bus-flood/measure.
//   flood_peer watcher                      owns the watcher's name, prints each registration
//   flood_peer props DEST IDS [CALLS HOLD]  GetGroupProperties with IDS ids (all 1): one call
//                                           answered, or CALLS calls whose answers are not read
//                                           for HOLD seconds
//   flood_peer clicks DEST N ID...          one EventGroup of N clicks over the ids
//   flood_peer events DEST ID TIMES         TIMES Event(ID, "clicked") calls back to back
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Check(int r, const char* what) {
    if (r < 0) {
        std::fprintf(stderr, "%s: %s\n", what, std::strerror(-r));
        std::exit(1);
    }
    return r;
}

sd_bus_message* MenuCall(sd_bus* bus, const char* dest, const char* member) {
    sd_bus_message* m = nullptr;
    Check(sd_bus_message_new_method_call(bus, &m, dest, "/MenuBar", "com.canonical.dbusmenu", member), member);
    return m;
}

int Register(sd_bus_message* m, void*, sd_bus_error*) {
    const char* name = nullptr;
    sd_bus_message_read(m, "s", &name);
    std::printf("registered %s\n", name);
    std::fflush(stdout);
    return sd_bus_reply_method_return(m, "");
}

const sd_bus_vtable kWatcher[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", Register, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

int Watcher(sd_bus* bus) {
    Check(sd_bus_add_object_vtable(bus, nullptr, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher", kWatcher,
                                   nullptr),
          "watcher object");
    Check(sd_bus_request_name(bus, "org.kde.StatusNotifierWatcher", 0), "watcher name");
    for (;;) {
        if (Check(sd_bus_process(bus, nullptr), "process") == 0) Check(sd_bus_wait(bus, UINT64_MAX), "wait");
    }
}

int Props(sd_bus* bus, const char* dest, int ids, int calls, int hold) {
    const std::vector<int32_t> all(static_cast<size_t>(ids), 1);
    for (int c = 0; c < calls; ++c) {
        sd_bus_message* m = MenuCall(bus, dest, "GetGroupProperties");
        Check(sd_bus_message_append_array(m, 'i', all.data(), all.size() * sizeof all[0]), "ids");
        Check(sd_bus_message_append(m, "as", 0), "names");
        if (hold < 0) {
            sd_bus_message* reply = nullptr;
            sd_bus_error error = SD_BUS_ERROR_NULL;
            Check(sd_bus_call(bus, m, 60'000'000, &error, &reply), "GetGroupProperties");
            int entries = 0;
            sd_bus_message_enter_container(reply, 'a', "(ia{sv})");
            while (sd_bus_message_skip(reply, "(ia{sv})") > 0) ++entries;
            std::printf("answered with %d entries\n", entries);
            sd_bus_message_unref(reply);
        } else {
            Check(sd_bus_send(bus, m, nullptr), "send");
        }
        sd_bus_message_unref(m);
    }
    if (hold >= 0) {
        Check(sd_bus_flush(bus), "flush");
        std::printf("%d calls sent, their answers unread for %d s\n", calls, hold);
        std::fflush(stdout);
        sleep(static_cast<unsigned>(hold));
    }
    return 0;
}

int Clicks(sd_bus* bus, const char* dest, int n, const std::vector<int>& ids) {
    sd_bus_message* m = MenuCall(bus, dest, "EventGroup");
    Check(sd_bus_message_open_container(m, 'a', "(isvu)"), "group");
    for (int i = 0; i < n; ++i)
        Check(sd_bus_message_append(m, "(isvu)", ids[static_cast<size_t>(i) % ids.size()], "clicked", "i", 0, 0u),
              "click");
    Check(sd_bus_message_close_container(m), "group");
    sd_bus_error error = SD_BUS_ERROR_NULL;
    Check(sd_bus_call(bus, m, 60'000'000, &error, nullptr), "EventGroup");
    sd_bus_message_unref(m);
    return 0;
}

int Events(sd_bus* bus, const char* dest, int id, int times) {
    for (int i = 0; i < times; ++i) {
        sd_bus_message* m = MenuCall(bus, dest, "Event");
        Check(sd_bus_message_append(m, "isvu", id, "clicked", "i", 0, 0u), "event");
        Check(sd_bus_send(bus, m, nullptr), "send");
        sd_bus_message_unref(m);
    }
    Check(sd_bus_flush(bus), "flush");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    sd_bus* bus = nullptr;
    Check(sd_bus_open_user(&bus), "session bus");
    const std::string mode = argv[1];
    int r = 2;
    if (mode == "watcher") r = Watcher(bus);
    else if (mode == "props" && argc >= 4)
        r = Props(bus, argv[2], std::atoi(argv[3]), argc > 4 ? std::atoi(argv[4]) : 1, argc > 5 ? std::atoi(argv[5]) : -1);
    else if (mode == "clicks" && argc >= 5) {
        std::vector<int> ids;
        for (int i = 4; i < argc; ++i) ids.push_back(std::atoi(argv[i]));
        r = Clicks(bus, argv[2], std::atoi(argv[3]), ids);
    }
    else if (mode == "events" && argc >= 5) r = Events(bus, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    sd_bus_flush_close_unref(bus);
    return r;
}
