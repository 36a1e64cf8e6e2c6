// Decodes one resource of a container by its type, as the loader would.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/kernel/container.h"

// False when the bytes do not decode; types kept as raw bytes always do.
inline bool DecodeResource(res::Type type, std::span<const uint8_t> bytes) {
    if (type == res::LargeOf(res::Type::Bitmap) || type == res::LargeOf(res::Type::Icon) ||
        type == res::LargeOf(res::Type::Cursor)) {
        res::Image image;
        return res::DecodeLargeImage(bytes, image);
    }
    switch (type) {
        case res::Type::Bitmap:
        case res::Type::Icon:
        case res::Type::Cursor: {
            res::Image image;
            return res::DecodeImage(bytes, image);
        }
        case res::Type::Menu: {
            std::vector<res::MenuItem> menu;
            return res::DecodeMenu(bytes, menu);
        }
        case res::Type::Accelerators: {
            std::vector<res::Accelerator> accel;
            return res::DecodeAccelerators(bytes, accel);
        }
        case res::Type::Dialog: {
            res::DialogTemplate dialog;
            return res::DecodeDialog(bytes, dialog);
        }
        case res::Type::DesktopIcon: {
            res::ArgbPicture picture;
            return res::DecodeDesktopIcon(bytes, picture);
        }
        default: return true;
    }
}
