// A window's pixels in the visual's layout, put on the window with XPutImage or
// through shared memory.
#include "platform/backend/x11/image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/backend/x11/xlib.h"

namespace x11 {

namespace {

// Catches the error of an XShmAttach that the server refuses (a remote
// display, or shared memory forbidden), so the image falls back to
// XPutImage instead of ending the program.
bool attachFailed = false;
int NoteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

RECT Clip(const RECT& r, int width, int height) {
    return {std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width),
            std::min<LONG>(r.bottom, height)};
}

}  // namespace

PixelConverter::Channel PixelConverter::For(unsigned long mask) {
    if (mask == 0) return {0, 0};
    int top = 63 - std::countl_zero(static_cast<uint64_t>(mask));
    return {top - 7, mask};
}

PixelConverter::PixelConverter(const PixelFormat& f)
    : r_(For(f.redMask)), g_(For(f.greenMask)), b_(For(f.blueMask)) {
    identity_ = f.redMask == 0xFF0000 && f.greenMask == 0xFF00 && f.blueMask == 0xFF;
}

uint32_t PixelConverter::operator()(uint32_t rgb) const {
    auto place = [](uint32_t v, const Channel& c) -> unsigned long {
        unsigned long shifted = c.shift >= 0 ? static_cast<unsigned long>(v) << c.shift : v >> -c.shift;
        return shifted & c.mask;
    };
    return static_cast<uint32_t>(place((rgb >> 16) & 0xFF, r_) | place((rgb >> 8) & 0xFF, g_) |
                                 place(rgb & 0xFF, b_));
}

std::unique_ptr<Image> Image::Create(Display* dpy, const PixelFormat& format, int width, int height,
                                     int shmCompletion) {
    auto img = std::make_unique<Image>(dpy, format);
    if (shmCompletion >= 0 && img->CreateShared(format, width, height)) {
        img->shmCompletion_ = shmCompletion;
        return img;
    }
    return img->CreatePlain(format, width, height) ? std::move(img) : nullptr;
}

Image::Image(Display* dpy, const PixelFormat& format)
    : dpy_(dpy), convert_(std::make_unique<PixelConverter>(format)) {}

bool Image::CreateShared(const PixelFormat& format, int width, int height) {
    image_ = XShmCreateImage(dpy_, format.visual, format.depth, ZPixmap, nullptr, &shm_, width, height);
    if (!image_) return false;
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * height, IPC_CREAT | 0600);
    void* addr = shm_.shmid >= 0 ? shmat(shm_.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (addr != reinterpret_cast<void*>(-1)) {
        shm_.shmaddr = image_->data = static_cast<char*>(addr);
        shm_.readOnly = True;
        XSync(dpy_, False);
        attachFailed = false;
        auto previous = XSetErrorHandler(NoteAttachError);
        XShmAttach(dpy_, &shm_);
        XSync(dpy_, False);
        XSetErrorHandler(previous);
        if (!attachFailed) {
            // Removed now, the segment lives until both sides detach, so a
            // crash cannot leak it.
            shmctl(shm_.shmid, IPC_RMID, nullptr);
            shared_ = true;
            return true;
        }
        shmdt(addr);
    }
    if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
}

bool Image::CreatePlain(const PixelFormat& format, int width, int height) {
    image_ = XCreateImage(dpy_, format.visual, format.depth, ZPixmap, 0, nullptr, width, height, 32, 0);
    if (!image_) return false;
    // The pixels are written as host integers; Xlib swaps them for the server.
    image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    plain_.resize(static_cast<size_t>(image_->bytes_per_line) * height);
    image_->data = plain_.data();
    return true;
}

Image::~Image() {
    if (!image_) return;
    if (shared_) {
        WaitForPut();
        XShmDetach(dpy_, &shm_);
        XSync(dpy_, False);
        shmdt(shm_.shmaddr);
    }
    image_->data = nullptr;
    XDestroyImage(image_);
}

void Image::WaitForPut() {
    if (!inFlight_) return;
    XEvent e;
    auto isOurs = [](Display*, XEvent* ev, XPointer arg) -> Bool {
        auto* self = reinterpret_cast<Image*>(arg);
        return ev->type == self->shmCompletion_ &&
               reinterpret_cast<XShmCompletionEvent*>(ev)->shmseg == self->shm_.shmseg;
    };
    XIfEvent(dpy_, &e, isOurs, reinterpret_cast<XPointer>(this));
    inFlight_ = false;
}

void Image::OnCompletion(const XEvent& e) {
    if (shared_ && reinterpret_cast<const XShmCompletionEvent&>(e).shmseg == shm_.shmseg) inFlight_ = false;
}

void Image::Copy(backend::PixelView view, const RECT& damage) {
    RECT r = Clip(damage, std::min(view.width, Width()), std::min(view.height, Height()));
    if (r.left >= r.right || r.top >= r.bottom) return;
    WaitForPut();
    const bool direct = image_->bits_per_pixel == 32 && convert_->Identity();
    for (LONG y = r.top; y < r.bottom; ++y) {
        const uint32_t* src = view.pixels + static_cast<size_t>(y) * view.stride;
        if (direct) {
            char* row = image_->data + static_cast<size_t>(y) * image_->bytes_per_line;
            std::memcpy(row + r.left * 4, src + r.left, static_cast<size_t>(r.right - r.left) * 4);
        } else {
            for (LONG x = r.left; x < r.right; ++x) XPutPixel(image_, x, y, (*convert_)(src[x]));
        }
    }
}

void Image::Put(Window window, GC gc, const RECT& area) {
    RECT r = Clip(area, Width(), Height());
    if (r.left >= r.right || r.top >= r.bottom) return;
    const unsigned w = r.right - r.left, h = r.bottom - r.top;
    if (shared_) {
        XShmPutImage(dpy_, window, gc, image_, r.left, r.top, r.left, r.top, w, h, True);
        inFlight_ = true;
    } else {
        XPutImage(dpy_, window, gc, image_, r.left, r.top, r.left, r.top, w, h);
    }
}

}  // namespace x11
