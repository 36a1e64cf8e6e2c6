// DialogBox and DialogBoxParam: a modal dialog from a template among a module's
// resources.
#include "platform/kernel/resources.h"
#include "platform/user/dialog.h"
#include "platform/user/user.h"

int DialogBoxParam(HINSTANCE inst, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    res::DialogTemplate tmpl;
    if (!res::FindDialog(inst, templateName, tmpl)) return -1;
    return user::DialogBoxIndirectParam(inst, tmpl, owner, proc, param);
}

int DialogBox(HINSTANCE inst, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(inst, templateName, owner, proc, 0);
}
