#!/usr/bin/env python3
"""The start-up road end to end: the development server on a free loopback port, the game in a
headless run pointed at it with --remote-base, driven through the automation console.

    road_scenario.py GAME DEVSERVER CONTENT_REMOTE_DIR
"""
import os
import re
import subprocess
import sys
import tempfile
import urllib.request
import xml.etree.ElementTree as ET

CATEGORIES = ["action", "puzzle", "adventure", "racing", "simulation", "parking", "train", "megaramp", "matchthree",
              "running"]

# (command, expected reply as a regular expression over the whole line)
ROAD = [
    ("wait 3", "ok"),                       # the splash hands over to the start-up scene at 2.5 s
    ("active LoadingPage", "ok true"),
    ("downloads wait", "ok"),               # the configuration arrives ...
    ("frames 2", "ok"),                     # ... and is read
    ("get ZAROConfigs showAds", "ok 1"),
    ("get ZAROConfigs adsInPageType", r"ok \[1, 1, 1, 1, 1, 0\]"),  # no interstitial on the pause page
    ("get ZAROConfigs interstitialAfterLevels", "ok 1"),       # the studio's pacing
    ("get ZAROConfigs interstitialMinPlaySeconds", "ok 90"),
    ("get ZAROConfigs RateData", r"ok \[3, 8\]"),
    ("wait 0.2", "ok"),
    ("downloads wait", "ok"),               # the menu-and-exit-ad document
    ("frames 2", "ok"),
    ("downloads wait", "ok"),               # its pictures
    ("get ZAROConfigs ExitAdImgLink1", "ok market://details\\?id=net.graveshift.promo.exit1"),
    ("wait 0.5", "ok"),
    ("active UserAgreementPage", "ok true"),  # 1 s after the start-up scene began, first run
    ("active UI_WelcomeBonusPopup", "ok false"),
    ("key down back", "ok"),
    ("frames 1", "ok"),
    ("key up back", "ok"),
    ("active ExitPage_WithInternet", "ok true"),
    ("call ExitPage@ZAROConfigs/ZAROCanvas/ExitPage_WithInternet Game3Clicked", "ok"),
    ("link last", "ok http://127.0.0.1:[0-9]+/promo/exit3.txt"),
    ("click ZAROConfigs/ZAROCanvas/ExitPage_WithInternet/Panel/Btn_No", "ok"),
    ("active ExitPage_WithInternet", "ok false"),
    ("click Btn_Agree", "ok"),
    ("pref get useragreement", "ok true"),
    ("active UI_WelcomeBonusPopup", "ok true"),  # acceptance goes on to the welcome bonus at once
    ("click Btn_TakeBonus", "ok"),
    ("click Btn_Okay", "ok"),
    ("frames 3", "ok"),
    ("pref get welcomeBonus", "ok true"),
    ("active LoadingPage", "ok false"),         # the start-up pages leave with their scene
    ("get ZAROConfigs showAds", "ok 1"),        # the controller is kept across the load
    ("wait 4", "ok"),                           # past the welcome-bonus step's own load of the menu
    ("click Btn_GotoMenu", "ok"),               # title page to the main menu ...
    ("wait 1.2", "ok"),
    ("active NativeTile_1", "ok true"),         # ... which shows the next native tile
    ("click NativeTile_1", "ok"),
    ("link last", "ok market://details\\?id=net.graveshift.promo.tile2"),  # its own game, not the first tile's
    ("click Btn_Play", "ok"),                   # to mode selection: the menu's tile goes with the menu
    ("frames 2", "ok"),
    ("active NativeTile_1", "ok false"),
    ("wait 1.2", "ok"),
    ("active NativeTile_2", "ok true"),         # mode selection shows its own
    ("focus lost", "ok"),
    ("notifications count", "ok 101"),
    ("focus gained", "ok"),
    ("notifications count", "ok 0"),
    ("quit", "ok"),
]


def main():
    game, devserver, root = sys.argv[1:4]
    server = subprocess.Popen([devserver, "--port", "0", "--root", root], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    try:
        first = server.stdout.readline()
        m = re.search(r"(http://127\.0\.0\.1:[0-9]+)", first)
        if not m:
            print("the development server did not start: " + first)
            return 1
        # Every category the game can be set to has its menu-and-exit-ad document.
        for name in CATEGORIES:
            with urllib.request.urlopen(m.group(1) + "/CommonMenuAdXml/" + name + ".xml", timeout=30) as r:
                root_element = ET.fromstring(r.read())
            if root_element.tag != "GameCategory" or root_element.find("ExitAd4") is None:
                print("the development server's " + name + ".xml is not a menu-and-exit-ad document")
                return 1
        with tempfile.TemporaryDirectory() as data:
            env = dict(os.environ, GRAVESHIFT_NO_HANDOFF="1")
            env.pop("GRAVESHIFT_LOG", None)
            run = subprocess.run([game, "--headless", "--seed", "3", "--data", data, "--remote-base", m.group(1),
                                  "--script", "-"], input="\n".join(c for c, _ in ROAD) + "\n", capture_output=True,
                                 text=True, env=env, timeout=600)
        replies = run.stdout.splitlines()
        failed = 0
        for i, (command, want) in enumerate(ROAD):
            got = replies[i] if i < len(replies) else "(no reply)"
            if not re.fullmatch(want, got):
                print(f"{command!r}: expected {want!r}, got {got!r}")
                failed += 1
        if failed:
            print(run.stderr[-4000:])
        return 1 if failed else 0
    finally:
        server.terminate()
        server.wait(timeout=30)


if __name__ == "__main__":
    sys.exit(main())
