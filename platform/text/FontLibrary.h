#pragma once
// The game's fonts: one Noto face per script, opened on first use, and the choice of face for
// each character.
//
// Font files are looked up by name in a list of folders: the fonts the build cut down to the
// game's characters (tools/fonts), then the content folder's "fonts". The game carries every
// face it draws with and never reads the system's font folders, which a phone does not share.
// Files are read through ContentFile, so they can live inside the installed package. A missing
// file is logged once with its name; its characters fall back to the other faces and, when none
// covers them, to a placeholder box.
//
// Not thread-safe: the text layer runs on the main thread.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/FontId.h"

struct FT_LibraryRec_;

namespace gs {

class FontFace;

class FontLibrary {
public:
    FontLibrary(); // searches defaultFontDirs()
    explicit FontLibrary(std::vector<std::filesystem::path> fontDirs);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The build's cut-down fonts, then Paths::contentDir()/fonts.
    static std::vector<std::filesystem::path> defaultFontDirs();
    const std::vector<std::filesystem::path>& fontDirs() const { return dirs_; }

    // File name of a face ("NotoSans-Regular.ttf"); each file holds one face.
    static const char* fileName(FontId id);

    // The current language (BCP 47 tag or English name, e.g. "ja" or "Japanese"). It picks the
    // CJK face when a text's own style names no language.
    void setLanguage(std::string_view language);
    const std::string& language() const { return language_; }

    // "Japanese" -> "ja", "chinese" -> "zh-Hans"; tags pass through unchanged; unknown names
    // give "".
    static std::string languageTag(std::string_view nameOrTag);

    // The CJK face for a language tag, or FontId::Placeholder when the language is not one that
    // decides it (Chinese without a region reads as Simplified Chinese).
    static FontId cjkFaceFor(std::string_view languageTag);

    // The face, opened on first call; null when its file is missing or unreadable.
    FontFace* face(FontId id);

    // The face to draw `codepoint` with: `preferred` when it has the character, else the first
    // face of the fallback chain that has it (Latin, the given CJK face, Arabic, Thai), else
    // FontId::Placeholder.
    FontId pick(char32_t codepoint, FontId preferred, FontId cjk);

private:
    struct File;
    File* file(const std::string& name);

    std::vector<std::filesystem::path> dirs_;
    std::string language_;
    FT_LibraryRec_* freetype_ = nullptr;
    std::vector<std::unique_ptr<File>> files_;
    std::array<std::unique_ptr<FontFace>, kFontIdCount> faces_;
    std::array<bool, kFontIdCount> tried_{};
};

} // namespace gs
