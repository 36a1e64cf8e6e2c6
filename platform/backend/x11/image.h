// A window's client pixels on the client side, put on the window with
// XPutImage, or through shared memory when the server offers it.
#pragma once

#include <memory>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

struct PixelFormat {
    Visual* visual;
    int depth;
    unsigned long redMask, greenMask, blueMask;
};

// 0x00RRGGBB to the visual's pixel layout; the identity on the usual
// 24-bit TrueColor visuals.
class PixelConverter {
public:
    explicit PixelConverter(const PixelFormat& format);
    bool Identity() const { return identity_; }
    uint32_t operator()(uint32_t rgb) const;

private:
    struct Channel {
        int shift;  // left shift of the 8-bit value's top bit to the mask's top bit
        unsigned long mask;
    };
    static Channel For(unsigned long mask);
    Channel r_, g_, b_;
    bool identity_;
};

class Image {
public:
    // shmCompletion: the event type of a finished shared-memory put, or -1
    // to use plain XPutImage.
    static std::unique_ptr<Image> Create(Display* dpy, const PixelFormat& format, int width, int height,
                                         int shmCompletion);
    Image(Display* dpy, const PixelFormat& format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int Width() const { return image_->width; }
    int Height() const { return image_->height; }
    bool Shared() const { return shared_; }

    // Copies the damaged part of the view into the image, after any put in
    // flight has finished with the memory.
    void Copy(backend::PixelView view, const RECT& damage);
    // Shows part of the image on the window.
    void Put(Window window, GC gc, const RECT& area);
    // The completion event of a shared-memory put arrived.
    void OnCompletion(const XEvent& e);

private:
    bool CreateShared(const PixelFormat& format, int width, int height);
    bool CreatePlain(const PixelFormat& format, int width, int height);
    void WaitForPut();

    Display* dpy_ = nullptr;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    bool shared_ = false;
    int shmCompletion_ = -1;
    bool inFlight_ = false;
    std::vector<char> plain_;  // the pixels of a non-shared image
    std::unique_ptr<PixelConverter> convert_;
};

}  // namespace x11
