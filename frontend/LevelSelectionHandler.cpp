/*
 * Keeps the number of the level on show in _iLevelID and redraws the page from it. The arrows and
 * icon taps change that number, then call Check_LevelProperties to redraw and moveStrip to bring
 * the strip along. Start opens padlocks before the first redraw, because the redraw reads their
 * state. What is open comes from the stored unlocked count, and purchases work straight on the
 * stored coins and consumables.
 */
#include "frontend/LevelSelectionHandler.h"

#include <algorithm>

#include "frontend/LevelIcon.h"
#include "frontend/MenuHandler.h"
#include "frontend/SwipeContent.h"
#include "game/state/StaticVariables.h"
#include "platform/core/Log.h"
#include "platform/services/Localisation.h"
#include "platform/tween/Tween.h"
#include "remote/ZAROConfigs.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(LevelSelectionHandler)

void LevelSelectionHandler::Reflect(gs::TypeBuilder<LevelSelectionHandler>& t) {
    using L = LevelSelectionHandler;
    // The reward tween in Check_LevelProperties names UpdateLvlReward by string, so the name
    // registered here and the one given there have to stay the same.
    t.field("_iUnlockedLevels", &L::_iUnlockedLevels)
        .field("_iLevelID", &L::_iLevelID)
        .field("_iGranedeCount", &L::_iGranedeCount)
        .field("_iHealthCount", &L::_iHealthCount)
        .field("_iSlowMoCount", &L::_iSlowMoCount)
        .field("allLevelsObj", &L::allLevelsObj)
        .field("im_Level", &L::im_Level)
        .field("spr_LevelPictures", &L::spr_LevelPictures)
        .field("redBtn", &L::redBtn)
        .field("yellowBtn", &L::yellowBtn)
        .field("Text_MissionDetails", &L::Text_MissionDetails)
        .field("Text_LevelStatus", &L::Text_LevelStatus)
        .field("Text_LevelReward", &L::Text_LevelReward)
        .field("Text_GranedeCount", &L::Text_GranedeCount)
        .field("Text_HealthCount", &L::Text_HealthCount)
        .field("Text_SlowMoCount", &L::Text_SlowMoCount)
        .field("Btn_Next", &L::Btn_Next)
        .field("Btn_Prev", &L::Btn_Prev)
        .field("content", &L::content)
        .field("m_ConsumableType", &L::m_ConsumableType)
        .method("OnBtnClick", &L::OnBtnClick)
        .method("NextBtnCLicked", &L::NextBtnCLicked)
        .method("PrevBtnCLicked", &L::PrevBtnCLicked)
        .method("LevelIconClicked", &L::LevelIconClicked)
        .method("Check_LevelProperties", &L::Check_LevelProperties)
        .method("ShowLatestLevelUnlocked", &L::ShowLatestLevelUnlocked)
        .method("UpdateLvlReward", &L::UpdateLvlReward);
}

int LevelSelectionHandler::clampedUnlockedLevels() {
    return std::clamp(StaticVariables::m_iUnlockedLevels(), 1, StaticVariables::mi_TotalLevels);
}

// Compares the raw value with the clamped one just to log the difference; nothing is written back,
// so a bad value warns again at the next call. With 20 levels, a stored 25 reads as 20 and a
// stored 0 as 1.
int LevelSelectionHandler::unlockedLevels() {
    const int stored = StaticVariables::m_iUnlockedLevels();
    const int v = clampedUnlockedLevels();
    if (v != stored)
        gs::Log::warning("levels", "stored unlocked levels " + std::to_string(stored) + " is outside 1-" +
                                       std::to_string(StaticVariables::mi_TotalLevels) + "; reads as " + std::to_string(v));
    return v;
}

void LevelSelectionHandler::Awake() { _instance = this; }

// Another page may have taken over _instance in its own Awake by now; clearing it without the test
// would wipe that page's reference.
void LevelSelectionHandler::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}

void LevelSelectionHandler::Start() {
    _iUnlockedLevels = unlockedLevels();
    // The page opens on the newest open level: with 7 unlocked it shows level 7.
    _iLevelID = std::min(_iUnlockedLevels, 20);
    // Entry i belongs to level i + 1, so a count of 3 opens entries 0 to 2. Padlocks are taken
    // away here and not put back, so the scene has to start with them active on the icons that may
    // be locked.
    for (int i = 0; i < _iUnlockedLevels && i < int(allLevelsObj.size()); ++i) {
        if (!allLevelsObj[std::size_t(i)]) continue;
        if (auto* icon = allLevelsObj[std::size_t(i)]->GetComponent<LevelIcon>(); icon && icon->lockImg)
            icon->lockImg->SetActive(false);
    }
    // Has to follow the padlock loop: the mission text is hidden while the level's padlock is
    // active, so an earlier call would treat an open level as locked.
    Check_LevelProperties();
    // These three members hold the counts as they stood at Start; buy reads the stored values
    // afresh and updates the labels itself.
    _iGranedeCount = StaticVariables::_iGranedeCount();
    _iHealthCount = StaticVariables::_iHealthCount();
    _iSlowMoCount = StaticVariables::_iSlowMotionCount();
    if (Text_GranedeCount) Text_GranedeCount->text(std::to_string(_iGranedeCount));
    if (Text_HealthCount) Text_HealthCount->text(std::to_string(_iHealthCount));
    if (Text_SlowMoCount) Text_SlowMoCount->text(std::to_string(_iSlowMoCount));
    if (ZAROConfigs::instance)
        ZAROConfigs::instance->RunActions(ZAROConfigs::Pagetype::levelselection, 1, 0);
    else
        gs::Log::error("levels", "---- the remote configuration controller is missing");
}

// Picks the action by the button's name; a name without a branch does nothing and logs nothing.
void LevelSelectionHandler::OnBtnClick(std::string name) {
    if (name == "Btn_NextLevel") {
        NextBtnCLicked();
    } else if (name == "Btn_PrevLevel") {
        PrevBtnCLicked();
    } else if (name == "Btn_Start") {
        if (SoundManager::instance) SoundManager::instance->PlayButtonSound();
        // A locked level gets the click sound and nothing else: with 6 levels unlocked, Start on
        // level 7 returns here before the current level is overwritten.
        if (clampedUnlockedLevels() < _iLevelID) return;
        // Stored before the upgrade screen is activated, so that code running as it comes up
        // already reads the chosen level.
        StaticVariables::_iCurrentLevel(_iLevelID);
        if (MenuHandler::_instance) MenuHandler::_instance->Call_Upgrade(true);
    } else if (name == "Btn_BuyGranede") {
        buy(e_ConsumableType::Granede);
    } else if (name == "Btn_BuyHealth") {
        buy(e_ConsumableType::Health);
    } else if (name == "Btn_BuySlowMo") {
        buy(e_ConsumableType::SlowMo);
    }
}

void LevelSelectionHandler::NextBtnCLicked() {
    // At level 20 the tap is ignored altogether, with no redraw and no strip movement;
    // PrevBtnCLicked does the same at level 1.
    if (_iLevelID < 20) {
        ++_iLevelID;
        Check_LevelProperties();
        moveStrip();
    }
}

void LevelSelectionHandler::PrevBtnCLicked() {
    if (_iLevelID > 1) {
        --_iLevelID;
        Check_LevelProperties();
        moveStrip();
    }
}

// A tapped icon becomes the level shown, and the strip brings it to the centre.
void LevelSelectionHandler::LevelIconClicked(int lvlNum) {
    // Keeps _iLevelID within 1-20 whatever number the icon passes in.
    if (lvlNum < 1 || lvlNum > 20) return;
    _iLevelID = lvlNum;
    Check_LevelProperties();
    moveStrip();
}

// The strip picks the level under its centre every frame; a step or a tap moves the strip to
// the new level so that the two agree.
void LevelSelectionHandler::moveStrip() {
    // Without content, or without a SwipeContent on it, the page still changes level and just the
    // strip stays where it is.
    if (SwipeContent* strip = content ? content->GetComponent<SwipeContent>() : nullptr) strip->MoveToLevel(_iLevelID);
}

void LevelSelectionHandler::UpdateLvlReward(int value) {
    if (Text_LevelReward) Text_LevelReward->text(std::to_string(value));
}

// Redraws everything that depends on _iLevelID. As it runs every frame, it reads the count through
// clampedUnlockedLevels, which does not log; unlockedLevels would repeat its warning each frame
// for a bad stored value.
void LevelSelectionHandler::Check_LevelProperties() {
    const int n = _iLevelID;
    if (Text_MissionDetails) {
        // The arrows, taps and Start keep the number at 1 or more, so 0 can come just from code
        // that sets the public field itself.
        if (n == 0) {
            Text_MissionDetails->gameObject()->SetActive(false);
        } else {
            bool locked = false;
            // An icon or padlock that is not set counts as open here, so the mission number is
            // shown.
            if (n >= 1 && n <= int(allLevelsObj.size()) && allLevelsObj[std::size_t(n - 1)])
                if (auto* icon = allLevelsObj[std::size_t(n - 1)]->GetComponent<LevelIcon>(); icon && icon->lockImg)
                    locked = icon->lockImg->activeInHierarchy();
            Text_MissionDetails->gameObject()->SetActive(!locked);
            if (!locked) Text_MissionDetails->text(" " + std::to_string(n));
        }
    }
    // Start and end values are equal, so the figure does not count up: level 3 shows 3 * 215 = 645
    // throughout the half second.
    if (Text_LevelReward)
        gs::Tween::ValueTo(Text_LevelReward->gameObject(), n * kRewardPerLevel, n * kRewardPerLevel,
                           {.time = 0.5f, .onupdate = "UpdateLvlReward", .onupdatetarget = gameObject()});
    if (Btn_Prev) Btn_Prev->interactable(n > 1);
    if (Btn_Next) Btn_Next->interactable(n < 20);
    // The picture follows the shown level (set only when it changes: the strip refreshes every frame).
    if (im_Level && n >= 1 && n <= int(spr_LevelPictures.size()) && lastPicture_ != n) {
        im_Level->sprite(spr_LevelPictures[std::size_t(n - 1)]);
        // Starts at -1, which matches no level, so the first refresh sets a picture. A level
        // beyond the end of the list keeps the previous picture and leaves this value alone.
        lastPicture_ = n;
    }
    auto& loc = gs::Localisation::instance();
    // The button's image is looked up on the caption's direct parent; putting another object
    // between the two in the scene would stop the button from changing its sprite.
    gs::Image* btnImage = Text_LevelStatus && Text_LevelStatus->transform()->parent()
                              ? Text_LevelStatus->transform()->parent()->gameObject()->GetComponent<gs::Image>()
                              : nullptr;
    // The padlocks, the caption and Start read the same count: level 1 is always open.
    if (clampedUnlockedLevels() < n) {
        if (Text_LevelStatus) Text_LevelStatus->text(loc.text(172)); // LOCKED
        if (btnImage) btnImage->sprite(redBtn);
        if (im_Level) im_Level->color({1.f, 1.f, 1.f, 0.5f});
    } else {
        if (Text_LevelStatus) Text_LevelStatus->text(loc.text(194)); // START
        if (btnImage) btnImage->sprite(yellowBtn);
        // One image serves all levels, so full opacity has to be set again after a locked level
        // has dimmed it to half.
        if (im_Level) im_Level->color({1.f, 1.f, 1.f, 1.f});
    }
}

void LevelSelectionHandler::ShowLatestLevelUnlocked() {
    if (!content) return;
    const int u = unlockedLevels();
    for (int i = 0; i < u; ++i)
        gs::Tween::MoveBy(content.get(), {-255.f * float(i), 0.f, 0.f}, {.time = 0.4f, .easetype = gs::EaseType::linear});
}

// Buys one consumable. Both refusals, too few coins and a full count, come before the first write,
// so a refused purchase changes nothing and shows nothing. With 2500 coins and 2 health kits, one
// more costs 1500 and leaves 1000 coins and 3 kits.
void LevelSelectionHandler::buy(e_ConsumableType kind) {
    int price = 0;
    int toastWord = 0; // "1 Granede Added Successfully...", "1 Health kit ...", "1 Slow motion ..."
    switch (kind) {
        case e_ConsumableType::Granede: price = kGrenadePrice, toastWord = 233; break;
        case e_ConsumableType::Health: price = kHealthPrice, toastWord = 234; break;
        case e_ConsumableType::SlowMo: price = kSlowMoPrice, toastWord = 235; break;
    }
    // The stored values use one overloaded name for reading and writing; the types of these two
    // pointers select which overload is taken.
    int (*get)() = nullptr;
    void (*set)(int) = nullptr;
    gs::Text* label = nullptr;
    // A new kind needs a case in this switch as well as in the one above, since get and set are
    // called below without a null test.
    switch (kind) {
        case e_ConsumableType::Granede:
            get = StaticVariables::_iGranedeCount, set = StaticVariables::_iGranedeCount, label = Text_GranedeCount.get();
            break;
        case e_ConsumableType::Health:
            get = StaticVariables::_iHealthCount, set = StaticVariables::_iHealthCount, label = Text_HealthCount.get();
            break;
        case e_ConsumableType::SlowMo:
            get = StaticVariables::_iSlowMotionCount, set = StaticVariables::_iSlowMotionCount, label = Text_SlowMoCount.get();
            break;
    }
    const int coins = StaticVariables::_iTotalCoins();
    // Coins equal to the price are enough: 1000 coins buy a grenade and leave 0, while 999 return
    // here.
    if (coins < price) return;
    // A count already at its largest cannot take one more: the coins stay.
    const int count = StaticVariables::SaturatingAdd(get(), 1);
    if (count == get()) return;
    StaticVariables::_iTotalCoins(coins - price);
    set(count);
    if (label) label->text(std::to_string(count));
    // The purchase is already stored at this point, so a missing controller costs the player the
    // message and not the item.
    if (ZAROConfigs::instance)
        ZAROConfigs::instance->ShowToast(gs::Localisation::instance().text(toastWord));
    else
        gs::Log::error("levels", "---- the remote configuration controller is missing");
}
