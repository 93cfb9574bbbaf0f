/*
 * Turns queued key, mouse, touch and named-button events into per-frame input that game code
 * polls. The Queue functions only append; BeginFrame, which Install hooks into the world's Input
 * phase, applies events in order until one conflicts with a change already made in that frame, and
 * leaves it and everything behind it for the next frame. BeginFrame then rebuilds the public touch
 * list and steps the smoothed axes, so key, button and touch reads stay the same until the next
 * frame. SetVirtualAxis and HoldAxis skip the queue and show at once. Everything lives in one
 * static State without locks, and the axes come from a JSON key map loaded on first use.
 */
#include "platform/app/Input.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "platform/core/Codec.h"
#include "platform/core/Commands.h"
#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/io/JsonReader.h"

namespace gs {
namespace {

// One named axis as the key map describes it. These values are the defaults for fields the map
// leaves out, and they change only when a map is loaded.
struct AxisDef {
    std::string name;
    std::vector<KeyCode> positive, negative;
    // Units per second at which the value falls back to 0 once no direction is held.
    float gravity = 3.0f;
    // Units per second towards -1 or 1 while a key is held: with 3 and a frame of 1/60 s, each
    // step is 0.05 and full deflection takes 20 frames. For a mouse axis it is a plain factor on
    // the movement.
    float sensitivity = 3.0f;
    float dead = 0.001f;
    bool snap = false;
    bool invert = false;
    // -1 marks an axis driven by keys.
    int mouseAxis = -1; // 0: x movement, 1: y movement
};

// The live half of an axis, kept at the same index as its AxisDef in State::axes.
struct AxisState {
    float value = 0.0f; // smoothed key value
    float raw = 0.0f;   // -1, 0, 1 from keys
    // Added on top of the key value at every read, and kept until SetVirtualAxis changes it, a map
    // is loaded or Reset runs.
    float virtualValue = 0.0f;
    float held = 0.0f; // console hold
    bool consoleButton = false;
    // Results of the last two updateAxes runs; comparing them gives the button down and up edges.
    bool pressed = false, wasPressed = false;
};

// A finger, or the mouse acting as finger 0. An ended or cancelled touch stays through the frame
// that reports it and is removed at the start of the next one.
struct TouchState {
    int id = 0;
    glm::vec2 pos{0.0f}, lastPos{0.0f};
    TouchPhase phase = TouchPhase::Began;
    bool changed = false; // began or ended in this frame
    bool fromMouse = false;
    // Grows by the frame time while the touch is still, otherwise holds just the last frame time.
    float sinceMove = 0.0f;
};

// MouseMove carries an absolute position, MouseMotion only a relative delta.
enum class EventKind { Key, Button, Touch, MouseMove, MouseMotion, MouseButton, CancelAll };

// The kind decides which fields count: id is a finger for Touch but a button number for
// MouseButton, and pos is a delta for MouseMotion.
struct Event {
    EventKind kind = EventKind::Key;
    KeyCode key = KeyCode::None;
    std::string name;
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 pos{0.0f};
    bool down = false;
};

struct State {
    bool mapLoaded = false;
    std::vector<AxisDef> axes;
    // The transparent std::less<> lets a string_view be looked up without building a string.
    std::map<std::string, std::size_t, std::less<>> axisIndex;
    std::vector<AxisState> axisState;
    // Names already reported as unknown, so that polling one every frame logs it once. Key names
    // carry a "key:" prefix to keep them apart from axis names.
    std::set<std::string, std::less<>> warned;

    // Mouse buttons are in these sets too. prevKeys is the copy of keys taken before this frame's
    // events were applied.
    std::set<int> keys, prevKeys;
    std::deque<Event> queue;
    std::vector<TouchState> touchStates;
    std::vector<Touch> touches;
    glm::vec2 mousePos{0.0f};
    glm::vec2 mouseDelta{0.0f};
    bool multiTouch = true;
    bool installed = false;
    bool commands = false;
};

// A function-local static is built on first call, so this also works from another file's static
// initialiser.
State& st() {
    static State s;
    return s;
}

// The fallback map. A rate of 1000 makes an axis act as a switch: at 1/60 s the step is about
// 16.7, far more than the distance of 1, so full value is reached in one frame.
const char* kBuiltinMap = R"({
  "axes": [
    {"name": "Horizontal", "negative": ["a", "left"], "positive": ["d", "right"], "gravity": 3, "sensitivity": 3, "snap": true},
    {"name": "Vertical", "negative": ["s", "down"], "positive": ["w", "up"], "gravity": 3, "sensitivity": 3, "snap": true},
    {"name": "Mouse X", "mouse": "x", "sensitivity": 0.1},
    {"name": "Mouse Y", "mouse": "y", "sensitivity": 0.1},
    {"name": "Fire1", "positive": ["mouse 0", "left ctrl"], "gravity": 1000, "sensitivity": 1000},
    {"name": "Fire2", "positive": ["left shift", "right shift"], "gravity": 1000, "sensitivity": 1000},
    {"name": "Jump", "positive": ["space"], "gravity": 1000, "sensitivity": 1000},
    {"name": "Crouch", "positive": ["c"], "gravity": 1000, "sensitivity": 1000},
    {"name": "Reload", "positive": ["r"], "gravity": 1000, "sensitivity": 1000},
    {"name": "ThrowGrenade", "positive": ["g"], "gravity": 1000, "sensitivity": 1000},
    {"name": "Melee", "positive": ["v"], "gravity": 1000, "sensitivity": 1000},
    {"name": "Aim", "positive": ["mouse 1"], "gravity": 1000, "sensitivity": 1000},
    {"name": "Cancel", "positive": ["escape"], "gravity": 1000, "sensitivity": 1000}
  ]
})";

struct KeyNameEntry {
    KeyCode key;
    const char* name;
};

// Built once and used in both directions, by KeyFromName and KeyName. The loops below rely on the
// digit, letter and F1 to F12 codes each being consecutive in KeyCode.
const std::vector<KeyNameEntry>& keyNames() {
    static const std::vector<KeyNameEntry> names = [] {
        std::vector<KeyNameEntry> v = {
            {KeyCode::Backspace, "backspace"},
            {KeyCode::Tab, "tab"},
            {KeyCode::Return, "return"},
            {KeyCode::Escape, "escape"},
            {KeyCode::Space, "space"},
            {KeyCode::Delete, "delete"},
            {KeyCode::UpArrow, "up"},
            {KeyCode::DownArrow, "down"},
            {KeyCode::RightArrow, "right"},
            {KeyCode::LeftArrow, "left"},
            {KeyCode::Insert, "insert"},
            {KeyCode::Home, "home"},
            {KeyCode::End, "end"},
            {KeyCode::PageUp, "page up"},
            {KeyCode::PageDown, "page down"},
            {KeyCode::RightShift, "right shift"},
            {KeyCode::LeftShift, "left shift"},
            {KeyCode::RightControl, "right ctrl"},
            {KeyCode::LeftControl, "left ctrl"},
            {KeyCode::RightAlt, "right alt"},
            {KeyCode::LeftAlt, "left alt"},
            {KeyCode::Mouse0, "mouse 0"},
            {KeyCode::Mouse1, "mouse 1"},
            {KeyCode::Mouse2, "mouse 2"},
        };
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int i = 0; i < 10; ++i) v.push_back({KeyCode(int(KeyCode::Alpha0) + i), digits[i]});
        static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
        for (int i = 0; i < 26; ++i) v.push_back({KeyCode(int(KeyCode::A) + i), letters[i]});
        static const char* fkeys[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
        for (int i = 0; i < 12; ++i) v.push_back({KeyCode(int(KeyCode::F1) + i), fkeys[i]});
        return v;
    }();
    return names;
}

// Makes spellings comparable: "Left_Shift", "left-shift" and "left shift" all become "leftshift".
// The cast matters because std::tolower is undefined for negative char values.
std::string normalise(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '_' && c != '-') out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// These three must be emptied together, since the index holds positions that are valid in both
// vectors.
void clearAxes(State& s) {
    s.axes.clear();
    s.axisIndex.clear();
    s.axisState.clear();
}

// All or nothing: one bad axis rejects the whole map, and the axes in use stay as they were.
bool parseMap(State& s, std::string_view text, std::string_view what) {
    nlohmann::json j;
    if (std::string error; !JsonReader::parse(text, what, j, error)) {
        Log::error("input", "key map " + error);
        return false;
    }
    if (!j.is_object() || !j.contains("axes") || !j["axes"].is_array()) {
        Log::error("input", "key map " + std::string(what) + " is not a JSON object with an \"axes\" array");
        return false;
    }
    std::vector<AxisDef> defs;
    for (const auto& a : j["axes"]) {
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) {
            Log::error("input", "key map " + std::string(what) + ": an axis has no name");
            return false;
        }
        AxisDef d;
        d.name = a["name"].get<std::string>();
        // An absent field is fine and leaves the list empty; one unknown key name fails the map.
        auto keysOf = [&](const char* field, std::vector<KeyCode>& out) {
            if (!a.contains(field)) return true;
            if (!a[field].is_array()) return false;
            for (const auto& k : a[field]) {
                KeyCode code = k.is_string() ? Input::KeyFromName(k.get<std::string>()) : KeyCode::None;
                if (code == KeyCode::None) {
                    Log::error("input", "key map " + std::string(what) + ": axis " + d.name + " names unknown key " + k.dump());
                    return false;
                }
                out.push_back(code);
            }
            return true;
        };
        if (!keysOf("positive", d.positive) || !keysOf("negative", d.negative)) return false;
        // A missing number keeps the AxisDef default, but one that is present and unusable rejects
        // the map.
        for (auto [key, field] :
             {std::pair{"gravity", &d.gravity}, std::pair{"sensitivity", &d.sensitivity}, std::pair{"dead", &d.dead}})
            if (a.contains(key) && !codec::jsonFloat(a[key], *field)) {
                Log::error("input", "key map " + std::string(what) + ": axis " + d.name + ": \"" + key +
                                        "\" must be a number in float range, got " + a[key].dump());
                return false;
            }
        // Unlike the numbers above, a flag that is not a boolean is ignored and the default stays.
        if (a.contains("snap") && a["snap"].is_boolean()) d.snap = a["snap"].get<bool>();
        if (a.contains("invert") && a["invert"].is_boolean()) d.invert = a["invert"].get<bool>();
        if (a.contains("mouse")) {
            std::string m = a["mouse"].is_string() ? a["mouse"].get<std::string>() : "";
            if (m == "x")
                d.mouseAxis = 0;
            else if (m == "y")
                d.mouseAxis = 1;
            else {
                Log::error("input",
                           "key map " + std::string(what) + ": axis " + d.name + " has mouse axis other than \"x\" or \"y\"");
                return false;
            }
        }
        defs.push_back(std::move(d));
    }
    // State changes only from here on, after every axis has parsed. Loading a map also drops
    // smoothed, held and virtual values and pressed console buttons.
    clearAxes(s);
    for (auto& d : defs) {
        // The size before the push is the new entry's position. If a name occurs twice, lookups
        // find the later entry.
        s.axisIndex[d.name] = s.axes.size();
        s.axes.push_back(std::move(d));
        s.axisState.emplace_back();
    }
    s.mapLoaded = true;
    return true;
}

// Loads the content map on first use. A map loaded explicitly beforehand has already set
// mapLoaded, so it is not replaced here.
void ensureMap() {
    State& s = st();
    if (s.mapLoaded) return;
    s.mapLoaded = true; // a failure below must not retry every call
    if (!Input::LoadKeyMap(Paths::contentDir() / "config" / "input.json")) parseMap(s, kBuiltinMap, "(built in)");
}

// Finds an axis by name, or logs once and returns null. The returned pointers go stale when
// another map is loaded, so use them at once and don't store them.
AxisState* axisState(std::string_view name, const AxisDef** def = nullptr) {
    ensureMap();
    State& s = st();
    auto it = s.axisIndex.find(name);
    if (it == s.axisIndex.end()) {
        if (s.warned.insert(std::string(name)).second)
            Log::error("input", "Input axis " + std::string(name) + " is not set up in the key map");
        return nullptr;
    }
    if (def) *def = &s.axes[it->second];
    return &s.axisState[it->second];
}

// The pointer is into touchStates, so any push or erase there may invalidate it.
TouchState* findTouch(State& s, int id) {
    for (auto& t : s.touchStates)
        if (t.id == id) return &t;
    return nullptr;
}

float moveTowards(float v, float target, float step) {
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}

// Applies one event; false when it conflicts with a change made earlier in this frame.
bool apply(State& s, const Event& e, std::set<int>& keysChanged, std::set<std::string, std::less<>>& buttonsChanged) {
    switch (e.kind) {
        case EventKind::Key:
        case EventKind::MouseButton: {
            // Mouse buttons become key codes, so button 1 is tracked as Mouse1 in the same set as
            // the keyboard.
            KeyCode key = e.kind == EventKind::Key ? e.key : KeyCode(int(KeyCode::Mouse0) + e.id);
            int code = int(key);
            bool isDown = s.keys.count(code) > 0;
            if (isDown == e.down) return true; // repeat: nothing changes
            // A key changes at most once per frame. Without this, a down and an up queued together
            // would cancel out and the game would never see the press.
            if (keysChanged.count(code)) return false;
            if (key == KeyCode::Mouse0) {
                // The mouse is finger 0.
                TouchState* t = findTouch(s, 0);
                if (e.down) {
                    if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
                        // a real finger already holds id 0; the button still counts as a button
                    } else if (t && t->changed) {
                        // The old touch must be reported as over before id 0 can start again.
                        // Returning before anything is changed lets the whole event be retried
                        // next frame.
                        return false;
                    } else {
                        if (t) s.touchStates.erase(s.touchStates.begin() + (t - s.touchStates.data()));
                        TouchState nt;
                        nt.id = 0;
                        // The touch starts wherever the mouse is now, so a move to the press point
                        // has to be queued ahead of the button.
                        nt.pos = nt.lastPos = s.mousePos;
                        nt.phase = TouchPhase::Began;
                        nt.changed = true;
                        nt.fromMouse = true;
                        s.touchStates.push_back(nt);
                    }
                } else if (t && t->fromMouse) {
                    if (t->changed) return false;
                    t->phase = TouchPhase::Ended;
                    t->pos = s.mousePos;
                    t->changed = true;
                }
            }
            keysChanged.insert(code);
            if (e.down)
                s.keys.insert(code);
            else
                s.keys.erase(code);
            return true;
        }
        case EventKind::Button: {
            AxisState* a = axisState(e.name);
            // Returning true drops a button with an unknown name; false would leave it blocking
            // the front of the queue.
            if (!a) return true;
            if (a->consoleButton == e.down) return true;
            if (buttonsChanged.count(e.name)) return false;
            buttonsChanged.insert(e.name);
            a->consoleButton = e.down;
            return true;
        }
        case EventKind::MouseMove: {
            // The delta is added before the position is overwritten, so several moves in a frame
            // sum up: x from 10 to 14 to 20 gives 4 + 6 = 10.
            s.mouseDelta += e.pos - s.mousePos;
            s.mousePos = e.pos;
            if (TouchState* t = findTouch(s, 0); t && t->fromMouse && t->phase != TouchPhase::Ended) t->pos = e.pos;
            return true;
        }
        // mousePos stays put, so this turns mouse axes without dragging the mouse's touch.
        case EventKind::MouseMotion: s.mouseDelta += e.pos; return true;
        case EventKind::CancelAll: {
            // Marking the released keys as changed makes a new press later in the queue wait a
            // frame, so the release is seen first. Values set by SetVirtualAxis and HoldAxis are
            // not touched.
            for (int k : s.keys) keysChanged.insert(k);
            s.keys.clear();
            for (auto& a : s.axisState) a.consoleButton = false;
            for (auto& t : s.touchStates)
                if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
                    t.phase = TouchPhase::Canceled;
                    t.changed = true;
                }
            return true;
        }
        case EventKind::Touch: {
            TouchState* t = findTouch(s, e.id);
            // Live means still down; an ended or cancelled touch may linger in the list until the
            // next frame.
            bool live = t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
            if (e.phase == TouchPhase::Began) {
                if (live) {
                    t->pos = e.pos; // a second "down" for a finger already down moves it
                    return true;
                }
                if (t && t->changed) return false; // ended this frame: begin again next frame
                if (t) s.touchStates.erase(s.touchStates.begin() + (t - s.touchStates.data()));
                // With multi-touch off, an extra finger is ignored when it lands, and its later
                // moves and end are then dropped as coming from an unknown finger.
                if (!s.multiTouch) {
                    for (auto& o : s.touchStates)
                        if (o.phase != TouchPhase::Ended && o.phase != TouchPhase::Canceled) return true; // one finger only
                }
                TouchState nt;
                nt.id = e.id;
                nt.pos = nt.lastPos = e.pos;
                nt.phase = TouchPhase::Began;
                nt.changed = true;
                s.touchStates.push_back(nt);
                return true;
            }
            if (!live) {
                if (t && t->changed) return false; // moves or ends after an end: wait a frame
                return true;                       // unknown finger: dropped
            }
            if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
                // Several moves in one frame collapse into the last position; BeginFrame works out
                // the net movement.
                t->pos = e.pos;
                return true;
            }
            // A quick tap thus spans two frames, one reporting Began and the next Ended.
            if (t->changed) return false; // began this frame: end it next frame
            t->pos = e.pos;
            t->phase = e.phase;
            t->changed = true;
            return true;
        }
    }
    return true;
}

// Runs once per frame after the events are applied, because it reads the final key set and mouse
// delta.
void updateAxes(State& s, float dt) {
    for (std::size_t i = 0; i < s.axes.size(); ++i) {
        const AxisDef& d = s.axes[i];
        AxisState& a = s.axisState[i];
        auto anyHeld = [&](const std::vector<KeyCode>& keys) {
            for (KeyCode k : keys)
                if (s.keys.count(int(k))) return true;
            return false;
        };
        // A button queued by name counts as one more positive key.
        bool pos = anyHeld(d.positive) || a.consoleButton;
        bool neg = anyHeld(d.negative);
        // Save the old result before overwriting it, or GetButtonDown and GetButtonUp would have
        // no edge to find.
        a.wasPressed = a.pressed;
        a.pressed = pos || neg;
        if (d.mouseAxis >= 0) {
            // Not scaled by dt, since the delta is already this frame's whole movement: 20 units
            // at sensitivity 0.1 give 2.0.
            float m = (d.mouseAxis == 0 ? s.mouseDelta.x : s.mouseDelta.y) * d.sensitivity;
            a.raw = a.value = d.invert ? -m : m;
            continue;
        }
        // Opposite keys held together give 0, so the value drifts back to the centre although the
        // axis still counts as pressed.
        float target = float(pos) - float(neg);
        if (d.invert) target = -target;
        a.raw = target;
        if (target != 0.0f) {
            // On a reversal, snap starts from 0: at 0.8 with the opposite key and a step of 0.05,
            // the result is -0.05 instead of 0.75.
            if (d.snap && a.value != 0.0f && (a.value > 0) != (target > 0)) a.value = 0.0f;
            a.value = moveTowards(a.value, target, d.sensitivity * dt);
        } else {
            a.value = moveTowards(a.value, 0.0f, d.gravity * dt);
        }
    }
}

// Key axes stay within -1 to 1 even when several sources add up; mouse axes are a movement and
// have no bound.
float clampAxis(const AxisDef& d, float v) { return d.mouseAxis >= 0 ? v : std::clamp(v, -1.0f, 1.0f); }

} // namespace

// ---- reading ----

float Input::GetAxis(std::string_view name) {
    const AxisDef* d = nullptr;
    AxisState* a = axisState(name, &d);
    if (!a) return 0.0f;
    float v = a->value;
    // The dead zone covers only the smoothed key or mouse value, so a small virtual or held value
    // still gets through.
    if (std::fabs(v) < d->dead) v = 0.0f;
    return clampAxis(*d, v + a->virtualValue + a->held);
}

float Input::GetAxisRaw(std::string_view name) {
    const AxisDef* d = nullptr;
    AxisState* a = axisState(name, &d);
    if (!a) return 0.0f;
    // Skips both smoothing and the dead zone, so a key gives its full -1 or 1 in the frame it goes
    // down.
    return clampAxis(*d, a->raw + a->virtualValue + a->held);
}

// Follows keys and queued buttons only; a virtual or held axis value never makes a button pressed.
bool Input::GetButton(std::string_view name) {
    AxisState* a = axisState(name);
    return a && a->pressed;
}
bool Input::GetButtonDown(std::string_view name) {
    AxisState* a = axisState(name);
    return a && a->pressed && !a->wasPressed;
}
bool Input::GetButtonUp(std::string_view name) {
    AxisState* a = axisState(name);
    return a && !a->pressed && a->wasPressed;
}

bool Input::GetKey(KeyCode key) { return st().keys.count(int(key)) > 0; }
// Compares with the snapshot from the start of the frame, so each caller within that frame gets
// the same answer.
bool Input::GetKeyDown(KeyCode key) { return st().keys.count(int(key)) && !st().prevKeys.count(int(key)); }
bool Input::GetKeyUp(KeyCode key) { return !st().keys.count(int(key)) && st().prevKeys.count(int(key)); }

namespace {
// An unknown name gives None. QueueKey refuses None, so it is never in the key sets and all three
// name lookups below return false for it.
KeyCode namedKey(std::string_view name) {
    KeyCode k = Input::KeyFromName(name);
    if (k == KeyCode::None && st().warned.insert("key:" + std::string(name)).second)
        Log::error("input", "unknown key name '" + std::string(name) + "'");
    return k;
}
} // namespace

bool Input::GetKey(std::string_view keyName) { return GetKey(namedKey(keyName)); }
bool Input::GetKeyDown(std::string_view keyName) { return GetKeyDown(namedKey(keyName)); }
bool Input::GetKeyUp(std::string_view keyName) { return GetKeyUp(namedKey(keyName)); }

bool Input::anyKey() { return !st().keys.empty(); }
bool Input::anyKeyDown() {
    for (int k : st().keys)
        if (!st().prevKeys.count(k)) return true;
    return false;
}

glm::vec3 Input::mousePosition() { return {st().mousePos, 0.0f}; }
// The range check keeps other numbers from reaching the key codes next to the mouse buttons.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && GetKey(KeyCode(int(KeyCode::Mouse0) + b)); }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && GetKeyDown(KeyCode(int(KeyCode::Mouse0) + b)); }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && GetKeyUp(KeyCode(int(KeyCode::Mouse0) + b)); }

int Input::touchCount() { return int(st().touches.size()); }
Touch Input::GetTouch(int index) {
    const auto& t = st().touches;
    // An index out of range yields a default Touch.
    if (index < 0 || index >= int(t.size())) return {};
    return t[std::size_t(index)];
}
// BeginFrame refills this vector, so copy a touch that has to outlive the frame.
const std::vector<Touch>& Input::touches() { return st().touches; }
bool Input::multiTouchEnabled() { return st().multiTouch; }
// Switching it off does not end fingers that are already down; it only affects new ones.
void Input::multiTouchEnabled(bool on) { st().multiTouch = on; }

// ---- feeding ----

void Input::SetVirtualAxis(std::string_view name, float value) {
    if (AxisState* a = axisState(name)) a->virtualValue = value;
}
void Input::HoldAxis(std::string_view name, float value) {
    // Held values have their own slot, so the console and a virtual control can drive one axis
    // without overwriting each other.
    if (AxisState* a = axisState(name)) a->held = value;
}

void Input::QueueKey(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    // Mouse codes are passed on as button events, so both ways of pressing a mouse button queue
    // the same thing.
    if (int(key) >= int(KeyCode::Mouse0) && int(key) <= int(KeyCode::Mouse2)) {
        QueueMouseButton(int(key) - int(KeyCode::Mouse0), down);
        return;
    }
    Event e;
    e.kind = EventKind::Key;
    e.key = key;
    e.down = down;
    st().queue.push_back(e);
}
void Input::QueueButton(std::string_view name, bool down) {
    Event e;
    e.kind = EventKind::Button;
    // The event owns a copy, because it may wait for several frames after the caller's text is
    // gone.
    e.name = std::string(name);
    e.down = down;
    st().queue.push_back(e);
}
void Input::QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    Event e;
    e.kind = EventKind::Touch;
    e.id = fingerId;
    e.phase = phase;
    e.pos = position;
    st().queue.push_back(e);
}
void Input::QueueMouseMove(glm::vec2 position) {
    Event e;
    e.kind = EventKind::MouseMove;
    e.pos = position;
    st().queue.push_back(e);
}
void Input::QueueMouseMotion(glm::vec2 delta) {
    Event e;
    e.kind = EventKind::MouseMotion;
    e.pos = delta;
    st().queue.push_back(e);
}
// The cancel takes its turn in the queue: events queued earlier are applied first, and a conflict
// ahead of it delays it too.
void Input::CancelAll() {
    Event e;
    e.kind = EventKind::CancelAll;
    st().queue.push_back(e);
}

void Input::QueueMouseButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    Event e;
    e.kind = EventKind::MouseButton;
    e.id = button;
    e.down = down;
    st().queue.push_back(e);
}

void Input::BeginFrame(float dt) {
    ensureMap();
    State& s = st();
    // Must come before the events are applied, or the key edges would be lost.
    s.prevKeys = s.keys;
    s.mouseDelta = {0.0f, 0.0f};
    // These touches had their final phase published last frame. Removing them first frees their
    // ids for events in this one.
    s.touchStates.erase(
        std::remove_if(s.touchStates.begin(), s.touchStates.end(),
                       [](const TouchState& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
        s.touchStates.end());
    for (auto& t : s.touchStates) {
        t.lastPos = t.pos;
        t.changed = false;
    }

    std::set<int> keysChanged;
    std::set<std::string, std::less<>> buttonsChanged;
    // Stops at the first conflict instead of skipping it, so order is kept. With down, up, down
    // queued for one key, three frames show down, up and down in turn.
    while (!s.queue.empty()) {
        if (!apply(s, s.queue.front(), keysChanged, buttonsChanged)) break;
        s.queue.pop_front();
    }

    s.touches.clear();
    for (auto& t : s.touchStates) {
        Touch out;
        out.fingerId = t.id;
        out.position = t.pos;
        // Began, Ended and Canceled were set by an event and are kept; the other touches are
        // classed by whether they ended the frame in a new place.
        if (!t.changed) t.phase = (t.pos != t.lastPos) ? TouchPhase::Moved : TouchPhase::Stationary;
        // A touch that began and then moved within the same frame still reports no movement.
        out.deltaPosition = t.phase == TouchPhase::Began ? glm::vec2(0.0f) : t.pos - t.lastPos;
        // With frames of 0.02 s, a touch that moves and then rests for two frames reports 0.02,
        // 0.04 and 0.06.
        t.sinceMove = (t.phase == TouchPhase::Stationary) ? t.sinceMove + dt : dt;
        out.deltaTime = t.sinceMove;
        out.phase = t.phase;
        s.touches.push_back(out);
    }
    updateAxes(s, dt);
}

// Clears live input but keeps the key map, the installed hook, the commands and the list of
// reported names. Both key sets are emptied, so no release edge appears for keys that were down.
void Input::Reset() {
    State& s = st();
    s.keys.clear();
    s.prevKeys.clear();
    s.queue.clear();
    s.touchStates.clear();
    s.touches.clear();
    s.mousePos = s.mouseDelta = {0.0f, 0.0f};
    s.multiTouch = true;
    for (auto& a : s.axisState) a = AxisState{};
}

// May be called repeatedly. Hook and commands have separate flags, so RegisterCommands can also
// run alone without a second registration later.
void Input::Install() {
    State& s = st();
    RegisterCommands();
    if (s.installed) return;
    s.installed = true;
    World::get().addHook(
        FramePhase::Input, [](float dt) { Input::BeginFrame(dt); }, -100);
}

// ---- key map ----

bool Input::LoadKeyMap(const std::filesystem::path& file) {
    std::string text;
    // A file that cannot be read leaves the axes as they are; ensureMap supplies the built-in map
    // when it sees the false result.
    if (ContentFile::read(file, text) != ContentFile::Result::Ok) {
        Log::error("input", "cannot read key map " + file.string() + "; using the built-in map");
        return false;
    }
    return LoadKeyMapText(text, file.string());
}

bool Input::LoadKeyMapText(std::string_view json, std::string_view what) {
    State& s = st();
    if (parseMap(s, json, what)) return true;
    // Rejected text keeps the axes in use, and the built-in map steps in only when there are none.
    // The result is false either way, so it tells whether the given text was accepted.
    if (s.axes.empty()) parseMap(s, kBuiltinMap, "(built in)");
    return false;
}

std::vector<std::string> Input::axisNames() {
    ensureMap();
    std::vector<std::string> out;
    for (auto& a : st().axes) out.push_back(a.name);
    return out;
}

// Unlike axisState, this logs nothing for an unknown name, so it suits probing.
bool Input::hasAxis(std::string_view name) {
    ensureMap();
    return st().axisIndex.count(name) > 0;
}

// Tries the main table, then the aliases, then the alpha form. "Left Control" becomes
// "leftcontrol", misses the table's "leftctrl" and is found as an alias; "Alpha7" gives Alpha0 +
// 7. Aliases must be written in normalised form to match.
KeyCode Input::KeyFromName(std::string_view name) {
    std::string n = normalise(name);
    if (n.empty()) return KeyCode::None;
    for (const auto& e : keyNames())
        if (normalise(e.name) == n) return e.key;
    static const std::vector<std::pair<const char*, KeyCode>> aliases = {
        {"enter", KeyCode::Return},
        {"esc", KeyCode::Escape},
        {"back", KeyCode::Escape},
        {"uparrow", KeyCode::UpArrow},
        {"downarrow", KeyCode::DownArrow},
        {"leftarrow", KeyCode::LeftArrow},
        {"rightarrow", KeyCode::RightArrow},
        {"leftcontrol", KeyCode::LeftControl},
        {"rightcontrol", KeyCode::RightControl},
        {"mouse0", KeyCode::Mouse0},
        {"mouse1", KeyCode::Mouse1},
        {"mouse2", KeyCode::Mouse2},
    };
    for (auto& [a, k] : aliases)
        if (n == a) return k;
    // Alpha0..Alpha9 as the enum names them
    if (n.size() == 6 && n.rfind("alpha", 0) == 0 && std::isdigit(static_cast<unsigned char>(n[5])))
        return KeyCode(int(KeyCode::Alpha0) + (n[5] - '0'));
    return KeyCode::None;
}

// Gives the table's spelling, which KeyFromName turns back into the same key. Codes outside the
// table give "none".
std::string Input::KeyName(KeyCode key) {
    for (const auto& e : keyNames())
        if (e.key == key) return e.name;
    return "none";
}

// ---- console ----

void Input::RegisterCommands() {
    State& s = st();
    if (s.commands) return;
    s.commands = true;
    Commands::add("touch", [](const std::vector<std::string>& args) {
        if (args.size() != 4) return CommandReply::Err("usage: touch down|move|up ID X Y");
        TouchPhase phase;
        if (args[0] == "down")
            phase = TouchPhase::Began;
        else if (args[0] == "move")
            phase = TouchPhase::Moved;
        else if (args[0] == "up")
            phase = TouchPhase::Ended;
        else
            return CommandReply::Err("touch: expected down, move or up, got '" + args[0] + "'");
        int id = 0;
        float x = 0, y = 0;
        // Finite numbers only: one NaN would stay in every aim and drag that follows. A point
        // may lie off the screen (a drag past its edge), but not absurdly far.
        constexpr float kFar = 1e6f;
        if (!codec::parseInt(args[1], id) || id < 0 || !codec::parseFloat(args[2], x) || !codec::parseFloat(args[3], y) ||
            std::abs(x) > kFar || std::abs(y) > kFar)
            return CommandReply::Err("touch: ID must be a whole number >= 0 and X Y numbers within 1e6");
        glm::vec2 p{x, y};
        if (id == 0) {
            // Finger 0 is the mouse: the same path as a desktop click or drag.
            QueueMouseMove(p);
            // The move is queued first, so a press starts and a release ends exactly at the given
            // point.
            if (phase != TouchPhase::Moved) QueueMouseButton(0, phase == TouchPhase::Began);
        } else {
            QueueTouch(id, phase, p);
        }
        return CommandReply::Ok();
    });
    Commands::add("key", [](const std::vector<std::string>& args) {
        if (args.size() != 2 || (args[0] != "down" && args[0] != "up")) return CommandReply::Err("usage: key down|up NAME");
        bool down = args[0] == "down";
        // Axis names win over key names and must match exactly. With the built-in map, "Jump"
        // queues a button and "space" a key that drives the same axis, while "jump" is an error.
        if (hasAxis(args[1])) {
            QueueButton(args[1], down);
            return CommandReply::Ok();
        }
        KeyCode k = KeyFromName(args[1]);
        if (k == KeyCode::None) return CommandReply::Err("unknown key or button '" + args[1] + "'");
        QueueKey(k, down);
        return CommandReply::Ok();
    });
    Commands::add("axis", [](const std::vector<std::string>& args) {
        if (args.size() != 2) return CommandReply::Err("usage: axis NAME VALUE");
        if (!hasAxis(args[0])) return CommandReply::Err("unknown axis '" + args[0] + "'");
        float v = 0;
        if (!codec::parseFloat(args[1], v) || v < -1.0f || v > 1.0f)
            return CommandReply::Err("axis: VALUE must be a number from -1 to 1, got '" + args[1] + "'");
        // Takes effect at once, not at the next frame as the other two commands do, and lasts
        // until another value is set, so 0 releases it.
        HoldAxis(args[0], v);
        return CommandReply::Ok();
    });
}

} // namespace gs
