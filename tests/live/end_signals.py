#!/usr/bin/env python3
"""SIGTERM reaches the built program as the system sends it: during an apply
pass, during an adding run, while a box is up, twice in a row, while a list
command works, while the cleaning window holds names just typed, and while a
copy is under way, once or twice. SIGINT (Ctrl+C in the terminal) ends it the
same way; SIGHUP and SIGINT ignored by who started it (nohup) stay ignored; a
standard error whose reader has gone ends nothing. The program ends within 2 s
(a second signal at once; the test gives each time the room a loaded machine
needs),
writes its preferences once, never crashes, keeps what was typed, leaves no
part of a copy, under the copy's name or hidden, and every file keeps its old or its new
name (the set of inodes is unchanged). With no room left for its settings it
keeps the old file whole and says so on stderr and in its exit code.

    xvfb-run -a -s '-screen 0 1920x1080x24' python3 end_signals.py PROGRAM CASE
"""
import ctypes
import os
import re
import signal
import subprocess
import sys
import time

import live

TRAITER = (740, 572)
FIRST_ROW = (300, 67)
LOW_ROW = (300, 163)
THUMB = (791, 58)
COPY_LIST = (134, 205)
REMOVE_ROWS = (758, 205)


class Renames:
    """The first rename into a folder, through inotify; or, asked, the first
    item made there."""

    def __init__(self, folder, mask=0x00000080):  # MOVED_TO
        self.fd = live.e2e.libc.inotify_init1(os.O_NONBLOCK)
        live.e2e.libc.inotify_add_watch(self.fd, folder.encode(), mask)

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
    def __init__(self, program, work, files, prefs=(), big=0, full_disk=False, stderr_gone=False, ignored=()):
        self.items = os.path.join(work, "items")
        self.lot = os.path.join(self.items, "lot")
        os.makedirs(self.lot)
        for i in range(files):
            open(os.path.join(self.lot, "f_%06d.dat" % i), "wb").close()
        if big:
            with open(os.path.join(self.lot, "big.dat"), "wb") as f:
                f.truncate(big)  # sparse: it takes no room
        self.before = inodes(self.items)
        self.box = live.Sandbox(work, ["Contenu Dossiers :@: True", "Niveau Ss Doss :@: 10", "Prefixer :@: True",
                                       "EdField Prefix :@: n_", "Reset Liste :@: 0", "Reset Reglages :@: 0"]
                                + list(prefs))
        self.renames = Renames(self.lot)
        self.disk = FullData(self.box) if full_disk else None
        self.stderr = open(os.path.join(work, "stderr"), "w+")
        err = self.stderr
        if stderr_gone:
            reader, err = os.pipe()
            os.close(reader)
        try:
            self.prog = live.Program(program, self.box, [self.lot], err, ignored)
        except BaseException:
            if self.disk:
                self.disk.unmount()
            raise
        finally:
            if stderr_gone:
                os.close(err)

    def start_apply(self):
        self.prog.wait_idle(300)
        self.prog.click(*TRAITER)
        live.wait_for(self.renames.seen, 30, "the apply pass to begin")

    def term(self, sig=signal.SIGTERM):
        os.kill(self.prog.proc.pid, sig)
        return time.time()

    def ended(self, sent, within, code=0, held=0.0):
        """The program ended within the time promised (given the room a
        loaded machine needs), after `held` seconds the test held it
        stopped."""
        most = held + live.allowed(within)
        try:
            rc = self.prog.proc.wait(timeout=most + 5)
        except Exception:
            live.fail("still running %.0f s after the signal" % (most + 5))
        took = time.time() - sent
        if took > most:
            live.fail("ended %.2f s after the signal (promised %.1f s, at most %.1f s allowed)" % (took, within, most))
        if rc != code:
            live.fail("ended with %d, not %d" % (rc, code))
        if inodes(self.items) != self.before:
            live.fail("the set of items changed")
        return took

    def written(self, times):
        if self.box.writes.read() != times:
            live.fail("the preferences file was written %d times, not %d" % (self.box.writes.count, times))


class FullData:
    """The data folder on a small file system of its own, holding the
    preferences file, with no room left."""

    def __init__(self, box):
        self.at = box.data
        with open(box.prefs, "rb") as f:
            self.prefs = f.read()
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", self.at]).returncode != 0:
            # On a CI machine a skip would pass for a check that was never made.
            if os.environ.get("CI"):
                live.fail("no small file system can be mounted here, and CI is set")
            print("no small file system can be mounted here")
            sys.exit(SKIPPED)
        try:
            with open(box.prefs, "wb") as f:
                f.write(self.prefs)
            fd = os.open(os.path.join(self.at, "filler"), os.O_WRONLY | os.O_CREAT | os.O_APPEND)
            for size in (4096, 1):
                try:
                    while True:
                        os.write(fd, b"x" * size)
                except OSError:
                    pass
            os.close(fd)
            box.writes = live.Writes(self.at, "Rebaptor Prefs.txt")
        except BaseException:
            self.unmount()
            raise

    def unmount(self):
        subprocess.run(["umount", self.at])


SKIPPED = 77


def unsaved(c, when):
    """The settings could not be saved: the old file stays whole, nothing is
    left beside it, and the end says so on stderr and in its exit code."""
    sent = c.term()
    most = live.allowed(2.0)
    try:
        rc = c.prog.proc.wait(timeout=most + 5)
    except subprocess.TimeoutExpired:
        live.fail("still running %.0f s after the signal" % (most + 5))
    took = time.time() - sent
    if took > most:
        live.fail("ended %.2f s after the signal (promised 2 s, at most %.1f s allowed)" % (took, most))
    with open(c.box.prefs, "rb") as f:
        if f.read() != c.disk.prefs:
            live.fail("the preferences file changed")
    if sorted(os.listdir(c.disk.at)) != ["Rebaptor Prefs.txt", "filler"]:
        live.fail("the data folder holds %r" % sorted(os.listdir(c.disk.at)))
    c.stderr.seek(0)
    said = c.stderr.read()
    if "Rebaptor Prefs.txt" not in said:
        live.fail("nothing on stderr names the settings not saved: %r" % said)
    if rc == 0:
        live.fail("ended with 0 after its settings could not be saved")
    return "ended %.2f s after SIGTERM %s, code %d, the unsaved settings told on stderr" % (took, when, rc)


def full_disk_apply(c):
    c.start_apply()
    return unsaved(c, "during an apply pass")


def full_disk_idle(c):
    c.prog.wait_idle(60)
    return unsaved(c, "while idle")


def during_apply(sig):
    def run(c):
        c.start_apply()
        took = c.ended(c.term(sig), 2.0)
        c.written(1)
        return "ended %.2f s after %s during an apply pass" % (took, sig.name)
    return run


def ignored(c):
    """Started with SIGHUP and SIGINT ignored: they end nothing."""
    c.prog.wait_idle(60)
    c.term(signal.SIGHUP)
    c.term(signal.SIGINT)
    time.sleep(1.5)
    if c.prog.proc.poll() is not None:
        live.fail("ended with %d by a signal it was started to ignore" % c.prog.proc.returncode)
    c.written(0)
    took = c.ended(c.term(), 2.0)
    c.written(1)
    return "SIGHUP and SIGINT ignored; ended %.2f s after SIGTERM" % took


def stderr_gone(c):
    """What is said on a standard error whose reader has gone ends nothing:
    the pass runs to its end and the program quits as asked."""
    c.start_apply()
    c.prog.wait_idle(300)
    if c.prog.proc.poll() is not None:
        live.fail("ended with %d during or after the pass" % c.prog.proc.returncode)
    left = [n for _, dirs, files in os.walk(c.items) for n in dirs + files if not n.startswith("n_")]
    if left:
        live.fail("%d items not renamed, %r among them" % (len(left), left[0]))
    took = c.ended(c.term(), 2.0)
    c.written(1)
    return "the pass whole, ended %.2f s after SIGTERM" % took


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


def cleaning_window():
    """The shown cleaning window's form origin (below its menu bar)."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) "Nettoyer dossiers": .* (\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)',
                     line)
        if m:
            height, left, top = int(m.group(3)), int(m.group(6)), int(m.group(7))
            return left, top + height - CLEANING_HEIGHT
    return None


CLEANING_HEIGHT = 380
ADD_NAME = (358, 138)
FIXED_COPY_ROW = (100, 222)  # the fourth row
REMOVE_NAMES = (387, 138)


def box_window(main):
    """The window of a box of the program that is up (one titled as the main
    one), or None."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) "Rebaptor": .* (\d+)x(\d+)\+', line)
        if m and int(m.group(1), 16) != main and int(m.group(2)) > 1:
            return int(m.group(1), 16)
    return None


def box_shown(main):
    """A box of the program is up."""
    return box_window(main) is not None


def box_has_keys(main):
    """A box of the program is up and holds the keyboard: a key typed now is
    its own. A box is drawn a moment before it takes the keyboard."""
    box = box_window(main)
    focus = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout.strip()
    return box is not None and focus.isdigit() and int(focus) == box


def typed_names(box_up):
    """A name added to the cleaning window's list; then, with the refusal's
    box up or not, the signal."""
    def run(c):
        c.prog.wait_idle(60)
        left, top = live.wait_for(cleaning_window, 30, "the cleaning window")

        def click(x, y):
            c.prog.xdotool("mousemove", "--sync", left + x, top + y)
            c.prog.xdotool("click", 1)

        def add(name):
            click(*ADD_NAME)
            c.prog.xdotool("sleep", 0.3, "type", "--delay", 30, name)
            c.prog.xdotool("key", "Return")
        add("desktop.ini")
        if box_up:
            add(".DS_Store")
            click(*FIXED_COPY_ROW)  # a fixed name cannot go: a box says so
            click(*REMOVE_NAMES)
            live.wait_for(lambda: box_shown(c.prog.wid), 10, "the box")
        c.prog.wait_idle(30)
        took = c.ended(c.term(), 2.0)
        c.written(1)
        names = c.box.pref("Liste NomsAnettTxt").split("\t")
        if "desktop.ini" not in names:
            live.fail("the name typed was lost: %r" % names)
        return "ended %.2f s after SIGTERM, the name typed kept" % took
    return run


FILE_MENU = (29, 8)
COPY_SELECTED = (138, 121)
SECOND_ROW = (300, 91)
COPY_SIZE = 512 << 20


def writes_into(pid, folder):
    """The program holds a file of that folder open: one it is making, named
    or not (an unnamed file shows as "folder/#inode (deleted)")."""
    fds = "/proc/%d/fd" % pid
    for n in os.listdir(fds):
        try:
            if os.readlink(os.path.join(fds, n)).startswith(folder + "/"):
                return True
        except OSError:
            pass
    return False


def start_copy(c):
    """The copy of the selected row's big file, begun; its folder."""
    p = c.prog
    p.wait_idle(60)
    dest = os.path.join(os.path.dirname(c.items), "dest")
    os.makedirs(dest)
    p.click(*SECOND_ROW)  # the file; the first row is its folder
    p.click(*FILE_MENU)
    p.xdotool("sleep", 0.5)
    p.click(*COPY_SELECTED)
    p.xdotool("sleep", 1, "type", "--delay", 20, dest)
    p.xdotool("key", "Return")
    # A file is made without a name, which the folder's notices do not tell.
    live.wait_for(lambda: writes_into(p.proc.pid, dest), 30, "the copy to begin")
    return dest


def copy_under_way(c):
    """The signal comes once the copy has begun, and the program is held
    stopped for the grace the end gives a handler (as a slow disk would hold
    the copy), so it ends during it."""
    p = c.prog
    dest = start_copy(c)
    sent = c.term()
    time.sleep(0.1)  # the signal reaches the program, its grace begins
    os.kill(p.proc.pid, signal.SIGSTOP)
    time.sleep(1.5)
    os.kill(p.proc.pid, signal.SIGCONT)
    took = c.ended(sent, 2.0, held=1.6)
    copy = os.path.join(dest, "big.dat")
    if os.path.lexists(copy) and os.path.getsize(copy) != COPY_SIZE:
        live.fail("a part of the copy (%d bytes of %d) is left under its name" % (os.path.getsize(copy), COPY_SIZE))
    # Nor under the hidden name it is made under, where no one would see it.
    hidden = [n for n in os.listdir(dest) if n != "big.dat"]
    if hidden:
        live.fail("a part of the copy is left hidden: %r" % hidden)
    c.written(1)
    return "ended %.2f s after SIGTERM during a copy, nothing partial left" % took


def copy_twice(c):
    """A second signal during a copy ends the program at once, and takes the
    unfinished copy back first."""
    p = c.prog
    dest = start_copy(c)
    c.term()
    time.sleep(0.1)
    # Held still, so that the second signal comes in the middle of the copy.
    os.kill(p.proc.pid, signal.SIGSTOP)
    os.kill(p.proc.pid, signal.SIGTERM)
    sent = time.time()
    os.kill(p.proc.pid, signal.SIGCONT)
    took = c.ended(sent, 0.5, -signal.SIGTERM)
    left = os.listdir(dest)
    if left:
        live.fail("a part of the copy is left: %r" % left)
    c.written(0)
    return "ended %.2f s after the second SIGTERM during a copy, nothing partial left" % took


CASES = {
    # Enough files that the apply pass still runs when the signal comes.
    "apply": (30000, during_apply(signal.SIGTERM)),
    "interrupt": (30000, during_apply(signal.SIGINT)),
    "ignored": (1, ignored),
    "stderr_gone": (2000, stderr_gone),
    "copy_twice": (0, copy_twice),
    "adding": (200000, during_adding),
    "box": (30000, box_up),
    "twice": (30000, twice),
    "copy_list": (60000, list_command(COPY_LIST, None)),
    "remove_rows": (20000, list_command(REMOVE_ROWS, select_rows)),
    "typed_names": (1, typed_names(False)),
    "typed_names_box": (1, typed_names(True)),
    "copy": (0, copy_under_way),
    "full_disk_apply": (30000, full_disk_apply),
    "full_disk_idle": (1, full_disk_idle),
}
# The cleaning window shown at the start, where the clicks expect it.
PREFS = {
    "typed_names": ["Aff F WinClDoss :@: True", "Fenetre WinClDoss :@: 900,100,420,%d" % CLEANING_HEIGHT],
}
PREFS["typed_names_box"] = PREFS["typed_names"]


def main():
    program = os.path.abspath(sys.argv[1])
    files, case = CASES[sys.argv[2]]
    work = live.e2e.new_folder("rebaptor-signals-")
    c = None
    try:
        c = Case(program, work, files, PREFS.get(sys.argv[2], ()),
                 COPY_SIZE if sys.argv[2] in ("copy", "copy_twice") else 0, sys.argv[2].startswith("full_disk"),
                 sys.argv[2] == "stderr_gone", (signal.SIGHUP, signal.SIGINT) if sys.argv[2] == "ignored" else ())
        print("%s: %s" % (sys.argv[2], case(c)))
    finally:
        if c:
            c.prog.kill()
            if c.disk:
                c.disk.unmount()
        live.e2e.remove_tree(work)


if __name__ == "__main__":
    live.e2e.run_case(main)
