// The compositor's idle notices on a Wayland session: one notice object per
// mark the layer watches, on a connection of its own that the backend's
// poll loop serves. Nothing here blocks; a compositor without an idle
// protocol, or a connection that breaks, leaves it without an answer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/backend/idle_watches.h"
#include "platform/backend/wayland/compositor_idle.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_callback;
struct ext_idle_notifier_v1;
struct org_kde_kwin_idle;

namespace wayland {

class IdleNotices final : public CompositorIdle {
public:
    // clock: milliseconds on the backend's clock, to date each notice.
    explicit IdleNotices(std::function<uint64_t()> clock);
    ~IdleNotices() override;
    IdleNotices(const IdleNotices&) = delete;
    IdleNotices& operator=(const IdleNotices&) = delete;

    // Connects to the compositor that WAYLAND_DISPLAY names (nullptr: the
    // default); false when there is none.
    bool Open(const char* name) override;
    // For the poll loop: -1 without a connection.
    int Fd() const override;
    short Events() const override;
    // Reads what has come (readable: poll said so) and handles it.
    void Process(bool readable) override;

    void Watch(std::span<const uint64_t> marksMs) override;
    // What the notices prove; nullopt until the compositor watches for us.
    std::optional<uint64_t> IdleMs() const override;

    // Listeners, by the object that calls them.
    struct Listeners;

private:
    struct Notice;
    void Drop();
    void Flush();
    void CreateNotices();
    void DestroyNotices();

    std::function<uint64_t()> clock_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_callback* sync_ = nullptr;  // until the first burst of globals is in
    wl_seat* seat_ = nullptr;
    uint32_t seatName_ = 0;
    ext_idle_notifier_v1* notifier_ = nullptr;
    uint32_t notifierName_ = 0;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    uint32_t kdeIdleName_ = 0;
    bool flushPending_ = false;
    std::vector<uint64_t> marks_;
    std::vector<std::unique_ptr<Notice>> notices_;
    backend::IdleWatches watches_;

    friend struct Listeners;
};

}  // namespace wayland
