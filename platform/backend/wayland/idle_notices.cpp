// The compositor's idle notices on a connection of our own: one notice object
// for each mark.
#include "platform/backend/wayland/idle_notices.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ext-idle-notify-v1-client.h"
#include "idle-client.h"

namespace wayland {

struct IdleNotices::Notice {
    IdleNotices* owner = nullptr;
    size_t index = 0;
    ext_idle_notification_v1* ext = nullptr;
    org_kde_kwin_idle_timeout* kde = nullptr;
    ~Notice() {
        if (ext) ext_idle_notification_v1_destroy(ext);
        if (kde) org_kde_kwin_idle_timeout_release(kde);
    }
};

struct IdleNotices::Listeners {
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
        auto* self = static_cast<IdleNotices*>(data);
        // Version 1 of each is all that is used.
        if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0) {
            self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
            self->seatName_ = name;
        } else if (!self->notifier_ && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) {
            self->notifier_ =
                static_cast<ext_idle_notifier_v1*>(wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
            self->notifierName_ = name;
        } else if (!self->kdeIdle_ && std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0) {
            self->kdeIdle_ = static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
            self->kdeIdleName_ = name;
        } else {
            return;
        }
        if (!self->sync_) self->CreateNotices();
    }

    // Without its seat or its protocol the notices mean nothing any more.
    static void GlobalRemove(void* data, wl_registry*, uint32_t name) {
        auto* self = static_cast<IdleNotices*>(data);
        if (name != self->seatName_ && name != self->notifierName_ && name != self->kdeIdleName_) return;
        self->DestroyNotices();
        if (name == self->seatName_) self->seat_ = (wl_seat_destroy(self->seat_), nullptr);
        if (name == self->notifierName_) self->notifier_ = (ext_idle_notifier_v1_destroy(self->notifier_), nullptr);
        if (name == self->kdeIdleName_) self->kdeIdle_ = (org_kde_kwin_idle_destroy(self->kdeIdle_), nullptr);
        self->CreateNotices();
    }

    static void Synced(void* data, wl_callback* callback, uint32_t) {
        auto* self = static_cast<IdleNotices*>(data);
        wl_callback_destroy(callback);
        self->sync_ = nullptr;
        self->CreateNotices();
    }

    static void Idled(Notice* n) { n->owner->watches_.Idled(n->index, n->owner->clock_()); }
    static void Resumed(Notice* n) { n->owner->watches_.Resumed(); }

    static void ExtIdled(void* data, ext_idle_notification_v1*) { Idled(static_cast<Notice*>(data)); }
    static void ExtResumed(void* data, ext_idle_notification_v1*) { Resumed(static_cast<Notice*>(data)); }
    static void KdeIdle(void* data, org_kde_kwin_idle_timeout*) { Idled(static_cast<Notice*>(data)); }
    static void KdeResumed(void* data, org_kde_kwin_idle_timeout*) { Resumed(static_cast<Notice*>(data)); }
};

namespace {
const wl_registry_listener kRegistry{IdleNotices::Listeners::Global, IdleNotices::Listeners::GlobalRemove};
const wl_callback_listener kSync{IdleNotices::Listeners::Synced};
const ext_idle_notification_v1_listener kExt{IdleNotices::Listeners::ExtIdled, IdleNotices::Listeners::ExtResumed};
const org_kde_kwin_idle_timeout_listener kKde{IdleNotices::Listeners::KdeIdle, IdleNotices::Listeners::KdeResumed};
}  // namespace

IdleNotices::IdleNotices(std::function<uint64_t()> clock) : clock_(std::move(clock)) {}

IdleNotices::~IdleNotices() { Drop(); }

bool IdleNotices::Open(const char* name) {
    display_ = wl_display_connect(name);
    if (!display_) return false;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistry, this);
    // No round trip: the globals come in through the poll loop like
    // everything else, and a compositor that does not answer stalls nothing.
    sync_ = wl_display_sync(display_);
    wl_callback_add_listener(sync_, &kSync, this);
    Flush();
    return display_ != nullptr;
}

void IdleNotices::Drop() {
    DestroyNotices();
    if (!display_) return;
    if (sync_) wl_callback_destroy(sync_);
    if (seat_) wl_seat_destroy(seat_);
    if (notifier_) ext_idle_notifier_v1_destroy(notifier_);
    if (kdeIdle_) org_kde_kwin_idle_destroy(kdeIdle_);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
    display_ = nullptr;
    registry_ = nullptr;
    sync_ = nullptr;
    seat_ = nullptr;
    notifier_ = nullptr;
    kdeIdle_ = nullptr;
}

int IdleNotices::Fd() const { return display_ ? wl_display_get_fd(display_) : -1; }

short IdleNotices::Events() const { return display_ ? static_cast<short>(POLLIN | (flushPending_ ? POLLOUT : 0)) : 0; }

void IdleNotices::Flush() {
    if (!display_) return;
    flushPending_ = false;
    if (wl_display_flush(display_) < 0) {
        if (errno == EAGAIN)
            flushPending_ = true;
        else
            Drop();
    }
}

void IdleNotices::Process(bool readable) {
    if (!display_) return;
    // What one read brings is bounded by the connection's buffer.
    if (wl_display_prepare_read(display_) == 0) {
        if (readable)
            wl_display_read_events(display_);
        else
            wl_display_cancel_read(display_);
    }
    const bool broken = wl_display_dispatch_pending(display_) < 0 || wl_display_get_error(display_);
    // A compositor without an idle protocol has nothing for us.
    if (broken || (!sync_ && !notifier_ && !kdeIdle_)) {
        Drop();
        return;
    }
    Flush();
}

void IdleNotices::Watch(std::span<const uint64_t> marksMs) {
    marks_.assign(marksMs.begin(), marksMs.end());
    DestroyNotices();
    CreateNotices();
    Flush();
}

// The standard protocol where the compositor has both.
void IdleNotices::CreateNotices() {
    DestroyNotices();
    if (!display_ || sync_ || !seat_ || (!notifier_ && !kdeIdle_)) return;
    watches_.Reset(marks_);
    for (size_t i = 0; i < marks_.size(); ++i) {
        auto n = std::make_unique<Notice>();
        n->owner = this;
        n->index = i;
        const auto ms = static_cast<uint32_t>(std::min<uint64_t>(marks_[i], UINT32_MAX));
        if (notifier_) {
            n->ext = ext_idle_notifier_v1_get_idle_notification(notifier_, ms, seat_);
            ext_idle_notification_v1_add_listener(n->ext, &kExt, n.get());
        } else {
            n->kde = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, ms);
            org_kde_kwin_idle_timeout_add_listener(n->kde, &kKde, n.get());
        }
        notices_.push_back(std::move(n));
    }
}

void IdleNotices::DestroyNotices() { notices_.clear(); }

std::optional<uint64_t> IdleNotices::IdleMs() const {
    if (notices_.empty()) return std::nullopt;
    return watches_.IdleMs(clock_());
}

}  // namespace wayland
