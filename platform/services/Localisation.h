#pragma once
// The localisation package: texts by word identifier (0 to 219) in one current language out of
// thirty. The list of languages is fixed; a language's position in it is the number the game
// stores for the player's choice.
//
// Texts live in content/lang/<code>.json:
//
//   { "language": "English", "texts": { "0": "PLAY", "1": "SETTINGS", ... } }
//
// An identifier missing from a language, or with an empty text, falls back to English, logged once
// per file and identifier; a file that cannot be read or is not a table is logged once and reads
// as all English. English itself lacking a text shows the identifier in brackets ("[57]") rather
// than an empty label.
//
// The package keeps its current language in the settings store itself (key "LocalisationCode",
// the language code). Before anything is stored, the first language is the system's preferred
// one (LANGUAGE's list, then LC_ALL, LC_MESSAGES, LANG) when it is one of the thirty, else
// English.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct LanguageInfo {
    const char* name;    // as on the language buttons: "English"
    const char* code;    // file name and stored value: "en"
    const char* ownName; // the language's name for itself, as its button shows it: "Deutsch"
};

class Localisation {
public:
    static constexpr int kLanguageCount = 30;
    // Word identifiers run from 0 to kWordCount - 1; content/lang/README.md says which are used.
    static constexpr int kWordCount = 400;
    static constexpr int kEnglish = 6;
    static constexpr std::string_view kStoreKey = "LocalisationCode";

    static const std::array<LanguageInfo, kLanguageCount>& languages();
    // Position of a language by name ("German") or code ("de"); -1 when it is not in the list.
    static int find(std::string_view nameOrCode);

    // The package for the game: texts from Paths::contentDir()/lang.
    static Localisation& instance();
    explicit Localisation(std::filesystem::path folder);

    // Makes the language at `position` current, without storing it or refreshing labels.
    // A position outside the list is ignored (and logged).
    void setCurrentLanguage(int position);
    // Stores the current language and tells every listener (label components) to refresh.
    void applyCurrentLanguage();
    // Text of a word identifier in the current language.
    std::string text(int wordId);
    // The same with "{0}" replaced by `value`: word order differs between languages, so a
    // sentence around a number carries its place ("{0} Coins added Successfully.").
    std::string text(int wordId, std::string_view value);

    int currentLanguage();
    const char* currentCode() { return languages()[std::size_t(currentLanguage())].code; }

    // Listeners hear applyCurrentLanguage(); label components refresh their text from it.
    int addListener(std::function<void()> listener);
    void removeListener(int id);

    // The language a first run starts in, from a locale such as "de_DE.UTF-8" ("nb" and "nn" are
    // Norwegian, "in" Indonesian); English when it is none of the thirty.
    static int languageForLocale(std::string_view locale);
    // The first of a preference list ("de:en", the LANGUAGE variable's form) that is one of the
    // thirty; -1 when none is.
    static int languageForPreferences(std::string_view list);
    // The system's preferred language from the environment, English when it names none of ours.
    static int systemLanguage();

private:
    using Table = std::map<int, std::string>;
    const Table& table(int position);

    std::filesystem::path folder_;
    int current_ = -1; // -1: not decided yet
    std::map<int, Table> tables_;
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 1;
    std::vector<bool> warned_;                  // English lacking a word, per word
    std::map<int, std::vector<bool>> fellBack_; // per language, per word: logged once
    std::set<int> broken_;                      // languages whose file could not be used
};

} // namespace gs
