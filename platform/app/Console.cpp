/*
 * Implements the text commands that scripts and callers use to inspect and drive a running game.
 * Console::run reads lines, passes each to the command table and writes one formatted reply per
 * command; the handlers here are entered in that table by installCoreCommands. get, set and call
 * share resolveTarget, which turns a text such as TYPE@PATH into a live component or a static
 * class, and then work through the reflection records found there. Commands that let time pass
 * step the world by one shared frame time, so installCoreCommands should run before them.
 */
#include "platform/app/Console.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/core/Commands.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/Reflection.h"
#include "platform/core/StaticClasses.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/store/Prefs.h"

namespace gs {
namespace {

// Seconds per world step for runFrames and wait; set by installCoreCommands.
double gFrameTime = 1.0 / 60.0;

// Puts words back together with one space between them, so values and names may contain spaces. A
// `from` at or past the end gives an empty string.
std::string join(const std::vector<std::string>& a, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < a.size(); ++i) {
        if (i > from) s += ' ';
        s += a[i];
    }
    return s;
}

// Every live component in creation order of objects, then of components on each object.
std::vector<Component*> liveComponents(const TypeInfo& type) {
    std::vector<Component*> out;
    for (GameObject* g : World::get().objects()) {
        if (g->destroyPending()) continue;
        // isA lets components of derived types through too. The pointers are raw: a caller that
        // runs game code between uses has to guard against components being destroyed.
        for (auto& c : g->components())
            if (c->type().isA(type)) out.push_back(c.get());
    }
    return out;
}

// After resolveTarget succeeds exactly one of the two pointers is set, which is why the handlers
// test staticClass and otherwise use component directly.
struct Target {
    Component* component = nullptr;
    const StaticClass* staticClass = nullptr;
};

// `member` is the field or method asked for: a component type with statics of its own
// (SoundManager.instance) answers with the static when it has one of that name.
bool resolveTarget(const std::string& text, std::string_view member, Target& t, std::string& err) {
    // Splits at the first '@': "Skeleton@zombie/body" gives type "Skeleton" and path
    // "zombie/body". Without a path, a static member or function of that name is tried first, then
    // the oldest live component.
    std::string typeName = text, path;
    if (auto at = text.find('@'); at != std::string::npos) {
        typeName = text.substr(0, at);
        path = text.substr(at + 1);
    }
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (type && path.empty())
        if (const StaticClass* s = StaticClasses::find(typeName); s && (s->findMember(member) || s->findFunction(member)))
            return t.staticClass = s, true;
    // Not a component type, but it may still be a purely static class. Those have no place in the
    // scene, so a path rules them out.
    if (!type) {
        if (path.empty())
            if ((t.staticClass = StaticClasses::find(typeName))) return true;
        err = "unknown type '" + typeName + "'";
        return false;
    }
    if (!path.empty()) {
        Object* o = codec::findObjectByNameOrPath(path, err);
        if (!o) return false;
        // The lookup returns a general Object; anything that is not a GameObject ends in the same
        // "has no" error as a missing component.
        auto* g = dynamic_cast<GameObject*>(o);
        t.component = g ? g->GetComponent(*type) : nullptr;
        if (!t.component) return err = "'" + path + "' has no " + typeName, false;
        return true;
    }
    auto all = liveComponents(*type);
    if (all.empty()) return err = "no live " + typeName, false;
    // liveComponents keeps creation order, so the front one belongs to the oldest object that has
    // such a component.
    t.component = all.front();
    return true;
}

bool parseArgs(const std::vector<std::function<bool(std::string_view, Value&, std::string&)>>& parsers,
               const std::vector<std::string>& args, std::size_t from, ValueList& out, std::string& err) {
    // The min keeps the unsigned subtraction from wrapping: with 2 words and from = 3 it yields 0
    // rather than a huge count.
    std::size_t given = args.size() - std::min(args.size(), from);
    if (given != parsers.size()) {
        // A single string parameter takes the rest of the line.
        if (parsers.size() == 1 && given > 1) {
            // For "call TARGET Say hello big world", from is 2 and three words are left, so the
            // one parser receives "hello big world".
            Value v;
            if (!parsers[0](join(args, from), v, err)) return false;
            out.push_back(v);
            return true;
        }
        err = "expects " + std::to_string(parsers.size()) + " argument(s), got " + std::to_string(given);
        return false;
    }
    for (std::size_t i = 0; i < parsers.size(); ++i) {
        Value v;
        // Positions in the message count from 1. Values parsed before the failure stay in `out`,
        // so callers discard the list on false.
        if (!parsers[i](args[from + i], v, err)) return err = "argument " + std::to_string(i + 1) + ": " + err, false;
        out.push_back(std::move(v));
    }
    return true;
}

CommandReply cmdGet(const std::vector<std::string>& a) {
    if (a.size() != 2) return CommandReply::Err("usage: get TARGET FIELD");
    Target t;
    std::string err;
    if (!resolveTarget(a[0], a[1], t, err)) return CommandReply::Err(err);
    if (t.staticClass) {
        const StaticMember* m = t.staticClass->findMember(a[1]);
        // Still possible after a successful resolve: a static class may have been chosen because
        // it has a function of this name, or because no component type matched.
        if (!m) return CommandReply::Err(t.staticClass->name + " has no member " + a[1]);
        return CommandReply::Ok(formatValue(m->get()));
    }
    const FieldInfo* f = t.component->type().findField(a[1]);
    if (!f) return CommandReply::Err(t.component->type().name + " has no field " + a[1]);
    return CommandReply::Ok(formatValue(f->get(t.component)));
}

CommandReply cmdSet(const std::vector<std::string>& a) {
    if (a.size() < 3) return CommandReply::Err("usage: set TARGET FIELD VALUE");
    Target t;
    std::string err;
    if (!resolveTarget(a[0], a[1], t, err)) return CommandReply::Err(err);
    // Everything after the field name is the value, so "set TARGET FIELD big zombie" passes "big
    // zombie" to the parser.
    std::string text = join(a, 2);
    Value v;
    if (t.staticClass) {
        const StaticMember* m = t.staticClass->findMember(a[1]);
        if (!m) return CommandReply::Err(t.staticClass->name + " has no member " + a[1]);
        // Two steps, each able to fail: parse turns the text into a typed value, set stores it.
        // The || skips set when parse has failed, and `err` holds the message of whichever
        // stopped.
        if (!m->parse(text, v, err) || !m->set(v, err)) return CommandReply::Err(a[1] + ": " + err);
        return CommandReply::Ok();
    }
    const FieldInfo* f = t.component->type().findField(a[1]);
    if (!f) return CommandReply::Err(t.component->type().name + " has no field " + a[1]);
    if (!f->parse(text, v, err) || !f->set(t.component, v, err)) return CommandReply::Err(a[1] + ": " + err);
    return CommandReply::Ok();
}

// Shared by call and call-all. `methodAt` is the index of the method's name in `a`, and its
// arguments start right after it. A method without a return value answers ok with empty text.
CommandReply callOn(Component* c, const std::vector<std::string>& a, std::size_t methodAt, Value& result, std::string& err) {
    const MethodInfo* m = c->type().findMethod(a[methodAt]);
    if (!m) return CommandReply::Err(c->type().name + " has no method " + a[methodAt]);
    ValueList args;
    if (!parseArgs(m->parsers, a, methodAt + 1, args, err)) return CommandReply::Err(a[methodAt] + ": " + err);
    if (!m->invoke(c, args, result, err)) return CommandReply::Err(a[methodAt] + ": " + err);
    return CommandReply::Ok(m->returnsValue ? formatValue(result) : std::string());
}

CommandReply cmdCall(const std::vector<std::string>& a) {
    if (a.size() < 2) return CommandReply::Err("usage: call TARGET METHOD [ARG ...]");
    Target t;
    std::string err;
    if (!resolveTarget(a[0], a[1], t, err)) return CommandReply::Err(err);
    Value result;
    if (t.staticClass) {
        const StaticFunction* f = t.staticClass->findFunction(a[1]);
        if (!f) return CommandReply::Err(t.staticClass->name + " has no function " + a[1]);
        ValueList args;
        if (!parseArgs(f->parsers, a, 2, args, err)) return CommandReply::Err(a[1] + ": " + err);
        if (!f->invoke(args, result, err)) return CommandReply::Err(a[1] + ": " + err);
        return CommandReply::Ok(f->returnsValue ? formatValue(result) : std::string());
    }
    return callOn(t.component, a, 1, result, err);
}

CommandReply cmdCallAll(const std::vector<std::string>& a) {
    if (a.size() < 2) return CommandReply::Err("usage: call-all TYPE METHOD [ARG ...]");
    const TypeInfo* type = TypeRegistry::instance().find(a[0]);
    if (!type) return CommandReply::Err("unknown type '" + a[0] + "'");
    // Checked up front so that a misspelt method is an error even when no component of the type is
    // alive; the loop alone would answer 0.
    if (!type->findMethod(a[1])) return CommandReply::Err(a[0] + " has no method " + a[1]);
    // Weak references are taken before the first call, because a called method may destroy other
    // components in the list. Those read as null when their turn comes and are skipped without
    // being counted.
    std::vector<Ref<Component>> snapshot;
    for (Component* c : liveComponents(*type)) snapshot.emplace_back(c);
    int count = 0;
    for (auto& r : snapshot) {
        if (!r) continue;
        Value result;
        std::string err;
        CommandReply rep = callOn(r.get(), a, 1, result, err);
        // Stops at the first failure; calls already made on earlier components keep their effect.
        if (!rep.ok) return rep;
        ++count;
    }
    return CommandReply::Ok(std::to_string(count));
}

CommandReply cmdPref(const std::vector<std::string>& a) {
    if (a.size() < 2) return CommandReply::Err("usage: pref get|has|del KEY | pref set KEY int|float|string VALUE");
    const std::string& op = a[0];
    const std::string& key = a[1];
    if (op == "get") {
        // An empty optional means no such key. The stored value is an int, a float or a string, so
        // once the first two are ruled out std::get for the string cannot throw.
        auto v = Prefs::get(key);
        if (!v) return CommandReply::Err("no value stored under '" + key + "'");
        if (auto* i = std::get_if<int>(&*v)) return CommandReply::Ok(std::to_string(*i));
        if (auto* f = std::get_if<float>(&*v)) return CommandReply::Ok(formatFloat(*f));
        return CommandReply::Ok(std::get<std::string>(*v));
    }
    if (op == "has") return CommandReply::Ok(Prefs::HasKey(key) ? "true" : "false");
    // A change that did not reach the disk is still seen for the rest of the run, but it is not
    // acknowledged: the reply says why.
    if (op == "del") {
        if (!Prefs::DeleteKey(key)) return CommandReply::Err(Prefs::lastWriteError());
        return CommandReply::Ok();
    }
    if (op == "set") {
        // The value itself is required, so the shortest accepted form has four words: set, key,
        // type and value.
        if (a.size() < 4) return CommandReply::Err("usage: pref set KEY int|float|string VALUE");
        const std::string& type = a[2];
        std::string text = join(a, 3);
        bool saved = false;
        if (type == "int") {
            int i;
            // `i` has no initial value; it is read only after parseInt has succeeded, and the
            // float branch follows the same rule.
            if (!codec::parseInt(text, i)) return CommandReply::Err("not an integer: " + text);
            saved = Prefs::SetInt(key, i);
        } else if (type == "float") {
            float f;
            if (!codec::parseFloat(text, f)) return CommandReply::Err("not a number: " + text);
            saved = Prefs::SetFloat(key, f);
        } else if (type == "string") {
            saved = Prefs::SetString(key, text);
        } else {
            return CommandReply::Err("type must be int, float or string");
        }
        if (!saved) return CommandReply::Err(Prefs::lastWriteError());
        return CommandReply::Ok();
    }
    return CommandReply::Err("unknown pref operation '" + op + "'");
}

CommandReply cmdLoad(const std::vector<std::string>& a) {
    if (a.size() != 1) return CommandReply::Err("usage: load SCENE");
    std::string err;
    // Outside a frame, like the game's own loads between frames; then the scene's first frame.
    if (!SceneManager::LoadSceneNow(a[0], &err)) return CommandReply::Err(err);
    Console::runFrames(1);
    return CommandReply::Ok();
}

// Zero is allowed and runs nothing. A quit request ends the frames early, and the reply is still
// ok.
CommandReply cmdFrames(const std::vector<std::string>& a) {
    long long n = 0;
    int parsed = 0;
    if (a.size() != 1 || !codec::parseInt(a[0], parsed) || parsed < 0) return CommandReply::Err("usage: frames N");
    n = parsed;
    Console::runFrames(n);
    return CommandReply::Ok();
}

CommandReply cmdWait(const std::vector<std::string>& a) {
    float seconds;
    // A day of game time is more than any script waits for; the frame count stays far from
    // overflowing.
    constexpr float kMaxWait = 86'400.0f;
    if (a.size() != 1 || !codec::parseFloat(a[0], seconds) || seconds < 0 || seconds > kMaxWait)
        return CommandReply::Err("usage: wait SECONDS (0 to 86400)");
    World& w = World::get();
    // Both clocks are noted because the loop may switch between them when the time scale changes.
    double startScaled = w.time(), startUnscaled = w.unscaledTime();
    long long guard = 0;
    // Upper bound on steps, so a wait ends even if game time barely moves. Waiting 0.5 s with 0.25
    // s frames allows 2 * 1000 + 10 = 2010 steps, which covers time scales down to about 0.001.
    const long long maxFrames = (long long)(std::ceil(double(seconds) / gFrameTime)) * 1000 + 10;
    while (!AppState::quitRequested() && guard++ < maxFrames) {
        // With a time scale of 0 the scaled clock stands still, so a paused game is measured by
        // the unscaled clock instead. The choice is made anew before each step.
        double passed = w.timeScale() > 0.0f ? w.time() - startScaled : w.unscaledTime() - startUnscaled;
        // The small tolerance keeps rounding in the summed frame times from costing one extra
        // frame. A wait of 0 stops here before any step.
        if (passed + 1e-6 >= seconds) break;
        w.step(gFrameTime);
    }
    return CommandReply::Ok();
}

CommandReply cmdFind(const std::vector<std::string>& a) {
    if (a.empty()) return CommandReply::Err("usage: find NAME");
    std::string name = join(a, 0), out;
    for (GameObject* g : World::get().objects()) {
        if (g->destroyPending() || g->name() != name) continue;
        if (!out.empty()) out += ' ';
        out += g->path();
    }
    // Paths of all objects with exactly this name, separated by spaces. No match is not an error:
    // the reply is ok with empty text, so a script can check for absence.
    return CommandReply::Ok(out);
}

CommandReply cmdActive(const std::vector<std::string>& a) {
    if (a.empty()) return CommandReply::Err("usage: active NAME|PATH");
    std::string err;
    Object* o = codec::findObjectByNameOrPath(join(a, 0), err);
    // Unlike find, a name that matches nothing is an error here.
    if (!o) return CommandReply::Err(err);
    return CommandReply::Ok(static_cast<GameObject*>(o)->activeInHierarchy() ? "true" : "false");
}

CommandReply cmdLogged(const std::vector<std::string>& a) {
    if (a.empty()) return CommandReply::Err("usage: logged TEXT");
    return CommandReply::Ok(std::to_string(Log::countContaining(join(a, 0))));
}

CommandReply cmdTime(const std::vector<std::string>&) {
    World& w = World::get();
    // The order is fixed for scripts that split the reply: scaled time, unscaled time, time scale,
    // frame count.
    return CommandReply::Ok(formatFloat(float(w.time())) + " " + formatFloat(float(w.unscaledTime())) + " " +
                            formatFloat(w.timeScale()) + " " + std::to_string(w.frameCount()));
}

// The app going to the background and back, as a phone reports it: focus and pause reach
// every behaviour (a window's focus events do the same on desktop).
CommandReply cmdFocus(const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "lost" && args[0] != "gained")) return CommandReply::Err("usage: focus lost|gained");
    const bool gained = args[0] == "gained";
    World::get().broadcastFocus(gained);
    // Pause is the opposite of focus: "lost" sends focus false and then pause true, "gained" sends
    // focus true and then pause false.
    World::get().broadcastPause(!gained);
    return CommandReply::Ok();
}

CommandReply cmdQuit(const std::vector<std::string>&) {
    // Only raises the request. The reply to this command is still written, and Console::run stops
    // before reading another line.
    AppState::requestQuit();
    return CommandReply::Ok();
}

void addMissing(const std::string& name, const std::string& subsystem) {
    if (Commands::find(name)) return;
    // Both strings are captured by value, because the command outlives this call.
    Commands::add(name, [name, subsystem](const std::vector<std::string>&) {
        return CommandReply::Err(name + " needs the " + subsystem + ", which this build does not have");
    });
}

} // namespace

void Console::runFrames(long long n) {
    // The quit request is checked before each step, so no further frame runs once a step has asked
    // to quit.
    for (long long i = 0; i < n && !AppState::quitRequested(); ++i) World::get().step(gFrameTime);
}

void Console::installCoreCommands(double frameTime) {
    // 1/60 typed as a float is not quite 1/60; keep the exact value when that is what was meant.
    gFrameTime = frameTime > 0 ? frameTime : 1.0 / 60.0;
    // A frame time of 0.0166667 is about 3e-8 away from 1/60 and is snapped to it; 0.01667 is
    // about 3e-6 away and is kept as given.
    if (std::fabs(gFrameTime - 1.0 / 60.0) < 1e-7) gFrameTime = 1.0 / 60.0;
    Commands::add("load", cmdLoad);
    Commands::add("frames", cmdFrames);
    Commands::add("wait", cmdWait);
    Commands::add("find", cmdFind);
    Commands::add("active", cmdActive);
    Commands::add("get", cmdGet);
    Commands::add("set", cmdSet);
    Commands::add("call", cmdCall);
    Commands::add("call-all", cmdCallAll);
    Commands::add("pref", cmdPref);
    Commands::add("logged", cmdLogged);
    Commands::add("time", cmdTime);
    Commands::add("quit", cmdQuit);
    Commands::add("focus", cmdFocus);
    // Served by subsystems when they are built in; otherwise they answer err with the reason.
    addMissing("click", "UI subsystem");
    addMissing("text", "UI subsystem");
    addMissing("touch", "input subsystem");
    addMissing("key", "input subsystem");
    addMissing("axis", "input subsystem");
    addMissing("aim", "renderer");
    addMissing("screenshot", "renderer");
    addMissing("net", "network subsystem");
}

// Returns how many commands answered with an error; a failed command does not stop the script.
int Console::run(std::istream& in, std::ostream& out) {
    int errors = 0;
    std::string line;
    // Quit is tested before getline, so after a quit command the loop does not block waiting for
    // more input.
    while (!AppState::quitRequested() && std::getline(in, line)) {
        std::size_t start = line.find_first_not_of(" \t\r");
        // Blank lines and lines starting with '#' get no reply, so replies match commands one to
        // one. Counting '\r' as blank makes empty lines with Windows line endings skip too.
        if (start == std::string::npos || line[start] == '#') continue;
        CommandReply r = Commands::run(line);
        if (!r.ok) ++errors;
        out << Commands::format(r) << '\n';
        // Flushed after each reply, so a program driving the game through a pipe can read the
        // answer before it sends the next command.
        out.flush();
    }
    return errors;
}

// Runs one line outside a script. Blank lines and comments are not filtered here, and the text
// returned has no newline added.
std::string Console::reply(std::string_view line) { return Commands::format(Commands::run(line)); }

} // namespace gs
