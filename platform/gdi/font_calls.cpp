// Opens the font libraries by their sonames and takes each call the layer
// makes from them.
#include "platform/gdi/font_calls.h"

#include <dlfcn.h>

namespace gdi {
namespace {

template <class Calls>
struct Loaded {
    void* handle = nullptr;
    bool tried = false;
    Calls calls;
};

void* Symbol(void* handle, const char* name, bool& all) {
    void* symbol = dlsym(handle, name);
    if (!symbol) all = false;
    return symbol;
}

#define KV_TAKE(name) calls.name = reinterpret_cast<decltype(calls.name)>(Symbol(handle, #name, all));

template <class Calls, class Take>
const Calls* Load(Loaded<Calls>& l, const char* soname, Take take) {
    if (l.tried) return l.handle ? &l.calls : nullptr;
    l.tried = true;
    l.handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!l.handle) return nullptr;
    if (!take(l.handle, l.calls)) {
        dlclose(l.handle);
        l.handle = nullptr;
        return nullptr;
    }
    return &l.calls;
}

Loaded<FreeTypeCalls>& FreeTypeLoaded() {
    static Loaded<FreeTypeCalls> loaded;
    return loaded;
}

Loaded<FontconfigCalls>& FontconfigLoaded() {
    static Loaded<FontconfigCalls> loaded;
    return loaded;
}

template <class Calls>
void Close(Loaded<Calls>& l) {
    if (l.handle) dlclose(l.handle);
    l = Loaded<Calls>{};
}

}  // namespace

const FreeTypeCalls* FreeTypeApi() {
    return Load(FreeTypeLoaded(), "libfreetype.so.6", [](void* handle, FreeTypeCalls& calls) {
        bool all = true;
        KV_FREETYPE_CALLS(KV_TAKE)
        return all;
    });
}

const FontconfigCalls* FontconfigApi() {
    return Load(FontconfigLoaded(), "libfontconfig.so.1", [](void* handle, FontconfigCalls& calls) {
        bool all = true;
        KV_FONTCONFIG_CALLS(KV_TAKE)
        return all;
    });
}

#undef KV_TAKE

void CloseFontLibraries() {
    // What fontconfig keeps for itself (its object tables, the language
    // list) would be lost with the library, leaked at each close.
    if (FontconfigLoaded().handle) FontconfigLoaded().calls.FcFini();
    Close(FontconfigLoaded());
    Close(FreeTypeLoaded());
}

std::string FreeTypeFile() {
    const Loaded<FreeTypeCalls>& l = FreeTypeLoaded();
    Dl_info info{};
    if (!l.handle || dladdr(reinterpret_cast<void*>(l.calls.FT_Init_FreeType), &info) == 0 || !info.dli_fname)
        return {};
    return info.dli_fname;
}

}  // namespace gdi
