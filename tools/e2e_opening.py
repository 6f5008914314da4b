#!/usr/bin/env python3
"""Runs the built program as a user does, on an X display (xvfb-run), and opens
items with it as a desktop does: 50 named on its command line, then second
launches with 1, 10 and 2,000 items, each while the one before is still being
added. Every item must reach the list, in the order given: the rename options
number each name with its row. A second launch while a box of the program is
open is refused: it must say so and fail. Twenty launches of 10 items each,
started together while it is idle, all reach the list, each launch's items
together and in their order. A launch whose item no path can name (a name
or a whole path too long) is told why, never that the program is busy. Last,
without a runtime folder, an ordinary user's program must start and take
later launches' items although another user holds a socket at the
hand-over's name.

    xvfb-run -a -s '-screen 0 1920x1080x24' python3 tools/e2e_opening.py build/bin/Rebaptor
"""
import os
import shutil
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import (Hold, close_window, fail, main_window, new_folder, press_traiter, remove_tree,  # noqa: E402
                 run_case, user_session, wait_for, wait_idle, windows, work_folder_with_room)


def second_launches(program):
    work = new_folder("rebaptor-e2e-opening-")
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

        def second_launch(group):
            """Hands the group over: taken at once, though the program may
            still be adding the items before."""
            run = subprocess.run([program] + group, env=env, capture_output=True, text=True, timeout=60)
            if run.returncode != 0:
                fail("a second launch of %d items ended with %d: %s" % (len(group), run.returncode, run.stderr))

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
            # The key goes with no window named: xdotool would send its release
            # to the window, gone by then, and the server would hold it down.
            subprocess.run(["xdotool", "windowfocus", "--sync", str(box)], check=False)
            subprocess.run(["xdotool", "key", "Return"], check=False)
            wait_for(lambda: box not in windows(), 30, "the box to close")
            second_launch(late)
            wait_idle(proc, 120)

            dpy = press_traiter(x, y, w, h)

            expected = ["%04d-%s" % (row, n) for row, n in enumerate(names, 1)]
            try:
                wait_for(lambda: all(os.path.exists(os.path.join(items, n)) for n in expected), 60,
                         "every item renamed with its row number")
            except SystemExit:
                listed = sorted(os.listdir(items))
                print("e2e: on disk (%d): %s ..." % (len(listed), listed[:20]), file=sys.stderr)
                raise

            close_window(dpy, wid, "the main window")
            rc = proc.wait(timeout=30)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        if rc != 0:
            fail("the program ended with %d" % rc)
        print("e2e: 50 items at launch and second launches of 1, 10 and 2,000 all listed in order; "
              "a launch while busy refused and failed")
    finally:
        remove_tree(work)


def renamed_rows(items, names):
    """The row each name got, read from its renamed file: "%04d-name"."""
    rows = {}
    for listed in os.listdir(items):
        row, _, name = listed.partition("-")
        if name in names and row.isdigit():
            rows[name] = int(row)
    return rows


def idle_program(program, prefix, names, act, renamed, what):
    """The program started with no item, idle, its rename options numbering
    each name with its row; act(env, items) with the named files made in
    items; then "Traiter", until renamed(items) holds."""
    work = new_folder("rebaptor-e2e-%s-" % prefix)
    try:
        env, _, _ = user_session(work, "Prefixer :@: True\nEdField Prefix :@: ::::-\n")
        hold = Hold(work, env)
        items = os.path.join(work, "items")
        os.makedirs(items)
        for n in names:
            open(os.path.join(items, n), "wb").close()
        proc = subprocess.Popen([program], env=env)
        try:
            wid, x, y, w, h = wait_for(main_window, 30, "the main window")
            wait_idle(proc, 120)
            act(env, items, hold, proc)
            wait_idle(proc, 120)
            dpy = press_traiter(x, y, w, h)
            wait_for(lambda: renamed(items), 60, what)
            close_window(dpy, wid, "the main window")
            if proc.wait(timeout=30) != 0:
                fail("the program ended with %d" % proc.returncode)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
    finally:
        remove_tree(work)


def launches_together(program):
    """Twenty launches of 10 items each: the first starts an adding run, held
    where it stands while the other nineteen, started at once, arrive; each is
    taken, every item is listed, each launch's items one after the other in
    their order."""
    groups = [["%05d.txt" % ((g * 10 + i) * 7919 % 100000) for i in range(10)] for g in range(20)]
    names = set(sum(groups, []))

    def act(env, items, hold, proc):
        # The first launch's items start an adding run, held where it stands
        # while the others arrive together.
        def launch(g):
            return subprocess.Popen([program] + [os.path.join(items, n) for n in g], env=env,
                                    stderr=subprocess.PIPE, text=True)
        launches = []
        hold.held_after(proc, "worker", lambda: launches.append(launch(groups[0])))
        launches += [launch(g) for g in groups[1:]]
        refused = []
        for g, launch in zip(groups, launches):
            _, err = launch.communicate(timeout=60)
            if launch.returncode != 0:
                refused.append("%s: %d %s" % (g[0], launch.returncode, err.strip()))
        if refused:
            fail("%d of 20 launches started together were not taken: %s" % (len(refused), refused[:3]))
        if not hold.still_held("worker"):
            fail("the adding run was no longer held when the launches were taken")
        hold.let_go()

    def renamed(items):
        rows = renamed_rows(items, names)
        if len(rows) != len(names):
            return False
        if sorted(rows.values()) != list(range(1, len(names) + 1)):
            fail("the rows are not 1 to %d: %s" % (len(names), sorted(rows.values())[:20]))
        for g in groups:
            got = [rows[n] for n in g]
            if got != list(range(got[0], got[0] + len(g))):
                fail("a launch's items are not together in their order: rows %s" % got)
        return True

    idle_program(program, "together", names, act, renamed, "every item renamed")
    print("e2e: 19 launches of 10 items started together during an adding run all taken, each launch's items "
          "together and in order")


def deep_file(top, length):
    """A file made under top through folders of ordinary names, its path at
    least length bytes long: past what the system takes as one path, so each
    folder is made from the one above it."""
    path, fd = top, os.open(top, os.O_RDONLY | os.O_DIRECTORY)
    try:
        while len(path) < length:
            name = "dossier-%03d-%s" % (len(path) // 100, "d" * 80)
            os.mkdir(name, dir_fd=fd)
            below = os.open(name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
            os.close(fd)
            fd, path = below, os.path.join(path, name)
        os.close(os.open("deep.txt", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd))
    finally:
        os.close(fd)
    return os.path.join(path, "deep.txt")


def unnameable_item(program):
    """Launches with an item no path of the system can name and a good one,
    given to an idle program: a name too long for any file system (5,000
    bytes), and a file under folders of ordinary names whose path is 5,000
    bytes long. The good one is listed, and the launch says why the other
    was refused, never that the program is busy."""
    for what in ("a name", "a path"):
        def act(env, items, hold, proc):
            if what == "a name":
                long_path = os.path.join(items, "x" * 5000)
            else:
                long_path = deep_file(items, 5000)
            run = subprocess.run([program, os.path.join(items, "good.txt"), long_path], env=env,
                                 capture_output=True, text=True, timeout=60)
            if run.returncode == 0:
                fail("a launch with %s of %d bytes ended with 0" % (what, len(long_path)))
            if "occupé" in run.stderr or "trop long" not in run.stderr:
                fail("a launch with %s of %d bytes was not told why: %r" % (what, len(long_path), run.stderr))

        idle_program(program, "unnameable", ["good.txt"], act,
                     lambda items: os.path.exists(os.path.join(items, "0001-good.txt")), "the good item renamed")
    print("e2e: a name or a path too long told as such to its launch; the other item listed")


def squatted_start(program):
    """Without a runtime folder, another user's socket at the hand-over's name
    in the shared temporary folder must not stop the program of an ordinary
    user from starting, nor a later launch from handing its item over."""
    if os.geteuid() != 0:
        print("e2e: another user's socket not tried: needs root to act as two other users")
        return
    squatter, user = 65534, 65533
    shared = work_folder_with_room("rebaptor-e2e-shared-", (squatter, user))
    os.chmod(shared, 0o1777)
    # The user's own home, whose preferences keep the start quiet.
    env, _, _ = user_session(shared, "")
    home = env["HOME"]
    for top, dirs, files in os.walk(home):
        for n in [top] + [os.path.join(top, d) for d in dirs + files]:
            os.chown(n, user, user)
    remove_tree(env.pop("XDG_RUNTIME_DIR"))
    env["TMPDIR"] = shared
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
    # A copy the user reaches, wherever the build lies.
    copy = subprocess.run(["bash", os.path.join(os.path.dirname(os.path.abspath(__file__)), "copy_for_user.sh"),
                           str(user), os.path.join(shared, "program"), program],
                          capture_output=True, text=True, check=True).stdout.strip()
    as_user = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups", copy]
    proc = subprocess.Popen(as_user, env=env, stderr=subprocess.PIPE, text=True, cwd=home)
    later = None
    try:
        found = None
        end = time.time() + 30
        while time.time() < end and proc.poll() is None and not found:
            found = main_window()
            time.sleep(0.1)
        if not found:
            fail("with another user's socket at the hand-over's name the program did not start: %r" %
                 (proc.stderr.read() if proc.poll() is not None else "no window"))
        # A later launch hands its item over and ends, rather than start a
        # second program beside the first.
        item = os.path.join(home, "item.txt")
        open(item, "wb").close()
        os.chown(item, user, user)
        later = subprocess.Popen(as_user + [item], env=env, stderr=subprocess.PIPE, text=True, cwd=home)
        try:
            rc = later.wait(timeout=30)
        except subprocess.TimeoutExpired:
            fail("with another user's socket at the hand-over's name a later launch started a second program")
        if rc != 0:
            fail("with another user's socket at the hand-over's name a later launch ended with %d: %r" %
                 (rc, later.stderr.read()))
    finally:
        for p in (later, proc):
            if p and p.poll() is None:
                p.kill()
                p.wait()
        held.close()
        remove_tree(shared)
    print("e2e: another user's socket at the hand-over's name leaves the start and the hand-over alone")


def main():
    program = os.path.abspath(sys.argv[1])
    for case in (second_launches, launches_together, unnameable_item, squatted_start):
        run_case(lambda: case(program), case.__name__)


if __name__ == "__main__":
    main()
