#!/usr/bin/env python3
"""Writes the menu scene content/scenes/Menu.json and the two pop-up templates the start-up
canvas mounts (content/templates/UI_WelcomeBonusPopup.json, UI_RewardsPopup.json).

    python3 tools/menu/menugen.py           # rewrite them
    python3 tools/menu/menugen.py --check   # fail when a file is out of date

The layout is written for the 1280 x 720 reference screen, matched on height, with every
element anchored to the side it belongs to so that wider phones (up to 20:9) only add room
between the groups. Labels name word identifiers of the text table (LocalisedLabel); only
numbers and proper names are written as they are.
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "Menu.json")
WELCOME = os.path.join(ROOT, "content", "templates", "UI_WelcomeBonusPopup.json")
REWARDS = os.path.join(ROOT, "content", "templates", "UI_RewardsPopup.json")
WEAPONS = os.path.join(ROOT, "content", "weapons.json")

# The game's dark style (the start-up canvas uses the same colours).
BG = [0.02, 0.02, 0.025, 1]
DIM = [0, 0, 0, 0.78]
PANEL = [0.8, 0.8, 0.86, 0.97]  # tints the dark panel picture, as on the start-up pages
PANEL2 = [1.0, 0.97, 1.0, 1]  # rows on a panel: a shade lighter than the panel
TEXT = [0.95, 0.92, 0.85, 1]
MUTED = [0.62, 0.62, 0.6, 1]
RED = [0.8, 0.08, 0.06, 1]
GOLD = [1.0, 0.8, 0.25, 1]
GREEN = [0.45, 0.85, 0.35, 1]
WHITE = [1, 1, 1, 1]
CLEAR = [0, 0, 0, 0]

LEVELS = 20
# The small banner's corner, from the top-right of the 720-unit-high canvas: 320 x 50 dp at two
# units per dp, and 10 units of air. Nothing a player reads or presses is laid out inside it.
AD_CORNER = (650, 110)
STRIP_STEP = 255      # spacing of the level icons (the strip's "latest level" move uses it)
ICON_W = 200
DISPLAY_LAYER = 8     # the shop's display models: only the display camera sees them
# Behind the display models: a mid grey, lighter than the pages around it, so that a near-black
# gun stands out as a dark shape and a white one as a light one (on the old near-black backdrop
# the dark guns had no outline).
DISPLAY_BACKDROP = [0.25, 0.25, 0.27, 1]
DISPLAY_AMBIENT = [0.42, 0.42, 0.46, 1]
GOLD_IDS = {4, 6, 9, 12, 17, 19}
# Coin weapons that can also be unlocked by watching videos: upgrade index = id - 1.
WATCH_IDS = [2, 3, 5, 7, 8, 10]
DAILY = [500, 750, 1000, 1250, 1500, 2000, 3000]
SOCIAL = [500, 500, 500, 500]


class Ids:
    def __init__(self):
        self.n = 0

    def __call__(self):
        self.n += 1
        return self.n


ids = Ids()


def ref(o):
    return {"ref": o["id"]}


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size),
                                                "pivot": list(pivot)}}


def full():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def node(name, rt, comps=(), children=(), active=True):
    o = {"id": ids(), "name": name, "components": [rt] + list(comps)}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def image(color=WHITE, sprite=None, sliced=False, raycast=True, kind=None, extra=None):
    f = {"color": color}
    if sprite:
        f["sprite"] = sprite
    if sliced:
        f["type"] = "Sliced"
    if kind:
        f.update(kind)
    if not raycast:
        f["raycastTarget"] = False
    if extra:
        f.update(extra)
    return {"type": "Image", "fields": f}


def text_comp(size=28, color=TEXT, align="MiddleCenter", value=None):
    f = {"fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if value is not None:
        f["text"] = value
    return {"type": "Text", "fields": f}


def label(name, word, rt, size=28, color=TEXT, align="MiddleCenter", active=True):
    """A text showing word identifier `word` in the current language."""
    return node(name, rt, [text_comp(size, color, align), {"type": "LocalisedLabel", "fields": {"wordId": word}}],
                active=active)


def value_text(name, rt, value="", size=28, color=TEXT, align="MiddleCenter", active=True):
    """A text the game writes (numbers, names)."""
    return node(name, rt, [text_comp(size, color, align, value)], active=active)


def call(target, component, method, arg=None, kind="string"):
    c = {"target": ref(target), "component": component, "method": method}
    if arg is not None:
        c[kind + "Argument"] = arg
    return c


def button(name, rt, calls, sprite="ui/button", color=WHITE, word=None, size=30, children=(), active=True,
           extra_comps=(), interactable=True, label_color=TEXT):
    kids = []
    if word is not None:
        kids.append(label("Label", word, full(), size, label_color))
    kids += list(children)
    b = {"type": "Button", "fields": {"onClick": calls}}
    if not interactable:
        b["fields"]["interactable"] = False
    return node(name, rt, [image(color, sprite, sliced=True), b] + list(extra_comps), kids, active)


def panel(name, rt, children=(), color=PANEL, active=True, comps=()):
    return node(name, rt, [image(color, "ui/panel", sliced=True)] + list(comps), children, active)


def coin_row(name, rt, gold=False):
    """Coin (or gold) icon and an UpdateCoins label."""
    icon = node("Icon", rect((0, 0.5), pos=(24, 0), size=(40, 40)), [image(WHITE, "ui/gold" if gold else "ui/coin", raycast=False)])
    amount = node("Amount", rect((0, 0), (1, 1), (26, 0), (-56, 0)),
                  [text_comp(28, GOLD if gold else TEXT, "MiddleLeft", "0"), {"type": "UpdateCoins", "fields": {"_isCash": not gold}}])
    return panel(name, rt, [icon, amount], color=[0.07, 0.07, 0.08, 0.92])


def dim_overlay(name, children, active=False, comps=()):
    return node(name, full(), [image(DIM)] + list(comps), children, active)


def rewarded(reward_type, coins=0):
    return {"type": "RewardedAds", "fields": {"rewardtype": reward_type, "videoRewardCoins": coins}}


def load_weapons():
    with open(WEAPONS) as f:
        return json.load(f)["weapons"]


# ---------------------------------------------------------------------------------------------
# The scene

def build_scene():
    weapons = load_weapons()
    objects = []
    objects.append({"id": ids(), "name": "Main Camera", "tag": "MainCamera",
                    "components": [{"type": "Camera", "fields": {"backgroundColor": BG, "clearFlags": "SolidColor",
                                                                  "cullingMask": 0}},
                                   {"type": "AudioListener"}]})
    objects.append({"template": "SoundManager"})
    objects.append({"id": ids(), "name": "EventSystem", "components": [{"type": "EventSystem"}]})
    menu = {"id": ids(), "name": "MenuHandler", "components": []}  # fields filled below
    objects.append(menu)
    # The menu's own light settings: a scene keeps those of the one before it unless it sets
    # them, and the shop's weapons looked different after each level (each level's ambient and
    # fog). The ambient is the least light any face of a display model gets. (Objects added
    # after the scene first took shape take their ids last, so the others keep theirs.)
    lighting = {"id": None, "name": "MenuLighting",
                "components": [{"type": "RenderSettings", "fields": {"fog": False, "ambientLight": DISPLAY_AMBIENT}}]}
    objects.append(lighting)
    # The display's lights: a warm key from above the camera's right (the one directional light
    # the renderer takes), a cool fill from the camera's left and a rim from behind and above,
    # which edges the top and the back of a dark gun against the backdrop. The two lamps reach
    # only the display, a hundred metres below the UI.
    objects.append({"id": ids(), "name": "DisplayLight", "rotation": [35, -30, 0],
                    "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 1.5,
                                                                 "color": [1, 0.95, 0.88, 1]}}]})
    objects.append({"id": ids(), "name": "DisplayFill", "position": [-1.1, -99.8, -1.1],
                    "components": [{"type": "Light", "fields": {"type": "Point", "intensity": 2.8, "range": 4,
                                                                 "color": [0.75, 0.82, 1, 1]}}]})
    rim = {"id": None, "name": "DisplayRim", "position": [0.4, -99.3, 1.1],
           "components": [{"type": "Light", "fields": {"type": "Point", "intensity": 3.0, "range": 4,
                                                        "color": [1, 0.97, 0.92, 1]}}]}
    objects.append(rim)

    # --- display of the shop: models turning in front of their own camera, far from the UI
    upgrade_mgr_node_id = None
    display_root = {"id": ids(), "name": "DisplayRoot", "position": [0, -100, 0], "layer": DISPLAY_LAYER,
                    "components": [], "active": False}
    display_cam = {"id": ids(), "name": "DisplayCamera", "position": [0, -99.92, -1.35], "rotation": [4, 0, 0],
                   "active": False,
                   "components": [{"type": "Camera", "fields": {"depth": 1, "clearFlags": "SolidColor",
                                                                 "backgroundColor": DISPLAY_BACKDROP,
                                                                 "cullingMask": 1 << DISPLAY_LAYER,
                                                                 "fieldOfView": 30, "nearClipPlane": 0.05,
                                                                 "farClipPlane": 20}}]}
    objects += [display_root, display_cam]

    # --- title page -------------------------------------------------------------------------
    logo = node("Logo", rect((0.5, 0.5), pos=(0, 90), size=(760, 250)), [image(WHITE, "ui/logo", raycast=False,
                                                                                extra={"preserveAspect": True})])
    fill = node("TitleFill", rect((0.5, 0.5), pos=(0, -40), size=(520, 6)), [image(RED, raycast=False)])
    cont = button("Btn_GotoMenu", rect((0.5, 0.5), pos=(0, -170), size=(420, 96)),
                  [call(menu, "MenuHandler", "OnBtnClick", "Btn_GotoMenu")], word=217, size=32)
    title = node("TitlePage", full(), [image(BG)], [
        node("Backdrop", full(), [image([0.25, 0.02, 0.02, 0.18], raycast=False)]),
        logo, fill, cont], active=False)
    title["components"].append({"type": "TitlePageAnimation", "fields": {"mg_Title": ref(logo), "mg_TitleFill": ref(fill),
                                                                         "mg_BtnContinue": ref(cont)}})

    def menu_btn(name, r, word, sprite="ui/button", size=30, extra=()):
        return button(name, r, [call(menu, "MenuHandler", "OnBtnClick", name)], sprite=sprite, word=word, size=size,
                      extra_comps=extra)

    # --- main menu (page 0) -------------------------------------------------------------------
    # The top-right corner belongs to the small banner (AD_CORNER): the wallet stands at the
    # top-left, under the rank.
    coins0 = coin_row("Coins", rect((0, 1), pos=(150, -125), size=(220, 60), pivot=(0.5, 0.5)))
    gold0 = coin_row("Gold", rect((0, 1), pos=(150, -190), size=(200, 60)), gold=True)
    rank_text = value_text("Text_Rank", rect((0, 0.5), (1, 1), (0, -2), (0, 2)), "Rank 10", 24, TEXT)
    rank_fill = node("Fill", rect((0, 0), (1, 0), (0, 16), (-20, 14)),
                     [image(RED, "ui/bar_fill", sliced=False, raycast=False,
                            kind={"type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0})])
    rank_badge = node("Badge", rect((0, 0.5), pos=(-36, 0), size=(60, 60)), [image(GOLD, "ui/icon_star", raycast=False)])
    rank_panel = panel("RankPanel", rect((0, 1), pos=(180, -50), size=(220, 64)),
                       [node("Frame", rect((0, 0), (1, 0), (0, 16), (-20, 14)), [image([0.2, 0.2, 0.22, 1], "ui/bar_frame", sliced=True, raycast=False)]),
                        rank_fill, rank_text, rank_badge])
    small_logo = node("Logo", rect((0.5, 1), pos=(0, -170), size=(680, 230)),
                      [image(WHITE, "ui/logo", raycast=False, extra={"preserveAspect": True})])
    play = menu_btn("Btn_Play", rect((0.5, 0.5), pos=(0, -95), size=(400, 116)), 0, size=48)
    left_btns = [menu_btn("Btn_Settings", rect((0, 0), pos=(150, 230), size=(240, 84)), 1, "ui/button_grey", 26),
                 menu_btn("Btn_Languages", rect((0, 0), pos=(150, 135), size=(240, 84)), 176, "ui/button_grey", 26),
                 menu_btn("Btn_Rate", rect((0, 0), pos=(150, 40 + 0), size=(240, 84)), 93, "ui/button_grey", 26)]
    free_coins = button("Btn_FreeCoinsVideo", rect((1, 0), pos=(-150, 230), size=(240, 84)), [], sprite="ui/button_green",
                        children=[label("Label", 159, rect((0, 0), (1, 1), (26, 0), (-52, 0)), 28),
                                  node("Coin", rect((0, 0.5), pos=(34, 0), size=(40, 40)), [image(WHITE, "ui/coin", raycast=False)])],
                        extra_comps=[rewarded("coins", 200)])
    free_coins["components"][2]["fields"]["onClick"] = [call(free_coins, "RewardedAds", "ShowRewardedAds")]
    right_btns = [free_coins,
                  menu_btn("Btn_FreeCash", rect((1, 0), pos=(-150, 135), size=(240, 84)), 4, "ui/button_green", 26),
                  menu_btn("Btn_MG", rect((1, 0), pos=(-150, 40), size=(240, 84)), 2, "ui/button_grey", 26)]
    chest_timer = value_text("Timer", rect((0, 0), (1, 0), (0, 22), (0, 30)), "", 22, GOLD)
    chest = button("Btn_Chest", rect((0.5, 0), pos=(0, 70), size=(240, 110)), [], sprite="ui/button_grey",
                   children=[label("Caption", 49, rect((0, 1), (1, 1), (0, -30), (0, 40)), 26), chest_timer],
                   extra_comps=[{"type": "SpecialEvent", "fields": {"msToWait": 300000.0, "myTimerPref": "ChestTimerA",
                                                                     "interactableBtn": "ui/button_green",
                                                                     "myEventType": "speciaEvent"}}])
    chest["components"][2]["fields"]["onClick"] = [call(chest, "SpecialEvent", "ChestClick")]
    # Reorder so the timer is the first text among the chest's children.
    chest["children"] = [chest_timer, chest["children"][0]]
    main_children = [small_logo, coins0, gold0, rank_panel, play] + left_btns + right_btns + [chest]
    main = node("MainMenu", full(), [image(BG)], [node("Backdrop", full(), [image([0.25, 0.02, 0.02, 0.18], raycast=False)])] + main_children,
                active=False)
    main["components"] += [{"type": "PageAnimHandler"},
                           {"type": "Menu_TweenUI", "fields": {"MoveObj": [ref(small_logo)], "ScaleObj": [ref(play)],
                                                                "MoveObj_FromDown": [ref(chest)],
                                                                "MoveObj_FromLeft": [ref(b) for b in left_btns],
                                                                "MoveObj_FromRight": [ref(b) for b in right_btns]}}]

    # --- settings (page 1) --------------------------------------------------------------------
    settings_ctl = {}

    def set_btn(name, r, word=None, sprite="ui/button_grey", size=26, children=()):
        return button(name, r, [call(settings_page, "SettingsPage", "OnBtnClick", name)], sprite=sprite, word=word,
                      size=size, children=children)

    settings_page = node("Settings", full(), [image(BG)], active=False)
    rows = []
    sound_status = value_text("Text_SoundStatus", rect((0, 0), (1, 1), (22, 0), (-44, 0)), "", 26)
    sound_icon = node("Icon", rect((0, 0.5), pos=(34, 0), size=(36, 36)), [image(WHITE, "ui/icon_star", raycast=False)])

    def row(y, word, control):
        return node("Row_%d" % word, rect((0.5, 0.5), pos=(0, y), size=(760, 80)), [image(PANEL2, "ui/panel", sliced=True)],
                    [label("Caption", word, rect((0, 0), (0.55, 1), (24, 0), (-24, 0)), 28, TEXT, "MiddleLeft"), control])

    sound_btn = button("Btn_Sound", rect((1, 0.5), pos=(-140, 0), size=(240, 64)),
                       [call(menu, "MenuHandler", "OnBtnClick", "Btn_Sound")], sprite="ui/button_grey",
                       children=[sound_icon, sound_status])
    sens_value = value_text("Text_Sensitivity", rect((1, 0.5), pos=(-140, 0), size=(90, 60)), "1.00", 28, GOLD)
    sens_ctrl = node("Sensitivity", rect((1, 0.5), pos=(0, 0), size=(0, 0)), [], [
        set_btn("Btn_SensitivityDown", rect((1, 0.5), pos=(-240, 0), size=(72, 64)), children=[value_text("Minus", full(), "-", 40)]),
        sens_value,
        set_btn("Btn_SensitivityUp", rect((1, 0.5), pos=(-40, 0), size=(72, 64)), children=[value_text("Plus", full(), "+", 40)])])
    invert_text = value_text("Text_Invert", full(), "", 26)
    quality_text = value_text("Text_Quality", full(), "", 26)
    left_text = value_text("Text_LeftHanded", full(), "", 26)
    rows.append(row(160, 21, sound_btn))
    rows.append(row(75, 14, sens_ctrl))
    rows.append(row(-10, 15, set_btn("Btn_Invert", rect((1, 0.5), pos=(-140, 0), size=(240, 64)), children=[invert_text])))
    rows.append(row(-95, 16, set_btn("Btn_Quality", rect((1, 0.5), pos=(-140, 0), size=(240, 64)), children=[quality_text])))
    rows.append(row(-180, 20, set_btn("Btn_LeftHanded", rect((1, 0.5), pos=(-140, 0), size=(240, 64)), children=[left_text])))
    s_title = label("Title", 1, rect((0.5, 1), pos=(0, -AD_CORNER[1] - 36), size=(600, 70)), 48, TEXT)
    s_back = menu_btn("Btn_CloseSettings", rect((0.5, 0), pos=(0, 60), size=(300, 84)), 190, "ui/button", 30)
    settings_page["children"] = [s_title] + rows + [s_back]
    settings_page["components"] += [{"type": "PageAnimHandler"},
                                    {"type": "Settings_TweenUI", "fields": {"MoveObj": [ref(s_title)],
                                                                             "MoveObj_FromLeft": [ref(r) for r in rows[0::2]],
                                                                             "MoveObj_FromRight": [ref(r) for r in rows[1::2]],
                                                                             "MoveObj_FromDown": [ref(s_back)]}},
                                    {"type": "SettingsPage", "fields": {"Text_Sensitivity": ref(sens_value),
                                                                         "Text_Invert": ref(invert_text),
                                                                         "Text_Quality": ref(quality_text),
                                                                         "Text_LeftHanded": ref(left_text)}}]

    # --- mode selection (page 4) ---------------------------------------------------------------
    def mode_card(name, x, word, desc_word, locked_at=None):
        kids = [label("Caption", word, rect((0, 1), (1, 1), (0, -50), (-20, 60)), 34, TEXT),
                node("Icon", rect((0.5, 0.5), pos=(0, 30), size=(110, 110)),
                     [image(RED if word == 51 else GOLD, "ui/icon_skull" if word != 188 else "ui/icon_star", raycast=False)]),
                label("Desc", desc_word, rect((0, 0), (1, 0), (0, 70), (-30, 50)), 22, MUTED)]
        status = None
        if locked_at:
            status = node("Text_Status", full(), [image([0, 0, 0, 0.55], "ui/panel", sliced=True, raycast=False)], [
                node("Lock", rect((0.5, 0.5), pos=(0, 40), size=(70, 70)), [image(WHITE, "ui/icon_lock", raycast=False)]),
                label("Locked", 172, rect((0.5, 0.5), pos=(0, -20), size=(300, 44)), 30, TEXT),
                label("LevelWord", 58, rect((0.5, 0.5), pos=(-30, -66), size=(160, 40)), 26, GOLD, "MiddleRight"),
                value_text("LevelNumber", rect((0.5, 0.5), pos=(96, -66), size=(80, 40)), str(locked_at), 26, GOLD, "MiddleLeft")])
            kids.append(status)
        card = button(name, rect((0.5, 0.5), pos=(x, -15), size=(330, 360)), [call(menu, "MenuHandler", "OnBtnClick", name)],
                      sprite="ui/panel", color=[0.55, 0.42, 0.42, 1], children=kids, interactable=locked_at is None)
        return card, status

    career, _ = mode_card("Btn_Career", -370, 51, 191)
    survival, surv_status = mode_card("Btn_Survival", 0, 187, 167, locked_at=5)
    bounty, bounty_status = mode_card("Btn_Bounty", 370, 188, 66, locked_at=7)
    m_title = label("Title", 7, rect((0.5, 1), pos=(0, -AD_CORNER[1] - 36), size=(700, 70)), 48, TEXT)
    m_back = menu_btn("Btn_MSBack", rect((0, 0), pos=(150, 60), size=(240, 80)), 190, "ui/button_grey", 28)
    m_coins = coin_row("Coins", rect((0, 1), pos=(150, -50), size=(220, 60)))
    mode_page = node("ModeSelection", full(), [image(BG)], [m_title, m_coins, career, survival, bounty, m_back], active=False)
    mode_page["components"] += [{"type": "PageAnimHandler"},
                                {"type": "ModeSelection_TweenUI", "fields": {"MoveObj": [ref(m_title)], "ScaleObj": [ref(career), ref(survival), ref(bounty)],
                                                                              "MoveObj_FromLeft": [ref(m_back)]}}]

    # --- level selection (page 5) --------------------------------------------------------------
    lsel = node("LevelSelection", full(), [image(BG)], active=False)
    icons = []
    for n in range(1, LEVELS + 1):
        lock = node("Lock", rect((0.5, 0.5), pos=(0, -42), size=(48, 48)), [image(WHITE, "ui/icon_lock", raycast=False)])
        theme = {1: 0, 4: 0, 6: 0, 9: 0, 12: 0, 16: 0, 19: 0, 5: 1, 8: 1, 11: 1, 14: 1, 15: 1, 18: 1, 20: 1}.get(n, 2)
        tint = [[0.55, 0.12, 0.1, 1], [0.35, 0.3, 0.18, 1], [0.2, 0.3, 0.35, 1]][theme]
        icon = node("Level_%d" % n, rect((0, 0.5), pos=(0, 0), size=(ICON_W, 150)),
                    [image(tint, "ui/panel", sliced=True),
                     {"type": "Button", "fields": {"onClick": []}},
                     {"type": "LevelIcon", "fields": {"lockImg": ref(lock), "levelNum": n}}],
                    [value_text("Number", rect((0.5, 0.5), pos=(0, 18), size=(180, 80)), str(n), 56, TEXT), lock])
        icon["components"][0]["fields"]["anchoredPosition"] = None
        icons.append(icon)
    # Icons sit STRIP_STEP apart; the strip's ends carry half a viewport of room so that the
    # scroll value i / 19 centres icon i.
    view_w = 1000
    pad = view_w / 2 - ICON_W / 2
    for i, icon in enumerate(icons):
        icon["components"][0] = rect((0, 0.5), pos=(pad + ICON_W / 2 + STRIP_STEP * i, 0), size=(ICON_W, 150))
    handle = node("Handle", rect((0, 0), (0.2, 1), (0, 0), (0, 0)), [image(RED, "ui/bar_fill", sliced=True)])
    scrollbar = node("Scrollbar", rect((0, 0), (1, 0), (0, 6), (-40, 14), pivot=(0.5, 0)),
                     [image([0.2, 0.2, 0.22, 1], "ui/bar_frame", sliced=True),
                      {"type": "Scrollbar", "fields": {"handleRect": ref(handle), "direction": "LeftToRight"}}],
                     [node("SlidingArea", full(), [], [handle])])
    content_w = view_w + STRIP_STEP * (LEVELS - 1)
    content = node("Content", rect((0, 0.5), pos=(0, 0), size=(content_w, 170), pivot=(0, 0.5)), [], icons)
    swipe = {"type": "SwipeContent", "fields": {"scrollbar": ref(scrollbar)}}
    content["components"].append(swipe)
    viewport = node("Viewport", rect((0, 0), (1, 1), (0, 12), (0, -24)), [image([0, 0, 0, 0.01]), {"type": "RectMask2D"}], [content])
    strip = node("Strip", rect((0.5, 0), pos=(0, 122), size=(view_w, 200)),
                 [image([0.06, 0.06, 0.07, 0.9], "ui/panel", sliced=True)], [viewport, scrollbar])
    strip["components"].append({"type": "ScrollRect", "fields": {"content": ref(content), "viewport": ref(viewport),
                                                                   "horizontal": True, "vertical": False,
                                                                   "movementType": "Clamped",
                                                                   "horizontalScrollbar": ref(scrollbar)}})
    swipe["fields"]["scrollRect"] = ref(strip)
    for icon in icons:
        icon["components"][2]["fields"]["onClick"] = [call(lsel, "LevelSelectionHandler", "LevelIconClicked",
                                                           icon["components"][3]["fields"]["levelNum"], "int")]

    def ls_btn(name, r, word=None, sprite="ui/button", size=28, children=(), interactable=True):
        return button(name, r, [call(lsel, "LevelSelectionHandler", "OnBtnClick", name)], sprite=sprite, word=word,
                      size=size, children=children, interactable=interactable)

    picture = node("im_Level", rect((0, 1), pos=(330, -250), size=(440, 248)),
                   [image(WHITE, "levels/level_1", raycast=False)])
    pic_frame = panel("PictureFrame", rect((0, 1), pos=(330, -250), size=(462, 270)), color=[0.45, 0.08, 0.06, 1])
    mission_word = label("MissionWord", 192, rect((1, 1), pos=(-400, -140), size=(200, 50)), 30, MUTED, "MiddleRight")
    mission = value_text("Text_MissionDetails", rect((1, 1), pos=(-230, -140), size=(120, 50)), " 1", 40, TEXT, "MiddleLeft")
    reward_word = label("RewardWord", 31, rect((1, 1), pos=(-400, -200), size=(200, 44)), 26, MUTED, "MiddleRight")
    reward_coin = node("Coin", rect((1, 1), pos=(-278, -200), size=(36, 36)), [image(WHITE, "ui/coin", raycast=False)])
    reward = value_text("Text_LevelReward", rect((1, 1), pos=(-180, -200), size=(140, 44)), "250", 32, GOLD, "MiddleLeft")
    status = value_text("Text_LevelStatus", full(), "START", 40, TEXT)
    start = ls_btn("Btn_Start", rect((1, 1), pos=(-315, -285), size=(300, 92)), children=[status])
    prev = ls_btn("Btn_PrevLevel", rect((0, 1), pos=(56, -250), size=(72, 120)), sprite="ui/button_grey",
                  children=[value_text("Arrow", full(), "<", 48)], interactable=False)
    nxt = ls_btn("Btn_NextLevel", rect((0, 1), pos=(604, -250), size=(72, 120)), sprite="ui/button_grey",
                 children=[value_text("Arrow", full(), ">", 48)])

    def consumable(name, x, word, icon, price, count_name):
        count = value_text(count_name, rect((0, 1), pos=(64, -18), size=(40, 28)), "0", 22, GOLD, "MiddleLeft")
        b = ls_btn(name, rect((1, 1), pos=(x, -420), size=(176, 130)), sprite="ui/panel", children=[
            node("Icon", rect((0, 1), pos=(34, -36), size=(48, 48)), [image(WHITE, icon, raycast=False)]),
            label("Caption", word, rect((0, 1), (1, 1), (38, -48), (-80, 30)), 18, TEXT, "MiddleLeft"),
            node("Price", rect((0, 0), (1, 0), (0, 26), (-20, 38)), [image(RED, "ui/button", sliced=True, raycast=False)], [
                node("Coin", rect((0, 0.5), pos=(22, 0), size=(26, 26)), [image(WHITE, "ui/coin", raycast=False)]),
                value_text("Amount", rect((0, 0), (1, 1), (14, 0), (-40, 0)), str(price), 22, TEXT)]),
            count])
        b["components"][1]["fields"]["color"] = [0.45, 0.38, 0.4, 1]
        return b, count

    g_btn, g_count = consumable("Btn_BuyGranede", -124, 185, "ui/icon_grenade", 1000, "Text_GranedeCount")
    h_btn, h_count = consumable("Btn_BuyHealth", -314, 184, "ui/icon_heart", 1500, "Text_HealthCount")
    s_btn, s_count = consumable("Btn_BuySlowMo", -504, 186, "ui/icon_star", 2000, "Text_SlowMoCount")
    items = node("Items", full(), [], [label("ItemsWord", 178, rect((1, 1), pos=(-314, -342), size=(560, 30)), 22, MUTED),
                                       g_btn, h_btn, s_btn])
    # The title and the wallet sit on a caption bar across the top of the level's picture, clear
    # of the banner's corner at every aspect.
    l_bar = node("CaptionBar", rect((0, 1), pos=(330, -147), size=(440, 56)), [image([0, 0, 0, 0.6], raycast=False)])
    l_title = label("Title", 57, rect((0, 1), pos=(240, -147), size=(240, 52)), 30, TEXT, "MiddleLeft")
    l_back = menu_btn("Btn_LSBack", rect((0, 1), pos=(110, -48), size=(180, 70)), 190, "ui/button_grey", 26)
    l_coins = coin_row("Coins", rect((0, 1), pos=(450, -147), size=(150, 52)))
    lsel["children"] = [l_back, pic_frame, picture, l_bar, l_title, l_coins, prev, nxt, mission_word, mission, reward_word,
                        reward_coin, reward, start, items, strip]
    lsel["components"] += [{"type": "PageAnimHandler"},
                           {"type": "LevelSelectionHandler", "fields": {
                               "allLevelsObj": [ref(i) for i in icons], "im_Level": ref(picture),
                               "spr_LevelPictures": ["levels/level_%d" % n for n in range(1, LEVELS + 1)],
                               "redBtn": "ui/button_grey", "yellowBtn": "ui/button",
                               "Text_MissionDetails": ref(mission), "Text_LevelStatus": ref(status),
                               "Text_LevelReward": ref(reward), "Text_GranedeCount": ref(g_count),
                               "Text_HealthCount": ref(h_count), "Text_SlowMoCount": ref(s_count),
                               "Btn_Next": ref(nxt), "Btn_Prev": ref(prev), "content": ref(content)}},
                           {"type": "LevelSelection_TweenUI", "fields": {"MoveObj": [ref(l_title)], "ScaleObj": [ref(start)],
                                                                          "MoveObj_FromLeft": [ref(l_back)],
                                                                          "MoveObj_FromRight": [ref(items)],
                                                                          "MoveObj_FromDown": [ref(strip)]}}]

    # --- upgrade screen -------------------------------------------------------------------------
    up = node("UpgradeScreen", full(), [], active=False)

    def up_btn(name, r, word=None, sprite="ui/button", size=28, children=(), active=True):
        return button(name, r, [call(up, "UpgradeManager", "OnBtnClick", name)], sprite=sprite, word=word, size=size,
                      children=children, active=active)

    # The display window: no UI covers it, the display camera draws the turning weapon there.
    window = node("DisplayWindow", rect((0, 0), (0.58, 1), (20, 130), (-30, -250), pivot=(0, 0)),
                  [{"type": "WeaponDisplayView", "fields": {"viewCamera": ref(display_cam)}}])
    window["components"][0] = rect((0, 0), (0.58, 1), (24, 200), (-36, -370), pivot=(0, 0))
    frame_l = node("FrameLeft", rect((0, 0), (0, 1), (0, 0), (6, 0), pivot=(0, 0.5)), [image(RED, raycast=False)])
    frame_r = node("FrameRight", rect((1, 0), (1, 1), (0, 0), (6, 0), pivot=(1, 0.5)), [image(RED, raycast=False)])
    frame_t = node("FrameTop", rect((0, 1), (1, 1), (0, 0), (0, 6), pivot=(0.5, 1)), [image(RED, raycast=False)])
    frame_b = node("FrameBottom", rect((0, 0), (1, 0), (0, 0), (0, 6), pivot=(0.5, 0)), [image(RED, raycast=False)])
    name_text = value_text("Text_UpgradeName", rect((0.5, 1), pos=(0, -34), size=(600, 56)), "", 38, TEXT)
    u_prev = up_btn("Btn_PrevUpgrade", rect((0, 0.5), pos=(50, 0), size=(76, 130)), sprite="ui/button_grey",
                    children=[value_text("Arrow", full(), "<", 48)])
    u_next = up_btn("Btn_NextUpgrade", rect((1, 0.5), pos=(-50, 0), size=(76, 130)), sprite="ui/button_grey",
                    children=[value_text("Arrow", full(), ">", 48)])
    window["children"] = [frame_l, frame_r, frame_t, frame_b, name_text, u_prev, u_next]

    side = panel("StatsPanel", rect((0.58, 0), (1, 1), (0, 140), (-24, -250), pivot=(0, 0)))
    side["components"][0] = rect((0.58, 0), (1, 1), (6, 200), (-30, -370), pivot=(0, 0))
    bars = {}
    stat_rows = []
    for i, (field, word) in enumerate([("im_Damage", 197), ("im_FireRate", 196), ("im_Accuracy", 198),
                                       ("im_Rifle", 123), ("im_Statbility", 199)]):
        fill_bar = node("Fill", rect((0, 0), (1, 1), (0, 0), (0, 0)),
                        [image([1, 0.45, 0.3, 1], "ui/bar_fill", raycast=False, kind={"type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0})])
        bars[field] = fill_bar
        stat_rows.append(node("Stat_%d" % word, rect((0, 1), (1, 1), (0, -46 - 60 * i), (-40, 54)), [], [
            label("Caption", word, rect((0, 0), (0.4, 1), (0, 0), (0, 0)), 22, MUTED, "MiddleLeft"),
            node("Bar", rect((0.42, 0.5), (1, 0.5), (0, 0), (0, 22)), [image([0.2, 0.2, 0.22, 1], "ui/bar_frame", sliced=True, raycast=False)],
                 [fill_bar])]))
    side["children"] = stat_rows
    cost_icon = node("im_BuyImageStatus", rect((0, 0.5), pos=(36, 0), size=(44, 44)), [image(WHITE, "ui/coin", raycast=False)])
    cost_text = value_text("Text_UpgradeCost", rect((0, 0), (1, 1), (30, 0), (-70, 0)), "0", 34, GOLD)
    btn_buy = up_btn("Btn_Buy", rect((1, 0), pos=(-200, 145), size=(340, 90)), sprite="ui/button_green",
                     children=[cost_icon, cost_text, label("BuyWord", 154, rect((1, 0.5), pos=(-50, 0), size=(90, 40)), 24, TEXT)],
                     active=False)
    btn_play = up_btn("Btn_Play", rect((1, 0), pos=(-200, 145), size=(340, 90)), word=0, size=44)
    watch_panels = {}
    for wid in WATCH_IDS:
        count = value_text("Count", rect((0, 0.5), pos=(196, 0), size=(50, 40)), "", 32, GOLD)
        wb = button("Btn_Watch", rect((1, 0.5), pos=(-70, 0), size=(120, 60)), [], sprite="ui/button_green", word=102, size=22,
                    extra_comps=[rewarded("watchVideoToUnlockUpgrade")])
        wb["components"][2]["fields"]["onClick"] = [call(wb, "RewardedAds", "ShowRewardedAds")]
        p = panel("WatchToUnlock_%d" % wid, rect((0.58, 0), pos=(-246, 145), size=(420, 90)), [
            label("Caption", 92, rect((0, 0.5), pos=(80, 14), size=(160, 40)), 18, TEXT),
            label("Videos", 97, rect((0, 0.5), pos=(80, -18), size=(160, 30)), 18, MUTED),
            count, wb], color=[0.1, 0.1, 0.12, 0.97], active=False,
            comps=[{"type": "WatchVideoToUnlock", "fields": {"videoIndex": wid - 1, "videosCountText": ref(count)}}])
        watch_panels[wid] = p
    tabs = []
    tab_w = 58
    for n in range(1, len(weapons) + 1):
        tb = button("Btn_Gun_%d" % n, full(), [call(up, "UpgradeManager", "Btn_GunSelect", n, "int")], sprite=None, color=CLEAR,
                    children=[value_text("Number", full(), str(n), 22, TEXT)])
        tab = node("Tab_%d" % n, rect((0.5, 0), pos=((n - (len(weapons) + 1) / 2) * (tab_w + 4), 12), size=(tab_w, 56), pivot=(0.5, 0)),
                   [image(WHITE, "ui/button_grey", sliced=True)], [tb])
        if n in GOLD_IDS:
            tab["children"].append(node("GoldMark", rect((1, 1), pos=(-8, -8), size=(18, 18)), [image(WHITE, "ui/gold", raycast=False)]))
        tabs.append(tab)
    tab_row = node("Tabs", rect((0, 0), (1, 0), (0, 0), (0, 80), pivot=(0.5, 0)), [image([0.05, 0.05, 0.06, 0.95])], tabs)
    u_title = label("Title", 26, rect((0, 1), pos=(330, -AD_CORNER[1] - 30), size=(600, 56)), 40, TEXT)
    u_back = up_btn("Btn_UpBack", rect((0, 1), pos=(110, -48), size=(180, 70)), word=190, sprite="ui/button_grey", size=26)
    u_coins = coin_row("Coins", rect((1, 1), pos=(-380, -AD_CORNER[1] - 30), size=(220, 56)))
    u_gold = coin_row("Gold", rect((1, 1), pos=(-150, -AD_CORNER[1] - 30), size=(200, 56)), gold=True)
    share = up_btn("Btn_FBShare", rect((0.5, 0), pos=(0, 160), size=(200, 70)), word=95, active=False)
    top_bar = node("TopBar", rect((0, 1), (1, 1), (0, 0), (0, AD_CORNER[1] + 60), pivot=(0.5, 1)), [image([0.05, 0.05, 0.06, 0.95])])
    # Pop-ups of the screen
    unlocked_box = panel("Box", rect((0.5, 0.5), size=(620, 360)), [
        label("Title", 209, rect((0.5, 1), pos=(0, -56), size=(560, 60)), 40, GOLD),
        label("Desc", 210, rect((0.5, 0.5), pos=(0, 10), size=(540, 80)), 28, TEXT),
        up_btn("Btn_UnlockedSuccess", rect((0.5, 0), pos=(0, 60), size=(240, 80)), word=63)])
    unlocked = dim_overlay("UnlockedGunUI", [unlocked_box])
    close_offer = up_btn("Btn_Ak47Popup_CloseBtn", rect((0.5, 0), pos=(-140, 56), size=(220, 76)), word=153,
                         sprite="ui/button_grey", active=False)
    offer_watch = button("Btn_WatchForGun", rect((0.5, 0), pos=(140, 56), size=(220, 76)), [], sprite="ui/button_green", word=102,
                         extra_comps=[rewarded("getAk47Gun")])
    offer_watch["components"][2]["fields"]["onClick"] = [call(offer_watch, "RewardedAds", "ShowRewardedAds")]
    offer_box = panel("Box", rect((0.5, 0.5), size=(640, 380)), [
        label("Title", 92, rect((0.5, 1), pos=(0, -50), size=(560, 56)), 36, GOLD),
        value_text("Name", rect((0.5, 0.5), pos=(0, 30), size=(560, 60)), weapons[1]["name"] if len(weapons) > 1 else "", 40, TEXT),
        label("Desc", 97, rect((0.5, 0.5), pos=(0, -30), size=(560, 40)), 24, MUTED),
        close_offer, offer_watch])
    offer = dim_overlay("DoublePistolUI", [offer_box])
    flammer = dim_overlay("FlammerUI", [panel("Box", rect((0.5, 0.5), size=(520, 300)), [
        label("Title", 11, rect((0.5, 0.5), pos=(0, 40), size=(480, 60)), 40, TEXT),
        up_btn("Btn_FlammerSelect", rect((0.5, 0), pos=(0, 50), size=(240, 80)), word=0)])])
    gifts = []
    for gi, coins in enumerate([100, 250, 500]):
        gb = button("Gift_%d" % (gi + 1), rect((0.5, 0.5), pos=(-190 + 190 * gi, 10), size=(170, 190)), [], sprite="ui/panel",
                    color=[0.22, 0.2, 0.22, 1], active=False,
                    children=[node("Icon", rect((0.5, 0.5), pos=(0, 44), size=(64, 64)), [image(WHITE, "ui/coin", raycast=False)]),
                              value_text("Amount", rect((0.5, 0.5), pos=(0, -6), size=(150, 40)), str(coins), 30, GOLD),
                              node("Watch", rect((0.5, 0), pos=(0, 36), size=(140, 50)), [image(WHITE, "ui/button_green", sliced=True, raycast=False)],
                                   [label("Label", 102, full(), 20)])],
                    extra_comps=[rewarded("coins", coins)])
        gb["components"][2]["fields"]["onClick"] = [call(gb, "RewardedAds", "ShowRewardedAds")]
        gifts.append(gb)
    gift_close = button("CloseBtn", rect((0.5, 0), pos=(0, 40), size=(220, 70)), [], sprite="ui/button_grey", word=63, active=False)
    gift_box = panel("Box", rect((0.5, 0.5), size=(680, 440)), [label("Title", 4, rect((0.5, 1), pos=(0, -46), size=(560, 56)), 36, GOLD)]
                     + gifts + [gift_close])
    gift_popup = dim_overlay("GiftsPopup", [gift_box])
    gift_popup["components"].append({"type": "GiftPopup", "fields": {"giftsObj": [ref(g) for g in gifts], "closeBtn": ref(gift_close)}})
    gift_close["components"][2]["fields"]["onClick"] = [call(gift_popup, "GiftPopup", "CloseBtnCLicked")]

    up["children"] = [window, side, top_bar, u_title, u_back, u_coins, u_gold, btn_buy, btn_play] + list(watch_panels.values()) + \
                     [tab_row, share, offer, flammer, gift_popup, unlocked]
    up["components"] += [
        {"type": "UpgradeManager", "fields": {
            "_gMainObj": ref(display_root), "im_gunStatus": [ref(t) for t in tabs], "Text_UpgradeName": ref(name_text),
            "im_Rifle": ref(bars["im_Rifle"]), "im_Accuracy": ref(bars["im_Accuracy"]), "im_FireRate": ref(bars["im_FireRate"]),
            "im_Damage": ref(bars["im_Damage"]), "im_Statbility": ref(bars["im_Statbility"]),
            "im_BuyImageStatus": ref(cost_icon), "spr_Gold": "ui/gold", "spr_Cash": "ui/coin",
            "spr_StatusOn": "ui/button", "spr_StatusOff": "ui/button_grey",
            "mg_BtnPlay": ref(btn_play), "mg_BtnBuy": ref(btn_buy), "Text_UpgradeCost": ref(cost_text),
            "mg_BtnFBShare": ref(share), "mg_UnlockedGunUI": ref(unlocked), "mg_DoublePistolUI": ref(offer),
            "ak47Popup_closeBtn": ref(close_offer), "mg_FlammerUI": ref(flammer), "getItemsPopup": ref(gift_popup),
            "mg_WatchToUnlock": [ref(watch_panels[n]) if n in watch_panels else None for n in range(1, len(weapons) + 1)]}},
        {"type": "Upgrade_TweenUI", "fields": {"MoveObj": [ref(u_title)], "ScaleObj": [ref(btn_play)],
                                                "MoveObj_FromLeft": [ref(u_back)],
                                                "MoveObj_FromRight": [ref(side)],
                                                "MoveObj_FromDown": [ref(tab_row)]}}]

    # --- daily bonus panel ----------------------------------------------------------------------
    daily = node("DailyBonus", full(), [], active=True)
    tiles, texts, collects, banners = [], [], [], []
    for i in range(7):
        amount = value_text("Text_Bonus", rect((0.5, 0.5), pos=(0, -6), size=(150, 44)), str(DAILY[i]), 30, GOLD)
        coins_caption = label("CoinsWord", 160, rect((0.5, 0.5), pos=(0, -46), size=(150, 30)), 18, MUTED)
        coins_caption["children"] = [node("Spacer", rect(size=(0, 0)), []),
                                     node("Coin", rect((0.5, 0.5), pos=(0, 66), size=(44, 44)), [image(WHITE, "ui/coin", raycast=False)])]
        banner = label("TomorrowBanner", 42, rect((0.5, 0), pos=(0, 30), size=(140, 44)), 15, GOLD, active=False)
        collect = button("Btn_Collect", rect((0.5, 0), pos=(0, 30), size=(140, 56)), [], sprite="ui/button_green", word=41, size=20,
                         active=False)
        collects.append(collect)
        tile = node("Day_%d" % (i + 1), rect((0.5, 0.5), pos=(-480 + 160 * i, -30), size=(150, 250)),
                    [image([0.22, 0.2, 0.22, 1], "ui/panel", sliced=True)],
                    [label("DayWord", 79 + i, rect((0.5, 1), pos=(0, -28), size=(150, 40)), 24, TEXT), coins_caption, amount, banner, collect])
        tiles.append(tile)
        texts.append(amount)
        banners.append(banner)
    claimed_text = value_text("DailyRewardClaimedText", rect((0.5, 0.5), pos=(30, 10), size=(200, 70)), "", 52, GOLD)
    claimed_ok = button("Btn_ClaimedOk", rect((0.5, 0), pos=(0, 50), size=(220, 76)), [], word=63)
    claimed = dim_overlay("DailyRewardClaimed", [panel("Box", rect((0.5, 0.5), size=(560, 340)), [
        label("Title", 62, rect((0.5, 1), pos=(0, -50), size=(500, 56)), 36, TEXT),
        node("Coin", rect((0.5, 0.5), pos=(-100, 10), size=(64, 64)), [image(WHITE, "ui/coin", raycast=False)]),
        claimed_text, claimed_ok])])
    panel_box = panel("Box", rect((0.5, 0.5), size=(1180, 420)), [label("Title", 43, rect((0.5, 1), pos=(0, -50), size=(700, 64)), 44, GOLD)] + tiles)
    daily_obj = dim_overlay("DailyBonusPanel", [panel_box, claimed], active=False)
    daily_obj["scale"] = [0, 0, 1]
    daily["children"] = [daily_obj]
    daily["components"].append({"type": "DailyBonusController", "fields": {
        "DailyBonusObj": ref(daily_obj), "DelayForShowBonus": 0.5, "Rewards1": DAILY,
        "BtnCollect": [ref(c) for c in collects], "Text_Bonus": [ref(t) for t in texts],
        "DayBonusImage": [ref(t) for t in tiles], "TomorrowBanner": [ref(b) for b in banners], "IsTmrwBannerNeed": True,
        "BgSprite": ["ui/button"], "bonusTakenColor": [0.42, 0.42, 0.42, 1],
        "DailyRewardCaimedBonus": ref(claimed), "DailyRewardClaimedText": ref(claimed_text)}})
    for c in collects:
        c["components"][2]["fields"]["onClick"] = [call(daily, "DailyBonusController", "CollecctBonus")]
    claimed_ok["components"][2]["fields"]["onClick"] = [call(daily, "DailyBonusController", "DR_ClaimedBtnClicked")]

    rank_effect = node("RankEffect", rect((0.5, 0.5), size=(220, 220)), [image(GOLD, "ui/icon_star", raycast=False)], active=False)

    canvas = {"id": ids(), "name": "Canvas",
              "components": [{"type": "RectTransform"},
                             {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 1.0}},
                             {"type": "GraphicRaycaster"}],
              "children": [title, main, settings_page, mode_page, lsel, up, daily, rank_effect]}
    objects.append(canvas)
    place_menu_decorations(canvas["children"])

    menu["components"].append({"type": "MenuHandler", "fields": {
        "mg_TitlePage": ref(title),
        "UiObj": [ref(main), ref(settings_page), None, None, ref(mode_page), ref(lsel)],
        "mg_UpgradeObjs": [ref(up), ref(display_root), ref(display_cam)],
        "Text_SoundStatus": ref(sound_status), "im_Sound": ref(sound_icon),
        "spr_SoundOn": "ui/icon_star", "spr_SoundOff": "ui/icon_skull",
        "Text_SurvivalStatus": ref(surv_status), "Text_BountyStatus": ref(bounty_status),
        "Btn_Survival": ref(survival), "Btn_Bounty": ref(bounty),
        "Text_Rank": [ref(rank_text)], "im_rankFillBar": [ref(rank_fill)], "im_Rankbadge": [ref(rank_badge)],
        "spr_Badges": ["ui/icon_star"] * 10, "mg_RankEffect": ref(rank_effect)}})
    settings_page["components"][-1]["fields"]["Text_SoundStatus"] = ref(sound_status)
    place_cross_promotion({"menu": main, "modeselection": mode_page, "upgrade": up, "settings": settings_page})
    for late in (lighting, rim):
        late["id"] = ids()
    return {"objects": objects}


def place_cross_promotion(pages):
    """Each screen that shows the maker's other games switches them (and the small banner) when it opens."""
    for page_type, page in pages.items():
        page["components"].append({"type": "ShowMoregames", "fields": {"myPagetype": page_type}})


# ---------------------------------------------------------------------------------------------
# Pop-up templates for the start-up canvas

def build_welcome():
    global ids
    ids = Ids()
    root = node("UI_WelcomeBonusPopup", full(), [image(DIM)])
    claim = button("Btn_TakeBonus", rect((0.5, 0), pos=(0, 60), size=(280, 90)), [], sprite="ui/button_green", word=45, size=34)
    okay = button("Btn_Okay", rect((0.5, 0), pos=(0, 60), size=(260, 90)), [], word=63, size=36)
    desc = label("Description", 67, rect((0.5, 0.5), pos=(0, -60), size=(560, 50)), 28, MUTED)
    amount = value_text("Amount", rect((0.5, 0.5), pos=(110, 30), size=(200, 90)), "", 64, GOLD, "MiddleLeft")
    offer = panel("Offer", rect((0.5, 0.5), size=(680, 440)), [
        label("Title", 209, rect((0.5, 1), pos=(0, -56), size=(600, 64)), 44, GOLD),
        node("Coin", rect((0.5, 0.5), pos=(-50, 30), size=(100, 100)), [image(WHITE, "ui/coin", raycast=False)]),
        amount, desc, claim])
    claimed = panel("Claimed", rect((0.5, 0.5), size=(620, 380)), [
        label("Title", 62, rect((0.5, 1), pos=(0, -56), size=(560, 60)), 40, TEXT),
        node("Coin", rect((0.5, 0.5), pos=(0, 40), size=(96, 96)), [image(WHITE, "ui/coin", raycast=False)]),
        label("Done", 46, rect((0.5, 0.5), pos=(0, -40), size=(400, 50)), 30, GREEN),
        okay], active=False)
    root["children"] = [offer, claimed]
    root["components"].append({"type": "WelcomeBonus", "fields": {"oldPopup": ref(offer), "ClaimedPopup": ref(claimed),
                                                                   "description": ref(desc), "Text_Amount": ref(amount)}})
    claim["components"][2]["fields"]["onClick"] = [call(root, "WelcomeBonus", "TakeBounusBtn")]
    okay["components"][2]["fields"]["onClick"] = [call(root, "WelcomeBonus", "OkayBtn")]
    return {"root": root}


def build_rewards():
    global ids
    ids = Ids()
    root = node("UI_RewardsPopup", full(), [image(DIM)])
    rows, captions, btns = [], [], []
    for i, (name, word, action) in enumerate([("FbLike", 98, 103), ("Subscribe", 99, 104), ("Instagram", 100, 104),
                                              ("Twitter", 101, 105)]):
        amount = value_text("Amount", rect((0.5, 0.5), pos=(100, 0), size=(120, 50)), str(SOCIAL[i]), 30, GOLD, "MiddleLeft")
        b = button("Btn_" + name, rect((1, 0.5), pos=(-100, 0), size=(160, 64)), [], sprite="ui/button_green", word=action, size=24)
        b["components"][2]["fields"]["onClick"] = [call(root, "RewardPopup", "OnButtonClicked", name)]
        row = node("Row_" + name, rect((0.5, 1), pos=(0, -130 - 84 * i), size=(600, 76)), [image(PANEL2, "ui/panel", sliced=True)], [
            label("Network", word, rect((0, 0.5), pos=(120, 0), size=(200, 50)), 28, TEXT, "MiddleLeft"),
            node("Coin", rect((0.5, 0.5), pos=(10, 0), size=(40, 40)), [image(WHITE, "ui/coin", raycast=False)]),
            amount, b])
        rows.append(row)
        captions.append(amount)
        btns.append(b)
    close = button("Btn_Close", rect((0.5, 0), pos=(0, 44), size=(220, 70)), [call(root, "RewardPopup", "OnButtonClicked", "CloseBtn")],
                   sprite="ui/button_grey", word=190, size=26)
    box = panel("Box", rect((0.5, 0.5), size=(680, 560)), [label("Title", 31, rect((0.5, 1), pos=(0, -50), size=(560, 60)), 42, GOLD)]
                + rows + [close])
    root["children"] = [box]
    root["components"].append({"type": "RewardPopup", "fields": {
        "FbLikeText": ref(captions[0]), "SubscribeText": ref(captions[1]), "instagramText": ref(captions[2]),
        "twitterText": ref(captions[3]), "fbLikeBtn": ref(btns[0]), "subscribeBtn": ref(btns[1]),
        "instagramBtn": ref(btns[2]), "twitterBtn": ref(btns[3]),
        "FBPageLink": "https://www.facebook.com/graveshiftgame", "YoutubeChannelLink": "https://www.youtube.com/@graveshiftgame",
        "InstaPageLink": "https://www.instagram.com/graveshiftgame", "twitterPageLink": "https://twitter.com/graveshiftgame",
        "SocialAmounts": SOCIAL, "AllBottomBtns": [ref(b) for b in btns]}})
    place_free_coins_entrance(root)
    return {"root": root}


# ---------------------------------------------------------------------------------------------
# Entrances and decorations beyond the screen animators: the main menu's tween handlers (played
# by its page handler), the title's glow and the pulsing free-coins button.

def find_named(nodes, path):
    """The node at a path of names below the given nodes ("MainMenu/RankPanel")."""
    head, _, rest = path.partition("/")
    for n in nodes:
        if n.get("name") == head:
            return find_named(n.get("children", []), rest) if rest else n
    raise SystemExit("menugen: no node %s" % path)


MAIN_MENU_TWEENS = {
    "Backdrop": {"m_EffectType": "AlphaFade", "mf_AlphaVal": 0.18, "mf_Time": 0.6, "effectType": "linear"},
    "RankPanel": {"m_EffectType": "Slide", "m_SlideFrom": "Left", "effectType": "easeOutBack", "mf_Time": 0.4,
                  "mf_Delay": 0.2},
    "Coins": {"m_EffectType": "Slide", "m_SlideFrom": "Up", "effectType": "easeOutBack", "mf_Time": 0.4, "mf_Delay": 0.25},
    "Gold": {"m_EffectType": "Slide", "m_SlideFrom": "Up", "effectType": "easeOutBack", "mf_Time": 0.4, "mf_Delay": 0.35},
}


def place_menu_decorations(canvas_children):
    main = find_named(canvas_children, "MainMenu")
    for name, fields in MAIN_MENU_TWEENS.items():
        find_named(main["children"], name)["components"].append({"type": "TweenHandler", "fields": dict(fields)})
    free = find_named(main["children"], "Btn_FreeCoinsVideo")
    free["components"].append({"type": "PingPongAnim", "fields": {"AnimSpeed": 0.2, "ScaleVal": 1.08, "delay": 1.0}})
    title = find_named(canvas_children, "TitlePage")
    logo = find_named(title["children"], "Logo")
    glow = node("LogoGlow", full(), [image([1, 0.45, 0.3, 0.45], "ui/logo", raycast=False, extra={"preserveAspect": True})],
                active=False)
    logo["children"] = logo.get("children", []) + [glow]
    title["components"].append({"type": "HeroGlow", "fields": {"heroMaskImg": ref(glow)}})


def place_free_coins_entrance(root):
    """The social rewards pop-up (the main menu's free cash) enters with its own animator once."""
    box = find_named(root["children"], "Box")
    rows = [c for c in box["children"] if c["name"].startswith("Row_")]
    root["components"].append({"type": "FreeCoins_TweenUI", "fields": {
        "MoveObj": [ref(find_named(box["children"], "Title"))],
        "MoveObj_FromLeft": [ref(r) for r in rows[0::2]], "MoveObj_FromRight": [ref(r) for r in rows[1::2]],
        "MoveObj_FromDown": [ref(find_named(box["children"], "Btn_Close"))]}})


def strip_nones(o):
    """RectTransform placeholders replaced above leave no None behind; drop None list refs to null."""
    if isinstance(o, dict):
        return {k: strip_nones(v) for k, v in o.items() if not (k == "anchoredPosition" and v is None)}
    if isinstance(o, list):
        return [strip_nones(v) for v in o]
    return o


def render(doc):
    return json.dumps(strip_nones(doc), indent=1, ensure_ascii=False) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    outputs = [(SCENE, render(build_scene())), (WELCOME, render(build_welcome())), (REWARDS, render(build_rewards()))]
    stale = []
    for path, text in outputs:
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
        else:
            with open(path, "w") as f:
                f.write(text)
    if stale:
        print("out of date (run tools/menu/menugen.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
