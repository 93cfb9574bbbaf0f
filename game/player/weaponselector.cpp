#include "game/player/weaponselector.h"

#include "game/state/StaticVariables.h"
#include "game/state/WeaponCatalogue.h"
#include "game/weapons/WeaponKit.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

GS_REGISTER_COMPONENT(weaponselector)

void weaponselector::Reflect(gs::TypeBuilder<weaponselector>& t) {
    using W = weaponselector;
    t.field("currentWeapon", &W::currentWeapon)
        .field("Weapons", &W::Weapons)
        .field("WeaponsAmmo", &W::WeaponsAmmo)
        .field("grenade", &W::grenade)
        .field("lastGrenade", &W::lastGrenade)
        .field("previousWeapon", &W::previousWeapon)
        .field("switchsound", &W::switchsound)
        .field("myaudioSource", &W::myaudioSource)
        .field("canswitch", &W::canswitch)
        .field("hideweapons", &W::hideweapons)
        .field("oldhideweapons", &W::oldhideweapons)
        .field("ammotext", &W::ammotext)
        .field("grenadetext", &W::grenadetext)
        .field("currentammo", &W::currentammo)
        .field("AIM", &W::AIM)
        .field("oldAmmo", &W::oldAmmo)
        .field("oldTotalAmmo", &W::oldTotalAmmo)
        .field("TorchWeapon", &W::TorchWeapon)
        .method("InitCurrentWeaponAmmo", &W::InitCurrentWeaponAmmo)
        .method("UpdateCurrentWeaponAmmo", &W::UpdateCurrentWeaponAmmo)
        .method("PickAmmo", &W::PickAmmo)
        .method("showAIM", &W::showAIM)
        .method("playSwithSound", &W::playSwithSound)
        .method("Call_ShowTorchWeapon", &W::Call_ShowTorchWeapon)
        .method("Call_HideTorchWeapon", &W::Call_HideTorchWeapon)
        .method("selectWeapon", &W::selectWeapon)
        .method("hideWeapon", &W::hideWeapon)
        .method("unhideWeapon", &W::unhideWeapon);
}

namespace {
// Any index outside the list gives null, and the callers skip null, so an unset previous weapon
// needs no special case.
gs::GameObject* weaponAt(const std::vector<gs::Ref<gs::GameObject>>& list, int i) {
    if (i < 0 || i >= int(list.size())) return nullptr;
    return list[std::size_t(i)].get();
}
void send(gs::GameObject* o, const char* msg) {
    if (o) o->SendMessage(msg, {}, false);
}
} // namespace

std::string weaponselector::ammoText(int magazine, int reserve) {
    // -1 marks a weapon without a reserve count, and Update also passes it when currentWeapon has
    // no entry. The text is then blank; otherwise 5 and 90 give "5 / 90".
    if (reserve == -1) return {};
    return std::to_string(magazine) + " / " + std::to_string(reserve);
}

void weaponselector::Awake() {
    _instance = this;
    // Must come first: the steps below hide and count the weapons as this call leaves them.
    WeaponCatalogue::BuildWeaponsList(Weapons, StaticVariables::_iSelectedWeapon());
    for (auto& w : Weapons)
        if (w) w->SetActive(false);
    if (TorchWeapon) TorchWeapon->SetActive(false);
    // The stored selection counts from 1 and the lists from 0, so selection 3 becomes index 2.
    currentWeapon = StaticVariables::_iSelectedWeapon() - 1;
    canswitch = true;
    HaveWeapons.assign(Weapons.size(), true);
    // Filled only when empty, so reserves already set are kept. A preset list may be shorter than
    // Weapons, hence the range checks on each access.
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
}

void weaponselector::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}

void weaponselector::Start() {
    selecting_ = StartCoroutine(selectWeapon(currentWeapon));
    grenade = StaticVariables::_iGranedeCount();
}

void weaponselector::InitCurrentWeaponAmmo(int amountAmmo) {
    ammoKnown_ = true;
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
    if (currentWeapon >= 0 && currentWeapon < int(WeaponsAmmo.size())) WeaponsAmmo[std::size_t(currentWeapon)] += amountAmmo;
}

void weaponselector::UpdateCurrentWeaponAmmo(int amountAmmo) {
    ammoKnown_ = true;
    if (currentWeapon >= 0 && currentWeapon < int(WeaponsAmmo.size())) WeaponsAmmo[std::size_t(currentWeapon)] = amountAmmo;
}

void weaponselector::PickAmmo(int weaponNumber, int amountAmmo) {
    if (weaponNumber < 0 || weaponNumber >= int(WeaponsAmmo.size())) return;
    WeaponsAmmo[std::size_t(weaponNumber)] += amountAmmo;
    if (weaponNumber == currentWeapon) {
        // The weapon in use receives the new total, not the amount picked up: a reserve of 30 plus
        // 12 sends 42.
        if (auto* w = weaponAt(Weapons, weaponNumber))
            w->BroadcastMessage("pickAmmo", WeaponsAmmo[std::size_t(weaponNumber)], true);
    }
}

void weaponselector::showAIM(bool show) {
    if (AIM) AIM->SetActive(show);
}

namespace {
void showText(gs::GameObject* obj, const std::string& text) {
    auto* t = obj ? obj->GetComponent<gs::Text>() : nullptr;
    // The text is set only when it differs, which lets Update call this every frame without
    // needless rewrites.
    if (t && t->text() != text) t->text(text);
}
} // namespace

void weaponselector::playSwithSound() { weaponkit::playOnce(myaudioSource.get(), switchsound, 1.f, 1.f); }

// One thing in the hand: a gun still on its way (the level's first half second, the torch put
// away a moment ago) stays away once the torch comes out.
void weaponselector::Call_ShowTorchWeapon() {
    StopCoroutine(selecting_);
    selecting_.reset();
    for (auto& w : Weapons)
        if (w) w->SetActive(false);
    if (TorchWeapon) {
        TorchWeapon->SetActive(true);
        TorchWeapon->SendMessage("doNormal", {}, false);
    }
}

void weaponselector::Call_HideTorchWeapon() {
    for (auto& w : Weapons)
        if (w) w->SetActive(false);
    if (TorchWeapon) TorchWeapon->SetActive(false);
    StopCoroutine(selecting_);
    selecting_ = StartCoroutine(selectWeapon(currentWeapon));
}

bool weaponselector::torchOut() const { return TorchWeapon && TorchWeapon->activeSelf(); }

// Does not change currentWeapon, so a caller switching to another slot must set it as well, or the
// ammo display stays with the old one.
gs::Coroutine weaponselector::selectWeapon(int index) {
    send(weaponAt(Weapons, previousWeapon), "doRetract");
    co_await gs::WaitForSeconds{0.5f};
    // Looked up again rather than kept from before the wait, as the list or the object may have
    // changed in that half second.
    if (auto* p = weaponAt(Weapons, previousWeapon)) p->SetActive(false);
    for (auto& w : Weapons)
        if (w) w->SetActive(false);
    if (auto* w = weaponAt(Weapons, index)) {
        // Activated before the message is sent, the same order as for the torch and in
        // unhideWeapon.
        w->SetActive(true);
        send(w, "doNormal");
    }
}

gs::Coroutine weaponselector::hideWeapon(int index) {
    send(weaponAt(Weapons, index), "doRetract");
    co_await gs::WaitForSeconds{0.15f};
    // Switched off only after 0.15 seconds, which leaves the weapon active for the start of its
    // retract.
    if (auto* w = weaponAt(Weapons, index)) w->SetActive(false);
    oldhideweapons = hideweapons;
}

gs::Coroutine weaponselector::unhideWeapon(int index) {
    co_await gs::WaitForSeconds{0.15f};
    // Off the ladder with the torch out: the torch stays the one thing in hand.
    if (auto* w = torchOut() ? nullptr : weaponAt(Weapons, index)) {
        w->SetActive(true);
        send(w, "doNormal");
    }
    oldhideweapons = hideweapons;
}

void weaponselector::Update() {
    int reserve = (currentWeapon >= 0 && currentWeapon < int(WeaponsAmmo.size())) ? WeaponsAmmo[std::size_t(currentWeapon)] : -1;
    gs::GameObject* gun = weaponAt(Weapons, currentWeapon);
    const bool show = ammoKnown_ && gun && gun->activeSelf() && !torchOut();
    if (show != ammoShown_) {
        ammoShown_ = show;
        oldAmmo = oldTotalAmmo = -1;
        // the whole row goes, the round's icon with the figures
        if (gs::GameObject* text = ammotext.get()) {
            gs::Transform* row = text->transform()->parent();
            (row ? row->gameObject() : text)->SetActive(show);
        }
    }
    if (show && (currentammo != oldAmmo || reserve != oldTotalAmmo)) {
        oldAmmo = currentammo;
        oldTotalAmmo = reserve;
        showText(ammotext.get(), ammoText(currentammo, reserve));
    }
    showText(grenadetext.get(), std::to_string(grenade));
    if (hideweapons != oldhideweapons) {
        if (hideweapons)
            StartCoroutine(hideWeapon(currentWeapon));
        else
            StartCoroutine(unhideWeapon(currentWeapon));
    }
}
