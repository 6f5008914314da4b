#include "platform/application/ToolkitApplication.h"

#include "platform/application/Application.h"
#include "platform/media/ResourceFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <langinfo.h>
#include <unistd.h>

namespace platform {

namespace {
QtMessageHandler g_toolkitMessages = nullptr;

void IgnoreSignal(int) {}

// Without a display the toolkit gives up with an abort, which reads as a
// crash: the program says why and ends as failed instead.
void NoDisplayAtStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (g_toolkitMessages) g_toolkitMessages(type, context, message);
        return;
    }
    std::fprintf(stderr,
                 "%s\nRebaptor : aucun affichage n'a pu être ouvert (DISPLAY, WAYLAND_DISPLAY), le "
                 "programme ne peut pas démarrer.\n",
                 qUtf8Printable(message));
    std::fflush(stderr);
    ::_exit(1);
}

// The toolkit hands the system its text as UTF-8, and the C library reads it
// in the locale's character set: where that is another (the C locale of a
// session with no LANG), the title older window managers and xdotool read
// (WM_NAME) would come out encoded twice. The characters then are UTF-8, in
// the session's locale where it has a UTF-8 form.
void UseUtf8Characters() {
    const QByteArray set = nl_langinfo(CODESET);
    if (qstricmp(set.constData(), "UTF-8") == 0 || qstricmp(set.constData(), "utf8") == 0) return;
    QByteArray name = std::setlocale(LC_CTYPE, nullptr);
    for (const char cut : {'.', '@'})
        if (const qsizetype at = name.indexOf(cut); at >= 0) name.truncate(at);
    if (name != "C" && name != "POSIX" && std::setlocale(LC_CTYPE, (name + ".UTF-8").constData())) return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}
} // namespace

ToolkitApplication::ToolkitApplication(int& argc, char** argv) {
    // A write to a closed pipe (a standard output or error whose reader has
    // gone) fails; it must not end the program in the middle of its work.
    // Caught rather than ignored: the programs it starts (the desktop's
    // opener) get the default back.
    struct sigaction onPipe {};
    onPipe.sa_handler = IgnoreSignal;
    sigemptyset(&onPipe.sa_mask);
    ::sigaction(SIGPIPE, &onPipe, nullptr);
    ApplicationObject::PreferX11();
    g_toolkitMessages = qInstallMessageHandler(NoDisplayAtStart);
    app_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(g_toolkitMessages);
    // After the toolkit's start, which takes the session's locale.
    UseUtf8Characters();
    SpeakFrench();
    NameWindows();
}

ToolkitApplication::~ToolkitApplication() = default;

int ToolkitApplication::RunEventLoop() {
    return QApplication::exec();
}

void ToolkitApplication::NameWindows() {
    // The X11 window class is the application's name, whatever the name the
    // program was started by.
    QCoreApplication::setApplicationName(QString::fromLatin1(WindowClass()));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopEntryName()));
    // The installed theme icon; the program's own pictures where the theme has
    // none, one drawing a size, each given once: the window's icon property
    // carries every size the icon has.
    QIcon own;
    for (int px : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = ResourceFile(QStringLiteral("Icon_%1x%1.png").arg(px));
        if (QFileInfo(path).isFile()) own.addFile(path, QSize(px, px));
    }
    QApplication::setWindowIcon(QIcon::fromTheme(QString::fromLatin1(DesktopEntryName()), own));
}

bool ToolkitApplication::SpeakFrench() {
    // Before any window: widgets take the default locale when they are made.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    static QTranslator* qt = nullptr;
    if (qt) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    // "qt_fr" gathers the French of every Qt module the program uses.
    if (!t->load(QStringLiteral("qt_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}

} // namespace platform
