#!/usr/bin/env python3
"""Writes content/scenes/Gallery.json: every generated model at night in fog.
Run again after adding descriptions: python3 tools/art/make_gallery.py"""
import json, os, sys

ids = [0]
def nid():
    ids[0] += 1
    return ids[0]

def obj(name, pos=(0, 0, 0), rot=(0, 0, 0), comps=(), children=(), tag="Untagged", scale=(1, 1, 1)):
    return {"id": nid(), "name": name, "tag": tag, "position": list(pos), "rotation": list(rot),
            "scale": list(scale), "components": list(comps), "children": list(children)}

def model(name, pos, rot=(0, 0, 0), clip=None, cycle=False, anim=None, physics=False, label=None, hide=None):
    f = {"model": name, "physics": physics}
    if hide: f["hide"] = hide
    comps = [{"type": "GeneratedModel", "fields": f}]
    if clip or cycle or anim is not None:
        f = {"cycle": cycle}
        if clip: f["clip"] = clip
        if anim is not None: f["animCount"] = anim
        comps.append({"type": "ClipPose", "fields": f})
    return obj(label or name, pos, rot, comps)

objs = []
objs.append(obj("Settings", comps=[{"type": "RenderSettings", "fields": {
    "fog": True, "fogColor": [0.04, 0.045, 0.065, 1], "fogMode": "Linear",
    "fogStartDistance": 8.0, "fogEndDistance": 60.0, "ambientLight": [0.17, 0.18, 0.24, 1]}}]))
objs.append(obj("Moon", rot=(40, -35, 0), comps=[{"type": "Light", "fields": {
    "type": "Directional", "color": [0.55, 0.62, 0.85, 1], "intensity": 0.45}}]))

# The three level kits, far enough apart that fog hides one from the other.
objs.append(model("Kit_CityStreet", (0, 0, 0), physics=True))
objs.append(model("Kit_IndustrialYard", (150, 0, 0), physics=True))
objs.append(model("Kit_Outskirts", (300, 0, 0), physics=True))

# The eleven zombies in the street, each on a different clip, cycling through all of them.
zombie_clips = [0, 5, 6, 7, 8, 9, 13, 14, 16, 20, 21]
for i in range(11):
    x = -3.2 + (i % 6) * 1.3
    z = 2 + (i // 6) * 2.2
    objs.append(model("Zombie_%d" % (i + 1), (x, 0, z), (0, 180 + (i * 17) % 40 - 20, 0), anim=zombie_clips[i], cycle=True))
objs.append(model("Brute", (2.0, 0, 8.5), (0, 200, 0), anim=1))
objs.append(model("Flyer", (-1.5, 3.2, 7.0), (0, 160, 0), clip="Fly"))
for i, n in enumerate(["Civilian_1", "Civilian_2", "Civilian_3"]):
    objs.append(model(n, (5.2, 0.15, -1 + i * 1.3), (0, 240, 0), anim=[0, 1, 2][i]))
# A zombie with its ragdoll bodies, for the falling shot.
objs.append(model("Zombie_4", (-2.5, 0, -2), (0, 150, 0), physics=True, label="RagdollZombie", anim=0))
# Props
objs.append(model("Barrel", (-3.2, 0, -3.5)))
objs.append(model("Barrel", (-2.6, 0, -4.1), (0, 40, 0), label="Barrel2"))
objs.append(model("Door", (-5.5, 0.15, -6), (0, 90, 0)))
objs.append(model("Grenade", (1.2, 0.93, -3.6)))
objs.append(model("Rocket", (0.6, 0.95, -3.6), (0, 70, 0)))

# The weapons on display above the street, side on.
weapons = ["Weapon_AssaultRifle", "Weapon_DoublePistols", "Weapon_SniperRifle", "Weapon_Shotgun",
           "Weapon_Flamethrower", "Weapon_Minigun", "Weapon_RocketLauncher", "Weapon_Slugger", "Weapon_Torch"]
for i, w in enumerate(weapons):
    col, row = i % 3, i // 3
    objs.append(model(w, (-1.45 + col * 1.3, 2.0 - row * 0.5, -31), (0, -90, 0), hide=["Arms"]))

cam = obj("MainCam", (0.5, 1.7, -4.5), (6, -5, 0), tag="MainCamera", comps=[{"type": "Camera", "fields": {
    "fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 200, "clearFlags": "SolidColor",
    "backgroundColor": [0.04, 0.045, 0.065, 1]}}])
objs.append(cam)
# A first-person view: the weapon camera with the assault rifle in hand.
fp = obj("FPView", (0, 1.6, -25), (0, 0, 0), comps=[{"type": "Camera", "fields": {
    "fieldOfView": 55, "nearClipPlane": 0.02, "farClipPlane": 200, "clearFlags": "SolidColor", "depth": -5,
    "backgroundColor": [0.04, 0.045, 0.065, 1], "enabled": False}}],
    children=[model("Weapon_AssaultRifle", (0, 0, 0), clip="idle", label="FPWeapon")])
objs.append(fp)
out = {"objects": objs}
path = os.path.join(os.path.dirname(__file__), "..", "..", "content", "scenes", "Gallery.json")
with open(path, "w") as f:
    json.dump(out, f, indent=1)
print("wrote", os.path.normpath(path))
