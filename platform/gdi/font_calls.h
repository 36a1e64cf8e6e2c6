// FreeType and fontconfig, loaded at their first use rather than with the
// program: a start with kept font answers needs neither, and loading them
// and the libraries they bring costs a start more than all its own work.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>

#include <string>

namespace gdi {

#define KV_FREETYPE_CALLS(X) \
    X(FT_Init_FreeType)      \
    X(FT_Done_FreeType)      \
    X(FT_New_Face)           \
    X(FT_Done_Face)          \
    X(FT_Set_Pixel_Sizes)    \
    X(FT_Load_Char)          \
    X(FT_Render_Glyph)       \
    X(FT_GlyphSlot_Embolden)

#define KV_FONTCONFIG_CALLS(X)  \
    X(FcInitLoadConfigAndFonts) \
    X(FcConfigDestroy)          \
    X(FcConfigGetConfigFiles)   \
    X(FcConfigGetConfigDirs)    \
    X(FcConfigGetFontDirs)      \
    X(FcStrListNext)            \
    X(FcStrListDone)            \
    X(FcNameParse)              \
    X(FcPatternAddInteger)      \
    X(FcConfigSubstitute)       \
    X(FcDefaultSubstitute)      \
    X(FcFontMatch)              \
    X(FcPatternGetString)       \
    X(FcPatternGetInteger)      \
    X(FcPatternDestroy)         \
    X(FcFini)

#define KV_CALL_MEMBER(name) decltype(&::name) name = nullptr;

struct FreeTypeCalls {
    KV_FREETYPE_CALLS(KV_CALL_MEMBER)
};

struct FontconfigCalls {
    KV_FONTCONFIG_CALLS(KV_CALL_MEMBER)
};

#undef KV_CALL_MEMBER

// Loaded on the first call and kept until closed; null when the library or
// one of its calls is missing.
const FreeTypeCalls* FreeTypeApi();
const FontconfigCalls* FontconfigApi();
// Both go, to be loaded again at the next call: only once nothing made with
// them (a face, a configuration, FreeType's library) is left.
void CloseFontLibraries();
// The file FreeType was loaded from; empty before or without it.
std::string FreeTypeFile();

}  // namespace gdi
