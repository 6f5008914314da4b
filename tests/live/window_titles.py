#!/usr/bin/env python3
"""The built program started with no locale in its environment (no LANG nor
LC_*, so the C locale): the title older window managers and xdotool read
(WM_NAME) is the window's own, as the UTF-8 one (_NET_WM_NAME) is, and
xdotool finds the About window of a first start by its title.

    xvfb-run -a -s '-screen 0 1920x1080x24' python3 window_titles.py PROGRAM
"""
import os
import re
import subprocess
import sys

import live

ABOUT = "À propos de Rebaptor"


def titles(wid):
    """The window's WM_NAME and _NET_WM_NAME, as read in a UTF-8 locale."""
    out = subprocess.run(["xprop", "-notype", "-id", str(wid), "WM_NAME", "_NET_WM_NAME"],
                         env=dict(os.environ, LC_ALL="C.UTF-8"), capture_output=True, text=True).stdout
    found = dict(re.findall(r'^(WM_NAME|_NET_WM_NAME) = "(.*)"$', out, re.M))
    return found.get("WM_NAME"), found.get("_NET_WM_NAME")


def about_window():
    """The id of the About window, found by its UTF-8 title, or None."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "^Rebaptor$"],
                         capture_output=True, text=True).stdout
    for wid in out.split():
        if titles(wid)[1] == ABOUT:
            return wid
    return None


def main():
    program = os.path.abspath(sys.argv[1])
    with live.work_folder("rebaptor-titles-") as work:
        box = live.Sandbox(work)
        os.remove(box.prefs)  # a first start, which shows the About window
        env = {k: v for k, v in box.env.items() if k not in ("LANG", "LANGUAGE") and not k.startswith("LC_")}
        proc = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
        try:
            wid = live.wait_for(lambda: about_window() or proc.poll() is not None, live.allowed(20),
                                "the About window")
            if proc.poll() is not None:
                live.fail("the program ended with %d" % proc.returncode)
            wm_name, net_name = titles(wid)
            if wm_name != ABOUT:
                live.fail("WM_NAME reads %r, not %r (_NET_WM_NAME: %r)" % (wm_name, ABOUT, net_name))
            # As a user's script looks for it, in the same locale.
            found = subprocess.run(["xdotool", "search", "--name", "^%s$" % ABOUT], env=env,
                                   capture_output=True, text=True).stdout.split()
            if wid not in found:
                live.fail("xdotool does not find the About window by its title: %r" % found)
            print("no locale: the About window's titles are its own, and xdotool finds it")
        finally:
            if proc.poll() is None:
                proc.kill()
            proc.wait()


if __name__ == "__main__":
    live.e2e.run_case(main)
