#!/usr/bin/env python3
"""Writes content/scenes/StartUp.json: the start-up scene that holds the remote-configuration
controller and the canvas of its pages (loading page, user agreement, welcome bonus, menu ad,
rate, share, rewards, exit pages, languages, cross-promotion, toast box, save notice), kept across scene
loads, and the ad controller.

    python3 tools/startup/startup_scene.py          # rewrite the scene
    python3 tools/startup/startup_scene.py --check  # fail when the scene is out of date

Pop-ups other parts of the game own come in as templates; while a template is missing the
scene holds a placeholder page of the same role (named "..._Placeholder"), so run this again
when one lands.
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "scenes", "StartUp.json")
TEMPLATES = os.path.join(ROOT, "content", "templates")

# The game's dark style.
BG = [0.02, 0.02, 0.025, 1]
DIM = [0, 0, 0, 0.72]
PANEL = [0.8, 0.8, 0.86, 0.98]  # tints the dark panel picture
TEXT = [0.95, 0.92, 0.85, 1]
MUTED = [0.62, 0.62, 0.6, 1]
RED = [0.8, 0.08, 0.06, 1]
WHITE = [1, 1, 1, 1]

# English texts of the word identifiers used here (the labels show the current language).
WORDS = {12: "LOADING...", 35: "THANK YOU!", 37: "How many stars would you give us?", 93: "RATE US",
         95: "SHARE", 96: "Share the game with your friends.", 106: "PRIVACY POLICY", 107: "TERMS OF USE",
         108: "I AGREE", 109: "By playing you accept our Terms of Use and Privacy Policy.",
         111: "EXIT OUR GAME?", 112: "Are you sure you want to leave?", 119: "Do you really want to exit?",
         120: "YES", 121: "NO", 122: "RATE IT", 2: "MORE GAMES", 31: "REWARD", 176: "LANGUAGES",
         62: "YOUR REWARD", 41: "COLLECT", 110: "SELECT LANGUAGE", 190: "BACK", 94:
         "If you enjoy the game, please take a moment to rate it.", 63: "OK", 32: "NEXT", 67: "BONUS"}
WORDS[232] = "AD"
# The save notice: the store refuses writes (another copy of the game holds it; another copy wrote
# newer values; the storage fails). The controller picks the word.
WORDS[346] = "Your progress can't be saved right now: the game is open elsewhere."
WORDS[347] = "Your progress can't be saved: the game was played elsewhere. Restart the game."
WORDS[348] = "Your progress can't be saved right now: the phone's storage can't be written."


def ad_tag_text(size):
    """The "AD" letters on an advertisement's tag, in the player's language."""
    return [text(WORDS[232], size, [0, 0, 0, 1]), {"type": "LocalisedLabel", "fields": {"wordId": 232}}]

_next_id = [1]


def new_id():
    _next_id[0] += 1
    return _next_id[0]


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}}


def full():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def obj(name, comps, children=(), active=True, oid=None, scale=None):
    o = {"name": name}
    if oid is not None:
        o["id"] = oid
    if not active:
        o["active"] = False
    if scale is not None:
        o["scale"] = scale
    o["components"] = comps
    if children:
        o["children"] = list(children)
    return o


def image(color=WHITE, sprite=None, sliced=False, raycast=True, cid=None):
    f = {"color": color}
    if sprite:
        f["sprite"] = sprite
    if sliced:
        f["type"] = "Sliced"
    if not raycast:
        f["raycastTarget"] = False
    c = {"type": "Image", "fields": f}
    if cid is not None:
        c["id"] = cid
    return c


def text(s, size, color=TEXT, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": s, "fontSize": size, "color": color, "alignment": align,
                                       "raycastTarget": False}}


def label(word, size, color=TEXT, align="MiddleCenter", name="Label", r=None):
    return obj(name, [r or full(), text(WORDS[word], size, color, align),
                      {"type": "LocalisedLabel", "fields": {"wordId": word}}])


def call(target, component, method, **arg):
    c = {"target": {"ref": target}, "component": component, "method": method}
    c.update(arg)
    return c


def button(name, r, calls, word=None, sprite="ui/button", size=34, color=WHITE, children=(), active=True, oid=None,
           scale=None):
    kids = list(children)
    if word is not None:
        kids.append(label(word, size))
    return obj(name, [r, image(color, sprite, sliced=sprite is not None and sprite.startswith("ui/b")),
                      {"type": "Button", "fields": {"onClick": calls}}], kids, active, oid, scale)


def close_button(name, calls, pos=(-18, -18)):
    # An X in the panel's top-right corner, 72 units: a comfortable finger target.
    return button(name, rect((1, 1), (1, 1), pos, (72, 72), (1, 1)), calls, sprite="ui/button_grey",
                  children=[obj("X", [full(), text("X", 40, TEXT)])])


def panel(name, size, children, pos=(0, 0)):
    return obj(name, [rect(pos=pos, size=size), image(PANEL, "ui/panel", sliced=True)], children)


def page(name, children, active=False, comps=(), oid=None, dim=True):
    return obj(name, [full()] + ([image(DIM)] if dim else []) + list(comps), children, active, oid)


def template_ready(name):
    return os.path.exists(os.path.join(TEMPLATES, name + ".json"))


def template_or(name, placeholder):
    if template_ready(name):
        return {"template": name, "active": False, "overrides": {}}
    return placeholder


def build():
    ZC = 1  # the controller's object (the other ids count from 2)
    ids = {k: new_id() for k in [
        "loading", "agreement", "welcome", "menuad", "menuadimg", "menuadclose", "rate", "share", "rewards",
        "exitno", "exitwith", "lang", "toast", "exit1", "exit2", "exit3", "exit4", "ppTick", "uaTick",
        "rateBtn", "thanks", "shareDesc", "mg", "strip", "lcad", "lcimg", "nativeObj", "nativePos", "openText",
        "mg1", "mg2", "mg3", "mg4"] + [f"star{i}" for i in range(5)] + [f"icon{i}" for i in range(4)] +
        [f"dot{i}" for i in range(4)] + ["notice"]}

    # --- Loading page (shown from the start until a pop-up or the next scene takes over).
    loading = page("LoadingPage", [
        obj("Logo", [rect(pos=(0, 60), size=(1000, 160)), text("GRAVESHIFT", 110, RED)]),
        label(12, 34, MUTED, r=rect(pos=(0, -90), size=(600, 60))),
        obj("Bar", [rect(pos=(0, -150), size=(520, 18)), image([1, 1, 1, 1], "ui/bar_frame", sliced=True)], [
            obj("Fill", [rect((0, 0), (1, 1), (0, 0), (-8, -8)), image(RED, "ui/bar_fill", sliced=True)])]),
    ], active=True, oid=ids["loading"], comps=[], dim=False)
    loading["components"].insert(1, image(BG))

    # --- User agreement.
    def tick_row(name, y, word, tick_id, box_method, link_method):
        return obj(name, [rect(pos=(0, y), size=(640, 80))], [
            button("Checkbox", rect((0, 0.5), (0, 0.5), (40, 0), (72, 72)), [call(ids["agreement"], "UserAgreement",
                   box_method)], sprite="ui/button_grey", children=[
                obj("Tick", [rect(size=(48, 48)), image([1, 1, 1, 1], "ui/button_green", sliced=True,
                    raycast=False)], oid=tick_id)]),
            button("Link", rect((0, 0.5), (0, 0.5), (370, 0), (480, 72)), [call(ids["agreement"], "UserAgreement",
                   link_method)], sprite=None, color=[0, 0, 0, 0], children=[
                label(word, 32, [0.95, 0.55, 0.45, 1], "MiddleLeft")]),
        ])
    agreement = page("UserAgreementPage", [panel("Panel", (860, 560), [
        obj("Logo", [rect(pos=(0, 200), size=(700, 90)), text("GRAVESHIFT", 64, RED)]),
        obj("Text", [rect(pos=(0, 110), size=(720, 90)), text(WORDS[109], 28, TEXT),
                     {"type": "LocalisedLabel", "fields": {"wordId": 109}}]),
        tick_row("PrivacyRow", 20, 106, ids["ppTick"], "Checkbox_PP", "PPClicked"),
        tick_row("TermsRow", -70, 107, ids["uaTick"], "Checkbox_UA", "AgreementClicked"),
        button("Btn_Agree", rect(pos=(0, -190), size=(380, 88)), [call(ids["agreement"], "UserAgreement",
               "GuestBtnClicked")], 108, "ui/button_green", 38),
        close_button("Btn_Close", [call(ids["agreement"], "UserAgreement", "CloseBtnCLicked")]),
    ])], oid=ids["agreement"], comps=[{"type": "UserAgreement", "fields": {
        "PPTick": {"ref": ids["ppTick"]}, "UATick": {"ref": ids["uaTick"]}}}])

    # --- Pop-ups owned elsewhere: templates, or placeholders until they exist.
    def placeholder(name, oid, title_word, note, comps=(), extra=()):
        return page(name + "_Placeholder", [panel("Panel", (760, 420), [
            label(title_word, 48, TEXT, r=rect(pos=(0, 120), size=(640, 80))),
            obj("Note", [rect(pos=(0, 10), size=(640, 100)), text(note, 26, MUTED)]),
        ] + list(extra))], oid=oid, comps=comps)
    # Until its template lands, the welcome bonus still pays and goes on, so the road is whole.
    welcome = template_or("UI_WelcomeBonusPopup", placeholder(
        "WelcomeBonusPopup", ids["welcome"], 67, "Welcome bonus pop-up (template UI_WelcomeBonusPopup)",
        comps=[{"type": "WelcomeBonus"}],
        extra=[button("Btn_Collect", rect(pos=(0, -120), size=(360, 88)), [call(ids["welcome"], "WelcomeBonus",
                      "OkayBtn")], 41, "ui/button_green", 38)]))
    welcome["id"] = ids["welcome"]
    rewards = template_or("UI_RewardsPopup", placeholder("RewardsPopup", ids["rewards"], 31,
                                                          "Social rewards pop-up (template UI_RewardsPopup)"))
    rewards["id"] = ids["rewards"]
    langs = template_or("UI_LanguagesPopup", placeholder("LanguagesPopup", ids["lang"], 110,
                                                          "Languages pop-up (template UI_LanguagesPopup)"))
    langs["id"] = ids["lang"]
    for p, close in ((rewards, "HideRewardUI"),):
        if "template" not in p:
            p["children"][0]["children"].append(close_button("Btn_Close", [call(ZC, "ZAROConfigs", close)]))
    if "template" not in langs:
        langs["children"][0]["children"].append(close_button("Btn_Close", [
            {"target": {"ref": ids["lang"]}, "component": "GameObject", "method": "SetActive", "boolArgument": False}]))

    # --- Menu ad: a full picture; its close button springs in 1.5 s after the pop-up. Both keep
    # below the small banner's strip at the top of the screen (110 units).
    menuad = page("MenuAdPopup", [
        button("MenuAdImage", rect(pos=(0, -30), size=(500, 500)), [call(ZC, "ZAROConfigs", "MenuAdClicked")],
               sprite=None, color=[0.25, 0.05, 0.05, 1], oid=ids["menuadimg"], children=[
                   obj("AdTag", [rect((0, 1), (0, 1), (8, -8), (120, 34), (0, 1)), image([0.9, 0.7, 0.1, 1])],
                       [obj("T", [full()] + ad_tag_text(22))])]),
        button("Btn_CloseMenuAd", rect(pos=(265, 215), size=(72, 72)), [call(ZC, "ZAROConfigs", "Close_MenuAd")],
               sprite="ui/button_grey", active=False, oid=ids["menuadclose"], scale=[0.3, 0.3, 1],
               children=[obj("X", [full(), text("X", 40, TEXT)])]),
    ], oid=ids["menuad"])

    # --- Rate pop-up.
    stars = []
    for i in range(5):
        stars.append(button(f"Star{i + 1}", rect(pos=(-240 + i * 120, 0), size=(100, 100)),
                            [call(ids["rate"], "RatePopup", "StarsClicked", intArgument=i + 1)], sprite="ui/icon_star",
                            color=[0.42, 0.42, 0.45, 1], oid=ids[f"star{i}"], children=[
                                obj("Filled", [full(), image([1, 0.78, 0.15, 1], "ui/icon_star", raycast=False)],
                                    active=False)]))
    rate = page("RatePopup", [panel("Panel", (820, 520), [
        label(93, 52, TEXT, r=rect(pos=(0, 190), size=(700, 80))),
        label(37, 30, MUTED, r=rect(pos=(0, 110), size=(700, 60))),
        obj("Stars", [rect(pos=(0, 0), size=(620, 110))], stars),
        button("Btn_Rate", rect(pos=(0, -170), size=(360, 88)), [call(ids["rate"], "RatePopup", "RateBtnClicked")],
               122, "ui/button_green", 36, oid=ids["rateBtn"]),
        button("Btn_Thankyou", rect(pos=(0, -170), size=(360, 88)), [call(ids["rate"], "RatePopup",
               "Rate_CloseBtnClicked")], 35, "ui/button", 36, active=False, oid=ids["thanks"]),
        close_button("Btn_Close", [call(ids["rate"], "RatePopup", "Rate_CloseBtnClicked")]),
    ])], oid=ids["rate"], comps=[{"type": "RatePopup", "fields": {
        "stars": [{"ref": ids[f"star{i}"]} for i in range(5)], "rateBtn": {"ref": ids["rateBtn"]},
        "ThankyouBtn": {"ref": ids["thanks"]}}}])

    # --- Share pop-up.
    share = page("SharePopup", [panel("Panel", (780, 440), [
        label(95, 52, TEXT, r=rect(pos=(0, 140), size=(640, 80))),
        obj("ShareDescription", [rect(pos=(0, 40), size=(640, 90)), text(WORDS[96], 32, MUTED),
                                 {"type": "LocalisedLabel", "fields": {"wordId": 96}}], oid=ids["shareDesc"]),
        button("Btn_Share", rect(pos=(0, -110), size=(360, 88)), [call(ids["share"], "SharePopup", "ShareBtnClicked")],
               95, "ui/button_green", 38),
        close_button("Btn_Close", [call(ids["share"], "SharePopup", "Close_ShareBtnClicked")]),
    ])], oid=ids["share"], comps=[{"type": "SharePopup", "fields": {"ShareDescriptionText": {"ref": ids["shareDesc"]}}}])

    exit_fields = {"exitWithInternetPopup": {"ref": ids["exitwith"]},
                   "exitwithoutInternetPopup": {"ref": ids["exitno"]}}

    # --- Exit page without internet: only the question.
    exit_no = page("ExitPage_NoInternet", [panel("Panel", (760, 420), [
        label(111, 52, TEXT, r=rect(pos=(0, 130), size=(660, 80))),
        label(119, 32, MUTED, r=rect(pos=(0, 40), size=(660, 70))),
        button("Btn_Yes", rect(pos=(-150, -110), size=(240, 88)), [call(ids["exitno"], "ExitPage", "Yes")], 120,
               "ui/button", 38),
        button("Btn_No", rect(pos=(150, -110), size=(240, 88)), [call(ids["exitno"], "ExitPage",
               "ExitWithoutInternet_NoBtnClicked")], 121, "ui/button_green", 38),
    ])], oid=ids["exitno"], comps=[{"type": "ExitPage", "fields": exit_fields}])

    # --- Exit page with internet: four exit ads, rate, yes and no.
    games = []
    for i in range(4):
        games.append(button(f"ExitAd{i + 1}", rect(pos=(-255 + i * 170, 0), size=(150, 150)),
                            [call(ids["exitwith"], "ExitPage", f"Game{i + 1}Clicked")], sprite=None,
                            color=[0.16, 0.17, 0.22, 1], oid=ids[f"exit{i + 1}"]))
    exit_with = page("ExitPage_WithInternet", [panel("Panel", (900, 600), [
        label(111, 52, TEXT, r=rect(pos=(0, 230), size=(800, 80))),
        label(112, 30, MUTED, r=rect(pos=(0, 170), size=(800, 50))),
        label(2, 28, [0.95, 0.55, 0.45, 1], r=rect(pos=(0, 110), size=(800, 44))),
        obj("ExitAds", [rect(pos=(0, 10), size=(680, 150))], games),
        button("Btn_RateUs", rect(pos=(0, -130), size=(320, 80)), [call(ids["exitwith"], "ExitPage",
               "RateOurGameBtnClicked")], 93, "ui/button_grey", 32),
        button("Btn_Yes", rect(pos=(-150, -230), size=(240, 88)), [call(ids["exitwith"], "ExitPage", "Yes")], 120,
               "ui/button", 38),
        button("Btn_No", rect(pos=(150, -230), size=(240, 88)), [call(ids["exitwith"], "ExitPage",
               "ExitWithInternet_NoBtnClicked")], 121, "ui/button_green", 38),
    ])], oid=ids["exitwith"], comps=[{"type": "ExitPage", "fields": exit_fields}])

    # --- Cross-promotion: carousel, small icons, native tiles, level-complete ad.
    panels = []
    for i in range(4):
        panels.append(button(f"MoreGames{i + 1}", rect(pos=(i * 1000, 0), size=(840, 420)),
                             [call(ZC, "ZAROMoreGames", f"Mg{i + 1}Clicked")], sprite=None,
                             color=[0.1, 0.3, 0.14, 1], oid=ids[f"mg{i + 1}"]))
    dots = [obj(f"Dot{i + 1}", [rect(pos=(-60 + i * 40, 0), size=(24, 24)), image([0.2, 0.2, 0.2, 1], "ui/icon_skull",
                raycast=False, cid=ids[f"dot{i}"])]) for i in range(4)]
    # The panel keeps below the small banner's strip at the top of the screen (110 units).
    carousel = page("MoreGamesCarousel", [panel("Panel", (1040, 580), [
        label(2, 44, TEXT, r=rect(pos=(0, 250), size=(700, 70))),
        obj("Window", [rect(pos=(0, 0), size=(860, 430)), {"type": "RectMask2D"}], [
            obj("Strip", [rect(pos=(0, 0), size=(860, 430))], panels, oid=ids["strip"])]),
        button("Btn_Prev", rect(pos=(-470, 0), size=(72, 120)), [call(ZC, "ZAROMoreGames", "PrevBtnClicked")],
               sprite="ui/button_grey", children=[obj("A", [full(), text("<", 48, TEXT)])]),
        button("Btn_Next", rect(pos=(470, 0), size=(72, 120)), [call(ZC, "ZAROMoreGames", "NextBtnClicked")],
               sprite="ui/button_grey", children=[obj("A", [full(), text(">", 48, TEXT)])]),
        obj("Dots", [rect(pos=(0, -262), size=(200, 30))], dots),
        close_button("Btn_Close", [call(ZC, "ZAROMoreGames", "CloseBtn")]),
    ], pos=(0, -40))], oid=ids["mg"])

    icons = [button(f"MGIcon{i + 1}", rect((0, 0.5), (0, 0.5), (90, -40), (120, 120)),
                    [call(ZC, "ZAROMoreGames", "MGIconClicked", intArgument=i + 1)], sprite=None,
                    color=[0.55, 0.38, 0.06, 1], active=False, oid=ids[f"icon{i}"]) for i in range(4)]
    icon_strip = obj("MoreGamesIcons", [full()], icons)

    # The native tile sits high on the right, where no screen that shows it has a button (the
    # bottom corner held the menu's More games and the shop's Play).
    native_obj = button("NativeAd", rect((1, 0.5), (1, 0.5), (-24, 170), (240, 120), (1, 0.5)),
                        [call(ids["nativeObj"], "OnNativeAdClicked", "NativeAdClicked")], sprite=None,
                        color=[0.12, 0.14, 0.24, 1], active=False, oid=ids["nativeObj"], children=[
                            obj("AdTag", [rect((0, 1), (0, 1), (6, -6), (110, 30), (0, 1)), image([0.9, 0.7, 0.1, 1],
                                raycast=False)], [obj("T", [full()] + ad_tag_text(20))])])
    native_obj["components"].append({"type": "OnNativeAdClicked"})
    native_pos = obj("NativeAdPos", [rect((1, 0.5), (1, 0.5), (-144, 170), (240, 120))], oid=ids["nativePos"])

    lcad = obj("LevelCompleteAd", [rect((1, 0.5), (1, 0.5), (-40, 0), (380, 230), (1, 0.5)),
                                    image(PANEL, "ui/panel", sliced=True)], [
        button("Picture", rect(pos=(0, -10), size=(350, 180)), [call(ZC, "ZAROMoreGames", "LcAdClicked")],
               sprite=None, color=[0.45, 0.12, 0.05, 1], oid=ids["lcimg"]),
        close_button("Btn_Close", [call(ZC, "ZAROMoreGames", "DisableLCAd")], pos=(20, 20)),
    ], active=False, oid=ids["lcad"])

    # --- Toast box: the text is its first child.
    toast = obj("ToastBox", [rect((0.5, 0), (0.5, 0), (0, 110), (760, 84)), image([0.05, 0.05, 0.06, 0.92],
                "ui/panel", sliced=True, raycast=False)], [
        obj("Text", [rect((0, 0), (1, 1), (0, 0), (-40, 0)), text("", 30, TEXT)])], active=False, oid=ids["toast"])

    # --- Save notice: a strip near the top edge, over every scene while the store refuses writes,
    # below the small banner's height (100 units at every aspect) so an ad never hides it. It
    # takes no touches, so play goes on under it, and it is narrow enough to leave the close
    # buttons of the pop-ups in view; the text is its first child.
    notice = obj("StoreNotice", [rect((0.5, 1), (0.5, 1), (0, -112), (680, 60), (0.5, 1)),
                                 image([0.35, 0.05, 0.04, 0.9], "ui/panel", sliced=True, raycast=False)], [
        obj("Text", [rect((0, 0), (1, 1), (0, 0), (-36, -8)), text(WORDS[346], 24, WHITE),
                     {"type": "LocalisedLabel", "fields": {"wordId": 346}}])], active=False, oid=ids["notice"])

    open_text = obj("NotificationOpenText", [rect((0, 0), (0, 0), (0, 0), (10, 10)), text("", 10, [0, 0, 0, 0])],
                    oid=ids["openText"])

    canvas = obj("ZAROCanvas", [full(), {"type": "Canvas", "fields": {"referenceResolution": [1280, 720],
                 "matchWidthOrHeight": 1, "sortingOrder": 100}}, {"type": "GraphicRaycaster"}], [
        icon_strip, native_obj, native_pos, lcad, loading, carousel, menuad, rate, share, rewards, exit_no, exit_with,
        langs, welcome, agreement, toast, notice, open_text])

    def r(k):
        return {"ref": ids[k]}

    def comp_ref(oid):
        return {"ref": oid}

    img = lambda k: r(k)  # an object reference resolves to its component of the field's type
    controller = obj("ZAROConfigs", [
        {"type": "ZAROConfigs", "fields": {
            "game_category": "Action", "loadingTime": 4, "NextSceneName": "Menu", "WelcomeBonus": 500,
            "menuAdDelay": 1.0, "pagetype": "none",
            "loadingPage": r("loading"), "welcomeBonusPopup": r("welcome"), "userAgreementPage": r("agreement"),
            "menuAdPopup": r("menuad"), "MenuAdImage": img("menuadimg"), "menuAd_CloseBtn": img("menuadclose"),
            "ratePopup": r("rate"), "sharePopup": r("share"), "rewardsPopup": r("rewards"),
            "exitWithoutInternetPage": r("exitno"), "exitWithInternetPage": r("exitwith"),
            "languagesPopup": r("lang"), "toastBox": r("toast"), "storeNotice": r("notice"),
            "ExitAdImg1": img("exit1"), "ExitAdImg2": img("exit2"), "ExitAdImg3": img("exit3"),
            "ExitAdImg4": img("exit4")}},
        {"type": "ZAROMoreGames", "fields": {
            "MoreGamesImg1": img("mg1"), "MoreGamesImg2": img("mg2"), "MoreGamesImg3": img("mg3"),
            "MoreGamesImg4": img("mg4"), "LcAdImg": img("lcimg"), "lcAdObj": r("lcad"),
            "moreGamesIcon": [r(f"icon{i}") for i in range(4)], "moreGamesObj": r("mg"), "allMoreGames": r("strip"),
            "val": [0, -1000, -2000, -3000], "dotObj": [comp_ref(ids[f"dot{i}"]) for i in range(4)],
            "dotWhiteClr": [1, 1, 1, 1], "dotBlackClr": [0.25, 0.25, 0.27, 1],
            "nativeAdObj": r("nativeObj"), "nativeAdPos": r("nativePos")}},
        {"type": "ZaroNotifications", "fields": {
            "notifString": ["The dead are back on the streets. Come and clear them out!",
                            "Your guns are waiting. A new wave of zombies is coming.",
                            "Your daily bonus is ready. Claim it before the night falls.",
                            "The survivors need you. Jump back in and protect them.",
                            "Upgrade your weapons and take on the next level."],
            "openText": r("openText")}},
    ], [canvas], oid=ZC)

    # Behind the pop-ups of the start-up road: the game's title on the dark ground. It belongs
    # to this scene; the controller's canvas above it is kept across loads.
    backdrop = obj("Canvas", [full(), {"type": "Canvas", "fields": {"referenceResolution": [1280, 720],
                   "matchWidthOrHeight": 1}}], [
        obj("Background", [full(), image(BG)]),
        obj("Title", [rect(pos=(0, 40), size=(1000, 160)), text("GRAVESHIFT", 110, [0.35, 0.05, 0.04, 1])]),
    ])
    objects = [
        obj("Main Camera", [{"type": "Camera", "fields": {"backgroundColor": [0, 0, 0, 1]}}]),
        obj("EventSystem", [{"type": "EventSystem"}]),
        backdrop,
        controller,
    ]
    # The ad controller is created with the start-up scene and kept across loads.
    if template_ready("AdsController"):
        objects.append({"template": "AdsController", "name": "AdsController", "overrides": {}})
    objects.append({"template": "SoundManager"})
    return {"objects": objects}


def main():
    text_out = json.dumps(build(), indent=1) + "\n"
    if "--check" in sys.argv:
        with open(OUT) as f:
            if f.read() != text_out:
                print("content/scenes/StartUp.json is out of date: run python3 tools/startup/startup_scene.py")
                return 1
        return 0
    with open(OUT, "w") as f:
        f.write(text_out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
