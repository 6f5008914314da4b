/*
 * Tests the desktop services of a Linux session: the XDG folders for data, settings and documents,
 * running a program from an argument list, the URL launcher's scheme filter, URL component
 * encoding, and revealing a file in the file manager. EnvGuard sets environment variables for one
 * test and TempTree builds a temporary folder. OpenedUrls registers itself with QDesktopServices
 * for chosen schemes, so that openUrl on them is recorded instead of starting a program. Where
 * names are not UTF-8, the SpecialFolders tests compare raw path bytes, because two such names can
 * show as the same text.
 */
#include "platform/files/FileManagerReveal.h"
#include "platform/files/SpecialFolders.h"
#include "platform/net/UrlComponentEncoder.h"
#include "platform/net/UrlLauncher.h"
#include "platform/runtime/ShellCommand.h"

#include "support/EnvGuard.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QFile>
#include <QObject>
#include <QScopeGuard>
#include <QUrl>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileItem;
using platform::SpecialFolders;
using testsupport::EnvGuard;
using testsupport::TempTree;

// Takes the desktop's URL openings for some schemes, so that nothing starts.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // setUrlHandler calls the slot named "open" by its name, so open must stay a slot; the handler
    // table is process-wide, so only one handler per scheme can be in place at a time.
    explicit OpenedUrls(const QStringList& schemes) : schemes_(schemes) {
        for (const QString& s : schemes_)
            QDesktopServices::setUrlHandler(s, this, "open");
    }
    // Unregistering here keeps a later openUrl from reaching a destroyed object.
    ~OpenedUrls() override {
        for (const QString& s : schemes_)
            QDesktopServices::unsetUrlHandler(s);
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }

private:
    QStringList schemes_;
};

TEST(SpecialFolders, FollowTheXdgVariables) {
    TempTree t;
    EnvGuard env;
    env.set("HOME", t.dir("home").toUtf8());
    // A null value leaves the variable unset, as the traces in the next test label it.
    env.set("XDG_DOCUMENTS_DIR", QByteArray());
    env.set("XDG_DATA_HOME", t.abs("data").toUtf8());
    env.set("XDG_CONFIG_HOME", t.abs("config").toUtf8());
    // An absolute XDG folder is taken as given.
    EXPECT_EQ(SpecialFolders::ApplicationData().NativePath(), t.abs("data"));
    EXPECT_EQ(SpecialFolders::Preferences().NativePath(), t.abs("config"));

    // Unset or relative: the home folder's defaults.
    env.set("XDG_DATA_HOME", QByteArray());
    // A relative value is ignored, and the default under HOME applies.
    env.set("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(SpecialFolders::ApplicationData().NativePath(), t.abs("home/.local/share"));
    EXPECT_EQ(SpecialFolders::Preferences().NativePath(), t.abs("home/.config"));
}

// Started without a usable HOME (a service, "env -i"): the settings are the
// account's own, never in the root folder or a folder named after the text.
TEST(SpecialFolders, WithoutAnAbsoluteHomeTheAccountsHome) {
    EnvGuard env;
    for (const char* var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        env.set(var, QByteArray());
    // The expected home comes from the password database for the effective user.
    const struct passwd* pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    const QString home = QString::fromLocal8Bit(pw->pw_dir);
    // Unset, empty and relative HOME must all lead to the account's own home.
    for (const QByteArray& value : {QByteArray(), QByteArray(""), QByteArray("relative/home")}) {
        SCOPED_TRACE(value.isNull() ? "unset" : value.constData());
        env.set("HOME", value);
        EXPECT_EQ(SpecialFolders::ApplicationData().NativePath(), home + "/.local/share");
        EXPECT_EQ(SpecialFolders::Preferences().NativePath(), home + "/.config");
    }
}

TEST(SpecialFolders, DocumentsFromUserDirsOrNone) {
    TempTree t;
    EnvGuard env;
    env.set("HOME", t.dir("home").toUtf8());
    env.set("XDG_CONFIG_HOME", QByteArray());
    env.set("XDG_DOCUMENTS_DIR", QByteArray());
    // The default ~/Documents is given only when that folder exists.
    EXPECT_TRUE(SpecialFolders::Documents().IsNull()); // ~/Documents missing

    t.dir("home/Documents");
    EXPECT_EQ(SpecialFolders::Documents().NativePath(), t.abs("home/Documents"));

    t.dir("home/Mes Documents");
    // The comment line and the other key are skipped, and $HOME is expanded.
    t.file("home/.config/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                                          "XDG_DOCUMENTS_DIR=\"$HOME/Mes Documents\"\n");
    EXPECT_EQ(SpecialFolders::Documents().NativePath(), t.abs("home/Mes Documents"));

    t.file("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n"); // switched off
    EXPECT_TRUE(SpecialFolders::Documents().IsNull());

    // The variable wins even over a file that switches the folder off.
    env.set("XDG_DOCUMENTS_DIR", t.abs("home/Documents").toUtf8());
    EXPECT_EQ(SpecialFolders::Documents().NativePath(), t.abs("home/Documents"));

    // A pipe or a device in its place is no setting: it never holds the
    // program waiting for a writer or reading without end.
    env.set("XDG_DOCUMENTS_DIR", QByteArray());
    QFile::remove(t.abs("home/.config/user-dirs.dirs"));
    // Opening a FIFO for reading with no writer blocks, so the lookup must not wait on it and
    // falls back to ~/Documents.
    ASSERT_EQ(::mkfifo(QFile::encodeName(t.abs("home/.config/user-dirs.dirs")).constData(), 0600), 0);
    ::alarm(20); // a wait would hang here: end the run instead
    EXPECT_EQ(SpecialFolders::Documents().NativePath(), t.abs("home/Documents"));
    QFile::remove(t.abs("home/.config/user-dirs.dirs"));
    // /dev/zero reads without end, so it too must be passed over.
    t.symlink("home/.config/user-dirs.dirs", QStringLiteral("/dev/zero"));
    EXPECT_EQ(SpecialFolders::Documents().NativePath(), t.abs("home/Documents"));
    ::alarm(0);
}

// A home folder whose name is not UTF-8 (a Latin-1 account), beside one whose
// name shows alike: the settings and documents are the home's own.
TEST(SpecialFolders, AHomeNamedInLatin1IsThatVeryFolder) {
    TempTree t;
    EnvGuard env;
    const QByteArray root = QFile::encodeName(t.path());
    // E9 is é in Latin-1; EF BF BD is the UTF-8 form of U+FFFD, the text the first name decodes
    // to.
    const QByteArray home = root + "/jos\xE9", alike = root + "/jos\xEF\xBF\xBD";
    // The temporary folder's own removal reads names as text.
    const auto cleanUp = qScopeGuard([&] { std::filesystem::remove_all(home.toStdString()); });
    // Both homes get the same subfolders, so a lookup that went by shown text could land in the
    // wrong one.
    for (const QByteArray& h : {home, alike})
        for (const char* sub : {"", "/Documents", "/Mes docs \xE9t\xE9"})
            ASSERT_EQ(::mkdir(h + sub, 0700), 0) << sub;
    env.set("HOME", home);
    for (const char* var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
        env.set(var, QByteArray());
    // Bytes are compared because a QString comparison would find the two homes equal.
    EXPECT_EQ(SpecialFolders::ApplicationData().NativePathBytes(), home + "/.local/share");
    EXPECT_EQ(SpecialFolders::Preferences().NativePathBytes(), home + "/.config");
    EXPECT_EQ(SpecialFolders::Documents().NativePathBytes(), home + "/Documents");

    ASSERT_EQ(::mkdir(home + "/.config", 0700), 0);
    const QByteArray line = "XDG_DOCUMENTS_DIR=\"$HOME/Mes docs \xE9t\xE9\"\n";
    // Written with open and write so that the file keeps the Latin-1 byte rather than a UTF-8 form
    // of it.
    const int fd = ::open(home + "/.config/user-dirs.dirs", O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(::write(fd, line.constData(), size_t(line.size())), line.size());
    ::close(fd);
    EXPECT_EQ(SpecialFolders::Documents().NativePathBytes(), home + "/Mes docs \xE9t\xE9");

    // Latin-1 bytes in the variables must also pass through unchanged.
    env.set("XDG_DATA_HOME", home + "/d\xE9");
    env.set("XDG_CONFIG_HOME", home + "/c\xE9");
    env.set("XDG_DOCUMENTS_DIR", home + "/Mes docs \xE9t\xE9");
    EXPECT_EQ(SpecialFolders::ApplicationData().NativePathBytes(), home + "/d\xE9");
    EXPECT_EQ(SpecialFolders::Preferences().NativePathBytes(), home + "/c\xE9");
    EXPECT_EQ(SpecialFolders::Documents().NativePathBytes(), home + "/Mes docs \xE9t\xE9");
}

TEST(ShellCommand, RunsAnArgumentListWithoutAShell) {
    platform::ShellCommand cmd;
    // Each argument reaches printf as one word, so the spaces, semicolon, $(...) and * print
    // literally.
    ASSERT_TRUE(cmd.Execute("printf", {"%s|%s", "a b; echo no", "$(id) *"}));
    EXPECT_EQ(cmd.ExitCode(), 0);
    EXPECT_EQ(cmd.Output(), "a b; echo no|$(id) *");

    // A non-zero exit still counts as having run: the streams are kept apart and FailureText stays
    // empty.
    ASSERT_TRUE(cmd.Execute("sh", {"-c", "echo out; echo err >&2; exit 3"}));
    EXPECT_EQ(cmd.ExitCode(), 3);
    EXPECT_EQ(cmd.Output(), "out\n");
    EXPECT_EQ(cmd.ErrorOutput(), "err\n");
    EXPECT_TRUE(cmd.FailureText().isEmpty());

    // A program that cannot start gives false, exit code -1 and a failure text.
    EXPECT_FALSE(cmd.Execute("/no/such/program", {}));
    EXPECT_EQ(cmd.ExitCode(), -1);
    EXPECT_FALSE(cmd.FailureText().isEmpty());

    // A program killed at the time-out also gives false and -1.
    EXPECT_FALSE(cmd.Execute("sleep", {"10"}, 100)); // killed at the time-out
    EXPECT_EQ(cmd.ExitCode(), -1);
}

TEST(UrlLauncher, OpensOnlyWebAndMailAddresses) {
    // The refused schemes get handlers too, so any that slipped through would be recorded.
    OpenedUrls opened({"https", "http", "mailto", "file", "javascript"});
    EXPECT_TRUE(platform::UrlLauncher::Open("https://example.org/site/PayPage.html?Rebaptor"));
    EXPECT_TRUE(platform::UrlLauncher::Open("mailto:someone@example.org?subject=Rebaptor%201.7"));
    EXPECT_FALSE(platform::UrlLauncher::Open("file:///etc/passwd"));
    EXPECT_FALSE(platform::UrlLauncher::Open("javascript:alert(1)"));
    EXPECT_FALSE(platform::UrlLauncher::Open(""));
    // Only the https and mailto openings reach the handlers.
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls[0].toString(), "https://example.org/site/PayPage.html?Rebaptor");
    EXPECT_EQ(opened.urls[1].scheme(), "mailto");
}

TEST(UrlComponentEncoder, EncodesEverythingButUnreservedCharacters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b&c=d/e?f#g+h", "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh"},
        {"Rebaptor 1.7 é€", "Rebaptor%201.7%20%C3%A9%E2%82%AC"},
        {"100%", "100%25"},
    };
    // Unreserved characters (letters, digits, - . _ ~) are kept and every other UTF-8 byte becomes
    // %XX in upper case, so é gives %C3%A9 and % gives %25.
    for (const auto& c : cases)
        EXPECT_EQ(platform::UrlComponentEncoder::Encode(QString::fromUtf8(c.in)), c.out);
}

TEST(FileManagerReveal, FallsBackToOpeningTheFolder) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A registered FileManager1 service on the session bus would take the reveal, and the fallback
    // under test would never run.
    if (bus.isConnected() && bus.interface() &&
        bus.interface()->isServiceRegistered("org.freedesktop.FileManager1").value())
        GTEST_SKIP() << "a file manager would show the item";
    TempTree t;
    t.file("box/item.txt");
    OpenedUrls opened({"file"});
    platform::FileManagerReveal::Reveal(FileItem::FromPath(t.abs("box/item.txt")));
    // The fallback opening arrives later, so the event loop is pumped until it does or 30000
    // passes.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !opened.urls.isEmpty(); }, 30000));
    // The item's folder is opened, with a trailing slash.
    EXPECT_EQ(opened.urls[0].toLocalFile(), t.abs("box") + "/");

    // The root has no folder to show it in: it is opened itself.
    opened.urls.clear();
    // The first volume is expected to be the root, and it is opened at once, with no waiting.
    platform::FileManagerReveal::Reveal(FileItem::Volumes().at(0));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(), "/");
    // A null item throws instead of opening anything.
    EXPECT_ANY_THROW(platform::FileManagerReveal::Reveal(FileItem()));
}

#include "DesktopServicesTest.moc"
