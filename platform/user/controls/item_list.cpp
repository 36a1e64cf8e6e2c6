// The list of items behind list boxes and combo boxes: add, insert, delete, the
// current item, find by prefix, scrolling.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/user/controls/controls.h"

namespace user {

static bool BeginsWith(const std::string& item, const char* text) {
    size_t n = std::strlen(text);
    return item.size() >= n && strncasecmp(item.c_str(), text, n) == 0;
}

int ItemList::Add(const std::string& s) {
    if (!sorted) return Insert(-1, s);
    // Needs items already in order; equal strings go after existing ones, so "APPLE" added to
    // "apple", "Pear" lands at 1.
    auto it = std::upper_bound(items.begin(), items.end(), s, [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return Insert(static_cast<int>(it - items.begin()), s);
}

int ItemList::Insert(int at, const std::string& s) {
    if (at < 0 || at > Count()) {
        // Only -1 appends.
        if (at != -1) return -1;
        at = Count();
    }
    items.insert(items.begin() + at, s);
    // The selection stays on its item.
    if (cur >= at) ++cur;
    return at;
}

int ItemList::Delete(int at) {
    if (at < 0 || at >= Count()) return -1;
    items.erase(items.begin() + at);
    if (cur == at)
        cur = -1;
    else if (cur > at)
        --cur;
    top = std::clamp(top, 0, std::max(Count() - 1, 0));
    return Count();
}

void ItemList::Reset() {
    items.clear();
    cur = -1;
    top = 0;
}

int ItemList::SetCur(int i) {
    if (i < 0 || i >= Count()) {
        cur = -1;
        return -1;
    }
    cur = i;
    return i;
}

int ItemList::Find(int start, const char* text) const {
    int n = Count();
    if (!text || n == 0) return -1;
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        // With three items, start 1 visits 2, 0, 1.
        int i = (start + k) % n;
        if (BeginsWith(items[i], text)) return i;
    }
    return -1;
}

// Ten items in four rows allow top up to 6.
void ItemList::ClampTop(int rows) { top = std::clamp(top, 0, std::max(Count() - std::max(rows, 1), 0)); }

void ItemList::ScrollToCur(int rows) {
    rows = std::max(rows, 1);
    if (cur >= 0) {
        if (cur < top) top = cur;
        // With cur 7 and four rows, top becomes 4.
        if (cur >= top + rows) top = cur - rows + 1;
    }
    ClampTop(rows);
}

LRESULT ItemList::CopyText(int i, LPARAM buf) const {
    if (i < 0 || i >= Count() || !buf) return -1;
    // The buffer must hold the text plus its terminating null, which the returned length leaves
    // out.
    std::memcpy(reinterpret_cast<char*>(buf), items[i].c_str(), items[i].size() + 1);
    return static_cast<LRESULT>(items[i].size());
}

}  // namespace user
