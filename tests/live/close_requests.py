#!/usr/bin/env python3
"""The window manager's close request reaches the built program as a user
sends it with the close box: during an apply pass, at several moments; during
an adding run; during a list command; while a tool window keeps the rest
waiting. Each is answered at
once: a beep and the box that asks whether to stop (the pass waiting under
it), the quit when the run has just ended, or, where the program refuses, a
beep. After a run, the first close quits, the settings written once. No item is
lost on the way.

    xvfb-run -a -s '-screen 0 1920x1080x24' python3 close_requests.py PROGRAM CASE
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import live
from end_signals import COPY_LIST, TRAITER, box_shown

EXT_TABLE = (171, 501)  # "☰" beside "Ajout auto": the extension table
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


def close_at_once(prog, sandbox):
    """Idle: the first close quits, the settings written once."""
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


def with_program(folders, files, body):
    """The program started on a tree of `folders` x `files` empty files, with
    the options that rename them; `body` gets the tree, the sandbox, the program
    and a bell counter."""
    def run(work, program):
        items = os.path.join(work, "top", "items")
        tree(items, folders, files)
        box = live.Sandbox(work, PREFIX)
        prog = live.Program(program, box, [items])
        try:
            return body(items, box, prog, live.Bells())
        finally:
            prog.kill()
    return run


def go_on_then_quit(prog, box, got):
    """The box answered "Continuer": the run goes on; then the first close quits."""
    if got == "box":
        prog.xdotool("key", "Return")
        live.wait_for(lambda: not box_shown(prog.wid), 10, "the box to go")
        close_at_once(prog, box)


def during_apply(delay):
    def body(items, box, prog, bells):
        top = os.path.dirname(items)
        before = names(top)
        prog.wait_idle(300)
        prog.click(*TRAITER)
        time.sleep(delay)
        live.send_close(prog.wid)
        got = answered(prog, bells, 1.0)
        go_on_then_quit(prog, box, got)
        after = names(top)
        if len(after) != len(before):
            live.fail("%d items before, %d after" % (len(before), len(after)))
        # Every file renamed (its folder keeps its name: folders are no rows here).
        if any(not n.startswith(("P", "d")) for n in after):
            live.fail("the pass did not go on to its end after \"Continuer\"")
        return "closed %.1f s into the pass: %s" % (delay, got)
    return with_program(60, 1000, body)


def during_adding(items, box, prog, bells):
    time.sleep(0.3)
    live.send_close(prog.wid)
    got = answered(prog, bells, 1.0)
    go_on_then_quit(prog, box, got)
    return "closed during the adding run: %s" % got


def tool_window(items, box, prog, bells):
    """The extension table keeps the other windows waiting: a close of the main
    window is refused with a beep, and so is one of the table's own close box."""
    prog.wait_idle(60)
    prog.click(*EXT_TABLE)
    table = live.wait_for(lambda: live.window_titled("Extensions"), 10, "the extension table")
    for who, wid in (("the main window", prog.wid), ("the extension table", table)):
        seen = bells.rung()
        live.send_close(wid)
        live.wait_for(lambda: bells.rung() > seen, live.allowed(1.0), "a beep for the close of " + who)
        if prog.proc.poll() is not None:
            live.fail("the program quit with the extension table open")
    if not live.window_titled("Extensions"):
        live.fail("the extension table closed through its close box")
    return "both closes refused with a beep"


def list_command(items, box, prog, bells):
    """The list copied to the clipboard takes clicks only at its end: the close
    waits for it, then quits."""
    prog.wait_idle(300)
    prog.click(*COPY_LIST)
    time.sleep(0.05)
    live.send_close(prog.wid)
    got = answered(prog, bells, 2.0)
    if got == "box":
        live.fail("a box came for a close during a list command")
    return "closed during a list command: %s" % got


CASES = {
    "apply_early": during_apply(0.2),
    "apply_mid": during_apply(0.6),
    "apply_late": during_apply(1.2),
    "adding": with_program(100, 2000, during_adding),
    "tool_window": with_program(1, 3, tool_window),
    "list_command": with_program(60, 1000, list_command),
}


def main():
    program = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="rebaptor-close-")
    try:
        print("%s: %s" % (sys.argv[2], CASES[sys.argv[2]](work, program)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
