#!/usr/bin/env python3
"""The window manager's close request reaches the built program as a user
sends it with the close box: during an apply pass, at several moments; during
an adding run; during a command on the whole list or on the selected rows;
during a cleaning run; while each tool window keeps the rest waiting, and to
the tool windows themselves. Each is answered at once: a beep and the box that
asks whether to stop (the pass waiting under it), the quit when the run has
just ended, or, where the program refuses, a beep. After a run, the first close
quits, the settings written once. No item is lost on the way.

    xvfb-run -a -s '-screen 0 1920x1080x24' python3 close_requests.py PROGRAM CASE
"""
import os
import subprocess
import sys
import time
import types

import live
from end_signals import (CLEANING_HEIGHT, COPY_LIST, FIRST_ROW, REMOVE_ROWS, TRAITER, box_has_keys, box_shown,
                         cleaning_window, select_rows)

EXT_TABLE = (171, 501)  # "☰" beside "Ajout auto": the extension table
DATE_PICKER = (771, 339)  # beside "Date et heure"
HELP_MENU, ABOUT = (193, 8), (268, 53)
CLEANING_GO = (340, 350)  # the cleaning window's "Traiter", from its form's origin
PREFIX = ["Prefixer :@: True", "EdField Prefix :@: P:::::_", "Reset Liste :@: 0", "Reset Reglages :@: 0",
          "Contenu Dossiers :@: True"]


def tree(items, folders, files):
    for d in range(folders):
        p = os.path.join(items, "d%02d" % d)
        os.makedirs(p)
        for i in range(files):
            open(os.path.join(p, "f%04d" % i), "wb").close()


def names(top):
    return sorted(n for _, dirs, files in os.walk(top) for n in dirs + files)


def answered(prog, bells, within):
    """What the close request brought within the time promised: "box" (with its
    beep) or "quit"."""
    end = time.time() + live.allowed(within)
    while time.time() < end:
        if prog.proc.poll() is not None:
            return "quit"
        if box_shown(prog.wid):
            if not bells.rung():
                live.fail("the box came with no beep")
            return "box"
        time.sleep(0.05)
    live.fail("nothing answered the close within %.1f s (no box, no quit; %d beeps)" %
              (live.allowed(within), bells.rung()))


def close_at_once(prog, sandbox, idle=True):
    """Idle (or, asked, the moment a run has ended): the first close quits,
    the settings written once."""
    if idle:
        prog.wait_idle(300)
    before = sandbox.writes.read()
    try:
        rc = prog.close(live.allowed(1.0))
    except subprocess.TimeoutExpired:
        live.fail("the first close after the run did not quit")
    if rc != 0:
        live.fail("ended with %d" % rc)
    if sandbox.writes.read() != before + 1:
        live.fail("the preferences file was written %d times, not once" % (sandbox.writes.read() - before))


def shown(wid):
    """The window is on screen (a hidden one keeps its place in the tree)."""
    info = subprocess.run(["xwininfo", "-id", hex(wid)], capture_output=True, text=True).stdout
    return "IsViewable" in info


def with_program(folders, files, body, prefs=lambda items: [], opened=True, hold_at_start=None):
    """The program started on a tree of `folders` x `files` empty files, with
    the options that rename them and `prefs` of the tree; unless `opened` is
    false, the tree is opened with it. `body` gets the tree, the sandbox, the
    program and a bell counter."""
    def run(work, program):
        items = os.path.join(work, "top", "items")
        tree(items, folders, files)
        box = live.Sandbox(work, PREFIX + prefs(items))
        hold = live.Hold(work, box.env)
        if hold_at_start:
            hold.ask(hold_at_start)
        prog = live.Program(program, box, [items] if opened else [])
        try:
            return body(items, box, prog, live.Bells(), hold)
        finally:
            prog.kill()
    return run


def go_on_then_quit(prog, box):
    """The box answered "Continuer": the run goes on; then the first close quits."""
    live.wait_for(lambda: box_has_keys(prog.wid), 10, "the box to take the keyboard")
    prog.xdotool("key", "Return")
    live.wait_for(lambda: not box_shown(prog.wid), 10, "the box to go")
    close_at_once(prog, box)


def renamed(items):
    """How many files of the tree carry the prefix the pass gives them (the
    folder opened is a row too: it may have its new name)."""
    return sum(n.startswith("P") for _, _, files in os.walk(os.path.dirname(items)) for n in files)


def held_in_pass(items, prog, hold, moment):
    """The pass held before one of its slices, at the moment asked: after its
    first slice ("early"), once half the files are renamed ("mid"), or before
    its last slice ("late"). The files renamed then, and the slices run."""
    total = FOLDERS * FILES
    hold.held_after(prog, "slice", lambda: prog.click(*TRAITER))
    done, slices, last = 0, 0, 0
    while True:
        stepped = hold.step(prog, lambda: renamed(items) == total)
        now = renamed(items)
        if not stepped:
            live.skip("the pass ended within one slice, before it was %s; a slice renamed %d files" % (moment, now - done))
        done, last, slices = now, now - done, slices + 1
        if moment == "early" or (moment == "mid" and done * 2 >= total) or (moment == "late" and total - done <= last):
            break
    if not 0 < done < total:
        live.fail("held with %d of %d files renamed" % (done, total))
    return done, slices


def during_apply(moment):
    def body(items, box, prog, bells, hold):
        top = os.path.dirname(items)
        before = names(top)
        prog.wait_idle(300)
        done, slices = held_in_pass(items, prog, hold, moment)
        live.send_close(prog.wid, "the main window during the pass")
        got = answered(prog, bells, 1.0)
        if got != "box":
            live.fail("the close during the pass quit the program (%d of %d renamed)" % (done, FOLDERS * FILES))
        if renamed(items) != done:
            live.fail("the pass went on under the box")
        hold.let_go()
        go_on_then_quit(prog, box)
        after = names(top)
        if len(after) != len(before):
            live.fail("%d items before, %d after" % (len(before), len(after)))
        # Every file renamed (its folder keeps its name: folders are no rows here).
        if any(not n.startswith(("P", "d")) for n in after):
            live.fail("the pass did not go on to its end after \"Continuer\"")
        return "closed after %d slices, %d of %d files renamed: %s" % (slices, done, FOLDERS * FILES, got)
    return with_program(FOLDERS, FILES, body)


def just_ended(items, box, prog, bells, hold):
    """The pass let on slice by slice to its end: a close sent the moment its
    last files are renamed, with no wait, is the first close after the run,
    and quits."""
    prog.wait_idle(300)
    total = FOLDERS * FILES
    hold.held_after(prog, "slice", lambda: prog.click(*TRAITER))
    slices = 0
    while hold.step(prog, lambda: renamed(items) == total):
        slices += 1
    close_at_once(prog, box, idle=False)
    return "closed as the pass ended, after %d slices: quit" % (slices + 1)


FOLDERS, FILES = 60, 1000


def during_adding(items, box, prog, bells, hold):
    """The adding run of the tree opened with the program, held in its worker:
    the close brings the box; "Continuer" lets the run end, then the first
    close quits."""
    hold.wait_held(prog, "worker")
    live.send_close(prog.wid, "the main window during the adding run")
    got = answered(prog, bells, 1.0)
    if got != "box":
        live.fail("the close during the adding run quit the program")
    hold.let_go()
    go_on_then_quit(prog, box)
    return "closed during the adding run, held in its worker: %s" % got


def refused(bells, prog, wid, who):
    """A close of the window gets a beep, and the program goes on."""
    seen = bells.rung()
    live.send_close(wid, who)
    live.wait_for(lambda: bells.rung() > seen, live.allowed(1.0), "a beep for the close of " + who)
    if prog.proc.poll() is not None:
        live.fail("the program quit on the close of " + who)


def tool_window(opener, title):
    """The tool window keeps the other windows waiting: a close of the main
    window is refused with a beep, and so is one of the tool window's own close
    box."""
    def body(items, box, prog, bells, hold):
        prog.wait_idle(60)
        opener(prog)
        tool = live.wait_for(lambda: live.window_titled(title), 10, title)
        refused(bells, prog, prog.wid, "the main window")
        refused(bells, prog, tool, title)
        if not live.window_titled(title):
            live.fail("%s closed through its close box" % title)
        return "both closes refused with a beep"
    return with_program(1, 3, body)


def menu_item(menu, item):
    def open_it(prog):
        before = set(live.e2e.windows())
        prog.click(*menu)
        live.wait_for(lambda: set(live.e2e.windows()) - before, 10, "the menu to open")
        prog.click(*item)
    return open_it


def shortcut(keys):
    def open_it(prog):
        prog.click(*FIRST_ROW)  # the main window takes the keys
        prog.xdotool("key", keys)
    return open_it


def folder_view(items, box, prog, bells, hold):
    """The folder view settings window only hides through its close box; then
    the first close of the main window quits."""
    prog.wait_idle(60)
    view = live.wait_for(lambda: live.window_titled("Icônes fenêtres"), 10, "the folder view settings")
    live.wait_for(lambda: shown(view), 10, "the folder view settings shown")
    live.send_close(view, "the folder view settings")
    live.wait_for(lambda: not shown(view), live.allowed(1.0), "the folder view settings to hide")
    close_at_once(prog, box)
    return "the close box hid it; the first close of the main window quit"


def cleaning_run(items, box, prog, bells, hold):
    """A cleaning run keeps the program busy: a close of the main window, and
    one of the cleaning window, is refused with a beep, both while the run is
    held in its worker. Once the run is over the cleaning window closes
    through its close box, and the first close of the main window quits."""
    prog.wait_idle(60)
    left, top = live.wait_for(cleaning_window, 30, "the cleaning window")
    cleaning = live.window_titled("Nettoyer dossiers")

    def start():
        prog.xdotool("mousemove", "--sync", left + CLEANING_GO[0], top + CLEANING_GO[1])
        prog.xdotool("click", 1)
    hold.held_after(prog, "worker", start)
    refused(bells, prog, prog.wid, "the main window")
    refused(bells, prog, cleaning, "the cleaning window")
    if not live.window_titled("Nettoyer dossiers"):
        live.fail("the cleaning window closed during its run")
    if not hold.still_held("worker"):
        live.fail("the cleaning run was no longer held when the closes came")
    hold.let_go()
    prog.wait_idle(300)
    live.send_close(cleaning, "the cleaning window once idle")
    live.wait_for(lambda: not live.window_titled("Nettoyer dossiers"), live.allowed(1.0),
                  "the cleaning window to close once idle")
    close_at_once(prog, box)
    return "both closes refused with a beep while the run was held; after it, each window closed at once"


def cleaning_prefs(items):
    # The cleaning window shown where the clicks expect it, set on the tree,
    # asking nothing.
    return ["Aff F WinClDoss :@: True", "Fenetre WinClDoss :@: 900,100,420,%d" % CLEANING_HEIGHT,
            "Dossier a nettoyer :@: " + items, "WinCl Dde ConfSupp :@: False"]


def list_command(button, select=False):
    """A command on the list (the list copied to the clipboard, the selected
    rows removed) takes clicks only at its end: a close that comes while it is
    held at one of its yields waits, unanswered; once the command goes on to
    its end, the close quits."""
    def body(items, box, prog, bells, hold):
        prog.wait_idle(300)
        if select:
            select_rows(types.SimpleNamespace(prog=prog))
            prog.wait_idle(60)
        hold.held_after(prog, "main", lambda: prog.click(*button))
        live.send_close(prog.wid, "the main window during a list command")
        # Long enough for a close taken at once to show: the box or the quit
        # comes within milliseconds when nothing holds it back.
        waited = live.allowed(1.0)
        end = time.time() + waited
        while time.time() < end:
            if prog.proc.poll() is not None:
                live.fail("the close quit the program in the middle of the list command")
            if box_shown(prog.wid):
                live.fail("a box came for a close during a list command")
            time.sleep(0.05)
        if not hold.still_held("main"):
            live.fail("the list command was no longer held while the close waited")
        hold.let_go()
        got = answered(prog, bells, 2.0)
        if got == "box":
            live.fail("a box came for a close during a list command")
        return "closed while the list command was held: unanswered for %.1f s, then %s once it ended" % (waited, got)
    return with_program(60, 1000, body)


CASES = {
    "apply_early": during_apply("early"),
    "apply_mid": during_apply("mid"),
    "apply_late": during_apply("late"),
    "apply_ended": with_program(FOLDERS, FILES, just_ended),
    "adding": with_program(20, 1000, during_adding, hold_at_start="worker"),
    "extension_table": tool_window(lambda prog: prog.click(*EXT_TABLE), "Extensions"),
    "date_picker": tool_window(lambda prog: prog.click(*DATE_PICKER), "Choisir une date"),
    "preferences": tool_window(shortcut("ctrl+comma"), "Préférences"),
    "about": tool_window(menu_item(HELP_MENU, ABOUT), "À propos de Rebaptor"),
    "folder_view": with_program(1, 3, folder_view, lambda items: ["Aff F WinIcDoss :@: True"]),
    "cleaning_run": with_program(200, 1000, cleaning_run, cleaning_prefs, opened=False),
    "list_command": list_command(COPY_LIST),
    "remove_rows": list_command(REMOVE_ROWS, select=True),
}


def main():
    program = os.path.abspath(sys.argv[1])
    work = live.e2e.new_folder("rebaptor-close-")
    try:
        print("%s: %s" % (sys.argv[2], CASES[sys.argv[2]](work, program)))
    finally:
        live.e2e.remove_tree(work)


if __name__ == "__main__":
    live.e2e.run_case(main)
