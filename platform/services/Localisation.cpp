#include "platform/services/Localisation.h"

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/io/Decimal.h"
#include "platform/io/FileRead.h"
#include "platform/store/Prefs.h"
#include "platform/ui/TextEngine.h"

namespace gs {
namespace {

constexpr std::array<LanguageInfo, Localisation::kLanguageCount> kLanguages = {{
    {"Afrikaans", "af"}, {"Arabic", "ar"},     {"Bulgarian", "bg"},  {"Chinese", "zh"},    {"Danish", "da"},
    {"Dutch", "nl"},     {"English", "en"},    {"French", "fr"},     {"German", "de"},     {"Greek", "el"},
    {"Hungarian", "hu"}, {"Icelandic", "is"},  {"Indonesian", "id"}, {"Italian", "it"},    {"Japanese", "ja"},
    {"Korean", "ko"},    {"Latvian", "lv"},    {"Lithuanian", "lt"}, {"Norwegian", "no"},  {"Portuguese", "pt"},
    {"Romanian", "ro"},  {"Russian", "ru"},    {"Slovak", "sk"},     {"Slovenian", "sl"},  {"Spanish", "es"},
    {"Swedish", "sv"},   {"Thai", "th"},       {"Turkish", "tr"},    {"Ukrainian", "uk"},  {"Vietnamese", "vi"},
}};

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

} // namespace

const std::array<LanguageInfo, Localisation::kLanguageCount>& Localisation::languages() { return kLanguages; }

int Localisation::find(std::string_view nameOrCode) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (nameOrCode == kLanguages[std::size_t(i)].name || nameOrCode == kLanguages[std::size_t(i)].code) return i;
    return -1;
}

int Localisation::languageForLocale(std::string_view locale) {
    std::string code = lowerAscii(locale.substr(0, locale.find_first_of("_.@-")));
    if (code == "nb" || code == "nn") code = "no";
    if (code == "in") code = "id";
    const int found = code.size() == 2 ? find(code) : -1;
    return found >= 0 ? found : kEnglish;
}

Localisation& Localisation::instance() {
    static std::unique_ptr<Localisation> shared;
    if (!shared) shared = std::make_unique<Localisation>(Paths::contentDir() / "lang");
    return *shared;
}

Localisation::Localisation(std::filesystem::path folder) : folder_(std::move(folder)), warned_(kWordCount, false) {}

int Localisation::currentLanguage() {
    if (current_ >= 0) return current_;
    const std::string stored = Prefs::GetString(kStoreKey, "");
    current_ = find(stored);
    if (current_ < 0) {
        const char* locale = nullptr;
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
            if (const char* v = std::getenv(var); v && *v) {
                locale = v;
                break;
            }
        current_ = languageForLocale(locale ? locale : "");
    }
    TextEngine::setLanguage(kLanguages[std::size_t(current_)].code);
    return current_;
}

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
    Prefs::SetString(kStoreKey, currentCode());
    // Listeners may add or remove listeners while they refresh.
    std::vector<int> ids;
    for (const auto& [id, fn] : listeners_) ids.push_back(id);
    for (int id : ids) {
        auto it = listeners_.find(id);
        if (it != listeners_.end() && it->second) {
            auto fn = it->second;
            fn();
        }
    }
}

int Localisation::addListener(std::function<void()> listener) {
    const int id = nextListener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void Localisation::removeListener(int id) { listeners_.erase(id); }

const Localisation::Table& Localisation::table(int position) {
    auto found = tables_.find(position);
    if (found != tables_.end()) return found->second;
    Table& t = tables_[position];
    const auto file = folder_ / (std::string(kLanguages[std::size_t(position)].code) + ".json");
    std::string text;
    if (readWholeFile(file, 1u << 20, text) != FileRead::Ok) {
        if (position == kEnglish || std::filesystem::exists(file))
            Log::error("localisation", "cannot read " + file.string());
        return t;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("texts") || !j["texts"].is_object()) {
        Log::error("localisation", file.string() + " is not a text table");
        return t;
    }
    for (const auto& [key, value] : j["texts"].items()) {
        const auto id = Decimal::parseInt(key);
        if (!id || *id < 0 || *id >= kWordCount || !value.is_string()) {
            Log::warning("localisation", file.filename().string() + ": entry \"" + key + "\" ignored");
            continue;
        }
        t[*id] = value.get<std::string>();
    }
    return t;
}

std::string Localisation::text(int wordId) {
    if (wordId < 0 || wordId >= kWordCount) {
        Log::warning("localisation", "no word identifier " + std::to_string(wordId));
        return {};
    }
    const int lang = currentLanguage();
    for (int position : {lang, kEnglish}) {
        const Table& t = table(position);
        if (auto it = t.find(wordId); it != t.end()) return it->second;
    }
    if (!warned_[std::size_t(wordId)]) {
        warned_[std::size_t(wordId)] = true;
        Log::warning("localisation", "no text for word identifier " + std::to_string(wordId));
    }
    return {};
}

} // namespace gs
