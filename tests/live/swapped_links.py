#!/usr/bin/env python3
"""Folders of a dropped folder swapped for links to folders outside once the
preview is shown: "Traiter", clicked twice, renames the dropped folder and
what still stands in it, and nothing where the links lead.

    xvfb-run -a -s '-screen 0 1920x1080x24' python3 swapped_links.py PROGRAM
"""
import os
import sys

import live
from end_signals import TRAITER, box_has_keys

INSIDE = ["a.txt", "b.txt", "c.jpg", "inner/d.txt", "inner/e.txt"]


def tree(top):
    """Every path below top, a folder's with "/" after it."""
    found = []
    for folder, dirs, files in os.walk(top):
        rel = os.path.relpath(folder, top)
        found += [os.path.normpath(os.path.join(rel, d)) + "/" for d in dirs]
        found += [os.path.normpath(os.path.join(rel, f)) for f in files]
    return sorted(found)


def make(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(content)


def main():
    program = os.path.abspath(sys.argv[1])
    with live.work_folder("rebaptor-swapped-") as work:
        box = live.Sandbox(work, ["Prefixer :@: True", "EdField Prefix :@: p_", "Contenu Dossiers :@: True",
                                  "Niveau Ss Doss :@: 5", "Lister Ss Doss :@: True",
                                  "Reset Liste :@: 0", "Reset Reglages :@: 0"])
        top = os.path.join(work, "items", "top")
        outside = os.path.join(work, "outside")
        for name in ("x1.txt", "x2.txt"):
            make(os.path.join(top, name), "mine")
        for v in ("v1", "v2", "v3"):
            for name in INSIDE:
                make(os.path.join(top, v, name), "mine")
                make(os.path.join(outside, "target_" + v, name), "theirs")
        before = {v: tree(os.path.join(outside, "target_" + v)) for v in ("v1", "v2")}

        with live.Program(program, box, [top]) as prog:
            prog.wait_idle(120)  # the adding run and the preview
            for v in ("v1", "v2"):
                os.rename(os.path.join(top, v), os.path.join(outside, "moved_" + v))
                os.symlink(os.path.join(outside, "target_" + v), os.path.join(top, v))
            for apply in ("first", "second"):
                prog.click(*TRAITER)
                # The rows that failed are told in a box.
                live.wait_for(lambda: box_has_keys(prog.wid), 120, "the box of the rows that failed")
                prog.xdotool("key", "Return")
                prog.wait_idle(120)
                for v in ("v1", "v2"):
                    for place in ("target_", "moved_"):
                        now = tree(os.path.join(outside, place + v))
                        if now != before[v]:
                            live.fail("the %s apply changed %s%s: %r" % (apply, place, v, now))
            renamed = os.path.join(work, "items", "p_top")
            if not os.path.isfile(os.path.join(renamed, "p_v3", "p_inner", "p_d.txt")):
                live.fail("the folder left in place was not renamed: %r" % tree(os.path.join(work, "items")))
            for v in ("v1", "v2"):
                if not os.path.islink(os.path.join(renamed, v)):
                    live.fail("the link %s was renamed or went" % v)
            prog.quit()
        print("swapped links: nothing renamed through them in two applies")


if __name__ == "__main__":
    live.e2e.run_case(main)
