// Little-endian output for the container and its templates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// Collects output in a growing buffer, lowest byte first whatever the host's byte order:
// U32(0x01020304) appends 04 03 02 01. Text puts a 16-bit length in front, so a string must stay
// within 65535 bytes.
class Bytes {
public:
    void U8(uint32_t v) { b_.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    void Raw(const void* p, size_t n) {
        const auto* c = static_cast<const uint8_t*>(p);
        b_.insert(b_.end(), c, c + n);
    }
    void Text(const std::string& s) {
        U16(static_cast<uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
    // Overwrites four bytes already written, for values known only later; at + 4 must not exceed
    // size().
    void PatchU32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    size_t size() const { return b_.size(); }
    std::vector<uint8_t>& data() { return b_; }

private:
    std::vector<uint8_t> b_;
};

}  // namespace rc
