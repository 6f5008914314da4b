#pragma once
#include "platform/files/FileItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class AppWindow;

// The program's one application object. The program derives its own from it
// and handles the Event_ operations.
//
// Items opened with the program (command-line paths, or those a second launch
// hands over through a local socket) are held until StartupDone(), then
// delivered one per document event from the event loop.
class ApplicationObject {
public:
    ApplicationObject();
    virtual ~ApplicationObject();
    ApplicationObject(const ApplicationObject&) = delete;
    ApplicationObject& operator=(const ApplicationObject&) = delete;

    static ApplicationObject* Instance();

    virtual void Event_Opening() {}
    // True when the program takes the item; false when it refuses it.
    virtual bool Event_DocumentOpened(const FileItem& item) {
        (void)item;
        return true;
    }
    // Runs before any menu of a menu bar opens and before one of its
    // shortcuts is dispatched.
    virtual void Event_MenuBarSelected() {}
    // The system's SIGTERM or SIGHUP, a SIGINT (Ctrl+C in a terminal), or the
    // end of the desktop session: the first of them only. A second signal
    // ends the process at once, once what an unfinished task made is taken
    // back (UndoAtEnd). A signal ignored by who started the program stays
    // ignored. It may
    // come at a yield point or inside a box. By default a quit, from the event
    // loop only.
    virtual void Event_EndSignal();

    // True when called from the event loop itself: no handler runs beneath
    // (no yield point, no box or other nested loop).
    static bool AtEventLoopTop();
    // True inside a main-thread yield point, a handler running beneath.
    static bool InYield();
    // Ends the process now with the code, unwinding nothing: no window is
    // destroyed under a handler still running.
    [[noreturn]] static void EndNow(int code);

    // Before the QApplication exists: asks Qt for X11 when both a Wayland and
    // an X display exist, so that windows can be placed.
    static void PreferX11();

    // Start-up: hands the command line's items to a running instance and
    // returns false (the caller then exits with ExitCode()), or becomes the
    // running instance, raises the opening event, runs lateStart and returns
    // true; the caller then runs the event loop. A running instance that does
    // not take the items makes the launch say so and return false with an
    // exit code of 1.
    bool Start(int argc, char** argv, const std::function<void()>& lateStart);
    int ExitCode() const { return exitCode_; }
    // Items held so far are delivered from now on.
    void StartupDone();
    bool IsStartupDone() const { return startupDone_; }
    // Queues items as if opened with the program (absolute native paths).
    void OpenDocuments(const QList<QByteArray>& paths);

    // The absolute native paths named on a command line (after Qt took its own
    // options): relative paths against the current folder, "file://" URLs
    // decoded; options (beginning with "-") skipped.
    static QList<QByteArray> DocumentPaths(int argc, char** argv);
    // The local socket's name: in the user's runtime folder when there is
    // one, else in a folder of the user's own (0700) under the home; empty
    // when neither can be had, or another user holds the socket's or the
    // lock's name in both. Tests may set another.
    static QString InstanceKey();
    static void SetInstanceKey(const QString& key);
    // The items a running instance did not take: those refused because it was
    // busy, and those no item can have (a name too long, or cut inside a
    // character).
    struct Refusals {
        qint64 busy = 0;
        qint64 unnamed = 0;
        qint64 Count() const { return busy + unnamed; }
    };
    // Sends paths to the running instance; true once it has taken them all.
    // answered tells whether a running instance was there at all, refused
    // what it did not take.
    static bool HandOver(const QList<QByteArray>& paths, bool* answered = nullptr,
                         Refusals* refused = nullptr);
    // One hand-over as received so far: its payload's byte count (64 bits)
    // then the paths as a data stream. Incomplete until it is all there;
    // refused when too long or not a list of byte strings.
    struct HandOverFrame {
        enum class State { Incomplete, Refused, Whole } state = State::Incomplete;
        QList<QByteArray> paths;
    };
    static QByteArray HandOverFrameBytes(const QList<QByteArray>& paths);
    static HandOverFrame ReadHandOverFrame(const QByteArray& received);
    // Listens for later launches; false when another instance already does.
    bool Listen();

    void SetVersion(const QString& version); // "major.minor.bug"
    QString Version() const { return version_; }
    int MajorVersion() const;
    int MinorVersion() const;
    int BugVersion() const;

    // Open windows, front (last activated) to back.
    int WindowCount() const;
    AppWindow* Window(int index) const;

    // Asks every open window's close request with the quitting flag, front to
    // back, closing each that allows; the first refusal abandons the quit
    // (false). Once all have closed, no window is made any more and the event
    // loop ends.
    bool Quit();
    bool IsQuitting() const { return quitting_; }

private:
    struct Impl;
    void Deliver();
    // Raises the document event for each path, then tells refused what the
    // program did not take. One opening's items go together: another's wait
    // for them to be offered.
    void Offer(const QList<QByteArray>& paths, const std::function<void(const Refusals&)>& refused);
    void OfferWaiting();
    // From the start on, the end of the desktop session and the system's
    // SIGTERM, SIGHUP and SIGINT ask to quit like the quit item.
    void WatchSessionEnd();
    // The first end signal raises the event; later ones are not raised.
    void EndSignalled();
    std::unique_ptr<Impl> d_;
    QString version_;
    QList<QByteArray> pending_;
    bool startupDone_ = false;
    bool quitting_ = false;
    bool endSignalled_ = false;
    int exitCode_ = 0;
};

} // namespace platform
