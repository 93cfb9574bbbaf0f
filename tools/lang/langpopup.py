#!/usr/bin/env python3
"""Writes content/templates/UI_LanguagesPopup.json: the language pop-up, one button per language
in the order of the stored language numbers, each named after its language in English and showing
the language's own name.

    python3 tools/lang/langpopup.py [CONTENT_DIR]

Own names must match platform/services/Localisation.cpp; tests/shell/LanguagePopupTest checks it.
"""
import json
import os
import sys

LANGUAGES = [
    ("Afrikaans", "af", "Afrikaans"), ("Arabic", "ar", "العربية"), ("Bulgarian", "bg", "Български"),
    ("Chinese", "zh", "中文"), ("Danish", "da", "Dansk"), ("Dutch", "nl", "Nederlands"),
    ("English", "en", "English"), ("French", "fr", "Français"), ("German", "de", "Deutsch"),
    ("Greek", "el", "Ελληνικά"), ("Hungarian", "hu", "Magyar"), ("Icelandic", "is", "Íslenska"),
    ("Indonesian", "id", "Bahasa Indonesia"), ("Italian", "it", "Italiano"), ("Japanese", "ja", "日本語"),
    ("Korean", "ko", "한국어"), ("Latvian", "lv", "Latviešu"), ("Lithuanian", "lt", "Lietuvių"),
    ("Norwegian", "no", "Norsk"), ("Portuguese", "pt", "Português"), ("Romanian", "ro", "Română"),
    ("Russian", "ru", "Русский"), ("Slovak", "sk", "Slovenčina"), ("Slovenian", "sl", "Slovenščina"),
    ("Spanish", "es", "Español"), ("Swedish", "sv", "Svenska"), ("Thai", "th", "ไทย"),
    ("Turkish", "tr", "Türkçe"), ("Ukrainian", "uk", "Українська"), ("Vietnamese", "vi", "Tiếng Việt"),
]

COLUMNS = 5
BUTTON = (200, 72)
STEP = (212, 82)
NORMAL = [0.16, 0.17, 0.2, 0.92]
SELECTED = [0.95, 0.62, 0.12, 1.0]


def rect(pos, size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                                 "pivot": [0.5, 0.5], "anchoredPosition": list(pos),
                                                 "sizeDelta": list(size)}}


def stretch():
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                 "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}


def text(size, font_size, color=(1, 1, 1, 1), **extra):
    fields = {"text": "", "fontSize": font_size, "color": list(color), "alignment": "MiddleCenter"}
    fields.update(extra)
    return {"type": "Text", "fields": fields}


def build():
    next_id = [10]

    def nid():
        next_id[0] += 1
        return next_id[0]

    buttons = []
    rows = (len(LANGUAGES) + COLUMNS - 1) // COLUMNS
    # The grid starts low enough for the title row to keep below the small banner's strip at
    # the top of the screen (110 units).
    top = (rows - 1) * STEP[1] / 2 - 70
    for i, (name, code, own) in enumerate(LANGUAGES):
        col, row = i % COLUMNS, i // COLUMNS
        x = (col - (COLUMNS - 1) / 2) * STEP[0]
        y = top - row * STEP[1]
        bid = nid()
        buttons.append({
            "id": bid, "name": name,
            "components": [
                rect((x, y), BUTTON),
                {"type": "Image", "fields": {"color": SELECTED if i == 0 else NORMAL}},
                {"type": "Button", "fields": {"onClick": [{"target": {"ref": 1}, "component": "ChangeLanguages",
                                                           "method": "OnButtonClick", "stringArgument": name}]}},
                {"type": "LangButtonCount", "fields": {"languageButtonCount": i, "languageNumber": i}},
            ],
            "children": [{
                "id": nid(), "name": "Label",
                # The own name is the same in every language: no word identifier, and the
                # regional glyph forms of its own language (Chinese is not drawn as Japanese).
                "components": [rect((0, 0), (BUTTON[0] - 16, BUTTON[1] - 10)),
                               text(BUTTON, 26, resizeTextForBestFit=True, resizeTextMinSize=12,
                                    resizeTextMaxSize=26, language=code, text=own)],
            }],
        })
    root = {
        "id": 1, "name": "UI_LanguagesPopup", "active": False,
        "components": [
            stretch(),
            {"type": "Image", "fields": {"color": [0, 0, 0, 0.72]}},
            {"type": "ChangeLanguages", "fields": {"allLanguageButtons": [{"ref": b["id"]} for b in buttons],
                                                   "selectedLangButton": {"ref": buttons[0]["id"]},
                                                   "langSelectedColor": SELECTED, "normalColor": NORMAL}},
            {"type": "TextLocalisation", "fields": {}},
        ],
        "children": [{
            "id": 2, "name": "Window",
            "components": [rect((0, 0), (1120, 650)), {"type": "Image", "fields": {"color": [0.07, 0.08, 0.1, 0.97]}}],
            "children": [
                {"id": 3, "name": "Title",
                 "components": [rect((0, 212), (760, 70)), text((760, 70), 42, (1, 0.85, 0.2, 1)),
                                {"type": "LocalisedLabel", "fields": {"wordId": 110}}]},
                {"id": 4, "name": "Btn_Close",
                 "components": [rect((470, 212), (150, 60)), {"type": "Image", "fields": {"color": [0.5, 0.12, 0.1, 0.95]}},
                                {"type": "Button", "fields": {"onClick": [{"target": {"ref": 1}, "component": "ChangeLanguages",
                                                                           "method": "CloseBtnClicked"}]}}],
                 "children": [{"id": 5, "name": "Label",
                               "components": [rect((0, 0), (140, 54)), text((140, 54), 24),
                                              {"type": "LocalisedLabel", "fields": {"wordId": 190}}]}]},
                {"id": 6, "name": "Buttons", "components": [rect((0, 0), (1120, 650))], "children": buttons},
            ],
        }],
    }
    return {"root": root}


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    path = os.path.join(content, "templates", "UI_LanguagesPopup.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(build(), f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    main()
