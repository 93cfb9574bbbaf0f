#pragma once
// Keeps a page's labels in the current language: each listed object has a Text and a
// LocalisedLabel naming its word identifier, and a refresh writes every one of them again. It
// refreshes whenever it is enabled and when the language pop-up makes a choice. Every page of
// every scene carries one (the latest enabled is `instance`), so a choice re-reads the labels of
// the page on screen at once.
//
// With `allPageTexts` empty it takes every LocalisedLabel under its own object, so a page need
// not list its labels by hand.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class TextLocalisation : public gs::Behaviour {
    GS_COMPONENT(TextLocalisation, gs::Behaviour)
public:
    inline static gs::Ref<TextLocalisation> instance;

    std::vector<gs::Ref<gs::GameObject>> allPageTexts;
    std::vector<int> mystring; // word identifiers of the last refresh, in list order

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void RefreshLanguageForAllTexts();
    // Refreshes every TextLocalisation alive (every page of every loaded scene).
    static void RefreshEverywhere();
};
