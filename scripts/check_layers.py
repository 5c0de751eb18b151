#!/usr/bin/env python3
"""Checks the floors of the source tree: every folder belongs to a floor, an
include only reaches its own floor or one the floor may use, and no two
folders include each other, directly or round a circle.

The build enforces the same floors (each floor's library sees only the
headers of those it links, CMakeLists.txt); this check also catches a
circle between folders of one floor, and says which line is at fault.
Prints every fault and exits 1, or prints one line and exits 0.
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# (floor, its folders, the floors it may use directly), lowest first. What a
# floor may use includes whatever those floors may use. Keep this in step
# with add_floor() in CMakeLists.txt.
FLOORS = [
    ("engine_platform", ["engine/platform"], []),
    ("engine_core", ["engine/core"], ["engine_platform"]),
    ("engine_draw", ["engine/draw"], ["engine_core"]),
    ("engine_media", ["engine/media"], ["engine_core"]),
    ("engine_ui", ["engine/ui"], ["engine_draw"]),
    ("engine_audio", ["engine/audio"], ["engine_media"]),
    ("engine_video", ["engine/video"], ["engine_draw", "engine_media"]),
    ("game_bus", ["Classes/bus"], ["engine_core"]),
    ("game_data", ["Classes/data"], ["game_bus", "engine_draw", "engine_media"]),
    ("game_play", ["Classes/play"], ["game_data"]),
    ("game_kit", ["Classes/kit"], ["game_play", "engine_ui"]),
    ("game_rewards", ["Classes/ui/rewards"], ["game_kit"]),
    ("game_league", ["Classes/ui/league"], ["game_rewards"]),
    ("game_shop", ["Classes/ui/shop"], ["game_kit"]),
    ("game_menu", ["Classes/ui/menu"], ["game_league"]),
    ("game_shell", ["Classes/app"], ["game_menu", "game_shop"]),
    ("inspect_nodes", ["host/inspect/nodes"], ["engine_ui", "engine_media"]),
    ("inspect_profile", ["host/inspect/profile"], ["game_data"]),
    ("inspect_run", ["host/inspect/run"], ["game_play", "inspect_nodes"]),
    ("host", ["host"], ["game_shell", "engine_video", "engine_audio", "inspect_profile", "inspect_run"]),
]
# Floors whose headers are included by bare name (the host's and the
# inspectors'): their folders are include roots of their own.
BARE = ["host/inspect/nodes", "host/inspect/profile", "host/inspect/run", "host"]
TOPS = ["engine", "Classes", "host"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def spelled(path):
    """Where an include spelling points: engine/... from the root, the game's
    folders from Classes/, the host's and the inspectors' headers by bare name."""
    if path.startswith("engine/"):
        return [path]
    return ["Classes/" + path] + [folder + "/" + path for folder in BARE]


def main():
    owner = {}
    for name, folders, _ in FLOORS:
        for folder in folders:
            owner[folder] = name

    def floor_of(folder):
        """The floor of a folder: its own, or that of the nearest folder above it that has one."""
        while folder and folder not in owner:
            folder = os.path.dirname(folder)
        return owner.get(folder)
    may_use = {}
    for name, _, uses in FLOORS:
        closed = set()
        stack = list(uses)
        while stack:
            floor = stack.pop()
            if floor not in closed:
                closed.add(floor)
                stack.extend(may_use[floor])  # lower floors come first in FLOORS
        may_use[name] = closed

    files = set()
    for top in TOPS:
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            for n in names:
                if n.endswith((".h", ".cpp")):
                    files.add(os.path.relpath(os.path.join(folder, n), ROOT))

    faults = []
    folder_uses = {}  # folder -> {folder it includes: first line doing so}
    for f in sorted(files):
        folder = os.path.dirname(f)
        if floor_of(folder) is None:
            faults.append(f"{f}: its folder {folder}/ belongs to no floor (scripts/check_layers.py, CMakeLists.txt)")
            continue
        with open(os.path.join(ROOT, f), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                candidates = [os.path.normpath(os.path.join(folder, m.group(1)))] + spelled(m.group(1))
                target = next((c for c in candidates if c in files), None)
                if target is None:
                    continue  # a system or generated header
                other = os.path.dirname(target)
                if other == folder or floor_of(other) is None:
                    continue
                mine, theirs = floor_of(folder), floor_of(other)
                if theirs != mine and theirs not in may_use[mine]:
                    faults.append(f"{f}:{number}: includes \"{m.group(1)}\": {mine} may not use {theirs}")
                folder_uses.setdefault(folder, {}).setdefault(other, f"{f}:{number}")

    # Folder circles (Tarjan's strongly connected components).
    index, low, on_stack, stack, circles = {}, {}, set(), [], []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in folder_uses.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                circles.append(sorted(group))

    for v in sorted(folder_uses):
        if v not in index:
            visit(v)
    for group in circles:
        # One shortest way round, from the group's first folder back to it.
        start = group[0]
        came_from = {start: None}
        queue = [start]
        while queue and start not in [w for w in folder_uses.get(queue[0], {}) if w in group]:
            v = queue.pop(0)
            for w in sorted(folder_uses.get(v, {})):
                if w in group and w not in came_from:
                    came_from[w] = v
                    queue.append(w)
        path = [start]
        v = queue[0] if queue else start
        while v != start:
            path.append(v)
            v = came_from[v]
        path = [start] + list(reversed(path[1:])) + [start]
        faults.append("folders include each other: " + " -> ".join(g + "/" for g in path))
        for a, b in zip(path, path[1:]):
            faults.append(f"    {a}/ -> {b}/ first at {folder_uses[a][b]}")

    if faults:
        print("\n".join("layers: " + x for x in faults))
        return 1
    print(f"layers: {len(files)} files in {len(owner)} floor folders keep to {len(FLOORS)} floors, no folder circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
