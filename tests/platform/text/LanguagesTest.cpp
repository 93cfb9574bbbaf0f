// Every language of the language screen renders with real glyphs from its script's face. The
// test also leaves a picture of all thirty in the temporary folder for a person to look at
// ("gs_text_languages.png", or the path in GS_TEXT_SHEET).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextBitmap.h"
#include "platform/text/TextShaper.h"

namespace gs {
namespace {

struct Sample {
    const char* language; // as the language screen names it
    const char* text;     // the language's own name, "play", and a word or two more
    FontId face;          // the face its letters come from
};

// The position in this table is also the position in the picture: the first fifteen fill the left
// column, the rest the right one. The Latin face serves the Greek and Cyrillic rows as well.
const Sample kSamples[] = {
    {"Afrikaans", "Afrikaans \u2013 Speel, Instellings", FontId::Latin},
    {"Arabic", "\u0627\u0644\u0639\u0631\u0628\u064A\u0629 \u2013 \u0627\u0644\u0639\u0628 75%", FontId::Arabic},
    {"Bulgarian", "\u0411\u044A\u043B\u0433\u0430\u0440\u0441\u043A\u0438 \u2013 \u0418\u0433\u0440\u0430\u0439", FontId::Latin},
    {"Chinese", "\u4E2D\u6587 \u2013 \u5F00\u59CB\u6E38\u620F\uFF0C\u8BBE\u7F6E", FontId::CjkSimplifiedChinese},
    {"Danish", "Dansk \u2013 Spil, Indstillinger", FontId::Latin},
    {"Dutch", "Nederlands \u2013 Spelen, Instellingen", FontId::Latin},
    {"English", "English \u2013 Play, Settings", FontId::Latin},
    {"French", "Fran\u00E7ais \u2013 Jouer, Param\u00E8tres", FontId::Latin},
    {"German", "Deutsch \u2013 Spielen, Einstellungen, Gr\u00F6\u00DFe", FontId::Latin},
    {"Greek", "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \u2013 \u03A0\u03B1\u03AF\u03BE\u03B5", FontId::Latin},
    {"Hungarian", "Magyar \u2013 J\u00E1t\u00E9k, Be\u00E1ll\u00EDt\u00E1sok, \u0151\u0171", FontId::Latin},
    {"Icelandic", "\u00CDslenska \u2013 Spila, Stillingar, \u00FE\u00F0", FontId::Latin},
    {"Indonesian", "Bahasa Indonesia \u2013 Main, Pengaturan", FontId::Latin},
    {"Italian", "Italiano \u2013 Gioca, Impostazioni", FontId::Latin},
    {"Japanese", "\u65E5\u672C\u8A9E \u2013 \u30D7\u30EC\u30A4\u3001\u8A2D\u5B9A", FontId::CjkJapanese},
    {"Korean", "\uD55C\uAD6D\uC5B4 \u2013 \uD50C\uB808\uC774, \uC124\uC815", FontId::CjkKorean},
    {"Latvian", "Latvie\u0161u \u2013 Sp\u0113l\u0113t, Iestat\u012Bjumi", FontId::Latin},
    {"Lithuanian", "Lietuvi\u0173 \u2013 \u017Daisti, Nustatymai", FontId::Latin},
    {"Norwegian", "Norsk \u2013 Spill, Innstillinger, \u00E6\u00F8\u00E5", FontId::Latin},
    {"Portuguese", "Portugu\u00EAs \u2013 Jogar, Configura\u00E7\u00F5es", FontId::Latin},
    {"Romanian", "Rom\u00E2n\u0103 \u2013 Joac\u0103, Set\u0103ri, \u0219\u021B", FontId::Latin},
    {"Russian", "\u0420\u0443\u0441\u0441\u043A\u0438\u0439 \u2013 \u0418\u0433\u0440\u0430\u0442\u044C", FontId::Latin},
    {"Slovak", "Sloven\u010Dina \u2013 Hra\u0165, Nastavenia", FontId::Latin},
    {"Slovenian", "Sloven\u0161\u010Dina \u2013 Igraj, Nastavitve", FontId::Latin},
    {"Spanish", "Espa\u00F1ol \u2013 Jugar, Configuraci\u00F3n", FontId::Latin},
    {"Swedish", "Svenska \u2013 Spela, Inst\u00E4llningar", FontId::Latin},
    {"Thai", "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \u2013 \u0E40\u0E25\u0E48\u0E19\u0E17\u0E35\u0E48\u0E19\u0E35\u0E48",
     FontId::Thai},
    {"Turkish", "T\u00FCrk\u00E7e \u2013 Oyna, Ayarlar, \u0131\u0130\u015F\u011F", FontId::Latin},
    {"Ukrainian", "\u0423\u043A\u0440\u0430\u0457\u043D\u0441\u044C\u043A\u0430 \u2013 \u0413\u0440\u0430\u0442\u0438",
     FontId::Latin},
    {"Vietnamese", "Ti\u1EBFng Vi\u1EC7t \u2013 Ch\u01A1i, C\u00E0i \u0111\u1EB7t", FontId::Latin},
};

TEST(Languages, AllThirtyDrawWithTheirScriptsFace) {
    // The grid below has two columns of fifteen rows. A 31st sample would get column 30 / 15 = 2
    // and be placed beyond the right edge of the sheet.
    static_assert(std::size(kSamples) == 30);
    FontLibrary fonts;
    GlyphAtlas atlas;
    // Built from the two objects above, so it is declared after them and destroyed before them.
    TextShaper shaper(fonts, atlas);

    const int rowHeight = 40, columnWidth = 520;
    TextBitmap sheet(2 * columnWidth, 15 * rowHeight, {24, 24, 28, 255});
    for (std::size_t i = 0; i < std::size(kSamples); ++i) {
        const Sample& s = kSamples[i];
        SCOPED_TRACE(s.language);
        TextStyle style;
        style.fontSize = 24;
        // Chinese and Japanese share ideographs, so the characters alone do not settle the face;
        // the language name has to reach the shaper.
        style.language = s.language;
        // 504 pixels, which leaves a margin of 8 on both sides together with the offset of 8 used
        // when drawing.
        style.boxWidth = static_cast<float>(columnWidth - 16);
        style.boxHeight = static_cast<float>(rowHeight);
        style.vAlign = TextVAlign::Middle;
        style.hAlign = s.face == FontId::Arabic ? TextHAlign::Right : TextHAlign::Left;
        // Neighbours differ in colour both down and across, because samples side by side are 15
        // apart: 0 is yellowish and 15 is white.
        style.color = i % 2 ? TextColor{255, 255, 255, 255} : TextColor{255, 220, 140, 255};
        const TextLayout l = shaper.layout(s.text, style);
        // A second line would mean that the sample does not fit 504 pixels at size 24, and the
        // rows are only 40 pixels high.
        EXPECT_EQ(l.lines.size(), 1u);
        bool sawScriptFace = false;
        for (const TextQuad& q : l.quads) {
            // A placeholder stands where no face supplied the character. The cluster is a byte
            // offset into the sample, which leads to the character at fault.
            EXPECT_NE(q.face, FontId::Placeholder) << "byte " << q.cluster;
            // One glyph from the expected face is enough, since a sample may borrow others: the
            // Arabic row holds a percent sign, which its own face lacks.
            sawScriptFace = sawScriptFace || q.face == s.face;
        }
        EXPECT_TRUE(sawScriptFace);
        // Sample 17 lands in column 1, row 2, at x = 528 and y = 80. The atlas must be the one the
        // shaper filled, as the quads refer to glyphs stored there.
        sheet.draw(l, atlas, static_cast<int>(i / 15) * columnWidth + 8, static_cast<int>(i % 15) * rowHeight);
    }

    const char* env = std::getenv("GS_TEXT_SHEET");
    // An empty variable counts as unset, and the null test comes first so that a missing one is
    // not dereferenced.
    const std::filesystem::path path =
        env && *env ? std::filesystem::path(env) : std::filesystem::path(::testing::TempDir()) / "gs_text_languages.png";
    // A picture that cannot be written fails the test, so a path given from outside has to be
    // writable.
    EXPECT_TRUE(sheet.writePng(path));
}

} // namespace
} // namespace gs
