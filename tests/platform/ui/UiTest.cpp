/*
 * Drives the UI through the same entry points a running game uses: raycasts, text commands,
 * simulated touches, scene data and the draw list. The fixture resets the world and pins the
 * screen to 1280 by 720, then adds an event system and a handler whose methods write down their
 * calls. Tests build canvases and elements with the helpers, send a command, step a frame so that
 * it takes effect, and compare the handler's log or the element's state. Screen coordinates have
 * their origin at the bottom left. One test feeds the 2D drawing class directly and uses no world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/Input.h"
#include "platform/core/Commands.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/data/SceneBuilder.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFade.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace gs;

// A screen handler as game code writes them: every call is written down.
class UiReceiver : public Behaviour {
    // Its methods cover the argument kinds a bound call can carry: string, int, float, bool and
    // none. The log keeps their order as well as their values.
    GS_COMPONENT(UiReceiver, Behaviour)
public:
    std::vector<std::string> calls;
    void OnBtnClick(std::string name) { calls.push_back("click " + name); }
    void SetCount(int n) { calls.push_back("count " + std::to_string(n)); }
    void SetScale(float f) { calls.push_back("scale " + formatFloat(f)); }
    void Btn_Shoot(bool fire) { calls.push_back(std::string("shoot ") + (fire ? "true" : "false")); }
    void Reset() { calls.push_back("reset"); }
    // Asks for the selection while a click is being handled, which shows whether the button was
    // selected before its calls ran.
    void WhoSelected() {
        GameObject* g = EventSystem::selected();
        calls.push_back("selected " + (g ? g->name() : std::string("none")));
    }
};
// Bound calls and scene data refer to this component by its type name as a string, so it has to be
// registered before either can find it.
GS_REGISTER_COMPONENT(UiReceiver)
void UiReceiver::Reflect(TypeBuilder<UiReceiver>& t) {
    // Only methods listed here can be bound by name.
    t.method("OnBtnClick", &UiReceiver::OnBtnClick)
        .method("SetCount", &UiReceiver::SetCount)
        .method("SetScale", &UiReceiver::SetScale)
        .method("Btn_Shoot", &UiReceiver::Btn_Shoot)
        .method("Reset", &UiReceiver::Reset)
        .method("WhoSelected", &UiReceiver::WhoSelected);
}

namespace {

class UiTest : public ::testing::Test {
protected:
    // Screen size, input and pointers are global, so each is set again to keep a finger or a size
    // from an earlier test out of this one. The world is reset first, since the event system and
    // handler created below live in it.
    void SetUp() override {
        World::get().reset();
        Screen::setSize(1280, 720);
        Input::Install();
        Input::Reset();
        UiSystem::install();
        EventSystem::ResetPointers();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        receiver = GameObject::Create("Handler")->AddComponent<UiReceiver>();
    }

    GameObject* canvas(const char* name, int order = 0) {
        auto* g = GameObject::Create(name);
        g->AddComponent<Canvas>()->sortingOrder = order;
        // The raycaster is what gives touches access to this canvas's elements. The sorting order
        // decides which canvas is in front.
        g->AddComponent<GraphicRaycaster>();
        return g;
    }
    // An element centred on its parent's middle, `pos` from there, in canvas units.
    template <class G = Image>
    GameObject* element(const char* name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        auto* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        auto* r = g->AddComponent<RectTransform>();
        r->sizeDelta(size);
        // With the canvas at scale 1 and its middle at (640, 360), a position of (400, -200) lands
        // at (1040, 160) on screen.
        r->anchoredPosition(pos);
        g->AddComponent<G>();
        return g;
    }
    // Leaves the arguments at their defaults. A test fills in the one that matches the method's
    // parameter type.
    PersistentCall callTo(const char* method) {
        PersistentCall c;
        c.target.reset(receiver->gameObject());
        c.component = "UiReceiver";
        c.method = method;
        return c;
    }
    // An ASSERT leaves only this helper when it fails. The calling test goes on, with the failure
    // recorded.
    void run(const std::string& line) {
        auto r = Commands::run(line);
        ASSERT_TRUE(r.ok) << line << ": " << r.text;
    }
    // Touch commands are followed by a frame in these tests, because pointer events are handled
    // during the step.
    void frame(float dt = 1.0f / 60.0f) { World::get().step(dt); }
    std::vector<std::string> namesAt(glm::vec2 p) {
        std::vector<std::string> out;
        for (auto& r : EventSystem::RaycastAll(p)) out.push_back(r.gameObject->name());
        return out;
    }

    UiReceiver* receiver = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(UiTest, RaycastListsElementsFrontToBack) {
    auto* hud = canvas("HUD");
    auto* bg = element("Background", hud, {0, 0}, {0, 0});
    // Anchors at opposite corners with a size of zero stretch the element over the whole canvas.
    RectTransform::of(bg)->anchorMin({0, 0});
    RectTransform::of(bg)->anchorMax({1, 1});
    auto* play = element("Btn_Play", hud, {0, 0}, {200, 100});
    play->AddComponent<Button>();
    auto* label = element<Text>("Label", play, {0, 0}, {200, 100});
    label->GetComponent<Text>()->text("Play");
    element("Overlay", hud, {150, 0}, {200, 100});
    // These two would be in front at the centre, being added later than the button. One doesn't
    // take raycasts and the other is inactive, so neither may appear in the lists.
    element("Ghost", hud, {0, 0}, {200, 100})->GetComponent<Image>()->raycastTarget = false;
    element("Hidden", hud, {0, 0}, {200, 100})->SetActive(false);
    auto* popup = canvas("Popup", 5);
    element("Dialog", popup, {0, 0}, {50, 50});

    // The popup's higher order puts it before the whole HUD. Within a canvas, later siblings come
    // before earlier ones and children before their parent.
    EXPECT_EQ(namesAt({640, 360}), (Names{"Dialog", "Label", "Btn_Play", "Background"}));
    // The button spans x 540..740 and the overlay 690..890, so 735 hits both. The dialog ends at
    // 665 and is missed.
    EXPECT_EQ(namesAt({735, 360}), (Names{"Overlay", "Label", "Btn_Play", "Background"}));
    EXPECT_EQ(namesAt({10, 10}), (Names{"Background"}));

    // Off its canvas group's raycasts, the dialog lets touches through.
    popup->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(namesAt({640, 360}).front(), "Label");

    // One canvas's raycaster sees only its own elements.
    PointerEventData e(EventSystem::current());
    e.position = {640, 360};
    std::vector<RaycastResult> res;
    // Raycasts must be switched on again, or the popup's own raycaster would have nothing to
    // report.
    popup->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    popup->GetComponent<GraphicRaycaster>()->Raycast(e, res);
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0].gameObject->name(), "Dialog");
}

TEST_F(UiTest, MaskCutsTouchesToItsRectangle) {
    auto* hud = canvas("HUD");
    auto* view = element("View", hud, {0, 0}, {100, 100});
    view->AddComponent<RectMask2D>();
    // The view's own image is taken out of raycasts, so the lists show only whether the item was
    // hit.
    view->GetComponent<Image>()->raycastTarget = false;
    element("Item", view, {100, 0}, {200, 100}); // half inside the view
    // The item spans x 640..840 and the mask 590..690. The first point lies in both, the second
    // only in the item.
    EXPECT_EQ(namesAt({660, 360}), (Names{"Item"}));
    EXPECT_TRUE(namesAt({760, 360}).empty()) << "outside the mask";
}

TEST_F(UiTest, ButtonRunsItsBoundCallsWithTheirArguments) {
    auto* hud = canvas("HUD");
    auto* panel = element("Panel", hud, {0, 200}, {50, 50});
    auto* btn = element("Btn_Play", hud, {0, 0}, {200, 100});
    auto* b = btn->AddComponent<Button>();
    auto c1 = callTo("OnBtnClick");
    c1.stringArgument = "Btn_Play";
    auto c2 = callTo("SetCount");
    c2.intArgument = 7;
    auto c3 = callTo("SetScale");
    c3.floatArgument = 2.5f;
    auto c4 = callTo("Btn_Shoot");
    c4.boolArgument = true;
    // The target method is on the game object itself and not on one of its components, so the
    // binding names GameObject as the component.
    PersistentCall hide;
    hide.target.reset(panel);
    hide.component = "GameObject";
    hide.method = "SetActive";
    hide.boolArgument = false;
    b->onClick.calls = {c1, c2, c3, c4, callTo("WhoSelected"), hide};
    int listened = 0;
    // A listener added in code runs beside the bound calls and is counted separately, since it
    // doesn't appear in the receiver's log.
    b->onClick.AddListener([&] { ++listened; });

    run("click Btn_Play");
    // The log shows that the calls run in list order, that each gets the argument of its own type,
    // and that the button is already selected when they run.
    EXPECT_EQ(receiver->calls, (Names{"click Btn_Play", "count 7", "scale 2.5", "shoot true", "selected Btn_Play"}));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(listened, 1);

    // The same press by a finger: down and up over the button.
    receiver->calls.clear();
    run("touch down 0 640 360");
    frame();
    EXPECT_TRUE(receiver->calls.empty()) << "a click needs the release";
    run("touch up 0 640 360");
    frame();
    // Six calls are bound, but the one that hides the panel leaves no entry in the receiver's log.
    EXPECT_EQ(receiver->calls.size(), 5u);
    EXPECT_EQ(listened, 2);

    // Released somewhere else: no click.
    receiver->calls.clear();
    // The press lands on the button but the release doesn't, and a click needs both on the same
    // element.
    run("touch down 0 640 360");
    frame();
    run("touch move 0 100 100");
    frame();
    run("touch up 0 100 100");
    frame();
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(UiTest, ClickRefusesButtonsThatCannotBePressed) {
    auto* hud = canvas("HUD");
    auto* btn = element("Btn_Next", hud, {0, 0}, {200, 100});
    auto* b = btn->AddComponent<Button>();
    b->onClick.calls = {callTo("Reset")};
    // An element with no button on it, for the refusal checked further down.
    element("Plain", hud, {300, 0}, {10, 10});

    b->interactable(false);
    auto r = Commands::run("click Btn_Next");
    EXPECT_FALSE(r.ok);
    // The text is checked as well as the result, so a refusal for some other reason doesn't pass
    // for this one.
    EXPECT_NE(r.text.find("not interactable"), std::string::npos);
    run("touch down 0 640 360");
    frame();
    run("touch up 0 640 360");
    frame();
    EXPECT_TRUE(receiver->calls.empty()) << "a disabled button ignores fingers too";

    b->interactable(true);
    // The button itself is enabled here, so only the group above it can cause the refusal.
    hud->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(Commands::run("click Btn_Next").ok) << "a locked canvas group locks its buttons";
    hud->GetComponent<CanvasGroup>()->interactable = true;

    btn->SetActive(false);
    r = Commands::run("click Btn_Next");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.text.find("not active"), std::string::npos);
    // An object without a button and a name that matches nothing are both refused with an ordinary
    // failed result.
    EXPECT_FALSE(Commands::run("click Plain").ok);
    EXPECT_FALSE(Commands::run("click Nothing").ok);
    EXPECT_TRUE(receiver->calls.empty());

    // A call bound to a method that does not exist is logged, not fatal.
    btn->SetActive(true);
    auto bad = callTo("NoSuchMethod");
    b->onClick.calls = {bad, callTo("Reset")};
    // Takes the count beforehand, so that only messages logged by this click are measured.
    auto before = Log::countContaining("has no method NoSuchMethod");
    run("click Btn_Next");
    EXPECT_EQ(Log::countContaining("has no method NoSuchMethod"), before + 1);
    // The call after the bad one still runs: one failed binding doesn't stop the list.
    EXPECT_EQ(receiver->calls, (Names{"reset"}));
}

TEST_F(UiTest, HoldButtonPressesOnDownAndReleasesOnUp) {
    auto* hud = canvas("HUD");
    auto* fire = element("Btn_Fire", hud, {400, -200}, {120, 120});
    // A trigger alone, with no button, reacts to the press and to the release as separate events.
    auto* t = fire->AddComponent<EventTrigger>();
    auto down = callTo("Btn_Shoot");
    down.boolArgument = true;
    auto up = callTo("Btn_Shoot");
    up.boolArgument = false;
    t->pointerDown.calls = {down};
    t->pointerUp.calls = {up};

    // A second finger aims elsewhere at the same time.
    run("touch down 1 1040 160");
    // The button's centre is at (1040, 160), under finger 1, while finger 0 touches empty screen.
    // The pointer ids must keep the two apart, or the stray touch could disturb the hold.
    run("touch down 0 200 600");
    frame();
    EXPECT_EQ(receiver->calls, (Names{"shoot true"}));
    run("touch move 1 1000 160"); // sliding off the button keeps it held until release
    frame();
    EXPECT_EQ(receiver->calls.size(), 1u);
    run("touch up 1 1000 160");
    frame();
    EXPECT_EQ(receiver->calls, (Names{"shoot true", "shoot false"}));
}

TEST_F(UiTest, DragInAScrollViewMovesItAndCancelsTheButtonPress) {
    auto* hud = canvas("HUD");
    auto* viewObj = element("View", hud, {0, 0}, {400, 100});
    viewObj->AddComponent<RectMask2D>();
    auto* sr = viewObj->AddComponent<ScrollRect>();
    sr->vertical = false;
    // Without inertia the content stops where the finger leaves it, so the exact position can be
    // checked after the release.
    sr->inertia = false;
    sr->movementType = ScrollMovementType::Clamped;
    auto* content = element("Content", viewObj, {0, 0}, {1200, 100});
    auto* crt = RectTransform::of(content);
    // Anchors and pivot at the left middle make x = 0 mean that the content's left edge meets the
    // view's. The content is 1200 wide in a view of 400, so x runs from 0 down to -800.
    crt->anchorMin({0, 0.5f});
    crt->anchorMax({0, 0.5f});
    crt->pivot({0, 0.5f});
    crt->anchoredPosition({0, 0});
    auto* item = element("Level_1", content, {0, 0}, {100, 100});
    RectTransform::of(item)->anchorMin({0, 0.5f});
    RectTransform::of(item)->anchorMax({0, 0.5f});
    RectTransform::of(item)->anchoredPosition({100, 0});
    item->AddComponent<Button>()->onClick.calls = {callTo("Reset")};
    auto* barObj = element("Bar", hud, {0, -100}, {400, 20});
    auto* bar = barObj->AddComponent<Scrollbar>();
    auto* handle = element("Handle", barObj, {0, 0}, {0, 0});
    // The bar needs its handle and the scroll view needs the bar. With both linked, scrolling
    // drives the bar and setting the bar drives the content.
    bar->handleRect.reset(RectTransform::of(handle));
    sr->horizontalScrollbar.reset(bar);
    sr->content.reset(crt);
    frame();

    // View spans x 440..840 on screen; the item sits at 540..640.
    run("touch down 0 590 360");
    frame();
    run("touch move 0 560 360");
    frame();
    run("touch move 0 490 360");
    frame();
    run("touch up 0 490 360");
    frame();
    EXPECT_TRUE(receiver->calls.empty()) << "a swipe that drags the strip does not click";
    // The finger went from 590 to 490 in two steps, and the content moved the full 100 with it.
    // None of the distance is lost to recognising the drag.
    EXPECT_NEAR(crt->anchoredPosition().x, -100.0f, 0.01f);
    // The value is the share of the travel covered, 100 of 1200 - 400 = 800. The size is the
    // visible share of the content.
    EXPECT_NEAR(bar->value(), 100.0f / 800.0f, 1e-4f);
    EXPECT_NEAR(bar->size(), 400.0f / 1200.0f, 1e-4f);

    // Setting the bar moves the content (the strip's snapping does this).
    bar->value(1.0f);
    frame();
    EXPECT_NEAR(crt->anchoredPosition().x, -800.0f, 0.01f);

    // Clamped at the end: dragging further left does nothing.
    run("touch down 0 600 360");
    frame();
    run("touch move 0 400 360");
    frame();
    run("touch up 0 400 360");
    frame();
    EXPECT_NEAR(crt->anchoredPosition().x, -800.0f, 0.01f);
}

TEST_F(UiTest, ImageFillAmountStaysWithinZeroAndOne) {
    auto* hud = canvas("HUD");
    auto* img = element("Bar", hud, {0, 0}, {200, 100})->GetComponent<Image>();
    struct Case {
        // NAN compares false with everything, so a clamp made of plain comparisons could let it
        // through. It has to come out as 0, while infinity is clamped to 1 like other large
        // values.
        float in, out;
    } cases[] = {{0.5f, 0.5f}, {-0.3f, 0.0f}, {1.7f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
    for (auto c : cases) {
        img->fillAmount(c.in);
        EXPECT_EQ(img->fillAmount(), c.out) << c.in;
    }
    // The scene-data path clamps too.
    std::string err;
    const FieldInfo* f = img->type().findField("fillAmount");
    ASSERT_TRUE(f);
    // Writes through the reflected field and not the setter's C++ call, so the clamp must apply on
    // that path too.
    ASSERT_TRUE(f->set(img, Value(3.0f), err)) << err;
    EXPECT_EQ(img->fillAmount(), 1.0f);
}

// Adds up the triangles' areas, each half the size of a cross product. The absolute value makes
// winding irrelevant, but overlapping triangles count twice. A plain 200 by 100 quad gives 10000 +
// 10000 = 20000, and an empty list gives 0.
float polygonArea(const Draw2D& d) {
    float area = 0.0f;
    const auto& v = d.vertices();
    const auto& idx = d.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        glm::vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST_F(UiTest, FilledImagesCoverTheirShareOfTheRectangle) {
    auto* hud = canvas("HUD");
    auto* img = element("Fill", hud, {0, 0}, {200, 100})->GetComponent<Image>();
    img->imageType = ImageType::Filled;
    // Share is the part of the rectangle that should be covered. A true 45 degree cut from a
    // corner of a 200 by 100 rectangle splits it into 5000 and 15000, so the half-filled Radial90
    // case only gives 10000 if the sweep follows the rectangle's proportions.
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        float share;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, 0.5f},  {FillMethod::Horizontal, 1, 0.25f, 0.25f},
        {FillMethod::Vertical, 0, 0.75f, 0.75f},  {FillMethod::Radial360, 0, 0.5f, 0.5f},
        {FillMethod::Radial360, 2, 0.25f, 0.25f}, {FillMethod::Radial360, 0, 1.0f, 1.0f},
        {FillMethod::Radial180, 0, 0.5f, 0.5f},   {FillMethod::Radial90, 0, 0.5f, 0.5f},
        {FillMethod::Radial360, 0, 0.0f, 0.0f},
    };
    Draw2D d;
    for (auto c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount(c.amount);
        // Starting the list again drops the previous case's triangles, which would otherwise add
        // to the area.
        d.begin(1280, 720);
        UiSystem::draw(d);
        EXPECT_NEAR(polygonArea(d), 200.0f * 100.0f * c.share, 1.0f)
            << int(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
    // Horizontal from the left keeps the left part.
    img->fillMethod = FillMethod::Horizontal;
    img->fillOrigin = 0;
    img->fillAmount(0.5f);
    d.begin(1280, 720);
    UiSystem::draw(d);
    float maxX = 0;
    for (auto& v : d.vertices()) maxX = std::max(maxX, v.position.x);
    // The area alone can't tell left from right. The whole image spans x 540..740, so the left
    // half must end at 640.
    EXPECT_NEAR(maxX, 640.0f, 0.01f);
}

TEST_F(UiTest, UiDrawingIsBatched) {
    auto* hud = canvas("HUD");
    // Icons are 16 wide and 20 apart, so they don't touch. All of them are created before the
    // labels, and so drawn before them.
    for (int i = 0; i < 20; ++i) element("Icon", hud, {float(i * 20 - 200), 0}, {16, 16});
    for (int i = 0; i < 20; ++i) {
        auto* t = element<Text>("Label", hud, {float(i * 20 - 200), 30}, {60, 20});
        t->GetComponent<Text>()->text("x" + std::to_string(i));
    }
    Draw2D d;
    d.begin(1280, 720);
    UiSystem::draw(d);
    // Plain images in a row share a batch, and so do the glyphs of one atlas page after them;
    // each batch reads one picture.
    ASSERT_EQ(d.batches().size(), 2u);
    // A page of -1 marks a batch that holds no glyphs. A glyph batch carries its page number and
    // no texture.
    EXPECT_EQ(d.batches()[0].glyphPage, -1);
    EXPECT_GE(d.batches()[1].glyphPage, 0);
    EXPECT_EQ(d.batches()[1].texture, nullptr);
}

// A shape joins an earlier batch of its picture only when nothing drawn since covers it: the
// frame looks as drawn in order, in fewer draws.
TEST(Draw2DBatching, ShapesJoinAnEarlierBatchOfTheirPictureOnlyPastWhatDoesNotOverlapThem) {
    // Two textures that differ only in identity: batches are kept apart by picture, and the
    // contents play no part here.
    Texture2D button(4, 4, "button"), badge(4, 4, "badge");
    struct Shape {
        Texture2D* picture; // null: a glyph of page 0
        // x, y, width and height, turned into four corners below.
        glm::vec4 rect;
    };
    // In the first case the second button touches nothing drawn since the first, so it joins that
    // batch, and the labels do the same. In the second, the badge covers 40..60 and the last
    // button starts at 45, so joining would put that button under the badge. In the third, the
    // badge is out of the way, but the glyph strip lies over the button's place and blocks it.
    struct Case {
        const char* what;
        std::vector<Shape> shapes;
        std::vector<std::vector<int>> batches; // which shapes each batch draws, in order
        // The number of batches if a shape could only join the one drawn directly before it.
        // Shapes that alternate between two pictures get a batch each, which is 4 for the labelled
        // buttons.
        int inOrder;
    } cases[] = {
        {"labelled buttons in a row",
         {{&button, {0, 0, 50, 50}}, {nullptr, {0, 60, 50, 10}}, {&button, {100, 0, 50, 50}}, {nullptr, {100, 60, 50, 10}}},
         {{0, 2}, {1, 3}},
         4},
        {"a badge on a button, then a button over the badge",
         {{&button, {0, 0, 50, 50}}, {&badge, {40, 40, 20, 20}}, {&button, {45, 45, 50, 50}}},
         {{0}, {1}, {2}},
         3},
        {"a button past a badge it does not touch, behind one it does",
         {{&button, {0, 0, 50, 50}}, {&badge, {200, 0, 20, 20}}, {nullptr, {0, 0, 300, 10}}, {&button, {0, 0, 10, 10}}},
         {{0}, {1}, {2}, {3}},
         4},
    };
    for (const Case& c : cases) {
        Draw2D d;
        d.begin(1280, 720);
        for (const Shape& sh : c.shapes) {
            const glm::vec4& r = sh.rect;
            // Corners run round the rectangle, and the texture coordinates below follow the same
            // order.
            glm::vec2 p[4] = {{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}};
            glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            if (sh.picture)
                d.quad(p, uv, {1, 1, 1, 1}, sh.picture);
            else
                d.glyph(p, uv, {1, 1, 1, 1}, 0);
        }
        EXPECT_EQ(d.batchesInOrder(), c.inOrder) << c.what;
        ASSERT_EQ(d.batches().size(), c.batches.size()) << c.what;
        for (std::size_t b = 0; b < c.batches.size(); ++b) {
            const Draw2D::Batch& batch = d.batches()[b];
            // A quad is two triangles, so it adds six indices.
            ASSERT_EQ(batch.indexCount, int(c.batches[b].size()) * 6) << c.what << ", batch " << b;
            // A shape adds four vertices in the order it was submitted, so shape n starts at
            // vertex 4n wherever its indices end up. For the batch {0, 2}, the entries at offsets
            // 0 and 6 must be 0 and 8.
            for (std::size_t k = 0; k < c.batches[b].size(); ++k)
                EXPECT_EQ(d.indices()[std::size_t(batch.firstIndex) + k * 6], std::uint32_t(c.batches[b][k] * 4))
                    << c.what << ", batch " << b << " draws shape " << c.batches[b][k];
        }
    }
}

TEST_F(UiTest, AnchorsPlaceElementsAndFollowTheScreen) {
    auto* hud = canvas("HUD");
    auto* g = element("Corner", hud, {-10, -10}, {100, 50});
    auto* r = RectTransform::of(g);
    r->anchorMin({1, 1});
    r->anchorMax({1, 1});
    r->pivot({1, 1});
    r->anchoredPosition({-10, -10});
    UiSystem::layout();
    // The top right corner sits 10 in from both edges: 1280 - 10 - 100 = 1170 and 720 - 10 - 50 =
    // 660.
    EXPECT_EQ(r->screenRect(), glm::vec4(1170, 660, 100, 50));

    Screen::setSize(2560, 1440); // twice the reference: twice the scale
    UiSystem::layout();
    // Offset and size both double on screen: 2560 - 20 - 200 = 2340 and 1440 - 20 - 100 = 1320.
    // The anchored position below stays in canvas units.
    EXPECT_EQ(r->screenRect(), glm::vec4(2340, 1320, 200, 100));
    EXPECT_EQ(r->anchoredPosition(), glm::vec2(-10, -10));

    // Moving the object (as a tween does, in screen units) moves its anchored position.
    g->transform()->position(g->transform()->position() + glm::vec3(-100, 0, 0));
    // 100 screen units at scale 2 are 50 canvas units, so x goes from -10 to -60.
    EXPECT_EQ(r->anchoredPosition(), glm::vec2(-60, -10));
    // Scale and rotation come from the transform.
    g->transform()->localScale({0.5f, 0.5f, 1});
    UiSystem::layout();
    // The width of 200 on screen is halved by the local scale.
    EXPECT_EQ(r->screenRect().z, 100.0f);
    Screen::setSize(1280, 720);
}

TEST_F(UiTest, JoystickFeedsTheMovementAxes) {
    auto* hud = canvas("HUD");
    auto* stick = element("Joystick", hud, {-440, -160}, {200, 200});
    auto* j = stick->AddComponent<Joystick>();
    j->movementRange = 100;
    auto* knob = element("JoystickHandle", stick, {0, 0}, {60, 60});
    j->handle.reset(RectTransform::of(knob));
    // Its centre is at (200, 200) on screen.
    run("touch down 2 250 200");
    frame();
    // The finger is 50 right of the centre with a range of 100, which gives 0.5.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.0f, 1e-4f);
    run("touch move 2 200 500"); // far above: clamped to the range
    frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4f);
    // The finger is 300 above the centre, but both the axis and the knob stop at the range of 100.
    EXPECT_EQ(RectTransform::of(knob)->anchoredPosition(), glm::vec2(0, 100));
    run("touch up 2 200 500");
    frame();
    // Letting go must return the axis to exactly zero and the knob to the centre, or the player
    // would keep moving.
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(RectTransform::of(knob)->anchoredPosition(), glm::vec2(0, 0));
}

TEST_F(UiTest, TextCommandReadsWhatATextShows) {
    auto* hud = canvas("HUD");
    element<Text>("Text_Targets", hud, {0, 0}, {200, 50})->GetComponent<Text>()->text("3 / 12");
    auto* btn = element("Btn_Start", hud, {0, 100}, {200, 50});
    element<Text>("Caption", btn, {0, 0}, {200, 50})->GetComponent<Text>()->text("START");
    EXPECT_EQ(Commands::format(Commands::run("text Text_Targets")), "ok 3 / 12");
    // The button has no text of its own, so the command reads its child's caption. It also accepts
    // a path as well as a bare name.
    EXPECT_EQ(Commands::format(Commands::run("text HUD/Btn_Start")), "ok START");
    // The handler has no text on it or below it, so the command fails instead of returning an
    // empty string.
    EXPECT_FALSE(Commands::run("text Handler").ok);
}

TEST_F(UiTest, CrossFadeAlphaCountsScaledTimeUnlessTold) {
    auto* hud = canvas("HUD");
    auto* flash = element<RawImage>("PainFlash", hud, {0, 0}, {10, 10})->GetComponent<RawImage>();
    // A fade with no duration takes effect in the call itself, without waiting for a frame.
    flash->CrossFadeAlpha(0.0f, 0.0f, true);
    EXPECT_EQ(flash->fadeColor().a, 0.0f);
    flash->CrossFadeAlpha(1.0f, 0.5f, false);
    frame(0.25f);
    EXPECT_NEAR(flash->fadeColor().a, 0.5f, 1e-4f);
    World::get().timeScale(0.0f);
    frame(0.25f);
    EXPECT_NEAR(flash->fadeColor().a, 0.5f, 1e-4f) << "paused: scaled fades wait";
    // The new fade starts from the present 0.5 and heads for 0. After half of its time it is at
    // 0.25, although the game is still paused.
    flash->CrossFadeAlpha(0.0f, 0.5f, true);
    frame(0.25f);
    EXPECT_NEAR(flash->fadeColor().a, 0.25f, 1e-4f);
    World::get().timeScale(1.0f);
    EXPECT_EQ(flash->color().a, 1.0f) << "the colour itself is left alone";
}

TEST_F(UiTest, ScreenFadeRisesHoldsAndClearsAfterItsDelay) {
    auto* hud = canvas("HUD");
    auto* fade = element<ScreenFade>("FadeObj", hud, {0, 0}, {10, 10})->GetComponent<ScreenFade>();
    fade->fadeInTime = 0.2f;
    fade->holdTime = 0.1f;
    fade->fadeOutTime = 0.2f;
    frame(0.1f); // let it start
    fade->StartFade(0.1f);
    std::vector<float> levels;
    for (int i = 0; i < 8; ++i) {
        frame(0.1f);
        levels.push_back(fade->level());
    }
    // The first 0.1 s is the delay. The level then rises through 0.5 to 1, holds for one frame,
    // and falls through 0.5 to 0. The extra frames show that it stays clear.
    std::vector<float> want = {0.0f, 0.5f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(levels[i], want[i], 1e-3f) << "frame " << i;
    EXPECT_FALSE(fade->isFading());
    EXPECT_TRUE(namesAt({640, 360}).empty()) << "a fade never catches touches";
}

TEST_F(UiTest, ScreenshotNeedsAContext) {
    // The command must report failure as a result, so that a run without graphics carries on.
    auto r = Commands::run("screenshot /tmp/never.png");
    // This test binary makes no GL context.
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.text.find("no GL context"), std::string::npos) << r.text;
}

TEST_F(UiTest, WidgetsAndRenderersComeFromSceneData) {
    auto doc = nlohmann::json::parse(R"({"objects": [
      {"id": 1, "name": "UIHandler", "components": [{"type": "UiReceiver"}]},
      {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [
        {"id": 3, "name": "Btn_Pause", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                               "anchoredPosition": [-20, -20], "sizeDelta": [80, 80]}},
          {"type": "Image", "fields": {"color": [0.2, 0.2, 0.2, 0.8], "type": "Filled", "fillMethod": "Vertical", "fillAmount": 2}},
          {"type": "Button", "fields": {"transition": "ColorTint", "onClick": [
            {"target": {"ref": 1}, "component": "UiReceiver", "method": "OnBtnClick", "stringArgument": "Btn_Pause"}]}}],
         "children": [{"id": 4, "name": "Label", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
           {"type": "Text", "fields": {"text": "II", "fontSize": 30, "alignment": "MiddleCenter"}}]}]}]},
      {"id": 5, "name": "Lamp", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Cylinder"}},
        {"type": "MeshRenderer", "fields": {"materials": [{"color": [1, 0, 0, 1], "lit": false}]}},
        {"type": "Light", "fields": {"type": "Spot", "spotAngle": 40, "range": 12}},
        {"type": "ParticleSystem", "fields": {"emissionRate": 25, "startSize": [0.1, 0.3], "blendMode": "Alpha"}},
        {"type": "RenderSettings", "fields": {"fog": true, "fogMode": "Linear", "fogEndDistance": 55}}]}
    ]})");
    auto res = SceneBuilder::buildScene(doc, "widgets.json");
    ASSERT_TRUE(res.ok) << res.error;
    // The scene's binding points to object 1 by id, so the calls arrive at that object's receiver
    // and not at the fixture's handler.
    receiver = GameObject::Find("UIHandler")->GetComponent<UiReceiver>();
    run("click Btn_Pause");
    EXPECT_EQ(receiver->calls, (Names{"click Btn_Pause"}));
    UiSystem::layout();
    // The button keeps 20 from the top right corner: 1280 - 20 - 80 = 1180 and 720 - 20 - 80 =
    // 620. The label is stretched with no size of its own, so its rectangle is the same.
    EXPECT_EQ(RectTransform::of(GameObject::Find("Btn_Pause"))->screenRect(), glm::vec4(1180, 620, 80, 80));
    EXPECT_EQ(RectTransform::of(GameObject::Find("Label"))->screenRect(), glm::vec4(1180, 620, 80, 80));
    // The scene data asks for 2, which loading clamps to 1.
    EXPECT_EQ(GameObject::Find("Btn_Pause")->GetComponent<Image>()->fillAmount(), 1.0f);
    EXPECT_EQ(Commands::format(Commands::run("text Btn_Pause")), "ok II");
    auto* lamp = GameObject::Find("Lamp");
    // In scene data the key is "type", both for the component and for this field inside its
    // "fields". The two must not be confused.
    EXPECT_EQ(lamp->GetComponent<Light>()->lightType, LightType::Spot);
    EXPECT_EQ(lamp->GetComponent<MeshRenderer>()->sharedMaterial()->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(lamp->GetComponent<ParticleSystem>()->blendMode, ParticleBlendMode::Alpha);
    EXPECT_TRUE(RenderSettings::current().fog);
    // Render settings are global, so the fog is switched off again before other tests run.
    RenderSettings::resetToDefaults();

    // A binding that names a missing field fails the load with the field named.
    auto bad = nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "B", "components": [
        {"type": "Button", "fields": {"onClick": [{"target": null, "methd": "X"}]}}]}]})");
    auto r2 = SceneBuilder::buildScene(bad, "bad.json");
    EXPECT_FALSE(r2.ok);
    // The error must quote the unknown key, so that whoever wrote the scene can find it.
    EXPECT_NE(r2.error.find("methd"), std::string::npos) << r2.error;
}

TEST_F(UiTest, ButtonsShowPressedAndDisabledStates) {
    auto* hud = canvas("HUD");
    auto* btn = element("Btn_Tint", hud, {0, 0}, {200, 100});
    auto* b = btn->AddComponent<Button>();
    auto* img = btn->GetComponent<Image>();
    // With no fade time the tint reaches its new colour within one frame. Otherwise these checks
    // would catch it part of the way there.
    b->colors.fadeDuration = 0.0f;
    frame();
    EXPECT_EQ(img->tint(), b->colors.normalColor);
    run("touch down 0 640 360");
    frame();
    EXPECT_EQ(img->tint(), b->colors.pressedColor);
    run("touch up 0 640 360");
    frame();
    EXPECT_EQ(img->tint(), b->colors.normalColor);
    b->interactable(false);
    frame();
    EXPECT_EQ(img->tint(), b->colors.disabledColor);
    // The state colours go into a separate tint, so a button can change state without losing the
    // colour set on its image.
    EXPECT_EQ(img->color(), glm::vec4(1.0f)) << "the image's own colour stays";

    auto* swap = element("Btn_Swap", hud, {0, 200}, {100, 100});
    auto* s2 = swap->AddComponent<Button>();
    s2->transition = SelectableTransition::SpriteSwap;
    // The sprite has no texture, which is enough here because only its identity is compared.
    s2->pressedSprite = Sprite::Create(nullptr);
    run("touch down 0 640 560");
    frame();
    EXPECT_EQ(swap->GetComponent<Image>()->activeSprite(), s2->pressedSprite);
    run("touch up 0 640 560");
    frame();
    // The image was given no sprite of its own, so dropping the pressed one leaves nothing.
    EXPECT_EQ(swap->GetComponent<Image>()->activeSprite(), nullptr);
}

} // namespace
