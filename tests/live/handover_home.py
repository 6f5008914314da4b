#!/usr/bin/env python3
"""Without a runtime folder, the built program hands later launches' items
over through a folder of the user's own under the home. A `.cache` that the
user's own group may write (umask 002, where each user has a private group)
is still the user's alone: a later launch hands its item over and ends. An
own folder once opened to others, where another user left a listening socket
or holds a lock at the hand-over's names, a `.cache` that another user's group
may write, or another user's folder or link in the hand-over folder's place,
never stops the program from starting, nor holds it with no window; each
launch then says once on stderr why it hands nothing over.

    xvfb-run -a -s '-screen 0 1920x1080x24' python3 handover_home.py PROGRAM CASE

CASE: group_cache, stranger_socket, stranger_lock, stranger_group_cache,
stranger_folder or stranger_link.
"""
import fcntl
import os
import signal
import socket
import subprocess
import sys

import live

STRANGER = 65534


def as_stranger(folder, act):
    """act() in a child process of another user, working in folder; returns
    its pid once act has done its part. The child reaches the folder from
    its current folder, since the folders above it are closed to it."""
    ready_r, ready_w = os.pipe()
    pid = os.fork()
    if pid == 0:
        try:
            os.close(ready_r)
            os.chdir(folder)
            os.setgroups([])
            os.setgid(STRANGER)
            os.setuid(STRANGER)
            held = act()
            os.write(ready_w, b"1")
            while held is not None:
                signal.pause()
        finally:
            os._exit(1)
    os.close(ready_w)
    if os.read(ready_r, 1) != b"1":
        live.fail("the other user's process could not do its part")
    os.close(ready_r)
    return pid


def shown_main_windows():
    """How many main windows (title "Rebaptor") are shown."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    count = 0
    for line in out.splitlines():
        parts = line.split()
        if len(parts) > 1 and parts[0].startswith("0x") and parts[1] == '"Rebaptor":':
            info = subprocess.run(["xwininfo", "-id", parts[0]], capture_output=True, text=True).stdout
            count += "IsViewable" in info
    return count


def listening_socket():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind("instance.sock")
    s.listen(4)
    return s


def held_lock():
    fd = os.open("instance.sock.lock", os.O_RDWR | os.O_CREAT, 0o644)
    fcntl.flock(fd, fcntl.LOCK_EX)
    return fd


def stranger_folder(path):
    os.mkdir(path, 0o700)
    os.chown(path, STRANGER, STRANGER)
    return path


# The line a launch without the hand-over says once.
HANDOVER_OFF = "Rebaptor : aucune transmission entre lancements"


def said_why(name, stderr_path, why):
    """The launch's stderr holds the line once, naming why."""
    with open(stderr_path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    lines = [line for line in text.splitlines() if line.startswith(HANDOVER_OFF)]
    if len(lines) != 1 or why not in lines[0]:
        live.fail("%s should say once why it hands nothing over (%r); its stderr: %r" % (name, why, text))


def main():
    if os.geteuid() != 0:
        print("needs root to act as another user")
        sys.exit(77)
    program, case = os.path.abspath(sys.argv[1]), sys.argv[2]
    # The hand-over's socket fits under the home, whatever the temporary folder.
    work = live.e2e.work_folder_with_room("rebaptor-handover-")
    stranger = None
    launches = []
    try:
        box = live.Sandbox(work)
        live.e2e.remove_tree(box.env.pop("XDG_RUNTIME_DIR"))
        cache = os.path.join(box.env["HOME"], ".cache")
        own = os.path.join(cache, "fr.Vesmark.Rebaptor")
        why = None  # the path the refusal names
        if case == "group_cache":
            os.makedirs(cache)
            os.chmod(cache, 0o775)  # the group is the user's own: root's
        elif case == "stranger_group_cache":
            os.makedirs(cache)
            os.chmod(cache, 0o775)
            os.chown(cache, 0, STRANGER)  # the group of another account
            why = cache
        elif case == "stranger_folder":
            os.makedirs(cache)
            why = stranger_folder(own)
        elif case == "stranger_link":
            os.makedirs(cache)
            os.symlink(stranger_folder(os.path.join(work, "theirs")), own)
            os.lchown(own, STRANGER, STRANGER)
            why = own
        else:
            os.makedirs(own)
            os.chmod(own, 0o777)  # once open to others
            stranger = as_stranger(own, listening_socket if case == "stranger_socket" else held_lock)
            why = os.path.join(own, "instance.sock" if case == "stranger_socket" else "instance.sock.lock")
        item = os.path.join(work, "item.txt")
        open(item, "wb").close()

        errs = [os.path.join(work, name) for name in ("first.err", "later.err")]
        with open(errs[0], "wb") as err:
            first = live.Program(program, box, stderr=err)
        launches.append(first)
        if first.proc.poll() is not None:
            live.fail("the program ended with %d: %r" % (first.proc.returncode, open(errs[0]).read()))
        with open(errs[1], "wb") as err:
            later = subprocess.Popen([program, item], env=box.env, stderr=err)
        launches.append(later)
        if case == "group_cache":
            try:
                rc = later.wait(timeout=live.allowed(10))
            except subprocess.TimeoutExpired:
                live.fail("a later launch started a program of its own")
            if rc != 0:
                live.fail("a later launch ended with %d: %r" % (rc, open(errs[1]).read()))
            with open(errs[0], encoding="utf-8", errors="replace") as f:
                if HANDOVER_OFF in f.read():
                    live.fail("the program said the hand-over is off")
            print("group cache: a later launch handed its item over")
        else:
            # No hand-over there: the later launch is a program of its own,
            # which starts too.
            live.wait_for(lambda: shown_main_windows() == 2 or later.poll() is not None,
                          live.allowed(20), "the later launch's window")
            if later.poll() is not None:
                live.fail("a later launch ended with %d: %r" % (later.returncode, open(errs[1]).read()))
            said_why("the program", errs[0], why)
            said_why("a later launch", errs[1], why)
            print("%s: the program and a later launch both started, each saying why" % case)
    finally:
        for p in launches:
            proc = getattr(p, "proc", p)
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        if stranger:
            os.kill(stranger, 9)
            os.waitpid(stranger, 0)
        live.e2e.remove_tree(work)


if __name__ == "__main__":
    live.e2e.run_case(main)
