// A typed table of objects addressed by small integer handles. A handle is
// (generation << 12 | slot + 1) + base, at most 16 bits, so that a stale
// handle to a reused slot is refused instead of reaching the new object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

template <class T>
class HandleTable {
public:
    static constexpr uint32_t kSlots = 4000;

    // base lifts every handle above a floor (instances must be 32 or more).
    explicit HandleTable(uint32_t base = 0) : base_(base) {}

    // Returns 0 when the table is full.
    uint32_t Add(std::unique_ptr<T> obj) {
        uint32_t slot = 0;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else if (entries_.size() < kSlots) {
            slot = static_cast<uint32_t>(entries_.size());
            entries_.push_back({});
        } else {
            return 0;
        }
        Entry& e = entries_[slot];
        e.obj = std::move(obj);
        ++live_;
        return base_ + ((e.generation << 12) | (slot + 1));
    }

    T* Get(uint32_t handle) const {
        const Entry* e = Find(handle);
        return e ? e->obj.get() : nullptr;
    }
    template <class H>
    T* Get(H* handle) const {
        return Get(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
    }

    // Removes the object and returns it, or nullptr for a bad handle.
    std::unique_ptr<T> Remove(uint32_t handle) {
        Entry* e = const_cast<Entry*>(Find(handle));
        if (!e) return nullptr;
        std::unique_ptr<T> obj = std::move(e->obj);
        e->generation = (e->generation + 1) & 0xF;
        free_.push_back(static_cast<uint32_t>(e - entries_.data()));
        --live_;
        return obj;
    }
    template <class H>
    std::unique_ptr<T> Remove(H* handle) {
        return Remove(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
    }

    int Live() const { return live_; }

    template <class F>
    void ForEach(F&& f) const {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].obj) f(base_ + ((entries_[i].generation << 12) | (uint32_t(i) + 1)), *entries_[i].obj);
    }

private:
    struct Entry {
        std::unique_ptr<T> obj;
        uint32_t generation = 0;
    };
    const Entry* Find(uint32_t handle) const {
        if (handle < base_) return nullptr;
        uint32_t v = handle - base_;
        uint32_t slot = (v & 0xFFF);
        if (slot == 0 || slot > entries_.size()) return nullptr;
        const Entry& e = entries_[slot - 1];
        if (!e.obj || e.generation != (v >> 12)) return nullptr;
        return &e;
    }
    uint32_t base_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    int live_ = 0;
};

}  // namespace kv
