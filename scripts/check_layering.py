#!/usr/bin/env python3
"""Checks that no source file includes a header of a layer above its own.

The layers, lowest first (docs/framework.md explains them):

    engine      engine/                        the 2D engine: includes no game header
    Data        Classes/Data/                  the records and the save file
    Framework   Classes/Framework/,            the manager, the states, the services, the UI
                Classes/Platform/ (online)     base; the online records beside them
    Scenes      Classes/Scenes/                every screen
    entry       Classes/AppDelegate.*,         what the hosts start the game with
                Classes/Platform/NativeEntryPoints.*, Classes/Platform/JniExports.cpp
    host        host/                          the hosts

A file may include headers of its own layer and of every layer below it. A lower layer reaches a
higher one only through what the higher one registers with it (RecordHub, GameScreens).

Leaves are stateless helpers that every layer of the game may include (the tick count, number and
time texts: Framework/Utility). A leaf itself includes no game header but other leaves.

Usage: check_layering.py ROOT   (ROOT holds engine/, Classes/, host/; exit 1 on a violation)
"""

import os
import re
import sys

# Lowest first.
LAYERS = ["engine", "Data", "Framework", "Scenes", "entry", "host"]
# Headers any game layer may include, and that include no game header themselves.
LEAVES = {"Framework/Utility.h"}
# Files of Classes/Platform/ that start the game (above the screens).
ENTRY_FILES = {
    "AppDelegate.h",
    "AppDelegate.cpp",
    "Platform/NativeEntryPoints.h",
    "Platform/NativeEntryPoints.cpp",
    "Platform/JniExports.cpp",
}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def game_layer(path):
    """The layer of a path under Classes/ as the game includes it ("Data/GameData.h")."""
    if path in ENTRY_FILES:
        return "entry"
    top = path.split("/", 1)[0]
    if top == "Data":
        return "Data"
    if top in ("Framework", "Platform"):
        return "Framework"
    if top == "Scenes":
        return "Scenes"
    return None


def include_layer(header):
    """The layer of an included header, or None for one outside the checked tree."""
    if header.startswith("engine/"):
        return "engine"
    if header.startswith("host/"):
        return "host"
    return game_layer(header)


def sources(root):
    """(relative path in the tree, path as the game names it or None, layer) of every source."""
    for top in ("engine", "Classes", "host"):
        base = os.path.join(root, top)
        for directory, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(directory, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                if top == "Classes":
                    game = rel[len("Classes/"):]
                    yield full, rel, game, game_layer(game)
                else:
                    yield full, rel, None, top


def check(root):
    problems = []
    for full, rel, game, layer in sources(root):
        if layer is None:
            continue
        leaf = game is not None and game.rsplit(".", 1)[0] + ".h" in LEAVES
        with open(full, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                header = match.group(1)
                target = include_layer(header)
                if target is None:
                    continue
                if leaf:
                    if target != "engine" and header not in LEAVES:
                        problems.append(
                            '%s:%d: the leaf %s includes "%s": a leaf includes no game header'
                            % (rel, number, game, header))
                    continue
                if header in LEAVES and layer != "engine":
                    continue
                if LAYERS.index(target) > LAYERS.index(layer):
                    problems.append(
                        '%s:%d: layer %s includes "%s" of layer %s: a lower layer reaches a '
                        "higher one only through what that one registers with it"
                        % (rel, number, layer, header, target))
    return problems


def main(argv):
    if len(argv) != 2 or not os.path.isdir(os.path.join(argv[1], "Classes")):
        sys.stderr.write(__doc__.split("Usage: ", 1)[1])
        return 2
    problems = check(argv[1])
    for problem in problems:
        print(problem)
    if problems:
        print("layering: %d include(s) from a lower layer to a higher one" % len(problems))
        return 1
    print("layering: no include from a lower layer to a higher one")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
