// The update check's transport: the address, the stored reply, the hand-over
// to the parser while busy, and a request against a real HTTPS server.
#include "mainwindow/UpdateCheck.h"
#include "mainwindow/WinMain.h"
#include "platform/media/SoundClip.h"
#include "platform/net/HttpsClient.h"
#include "platform/net/UrlLauncher.h"
#include "platform/runtime/EventTimer.h"
#include "support/LoopbackHttps.h"
#include "support/ProgramSandbox.h"
#include "util/Fncts.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using platform::AlertDialog;

namespace {

TEST(UpdateAddress, HostPathAndReplyForms) {
    struct {
        const char* host;
        const char* address;
    } const addresses[] = {
        {"", ""},
        {"  ", ""},
        {"updates.example.org", "https://updates.example.org/prg/Lumafor/Rebaptor_V.txt"},
        {"127.0.0.1:4433", "https://127.0.0.1:4433/prg/Lumafor/Rebaptor_V.txt"},
    };
    for (const auto& a : addresses)
        EXPECT_EQ(updatecheck::Address(QString::fromUtf8(a.host)), QString::fromUtf8(a.address)) << a.host;

    EXPECT_EQ(updatecheck::ContentForm("https://h/p.txt", "Release Notes\r\nx"),
              "https://h/p.txt\nRelease Notes\r\nx");
    struct {
        int64_t number;
        const char* message;
        const char* form;
    } const errors[] = {
        {404, "Not Found", "404 Not Found"},
        {-4, "The request\r\ntimed out\n", "-4 The requesttimed out"},
        {-99, "a\rb\r\n\nc", "-99 abc"},
        {0, "", "0 "},
    };
    for (const auto& e : errors) {
        const QString form = updatecheck::ErrorForm(e.number, QString::fromUtf8(e.message));
        EXPECT_EQ(form, QString::fromUtf8(e.form));
        EXPECT_FALSE(form.contains('\n') || form.contains('\r'));
    }
}

// A started main window and an HTTPS server whose host stands in for the
// program's update host.
class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::Certificates().error.isEmpty())
            FAIL() << testsupport::Certificates().error.toStdString();
        ASSERT_TRUE(server.listening());
        testsupport::TrustTestAuthority();
        platform::UrlLauncher::SetOpenerForTests([this](const QString& url) {
            opened.append(url);
            return true;
        });
        win = WinMain::Instance();
        ASSERT_NE(win, nullptr);
        sandbox.responder.shown.clear();
        Fncts::DrapMenu = true;
        Fncts::AlertVerAjour = true;
        updatecheck::SetHost(server.hostAndPort());
    }
    void TearDown() override { platform::UrlLauncher::SetOpenerForTests({}); }

    QString address(const QString& path = kPath) const { return server.url("127.0.0.1", path); }
    bool handedOver() const { return !sandbox.responder.shown.isEmpty(); }

    static constexpr const char* kPath = "/prg/Lumafor/Rebaptor_V.txt";
    testsupport::ProgramSandbox sandbox;
    testsupport::LoopbackHttps server;
    WinMain* win = nullptr;
    QStringList opened;
};

const QByteArray kNewer = "Release Notes\nhttps://example.invalid/Rebaptor.html\nv.9.0.0\n-- Mieux\n";
const QByteArray kSame = "Release Notes\nhttps://example.invalid/Rebaptor.html\nv.1.7.3\n";

TEST_F(UpdateCheck, AfterARedirectTheHistoryPageIsTheAddressSent) {
    server.set(kPath, {"302 Found", {}, "/ailleurs/Version.txt", false, 0});
    server.set("/ailleurs/Version.txt", {"200 OK", kNewer, {}, false, 0});
    sandbox.responder.PushButton(AlertDialog::Button::Alternate); // "Historique"
    ASSERT_TRUE(win->EnvoiVerMaJ(true));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return handedOver(); }, 15000));
    EXPECT_EQ(server.paths, (QList<QByteArray>{kPath, "/ailleurs/Version.txt"}));
    ASSERT_EQ(sandbox.responder.shown.size(), 1);
    EXPECT_EQ(sandbox.responder.shown[0].message, "Une nouvelle mise à jour est disponible.");
    EXPECT_EQ(opened, QStringList{address("/prg/Lumafor/Rebaptor_AffV.html")});
    EXPECT_TRUE(Fncts::TexteVerMaJ.isEmpty());
    EXPECT_EQ(win->TimerVerMaJ()->RunMode(), platform::EventTimer::Mode::Off);
    EXPECT_EQ(win->TimerVerMaJ()->Period(), 1);
}

TEST_F(UpdateCheck, AReplyWhileBusyIsRetriedEachSecondAndHandedOverOnce) {
    server.set(kPath, {"200 OK", kSame, {}, false, 0});
    ASSERT_TRUE(win->EnvoiVerMaJ(true));
    Fncts::DrapMenu = false; // a pass is running
    ASSERT_TRUE(testsupport::PumpUntil([] { return !Fncts::TexteVerMaJ.isEmpty(); }, 15000));
    EXPECT_TRUE(Fncts::TexteVerMaJ.startsWith(address() + "\n"));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return win->TimerVerMaJ()->Period() == 1000; }));
    testsupport::PumpFor(1500); // at least one retry meets the busy state again
    EXPECT_FALSE(handedOver());
    EXPECT_EQ(win->TimerVerMaJ()->RunMode(), platform::EventTimer::Mode::Single);

    Fncts::DrapMenu = true; // the pass has ended
    // The next retry, a second away at most (a loaded machine gets room).
    ASSERT_TRUE(testsupport::PumpUntil([&] { return handedOver(); }, 10000));
    testsupport::PumpFor(1200);
    ASSERT_EQ(sandbox.responder.shown.size(), 1);
    EXPECT_EQ(sandbox.responder.shown[0].message, "Cette version est à jour.");
    EXPECT_EQ(win->TimerVerMaJ()->RunMode(), platform::EventTimer::Mode::Off);
    EXPECT_EQ(win->TimerVerMaJ()->Period(), 1);
    EXPECT_EQ(server.requests, 1);
}

TEST_F(UpdateCheck, AMenuCheckDuringTheStartUpRequestSendsNothingAndShowsItsOutcome) {
    server.set(kPath, {"200 OK", kSame, {}, false, 400});
    Fncts::AlertVerAjour = false; // the quiet start-up request
    ASSERT_TRUE(win->EnvoiVerMaJ(false));
    EXPECT_FALSE(win->EnvoiVerMaJ(true));
    EXPECT_TRUE(Fncts::AlertVerAjour);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return handedOver(); }, 15000));
    testsupport::PumpFor(300);
    EXPECT_EQ(server.requests, 1);
    ASSERT_EQ(sandbox.responder.shown.size(), 1);
    EXPECT_EQ(sandbox.responder.shown[0].message, "Cette version est à jour.");
}

TEST_F(UpdateCheck, FailuresReachTheParserOnOneLine) {
    // A 404 page is a failure of the client: quiet at start-up, reported from the menu.
    Fncts::AlertVerAjour = false;
    ASSERT_TRUE(win->EnvoiVerMaJ(false));
    ASSERT_TRUE(testsupport::PumpUntil([] { return Fncts::AlertVerAjour; }, 15000));
    testsupport::PumpFor(50);
    EXPECT_FALSE(handedOver());

    const int beeps = platform::SystemBeep::Count();
    ASSERT_TRUE(win->EnvoiVerMaJ(true));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return handedOver(); }, 15000));
    EXPECT_EQ(platform::SystemBeep::Count() - beeps, 1);
    EXPECT_EQ(sandbox.responder.shown[0].explanation, "Server Error 404 Not Found");
}

// Five megabytes of notes are not read: the menu check reports a failure
// within moments.
TEST_F(UpdateCheck, AReplyPast64KiBIsAFailure) {
    server.set(kPath, {"200 OK", kNewer + QByteArray(5 * 1024 * 1024, 'n'), {}, false, 0});
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(win->EnvoiVerMaJ(true));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return handedOver(); }, 15000));
    EXPECT_LT(t.elapsed(), 9000); // within the 10-second time-out
    ASSERT_EQ(sandbox.responder.shown.size(), 1);
    EXPECT_EQ(sandbox.responder.shown[0].explanation,
              "Server Error -302 The reply is longer than 65536 bytes");
}

// A server's reason phrase of two megabytes: the failure box shows its start
// only, where the whole text held the window for many seconds while the box
// laid it out.
TEST_F(UpdateCheck, ALongReasonPhraseIsShownCut) {
    server.set(kPath, {"503 " + QByteArray(2 * 1024 * 1024, 'r'), "busy", {}, false, 0});
    ASSERT_TRUE(win->EnvoiVerMaJ(true));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return handedOver(); }, 15000));
    ASSERT_EQ(sandbox.responder.shown.size(), 1);
    const QString shown = sandbox.responder.shown[0].explanation;
    EXPECT_TRUE(shown.startsWith("Server Error 503 rrrr")) << shown.left(40).toStdString();
    EXPECT_LE(shown.size(), 4100);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
}

// Direction marks in the server's notes would reorder what the box shows (a
// reversed address read as another): each is shown as the replacement mark,
// and the letters around it keep their order.
TEST_F(UpdateCheck, DirectionMarksInTheNotesCannotReorderTheBox) {
    const QByteArray marks = "\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069";
    server.set(kPath,
               {"200 OK", kNewer + "-- Voir " + marks + "lmth.eton/elpmaxe.www//:sptth\n", {}, false, 0});
    ASSERT_TRUE(win->EnvoiVerMaJ(true));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return handedOver(); }, 15000));
    ASSERT_EQ(sandbox.responder.shown.size(), 1);
    EXPECT_EQ(sandbox.responder.shown[0].explanation, "v.9.0.0\n\u2022 Mieux\n-- Voir " +
                                                          QString(12, QChar::ReplacementCharacter) +
                                                          "lmth.eton/elpmaxe.www//:sptth");
}

TEST_F(UpdateCheck, WithoutAHostNothingIsSentAndTheMenuSaysItCannotCheck) {
    updatecheck::SetHost(QString());
    Fncts::AlertVerAjour = false;
    EXPECT_FALSE(win->EnvoiVerMaJ(false));
    EXPECT_TRUE(sandbox.responder.shown.isEmpty());

    const int beeps = platform::SystemBeep::Count();
    EXPECT_FALSE(win->EnvoiVerMaJ(true));
    ASSERT_EQ(sandbox.responder.shown.size(), 1);
    // The connection is not the cause: the build names no host.
    EXPECT_EQ(sandbox.responder.shown[0].message,
              "Impossible de vérifier les mises à jour : cette version a été "
              "compilée sans adresse de mise à jour.");
    EXPECT_EQ(sandbox.responder.shown[0].buttons, QStringList{"Ok"});
    EXPECT_EQ(platform::SystemBeep::Count() - beeps, 1);
    testsupport::PumpFor(100);
    EXPECT_EQ(server.requests, 0);
    EXPECT_FALSE(win->URLCnctVerMaJ()->IsBusy());
}

} // namespace
