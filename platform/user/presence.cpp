// The status item, the notices and the fullscreen look, passed to the backend.
#include "platform/user/presence.h"

#include <algorithm>
#include <iterator>

#include "platform/backend/backend.h"
#include "platform/kernel/program_name.h"
#include "platform/kernel/user_dirs.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"

namespace {

std::vector<backend::StatusMenuEntry> MenuEntries(HMENU menu, const UINT (&checkCommands)[STATUSITEM_CHECKS]) {
    std::vector<backend::StatusMenuEntry> entries;
    const user::Menu* m = user::FindMenu(menu);
    if (!m) return entries;
    for (const user::MenuItem& item : m->items) {
        if (item.flags & MF_POPUP) continue;  // the status menu is flat
        backend::StatusMenuEntry e;
        if (!(item.flags & MF_SEPARATOR)) {
            e.command = item.id;
            e.label = item.text;
            e.checked = item.flags & MF_CHECKED;
            e.checkable = e.checked || (item.id != 0 && std::find(std::begin(checkCommands), std::end(checkCommands),
                                                                  item.id) != std::end(checkCommands));
            e.enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// The backend knows a window by the number of its handle, so no table is needed to get from one to
// the other.
backend::WindowId IdOf(HWND hwnd) { return static_cast<backend::WindowId>(HandleValue(hwnd)); }

}  // namespace

BOOL SetStatusItem(const STATUSITEM* item) {
    if (!item || !user::Find(item->hwnd)) return FALSE;
    // Without a way to a status area, nobody would take the pictures.
    if (!backend::Current().StatusAreaReachable()) return TRUE;
    backend::StatusItem s;
    s.window = IdOf(item->hwnd);
    s.title = item->title ? item->title : "";
    s.tooltip = item->tooltip ? item->tooltip : "";
    s.tooltipText = item->tooltipText ? item->tooltipText : "";
    s.iconName = kv::InstalledIconName();
    for (HICON icon : item->hIcon) {
        backend::IconPicture picture;
        if (icon && user::IconPixelsAsDrawn(icon, picture.pixels, picture.width, picture.height))
            s.icons.push_back(std::move(picture));
    }
    s.menu = MenuEntries(item->hMenu, item->checkCommands);
    s.activateCommand = item->activateCommand;
    backend::Current().ShowStatusItem(s);
    return TRUE;
}

BOOL ShowNotice(UINT id, const NOTICE* notice) {
    if (!notice || !user::Find(notice->hwnd)) return FALSE;
    backend::Notice n;
    n.window = IdOf(notice->hwnd);
    n.summary = notice->summary ? notice->summary : "";
    n.body = notice->body ? notice->body : "";
    n.iconName = kv::InstalledIconName();
    n.desktopEntry = kv::ProgramName();
    for (int i = 0; i < NOTICE_ACTIONS; ++i)
        if (notice->actionCommand[i] && notice->actionText[i])
            n.actions.emplace_back(notice->actionCommand[i], notice->actionText[i]);
    backend::Current().ShowNotice(id, n);
    return TRUE;
}

void WithdrawNotice(UINT id) { backend::Current().WithdrawNotice(id); }

BOOL CanShowNotices() { return backend::Current().NoticesHeard() ? TRUE : FALSE; }

BOOL IsOtherWindowFullscreen() { return backend::Current().OtherWindowFullscreen() ? TRUE : FALSE; }
