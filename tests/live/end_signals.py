#!/usr/bin/env python3
"""SIGTERM reaches the built program as the system sends it: during an apply
pass, during an adding run, while a box is up, twice in a row, while a list
command works, while the cleaning window holds names just typed, and while a
copy is under way, once or twice. SIGINT (Ctrl+C in the terminal) ends it the
same way; SIGHUP and SIGINT ignored by who started it (nohup) stay ignored; a
standard error whose reader has gone ends nothing. The program ends within 2 s
(a second signal at once; the test gives each time the room a loaded machine
needs), writes its preferences once, never crashes, keeps what was typed,
leaves no part of a copy, under the copy's name or hidden, and every file keeps
its old or its new name (the set of inodes is unchanged). With no room left for
its settings it keeps the old file whole and says so on stderr and in its exit
code.

A run the signal is to come during is held where it stands (RB_TEST_HOLD) until
the program has taken the signal, whatever the machine's pace: a quick machine
would have ended it before, a slow one not begun it.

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


def pending(pid, sig):
    """The signal waits for the process to take it: two sent meanwhile would
    make one."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(("SigPnd:", "ShdPnd:")) and int(line.split()[1], 16) >> (sig - 1) & 1:
                return True
    return False


def ignores(pid, sig):
    """The process leaves the signal ignored: the system drops it as sent."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("SigIgn:"):
                return bool(int(line.split()[1], 16) >> (sig - 1) & 1)
    return False


def inodes(folder):
    found = set()
    for top, dirs, files in os.walk(folder):
        for n in dirs + files:
            found.add(os.lstat(os.path.join(top, n)).st_ino)
    return found


# The first signal's end waits this long at least on a run that does not
# stop (its grace, 1.2 s, counted from when it takes the signal).
SECOND_WITHIN = 1.0


class Case:
    def __init__(self, program, work, files, prefs=(), big=0, full_disk=False, stderr_gone=False, ignored=(),
                 hold_at_start=None):
        self.items = os.path.join(work, "items")
        self.lot = os.path.join(self.items, "lot")
        os.makedirs(self.lot)
        for i in range(files):
            open(os.path.join(self.lot, "f_%06d.dat" % i), "wb").close()
        self.files = files
        if big:
            with open(os.path.join(self.lot, "big.dat"), "wb") as f:
                f.truncate(big)  # sparse: it takes no room
        self.before = inodes(self.items)
        self.box = live.Sandbox(work, ["Contenu Dossiers :@: True", "Niveau Ss Doss :@: 10", "Prefixer :@: True",
                                       "EdField Prefix :@: n_", "Reset Liste :@: 0", "Reset Reglages :@: 0"]
                                + list(prefs))
        self.hold = live.Hold(work, self.box.env)
        if hold_at_start:
            self.hold.ask(hold_at_start)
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

    def renamed(self):
        """The files renamed so far (the folder opened is a row too, and may
        have its new name)."""
        return sum(n.startswith("n_") for _, _, files in os.walk(self.items) for n in files)

    def held_pass(self):
        """The apply pass held before its second slice: some files renamed,
        most not. The files renamed then."""
        self.prog.wait_idle(300)
        self.hold.held_after(self.prog, "slice", lambda: self.prog.click(*TRAITER))
        if not self.hold.step(self.prog, lambda: self.renamed() == self.files):
            live.skip("the pass renamed its %d files in one slice" % self.files)
        done = self.renamed()
        if not 0 < done < self.files:
            live.fail("held after one slice with %d of %d files renamed" % (done, self.files))
        return done

    def still_held(self, kind):
        if not self.hold.still_held(kind) or self.prog.proc.poll() is not None:
            live.fail("the run was no longer held at its %s place when the signal was to come" % kind)

    def term(self, sig=signal.SIGTERM):
        """The signal sent, once the run is where the case wants it, and taken
        by the program (no longer pending); when it was sent."""
        sent = time.time()
        os.kill(self.prog.proc.pid, sig)
        # Looked at often: a program that ends at once is not to seem to take
        # the time between two looks.
        while pending(self.prog.proc.pid, sig):
            if time.time() - sent > 10:
                live.fail("%s still pending 10 s after it was sent" % sig.name)
            time.sleep(0.002)
        return sent

    def term_twice(self, kind, within):
        """A second SIGTERM once the first is taken, the run still held; it
        ends the program by the signal within the time promised. How long
        after the second it ended, and the time between the two."""
        def too_late(sent):
            if sent - first > SECOND_WITHIN:
                live.skip("the second SIGTERM came %.2f s after the first, past its end's grace" % (sent - first))
        first = self.term()
        too_late(time.time())
        self.still_held(kind)
        sent = self.term()
        too_late(sent)
        return self.ended(sent, within, -signal.SIGTERM), sent - first

    def let_go(self, sent):
        """The run goes on once the signal is taken; how long the test held it
        since."""
        self.hold.let_go()
        return time.time() - sent

    def ended(self, sent, within, code=0, held=0.0):
        """The program ended within the time promised (given the room a
        loaded machine needs), after `held` seconds the test held it
        stopped."""
        most = held + live.allowed(within)
        try:
            rc = self.prog.proc.wait(timeout=most + 5)
        except subprocess.TimeoutExpired:
            live.fail("still running %.0f s after the signal" % (most + 5))
        took = time.time() - sent
        if took > most:
            live.fail("ended %.2f s after the signal (promised %.1f s, at most %.1f s allowed)" % (took, within, most))
        if rc != code:
            live.fail("ended with %d, not %d" % (rc, code))
        if inodes(self.items) != self.before:
            live.fail("the set of items changed")
        return took

    def stopped_pass(self, before):
        """The pass stopped on the signal: the files renamed at the end, fewer
        than all of them."""
        done = self.renamed()
        if done == self.files:
            live.fail("the pass went to its end after the signal (held with %d of %d renamed)" % (before, self.files))
        return done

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
            live.skip("no small file system can be mounted here")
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


def unsaved(c, sent, held=0.0):
    """The settings could not be saved: the old file stays whole, nothing is
    left beside it, and the end says so on stderr and in its exit code."""
    most = held + live.allowed(2.0)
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
    return took, rc


def full_disk_apply(c):
    before = c.held_pass()
    c.still_held("slice")
    sent = c.term()
    took, rc = unsaved(c, sent, c.let_go(sent))
    return ("ended %.2f s after SIGTERM during an apply pass held with %d of %d files renamed (%d at the end), "
            "code %d, the unsaved settings told on stderr" % (took, before, c.files, c.stopped_pass(before), rc))


def full_disk_idle(c):
    c.prog.wait_idle(60)
    took, rc = unsaved(c, c.term())
    return "ended %.2f s after SIGTERM while idle, code %d, the unsaved settings told on stderr" % (took, rc)


def during_apply(sig):
    """The signal while the pass is held before a slice; let go once it is
    taken, the pass stops at its next row."""
    def run(c):
        before = c.held_pass()
        c.still_held("slice")
        sent = c.term(sig)
        took = c.ended(sent, 2.0, held=c.let_go(sent))
        c.written(1)
        return "ended %.2f s after %s during an apply pass held with %d of %d files renamed; %d at the end" % (
            took, sig.name, before, c.files, c.stopped_pass(before))
    return run


def ignored(c):
    """Started with SIGHUP and SIGINT ignored: they end nothing."""
    c.prog.wait_idle(60)
    pid = c.prog.proc.pid
    kept = [sig for sig in (signal.SIGHUP, signal.SIGINT) if ignores(pid, sig)]
    if len(kept) != 2:
        live.fail("the program handles %s, which it was started to ignore" %
                  " and ".join(sig.name for sig in (signal.SIGHUP, signal.SIGINT) if sig not in kept))
    c.term(signal.SIGHUP)
    c.term(signal.SIGINT)
    # Dropped as sent; a handler's quit, had either come to one, takes
    # milliseconds, which this wait leaves room for many times over.
    time.sleep(1.5)
    if c.prog.proc.poll() is not None:
        live.fail("ended with %d by a signal it was started to ignore" % c.prog.proc.returncode)
    c.written(0)
    took = c.ended(c.term(), 2.0)
    c.written(1)
    return "SIGHUP and SIGINT left ignored, still running 1.5 s after them; ended %.2f s after SIGTERM" % took


def stderr_gone(c):
    """What is said on a standard error whose reader has gone ends nothing:
    the pass runs to its end and the program quits as asked."""
    c.prog.wait_idle(300)
    c.prog.click(*TRAITER)
    live.wait_for(lambda: c.renamed() == c.files or c.prog.proc.poll() is not None, 300, "the pass to end")
    if c.prog.proc.poll() is not None:
        live.fail("ended with %d during the pass (%d of %d files renamed)" %
                  (c.prog.proc.returncode, c.renamed(), c.files))
    c.prog.wait_idle(60)
    if c.prog.proc.poll() is not None:
        live.fail("ended with %d after the pass" % c.prog.proc.returncode)
    left = [n for _, dirs, files in os.walk(c.items) for n in dirs + files if not n.startswith("n_")]
    if left:
        live.fail("%d items not renamed, %r among them" % (len(left), left[0]))
    took = c.ended(c.term(), 2.0)
    c.written(1)
    return "the pass whole, ended %.2f s after SIGTERM" % took


def during_adding(c):
    """The adding run of the folder opened with the program, held in its
    worker until the signal is taken."""
    c.hold.wait_held(c.prog, "worker")
    c.still_held("worker")
    sent = c.term()
    took = c.ended(sent, 2.0, held=c.let_go(sent))
    c.written(1)
    return "ended %.2f s after SIGTERM during an adding run held in its worker" % took


def box_up(c):
    """Escape stops the pass held before a slice: stepped slice by slice
    until its box is up, then the signal."""
    before = c.held_pass()
    c.prog.xdotool("key", "Escape")  # the stopped pass says so in a box
    slices = 0
    while c.hold.step(c.prog, lambda: box_shown(c.prog.wid) or c.renamed() == c.files):
        slices += 1
    if not box_shown(c.prog.wid):
        live.fail("the pass went to its end after Escape (held with %d of %d renamed)" % (before, c.files))
    done = c.renamed()
    took = c.ended(c.term(), 2.0)
    c.written(1)
    return ("ended %.2f s after SIGTERM with the box up of a pass held at %d of %d files when Escape came, "
            "stopped at %d after %d more slices" % (took, before, c.files, done, slices))


def twice(c):
    """A second signal while the first one's end waits on the pass, held."""
    before = c.held_pass()
    c.still_held("slice")
    took, gap = c.term_twice("slice", 0.3)
    return "ended %.2f s after the second SIGTERM (sent %.2f s after the first, the pass held at %d of %d files)" % (
        took, gap, before, c.files)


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


def list_command(button, select, let_go):
    """A command on the list held at one of its yields when the signal comes:
    held to the end, the program ends by its grace all the same; let go once
    the signal is taken, the command ends, then the program."""
    def run(c):
        c.prog.wait_idle(300)
        if select:
            select(c)
            c.prog.wait_idle(60)
        c.hold.held_after(c.prog, "main", lambda: c.prog.click(*button))
        c.still_held("main")
        sent = c.term()
        if let_go:
            took = c.ended(sent, 2.0, held=c.let_go(sent))
        else:
            took = c.ended(sent, 2.0)
        c.written(1)
        return "ended %.2f s after SIGTERM during a list command held at one of its yields%s" % (
            took, ", let go once the signal was taken" if let_go else " to the end")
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


def has_keys(wid):
    """The window holds the keyboard: a key typed now is its own. A window is
    drawn a moment before it takes the keyboard."""
    focus = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout.strip()
    return wid is not None and focus.isdigit() and int(focus) == wid


def box_has_keys(main):
    """A box of the program is up and holds the keyboard."""
    return has_keys(box_window(main))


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
DEST_DIALOG = "Choisir un dossier de destination :"


def copying(pid, folder):
    """The bytes of the file the program is making in that folder, named or
    not (an unnamed file shows as "folder/#inode (deleted)"), or None."""
    fds = "/proc/%d/fd" % pid
    for n in os.listdir(fds):
        try:
            if os.readlink(os.path.join(fds, n)).startswith(folder + "/"):
                return os.stat(os.path.join(fds, n)).st_size
        except OSError:
            pass
    return None


def held_copy(c):
    """The copy of the selected row's big file, held at one of its yields
    (as a slow disk would hold it); its folder, and the bytes copied."""
    p = c.prog
    p.wait_idle(60)
    dest = os.path.join(os.path.dirname(c.items), "dest")
    os.makedirs(dest)
    p.click(*SECOND_ROW)  # the file; the first row is its folder
    p.click(*FILE_MENU)
    live.wait_for(lambda: box_window(p.wid), 10, "the File menu")  # a window titled as the main one
    p.click(*COPY_SELECTED)
    live.wait_for(lambda: has_keys(live.window_titled(DEST_DIALOG)), 10, "the folder dialog to take the keyboard")
    p.xdotool("type", "--delay", 20, dest)
    c.hold.held_after(p, "main", lambda: p.xdotool("key", "Return"))
    # Held at the first yield after the folder is chosen: on to the copy's.
    while copying(p.proc.pid, dest) is None:
        c.hold.step(p, lambda: False)
    c.still_held("main")
    return dest, copying(p.proc.pid, dest)


def nothing_left(dest):
    """Nothing of the copy is left, under its name or the hidden one it is
    made under, where no one would see it."""
    left = os.listdir(dest)
    if left:
        live.fail("a part of the copy is left: %r" % left)


def copy_under_way(c):
    """The signal comes while the copy is held: the program ends by its
    grace, taking back the copy."""
    dest, done = held_copy(c)
    took = c.ended(c.term(), 2.0)
    nothing_left(dest)
    c.written(1)
    return "ended %.2f s after SIGTERM during a copy held at %d of %d MB, nothing partial left" % (
        took, done >> 20, COPY_SIZE >> 20)


def copy_twice(c):
    """A second signal during a copy ends the program at once, and takes the
    unfinished copy back first."""
    dest, done = held_copy(c)
    took, _ = c.term_twice("main", 0.5)
    nothing_left(dest)
    c.written(0)
    return "ended %.2f s after the second SIGTERM during a copy held at %d of %d MB, nothing partial left" % (
        took, done >> 20, COPY_SIZE >> 20)


CASES = {
    # Enough files for a pass of several slices.
    "apply": (30000, during_apply(signal.SIGTERM)),
    "interrupt": (30000, during_apply(signal.SIGINT)),
    "ignored": (1, ignored),
    "stderr_gone": (2000, stderr_gone),
    "copy_twice": (0, copy_twice),
    "adding": (20000, during_adding),
    "box": (30000, box_up),
    "twice": (30000, twice),
    "copy_list": (60000, list_command(COPY_LIST, None, let_go=False)),
    "remove_rows": (20000, list_command(REMOVE_ROWS, select_rows, let_go=True)),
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
                 sys.argv[2] == "stderr_gone", (signal.SIGHUP, signal.SIGINT) if sys.argv[2] == "ignored" else (),
                 "worker" if sys.argv[2] == "adding" else None)
        print("%s: %s" % (sys.argv[2], case(c)))
    finally:
        if c:
            c.prog.kill()
            if c.disk:
                c.disk.unmount()
        live.e2e.remove_tree(work)


if __name__ == "__main__":
    live.e2e.run_case(main)
