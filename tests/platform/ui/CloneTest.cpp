// A copied object tree must behave as its own: every reference inside it (button targets, event
// arguments, object and component fields, alone, in lists or in structs) points into the copy,
// and references to anything outside the copied tree stay where they were.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/data/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"

using namespace gs;

struct CloneAim {
    GS_STRUCT(CloneAim)
    Ref<GameObject> at;
    std::vector<Ref<GameObject>> also;
};
GS_REGISTER_STRUCT(CloneAim)
void CloneAim::Reflect(TypeBuilder<CloneAim>& t) { t.field("at", &CloneAim::at).field("also", &CloneAim::also); }

// Holds one reference of every shape and writes down which copy was opened.
class CloneHolder : public Behaviour {
    GS_COMPONENT(CloneHolder, Behaviour)
public:
    int index = 0;
    Ref<GameObject> obj;
    Ref<CloneHolder> peer;
    std::vector<Ref<GameObject>> list;
    CloneAim aim;
    std::vector<CloneAim> aims;

    static std::vector<std::string>& opened() {
        static std::vector<std::string> o;
        return o;
    }
    void Open() { opened().push_back(gameObject()->name() + " " + std::to_string(index)); }
};
GS_REGISTER_COMPONENT(CloneHolder)
void CloneHolder::Reflect(TypeBuilder<CloneHolder>& t) {
    t.field("index", &CloneHolder::index)
        .field("obj", &CloneHolder::obj)
        .field("peer", &CloneHolder::peer)
        .field("list", &CloneHolder::list)
        .field("aim", &CloneHolder::aim)
        .field("aims", &CloneHolder::aims)
        .method("Open", &CloneHolder::Open);
}

namespace {

PersistentCall openOn(GameObject* target) {
    PersistentCall c;
    c.target.reset(target);
    c.component = "CloneHolder";
    c.method = "Open";
    return c;
}

GameObject* child(GameObject* parent, const char* name) {
    auto* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    return g;
}

GameObject* ownerOf(Object* o) {
    if (auto* g = dynamic_cast<GameObject*>(o)) return g;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}

// The path of `o` below `root` ("" for the root itself), or nothing when it lies outside.
std::optional<std::string> pathBelow(GameObject* root, Object* o) {
    std::string path;
    for (GameObject* g = ownerOf(o); g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        if (g == root) return path;
        path = path.empty() ? g->name() : g->name() + "/" + path;
    }
    return std::nullopt;
}

// What the copy's reference should be: the copy's counterpart of an inside target, the very
// same object for an outside one.
Object* counterpart(GameObject* original, GameObject* copy, Object* target) {
    auto path = pathBelow(original, target);
    if (!path) return target;
    GameObject* g = path->empty() ? copy : copy->transform()->Find(*path)->gameObject();
    if (dynamic_cast<GameObject*>(target)) return g;
    if (dynamic_cast<Transform*>(target)) return g->transform();
    const auto& type = dynamic_cast<Component*>(target)->type();
    for (auto& c : g->components())
        if (&c->type() == &type) return c.get();
    return nullptr;
}

class CloneTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::get().reset();
        Log::setEcho(false);
        CloneHolder::opened().clear();
        elsewhere = GameObject::Create("Elsewhere");
        elsewhere->AddComponent<CloneHolder>()->index = 99;
        // A tile: its holder refers into itself and out of it; its button and trigger aim at
        // the tile's holder, at the tile's own parts and at an object outside it.
        tile = GameObject::Create("Tile");
        holder = tile->AddComponent<CloneHolder>();
        GameObject* btn = child(tile, "Btn");
        GameObject* icon = child(btn, "Icon");
        holder->obj.reset(btn);
        holder->peer.reset(elsewhere->GetComponent<CloneHolder>());
        holder->list = {Ref<GameObject>(icon), Ref<GameObject>(elsewhere)};
        holder->aim.at.reset(tile);
        holder->aim.also = {Ref<GameObject>(elsewhere), Ref<GameObject>(btn)};
        holder->aims.resize(2);
        holder->aims[0].at.reset(elsewhere);
        holder->aims[1].at.reset(icon);
        auto* button = btn->AddComponent<Button>();
        auto call = openOn(tile);
        call.objectArgument.reset(icon);
        button->onClick.calls = {call, openOn(elsewhere)};
        icon->AddComponent<EventTrigger>()->pointerDown.calls = {openOn(tile)};
    }
    void TearDown() override { World::get().reset(); }

    GameObject* elsewhere = nullptr;
    GameObject* tile = nullptr;
    CloneHolder* holder = nullptr;
};

using Reach = std::function<Object*(GameObject* root)>;

CloneHolder* holderOf(GameObject* root) { return root->GetComponent<CloneHolder>(); }
Button* buttonOf(GameObject* root) { return root->transform()->Find("Btn")->gameObject()->GetComponent<Button>(); }
EventTrigger* triggerOf(GameObject* root) {
    return root->transform()->Find("Btn/Icon")->gameObject()->GetComponent<EventTrigger>();
}

TEST_F(CloneTest, EveryReferenceInsideACopyPointsIntoItAndOutsideOnesStay) {
    const struct Field {
        const char* name;
        Reach reach;
    } fields[] = {
        {"object field", [](GameObject* r) { return holderOf(r)->obj.get(); }},
        {"component field", [](GameObject* r) { return holderOf(r)->peer.get(); }},
        {"list[0]", [](GameObject* r) { return holderOf(r)->list[0].get(); }},
        {"list[1]", [](GameObject* r) { return holderOf(r)->list[1].get(); }},
        {"struct field", [](GameObject* r) { return holderOf(r)->aim.at.get(); }},
        {"list in a struct[0]", [](GameObject* r) { return holderOf(r)->aim.also[0].get(); }},
        {"list in a struct[1]", [](GameObject* r) { return holderOf(r)->aim.also[1].get(); }},
        {"list of structs[0]", [](GameObject* r) { return holderOf(r)->aims[0].at.get(); }},
        {"list of structs[1]", [](GameObject* r) { return holderOf(r)->aims[1].at.get(); }},
        {"button target", [](GameObject* r) { return buttonOf(r)->onClick.calls[0].target.get(); }},
        {"button object argument", [](GameObject* r) { return buttonOf(r)->onClick.calls[0].objectArgument.get(); }},
        {"button target outside", [](GameObject* r) { return buttonOf(r)->onClick.calls[1].target.get(); }},
        {"event trigger target", [](GameObject* r) { return triggerOf(r)->pointerDown.calls[0].target.get(); }},
    };
    GameObject* copy = Templates::Clone(tile);
    GameObject* copyOfCopy = Templates::Clone(copy);
    const struct Pair {
        const char* what;
        GameObject* original;
        GameObject* copy;
    } pairs[] = {{"a copy", tile, copy}, {"a copy of a copy", copy, copyOfCopy}};
    for (const Pair& p : pairs) {
        ASSERT_NE(p.copy, nullptr);
        for (const Field& f : fields) {
            Object* was = f.reach(p.original);
            ASSERT_NE(was, nullptr) << p.what << ", " << f.name;
            EXPECT_EQ(f.reach(p.copy), counterpart(p.original, p.copy, was)) << p.what << ", " << f.name;
        }
    }
    EXPECT_EQ(holderOf(copy)->peer.get(), elsewhere->GetComponent<CloneHolder>()) << "outside stays outside";
    EXPECT_EQ(holder->obj.get(), tile->transform()->Find("Btn")->gameObject()) << "the original is untouched";

    // A copied part of a tree: references to the rest of the tree lie outside it and stay.
    GameObject* part = Templates::Clone(tile->transform()->Find("Btn")->gameObject());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetComponent<Button>()->onClick.calls[0].target.get(), tile);
    EXPECT_EQ(part->GetComponent<Button>()->onClick.calls[0].objectArgument.get(), part->transform()->Find("Icon")->gameObject());
}

TEST_F(CloneTest, CopiedButtonsCallTheirOwnCopy) {
    // Three tiles made from one, as a carousel makes them: each button opens its own tile.
    std::vector<GameObject*> tiles;
    for (int i = 0; i < 3; ++i) {
        GameObject* t = Templates::Clone(tile);
        t->name("Tile_" + std::to_string(i));
        holderOf(t)->index = i;
        tiles.push_back(t);
    }
    for (GameObject* t : tiles) ASSERT_TRUE(buttonOf(t)->Press()) << t->name();
    EXPECT_EQ(CloneHolder::opened(),
              (std::vector<std::string>{"Tile_0 0", "Elsewhere 99", "Tile_1 1", "Elsewhere 99", "Tile_2 2", "Elsewhere 99"}));
}

} // namespace
