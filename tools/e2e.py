#!/usr/bin/env python3
"""Runs the built program as a user does, on an X display (xvfb-run): a private
home with its own data and preferences folders, a preferences file that holds
rename options, two files and a folder named on the command line. The start
button is pressed by a synthetic click, the window is closed by the close
message a window manager sends. Then the items must be renamed on disk as the
options say, their contents whole, and the preferences file written once, with
its 64 lines.

    xvfb-run -a -s '-screen 0 1920x1080x24' python3 tools/e2e.py build/bin/Rebaptor
"""
import ctypes
import ctypes.util
import datetime
import os
import re
import subprocess
import sys
import tempfile
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)

x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 5
x11.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x11.XQueryKeymap.argtypes = [ctypes.c_void_p, ctypes.c_char * 32]
x11.XkbKeycodeToKeysym.restype = ctypes.c_ulong
x11.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]
x11.XKeysymToString.restype = ctypes.c_char_p
x11.XKeysymToString.argtypes = [ctypes.c_ulong]
x11.XGetErrorText.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
x11.XGetErrorDatabaseText.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p,
                                      ctypes.c_char_p, ctypes.c_int]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33


def fail(why):
    print("e2e: FAILED: " + why, file=sys.stderr)
    sys.exit(1)


class XErrorEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("display", ctypes.c_void_p), ("resourceid", ctypes.c_ulong),
                ("serial", ctypes.c_ulong), ("error_code", ctypes.c_ubyte), ("request_code", ctypes.c_ubyte),
                ("minor_code", ctypes.c_ubyte)]


# Xlib's own handler ends the process with no word of the test's; the errors
# are kept instead, for the step that made them to name. A request's error
# only comes back by the next round trip: x_errors syncs first.
X_ERRORS = []
ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(XErrorEvent))


@ErrorHandler
def kept_error(dpy, ev):
    X_ERRORS.append((dpy, ev.contents.error_code, ev.contents.request_code, ev.contents.resourceid))
    return 0


x11.XSetErrorHandler.argtypes = [ErrorHandler]
x11.XSetErrorHandler(kept_error)
BAD_WINDOW = 3


def x_error_words(dpy, error):
    _, code, request, resource = error
    name, req = ctypes.create_string_buffer(80), ctypes.create_string_buffer(80)
    x11.XGetErrorText(dpy, code, name, 80)
    x11.XGetErrorDatabaseText(dpy, b"XRequest", str(request).encode(), b"request %d" % request, req, 80)
    what = "%s in %s" % (name.value.decode().split(" (")[0], req.value.decode())
    if code == BAD_WINDOW:
        return "the window 0x%x is gone (%s)" % (resource, what)
    return "%s on 0x%x" % (what, resource)


def x_errors(dpy):
    """The errors of the requests made so far on dpy, in words; no longer
    kept."""
    x11.XSync(dpy, 0)
    mine = [e for e in X_ERRORS if e[0] == dpy]
    X_ERRORS[:] = [e for e in X_ERRORS if e[0] != dpy]
    return [x_error_words(dpy, e) for e in mine]


def x_checked(dpy, step):
    """Fails naming the step if a request of it on dpy was refused."""
    said = x_errors(dpy)
    if said:
        fail("%s: %s" % (step, "; ".join(said)))


def keys_down(dpy):
    """The keys the display holds down, by name and keycode."""
    keys = (ctypes.c_char * 32)()
    x11.XQueryKeymap(dpy, keys)
    down = []
    for code in range(8, 256):
        if keys.raw[code // 8] >> (code % 8) & 1:
            name = x11.XKeysymToString(x11.XkbKeycodeToKeysym(dpy, code, 0, 0))
            down.append("%s (%d)" % (name.decode() if name else "no keysym", code))
    return down


def open_display(step):
    """A connection to the display. As its last client goes the server resets,
    refusing connections for a moment."""
    end = time.time() + 10
    while True:
        dpy = x11.XOpenDisplay(None)
        if dpy:
            return dpy
        if time.time() > end:
            fail("%s: no X display" % step)
        time.sleep(0.1)


def display_left_clean(step, dpy):
    """No key is left down on the display (the server would repeat it into
    the windows that come after), and no X error of this process is left
    unread."""
    down = keys_down(dpy)
    unread = x_errors(dpy) + [x_error_words(dpy, e) for e in X_ERRORS]
    if down:
        fail("%s: a key is still down on the display: %s" % (step, ", ".join(down)))
    if unread:
        fail("%s: X errors no step looked at: %s" % (step, "; ".join(unread)))


def run_case(case, name=None):
    """Runs a case on the display, which it must leave clean. Should the case
    fail, the keys still down are told too: a held key may be why."""
    name = name or " ".join([os.path.basename(sys.argv[0])] + sys.argv[2:])
    # Held through the case: a reset, once the server's last client has
    # gone, would let go of the keys before they are looked at.
    dpy = open_display("the start of " + name)
    try:
        try:
            case()
        except BaseException:
            down = keys_down(dpy)
            if down:
                print("e2e: keys down on the display as %s failed: %s" % (name, ", ".join(down)), file=sys.stderr)
            raise
        display_left_clean("the end of " + name, dpy)
    finally:
        x11.XCloseDisplay(dpy)


def main_window(width=None):
    """The shown main window (title "Rebaptor"): id and absolute geometry.
    Given its width, a window of another width is passed over: a tool window
    shown at the start bears the program's name for a moment, before its own."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) "Rebaptor": .* (\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)', line)
        if not m:
            continue
        wid = int(m.group(1), 16)
        info = subprocess.run(["xwininfo", "-id", hex(wid)], capture_output=True, text=True).stdout
        if "IsViewable" not in info:
            continue
        geo = {k: int(re.search(k + r":\s+(-?\d+)", info).group(1))
               for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        if width is not None and geo["Width"] != width:
            continue
        return wid, geo["Absolute upper-left X"], geo["Absolute upper-left Y"], geo["Width"], geo["Height"]
    return None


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


def wait_for(pred, seconds, what):
    end = time.time() + seconds
    while time.time() < end:
        value = pred()
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def cpu_ticks(pid):
    """The processor time a process has used, in clock ticks."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wait_idle(proc, seconds, quiet=1.5):
    """Until the program has used no processor time for `quiet` seconds: its
    runs are over, the list and the preview drawn."""
    end = time.time() + seconds
    last, since = cpu_ticks(proc.pid), time.time()
    while time.time() < end:
        time.sleep(0.1)
        if proc.poll() is not None:
            fail("the program ended (%d) while the test waited for it to be idle" % proc.returncode)
        now = cpu_ticks(proc.pid)
        if now > last + 1:
            last, since = now, time.time()
        elif time.time() - since >= quiet:
            return
    fail("the program is still busy after %d s" % seconds)


class Writes:
    """Counts the times a file of a folder is written whole (finished write or
    replacing rename), through inotify."""

    def __init__(self, folder, name):
        self.name = name.encode()
        self.fd = libc.inotify_init1(os.O_NONBLOCK)
        libc.inotify_add_watch(self.fd, folder.encode(), 0x00000008 | 0x00000080)  # CLOSE_WRITE, MOVED_TO
        self.count = 0

    def read(self):
        while True:
            try:
                buf = os.read(self.fd, 65536)
            except BlockingIOError:
                return self.count
            pos = 0
            while pos < len(buf):
                _, _, _, length = ctypes.cast(buf[pos:pos + 16], ctypes.POINTER(ctypes.c_uint32 * 4)).contents
                name = buf[pos + 16:pos + 16 + length].rstrip(b"\0")
                if name == self.name:
                    self.count += 1
                pos += 16 + length


class Hold:
    """Holds a run of the program where it stands, as a slow disk would, until
    the test has acted on it (RB_TEST_HOLD): at a yield of a handler on the main
    thread ("main", where user input waits), at a worker's yield ("worker"), or
    before the next slice of a run a timer drives ("slice")."""

    def __init__(self, work, env):
        self.dir = os.path.join(work, "hold")
        os.makedirs(self.dir)
        env["RB_TEST_HOLD"] = self.dir
        self.count = 0  # the places the run was held at so far

    def _path(self, name):
        return os.path.join(self.dir, name)

    def ask(self, kind):
        """The next place of this kind holds the run."""
        with open(self._path("hold.tmp"), "w") as f:
            f.write(kind)
        os.rename(self._path("hold.tmp"), self._path("hold"))

    def held(self):
        """(count, kind) of the place the run is held at, or None."""
        try:
            with open(self._path("held")) as f:
                count, kind = f.read().split()
            return int(count), kind
        except (OSError, ValueError):
            return None

    @staticmethod
    def _process(prog):
        return getattr(prog, "proc", prog)  # a live test's Program, or the process

    def wait_held(self, prog, kind, seconds=60):
        """Until the run is held at the next such place (the program counts
        them); fails if the program ends first."""
        proc, count = self._process(prog), self.count + 1

        def reached():
            if proc.poll() is not None:
                fail("the program ended (%d) before its run was held at a %s place" % (proc.returncode, kind))
            return self.held() == (count, kind)
        wait_for(reached, seconds, "the run to be held at a %s place (%d)" % (kind, count))
        self.count = count

    def still_held(self, kind):
        """The run is still where the test last saw it held."""
        return self.held() == (self.count, kind)

    def held_after(self, prog, kind, act):
        """The run that act() starts, held at its first place of this kind."""
        self.ask(kind)
        act()
        self.wait_held(prog, kind)

    def step(self, prog, ended, seconds=60):
        """Lets the run on to its next such place: True once held there,
        False if `ended()` comes true first (the run is over)."""
        kind = self.held()[1]
        open(self._path("go"), "w").close()
        end = time.time() + seconds
        while time.time() < end:
            if self.held() == (self.count + 1, kind):
                self.count += 1
                return True
            if not os.path.exists(self._path("go")) and ended():
                return False
            if self._process(prog).poll() is not None:
                fail("the program ended while the test stepped its run")
            time.sleep(0.01)
        fail("the run was neither held again nor over %d s after a step" % seconds)

    def let_go(self):
        """The run goes on, held nowhere."""
        os.unlink(self._path("hold"))


# Below a work folder, the hand-over's socket under the home that
# user_session makes there; the program's socket path holds 106 bytes at
# most (the toolkit refuses one of 107, which the system's 108 with the
# closing NUL would still take).
HOME_SOCKET = "home/.cache/fr.Vesmark.Rebaptor/instance.sock"
SOCKET_PATH_MAX = 106


REMOVE_TREE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "remove_tree.sh")


def tagged(prefix):
    """A folder's prefix, named for the CI step that runs the tests, which
    looks for what they leave where other users reach."""
    step = os.environ.get("RB_STEP_TAG", "")[:8]
    return "rb-%s-%s" % (step, prefix) if step else prefix


def new_folder(prefix, place=None):
    """A new folder of the test's own, for remove_tree at its end, and
    removed by a watcher once this process is gone, however it ends."""
    work = tempfile.mkdtemp(prefix=tagged(prefix), dir=place)
    if subprocess.run(["bash", REMOVE_TREE, "--after", str(os.getpid()), work]).returncode != 0:
        os.rmdir(work)
        fail("no watcher could start for " + work)
    return work


def remove_tree(path):
    """Removes a folder the test made as the tests' own clean-up does, never
    through a link nor onto another file system; what stays fails the test."""
    r = subprocess.run(["bash", REMOVE_TREE, path], stderr=subprocess.PIPE, text=True, errors="replace")
    if r.returncode != 0:
        fail("the test's folder could not be removed:\n" + r.stderr)


def work_folder_with_room(prefix, uids=()):
    """A new work folder whose path leaves room for the hand-over's socket
    under its home, where each of these other users can pass: in the
    temporary folder, else in /tmp, /var/tmp or /dev/shm (a temporary folder
    may be long, or private)."""
    for place in (tempfile.gettempdir(), "/tmp", "/var/tmp", "/dev/shm"):
        if len("%s/%sXXXXXXXX/%s" % (place, tagged(prefix), HOME_SOCKET)) > SOCKET_PATH_MAX:
            continue
        if all(subprocess.run(["setpriv", "--reuid=%d" % uid, "--regid=%d" % uid, "--clear-groups",
                               "test", "-x", place]).returncode == 0 for uid in uids):
            return new_folder(prefix, place)
    fail("no folder of this machine leaves room for a socket's path%s" % (" and is reached by other users"
                                                                          if uids else ""))


def user_session(work, options):
    """A private home with its own data and preferences folders, whose
    preferences file holds these rename options and asks nothing at start:
    the environment, the data folder and the preferences file."""
    home = os.path.join(work, "home")
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, ".local/share"),
               XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_RUNTIME_DIR=os.path.join(work, "run"))
    os.makedirs(env["XDG_CONFIG_HOME"])
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    data = os.path.join(env["XDG_DATA_HOME"], "fr.Vesmark.Rebaptor Datas")
    os.makedirs(data)
    prefs = os.path.join(data, "Rebaptor Prefs.txt")
    today = datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")
    with open(prefs, "w", encoding="utf-8") as f:
        f.write("Date Launch :@: %s\nDeja Envoye Don 03 :@: True\nAuto Check Update :@: False\n"
                "Fenetre WinMain :@: 40,60,860,640\n%sReset Reglages :@: 0\n" % (today, options))
    return env, data, prefs


def press_traiter(x, y, w, h):
    """Clicks "Traiter" of the main window at x, y, w x h; gives the display."""
    dpy = open_display("the click on \"Traiter\"")
    # "Traiter" keeps its distance to the window's right and bottom edges:
    # 20 pixels each, 120 x 20.
    bx, by = x + w - 20 - 60, y + h - 20 - 10
    xtst.XTestFakeMotionEvent(dpy, -1, bx, by, 0)
    x11.XFlush(dpy)
    time.sleep(0.2)
    xtst.XTestFakeButtonEvent(dpy, 1, 1, 0)
    xtst.XTestFakeButtonEvent(dpy, 1, 0, 0)
    x11.XFlush(dpy)
    return dpy


def close_window(dpy, wid, what):
    """The close message a window manager sends to the window `what` names."""
    ev = XEvent()
    ev.xclient.type = CLIENT_MESSAGE
    ev.xclient.window = wid
    ev.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    ev.xclient.format = 32
    ev.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    ev.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(dpy, wid, 0, 0, ctypes.byref(ev))
    x_checked(dpy, "the close of " + what)


def main():
    program = os.path.abspath(sys.argv[1])
    work = new_folder("rebaptor-e2e-")
    try:
        env, data, prefs = user_session(work, "Casse Nom :@: 1\nCasse Ext :@: 1\n")

        items = os.path.join(work, "items")
        os.makedirs(os.path.join(items, "Mon DOSSIER"))
        contents = {"Photo ÉTÉ.JPG": b"\xff\xd8 a picture", "NOTES.Txt": "des notes\n".encode()}
        for name, content in contents.items():
            with open(os.path.join(items, name), "wb") as f:
                f.write(content)
        with open(os.path.join(items, "Mon DOSSIER", "Dedans.TXT"), "wb") as f:
            f.write(b"inside")

        writes = Writes(data, "Rebaptor Prefs.txt")
        proc = subprocess.Popen([program] + [os.path.join(items, n) for n in
                                             ("Photo ÉTÉ.JPG", "NOTES.Txt", "Mon DOSSIER")], env=env)
        try:
            wid, x, y, w, h = wait_for(main_window, 30, "the main window")
            wait_idle(proc, 120)  # the items opened with the program join the list

            dpy = press_traiter(x, y, w, h)

            renamed = ["photo été.jpg", "notes.txt", "mon dossier"]
            wait_for(lambda: all(os.path.lexists(os.path.join(items, n)) for n in renamed), 30,
                     "the items renamed: " + ", ".join(renamed))
            wait_idle(proc, 120)  # the pass ends
            if writes.read() != 0:
                fail("the preferences file was written before the quit")

            close_window(dpy, wid, "the main window")
            rc = proc.wait(timeout=30)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        if rc != 0:
            fail("the program ended with %d" % rc)

        listed = sorted(os.listdir(items))
        if listed != sorted(renamed):
            fail("items on disk: %r" % listed)
        for name, content in (("photo été.jpg", contents["Photo ÉTÉ.JPG"]), ("notes.txt", contents["NOTES.Txt"]),
                              ("mon dossier/Dedans.TXT", b"inside")):
            with open(os.path.join(items, name), "rb") as f:
                if f.read() != content:
                    fail("the content of %s changed" % name)
        if writes.read() != 1:
            fail("the preferences file was written %d times" % writes.count)
        with open(prefs, encoding="utf-8") as f:
            lines = f.read().split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        if len(lines) != 64:
            fail("the preferences file holds %d lines" % len(lines))
        for line in ("Casse Nom :@: 1", "Casse Ext :@: 1", "Aff F WinClDoss :@: False"):
            if line not in lines:
                fail("the preferences file lacks %r" % line)
        print("e2e: items renamed as the options say, contents whole, preferences written once (64 lines)")
    finally:
        remove_tree(work)


if __name__ == "__main__":
    run_case(main)
