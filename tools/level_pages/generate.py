#!/usr/bin/env python3
"""Rebuilds the level-selection pages from the catalogue: one page per chapter (the first page as it
stands; each later one a copy of the second with its own title, chapter index and unlock hint), one
page-bar dot per page and the swipe positions.

    tools/level_pages/generate.py [--check]

Run it after adding or removing a chapter in content/resources/RuntimeResources.json. --check only
reports whether the panel is up to date (exit 1 if not)."""
import copy
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CATALOGUE = ROOT / "content/resources/RuntimeResources.json"
PANEL = ROOT / "content/resources/Menu/LevelSelectionPanel.json"
PREFIX = "@LevelSelectionPanel/Panel/SwipeArea/Strip/"
BAR = "@LevelSelectionPanel/Panel/PageBar/"
PAGE_STEP = 2600  # pixels between pages on the strip
DOT_STEP = 80  # pixels between page-bar dots
LOCKED = "CHAPTER LOCKED"


def child(obj, name):
    return next(c for c in obj["children"] if c.get("name") == name)


def component(obj, kind):
    return next(c for c in obj["components"] if c.get("type") == kind)


def rename_refs(node, old, new):
    """Every reference into the template page, and its chapter index, now name the new page."""
    if isinstance(node, dict):
        for k, v in node.items():
            if k == "thisChapterIndex":
                node[k] = new
            else:
                node[k] = rename_refs(v, old, new)
    elif isinstance(node, list):
        return [rename_refs(v, old, new) for v in node]
    elif isinstance(node, str):
        return node.replace(f"{PREFIX}Chapter{old}/", f"{PREFIX}Chapter{new}/")
    return node


def set_lock_hint(node, text):
    if isinstance(node, dict):
        if node.get("type") == "Text" and node.get("text", "").startswith(LOCKED):
            node["text"] = text
        for v in node.values():
            set_lock_hint(v, text)
    elif isinstance(node, list):
        for v in node:
            set_lock_hint(v, text)


def build(panel, titles):
    root = child(panel["object"], "Panel")
    swipe = child(root, "SwipeArea")
    strip = child(swipe, "Strip")
    first, template = strip["children"][0], strip["children"][1]
    pages = [first]
    for i, title in enumerate(titles[1:], start=1):
        page = rename_refs(copy.deepcopy(template), 1, i)
        page["name"] = f"Chapter{i}"
        page["position"] = [i * PAGE_STEP, 0, 0]
        component(child(page, "Title"), "Text")["text"] = title.upper()
        # A chapter opens when the level before the last of the one before it is cleared.
        set_lock_hint(page, f"{LOCKED}\nFinish level 5 of {titles[i - 1]} to unlock it")
        pages.append(page)
    strip["children"] = pages

    n = len(titles)
    component(root, "LevelSelection")["chapters"] = [f"{PREFIX}Chapter{i}" for i in range(n)]
    sc = component(swipe, "SwipeController")
    sc["maxPage"] = n
    sc["barImage"] = [f"{BAR}Bar{i}" for i in range(n)]
    sc["Pos"] = [[-i * PAGE_STEP, 0, 0] for i in range(n)]

    bar = child(root, "PageBar")
    component(bar, "RectLayout")["sizeDelta"][0] = DOT_STEP * n + 60
    dot = bar["children"][0]
    dots = []
    for i in range(n):
        d = copy.deepcopy(dot)
        d["name"] = f"Bar{i}"
        d["position"] = [round((i - (n - 1) / 2) * DOT_STEP, 3), 0, 0]
        component(d, "Button")["onClick"][0]["arg"] = i
        dots.append(d)
    bar["children"] = dots
    return panel


def main():
    titles = [c["chapterTitle"] for c in json.loads(CATALOGUE.read_text())["chapters"]]
    before = PANEL.read_text()
    after = json.dumps(build(json.loads(before), titles), indent=1, ensure_ascii=False) + "\n"
    # Whole-number dot positions stay integers, as the hand-made file had them.
    after = after.replace(".0,\n", ",\n")
    if "--check" in sys.argv[1:]:
        if after != before:
            print(f"{PANEL.relative_to(ROOT)} is out of date: run tools/level_pages/generate.py")
            return 1
        return 0
    PANEL.write_text(after)
    print(f"{PANEL.relative_to(ROOT)}: {len(titles)} chapter pages")
    return 0


if __name__ == "__main__":
    sys.exit(main())
