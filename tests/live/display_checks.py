#!/usr/bin/env python3
"""What the tests on a display say of the display itself: a close sent to a
window that has gone fails the step that sent it, naming the window, rather
than ending the test with Xlib's own message; a case that leaves a key down
on the display fails, naming the key. Each case runs in a child process,
whose end and words are checked.

    xvfb-run -a -s '-screen 0 1920x1080x24' python3 display_checks.py
"""
import ctypes
import re
import subprocess
import sys

import live

x11 = live.e2e.x11


def gone_window():
    """The id of a window that was made and is gone."""
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = ([ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 4 +
                                        [ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong])
    x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    dpy = live.e2e.open_display("a window to destroy")
    wid = x11.XCreateSimpleWindow(dpy, x11.XDefaultRootWindow(dpy), 0, 0, 10, 10, 0, 0, 0)
    x11.XDestroyWindow(dpy, wid)
    x11.XCloseDisplay(dpy)
    return wid


# What the child does, and what it must say as it fails.
CASES = {
    "gone_window": (lambda: live.send_close(gone_window(), "the test's window"),
                    r"e2e: FAILED: the close of the test's window: "
                    r"the window 0x[0-9a-f]+ is gone \(BadWindow in X_SendEvent\)"),
    "held_key": (lambda: live.e2e.run_case(lambda: subprocess.run(["xdotool", "keydown", "Return"], check=True),
                                           "a case"),
                 r"e2e: FAILED: the end of a case: a key is still down on the display: Return \(\d+\)"),
}


def main():
    for name, (_, said) in CASES.items():
        run = subprocess.run([sys.executable, __file__, "child", name], capture_output=True, text=True, timeout=60)
        subprocess.run(["xdotool", "keyup", "Return"], check=True)
        if run.returncode != 1 or not re.fullmatch(said, run.stderr.strip()):
            live.fail("%s: ended with %d, saying %r" % (name, run.returncode, run.stderr))
        print("%s: %s" % (name, run.stderr.strip()))


if __name__ == "__main__":
    if sys.argv[1:2] == ["child"]:
        CASES[sys.argv[2]][0]()
    else:
        live.e2e.run_case(main)
