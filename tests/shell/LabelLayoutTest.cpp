// Every localised label of every scene and template, in every language, at a 16:9 and a 20:9
// screen: the text must fit its rectangle with its words whole. Scenes and templates are found on
// disk, so a new screen is checked as soon as it holds a label.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/data/Templates.h"
#include "platform/render/Screen.h"
#include "platform/services/Localisation.h"
#include "platform/services/LocalisedLabel.h"
#include "platform/services/RemoteAddresses.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/LangButtonCount.h"
#include "tests/support/ObjectPath.h"
#include "tests/support/ScratchStore.h"

namespace {

using gs::Localisation;

// Measures texts against their boxes, with one test case for each scene or template file that can
// show localised words. sourcesWithLabels() picks the files when the cases are registered; the
// test then loads the scene or mounts the template, gathers the texts to check as sites, and lays
// each one out for every screen size, language and word. Sites come from label components, from
// the language buttons' own names and from the kCodeSet table. No frame is stepped, so the test
// itself must lay out the canvases and refresh the labels before it measures.
struct Source {
    std::string kind; // "scenes" or "templates"
    std::string name;
};

// GoogleTest finds this overload by argument lookup and prints a failing case as, say, scenes/Menu
// instead of raw bytes.
void PrintTo(const Source& s, std::ostream* os) { *os << s.kind << "/" << s.name; }

// Texts the code fills from the table by word identifier rather than through a label component.
struct CodeSetWords {
    // The scene is compared with the file name without its extension; the object may be a full
    // path or just the end of one.
    const char* scene;
    const char* object;
    std::vector<int> words;
};
// A row with several words stands for one Text that shows them at different times, so each word is
// tried in the same box. A new text filled from code needs a row here, as no component gives it
// away.
const CodeSetWords kCodeSet[] = {
    {"LoadingScene", "Text_Hint", {211, 212, 213, 214, 215, 216}},
    {"LoadingScene", "txt_Loading", {12}},
    {"Theme_1", "Text_KilledCount", {220}},
    {"Theme_1", "Text_Warn", {221, 222}},
    {"Theme_1", "Text_Mission", {300}},
    {"Menu", "Text_Rank", {229}},
    {"StartUp", "ToastBox/Text", {230, 231, 233, 234, 235, 236}},
};

// Runs before any SetUp, so it reads the compiled-in content directory and not gs::Paths, which is
// not set yet.
std::vector<Source> sourcesWithLabels() {
    std::vector<Source> out;
    for (const char* kind : {"scenes", "templates"}) {
        const std::filesystem::path dir = std::filesystem::path(GS_CONTENT_DIR) / kind;
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".json") files.push_back(e.path());
        // Directory order is unspecified; sorting keeps the order of the cases the same on every
        // machine.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f);
            std::stringstream ss;
            ss << in.rdbuf();
            // A scene listed in kCodeSet is taken even if its file names no label component. The
            // table speaks of scenes only, so a template never qualifies this way.
            const bool codeSet = std::any_of(std::begin(kCodeSet), std::end(kCodeSet), [&](const CodeSetWords& c) {
                return std::string(kind) == "scenes" && f.stem() == c.scene;
            });
            // A plain search for the quoted name, without parsing the JSON. It only selects
            // candidates; the check for empty sites below catches a file that mentions the
            // component without a usable label.
            if (codeSet || ss.str().find("\"LocalisedLabel\"") != std::string::npos) out.push_back({kind, f.stem().string()});
        }
    }
    return out;
}

class LabelLayout : public ::testing::TestWithParam<Source> {
protected:
    void SetUp() override {
        gs::Log::setEcho(false);
        gs::Paths::setContentDir(GS_CONTENT_DIR);
        store_.open("labellayout", ScratchStore::DataDir::Keep);
        gs::RemoteAddresses::setBase("http://127.0.0.1:9"); // scenes that download find nothing listening
        gs::World::get().reset();
    }
    void TearDown() override {
        gs::World::get().reset();
        Localisation::instance().setCurrentLanguage(Localisation::kEnglish);
        gs::RemoteAddresses::setBase(std::nullopt);
        store_.close();
    }
    ScratchStore store_;
};

TEST_P(LabelLayout, EveryLabelFitsInEveryLanguageOnBothScreens) {
    const Source& src = GetParam();
    if (src.kind == "scenes") {
        std::string error;
        ASSERT_TRUE(gs::SceneManager::LoadSceneNow(src.name, &error)) << error;
    } else {
        // A pop-up template, mounted full-screen on a canvas as the game mounts it.
        gs::GameObject* canvas = gs::GameObject::Create("Canvas");
        canvas->AddComponent<gs::RectTransform>();
        canvas->AddComponent<gs::Canvas>();
        ASSERT_NE(gs::Templates::Instantiate(src.name, {}, {}, canvas->transform()), nullptr);
    }
    struct Site {
        gs::Ref<gs::Text> text;
        // Null for a language button's own name and for a text set by code; the measuring loop
        // uses this to decide how the text is filled.
        gs::Ref<gs::LocalisedLabel> label;
        std::string path;
        std::vector<int> codeSet;
    };
    std::vector<Site> sites;
    for (gs::GameObject* g : gs::World::get().objects()) {
        auto* label = g->GetComponent<gs::LocalisedLabel>();
        auto* text = g->GetComponent<gs::Text>();
        // The language pop-up's own names are no word of the table but must fit all the same.
        const bool ownName =
            text && g->transform()->parent() && g->transform()->parent()->gameObject()->GetComponent<LangButtonCount>();
        // A text without a canvas is left out because the scale used for measuring comes from its
        // root canvas.
        if ((label || ownName) && text && text->canvas()) sites.push_back({text, label, objectPath(g), {}});
    }
    for (const CodeSetWords& c : kCodeSet)
        if (src.name == c.scene) {
            // Most of these sit on pages that are closed when the scene opens.
            gs::GameObject* g = nullptr;
            for (gs::GameObject* o : gs::World::get().objects()) {
                const std::string p = objectPath(o);
                // The first match wins. The slash in front makes the ending match whole names:
                // "ToastBox/Text" fits "Canvas/ToastBox/Text" but not "Canvas/OldToastBox/Text".
                if (!g && (p == c.object || (p.size() > std::strlen(c.object) && p.ends_with(std::string("/") + c.object))))
                    g = o;
            }
            ASSERT_NE(g, nullptr) << src.name << " has no " << c.object;
            ASSERT_NE(g->GetComponent<gs::Text>(), nullptr) << c.object;
            sites.push_back({g->GetComponent<gs::Text>(), nullptr, objectPath(g), c.words});
        }
    ASSERT_FALSE(sites.empty()) << src.name << " names LocalisedLabel but none sits on a Text under a canvas";

    int failures = 0;
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        gs::Screen::setSize(w, h);
        // Box sizes and the scale factor follow from the screen size, so the root canvases are
        // laid out again before anything is measured at the new size.
        for (gs::GameObject* g : gs::World::get().objects())
            if (auto* c = g->GetComponent<gs::Canvas>(); c && c->isRootCanvas()) c->layout();
        for (int lang = 0; lang < Localisation::kLanguageCount; ++lang) {
            Localisation::instance().setCurrentLanguage(lang);
            for (Site& s : sites) {
                std::vector<int> words = s.codeSet;
                // A label contributes its single word. An own name gets -1, which lets the loop
                // run once and measure the text as it stands, since it does not change with the
                // language.
                if (words.empty()) words.push_back(s.label ? s.label->wordId : -1);
                for (int word : words) {
                    if (s.label)
                        s.label->Refresh();
                    else if (word >= 0)
                        s.text->text(Localisation::instance().text(word));
                    const float scale = s.text->canvas()->rootCanvas()->scaleFactor();
                    // The rectangle is in canvas units and the layout in pixels; multiplying by
                    // the scale makes them comparable.
                    const glm::vec2 size = s.text->rectTransform()->size() * scale;
                    const gs::TextLayout& lay = s.text->layoutFor(scale);
                    // Rounding plus one pixel absorbs fractions of a pixel: in a box 100.4 px wide
                    // a text of 101 px passes and one of 101.5 px fails.
                    const bool clipped = lay.width > std::round(size.x) + 1.0f || lay.height > std::round(size.y) + 1.0f;
                    // The counter rises only for a text that fails. After 40 messages it goes on
                    // counting silently, so one bad font change does not flood the log and the
                    // final check still shows the total.
                    if ((clipped || lay.brokeWords) && ++failures <= 40)
                        ADD_FAILURE() << src.name << ": " << s.path << " (word " << word << ") in "
                                      << Localisation::languages()[std::size_t(lang)].name << " at " << w << "x" << h << ": \""
                                      << s.text->text() << "\" needs " << lay.width << "x" << lay.height << " px in a " << size.x
                                      << "x" << size.y << " px box" << (lay.brokeWords ? ", a word cut between letters" : "");
                }
            }
        }
    }
    EXPECT_EQ(failures, 0) << src.name;
}

INSTANTIATE_TEST_SUITE_P(ScenesAndTemplates, LabelLayout, ::testing::ValuesIn(sourcesWithLabels()),
                         [](const ::testing::TestParamInfo<Source>& i) { return i.param.kind + "_" + i.param.name; });

} // namespace
