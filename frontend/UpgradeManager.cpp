/*
 * Runs the weapon shop, where one weapon at a time is shown as a turning model with its stats and
 * price, and can be bought, unlocked by videos or taken into a level. Awake fills the parallel
 * lists and display models that Start and the later calls index. The shared state is mi_UpgradeID,
 * counted from 1: the buttons change it and call Dispaly_Gun, which ends in showWeapon and
 * Check_GunAvailability. Ownership is not cached but read from the stored string through
 * isUnlocked and written through unlock, so the buttons must be refreshed after each change.
 * LoadLevel stores the weapon on display and starts the loading scene.
 */
#include "frontend/UpgradeManager.h"

#include <cmath>

#include <algorithm>
#include <glm/common.hpp>

#include "ads/WatchVideoToUnlock.h"
#include "frontend/MenuHandler.h"
#include "game/state/StaticVariables.h"
#include "game/state/WeaponCatalogue.h"
#include "platform/art/GeneratedModel.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Renderer.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "remote/ZAROConfigs.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(UpgradeManager)

void UpgradeManager::Reflect(gs::TypeBuilder<UpgradeManager>& t) {
    using U = UpgradeManager;
    // Whatever refers to a member by name depends on these strings, odd spellings included, so a
    // member renamed in C++ should keep its string here.
    t.field("mi_UpgradeID", &U::mi_UpgradeID)
        .field("_gMainObj", &U::_gMainObj)
        .field("_gUpgradeObjs", &U::_gUpgradeObjs)
        .field("ms_UpgradeNames", &U::ms_UpgradeNames)
        .field("mf_Rifle", &U::mf_Rifle)
        .field("mf_Accuracy", &U::mf_Accuracy)
        .field("mf_FireRate", &U::mf_FireRate)
        .field("mf_Damage", &U::mf_Damage)
        .field("mf_Stability", &U::mf_Stability)
        .field("mi_UpgradeCost", &U::mi_UpgradeCost)
        .field("im_gunStatus", &U::im_gunStatus)
        .field("Text_UpgradeName", &U::Text_UpgradeName)
        .field("im_Rifle", &U::im_Rifle)
        .field("im_Accuracy", &U::im_Accuracy)
        .field("im_FireRate", &U::im_FireRate)
        .field("im_Damage", &U::im_Damage)
        .field("im_Statbility", &U::im_Statbility)
        .field("im_BuyImageStatus", &U::im_BuyImageStatus)
        .field("spr_Gold", &U::spr_Gold)
        .field("spr_Cash", &U::spr_Cash)
        .field("spr_StatusOn", &U::spr_StatusOn)
        .field("spr_StatusOff", &U::spr_StatusOff)
        .field("mg_BtnPlay", &U::mg_BtnPlay)
        .field("mg_BtnBuy", &U::mg_BtnBuy)
        .field("Text_UpgradeCost", &U::Text_UpgradeCost)
        .field("mg_BtnFBShare", &U::mg_BtnFBShare)
        .field("mg_UnlockedGunUI", &U::mg_UnlockedGunUI)
        .field("mg_DoublePistolUI", &U::mg_DoublePistolUI)
        .field("ak47Popup_closeBtn", &U::ak47Popup_closeBtn)
        .field("mg_FlammerUI", &U::mg_FlammerUI)
        .field("getItemsPopup", &U::getItemsPopup)
        .field("myCount", &U::myCount)
        .field("mg_WatchToUnlock", &U::mg_WatchToUnlock)
        .field("turnSpeed", &U::turnSpeed)
        .method("OnBtnClick", &U::OnBtnClick)
        .method("Btn_GunSelect", &U::Btn_GunSelect)
        .method("SelectGun", &U::SelectGun)
        .method("Dispaly_Gun", &U::Dispaly_Gun)
        .method("Check_GunAvailability", &U::Check_GunAvailability)
        .method("LoadLevel", &U::LoadLevel)
        .method("OpenGiftsPopup", &U::OpenGiftsPopup)
        .method("ShowAk47CloseBtn", &U::ShowAk47CloseBtn)
        .method("displayRoutine", &U::displayRoutine);
}

namespace {
void popupSound() {
    if (SoundManager::instance) SoundManager::instance->PlayPopupSound();
}
// Centres the model on its pivot and scales it so that its longest side fills the display, but
// no more than its turn and its height leave inside the window: a compact, tall model (the twin
// pistols side by side) sized by its longest side alone swept out of the window and over the
// weapon's name as it turned.
void fitToDisplay(gs::GameObject* pivot, gs::GameObject* model) {
    // The first renderer's box is taken as it is and the others are merged into it, so the result
    // covers the renderers and nothing else.
    bool any = false;
    gs::Bounds b;
    for (gs::Renderer* r : model->GetComponentsInChildren<gs::Renderer>(true)) {
        if (!any)
            b = r->bounds(), any = true;
        else
            b.Encapsulate(r->bounds());
    }
    // A model without renderers has no size to fit and keeps its scale and place.
    if (!any) return;
    const glm::vec3 size = b.size();
    const float longest = std::max({size.x, size.y, size.z, 0.01f});
    const float turnRadius = std::max(std::hypot(size.x, size.z) * 0.5f, 0.01f); // the pivot turns about y
    // The tightest of the three limits wins. A box 0.3 wide, 0.6 high and 0.4 deep gives 0.8 / 0.6
    // = 1.33 for its longest side, 0.5 / 0.25 = 2 for its turn and 0.18 / 0.3 = 0.6 for its
    // height, so it is scaled by 0.6. The 0.01 floors keep a flat or empty box from dividing by
    // zero.
    const float scale = std::min({UpgradeManager::kDisplaySize / longest, UpgradeManager::kDisplayTurnRadius / turnRadius,
                                  UpgradeManager::kDisplayHalfHeight / std::max(size.y * 0.5f, 0.01f)});
    // The offset is measured in world space but taken off a local position, so the pivot must
    // still be unturned and unscaled when this runs. It also counts on the model's origin lying on
    // the pivot: an offset of 0.2 then shrinks to 0.1 at scale 0.5, and that is what the move
    // takes away.
    const glm::vec3 centre = b.center - pivot->transform()->position();
    model->transform()->localScale(model->transform()->localScale() * scale);
    model->transform()->localPosition(model->transform()->localPosition() - centre * scale);
}

// The darkest colours of a display model raised toward a floor, hue kept and the order of
// brightness between guns kept: a near-black gun on the display's backdrop was a shadow with no
// shape. Only the display's own copies of the materials change; the gun in hand keeps its look.
void raiseDarkColours(gs::GameObject* model) {
    for (gs::Renderer* r : model->GetComponentsInChildren<gs::Renderer>(true)) {
        for (const auto& m : r->sharedMaterials()) {
            if (!m) continue;
            const glm::vec4 c = m->color();
            const float luma = UpgradeManager::luminance(glm::vec3(c));
            const float raised = UpgradeManager::displayLuminance(luma);
            if (raised <= luma) continue;
            // One factor for all three channels keeps their ratios, and so the hue. Near black
            // there is no hue to keep and the division would blow up, so the colour becomes a
            // plain grey of the raised luminance.
            const glm::vec3 rgb = luma > 1e-4f ? glm::vec3(c) * (raised / luma) : glm::vec3(raised);
            // A saturated colour can pass 1 when scaled: pure blue has luminance 0.0722, is raised
            // to about 0.199, and its blue channel would become 2.76. Alpha is left alone.
            m->color(glm::vec4(glm::min(rgb, glm::vec3(1.0f)), c.a));
        }
    }
}

// Only the panel's first child grows from nothing; the panel itself keeps its size. The order of
// the children therefore decides what is animated, and the panel should already be active.
void popIn(gs::GameObject* panel) {
    if (!panel || panel->transform()->children().empty()) return;
    gs::GameObject* box = panel->transform()->children().front()->gameObject();
    gs::Tween::ScaleFrom(box, glm::vec3(0.f), {.time = 0.5f, .easetype = gs::EaseType::easeOutBack});
}
} // namespace

// Works on a copy and does not write the corrected text back. A stored "01x" reads as "11"
// followed by eighteen zeros: the x counts as locked, the missing places are filled, and the first
// weapon is forced open.
std::string UpgradeManager::unlockedWeapons() {
    const std::string stored = StaticVariables::strUnlockedWeapons();
    std::string s = stored;
    s.resize(std::size_t(WeaponCatalogue::kMaxWeapons), '0');
    for (char& c : s)
        if (c != '1') c = '0';
    // The starting weapon is always the player's.
    s[0] = '1';
    if (s != stored)
        gs::Log::warning("shop", "stored unlocked weapons \"" + stored.substr(0, 40) +
                                     "\" is not 20 characters of 0 and 1; reads as " + s);
    return s;
}

// Weapon id sits at character id - 1, and an id outside the catalogue's range is ignored. With "1"
// stored, unlocking weapon 4 fills the text to "1000" and then writes "1001". Unlocking a weapon
// twice changes nothing.
void UpgradeManager::unlock(int id) {
    if (id < 1 || id > WeaponCatalogue::kMaxWeapons) return;
    // Exactly one character changes: whatever else the stored text holds (a longer string, other
    // characters) stays as it is. A string too short to have the weapon's place is filled out
    // to it with locked places.
    std::string s = StaticVariables::strUnlockedWeapons();
    if (s.size() < std::size_t(id)) s.resize(std::size_t(id), '0');
    s[std::size_t(id - 1)] = '1';
    StaticVariables::strUnlockedWeapons(s);
}

// The weights add up to 1, so a grey's luminance equals its channel value.
float UpgradeManager::luminance(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

float UpgradeManager::displayLuminance(float luma) {
    // A toe: colours darker than kDisplayToeEnd are raised, the darkest by kDisplayToeLift, those
    // near its end hardly at all; the curve keeps rising (slope at least 1 - 2 lift / end).
    if (luma >= kDisplayToeEnd) return luma;
    // t runs from 1 at black to 0 at the toe's end, and its square makes the lift fade out
    // smoothly there. Black becomes 0.18; a luminance of 0.09 gives t = 0.8 and a lift of 0.115,
    // so about 0.205.
    const float t = 1.0f - std::max(luma, 0.0f) / kDisplayToeEnd;
    return std::max(luma, 0.0f) + kDisplayToeLift * t * t;
}

int UpgradeManager::weaponCount() const { return int(ms_UpgradeNames.size()); }

// This list decides both the currency icon in showWeapon and the balance that buy() charges, so
// the two agree.
bool UpgradeManager::isGoldWeapon(int id) const {
    const auto& g = StaticVariables::_iGoldUnlockUpgrades;
    return std::find(g.begin(), g.end(), id) != g.end();
}

bool UpgradeManager::isUnlocked(int id) const {
    if (id < 1 || id > WeaponCatalogue::kMaxWeapons) return false;
    return unlockedWeapons()[std::size_t(id - 1)] == '1';
}

void UpgradeManager::Awake() {
    _instance = this;
    // The callback captures nothing and looks up _instance when it is called, so it does nothing
    // once this screen has been destroyed.
    ZAROConfigs::openGifts = [] {
        if (_instance) _instance->OpenGiftsPopup();
    };
    // The catalogue lists come from the weapon catalogue, the one source of what each weapon is.
    const auto& cat = WeaponCatalogue::all();
    // The lists are also reflected fields and may already hold values. Emptying them first keeps
    // entry k of each one belonging to weapon k + 1.
    ms_UpgradeNames.clear();
    mf_Rifle.clear(), mf_Accuracy.clear(), mf_FireRate.clear(), mf_Damage.clear(), mf_Stability.clear();
    mi_UpgradeCost.clear();
    for (const WeaponEntry& w : cat) {
        ms_UpgradeNames.push_back(w.name);
        mf_Rifle.push_back(WeaponCatalogue::magazineBar(w));
        mf_Accuracy.push_back(WeaponCatalogue::accuracyBar(w));
        mf_FireRate.push_back(WeaponCatalogue::fireRateBar(w));
        mf_Damage.push_back(WeaponCatalogue::powerBar(w));
        mf_Stability.push_back(WeaponCatalogue::stabilityBar(w));
        mi_UpgradeCost.push_back(w.price);
    }
    _gUpgradeObjs.clear();
    if (!_gMainObj) return;
    // One display model per weapon under the display root, made from the catalogue's look: a
    // turning pivot holding the model centred on it and sized to the display.
    for (std::size_t i = _gMainObj->transform()->children().size(); i < cat.size(); ++i) {
        // Children already under the root stand for the first weapons, and only the missing ones
        // are made: with 3 children and 20 weapons, the loop makes Weapon_4 to Weapon_20.
        gs::GameObject* pivot = gs::GameObject::Create("Weapon_" + std::to_string(i + 1));
        pivot->layer(_gMainObj->layer());
        pivot->transform()->SetParent(_gMainObj->transform(), false);
        gs::GameObject* g = gs::GameObject::Create("Model");
        g->layer(_gMainObj->layer());
        g->transform()->SetParent(pivot->transform(), false);
        auto* m = g->AddComponent<gs::art::GeneratedModel>();
        m->model = cat[i].model;
        m->physics = false;
        m->animate = false;
        m->hide = {"Arms"};
        // The order matters: the two calls after this read the materials and bounds as the look
        // leaves them, and fitting needs the pivot before it has been turned.
        WeaponCatalogue::ApplyLook(g, cat[i]);
        raiseDarkColours(g);
        fitToDisplay(pivot, g);
        pivot->SetActive(false);
    }
    // The child order is the weapon order, since entry i is shown for weapon i + 1. A foreign
    // child under the root would shift the models against the names and prices.
    for (gs::Transform* c : _gMainObj->transform()->children()) _gUpgradeObjs.push_back(c->gameObject());
}

void UpgradeManager::OnDestroy() {
    // If another screen has already registered itself, its registration must survive the end of
    // this one.
    if (_instance.get() == this) _instance = nullptr;
}

void UpgradeManager::OnEnable() {
    if (!_instance) _instance = this;
    if (SoundManager::instance) {
        // Stopping comes first, or it would silence the shop's own sound as well.
        SoundManager::instance->StopAll();
        SoundManager::instance->PlaySound(SoundManager::instance->Sound_UPG);
    }
}

void UpgradeManager::Start() {
    const int stored = StaticVariables::_iSelectedWeapon();
    // The upper bound is at least 1 because clamp needs its limits in order even when the
    // catalogue is empty. With 20 weapons, a stored 0 reads as 1 and a stored 25 as 20. The stored
    // number itself is replaced only when LoadLevel runs.
    mi_UpgradeID = std::clamp(stored, 1, std::max(1, weaponCount()));
    if (mi_UpgradeID != stored)
        gs::Log::warning("shop", "stored selected weapon " + std::to_string(stored) + " is not a weapon; reads as " +
                                     std::to_string(mi_UpgradeID));
    Check_GunAvailability();
    // At once: the window stood empty for the first frames of every visit (and a screenshot
    // taken as the shop opened had no weapon in it).
    Dispaly_Gun(0.f);
    OpenGiftsPopup();
    if (ZAROConfigs::instance)
        ZAROConfigs::instance->RunActions(ZAROConfigs::Pagetype::upgrade, 1, 1);
    else
        gs::Log::error("shop", "---- the remote configuration controller is missing");
}

void UpgradeManager::Update() {
    const int i = mi_UpgradeID - 1;
    // Scaling by the frame time makes the speed independent of the frame rate: at 40 degrees per
    // second a full turn takes 9 seconds.
    if (i >= 0 && i < int(_gUpgradeObjs.size()) && _gUpgradeObjs[std::size_t(i)])
        _gUpgradeObjs[std::size_t(i)]->transform()->Rotate({0.f, turnSpeed * gs::Time::deltaTime(), 0.f});
    checkWatchedVideos();
}

// Polled each frame, so a count that reaches zero while the panel is open takes effect without a
// callback. The tests on the panel and on ownership come before the stored text is read, and the
// ownership test makes the announcement happen once, since unlocking turns it true.
void UpgradeManager::checkWatchedVideos() {
    const int i = mi_UpgradeID - 1;
    if (i < 0 || i >= int(mg_WatchToUnlock.size()) || !mg_WatchToUnlock[std::size_t(i)]) return;
    gs::GameObject* panel = mg_WatchToUnlock[std::size_t(i)].get();
    if (!panel->activeInHierarchy() || isUnlocked(mi_UpgradeID)) return;
    auto* w = panel->GetComponentInChildren<WatchVideoToUnlock>(true);
    if (!w) return;
    const std::string counts = gs::Prefs::GetString(WatchVideoToUnlock::kKey, WatchVideoToUnlock::kDefault);
    const int idx = w->videoIndex;
    // Each character is the count for one videoIndex: with "230", index 2 is finished and index 0
    // is not. An index outside the text unlocks nothing.
    if (idx < 0 || idx >= int(counts.size()) || counts[std::size_t(idx)] != '0') return;
    // Every video watched: the weapon is the player's, as the panel promised.
    unlockAndAnnounce();
}

// Dispatches on the button's name; a name not listed here does nothing.
void UpgradeManager::OnBtnClick(std::string name) {
    if (name == "Btn_NextUpgrade") {
        // Stepping stops at the first and last weapon instead of wrapping round, which keeps
        // mi_UpgradeID a valid weapon number.
        if (mi_UpgradeID < weaponCount()) {
            ++mi_UpgradeID;
            Dispaly_Gun(0.f);
        }
    } else if (name == "Btn_PrevUpgrade") {
        if (mi_UpgradeID > 1) {
            --mi_UpgradeID;
            Dispaly_Gun(0.f);
        }
    } else if (name == "Btn_Buy") {
        buy();
    } else if (name == "Btn_Play") {
        // On a locked weapon, play acts as buy. A successful purchase does not start the level;
        // that takes another press.
        if (isUnlocked(mi_UpgradeID))
            LoadLevel();
        else
            buy();
    } else if (name == "Btn_UpBack") {
        if (MenuHandler::_instance) {
            MenuHandler::_instance->Call_Upgrade(false);
            MenuHandler::_instance->EnableUIPage(5);
        }
    } else if (name == "Btn_UnlockedSuccess") {
        if (mg_UnlockedGunUI) mg_UnlockedGunUI->SetActive(false);
    } else if (name == "Btn_FlammerSelect") {
        if (mg_FlammerUI) mg_FlammerUI->SetActive(false);
        LoadLevel();
    } else if (name == "Btn_Ak47Popup_CloseBtn") {
        if (mg_DoublePistolUI) mg_DoublePistolUI->SetActive(false);
    } else if (name == "Btn_FBShare") {
        unlock(2);
        Check_GunAvailability();
    }
}

void UpgradeManager::Btn_GunSelect(int num) {
    for (auto& o : _gUpgradeObjs)
        if (o) o->SetActive(false);
    mi_UpgradeID = std::clamp(num, 1, std::max(1, weaponCount()));
    Dispaly_Gun(0.f);
}

void UpgradeManager::SelectGun(int ID) {
    mi_UpgradeID = std::clamp(ID, 1, std::max(1, weaponCount()));
    Dispaly_Gun(0.f);
}

void UpgradeManager::Dispaly_Gun(float delay) {
    if (delay <= 0.f)
        showWeapon();
    else
        StartCoroutine(displayRoutine(delay));
}

gs::Coroutine UpgradeManager::displayRoutine(float delay) {
    // The weapon on display stays up during the wait. showWeapon reads mi_UpgradeID only
    // afterwards, so a selection changed meanwhile shows the newer weapon.
    co_await gs::WaitForSeconds{delay};
    showWeapon();
}

// Everything is switched off before one weapon is switched on, so no earlier model or tab stays
// lit. The lists and scene references are checked one by one because the tabs, models and bars may
// be fewer than the weapons.
void UpgradeManager::showWeapon() {
    const int n = weaponCount();
    for (int i = 0; i < int(_gUpgradeObjs.size()); ++i)
        if (_gUpgradeObjs[std::size_t(i)]) _gUpgradeObjs[std::size_t(i)]->SetActive(false);
    for (auto& tab : im_gunStatus)
        if (tab) tab->sprite(spr_StatusOff);
    const int i = mi_UpgradeID - 1;
    // With no valid weapon the display stays empty, and the texts and buttons keep their last
    // state.
    if (i < 0 || i >= n) return;
    const auto k = std::size_t(i);
    if (k < _gUpgradeObjs.size() && _gUpgradeObjs[k]) {
        // Every weapon comes in at the same view, from its left side, and turns from there: one left
        // part-way through its turn could come back end-on, a block with no shape.
        _gUpgradeObjs[k]->transform()->localEulerAngles({0.f, kDisplayStartTurn, 0.f});
        _gUpgradeObjs[k]->SetActive(true);
    }
    if (k < im_gunStatus.size() && im_gunStatus[k]) im_gunStatus[k]->sprite(spr_StatusOn);
    if (Text_UpgradeName) Text_UpgradeName->text(k < ms_UpgradeNames.size() ? ms_UpgradeNames[k] : std::string());
    auto setBar = [k](gs::Ref<gs::Image>& img, const std::vector<float>& v) {
        if (img && k < v.size()) img->fillAmount(v[k]);
    };
    setBar(im_Rifle, mf_Rifle);
    setBar(im_Accuracy, mf_Accuracy);
    setBar(im_FireRate, mf_FireRate);
    setBar(im_Damage, mf_Damage);
    setBar(im_Statbility, mf_Stability);
    if (im_BuyImageStatus) im_BuyImageStatus->sprite(isGoldWeapon(mi_UpgradeID) ? spr_Gold : spr_Cash);
    Check_GunAvailability();
}

// Play and buy are never both active: ownership of the weapon on display decides between them.
// Call this after any change to the selection or to the stored unlocks.
void UpgradeManager::Check_GunAvailability() {
    if (mg_BtnFBShare) mg_BtnFBShare->SetActive(false);
    const bool open = isUnlocked(mi_UpgradeID);
    if (mg_BtnPlay) mg_BtnPlay->SetActive(open);
    if (mg_BtnBuy) mg_BtnBuy->SetActive(!open);
    // An id of 0 becomes the largest size_t value here, so the comparisons with k below fail
    // instead of reading out of range.
    const auto k = std::size_t(mi_UpgradeID - 1);
    if (!open && Text_UpgradeCost && k < mi_UpgradeCost.size()) Text_UpgradeCost->text(std::to_string(mi_UpgradeCost[k]));
    // At most one panel is left active, the one of the weapon on display, and none once that
    // weapon is owned.
    for (std::size_t i = 0; i < mg_WatchToUnlock.size(); ++i)
        if (mg_WatchToUnlock[i]) mg_WatchToUnlock[i]->SetActive(!open && i == k);
}

void UpgradeManager::buy() {
    const auto k = std::size_t(mi_UpgradeID - 1);
    // The ownership test comes before any payment, so a second press on a weapon already bought
    // costs nothing.
    if (k >= mi_UpgradeCost.size() || isUnlocked(mi_UpgradeID)) return;
    const int p = mi_UpgradeCost[k];
    if (isGoldWeapon(mi_UpgradeID)) {
        const int gold = StaticVariables::_iTotalGold();
        // An exact balance is enough: 500 gold buys a weapon priced 500 and leaves 0. With too
        // little, nothing changes and no message appears; coins work the same way below.
        if (gold < p) return;
        StaticVariables::_iTotalGold(gold - p);
    } else {
        const int coins = StaticVariables::_iTotalCoins();
        if (coins < p) return;
        StaticVariables::_iTotalCoins(coins - p);
    }
    unlockAndAnnounce();
}

// Shared by purchases and finished videos. The unlock is stored first because
// Check_GunAvailability reads it back to swap buy for play.
void UpgradeManager::unlockAndAnnounce() {
    unlock(mi_UpgradeID);
    if (mg_UnlockedGunUI) mg_UnlockedGunUI->SetActive(true);
    popupSound();
    popIn(mg_UnlockedGunUI.get());
    Check_GunAvailability();
}

// Survival and Bounty ignore the level; any other mode is looked up as Career. The three lists
// together hold each level from 1 to 20 exactly once, so level 10 gives Theme_3 and level 21 gives
// an empty name.
std::string UpgradeManager::SceneFor(int mode, int level) {
    using Mode = StaticVariables::e_GameMode;
    if (mode == int(Mode::Survival)) return "Theme_1";
    if (mode == int(Mode::Bounty)) return "BountySet_2";
    static const int theme1[] = {1, 4, 6, 9, 12, 16, 19};
    static const int theme2[] = {5, 8, 11, 14, 15, 18, 20};
    static const int theme3[] = {2, 3, 7, 10, 13, 17};
    auto in = [level](const auto& list) { return std::find(std::begin(list), std::end(list), level) != std::end(list); };
    if (in(theme1)) return "Theme_1";
    if (in(theme2)) return "Theme_2";
    if (in(theme3)) return "Theme_3";
    return {};
}

void UpgradeManager::LoadLevel() {
    // The choice is stored before the scene is looked up, so it is kept even if no scene is found.
    StaticVariables::_iSelectedWeapon(mi_UpgradeID);
    const std::string scene = SceneFor(int(StaticVariables::m_GameMode), StaticVariables::_iCurrentLevel());
    if (scene.empty()) {
        gs::Log::warning("shop", "Career level " + std::to_string(StaticVariables::_iCurrentLevel()) + " has no play scene");
        return;
    }
    // LoadScene is given only the loading scene; the play scene's name travels in this variable
    // and must be set before the load.
    StaticVariables::_sSceneToLoad = scene;
    gs::SceneManager::LoadScene("LoadingScene");
}

void UpgradeManager::OpenGiftsPopup() {
    // The parity of the count picks the branch: calls 0, 2 and so on check the weapon offer, calls
    // 1, 3 and so on the gifts. The count goes up even when nothing is shown.
    const int k = myCount;
    myCount = k + 1;
    const int level = StaticVariables::_iCurrentLevel();
    if (k % 2 == 1) {
        if (level >= 3 && getItemsPopup) getItemsPopup->SetActive(true);
        return;
    }
    if (level != 3) return;
    if (StaticVariables::m_iUnlockedLevels() == 2 && !isUnlocked(2) && mg_DoublePistolUI) {
        mg_DoublePistolUI->SetActive(true);
        popupSound();
        popIn(mg_DoublePistolUI.get());
    }
    // The method is called by its name, so renaming it means changing this string too. The timer
    // starts at level 3 whether or not the offer came up.
    Invoke("ShowAk47CloseBtn", 2.f);
}

void UpgradeManager::ShowAk47CloseBtn() {
    if (ak47Popup_closeBtn) ak47Popup_closeBtn->SetActive(true);
}

// Never run: the flamethrower panel stays hidden (the flamethrower is bought like any weapon).
void UpgradeManager::Show_Flammer() {
    if (mg_BtnBuy) mg_BtnBuy->SetActive(false);
    if (mg_FlammerUI) mg_FlammerUI->SetActive(true);
    for (auto& tab : im_gunStatus)
        if (tab && !tab->transform()->children().empty())
            if (auto* b = tab->transform()->children().front()->gameObject()->GetComponent<gs::Button>()) b->interactable(false);
}
