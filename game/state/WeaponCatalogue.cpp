/*
 * Reads the weapon table once, checks it, and turns it into stat bars and a play scene's weapon
 * list. Readers go through all(), which fills the cache behind loaded() on first use. validate()
 * lets a table through only with ids 1..n in order and known kinds, and find() and
 * BuildWeaponsList rely on that to turn ids and kinds straight into indexes. The bars scale one
 * stat against the whole table, while BuildWeaponsList regroups the rig's guns by kind and runs
 * ApplyStats and ApplyLook on the selected one alone.
 */
#include "game/state/WeaponCatalogue.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/weapons/ShooterStats.h"
#include "platform/art/GeneratedModel.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/DataFile.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

GS_REGISTER_STRUCT(WeaponEntry)
GS_REGISTER_STRUCT(WeaponCatalogueData)

void WeaponEntry::Reflect(gs::TypeBuilder<WeaponEntry>& t) {
    using W = WeaponEntry;
    t.field("id", &W::id)
        .field("name", &W::name)
        .field("kind", &W::kind)
        .field("damage", &W::damage)
        .field("fireRate", &W::fireRate)
        .field("magazine", &W::magazine)
        .field("reserve", &W::reserve)
        .field("spread", &W::spread)
        .field("recoil", &W::recoil)
        .field("pellets", &W::pellets)
        .field("range", &W::range)
        .field("price", &W::price)
        .field("model", &W::model)
        .field("tint", &W::tint)
        .field("finish", &W::finish)
        .field("proportions", &W::proportions);
}

void WeaponCatalogueData::Reflect(gs::TypeBuilder<WeaponCatalogueData>& t) { t.field("weapons", &WeaponCatalogueData::weapons); }

namespace {

struct Kind {
    const char* name;
    int value;
    const char* shooter;
};
// The values double as slot numbers in BuildWeaponsList, which has room for 1 to 8, so a new kind
// needs a larger slot list there. Each shooter string must equal the component's type name
// exactly, since guns are recognised by comparing the two. 0 stays free to mean an unknown kind.
constexpr Kind kKinds[] = {
    {"Assault", 1, "genericShooter"}, {"DoublePistol", 2, "akimboShooter"}, {"Sniper", 3, "sniper"}, {"ShotGun", 4, "shotgun"},
    {"Flamer", 5, "flamethrower"},    {"MachineGun", 6, "minigun"},         {"RPG", 7, "RPG"},       {"Slugger", 8, "slugger"}};

// An unset optional means not read yet; a set but empty vector means the read failed or the check
// did. Keeping the two apart stops a bad file from being read and logged again on each call.
std::optional<std::vector<WeaponEntry>>& loaded() {
    static std::optional<std::vector<WeaponEntry>> l;
    return l;
}

struct Range {
    float lo = 0, hi = 0;
};
// Scans the whole catalogue on each call, so a bar follows a reload without any cached range to
// refresh.
template <class F>
Range rangeOf(F f) {
    const auto& all = WeaponCatalogue::all();
    if (all.empty()) return {};
    Range r{f(all.front()), f(all.front())};
    for (const auto& w : all) {
        r.lo = std::min(r.lo, f(w));
        r.hi = std::max(r.hi, f(w));
    }
    return r;
}
// 0.1 for the catalogue's least, 1 for its most: a bar is never empty.
float bar(float v, Range r, bool invert) {
    // When every weapon shares the same value there is no span to divide by, and the bar shows
    // full.
    if (r.hi <= r.lo) return 1.f;
    // With a range of 20 to 60, a value of 30 gives t = 0.25 and a bar of 0.325; inverted, t =
    // 0.75 and the bar is 0.775.
    float t = (v - r.lo) / (r.hi - r.lo);
    if (invert) t = 1.f - t;
    return 0.1f + 0.9f * std::clamp(t, 0.f, 1.f);
}

float power(const WeaponEntry& w) { return w.damage * float(std::max(1, w.pellets)); }
// The 0.01 s floor caps the rate at 100 shots per second and rules out a division by zero; an
// interval of 0.1 s gives 10.
float shotsPerSecond(const WeaponEntry& w) { return 1.f / std::max(0.01f, w.fireRate); }

} // namespace

std::string WeaponCatalogue::validate(const WeaponCatalogueData& data) {
    if (data.weapons.empty()) return "no weapons";
    if (int(data.weapons.size()) > kMaxWeapons) return "more than " + std::to_string(kMaxWeapons) + " weapons";
    for (std::size_t i = 0; i < data.weapons.size(); ++i) {
        const WeaponEntry& w = data.weapons[i];
        const std::string at = "weapon " + std::to_string(i + 1);
        // find() takes weapon k from index k - 1, so the third entry must carry id 3; a gap, a
        // duplicate or a swap is refused here.
        if (w.id != int(i) + 1) return at + ": id " + std::to_string(w.id) + " out of order";
        // An unknown kind would map to slot 0 in BuildWeaponsList, which no gun ever fills.
        if (kindValue(w.kind) == 0) return at + ": kind '" + w.kind + "' is not a shooter kind";
        if (w.name.empty()) return at + ": name is empty";
        // The float tests are negated comparisons so that a NaN, which compares false with
        // everything, is refused as well.
        if (!(w.damage > 0) || !(w.fireRate > 0) || w.magazine < 1 || w.reserve < 0 || w.pellets < 1 || !(w.spread >= 0) ||
            !(w.recoil >= 0) || !(w.range > 0))
            return at + ": stats must be positive (damage, fireRate, magazine, pellets, range) or zero (reserve, spread, recoil)";
        if (w.price < 0) return at + ": price is negative";
        if (w.model.empty()) return at + ": model is empty";
    }
    return {};
}

const std::vector<WeaponEntry>& WeaponCatalogue::all() {
    auto& l = loaded();
    if (!l) {
        WeaponCatalogueData data;
        std::string err;
        if (!gs::DataFile::Load(kFile, data, err)) {
            gs::Log::error("weapons", "the weapon catalogue could not be read: " + err);
            // Drops whatever the failed read may have left behind, so callers see either a whole
            // checked table or none.
            data.weapons.clear();
        } else if (std::string fault = validate(data); !fault.empty()) {
            gs::Log::error("weapons", std::string(kFile) + ": " + fault);
            data.weapons.clear();
        }
        l = std::move(data.weapons);
    }
    return *l;
}

// The pointer aims into the cached vector, so it must not be kept across reset(). Ids outside
// 1..n, and any id on an empty catalogue, give null.
const WeaponEntry* WeaponCatalogue::find(int id) {
    const auto& a = all();
    if (id < 1 || id > int(a.size())) return nullptr;
    return &a[std::size_t(id - 1)];
}

// Destroys the cached vector, which leaves references from all() and pointers from find()
// dangling.
void WeaponCatalogue::reset() { loaded().reset(); }

int WeaponCatalogue::kindValue(const std::string& kind) {
    for (const Kind& k : kKinds)
        if (kind == k.name) return k.value;
    return 0;
}

const char* WeaponCatalogue::shooterType(int kindValue) {
    for (const Kind& k : kKinds)
        if (k.value == kindValue) return k.shooter;
    return "";
}

float WeaponCatalogue::powerBar(const WeaponEntry& w) { return bar(power(w), rangeOf(power), false); }
// Inverted, because a smaller spread is better: the catalogue's tightest weapon gets 1 and its
// widest 0.1.
float WeaponCatalogue::accuracyBar(const WeaponEntry& w) {
    return bar(w.spread, rangeOf([](const WeaponEntry& s) { return s.spread; }), true);
}
float WeaponCatalogue::fireRateBar(const WeaponEntry& w) { return bar(shotsPerSecond(w), rangeOf(shotsPerSecond), false); }
float WeaponCatalogue::magazineBar(const WeaponEntry& w) {
    return bar(float(w.magazine), rangeOf([](const WeaponEntry& s) { return float(s.magazine); }), false);
}
float WeaponCatalogue::stabilityBar(const WeaponEntry& w) {
    return bar(w.recoil, rangeOf([](const WeaponEntry& s) { return s.recoil; }), true);
}

bool WeaponCatalogue::ApplyStats(gs::GameObject* gun, const WeaponEntry& w) {
    // Filled by position, so the order here must follow the field order of ShooterStats; two
    // swapped floats would still compile.
    const ShooterStats stats{w.damage, w.range, w.magazine, w.reserve, w.pellets, w.fireRate, w.recoil, w.spread};
    if (stats.applyTo(gun)) return true;
    gs::Log::error("weapons", (gun ? "'" + gun->name() + "'" : std::string("no gun object")) +
                                  " has no shooter to take the stats of '" + w.name + "'");
    return false;
}

// Scale and tint multiply what the object already has, so applying a look twice to the same gun
// compounds both. The finish is set outright.
void WeaponCatalogue::ApplyLook(gs::GameObject* gun, const WeaponEntry& w) {
    if (!gun) return;
    // Building adds components (an animated model gets its clip player): pick the models first.
    std::vector<gs::Ref<gs::art::GeneratedModel>> models;
    for (gs::art::GeneratedModel* m : gun->GetComponents<gs::art::GeneratedModel>()) models.emplace_back(m);
    for (auto& m : models)
        if (m) m->Build(); // building twice does nothing
    gun->transform()->localScale(gun->transform()->localScale() * w.proportions);
    for (gs::Renderer* r : gun->GetComponentsInChildren<gs::Renderer>(true)) {
        if (r->gameObject()->name() == "Arms") continue; // the hands keep their skin
        std::vector<std::shared_ptr<gs::Material>> mats;
        for (const auto& m : r->sharedMaterials()) {
            // An empty slot is passed on as it is, so the remaining materials keep their positions
            // in the list.
            if (!m) {
                mats.push_back(m);
                continue;
            }
            // The tint goes on a copy; colouring the shared material itself would also recolour
            // other objects that use it.
            auto own = m->clone();
            own->color(m->color() * w.tint);
            own->SetFloat("_Glossiness", w.finish);
            mats.push_back(own);
        }
        r->sharedMaterials(std::move(mats));
    }
}

void WeaponCatalogue::BuildWeaponsList(std::vector<gs::Ref<gs::GameObject>>& weapons, int selectedId) {
    const auto& cat = all();
    if (cat.empty()) return;
    // Nine slots so that kind values 1 to 8 index directly; slot 0 stays empty.
    std::vector<gs::Ref<gs::GameObject>> byKind(9);
    for (auto& g : weapons) {
        if (!g) continue;
        // The first gun in the rig's order that carries a kind's shooter claims the slot, and
        // later ones of that kind are ignored.
        for (auto& c : g->components())
            for (const Kind& k : kKinds)
                if (c->type().name == k.shooter && !byKind[std::size_t(k.value)]) byKind[std::size_t(k.value)] = g;
    }
    // Only a full rig (a gun of every kind the catalogue names) plays the catalogue; a rig made
    // for one gun (a test bench, a tool) keeps its own list.
    for (const WeaponEntry& w : cat)
        if (!byKind[std::size_t(kindValue(w.kind))]) {
            gs::Log::info("weapons", "the rig has no " + w.kind + " gun; its weapon list stays as the scene has it");
            return;
        }
    // Entries of one kind repeat the same object: if weapons 1 and 4 are both Assault, both
    // positions hold the one Assault gun. That is why stats and look go on for the selected weapon
    // alone.
    std::vector<gs::Ref<gs::GameObject>> list;
    for (const WeaponEntry& w : cat) list.push_back(byKind[std::size_t(kindValue(w.kind))]);
    weapons = std::move(list);
    // An id outside the catalogue still leaves the new list in place, but no gun is given stats or
    // a look.
    if (const WeaponEntry* sel = find(selectedId)) {
        gs::GameObject* gun = weapons[std::size_t(selectedId - 1)].get();
        ApplyStats(gun, *sel);
        ApplyLook(gun, *sel);
    }
}
