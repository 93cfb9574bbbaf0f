/*
 * Turns word identifiers into text in the chosen language, falling back to English and then to the
 * number in brackets. The language is settled on first use from the stored choice or else from the
 * system's environment variables. Language files are read on first need and kept, including the
 * empty result of a broken one. Changing language takes two steps: setCurrentLanguage() switches
 * it in memory, and applyCurrentLanguage() stores it and calls the listeners. Languages are passed
 * around as positions in kLanguages.
 */
#include "platform/services/Localisation.h"

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/io/Decimal.h"
#include "platform/io/JsonReader.h"
#include "platform/store/Prefs.h"
#include "platform/ui/TextEngine.h"

namespace gs {
namespace {

// The order matters: a language's position here is its number in setCurrentLanguage(), tables_ and
// broken_, and kEnglish has to stay the position of the English row. The code column also names
// the language's JSON file.
constexpr std::array<LanguageInfo, Localisation::kLanguageCount> kLanguages = {{
    {"Afrikaans", "af", "Afrikaans"},
    {"Arabic", "ar", "العربية"},
    {"Bulgarian", "bg", "Български"},
    {"Chinese", "zh", "中文"},
    {"Danish", "da", "Dansk"},
    {"Dutch", "nl", "Nederlands"},
    {"English", "en", "English"},
    {"French", "fr", "Français"},
    {"German", "de", "Deutsch"},
    {"Greek", "el", "Ελληνικά"},
    {"Hungarian", "hu", "Magyar"},
    {"Icelandic", "is", "Íslenska"},
    {"Indonesian", "id", "Bahasa Indonesia"},
    {"Italian", "it", "Italiano"},
    {"Japanese", "ja", "日本語"},
    {"Korean", "ko", "한국어"},
    {"Latvian", "lv", "Latviešu"},
    {"Lithuanian", "lt", "Lietuvių"},
    {"Norwegian", "no", "Norsk"},
    {"Portuguese", "pt", "Português"},
    {"Romanian", "ro", "Română"},
    {"Russian", "ru", "Русский"},
    {"Slovak", "sk", "Slovenčina"},
    {"Slovenian", "sl", "Slovenščina"},
    {"Spanish", "es", "Español"},
    {"Swedish", "sv", "Svenska"},
    {"Thai", "th", "ไทย"},
    {"Turkish", "tr", "Türkçe"},
    {"Ukrainian", "uk", "Українська"},
    {"Vietnamese", "vi", "Tiếng Việt"},
}};

// Changes A to Z and leaves other bytes alone, so the result does not depend on the C locale.
std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

} // namespace

const std::array<LanguageInfo, Localisation::kLanguageCount>& Localisation::languages() { return kLanguages; }

// The comparison is exact, including case, so callers with outside input lower the code first.
// Returns -1 when nothing matches.
int Localisation::find(std::string_view nameOrCode) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (nameOrCode == kLanguages[std::size_t(i)].name || nameOrCode == kLanguages[std::size_t(i)].code) return i;
    return -1;
}

int Localisation::languageForLocale(std::string_view locale) {
    // Keeps what stands before the first separator: "pt_BR.UTF-8" becomes "pt". Without a
    // separator the whole string is kept.
    std::string code = lowerAscii(locale.substr(0, locale.find_first_of("_.@-")));
    // The table has one Norwegian entry, so Bokmål (nb) and Nynorsk (nn) both map to it; "in" is
    // the older code for Indonesian.
    if (code == "nb" || code == "nn") code = "no";
    if (code == "in") code = "id";
    // Anything but two letters, such as "C", "fil" or an empty string, ends up as English.
    const int found = code.size() == 2 ? find(code) : -1;
    return found >= 0 ? found : kEnglish;
}

// Returns the first entry of a colon-separated list that the table knows: "xx:nb_NO:de" skips xx
// and gives Norwegian. It returns -1 instead of English when none fits, so that systemLanguage()
// can still try the locale itself.
int Localisation::languageForPreferences(std::string_view list) {
    while (!list.empty()) {
        const auto colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        if (!entry.empty()) {
            std::string code = lowerAscii(entry.substr(0, entry.find_first_of("_.@-")));
            if (code == "nb" || code == "nn") code = "no";
            if (code == "in") code = "id";
            if (code.size() == 2)
                if (const int found = find(code); found >= 0) return found;
        }
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return -1;
}

int Localisation::systemLanguage() {
    // glibc's order: LANGUAGE is only a preference list under a real locale, never under C.
    const char* locale = nullptr;
    // The first variable that is set and not empty wins, so LC_ALL overrides LANG.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            locale = v;
            break;
        }
    const std::string_view loc = locale ? locale : "";
    // With LANG=de_DE.UTF-8 and LANGUAGE=fr:de the result is French. With LANG=C the list is
    // ignored and the result is English.
    if (loc != "C" && loc != "POSIX" && !loc.empty())
        if (const char* prefs = std::getenv("LANGUAGE"); prefs && *prefs)
            if (const int found = languageForPreferences(prefs); found >= 0) return found;
    return languageForLocale(loc);
}

Localisation& Localisation::instance() {
    static std::unique_ptr<Localisation> shared;
    if (!shared) shared = std::make_unique<Localisation>(Paths::contentDir() / "lang");
    return *shared;
}

// Reads no file; table() does that when a text is first asked for. warned_ has one flag per word
// identifier.
Localisation::Localisation(std::filesystem::path folder) : folder_(std::move(folder)), warned_(kWordCount, false) {}

int Localisation::currentLanguage() {
    // A negative current_ means not decided yet. Once it is set, the store and the environment are
    // not looked at again.
    if (current_ >= 0) return current_;
    const std::string stored = Prefs::GetString(kStoreKey, "");
    current_ = find(stored);
    if (current_ < 0) {
        if (!stored.empty())
            Log::warning("localisation", "stored language \"" + stored + "\" is not one of ours: the system's language is used");
        // The system's language is held in memory and not stored here; that waits for
        // applyCurrentLanguage().
        current_ = systemLanguage();
    }
    TextEngine::setLanguage(kLanguages[std::size_t(current_)].code);
    return current_;
}

// Neither stores the choice nor tells the listeners. A position outside the table is logged and
// the language stays as it was.
void Localisation::setCurrentLanguage(int position) {
    if (position < 0 || position >= kLanguageCount) {
        Log::warning("localisation", "no language at position " + std::to_string(position));
        return;
    }
    if (position == current_) return;
    current_ = position;
    // Chinese, Japanese and Korean share characters but not glyph forms: the text layer follows.
    TextEngine::setLanguage(kLanguages[std::size_t(position)].code);
}

void Localisation::applyCurrentLanguage() {
    // Every store write is a durable commit: skip the one that would change nothing.
    if (Prefs::GetString(kStoreKey) != currentCode()) Prefs::SetString(kStoreKey, currentCode());
    // Listeners may add or remove listeners while they refresh.
    std::vector<int> ids;
    // The ids are collected first because a listener that changes listeners_ would upset a loop
    // running over it. A listener removed before its turn is skipped by the lookup below, and one
    // added meanwhile waits for the next call.
    for (const auto& [id, fn] : listeners_) ids.push_back(id);
    for (int id : ids) {
        auto it = listeners_.find(id);
        if (it != listeners_.end() && it->second) {
            // Runs a copy, because a listener may remove itself, which would destroy the function
            // while it is still executing.
            auto fn = it->second;
            fn();
        }
    }
}

// Ids count upwards and are not reused, so removing with an old id cannot hit a newer listener.
int Localisation::addListener(std::function<void()> listener) {
    const int id = nextListener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void Localisation::removeListener(int id) { listeners_.erase(id); }

// The position has to be a valid index, as it is not checked here.
const Localisation::Table& Localisation::table(int position) {
    auto found = tables_.find(position);
    if (found != tables_.end()) return found->second;
    // The empty table is entered before the file is read, so a failed read is remembered too and
    // is not tried again for the next word.
    Table& t = tables_[position];
    const auto file = folder_ / (std::string(kLanguages[std::size_t(position)].code) + ".json");
    std::string text;
    // A broken file is one log line; its words then fall back to English without a line each.
    if (ContentFile::read(file, text, 1u << 20) != ContentFile::Result::Ok) {
        Log::error("localisation", "cannot read " + file.string() + ": English shown instead");
        broken_.insert(position);
        return t;
    }
    nlohmann::json j;
    if (std::string error; !JsonReader::parse(text, file.string(), j, error)) {
        Log::error("localisation", error + ": English shown instead");
        broken_.insert(position);
        return t;
    }
    if (!j.is_object() || !j.contains("texts") || !j["texts"].is_object()) {
        Log::error("localisation", file.string() + " has no \"texts\" object: English shown instead");
        broken_.insert(position);
        return t;
    }
    for (const auto& [key, value] : j["texts"].items()) {
        const auto id = Decimal::parseInt(key);
        // A key that is no number, a number outside 0 to kWordCount - 1 or a value that is not
        // text costs that one entry, not the file.
        if (!id || *id < 0 || *id >= kWordCount || !value.is_string()) {
            Log::warning("localisation", file.string() + ": entry \"" + key + "\" ignored");
            continue;
        }
        // An empty text would show an empty label: it reads as missing, so English shows.
        if (value.get_ref<const std::string&>().empty()) continue;
        t[*id] = value.get<std::string>();
    }
    return t;
}

// Replaces the first "{0}", which is 3 characters long: "Level {0}" with "7" gives "Level 7". A
// text without the mark comes back unchanged and the value is dropped.
std::string Localisation::text(int wordId, std::string_view value) {
    std::string t = text(wordId);
    if (const auto at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, value);
    return t;
}

// An identifier out of range gives an empty string, while a valid one without text gives a visible
// mark such as "[12]".
std::string Localisation::text(int wordId) {
    if (wordId < 0 || wordId >= kWordCount) {
        Log::warning("localisation", "no word identifier " + std::to_string(wordId));
        return {};
    }
    const int lang = currentLanguage();
    const Table& own = table(lang);
    if (auto it = own.find(wordId); it != own.end()) return it->second;
    if (lang != kEnglish) {
        // A broken file was already logged as a whole, so its words are not reported one by one.
        if (!broken_.count(lang)) {
            std::vector<bool>& logged = fellBack_[lang];
            // The flags for a language are created at its first missing word. They keep a label
            // that is redrawn often from repeating the same line.
            if (logged.empty()) logged.assign(kWordCount, false);
            if (!logged[std::size_t(wordId)]) {
                logged[std::size_t(wordId)] = true;
                const auto file = folder_ / (std::string(kLanguages[std::size_t(lang)].code) + ".json");
                Log::warning("localisation",
                             file.string() + ": no text for word identifier " + std::to_string(wordId) + ", English shown");
            }
        }
        const Table& english = table(kEnglish);
        if (auto it = english.find(wordId); it != english.end()) return it->second;
    }
    // Also reached directly when English is the current language, since the block above is skipped
    // then. The flag is per word, whichever language was asked for.
    if (!warned_[std::size_t(wordId)]) {
        warned_[std::size_t(wordId)] = true;
        Log::warning("localisation", "no text for word identifier " + std::to_string(wordId) + " in English either");
    }
    return "[" + std::to_string(wordId) + "]";
}

} // namespace gs
