#!/usr/bin/env python3
"""Runs the built program as a user does, on an X display (xvfb-run), and opens
items with it as a desktop does: 50 named on its command line, then second
launches with 1, 10 and 2,000 items while it is idle. Every item must reach the
list, in the order given: the rename options number each name with its row.
A second launch while a box of the program is open is refused: it must say so
and fail. Last, without a runtime folder, an ordinary user's program must start
although another user holds a socket at the hand-over's name.

    xvfb-run -a -s '-screen 0 1920x1080x24' python3 tools/e2e_opening.py build/bin/Rebaptor
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import close_window, fail, main_window, press_traiter, user_session, wait_for  # noqa: E402


def windows():
    """The ids of the viewable top-level windows."""
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    ids = []
    for line in out.splitlines():
        parts = line.split()
        if parts and parts[0].startswith("0x"):
            info = subprocess.run(["xwininfo", "-id", parts[0]], capture_output=True, text=True).stdout
            if "IsViewable" in info:
                ids.append(int(parts[0], 16))
    return ids


def main():
    program = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="rebaptor-e2e-opening-")
    try:
        env, _, _ = user_session(work, "Prefixer :@: True\nEdField Prefix :@: ::::-\n")

        # Names whose order is not the order they are given in.
        items = os.path.join(work, "items")
        os.makedirs(items)
        names = ["%05d.txt" % (i * 7919 % 100000) for i in range(50 + 1 + 10 + 2000 + 1)]
        for n in names:
            open(os.path.join(items, n), "wb").close()
        paths = [os.path.join(items, n) for n in names]
        first, ones, tens, thousands, late = (paths[:50], paths[50:51], paths[51:61], paths[61:2061],
                                              paths[2061:])

        def second_launch(group, refusals_allowed=True):
            """Hands the group over; a launch refused because the program is
            still adding the items before is given again."""
            for _ in range(100):
                run = subprocess.run([program] + group, env=env, capture_output=True, text=True, timeout=60)
                if run.returncode == 0:
                    return
                if not (refusals_allowed and "refusé" in run.stderr):
                    fail("a second launch of %d items ended with %d: %s" % (len(group), run.returncode,
                                                                             run.stderr))
                time.sleep(0.3)
            fail("a second launch of %d items was refused every time" % len(group))

        proc = subprocess.Popen([program] + first, env=env)
        try:
            wid, x, y, w, h = wait_for(main_window, 30, "the main window")
            for group in (ones, tens, thousands):
                second_launch(group)

            # A path already listed: the adding run ends with its box, which
            # keeps the program busy until it is answered.
            before = set(windows())
            second_launch(first[:1])
            box = wait_for(lambda: [i for i in windows() if i not in before and i != wid], 30,
                           "the duplicates box")[0]
            run = subprocess.run([program] + late, env=env, capture_output=True, text=True, timeout=60)
            if run.returncode == 0 or "1 élément(s) refusé(s)" not in run.stderr:
                fail("a second launch while a box is open ended with %d: %r" % (run.returncode, run.stderr))
            subprocess.run(["xdotool", "windowfocus", "--sync", str(box), "key", "Return"], check=False)
            wait_for(lambda: box not in windows(), 30, "the box to close")
            second_launch(late)
            time.sleep(1.0)

            dpy = press_traiter(x, y, w, h)

            expected = ["%04d-%s" % (row, n) for row, n in enumerate(names, 1)]
            try:
                wait_for(lambda: all(os.path.exists(os.path.join(items, n)) for n in expected), 60,
                         "every item renamed with its row number")
            except SystemExit:
                listed = sorted(os.listdir(items))
                print("e2e: on disk (%d): %s ..." % (len(listed), listed[:20]), file=sys.stderr)
                raise

            close_window(dpy, wid)
            rc = proc.wait(timeout=30)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        if rc != 0:
            fail("the program ended with %d" % rc)
        print("e2e: 50 items at launch and second launches of 1, 10 and 2,000 all listed in order; "
              "a launch while busy refused and failed")
        squatted_start(program, env)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def squatted_start(program, env):
    """Without a runtime folder, another user's socket at the hand-over's name
    in the shared temporary folder must not stop the program of an ordinary
    user from starting."""
    if os.geteuid() != 0:
        print("e2e: another user's socket not tried: needs root to act as two other users")
        return
    squatter, user = 65534, 65533
    shared = tempfile.mkdtemp(prefix="rebaptor-e2e-shared-")
    os.chmod(shared, 0o1777)
    home = os.path.join(shared, "home")
    os.makedirs(home)
    os.chown(home, user, user)
    env = dict(env, TMPDIR=shared, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"))
    env.pop("XDG_RUNTIME_DIR", None)
    if env.get("XAUTHORITY"):
        # The display's cookie, readable by the program's user.
        cookie = os.path.join(home, "Xauthority")
        shutil.copy(env["XAUTHORITY"], cookie)
        os.chown(cookie, user, user)
        env["XAUTHORITY"] = cookie
    held = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    os.seteuid(squatter)  # the listener's owner is taken when it binds and listens
    try:
        held.bind(os.path.join(shared, "fr.Vesmark.Rebaptor-%d" % user))
        held.listen(4)
    finally:
        os.seteuid(0)
    proc = subprocess.Popen(["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups", program],
                            env=env, stderr=subprocess.PIPE, text=True, cwd=home)
    try:
        found = None
        end = time.time() + 30
        while time.time() < end and proc.poll() is None and not found:
            found = main_window()
            time.sleep(0.1)
        if not found:
            fail("with another user's socket at the hand-over's name the program did not start: %r" %
                 (proc.stderr.read() if proc.poll() is not None else "no window"))
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        held.close()
        shutil.rmtree(shared, ignore_errors=True)
    print("e2e: another user's socket at the hand-over's name leaves the start alone")


if __name__ == "__main__":
    main()
