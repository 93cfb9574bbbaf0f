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

def model(name, pos, rot=(0, 0, 0), clip=None, cycle=False, anim=None, physics=False, label=None):
    comps = [{"type": "GeneratedModel", "fields": {"model": name, "physics": physics}}]
    if clip or cycle or anim is not None:
        f = {"cycle": cycle}
        if clip: f["clip"] = clip
        if anim is not None: f["animCount"] = anim
        comps.append({"type": "ClipPose", "fields": f})
    return obj(label or name, pos, rot, comps)

objs = []
objs.append(obj("Settings", comps=[{"type": "RenderSettings", "fields": {
    "fog": True, "fogColor": [0.045, 0.05, 0.07, 1], "fogMode": "Linear",
    "fogStartDistance": 10.0, "fogEndDistance": 70.0, "ambientLight": [0.2, 0.21, 0.27, 1]}}]))
objs.append(obj("Moon", rot=(40, -35, 0), comps=[{"type": "Light", "fields": {
    "type": "Directional", "color": [0.6, 0.66, 0.85, 1], "intensity": 0.55}}]))

view = os.environ.get("GALLERY_VIEW", "all")
# Row of zombies at z = 6, each playing a different clip
zombie_clips = [None, 5, 6, 7, 8, 13, 14, 10, 16, 20, 21]
for i in range(11):
    x = -10 + i * 2.0
    a = zombie_clips[i]
    objs.append(model("Zombie_%d" % (i + 1), (x, 0, 6), (0, 180, 0), anim=a if a is not None else 0))
objs.append(model("Brute", (-14, 0, 9), (0, 160, 0), anim=1))
for i, n in enumerate(["Civilian_1", "Civilian_2", "Civilian_3"]):
    objs.append(model(n, (13 + i * 1.6, 0, 7), (0, 200, 0), anim=[0, 1, 0][i]))

cam = obj("MainCam", (0, 1.7, -3), (8, 0, 0), tag="MainCamera", comps=[{"type": "Camera", "fields": {
    "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 200, "clearFlags": "SolidColor",
    "backgroundColor": [0.045, 0.05, 0.07, 1]}}])
objs.append(cam)
objs.append(obj("Ground", (0, 0, 0), scale=(8, 1, 8), comps=[
    {"type": "MeshFilter", "fields": {"mesh": "Plane"}},
    {"type": "MeshRenderer", "fields": {"material": {"color": [0.2, 0.2, 0.2, 1], "lit": True}}}]))
objs.append(obj("Lamp", (0, 4, 3), comps=[{"type": "Light", "fields": {"type": "Point", "color": [1, 0.8, 0.55, 1], "intensity": 2.0, "range": 14}}]))

out = {"objects": objs}
path = os.path.join(os.path.dirname(__file__), "..", "..", "content", "scenes", "Gallery.json")
with open(path, "w") as f:
    json.dump(out, f, indent=1)
print("wrote", os.path.normpath(path))
