"""What the tests of the built program on an X display share: a private home
with its own data and preferences folders, the program started as a user
starts it, its main window found, clicks and typing through XTest (xdotool),
the close message a window manager sends, and waits on the program's own
processor time (it is idle once that stops growing)."""
import contextlib
import ctypes
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import e2e  # noqa: E402

fail = e2e.fail
wait_for = e2e.wait_for
Writes = e2e.Writes

# A time the program promises, as a test allows it: the machine may be loaded
# (CI builds and tests beside it); the exact figures are the benchmarks'.
LOAD_ROOM = 3


# The exit code of a case that could not reach its moment on this machine.
SKIPPED = 77


def skip(why):
    """The case cannot reach its moment here: said, and counted as skipped."""
    print("skipped: " + why)
    sys.exit(SKIPPED)


def allowed(promised):
    return promised * LOAD_ROOM


# The main window at the size its controls are laid out for.
WINDOW = (40, 60, 820, 584)


@contextlib.contextmanager
def work_folder(prefix):
    """A folder of the test's own, removed with all it holds at the end."""
    work = e2e.new_folder(prefix)
    try:
        yield work
    finally:
        e2e.remove_tree(work)


class Sandbox:
    """A private home, its preferences file holding the given lines beside
    those that keep the start-up quiet."""

    def __init__(self, work, prefs_lines=()):
        home = os.path.join(work, "home")
        self.env = dict(os.environ)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, ".local/share"),
                        XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_RUNTIME_DIR=os.path.join(work, "run"))
        os.makedirs(self.env["XDG_CONFIG_HOME"])
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.data = os.path.join(self.env["XDG_DATA_HOME"], "fr.Vesmark.Rebaptor Datas")
        os.makedirs(self.data)
        self.prefs = os.path.join(self.data, "Rebaptor Prefs.txt")
        lines = ["Date Launch :@: " + time.strftime("%Y-%m-%d %H:%M:%S"), "Deja Envoye Don 03 :@: True",
                 "Auto Check Update :@: False", "Fenetre WinMain :@: %d,%d,%d,%d" % WINDOW]
        with open(self.prefs, "w", encoding="utf-8") as f:
            f.write("\n".join(lines + list(prefs_lines)) + "\n")
        self.writes = Writes(self.data, "Rebaptor Prefs.txt")

    def pref(self, key):
        """A value of the preferences file, or None."""
        with open(self.prefs, encoding="utf-8") as f:
            for line in f.read().split("\n"):
                if line.startswith(key + " :@: "):
                    return line[len(key) + 5:]
        return None


def send_close(wid, what):
    """The close message a window manager sends to the window `what` names."""
    dpy = e2e.open_display("the close of " + what)
    try:
        e2e.close_window(dpy, wid, what)
    finally:
        e2e.x11.XCloseDisplay(dpy)


def window_titled(title):
    """The id of a shown window of that title, or None."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) "%s": .* (\d+)x(\d+)\+' % re.escape(title), line)
        if m and int(m.group(2)) > 1:
            return int(m.group(1), 16)
    return None


class Bells:
    """Counts the rings of the display's bell, whoever rings it (the X
    keyboard extension's bell notices)."""

    def __init__(self):
        x11 = e2e.x11
        self.dpy = e2e.open_display("the bell's rings")
        op, base, err, major, minor = (ctypes.c_int() for _ in range(5))
        major.value, minor.value = 1, 0
        if not x11.XkbQueryExtension(self.dpy, ctypes.byref(op), ctypes.byref(base), ctypes.byref(err),
                                     ctypes.byref(major), ctypes.byref(minor)):
            fail("the display has no keyboard extension to hear the bell by")
        self.base = base.value
        use_core_kbd, bell_notify = 0x100, 1 << 8
        x11.XkbSelectEvents(self.dpy, use_core_kbd, bell_notify, bell_notify)
        x11.XSync(self.dpy, 0)
        self.count = 0

    def rung(self):
        """The rings heard so far: those the server had taken when asked,
        a round trip making sure none is still on its way."""
        e2e.x11.XSync(self.dpy, 0)
        event = (ctypes.c_long * 24)()
        while e2e.x11.XPending(self.dpy):
            e2e.x11.XNextEvent(self.dpy, event)
            if ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0] == self.base:
                self.count += 1
        return self.count


class Program:
    def __init__(self, program, sandbox, args=(), stderr=None, ignored=()):
        def signals():
            # As a terminal starts it, whatever this test was started with;
            # those asked stay ignored, as nohup or a script's "&" leave them.
            for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
                signal.signal(sig, signal.SIG_IGN if sig in ignored else signal.SIG_DFL)
        self.proc = subprocess.Popen([program] + list(args), env=sandbox.env, stderr=stderr, preexec_fn=signals)
        self.wid, self.x, self.y, _, _ = wait_for(lambda: e2e.main_window(WINDOW[2]), 60, "the main window")

    def wait_idle(self, seconds, quiet=1.5):
        """Until the program has used no processor time for `quiet` seconds."""
        e2e.wait_idle(self.proc, seconds, quiet)

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], check=True)

    def click(self, left, top):
        """A click at a point of the main window."""
        self.xdotool("mousemove", "--sync", self.x + left, self.y + top)
        self.xdotool("click", 1)

    def close(self, seconds=60):
        """The window manager's close message; the exit code."""
        send_close(self.wid, "the main window")
        return self.proc.wait(timeout=seconds)

    def quit(self):
        """Closed as a window manager closes it: it must end well."""
        rc = self.close()
        if rc != 0:
            fail("the program ended with %d" % rc)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


Hold = e2e.Hold
