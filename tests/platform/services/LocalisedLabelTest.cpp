/*
 * Checks that a LocalisedLabel fills the Text beside it and keeps it in step with the shared
 * Localisation. Labels take their text when they become active and again when a language is
 * applied; setting the language alone does not touch them. Right-to-left languages also mirror the
 * alignment that the scene gave the Text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/Localisation.h"
#include "platform/services/LocalisedLabel.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "tests/support/ScratchStore.h"

namespace gs {
namespace {

// The world and Localisation::instance() outlive a single test, so both are put back before and
// after each one. Otherwise labels or a language left by one test would change the next.
class LocalisedLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = store_.open("label", ScratchStore::DataDir::Keep);
        World::get().reset();
        Localisation::instance().setCurrentLanguage(Localisation::kEnglish);
    }
    void TearDown() override {
        World::get().reset();
        Localisation::instance().setCurrentLanguage(Localisation::kEnglish);
        store_.close();
    }
    ScratchStore store_;

    // A label for `wordId`, built inactive as a scene would be, then switched on.
    Text* label(int wordId) {
        GameObject* g = GameObject::Create("Label" + std::to_string(wordId));
        // Held inactive while it is put together, so wordId is set before the label first becomes
        // active and looks up its text.
        g->SetActive(false);
        Text* t = g->AddComponent<Text>();
        g->AddComponent<LocalisedLabel>()->wordId = wordId;
        g->SetActive(true);
        return t;
    }

    std::filesystem::path dir_;
};

TEST_F(LocalisedLabelTest, LabelsFollowTheAppliedLanguage) {
    Text* play = label(0);
    Text* loading = label(12);
    EXPECT_EQ(play->text(), "PLAY");
    EXPECT_EQ(loading->text(), "LOADING...");

    Localisation::instance().setCurrentLanguage(8);
    EXPECT_EQ(play->text(), "PLAY"); // not refreshed until the language is applied
    Localisation::instance().applyCurrentLanguage();
    EXPECT_EQ(play->text(), Localisation::instance().text(0));
    EXPECT_EQ(loading->text(), Localisation::instance().text(12));
    // Makes sure that the German text really differs; without this the test could pass with
    // nothing translated.
    EXPECT_NE(play->text(), "PLAY");
}

// Left and right swap under Arabic, the vertical part stays, and centred text is not moved.
TEST_F(LocalisedLabelTest, RightToLeftPagesAlignTheirLabelsToTheRight) {
    const struct Case {
        TextAnchor scene, arabic;
    } cases[] = {{TextAnchor::MiddleLeft, TextAnchor::MiddleRight},
                 {TextAnchor::UpperRight, TextAnchor::UpperLeft},
                 {TextAnchor::LowerLeft, TextAnchor::LowerRight},
                 {TextAnchor::MiddleCenter, TextAnchor::MiddleCenter}};
    const int arabic = Localisation::find("ar");
    ASSERT_GE(arabic, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.scene));
        GameObject* g = GameObject::Create("Stat");
        g->SetActive(false);
        Text* t = g->AddComponent<Text>();
        t->alignment = c.scene;
        g->AddComponent<LocalisedLabel>()->wordId = 196;
        g->SetActive(true);
        // Built under English, so the scene's alignment must be untouched.
        EXPECT_EQ(t->alignment, c.scene);
        Localisation::instance().setCurrentLanguage(arabic);
        Localisation::instance().applyCurrentLanguage();
        EXPECT_EQ(t->alignment, c.arabic);
        Localisation::instance().setCurrentLanguage(8);
        Localisation::instance().applyCurrentLanguage();
        // The mirrored value must not replace the scene's own: MiddleLeft goes to MiddleRight and
        // has to come back to MiddleLeft.
        EXPECT_EQ(t->alignment, c.scene) << "back to a left-to-right language";
        // The next case builds its label under English again. No apply is needed, since a new
        // label reads the current language when it is switched on.
        Localisation::instance().setCurrentLanguage(Localisation::kEnglish);
        World::get().Destroy(g);
    }
}

TEST_F(LocalisedLabelTest, InactiveLabelsCatchUpWhenShownAgain) {
    Text* play = label(0);
    play->gameObject()->SetActive(false);
    Localisation::instance().setCurrentLanguage(8);
    Localisation::instance().applyCurrentLanguage();
    // An inactive label is passed over when the language is applied and keeps its old text until
    // it is switched on.
    EXPECT_EQ(play->text(), "PLAY");
    play->gameObject()->SetActive(true);
    EXPECT_EQ(play->text(), Localisation::instance().text(0));
    EXPECT_NE(play->text(), "PLAY");
}

TEST_F(LocalisedLabelTest, DestroyedLabelsAreForgotten) {
    Text* play = label(0);
    // Destroys the object at once rather than later, so it is already gone when the language is
    // applied. The test passes if that call returns normally.
    World::get().DestroyImmediate(play->gameObject());
    Localisation::instance().setCurrentLanguage(8);
    Localisation::instance().applyCurrentLanguage(); // must not reach the destroyed label
    SUCCEED();
}

} // namespace
} // namespace gs
