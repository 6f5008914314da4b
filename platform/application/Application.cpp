#include "platform/application/Application.h"
#include "platform/controls/AppWindow.h"
#include "platform/controls/MenuEntry.h"
#include "platform/runtime/Guarded.h"
#include "platform/runtime/UndoAtEnd.h"
#include "platform/runtime/YieldPoint.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {
ApplicationObject* g_app = nullptr;
QString g_key;
constexpr qint64 kMaxHandOverBytes = 16 * 1024 * 1024;
// A launch's frame arrives within moments; silent peers beyond these give way.
constexpr std::size_t kMaxWaitingPeers = 16;
int g_endSignalFd = -1; // written by the signal handler, read by the event loop
int g_backstopFd = -1;  // written by the signal handler, read by the backstop thread
std::atomic<int> g_endSignals{0};
std::atomic<int> g_endAtOnce{0}; // the later signal that ends the process

// Ctrl+C in the terminal the program was started from ends it as the system
// does, cleanly.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
// A later signal ends the process at the main thread's next event delivery,
// which every long loop reaches within milliseconds; a main thread held
// longer (a disk that hangs) is ended after this, wherever it is.
constexpr auto kBackstop = std::chrono::milliseconds(1000);

void OnEndSignal(int sig) {
    const int savedErrno = errno;
    const char c = 1;
    if (g_endSignals.fetch_add(1) > 0) {
        g_endAtOnce.store(sig);
        const char s = char(sig);
        const ssize_t n = ::write(g_backstopFd, &s, 1);
        (void)n;
    }
    const ssize_t n = ::write(g_endSignalFd, &c, 1);
    (void)n;
    errno = savedErrno;
}

[[noreturn]] void EndBySignal(int sig) {
    ::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

// Started once: waits for a later signal, and ends the process should the
// main thread not have ended it in time.
void StartBackstop() {
    static std::once_flag once;
    std::call_once(once, [] {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        g_backstopFd = fds[1];
        std::thread([fd = fds[0]] {
            char sig = 0;
            while (::read(fd, &sig, 1) != 1) {
                if (errno != EINTR) return;
            }
            std::this_thread::sleep_for(kBackstop);
            EndBySignal(sig);
        }).detach();
    });
}

} // namespace

// Any other request to quit (the desktop's, the toolkit's own) goes through
// the windows' close requests like the program's quit.
class QuitRequests : public QObject {
public:
    explicit QuitRequests(ApplicationObject* app) : app_(app) {}
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (obj != QCoreApplication::instance() || e->type() != QEvent::Quit) return false;
        if (!app_->IsQuitting()) app_->Quit();
        return true;
    }

private:
    ApplicationObject* app_;
};

struct ApplicationObject::Impl {
    QObject context; // queued deliveries die with the object
    std::unique_ptr<QLocalServer> server;
    // Hand-over peers whose frame is not whole yet, oldest first.
    std::deque<QPointer<QLocalSocket>> waiting;
    std::unique_ptr<QuitRequests> quitRequests;
    int endSignalFds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> endSignals;
    std::vector<int> handledSignals;
    // Openings waiting to be offered to the program, oldest first.
    struct Opening {
        QList<QByteArray> paths;
        std::function<void(const Refusals&)> refused;
    };
    std::deque<Opening> offers;
    bool offering = false;
};

ApplicationObject::ApplicationObject() : d_(std::make_unique<Impl>()) {
    g_app = this;
    // The menus run the state pass before a menu opens or a shortcut is
    // dispatched, and their quit item asks this object to quit.
    MenuEntry::SetBeforeMenuOpens(
        [this] { Guarded("Application.MenuBarSelected", [this] { Event_MenuBarSelected(); }); });
    MenuEntry::SetQuitRequest([this] { Quit(); });
    d_->quitRequests = std::make_unique<QuitRequests>(this);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(d_->quitRequests.get());
}

ApplicationObject::~ApplicationObject() {
    if (d_->endSignals) {
        for (const int sig : d_->handledSignals)
            std::signal(sig, SIG_DFL);
        d_->endSignals.reset();
        g_endSignalFd = -1;
        ::close(d_->endSignalFds[0]);
        ::close(d_->endSignalFds[1]);
    }
    if (g_app != this) return;
    g_app = nullptr;
    MenuEntry::SetBeforeMenuOpens({});
    MenuEntry::SetQuitRequest({});
}

ApplicationObject* ApplicationObject::Instance() {
    return g_app;
}

void ApplicationObject::PreferX11() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

QList<QByteArray> ApplicationObject::DocumentPaths(int argc, char** argv) {
    QList<QByteArray> out;
    QByteArray cwd;
    if (char* c = getcwd(nullptr, 0)) { // the folder's own bytes
        cwd = c;
        free(c);
    }
    for (int i = 1; i < argc; ++i) {
        QByteArray a(argv[i]);
        if (a.isEmpty() || a.startsWith('-')) continue;
        if (a.startsWith("file://")) {
            a = FileItem::NativePathOfUrlBytes(a, true);
            if (a.isEmpty()) continue;
        } else if (QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"))
                       .match(QString::fromLatin1(a))
                       .hasMatch()) {
            continue; // another kind of URL names no item
        }
        if (!a.startsWith('/')) {
            // Without a current folder (removed meanwhile) it names no item;
            // read from the root it would name another.
            if (!cwd.startsWith('/')) continue;
            a = cwd + (cwd.endsWith('/') ? "" : "/") + a;
        }
        out << a;
    }
    return out;
}

namespace {
// Only a program of this same user may take or give paths: outside the user's
// runtime folder another user could hold the socket's name.
bool PeerIsThisUser(qintptr fd) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    return fd >= 0 && ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
           cred.uid == ::geteuid();
}
} // namespace

namespace {
// Why the runtime folder cannot hold the socket; empty when it can. One
// inherited from another user (su without a login) or open to others would
// let them hold the launch's lock or answer at the socket's name.
QString RuntimeFolderWhyNot(const QString& dir) {
    // A relative one is ignored, as the XDG rules say: it would name a folder
    // of the current folder.
    if (!dir.startsWith('/'))
        return QStringLiteral("XDG_RUNTIME_DIR (%1) n'est pas un chemin absolu").arg(dir);
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0)
        return QStringLiteral("%1 est inaccessible (%2)")
            .arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("%1 n'est pas un dossier").arg(dir);
    if (st.st_uid != ::geteuid()) return QStringLiteral("%1 appartient à un autre utilisateur").arg(dir);
    if ((st.st_mode & 077) != 0) return QStringLiteral("%1 est ouvert à d'autres utilisateurs").arg(dir);
    return {};
}

// The user's own home: $HOME when it is this user's, else the account's
// (sudo -E keeps the user's HOME for root).
QByteArray OwnHome() {
    const auto own = [](const char* dir) {
        struct stat st {};
        return dir && dir[0] == '/' && ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode) &&
               st.st_uid == ::geteuid();
    };
    const QByteArray env = qgetenv("HOME");
    if (own(env.constData())) return env;
    const struct passwd* pw = ::getpwuid(::geteuid());
    return pw && own(pw->pw_dir) ? QByteArray(pw->pw_dir) : QByteArray();
}

// A group that holds this user alone: no other member in the group database
// and no other account whose primary group it is. Where each user has a
// group of their own, a umask of 002 makes the user's folders writable by it.
bool GroupHoldsOnlyThisUser(gid_t gid) {
    const uid_t uid = ::geteuid();
    const struct passwd* me = ::getpwuid(uid);
    const QByteArray name = me ? QByteArray(me->pw_name) : QByteArray();
    const struct group* gr = ::getgrgid(gid);
    if (!gr) return false;
    for (char** member = gr->gr_mem; member && *member; ++member)
        if (name.isEmpty() || name != *member) return false;
    bool alone = true;
    ::setpwent();
    while (const struct passwd* pw = ::getpwent())
        if (pw->pw_gid == gid && pw->pw_uid != uid) {
            alone = false;
            break;
        }
    ::endpwent();
    return alone;
}

// This user's own folder under the home, made 0700 when missing; empty when
// it, or the folder that holds it, is not this user's alone, and whyNot then
// says why. In the shared temporary folder another user could take the name
// first.
QString PrivateFolder(QString* whyNot) {
    QByteArray home = OwnHome();
    if (home.isEmpty()) {
        *whyNot = QStringLiteral("l'utilisateur n'a pas de dossier personnel à lui");
        return {};
    }
    if (!home.endsWith('/')) home += '/';
    // A folder of this user's, made when missing.
    const auto own = [whyNot](const QByteArray& dir) -> std::optional<struct stat> {
        const QString name = QFile::decodeName(dir);
        struct stat st {};
        if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST) {
            *whyNot = QStringLiteral("%1 n'a pas pu être créé (%2)")
                          .arg(name, QString::fromLocal8Bit(std::strerror(errno)));
            return std::nullopt;
        }
        if (::lstat(dir.constData(), &st) != 0) {
            *whyNot = QStringLiteral("%1 est inaccessible (%2)")
                          .arg(name, QString::fromLocal8Bit(std::strerror(errno)));
            return std::nullopt;
        }
        if (!S_ISDIR(st.st_mode)) {
            *whyNot = (S_ISLNK(st.st_mode) ? QStringLiteral("%1 est un lien")
                                           : QStringLiteral("%1 n'est pas un dossier"))
                          .arg(name);
            return std::nullopt;
        }
        if (st.st_uid != ::geteuid()) {
            *whyNot = QStringLiteral("%1 appartient à un autre utilisateur").arg(name);
            return std::nullopt;
        }
        return st;
    };
    // No one else may put or swap an entry on the way.
    const QByteArray cache = home + ".cache";
    const std::optional<struct stat> cacheSt = own(cache);
    if (!cacheSt) return {};
    if ((cacheSt->st_mode & 002) != 0 ||
        ((cacheSt->st_mode & 020) != 0 && !GroupHoldsOnlyThisUser(cacheSt->st_gid))) {
        *whyNot =
            QStringLiteral("d'autres utilisateurs peuvent écrire dans %1").arg(QFile::decodeName(cache));
        return {};
    }
    const QByteArray dir = cache + "/fr.Vesmark.Rebaptor";
    const std::optional<struct stat> st = own(dir);
    if (!st) return {};
    if ((st->st_mode & 077) != 0 && ::chmod(dir.constData(), 0700) != 0) {
        *whyNot = QStringLiteral("%1 est ouvert à d'autres utilisateurs et n'a pas pu être fermé")
                      .arg(QFile::decodeName(dir));
        return {};
    }
    return QFile::decodeName(dir);
}

// The socket's and the lock's names in a folder of the user's alone: empty
// when another user holds either (left there while the folder was open to
// others), who could answer in the program's place or hold the lock for
// ever. No one else can put one there since.
QString OwnKey(const QString& folder, const QString& name, QString* whyNot) {
    if (folder.isEmpty()) return {};
    const QString key = folder + name;
    for (const QString& path : {key, key + QStringLiteral(".lock")}) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && st.st_uid != ::geteuid()) {
            *whyNot = QStringLiteral("%1 appartient à un autre utilisateur").arg(path);
            return {};
        }
    }
    return key;
}

// The instance key, or why there is none: each place refused, with its reason.
// With the home's key, whyNot holds why the runtime folder was refused, if
// it was: that reason still counts should no socket be made there.
QString KeyOrWhyNot(QString* whyNot) {
    if (!g_key.isEmpty()) return g_key;
    QStringList refused;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        QString why = RuntimeFolderWhyNot(runtime);
        if (why.isEmpty()) {
            const QString key = OwnKey(runtime, QStringLiteral("/fr.Vesmark.Rebaptor.sock"), &why);
            if (!key.isEmpty()) return key;
        }
        refused << why;
    }
    QString why;
    const QString key = OwnKey(PrivateFolder(&why), QStringLiteral("/instance.sock"), &why);
    if (key.isEmpty()) refused << why;
    *whyNot = refused.join(QStringLiteral(" ; "));
    return key;
}

// Said once by a launch that runs without the hand-over: each later launch
// then opens a program of its own.
void SayHandOverOff(const QString& why) {
    std::fprintf(stderr,
                 "Rebaptor : aucune transmission entre lancements, chaque lancement ouvre son propre "
                 "programme : %s.\n",
                 qUtf8Printable(why));
    std::fflush(stderr);
}
} // namespace

QString ApplicationObject::InstanceKey() {
    QString whyNot;
    return KeyOrWhyNot(&whyNot);
}

void ApplicationObject::SetInstanceKey(const QString& key) {
    g_key = key;
}

namespace {
// The hand-over: the byte count, the paths, and an answer once the running
// program has been handed them: one byte when it took them all, or another
// followed by the counts it refused because it was busy and because no item
// can have that path. The second launch waits
// that long for it, so a program that does not yield still gets every path.
constexpr char kTaken = '\x06';
constexpr char kRefused = '\x15';
constexpr int kHandOverWaitMs = 15000;
} // namespace

bool ApplicationObject::HandOver(const QList<QByteArray>& paths, bool* answered, Refusals* refused) {
    if (answered) *answered = false;
    if (refused) *refused = {};
    const QString key = InstanceKey();
    if (key.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(key);
    if (!socket.waitForConnected(1000)) return false;
    if (!PeerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    if (answered) *answered = true;
    const QByteArray data = HandOverFrameBytes(paths);
    QElapsedTimer waited;
    waited.start();
    auto left = [&] { return int(std::max<qint64>(0, kHandOverWaitMs - waited.elapsed())); };
    socket.write(data);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(left())) return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(left())) return false;
    char reply = 0;
    if (!socket.getChar(&reply)) return false;
    if (reply == kRefused) {
        while (socket.bytesAvailable() < qint64(2 * sizeof(quint64)))
            if (!socket.waitForReadyRead(left())) return false;
        QDataStream in(&socket);
        quint64 busy = 0, unnamed = 0;
        in >> busy >> unnamed;
        if (refused) {
            refused->unnamed = qint64(std::min<quint64>(unnamed, quint64(paths.size())));
            refused->busy = qint64(std::min<quint64>(busy, quint64(paths.size() - refused->unnamed)));
        }
        return false;
    }
    socket.disconnectFromServer();
    return reply == kTaken;
}

QByteArray ApplicationObject::HandOverFrameBytes(const QList<QByteArray>& paths) {
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out << paths;
    }
    QByteArray data;
    {
        QDataStream out(&data, QIODevice::WriteOnly);
        out << quint64(payload.size());
    }
    return data + payload;
}

ApplicationObject::HandOverFrame ApplicationObject::ReadHandOverFrame(const QByteArray& received) {
    HandOverFrame frame;
    if (received.size() < qsizetype(sizeof(quint64))) return frame;
    quint64 size = 0;
    QDataStream head(received);
    head >> size;
    if (size > quint64(kMaxHandOverBytes)) {
        frame.state = HandOverFrame::State::Refused;
        return frame;
    }
    if (quint64(received.size()) < sizeof(quint64) + size) return frame;
    // Read path by path: the stream's own list reading reserves room for the
    // count it is given, which a few bytes could make gigabytes. Each path
    // takes four bytes at least.
    QDataStream in(received.mid(sizeof(quint64), qsizetype(size)));
    quint32 count = 0;
    in >> count;
    bool whole = in.status() == QDataStream::Ok && count <= size / 4;
    for (quint32 i = 0; whole && i < count; ++i) {
        QByteArray path;
        in >> path;
        whole = in.status() == QDataStream::Ok;
        if (whole) frame.paths << path;
    }
    frame.state = whole ? HandOverFrame::State::Whole : HandOverFrame::State::Refused;
    if (!whole) frame.paths.clear();
    return frame;
}

namespace {
// Held while a launch looks for a running program and listens: the toolkit's
// listen puts its socket over any at that name, so two launches at once would
// both run, the later one's socket taking the earlier one's place.
class LaunchLock {
public:
    explicit LaunchLock(const QString& key)
        : fd_(::open(QFile::encodeName(key + QStringLiteral(".lock")).constData(),
                     O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
        // Without it (a folder that takes no file), as before: no wait.
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~LaunchLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    LaunchLock(const LaunchLock&) = delete;
    LaunchLock& operator=(const LaunchLock&) = delete;

private:
    int fd_;
};
} // namespace

bool ApplicationObject::Listen() {
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QString whyNot;
    const QString key = KeyOrWhyNot(&whyNot);
    // No place of this user's own: the program runs without the hand-over.
    if (key.isEmpty()) {
        SayHandOverOff(whyNot);
        return true;
    }
    const LaunchLock lock(key);
    {
        // A running program answers; a socket left by one that ended does not.
        QLocalSocket probe;
        probe.connectToServer(key);
        if (probe.waitForConnected(500)) return false;
    }
    if (!server->listen(key)) {
        QLocalServer::removeServer(key);
        // A launch that took the name meanwhile (where no lock could be
        // made) is the running one. A place that can hold no socket (full,
        // read-only) leaves the program without the hand-over, never without
        // a start.
        if (!server->listen(key)) {
            if (server->serverError() == QAbstractSocket::AddressInUseError) return false;
            QStringList refused;
            if (!whyNot.isEmpty()) refused << whyNot;
            refused << QStringLiteral("%1 ne peut pas être créé (%2)").arg(key, server->errorString());
            SayHandOverOff(refused.join(QStringLiteral(" ; ")));
            return true;
        }
    }
    QObject::connect(server.get(), &QLocalServer::newConnection, &d_->context, [this] {
        while (QLocalSocket* s = d_->server->nextPendingConnection()) {
            if (!PeerIsThisUser(s->socketDescriptor())) {
                s->abort();
                s->deleteLater();
                continue;
            }
            // Every peer holds a descriptor: once none is left, the toolkit's
            // server stops listening for good and later launches start a
            // program of their own. The oldest peer still silent gives way.
            auto& waiting = d_->waiting;
            std::erase_if(waiting, [](const QPointer<QLocalSocket>& p) { return p.isNull(); });
            while (waiting.size() >= kMaxWaitingPeers) {
                const QPointer<QLocalSocket> oldest = waiting.front();
                waiting.pop_front();
                if (oldest) oldest->abort();
            }
            waiting.push_back(s);
            // Read as it comes; taken once whole, then acknowledged and closed.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, &d_->context, [this, s, buffer] {
                buffer->append(s->readAll());
                HandOverFrame frame = ReadHandOverFrame(*buffer);
                if (frame.state == HandOverFrame::State::Incomplete) return;
                buffer->clear();
                std::erase(d_->waiting, QPointer<QLocalSocket>(s));
                QObject::disconnect(s, nullptr, &d_->context, nullptr); // one frame per peer
                if (frame.state == HandOverFrame::State::Refused) {
                    s->abort();
                    return;
                }
                const QList<QByteArray> paths = std::move(frame.paths);
                QList<QByteArray> absolute;
                for (const QByteArray& p : paths)
                    if (p.startsWith('/') && !p.contains('\0')) absolute << p;
                // Answered once the items have been offered to the program;
                // held until the start-up ends, they are taken then.
                QPointer<QLocalSocket> peer(s);
                auto answer = [peer](const Refusals& refused) {
                    if (!peer) return;
                    if (refused.Count() == 0) {
                        peer->putChar(kTaken);
                    } else {
                        QByteArray a(1, kRefused);
                        QDataStream out(&a, QIODevice::Append);
                        out << quint64(refused.busy) << quint64(refused.unnamed);
                        peer->write(a);
                    }
                    // Written now, not at the next turn of the event loop: a
                    // program that ends right after taking the items still
                    // tells the launch they were taken.
                    peer->flush();
                    peer->disconnectFromServer(); // after what is written
                };
                if (startupDone_) {
                    Offer(absolute, answer);
                } else {
                    pending_ << absolute;
                    answer({});
                }
                if (AppWindow* front = Window(0)) front->BringToFront();
            });
        }
    });
    d_->server = std::move(server);
    return true;
}

bool ApplicationObject::Start(int argc, char** argv, const std::function<void()>& lateStart) {
    QList<QByteArray> docs = DocumentPaths(argc, argv);
    bool answered = false;
    Refusals refused;
    if (HandOver(docs, &answered, &refused)) return false;
    if (answered || !Listen()) {
        // A running program is there: it takes the paths or this launch
        // says it could not give them, or why they were refused, and ends as
        // failed.
        if (!answered && HandOver(docs, nullptr, &refused)) return false;
        if (refused.unnamed > 0)
            std::fprintf(stderr,
                         "Rebaptor : %lld élément(s) refusé(s) par le programme déjà ouvert : nom trop long "
                         "ou invalide, aucun élément ne peut porter ce chemin.\n",
                         static_cast<long long>(refused.unnamed));
        if (refused.busy > 0)
            std::fprintf(stderr,
                         "Rebaptor : %lld élément(s) refusé(s) par le programme déjà ouvert, qui est "
                         "occupé.\n",
                         static_cast<long long>(refused.busy));
        if (refused.Count() == 0)
            std::fprintf(stderr,
                         "Rebaptor : %lld élément(s) n'ont pas pu être transmis au programme déjà "
                         "ouvert.\n",
                         static_cast<long long>(docs.size()));
        exitCode_ = 1;
        return false;
    }
    OpenDocuments(docs);
    WatchSessionEnd();
    Guarded("Application.Opening", [this] { Event_Opening(); });
    if (lateStart) Guarded("Application.LateStart", lateStart);
    return true;
}

void ApplicationObject::WatchSessionEnd() {
    if (d_->endSignals) return;
    // The desktop's logout, or the system's SIGTERM or SIGHUP, asks to quit as
    // the user does, so that the program's own quit (its save) runs; the
    // signals reach the event loop through a socket.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, d_->endSignalFds) != 0) return;
    d_->endSignals = std::make_unique<QSocketNotifier>(d_->endSignalFds[0], QSocketNotifier::Read);
    QObject::connect(d_->endSignals.get(), &QSocketNotifier::activated, &d_->context, [this] {
        char buf[64];
        while (::read(d_->endSignalFds[0], buf, sizeof buf) > 0) {
        }
        if (const int sig = g_endAtOnce.load()) {
            // What an unfinished task made is taken back first.
            UndoAtEnd::RunAll();
            std::fflush(nullptr);
            EndBySignal(sig);
        }
        EndSignalled();
    });
    g_endSignalFd = d_->endSignalFds[1];
    g_endSignals = 0;
    g_endAtOnce = 0;
    StartBackstop();
    struct sigaction sa {};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int sig : kEndSignals) {
        // One ignored by who started the program (nohup, a script's "&")
        // stays ignored.
        struct sigaction was {};
        if (::sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
        if (::sigaction(sig, &sa, nullptr) == 0) d_->handledSignals.push_back(sig);
    }
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, &d_->context,
                         [this](QSessionManager&) { EndSignalled(); });
}

void ApplicationObject::EndSignalled() {
    if (endSignalled_) return;
    endSignalled_ = true;
    Guarded("Application.EndSignal", [this] { Event_EndSignal(); });
}

void ApplicationObject::Event_EndSignal() {
    if (!quitting_ && AtEventLoopTop()) Quit();
}

bool ApplicationObject::AtEventLoopTop() {
    return !detail::InMainYield() && QThread::currentThread()->loopLevel() <= 1;
}

bool ApplicationObject::InYield() {
    return detail::InMainYield();
}

void ApplicationObject::EndNow(int code) {
    UndoAtEnd::RunAll();
    std::fflush(nullptr);
    ::_exit(code);
}

void ApplicationObject::OpenDocuments(const QList<QByteArray>& paths) {
    pending_ << paths;
    if (startupDone_) Deliver();
}

void ApplicationObject::StartupDone() {
    startupDone_ = true;
    Deliver();
}

void ApplicationObject::Deliver() {
    Offer(std::exchange(pending_, {}), {});
}

void ApplicationObject::Offer(const QList<QByteArray>& paths,
                              const std::function<void(const Refusals&)>& refused) {
    if (paths.isEmpty() && !refused) return;
    d_->offers.push_back({paths, refused});
    QMetaObject::invokeMethod(
        &d_->context, [this] { OfferWaiting(); }, Qt::QueuedConnection);
}

void ApplicationObject::OfferWaiting() {
    // One opening's items go in one go, in their order, from the event loop.
    // The program may yield while it takes one: an opening handed over then
    // waits here, so that its items never come between another's.
    if (d_->offering) return;
    d_->offering = true;
    while (!d_->offers.empty()) {
        const Impl::Opening opening = std::move(d_->offers.front());
        d_->offers.pop_front();
        Refusals refusals;
        for (const QByteArray& p : opening.paths) {
            bool unnamed = false;
            const bool taken = GuardedOr(false, "Application.DocumentOpened", [&] {
                try {
                    const FileItem item = FileItem::FromNativePath(p);
                    // The system takes no path this long, whatever its names:
                    // the item could be neither looked at nor renamed.
                    if (item.NativePathBytes().size() >= PATH_MAX) {
                        unnamed = true;
                        return false;
                    }
                    return Event_DocumentOpened(item);
                } catch (const FileError& e) {
                    // No item can have that path: a refusal of its own.
                    const int n = e.ErrorNumber();
                    if (n != ENAMETOOLONG && n != EILSEQ && n != EINVAL) throw;
                    unnamed = true;
                    return false;
                }
            });
            if (!taken) ++(unnamed ? refusals.unnamed : refusals.busy);
        }
        if (opening.refused) opening.refused(refusals);
    }
    d_->offering = false;
}

void ApplicationObject::SetVersion(const QString& version) {
    version_ = version;
}
int ApplicationObject::MajorVersion() const {
    return version_.section('.', 0, 0).toInt();
}
int ApplicationObject::MinorVersion() const {
    return version_.section('.', 1, 1).toInt();
}
int ApplicationObject::BugVersion() const {
    return version_.section('.', 2, 2).toInt();
}

int ApplicationObject::WindowCount() const {
    return AppWindow::OpenCount();
}
AppWindow* ApplicationObject::Window(int index) const {
    return AppWindow::OpenAt(index);
}

bool ApplicationObject::Quit() {
    if (quitting_) return false;
    quitting_ = true;
    std::vector<AppWindow*> order;
    for (int i = 0; i < AppWindow::OpenCount(); ++i)
        order.push_back(AppWindow::OpenAt(i));
    for (AppWindow* w : order) {
        // A window closed by another's close request is no longer asked.
        bool stillOpen = false;
        for (int i = 0; i < AppWindow::OpenCount(); ++i)
            stillOpen |= AppWindow::OpenAt(i) == w;
        if (!stillOpen) continue;
        if (w->AskCancelClosing(true)) {
            quitting_ = false;
            return false;
        }
        w->FinishClose();
    }
    AppWindow::StopMakingWindows();
    QCoreApplication::exit(0);
    return true;
}

} // namespace platform
