#!/usr/bin/env python3
"""Fails when a source file includes a file of a folder ranked above its own or
beside it, so that the dependencies run one way, and when a source file of the
program lies in a folder that has no rank. Every include form counts:
quoted or angled, with spaces after the '#', relative paths resolved.

Usage: include_layers.py ROOT        check the tree
       include_layers.py --self-test check that planted includes are caught
"""
import os
import posixpath
import re
import sys
import tempfile

# From the bottom up; a folder may include only folders ranked below it. The
# platform layer's rooms are ranked one by one (platform/README.md), and so are
# the program's folders. The tool windows share a rank: none includes another.
RANKS = [
    "platform/runtime", "platform/text", "platform/files", "platform/media", "platform/net",
    "platform/controls", "platform/application",
    "texts", "util", "app",
    "engine", "mainwindow", "menus", "itemops",
    "windows/*",
    "wiring",
]
RANK = {unit: i for i, unit in enumerate(RANKS)}
RANK_TOPS = {unit.split("/")[0] for unit in RANKS}
# The top folders that are not the program: what tests, measures and builds it.
# Every other source file must sit in a ranked folder.
OUTSIDE = {"tests", "bench", "cmake", "resources", "tools"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def unit_of(path):
    """The ranked unit a path (relative to the root) belongs to, or None."""
    parts = path.split("/")
    if len(parts) >= 3 and parts[0] in ("platform", "windows"):
        unit = parts[0] + "/" + parts[1]
        return unit if unit in RANK or parts[0] == "windows" else None
    return parts[0] if len(parts) >= 2 and parts[0] in RANK else None


# The build folders the project's scripts make when no other is named.
BUILD_FOLDERS = {"build", "build-sanitize", "build-tsan"}


def outside_program(root, top):
    # A build folder, wherever a build was made: it holds CMake's cache. A
    # source folder whose name starts the same way is still checked, and so is
    # a ranked folder that a stray cache was left in.
    if top in OUTSIDE or top in BUILD_FOLDERS or top.startswith("."):
        return True
    return top not in RANK_TOPS and os.path.isfile(os.path.join(root, top, "CMakeCache.txt"))


def rank_of(unit):
    return RANK["windows/*"] if unit.startswith("windows/") else RANK[unit]


def target_of(source, kind, name):
    """The included path relative to the root, or None for a file outside the program."""
    if name.startswith("./") or name.startswith("../"):
        return posixpath.normpath(posixpath.join(posixpath.dirname(source), name))
    if unit_of(name):
        return posixpath.normpath(name)
    if kind == '"' and "/" not in name:
        return posixpath.join(posixpath.dirname(source), name)
    return None


def faults_in(root):
    faults = []
    for folder, subfolders, files in os.walk(root):
        if folder == root:
            subfolders[:] = [d for d in subfolders if not outside_program(root, d)]
        for f in sorted(files):
            if not f.endswith(SOURCE_SUFFIXES):
                continue
            full = os.path.join(folder, f)
            source = os.path.relpath(full, root).replace(os.sep, "/")
            own = unit_of(source)
            if own is None:
                faults.append(f"{source}: in no ranked folder")
                continue
            with open(full, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = target_of(source, m.group(1), m.group(2))
                    other = unit_of(target) if target else None
                    if other is None or other == own:
                        continue
                    if rank_of(other) >= rank_of(own):
                        faults.append(f"{source}:{number}: {own} -> {target}")
    return faults


def self_test():
    # (file, include line, caught?)
    cases = [
        ("engine/NameRules.cpp", '#include "mainwindow/WinMain.h"', True),
        ("engine/NameRules.cpp", "#include <mainwindow/WinMain.h>", True),
        ("engine/NameRules.cpp", '#  include "../mainwindow/WinMain.h"', True),
        ("platform/files/FileItem.cpp", '#include "platform/controls/Form.h"', True),
        ("platform/files/FileItem.cpp", '#include "../controls/Form.h"', True),
        ("mainwindow/WinMain.cpp", '#include "menus/MenuState.h"', True),
        ("windows/about/WinInfos.cpp", '#include "windows/prefs/WinPrefs.h"', True),
        ("util/Fncts.h", '#include "app/App.h"', True),
        ("mainwindow/WinMain.cpp", '#include "engine/Pass.h"', False),
        ("platform/controls/Form.cpp", '#include "platform/files/FileItem.h"', False),
        ("windows/about/WinInfos.cpp", '#include "windows/about/Neighbours.h"', False),
        ("engine/Pass.cpp", '#include "Pass.h"', False),
        ("engine/Pass.cpp", "#include <QString>", False),
        ("wiring/Startup.cpp", '#include "windows/prefs/WinPrefs.h"', False),
        # A folder no rank names is a way round the layers, whatever it includes.
        ("shortcut/Reach.h", '#include "engine/Pass.h"', True),
        ("platform/extra/Reach.cpp", '#include "platform/runtime/YieldPoint.h"', True),
        ("platform/Reach.cpp", "#include <QString>", True),
        ("windows/Reach.cpp", "#include <QString>", True),
        ("Reach.cpp", "#include <QString>", True),
        # The build, the tests and the tools around the program are no layer.
        ("tests/engine/PassTest.cpp", '#include "wiring/Startup.h"', False),
        ("bench/passes.cpp", '#include "wiring/Startup.h"', False),
        ("resources/make_resources.cpp", "#include <QImage>", False),
        ("build/moc_WinMain.cpp", '#include "mainwindow/WinMain.h"', False),
        ("build-x/moc_WinMain.cpp", '#include "mainwindow/WinMain.h"', False, "build-x/CMakeCache.txt"),
        # A source folder is no build folder for its name.
        ("builders/Reach.cpp", "#include <QString>", True),
        ("build-x/Reach.cpp", "#include <QString>", True),
        # A cache left in a ranked folder turns nothing off there.
        ("engine/NameRules.cpp", '#include "mainwindow/WinMain.h"', True, "engine/CMakeCache.txt"),
        ("platform/files/FileItem.cpp", '#include "platform/controls/Form.h"', True, "platform/CMakeCache.txt"),
    ]
    wrong = []
    for path, line, caught, *beside in cases:
        with tempfile.TemporaryDirectory() as root:
            for other in beside:
                os.makedirs(os.path.join(root, posixpath.dirname(other)), exist_ok=True)
                open(os.path.join(root, other), "w").close()
            os.makedirs(os.path.join(root, posixpath.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write("#pragma once\n" + line + "\n")
            if bool(faults_in(root)) != caught:
                wrong.append(f"{path}: {line} {'missed' if caught else 'reported'}")
    for w in wrong:
        print(w)
    print(f"{len(cases) - len(wrong)} passed, {len(wrong)} failed")
    return 1 if wrong else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    faults = faults_in(sys.argv[1])
    if faults:
        print("Includes that reach a folder ranked above or beside their own, and sources in no ranked folder:")
        print("\n".join("  " + f for f in faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
