#pragma once
// The localisation package: texts by word identifier (0 to 219) in one current language out of
// thirty. The list of languages is fixed; a language's position in it is the number the game
// stores for the player's choice.
//
// Texts live in content/lang/<code>.json:
//
//   { "language": "English", "texts": { "0": "PLAY", "1": "SETTINGS", ... } }
//
// An identifier missing from a language falls back to English, then to an empty text.
//
// The package keeps its current language in the settings store itself (key "LocalisationCode",
// the language code). Before anything is stored, the first language follows the system locale
// (LANG and friends) when it is one of the thirty, else English.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct LanguageInfo {
    const char* name; // as on the language buttons: "English"
    const char* code; // file name and stored value: "en"
};

class Localisation {
public:
    static constexpr int kLanguageCount = 30;
    static constexpr int kWordCount = 220;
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

    int currentLanguage();
    const char* currentCode() { return languages()[std::size_t(currentLanguage())].code; }

    // Listeners hear applyCurrentLanguage(); label components refresh their text from it.
    int addListener(std::function<void()> listener);
    void removeListener(int id);

    // The language a first run starts in, from a locale such as "de_DE.UTF-8" ("nb" and "nn" are
    // Norwegian, "in" Indonesian); English when it is none of the thirty.
    static int languageForLocale(std::string_view locale);

private:
    using Table = std::map<int, std::string>;
    const Table& table(int position);

    std::filesystem::path folder_;
    int current_ = -1; // -1: not decided yet
    std::map<int, Table> tables_;
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 1;
    std::vector<bool> warned_;
};

} // namespace gs
