#!/usr/bin/env python3
"""Expands the compact level descriptions of content/levels/ into the play scenes.

Each content/levels/<Scene>.json names its kit (the environment), the Career levels it plays,
its bounty levels and, for the street, the Survival set-up. The generator writes
content/scenes/<Scene>.json: the HUD, player rig, event system and minimap are taken from the
shell scene (Theme_1.json, the scene the play code was built on), everything level-related is
rebuilt from the description.

A zombie is one line:  STATE X Z [flags]
  STATE   idle | walk | run          the state it starts in
  alert                              goes for the player on its first frame
  civ                                goes for the wave's civilian instead of the player
  crawl | brute | flyer              the crawler, the brute or the flyer template (else a random
                                     ordinary zombie)
  y=H                                stands H above the ground (default: on top of whatever
                                     solid of the kit is under it, so roofs need no number)
  jump=X,Z                           jumps down to X,Z (from a roof or over a wall) after delay=S
  path=X,Y,Z;X,Y,Z...  speed=S       a flyer's path (the last point should be at the player)
  yaw=D                              facing (default: towards where the player stands)
Props of a level (alive for the whole level): "door X Z YAW", "barrel X Z".

  levelgen.py [--content DIR] [--check] [--only SCENE...]
--check writes nothing and fails when a scene on disk differs from what would be generated.
"""

import argparse
import copy
import json
import math
import os
import sys

TOTAL_LEVELS = 20
MASK64 = (1 << 64) - 1


# ---- the kits' solid boxes, from the same seeded generator the art uses -------------------

class Rng:
    def __init__(self, seed):
        self.s = (seed * 0x9E3779B97F4A7C15 + 0x632BE59BD9B4E019) & MASK64

    def next(self):
        self.s = (self.s + 0x9E3779B97F4A7C15) & MASK64
        z = self.s
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        return ((z ^ (z >> 31)) >> 16) & 0xFFFFFFFF

    def value(self):
        return (self.next() >> 8) * (1.0 / 16777216.0)

    def frange(self, a, b):
        return a + (b - a) * self.value()

    def irange(self, a, b):
        return a + self.next() % (b - a)


def box(cx, cy, cz, sx, sy, sz):
    return (cx, cy, cz, sx, sy, sz)


def city_solids(d):
    L = d.get("length", 70.0)
    r = Rng(d.get("seed", 1))
    out = [box(0, -0.5, 0, 30, 1, L)]
    for side in (-1, 1):
        z = -L / 2
        while z < L / 2 - 4:
            w = min(r.frange(8.0, 14.0), L / 2 - z)
            h = 3.0 * r.irange(2, 6) + 0.5
            dpt = r.frange(8.0, 12.0)
            r.irange(0, 3)
            r.frange(0.75, 1.05)
            out.append(box(side * (7.5 + dpt / 2), h / 2, z + w / 2, dpt, h, w))
            z += w + r.frange(0.0, 0.4)
    for li, z in enumerate(range(int(-L / 2 + 8), int(L / 2), 16)):
        side = 1 if li % 2 == 0 else -1
        out.append(box(side * 4.6, 0.15 + 2.75, z, 0.25, 5.5, 0.25))
    for (x, y, z), rot in (((-2.0, 0, -12), 12), ((2.2, 0, 6), -160), ((-1.0, 0, 20), 75), ((5.6, 0.15, -24), 180)):
        across = abs(math.sin(math.radians(rot))) > 0.7
        out.append(box(x, y + 0.8, z, *((4.3, 1.6, 1.9) if across else (1.9, 1.6, 4.3))))
    for (x, z), rot in (((1.5, 14), 80), ((-2.0, 13), 100)):
        across = abs(math.sin(math.radians(rot))) > 0.7
        out.append(box(x, 0.45, z, *((3.0, 0.9, 0.7) if across else (0.7, 0.9, 3.0))))
    for x, z in ((0, -4), (2.8, -3)):
        out.append(box(x, 0.5, z, 2.4, 1.0, 0.6))
    return out


def container(out, x, y, z, rot):
    across = abs(math.sin(math.radians(rot))) > 0.7
    out.append(box(x, y + 1.3, z, *((6.1, 2.6, 2.5) if across else (2.5, 2.6, 6.1))))


def industrial_solids(d):
    r = Rng(d.get("seed", 2))
    S = d.get("size", 60.0)
    out = [box(0, -0.5, 0, S, 1, S)]
    for i in range(5):
        z = -20 + i * 7
        container(out, -18, 0, z, 0)
        r.irange(0, 5)
        if r.value() < 0.6:
            r.irange(0, 5)  # the compiler takes the colour argument before the position
            dz = r.frange(-0.3, 0.3)
            container(out, -18, 2.6, z + dz, 0)
        container(out, 18, 0, z + 2, 0)
        r.irange(0, 5)
    container(out, -6, 0, 10, 90)
    container(out, 5, 0, -8, 70)
    container(out, 5, 2.6, -8, 85)
    for _ in range(10):
        cx = r.frange(-12.0, 12.0)
        cz = r.frange(-15.0, 15.0)
        s = r.frange(0.9, 1.4)
        r.frange(0.0, 90.0)
        # a crate turned up to 90 degrees: its footprint grows to the diagonal
        out.append(box(cx, s / 2, cz, s * 1.42, s, s * 1.42))
        if r.value() < 0.4:
            r.frange(0.0, 90.0)
            out.append(box(cx, s + s * 0.4, cz, s * 1.14, s * 0.8, s * 1.14))
    out.append(box(0, 4, 26, 22, 8, 12))
    for x, z in ((-10, -22), (12, 12), (-12, 14), (12, -18), (0, 2)):
        out.append(box(x, 4.5, z, 0.3, 9, 0.3))
    return out


def outskirts_solids(d):
    r = Rng(d.get("seed", 3))
    S = d.get("size", 70.0)
    out = [box(0, -0.5, 0, S, 1, S)]
    for i in range(18):
        side = 1.0 if i % 2 == 0 else -1.0
        cx = side * r.frange(6.0, S / 2 - 3)
        cz = r.frange(-S / 2 + 3, S / 2 - 3)
        if -30 < cx < -8 and 2 < cz < 26:
            continue
        h = r.frange(5.0, 9.0)
        # tree(): one yaw, then per leaf clump two offsets, a seed and a shade
        r.frange(0.0, 360.0)
        for _ in range(3):
            r.frange(-0.7, 0.7)
            r.frange(-0.7, 0.7)
            r.next()
            r.frange(0.75, 1.1)
        out.append(box(cx, h * 0.4, cz, 0.5, h * 0.8, 0.5))
    for (ax, az), (bx, bz) in (((4, -30), (4, -8)), ((4, -8), (16, -8)), ((-4, -30), (-4, -2))):
        along_z = abs(bz - az) > abs(bx - ax)
        ln = math.hypot(bx - ax, bz - az)
        out.append(box((ax + bx) / 2, 0.6, (az + bz) / 2, *((0.2, 1.2, ln) if along_z else (ln, 1.2, 0.2))))
    out.append(box(14, 2.5, -20, 10, 5, 14))
    for gx in range(5):
        for gz in range(4):
            # graves (some are left out by the kit; keeping clear of all of them is enough)
            out.append(box(-12.0 - gx * 2.2, 0.5, 6.0 + gz * 3.5, 1.3, 1.0, 0.9))
    out.append(box(-8.5, 0.45, 14, 0.5, 0.9, 20))
    out.append(box(-18.5, 0.45, 3.5, 20, 0.9, 0.5))
    return out


KIT_SOLIDS = {"kit_city": city_solids, "kit_industrial": industrial_solids, "kit_outskirts": outskirts_solids}


def kit_solids(content, kit):
    with open(os.path.join(content, "art", "kits.json")) as f:
        desc = json.load(f)[kit]
    return KIT_SOLIDS[desc["builder"]](desc)


def inside(b, x, y, z, margin):
    cx, cy, cz, sx, sy, sz = b
    return (abs(x - cx) < sx / 2 + margin and abs(z - cz) < sz / 2 + margin
            and cy - sy / 2 - 0.05 < y + 0.1 < cy + sy / 2 - 0.05)


def ground_under(solids, x, z):
    """Top of the highest solid under (x, z): the roof a placement stands on."""
    top = 0.0
    for cx, cy, cz, sx, sy, sz in solids:
        if abs(x - cx) <= sx / 2 and abs(z - cz) <= sz / 2:
            top = max(top, cy + sy / 2)
    return round(top, 3)


# ---- scene objects ---------------------------------------------------------------------------

class Ids:
    def __init__(self, start):
        self.n = start

    def __call__(self):
        self.n += 1
        return self.n


def yaw_towards(x, z, tx, tz):
    return round(math.degrees(math.atan2(tx - x, tz - z)), 1)


def obj(ids, name, pos=None, rot=None, comps=None, children=None, active=True, template=None, tag=None):
    o = {"id": ids(), "name": name}
    if template:
        o["template"] = template
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [round(float(v), 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(float(v), 3) for v in rot]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(kind, fields=None, **more):
    """A component; `fields` is kept by reference, so it may be completed later."""
    if fields is None:
        fields = {}
    fields.update(more)
    return {"type": kind, "fields": fields}


def ref(o):
    return {"ref": o["id"]}


class LevelError(Exception):
    pass


def parse_zombie(line):
    parts = line.split()
    if not parts or parts[0] not in ("idle", "walk", "run") or len(parts) < 3:
        raise LevelError("bad zombie line '%s' (STATE X Z ...)" % line)
    z = {"state": parts[0], "x": float(parts[1]), "z": float(parts[2]), "flags": set(), "opts": {}}
    for p in parts[3:]:
        if "=" in p:
            k, v = p.split("=", 1)
            z["opts"][k] = v
        else:
            z["flags"].add(p)
    known = {"alert", "civ", "crawl", "brute", "flyer"}
    if z["flags"] - known:
        raise LevelError("unknown flag(s) %s in '%s'" % (sorted(z["flags"] - known), line))
    if set(z["opts"]) - {"y", "jump", "delay", "path", "speed", "yaw"}:
        raise LevelError("unknown option in '%s'" % line)
    return z


def floats(text, n=None):
    v = [float(t) for t in text.split(",")]
    if n is not None and len(v) != n:
        raise LevelError("expected %d numbers in '%s'" % (n, text))
    return v


class Builder:
    def __init__(self, scene, solids, ids):
        self.scene = scene
        self.solids = solids
        self.ids = ids
        self.stats = []
        self.errors = []
        self.where = ""

    def check_free(self, what, x, y, z, margin=0.35):
        for b in self.solids[1:]:  # the ground slab is solid by design
            if inside(b, x, y, z, margin):
                self.errors.append("%s: %s at (%.2f, %.2f, %.2f) is inside a solid of the kit %s"
                                   % (self.scene, what, x, y, z, [round(v, 2) for v in b]))
                return

    def placement(self, name, line, stand, marks, level=""):
        zd = parse_zombie(line)
        x, zz = zd["x"], zd["z"]
        flags, opts = zd["flags"], zd["opts"]
        y = float(opts["y"]) if "y" in opts else ground_under(self.solids, x, zz)
        yaw = float(opts["yaw"]) if "yaw" in opts else yaw_towards(x, zz, stand[0], stand[1])
        fields = {
            "m_RigType": "Humanoid",
            "m_InititalState": {"idle": "Idle", "walk": "Walk", "run": "Run"}[zd["state"]],
            "m_MainBehavior": "AttackOthers" if "civ" in flags else "AttackPlayer",
            "_isRespondinStart": "alert" in flags,
        }
        comps = []
        kinds = flags & {"crawl", "brute", "flyer"}
        if len(kinds) > 1:
            raise LevelError("%s: '%s' names more than one special template" % (self.scene, line))
        if "crawl" in flags:
            fields.update({"m_RigType": "Generic", "_sZombieName": "Crawler", "_canCrawl": True})
        elif "brute" in flags:
            fields.update({"m_RigType": "Generic", "_sZombieName": "Brute"})
        elif "flyer" in flags:
            if "path" not in opts:
                raise LevelError("%s: the flyer '%s' has no path" % (self.scene, line))
            points = [floats(p, 3) for p in opts["path"].split(";")]
            path = obj(self.ids, name + "_Path", comps=[comp("WaypointPath")],
                       children=[obj(self.ids, "WP_%d" % (i + 1), pos=p) for i, p in enumerate(points)])
            marks.append(path)
            fields.update({"m_RigType": "Generic", "_sZombieName": "Flyer", "_isFlyingType": True,
                           "FlyingPath": ref(path), "_fFlyingTime": float(opts.get("speed", 3.0))})
        if "jump" in opts:
            jx, jz = floats(opts["jump"], 2)
            jy = ground_under(self.solids, jx, jz)
            self.check_free(level + " " + name + " landing", jx, jy, jz)
            land = obj(self.ids, name + "_Landing", pos=[jx, jy, jz])
            # the link starts at the edge the zombie jumps from: a step from the placement
            # towards the landing, still on the roof or the wall's near side
            d = math.hypot(jx - x, jz - zz) or 1.0
            step = min(1.0, d / 2)
            edge = obj(self.ids, name + "_Edge", pos=[x + (jx - x) / d * step, y, zz + (jz - zz) / d * step])
            marks.extend([edge, land])
            fields.update({"_canJump": True, "_tJumpPos": ref(land), "_fJumpDelay": float(opts.get("delay", 1.0))})
            comps.append(comp("OffMeshLink", startTransform=ref(edge), endTransform=ref(land), biDirectional=False))
        if "flyer" not in flags:
            self.check_free(level + " " + name, x, y, zz)
        comps.insert(0, comp("ZombieCreate", **fields))
        kind = next(iter(kinds)) if kinds else ("runner" if zd["state"] == "run" else "zombie")
        if "jump" in opts:
            kind = "jumper"
        return obj(self.ids, name, pos=[x, y, zz], rot=[0, yaw, 0], comps=comps), kind, "civ" in flags

    def level(self, number, desc, name_prefix="Level_"):
        name = "%s%s" % (name_prefix, number)
        start = desc["start"]
        move = desc.get("move")
        if move not in (None, "walk", "switch"):
            raise LevelError("%s %s: move is walk, switch or absent" % (self.scene, name))
        if not desc.get("waves"):
            raise LevelError("%s %s: a level needs at least one wave" % (self.scene, name))
        children, targets = [], []
        stand = (start[0], start[1])
        counts = {}
        for wi, wave in enumerate(desc["waves"]):
            if "spot" in wave:
                if wi == 0:
                    raise LevelError("%s %s: the first wave is played from the start" % (self.scene, name))
                if not move:
                    raise LevelError("%s %s: a spot needs a movable level" % (self.scene, name))
                stand = (wave["spot"][0], wave["spot"][1])
            if not wave.get("z"):
                raise LevelError("%s %s wave %d has no zombie" % (self.scene, name, wi + 1))
            marks, placements = [], []
            civ_needed = False
            for zi, line in enumerate(wave["z"]):
                p, kind, civ = self.placement("W%d_Z%d" % (wi + 1, zi + 1), line, stand, marks, name)
                placements.append(p)
                counts[kind] = counts.get(kind, 0) + 1
                civ_needed |= civ
            root = obj(self.ids, "Zombies", children=placements)
            wave_children = [root]
            entry = {"mg_ZombieObj": ref(root)}
            if "civilian" in wave:
                cx, cz, cyaw = wave["civilian"]
                self.check_free(name + " civilian", cx, 0, cz)
                civ_obj = obj(self.ids, "Civilian", pos=[cx, ground_under(self.solids, cx, cz), cz], rot=[0, cyaw, 0],
                              template="Civilian")
                wave_children.append(civ_obj)
                entry["mt_AttackObj"] = ref(civ_obj)
                counts["civilian"] = counts.get("civilian", 0) + 1
            elif civ_needed:
                raise LevelError("%s %s wave %d: civ zombies without a civilian" % (self.scene, name, wi + 1))
            if marks:
                wave_children.append(obj(self.ids, "Marks", children=marks))
            if "spot" in wave:
                sx, sz, syaw = wave["spot"]
                self.check_free(name + " spot", sx, 0, sz, 0.5)
                spot = obj(self.ids, "Spot_%d" % (wi + 1), pos=[sx, ground_under(self.solids, sx, sz), sz],
                           rot=[0, syaw, 0])
                children.append(spot)
                entry["mt_PlayerPos"] = ref(spot)
            children.append(obj(self.ids, "Wave_%d" % (wi + 1), active=False, children=wave_children))
            targets.append(entry)
        props = []
        for pi, line in enumerate(desc.get("props", [])):
            p = line.split()
            if p[0] == "door" and len(p) == 4:
                x, z, yaw = map(float, p[1:])
                props.append(obj(self.ids, "Door_%d" % (pi + 1), pos=[x, ground_under(self.solids, x, z), z],
                                 rot=[0, yaw, 0], template="Door"))
                counts["door"] = counts.get("door", 0) + 1
            elif p[0] == "barrel" and len(p) == 3:
                x, z = map(float, p[1:])
                self.check_free(name + " barrel", x, 0, z, 0.3)
                props.append(obj(self.ids, "Barrel_%d" % (pi + 1), pos=[x, ground_under(self.solids, x, z), z],
                                 template="Barrel"))
                counts["barrel"] = counts.get("barrel", 0) + 1
            else:
                raise LevelError("%s %s: bad prop '%s'" % (self.scene, name, line))
        if props:
            children.append(obj(self.ids, "Props", children=props))
        fields = {"mb_Movable": bool(move), "mb_PosSwitch": move == "switch", "m_LevelTargets": targets}
        self.stats.append((name, len(targets), sum(len(w["z"]) for w in desc["waves"]), move or "-", counts))
        return obj(self.ids, name, active=False, comps=[comp("LevelInfo", **fields)], children=children)


LEVEL_PARTS = {"GameManager", "Environment", "Starts", "Levels", "BountyLevels", "SurvivalMode", "SurvivalLevel"}


def all_ids(o, out):
    out[o["id"]] = o["name"]
    for c in o.get("children", []):
        all_ids(c, out)
    return out


def refs_in(v, out):
    if isinstance(v, dict):
        if set(v) == {"ref"}:
            out.add(v["ref"])
        for x in v.values():
            refs_in(x, out)
    elif isinstance(v, list):
        for x in v:
            refs_in(x, out)
    return out


def shell_objects(shell):
    """What the play code's scene brings besides the levels: player, HUD, events, minimap.
    Returns them and the id the shell gave its GameManager (buttons call it by that id)."""
    keep, dropped, gm_id = [], {}, None
    for o in shell["objects"]:
        n = o["name"]
        if n in LEVEL_PARTS or n.startswith("Level_") or n.startswith("Start_"):
            all_ids(o, dropped)
            if n == "GameManager":
                gm_id = o["id"]
            continue
        keep.append(copy.deepcopy(o))
    dangling = {r for r in refs_in(keep, set()) if r in dropped and r != gm_id}
    if dangling:
        raise LevelError("the shell's objects point at level objects the generator replaces: %s"
                         % sorted(dropped[r] for r in dangling))
    return keep, gm_id


def environment(ids, desc):
    env = desc.get("environment", {})
    fog = env.get("fog", [0.05, 0.06, 0.08])
    return obj(ids, "Environment", children=[
        obj(ids, "Settings", comps=[comp("RenderSettings", fog=True, fogColor=fog + [1], fogMode="Linear",
                                         fogStartDistance=env.get("fogStart", 8.0),
                                         fogEndDistance=env.get("fogEnd", 55.0),
                                         ambientLight=env.get("ambient", [0.16, 0.17, 0.22]) + [1])]),
        obj(ids, "Moon", rot=[50, -30, 0], comps=[comp("Light", type="Directional",
                                                       color=env.get("moon", [0.55, 0.6, 0.8]) + [1],
                                                       intensity=env.get("moonIntensity", 0.5))]),
        obj(ids, "Kit", comps=[comp("GeneratedModel", model=desc["kit"])]),
    ])


# ---- the entrances of the play scene's screens ---------------------------------------------

# Screen animators of the shell's results and pause pages: the widgets fly in one after another
# when a page opens (the title from above, captions from the left, figures from the right,
# buttons growing in). Placed afresh on every run, so the shell may already carry them.
ENTRANCE_ANIMATORS = {
    "PausePage": "Pause_TweenUI",
    "LevelComplete": "LC_TweenUI",
    "BountyLC": "LC_TweenUI",
    "SurvivalResults": "LC_TweenUI",
    "LevelFail": "LF_TweenUI",
    "BountyLF": "LF_TweenUI",
}
SCREEN_ANIMATOR_TYPES = {"Pause_TweenUI", "LC_TweenUI", "LF_TweenUI", "MissionPopup_TweenUI"}
# The mission card a Career or Bounty level starts with: the card drops in from above, its title
# grows in and the objective slides in from the right. Its animator shows it on its first frame.
MISSION_POPUP = "MissionPopup"
MISSION_POPUP_LISTS = {"Card": "MoveObj", "Title": "ScaleObj", "Text_Mission": "MoveObj_FromRight"}
# The revive offer enters through its page handler's tween handlers instead.
REVIVE_TWEENS = {
    "Title": {"m_EffectType": "Slide", "m_SlideFrom": "Up", "effectType": "easeOutBack", "mf_Time": 0.35},
    "Btn_Revive": {"m_EffectType": "Scale", "mb_NeedRotation": True, "effectType": "easeOutBack", "mf_Time": 0.4,
                   "mf_Delay": 0.15},
    "Btn_Home": {"m_EffectType": "Scale", "effectType": "easeOutBack", "mf_Time": 0.3, "mf_Delay": 0.3},
}


def find_named(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
        hit = find_named(o.get("children", []), name)
        if hit:
            return hit
    return None


def place_entrance_animators(objects):
    for page_name, kind in ENTRANCE_ANIMATORS.items():
        page = find_named(objects, page_name)
        if page is None:
            raise LevelError("the shell has no %s page for its entrance" % page_name)
        page["components"] = [c for c in page.get("components", []) if c.get("type") not in SCREEN_ANIMATOR_TYPES]
        lists = {"MoveObj": [], "ScaleObj": [], "MoveObj_FromLeft": [], "MoveObj_FromRight": []}
        for child in page.get("children", []):
            n = child.get("name", "")
            if "id" not in child:
                continue
            if n == "Title":
                lists["MoveObj"].append(ref(child))
            elif n.startswith("Btn_"):
                lists["ScaleObj"].append(ref(child))
            elif n.endswith("Caption"):
                lists["MoveObj_FromLeft"].append(ref(child))
            elif n.startswith("Text_"):
                lists["MoveObj_FromRight"].append(ref(child))
        fields = {k: v for k, v in lists.items() if v}
        if kind == "LF_TweenUI":
            fields["_scaledelay"] = 0.35
        page["components"].append(comp(kind, fields))
    popup = find_named(objects, MISSION_POPUP)
    if popup is None:
        raise LevelError("the shell has no %s for the level's mission card" % MISSION_POPUP)
    popup["components"] = [c for c in popup.get("components", []) if c.get("type") not in SCREEN_ANIMATOR_TYPES]
    lists = {}
    for child in popup.get("children", []):
        kind = MISSION_POPUP_LISTS.get(child.get("name"))
        if kind and "id" in child:
            lists.setdefault(kind, []).append(ref(child))
    popup["components"].append(comp("MissionPopup_TweenUI", lists))
    revive = find_named(objects, "Revive")
    if revive is None:
        raise LevelError("the shell has no Revive page for its entrance")
    for child in revive.get("children", []):
        tween = REVIVE_TWEENS.get(child.get("name"))
        if tween is None:
            continue
        child["components"] = [c for c in child.get("components", []) if c.get("type") != "TweenHandler"]
        child["components"].append(comp("TweenHandler", dict(tween)))


def build_scene(content, name, desc, shell):
    solids = kit_solids(content, desc["kit"])
    ids = Ids(10000)
    b = Builder(name, solids, ids)
    default_start = desc.get("default_start", [0, 0, 0])
    starts, levels = [], []
    own = {int(k): v for k, v in desc.get("levels", {}).items()}
    for n in range(1, TOTAL_LEVELS + 1):
        lv = own.get(n)
        st = lv["start"] if lv else default_start
        b.check_free("start of level %d" % n, st[0], 0, st[1], 0.5)
        starts.append(obj(ids, "Start_%d" % n, pos=[st[0], ground_under(solids, st[0], st[1]), st[1]],
                          rot=[0, st[2], 0]))
        if lv:
            levels.append(b.level(n, lv))
        else:
            # a level of another scene: the list keeps its place, nothing plays here
            levels.append(obj(ids, "Level_%d" % n, active=False, comps=[comp("LevelInfo")]))
    bounty = [b.level(i + 1, bd, "Bounty_") for i, bd in enumerate(desc.get("bounty", []))]
    gm_fields = {"mlist_Levels": [ref(l) for l in levels], "mlistPos": [ref(s) for s in starts],
                 "mlist_BountyLevels": [ref(l) for l in bounty]}
    kept, gm_id = shell_objects(shell)
    gm = obj(ids, "GameManager", comps=[comp("GameManager", gm_fields)])
    if gm_id is not None:
        gm["id"] = gm_id
    objects = [gm, environment(ids, desc)]
    player = None
    for o in kept:
        if o["name"] == "Player":
            player = o
        objects.append(o)
    if player is None:
        raise LevelError("the shell scene has no Player")
    place_entrance_animators(kept)
    st = desc.get("player_at", default_start)
    player["position"] = [st[0], ground_under(solids, st[0], st[1]), st[1]]
    player["rotation"] = [0, st[2], 0]
    gm_fields["mg_PlayerIns"] = {"ref": player["id"]}
    objects.append(obj(ids, "Starts", children=starts))
    objects.append(obj(ids, "Levels", children=levels))
    if bounty:
        objects.append(obj(ids, "BountyLevels", children=bounty))
    if "survival" in desc:
        sv = desc["survival"]
        if len(sv["points"]) < sv["batch"]:
            raise LevelError("%s: fewer survival points than zombies per batch" % name)
        pts = []
        sx, sz, syaw = sv["player"]
        sy = ground_under(solids, sx, sz)
        # The points are children of the spawner, which stands where the player starts: the
        # description gives them in the street's coordinates, the scene relative to the spawner.
        c, s_ = math.cos(math.radians(syaw)), math.sin(math.radians(syaw))
        for i, (x, z) in enumerate(sv["points"]):
            b.check_free("survival point %d" % (i + 1), x, 0, z)
            dx, dz = x - sx, z - sz
            pts.append(obj(ids, "Point_%d" % (i + 1),
                           pos=[dx * c - dz * s_, ground_under(solids, x, z) - sy, dx * s_ + dz * c]))
        holder = obj(ids, "SurvivalPoints", children=pts)
        objects.append(obj(ids, "SurvivalMode", pos=[sx, ground_under(solids, sx, sz), sz], rot=[0, syaw, 0],
                           comps=[comp("SurvivalMode", _iZombieCount=sv["batch"], survialZombiePosObj=ref(holder))],
                           children=[holder]))
        # The play controller's level in Survival: kills count here, and its target is out of
        # reach so that no kill count ever takes the Career results path.
        lvl = obj(ids, "SurvivalLevel", active=False, comps=[comp("LevelInfo", mi_Totaltargets=1000000000)])
        objects.append(lvl)
        gm_fields["scr_LevelInfo"] = ref(lvl)
    elif bounty:
        gm_fields["scr_LevelInfo"] = ref(bounty[0])
    if b.errors:
        raise LevelError("\n".join(b.errors))
    return {"objects": objects}, b.stats


def compare_solids(content, dump_path):
    """The generator places against its own copy of the kits' layout; this checks the copy
    against the boxes the art really builds (every built box must be one we know)."""
    with open(dump_path) as f:
        dump = json.load(f)
    bad = 0
    for kit, boxes in dump.items():
        ours = kit_solids(content, kit)
        for b in boxes:
            if not any(all(abs(p - q) < 0.35 for p, q in zip(b[:3], o[:3])) and
                       all(p <= q + 0.35 for p, q in zip(b[3:], o[3:])) for o in ours):
                print("%s: built box %s is not in the generator's layout" % (kit, b))
                bad += 1
    print("kits compared, %d box(es) unknown" % bad)
    return 1 if bad else 0


# Which scene plays which Career level: the level selection loads the scene by this table.
CAREER_SCENES = {"Theme_1": {1, 4, 6, 9, 12, 16, 19}, "Theme_2": {5, 8, 11, 14, 15, 18, 20},
                 "Theme_3": {2, 3, 7, 10, 13, 17}}


def level_kinds(lv):
    """What a Career level holds, by kind (the weights of curve.json count these)."""
    kinds = {}
    for w in lv["waves"]:
        if "civilian" in w:
            kinds["civilian"] = kinds.get("civilian", 0) + 1
        for line in w["z"]:
            parts = line.split()
            special = [p for p in parts[3:] if p in ("crawl", "brute", "flyer")]
            kind = special[0] if special else ("jumper" if any(p.startswith("jump=") for p in parts[3:])
                                               else "runner" if parts[0] == "run" else "zombie")
            kinds[kind] = kinds.get(kind, 0) + 1
    return kinds


def check_curve(descs, curve):
    """Every Career level within its band of the difficulty curve, and no kind before its level."""
    errors = []
    for scene, d in descs.items():
        for k, lv in d.get("levels", {}).items():
            n = int(k)
            kinds = level_kinds(lv)
            weight = sum(curve["weights"][kind] * count for kind, count in kinds.items())
            lo, hi = curve["bands"][str(n)]
            if not lo <= weight <= hi:
                errors.append("%s level %d weighs %.1f, outside its band %s of the curve" % (scene, n, weight, [lo, hi]))
            for kind in kinds:
                if n < curve["first"][kind]:
                    errors.append("%s level %d has a %s before level %d, where the curve brings them in"
                                  % (scene, n, kind, curve["first"][kind]))
    return errors + check_bounty_curve(descs, curve)


def check_bounty_curve(descs, curve):
    """Bounty opens after the first Career level and draws any of its levels: each one within the
    bounty band, and no kind the curve brings in after the Career level bounty stands beside."""
    errors = []
    bounty = curve.get("bounty")
    if not bounty:
        return errors
    lo, hi = bounty["band"]
    beside = bounty["level"]
    for scene, d in descs.items():
        for i, lv in enumerate(d.get("bounty", [])):
            kinds = level_kinds(lv)
            weight = sum(curve["weights"][kind] * count for kind, count in kinds.items())
            if not lo <= weight <= hi:
                errors.append("%s bounty level %d weighs %.1f, outside the bounty band %s of the curve"
                              % (scene, i + 1, weight, [lo, hi]))
            for kind in kinds:
                if beside < curve["first"][kind]:
                    errors.append("%s bounty level %d has a %s, which the curve brings in at level %d"
                                  % (scene, i + 1, kind, curve["first"][kind]))
    return errors


def check_design(descs):
    """The rules the game's texts promise: levels 3 and 5 warn of powerful zombies, level 4 of
    zombies attacking others; every Career level is played by the scene the table names."""
    errors = []
    for scene, levels in CAREER_SCENES.items():
        have = {int(k) for k in descs.get(scene, {}).get("levels", {})}
        if have != levels:
            errors.append("%s describes levels %s, the table gives it %s" % (scene, sorted(have), sorted(levels)))
    for scene, d in descs.items():
        for k, lv in d.get("levels", {}).items():
            lines = [z for w in lv["waves"] for z in w["z"]]
            n = int(k)
            if n in (3, 5) and not any("brute" in z.split() for z in lines):
                errors.append("%s level %d warns of powerful zombies but has no brute" % (scene, n))
            if n == 4 and not (any("civilian" in w for w in lv["waves"]) and any("civ" in z.split() for z in lines)):
                errors.append("%s level 4 warns of zombies attacking others but has no civilian to attack" % scene)
        if "survival" in d and len(d["survival"]["points"]) < 8:
            errors.append("%s: survival needs at least eight spawn points" % scene)
    if "bounty" in descs.get("BountySet_2", {}) and len(descs["BountySet_2"]["bounty"]) < 3:
        errors.append("BountySet_2 needs at least three bounty levels")
    return errors


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", default=os.path.join(here, "..", "..", "content"))
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--stats", action="store_true")
    ap.add_argument("--solids", metavar="KITS_JSON",
                    help="compare the boxes placed against with a kitsolids dump and exit")
    a = ap.parse_args()
    if a.solids:
        return compare_solids(a.content, a.solids)
    levels_dir = os.path.join(a.content, "levels")
    with open(os.path.join(levels_dir, "shell.json")) as f:
        shell_name = json.load(f)["shell"]
    with open(os.path.join(a.content, "scenes", shell_name + ".json")) as f:
        shell = json.load(f)
    stale = []
    descs = {}
    for fn in sorted(os.listdir(levels_dir)):
        if fn.endswith(".json") and fn not in ("shell.json", "curve.json"):
            with open(os.path.join(levels_dir, fn)) as f:
                descs[fn[:-5]] = json.load(f)
    with open(os.path.join(levels_dir, "curve.json")) as f:
        curve = json.load(f)
    problems = check_design(descs) + check_curve(descs, curve)
    if problems:
        print("levelgen: " + "\nlevelgen: ".join(problems), file=sys.stderr)
        return 1
    for fn in sorted(os.listdir(levels_dir)):
        if not fn.endswith(".json") or fn in ("shell.json", "curve.json"):
            continue
        scene = fn[:-5]
        if a.only and scene not in a.only:
            continue
        desc = descs[scene]
        try:
            data, stats = build_scene(a.content, scene, desc, shell)
        except LevelError as e:
            print("levelgen: %s" % e, file=sys.stderr)
            return 1
        text = json.dumps(data, indent=1) + "\n"
        out = os.path.join(a.content, "scenes", scene + ".json")
        if a.stats:
            for s in stats:
                print("%-12s %-9s waves %d zombies %2d move %-6s %s" % ((scene,) + s[:4] + (s[4],)))
        if a.check:
            old = open(out).read() if os.path.exists(out) else ""
            if old != text:
                stale.append(scene)
        else:
            with open(out, "w") as f:
                f.write(text)
    if stale:
        print("levelgen: out of date: %s (run the 'levels' target)" % ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
