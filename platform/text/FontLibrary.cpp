/*
 * Finds font files in an ordered list of folders, opens their faces on demand and chooses a face
 * for a character. pick() walks a fallback chain and asks face() for the candidates; face() gets
 * the bytes from file() and hands them to FontFace::open(). Both face() and file() remember
 * failures as well as successes, so a missing font is searched for once. Language handling is
 * separate: languageTag() normalises names to tags, and cjkFaceFor() maps a tag to the regional
 * face a caller can pass to pick().
 */
#include "platform/text/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <cctype>

#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/text/FontFace.h"

namespace gs {

// The result of looking up one file name. The blob reference here is the library's own; an open
// face holds another through HarfBuzz.
struct FontLibrary::File {
    std::string name;
    hb_blob_t* blob = nullptr; // null: not found
    ~File() {
        if (blob) hb_blob_destroy(blob);
    }
};

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct NamedLanguage {
    const char* name;
    const char* tag;
};

// The thirty languages of the language screen.
constexpr NamedLanguage kLanguages[] = {
    {"afrikaans", "af"}, {"arabic", "ar"},    {"bulgarian", "bg"},  {"chinese", "zh-Hans"}, {"danish", "da"},
    {"dutch", "nl"},     {"english", "en"},   {"french", "fr"},     {"german", "de"},       {"greek", "el"},
    {"hungarian", "hu"}, {"icelandic", "is"}, {"indonesian", "id"}, {"italian", "it"},      {"japanese", "ja"},
    {"korean", "ko"},    {"latvian", "lv"},   {"lithuanian", "lt"}, {"norwegian", "nb"},    {"portuguese", "pt"},
    {"romanian", "ro"},  {"russian", "ru"},   {"slovak", "sk"},     {"slovenian", "sl"},    {"spanish", "es"},
    {"swedish", "sv"},   {"thai", "th"},      {"turkish", "tr"},    {"ukrainian", "uk"},    {"vietnamese", "vi"},
};

} // namespace

FontLibrary::FontLibrary() : FontLibrary(defaultFontDirs()) {}

FontLibrary::FontLibrary(std::vector<std::filesystem::path> fontDirs) : dirs_(std::move(fontDirs)) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::error("text", "FreeType failed to start; all text draws as placeholder boxes");
        library = nullptr;
    }
    freetype_ = library;
}

FontLibrary::~FontLibrary() {
    // Faces must close before FT_Done_FreeType, which destroys any face still open and would leave
    // FontFace with a dangling pointer.
    for (auto& face : faces_) face.reset();
    files_.clear();
    if (freetype_) FT_Done_FreeType(freetype_);
}

#ifndef GS_GENERATED_FONTS_DIR
#define GS_GENERATED_FONTS_DIR "content/fonts"
#endif

std::vector<std::filesystem::path> FontLibrary::defaultFontDirs() {
    // Order matters: file() takes the first folder with a readable copy.
    return {std::filesystem::path(GS_GENERATED_FONTS_DIR), Paths::contentDir() / "fonts"};
}

const char* FontLibrary::fileName(FontId id) {
    switch (id) {
        case FontId::Latin: return "NotoSans-Regular.ttf";
        case FontId::Arabic: return "NotoSansArabicUI-Regular.ttf";
        case FontId::Thai: return "NotoSansThaiUI-Regular.ttf";
        case FontId::CjkJapanese: return "NotoSansCJKjp-Regular.otf";
        case FontId::CjkKorean: return "NotoSansCJKkr-Regular.otf";
        case FontId::CjkSimplifiedChinese: return "NotoSansCJKsc-Regular.otf";
        case FontId::CjkTraditionalChinese: return "NotoSansCJKtc-Regular.otf";
        case FontId::CjkHongKong: return "NotoSansCJKhk-Regular.otf";
        case FontId::Placeholder: break;
    }
    return "";
}

// An unrecognised name clears the language rather than keeping the previous one.
void FontLibrary::setLanguage(std::string_view language) { language_ = languageTag(language); }

std::string FontLibrary::languageTag(std::string_view nameOrTag) {
    const std::string key = lower(nameOrTag);
    for (const auto& lang : kLanguages)
        if (key == lang.name) return lang.tag;
    // Up to three characters, or a separator, marks a tag: "yue" and "pt_BR" pass, "klingon" gives
    // an empty string.
    const bool tagLike = !key.empty() && (key.size() <= 3 || key.find_first_of("-_") != std::string::npos) &&
                         std::all_of(key.begin(), key.end(),
                                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
    if (!tagLike) return "";
    // Starts from the argument, not the lowered key, to keep its case. cjkFaceFor() splits at
    // hyphens alone, so "zh_TW" has to become "zh-TW".
    std::string tag(nameOrTag);
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

FontId FontLibrary::cjkFaceFor(std::string_view languageTag) {
    const std::string tag = lower(languageTag);
    auto primary = tag.substr(0, tag.find('-'));
    // Compares whole subtags after the first hyphen. In "zh-hant-hk" it tests "hant" at 3 to 7,
    // then "hk" from 8 to the end.
    auto hasSubtag = [&](std::string_view sub) {
        std::size_t pos = 0;
        while ((pos = tag.find('-', pos)) != std::string::npos) {
            ++pos;
            const std::size_t end = tag.find('-', pos);
            if (tag.compare(pos, end == std::string::npos ? std::string::npos : end - pos, sub) == 0) return true;
        }
        return false;
    };
    if (primary == "ja") return FontId::CjkJapanese;
    if (primary == "ko") return FontId::CjkKorean;
    if (primary == "yue") return FontId::CjkHongKong;
    if (primary == "zh") {
        // Tested before the script, so "zh-Hant-HK" gets the Hong Kong face instead of the
        // Traditional Chinese one.
        if (hasSubtag("hk")) return FontId::CjkHongKong;
        if (hasSubtag("hant") || hasSubtag("tw") || hasSubtag("mo")) return FontId::CjkTraditionalChinese;
        return FontId::CjkSimplifiedChinese;
    }
    return FontId::Placeholder;
}

// The returned pointer survives growth of files_, because the vector moves the unique_ptrs and not
// the File objects.
FontLibrary::File* FontLibrary::file(const std::string& name) {
    for (auto& f : files_)
        if (f->name == name) return f.get();
    auto f = std::make_unique<File>();
    f->name = name;
    for (const auto& dir : dirs_) {
        const auto path = dir / name;
        auto bytes = std::make_unique<std::string>();
        const ContentFile::Result read = ContentFile::read(path, *bytes);
        if (read == ContentFile::Result::Missing) continue;
        if (read != ContentFile::Result::Ok || bytes->empty()) {
            Log::error("text", "cannot read font file " + path.string());
            continue;
        }
        // The blob owns the bytes: FreeType and HarfBuzz read the face from them for as long
        // as it is open.
        const char* data = bytes->data();
        const auto size = static_cast<unsigned>(bytes->size());
        // release() passes the string to the blob, whose callback deletes it when the last
        // reference goes. data and size are read beforehand because the order in which arguments
        // are evaluated is unspecified.
        f->blob = hb_blob_create(data, size, HB_MEMORY_MODE_READONLY, bytes.release(),
                                 [](void* owned) { delete static_cast<std::string*>(owned); });
        break;
    }
    if (!f->blob) {
        std::string where;
        for (const auto& dir : dirs_) where += (where.empty() ? "" : ", ") + dir.string();
        Log::error("text", "font file not found: " + name + " (looked in " + where + ")");
    }
    // Stored even with a null blob, so later lookups return the failure without searching again.
    files_.push_back(std::move(f));
    return files_.back().get();
}

FontFace* FontLibrary::face(FontId id) {
    // Placeholder is 255 and would index far outside the eight-entry arrays.
    if (id == FontId::Placeholder || !freetype_) return nullptr;
    const auto slot = static_cast<std::size_t>(id);
    if (!tried_[slot]) {
        // Set before opening, so a face that fails stays null and is not retried.
        tried_[slot] = true;
        File* f = file(fileName(id));
        if (f->blob) {
            faces_[slot] = FontFace::open(freetype_, f->blob, 0, id, fileName(id));
        }
    }
    return faces_[slot].get();
}

FontId FontLibrary::pick(char32_t codepoint, FontId preferred, FontId cjk) {
    // Entries may repeat or be Placeholder. With Placeholder for both arguments, a character is
    // looked up in Latin, Arabic, then Thai; once one matches, the later faces are not opened.
    const FontId chain[] = {preferred, FontId::Latin, cjk, FontId::Arabic, FontId::Thai};
    for (FontId id : chain) {
        if (id == FontId::Placeholder) continue;
        if (FontFace* f = face(id); f && f->hasGlyph(codepoint)) return id;
    }
    return FontId::Placeholder;
}

} // namespace gs
