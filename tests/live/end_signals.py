#!/usr/bin/env python3
"""SIGTERM reaches the built program as the system sends it: during an apply
pass, during an adding run, while a box is up, twice in a row, and while a
list command works. The program ends within 2 s (a second signal at once),
writes its preferences once, never crashes, and every file keeps its old or
its new name (the set of inodes is unchanged).

    xvfb-run -a -s '-screen 0 1920x1080x24' python3 end_signals.py PROGRAM CASE
"""
import ctypes
import os
import shutil
import signal
import sys
import tempfile
import time

import live

TRAITER = (740, 572)
FIRST_ROW = (300, 67)
LOW_ROW = (300, 163)
THUMB = (791, 58)
COPY_LIST = (134, 205)
REMOVE_ROWS = (758, 205)


class Renames:
    """The first rename into a folder, through inotify."""

    def __init__(self, folder):
        self.fd = live.e2e.libc.inotify_init1(os.O_NONBLOCK)
        live.e2e.libc.inotify_add_watch(self.fd, folder.encode(), 0x00000080)  # MOVED_TO

    def seen(self):
        try:
            return len(os.read(self.fd, 65536)) > 0
        except BlockingIOError:
            return False


def inodes(folder):
    found = set()
    for top, dirs, files in os.walk(folder):
        for n in dirs + files:
            found.add(os.lstat(os.path.join(top, n)).st_ino)
    return found


class Case:
    def __init__(self, program, work, files, prefs=()):
        self.items = os.path.join(work, "items")
        self.lot = os.path.join(self.items, "lot")
        os.makedirs(self.lot)
        for i in range(files):
            open(os.path.join(self.lot, "f_%06d.dat" % i), "wb").close()
        self.before = inodes(self.items)
        self.box = live.Sandbox(work, ["Contenu Dossiers :@: True", "Niveau Ss Doss :@: 10", "Prefixer :@: True",
                                       "EdField Prefix :@: n_", "Reset Liste :@: 0", "Reset Reglages :@: 0"]
                                + list(prefs))
        self.renames = Renames(self.lot)
        self.prog = live.Program(program, self.box, [self.lot])

    def start_apply(self):
        self.prog.wait_idle(300)
        self.prog.click(*TRAITER)
        live.wait_for(self.renames.seen, 30, "the apply pass to begin")

    def term(self):
        os.kill(self.prog.proc.pid, signal.SIGTERM)
        return time.time()

    def ended(self, sent, within, code=0):
        try:
            rc = self.prog.proc.wait(timeout=within + 5)
        except Exception:
            live.fail("still running %.0f s after the signal" % (within + 5))
        took = time.time() - sent
        if took > within:
            live.fail("ended %.2f s after the signal (at most %.1f s)" % (took, within))
        if rc != code:
            live.fail("ended with %d, not %d" % (rc, code))
        if inodes(self.items) != self.before:
            live.fail("the set of items changed")
        return took

    def written(self, times):
        if self.box.writes.read() != times:
            live.fail("the preferences file was written %d times, not %d" % (self.box.writes.count, times))


def during_apply(c):
    c.start_apply()
    took = c.ended(c.term(), 2.0)
    c.written(1)
    return "ended %.2f s after SIGTERM during an apply pass" % took


def during_adding(c):
    c.prog.xdotool("sleep", 1)  # the adding run is under way
    took = c.ended(c.term(), 2.0)
    c.written(1)
    return "ended %.2f s after SIGTERM during an adding run" % took


def box_up(c):
    c.start_apply()
    c.prog.xdotool("key", "Escape")  # the stopped pass says so in a box
    time.sleep(1.5)
    took = c.ended(c.term(), 2.0)
    c.written(1)
    return "ended %.2f s after SIGTERM with a box up" % took


def twice(c):
    c.start_apply()
    c.term()
    time.sleep(0.05)
    took = c.ended(c.term(), 0.3, -signal.SIGTERM)
    return "ended %.2f s after the second SIGTERM" % took


def select_rows(c):
    """The rows from the first to the last but one: a click on the first, the
    scroll bar's thumb dragged to the end, a Shift-click low in the list."""
    p = c.prog
    p.click(*FIRST_ROW)
    p.xdotool("mousemove", "--sync", p.x + THUMB[0], p.y + THUMB[1])
    p.xdotool("mousedown", 1)
    p.xdotool("mousemove", "--sync", p.x + THUMB[0], p.y + THUMB[1] + 180)
    p.xdotool("mouseup", 1)
    time.sleep(0.3)
    p.xdotool("keydown", "shift")
    p.click(*LOW_ROW)
    p.xdotool("keyup", "shift")


def list_command(button, select):
    def run(c):
        c.prog.wait_idle(300)
        if select:
            select(c)
            c.prog.wait_idle(60)
        c.prog.click(*button)
        time.sleep(0.05)
        took = c.ended(c.term(), 2.0)
        c.written(1)
        return "ended %.2f s after SIGTERM during a list command" % took
    return run


CASES = {
    # Enough files that the apply pass still runs when the signal comes.
    "apply": (30000, during_apply),
    "adding": (200000, during_adding),
    "box": (30000, box_up),
    "twice": (30000, twice),
    "copy_list": (60000, list_command(COPY_LIST, None)),
    "remove_rows": (20000, list_command(REMOVE_ROWS, select_rows)),
}


def main():
    program = os.path.abspath(sys.argv[1])
    files, case = CASES[sys.argv[2]]
    work = tempfile.mkdtemp(prefix="rebaptor-signals-")
    c = None
    try:
        c = Case(program, work, files)
        print("%s: %s" % (sys.argv[2], case(c)))
    finally:
        if c:
            c.prog.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
