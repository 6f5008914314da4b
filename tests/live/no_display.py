#!/usr/bin/env python3
"""The built program started where there is no display (a text console, a
remote shell without X forwarding): it says so and ends as failed, without
the abort of a crash and without writing anything.

    python3 no_display.py PROGRAM
"""
import os
import subprocess
import sys

import live


def main():
    program = os.path.abspath(sys.argv[1])
    work = live.e2e.new_folder("rebaptor-nodisplay-")
    try:
        box = live.Sandbox(work)
        env = {k: v for k, v in box.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        before = sorted(os.listdir(box.data))
        run = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        said = run.stderr.decode("utf-8", "replace")
        if run.returncode != 1:
            live.fail("ended with %d, not 1: %r" % (run.returncode, said))
        if "aucun affichage" not in said:
            live.fail("nothing on stderr says why: %r" % said)
        if sorted(os.listdir(box.data)) != before:
            live.fail("the data folder changed: %r" % sorted(os.listdir(box.data)))
        print("no display: ended with 1, said why")
    finally:
        live.e2e.remove_tree(work)


if __name__ == "__main__":
    main()
