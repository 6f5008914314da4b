// The update-text parser: every outcome, its box, its beep and the page opened.
#include "util/Fncts.h"

#include "platform/controls/DialogResponder.h"
#include "platform/media/SoundClip.h"
#include "platform/net/UrlLauncher.h"
#include "support/GlobalState.h"

#include <gtest/gtest.h>

using platform::AlertDialog;
using platform::DialogResponder;

namespace {

// Every reply begins with kAddress. kHistory and kDownload are the pages expected to open, and the
// three French texts are both passed to VrfVerMaJ and expected as box messages.
const QString kAddress = "https://www.vesmark.fr/prg/Lumafor/Rebaptor_V.txt";
const QString kHistory = "https://www.vesmark.fr/prg/Lumafor/Rebaptor_AffV.html";
const QString kDownload = "https://www.vesmark.fr/Rebaptor.html";
const QString kAJour = "Cette version est à jour.";
const QString kNouv = "Une nouvelle mise à jour est disponible.";
const QString kImpo =
    "Impossible de vérifier les mises à jour pour le moment, veuillez vérifier votre connexion "
    "internet ou réessayer plus tard.";

// Builds a reply: the address line ending in "\n", then lines ending in "\r\n" for a title, the
// download address, the version line and the notes, then an older-versions section. Notes marked
// "--" come out as separate bullet lines in the box.
QString Reply(const QString& versionLine, const QString& line2 = kDownload,
              const QString& notes = "-- Premier -- Second\r\n\r\n") {
    return kAddress + "\n" + "Release Notes Rebaptor\r\n" + line2 + "\r\n" + versionLine + "\r\n" + notes +
           "Older versions\r\nv.1.0.0\r\n-- Ancien";
}

// returned starts true, so an Outcome whose call never set it fails the check that it is false.
struct Outcome {
    bool returned = true;
    QList<DialogResponder::Shown> shown;
    int beeps = 0;
    QStringList opened;
};

// Runs one check in the idle state, with the installed version "1.7.3". menuCheck says whether a
// user asked for it, and every box is answered with answer. Sounds are silenced, opened pages are
// recorded instead of launched, and beeps are counted as a difference.
Outcome Check(const QString& reply, bool menuCheck,
              AlertDialog::Button answer = AlertDialog::Button::Action) {
    Outcome o;
    platform::SoundClip::SetSilent(true);
    QStringList opened;
    platform::UrlLauncher::SetOpenerForTests([&opened](const QString& url) {
        opened.append(url);
        return true;
    });
    DialogResponder r;
    r.DefaultAnswer.button = answer;
    Fncts::DrapMenu = true;
    Fncts::AlertVerAjour = menuCheck;
    Fncts::TexteVerMaJ = reply;
    const int beepsBefore = platform::SystemBeep::Count();
    o.returned = Fncts::VrfVerMaJ("1.7.3", kAJour, kNouv, kImpo, "Ok", "Historique", "Site Web", "Fermer");
    o.beeps = platform::SystemBeep::Count() - beepsBefore;
    o.shown = r.shown;
    o.opened = opened;
    // The opener is removed before returning because its lambda holds a reference to the local
    // list.
    platform::UrlLauncher::SetOpenerForTests({});
    // Every handled reply leaves the idle state, the full reporting and no text.
    EXPECT_FALSE(o.returned);
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_TRUE(Fncts::AlertVerAjour);
    EXPECT_TRUE(Fncts::TexteVerMaJ.isEmpty());
    return o;
}

// Asserts exactly one alert, then checks its message, explanation, buttons and icon.
void ExpectBox(const Outcome& o, const QString& message, const QString& explanation,
               const QStringList& buttons, AlertDialog::Icon icon) {
    ASSERT_EQ(o.shown.size(), 1);
    EXPECT_EQ(o.shown[0].kind, "AlertDialog");
    EXPECT_EQ(o.shown[0].message, message);
    EXPECT_EQ(o.shown[0].explanation, explanation);
    EXPECT_EQ(o.shown[0].buttons, buttons);
    EXPECT_EQ(o.shown[0].icon, icon);
}

// The checks set the idle and reporting flags; each test gets them back.
class FnctsUpdate : public ::testing::Test {
    testsupport::GlobalStateGuard guard;
};

} // namespace

// Equal and older versions count as up to date. That includes an upper-case "V." and a trailing
// ".0". An asked check shows a Note box whose second button opens the history page, while the
// automatic check stays silent.
TEST_F(FnctsUpdate, SameOrOlderVersionIsUpToDate) {
    for (const QString line : {"v.1.7.3", "V.1.7.3", "v.1.7.2", "v.1.6.99", "v.1.7.3.0"}) {
        SCOPED_TRACE(line.toStdString());
        const Outcome menu = Check(Reply(line), true, AlertDialog::Button::Cancel);
        ExpectBox(menu, kAJour, line, {"Ok", "Historique"}, AlertDialog::Icon::Note);
        EXPECT_EQ(menu.beeps, 0);
        EXPECT_EQ(menu.opened, QStringList{kHistory});

        const Outcome quiet = Check(Reply(line), false);
        EXPECT_TRUE(quiet.shown.isEmpty());
        EXPECT_EQ(quiet.beeps, 0);
    }
    // The first button only closes the box.
    EXPECT_TRUE(Check(Reply("v.1.7.3"), true, AlertDialog::Button::Action).opened.isEmpty());
}

TEST_F(FnctsUpdate, OnlyAStrictlyHigherVersionIsNew) {
    for (const QString line : {"v.1.7.4", "v.1.7.10", "v.1.8", "v.2.0.0"}) {
        SCOPED_TRACE(line.toStdString());
        const Outcome menu = Check(Reply(line), true, AlertDialog::Button::Action);
        ExpectBox(menu, kNouv, line + "\n\u2022 Premier\n\u2022 Second", {"Site Web", "Fermer", "Historique"},
                  AlertDialog::Icon::Note);
        EXPECT_EQ(menu.beeps, 0);
        EXPECT_EQ(menu.opened, QStringList{kDownload});

        // The automatic check beeps before the same box.
        const Outcome quiet = Check(Reply(line), false, AlertDialog::Button::Alternate);
        ASSERT_EQ(quiet.shown.size(), 1);
        EXPECT_EQ(quiet.shown[0].message, kNouv);
        EXPECT_EQ(quiet.beeps, 1);
        EXPECT_EQ(quiet.opened, QStringList{kHistory});

        EXPECT_TRUE(Check(Reply(line), true, AlertDialog::Button::Cancel).opened.isEmpty());
    }
}

// A single note without "--" is shown as plain text. A reply with no notes gives the version line
// and a newline. Button None opens nothing.
TEST_F(FnctsUpdate, ReleaseNotesLayout) {
    const Outcome o =
        Check(Reply("v.1.8.0", kDownload, "Un seul point\r\n"), true, AlertDialog::Button::None);
    ASSERT_EQ(o.shown.size(), 1);
    EXPECT_EQ(o.shown[0].explanation, "v.1.8.0\nUn seul point");
    EXPECT_TRUE(o.opened.isEmpty());

    const Outcome none = Check(kAddress + "\nRelease Notes\nhttps://x.fr/d\nv.1.9.0", true);
    ASSERT_EQ(none.shown.size(), 1);
    EXPECT_EQ(none.shown[0].explanation, "v.1.9.0\n");
}

// The server's texts are shown within bounds: a long history of notes is cut,
// and control characters (an escape sequence, a bell) never reach the box.
TEST_F(FnctsUpdate, NotesAreBoundedAndControlCharactersNotShown) {
    // 200000 characters of notes must be cut to at most 4200, ending in an ellipsis.
    const QString longNotes = QString("-- ") + QString(200000, QChar('n')) + "\r\n";
    const Outcome big = Check(Reply("v.1.8.0", kDownload, longNotes), true, AlertDialog::Button::None);
    ASSERT_EQ(big.shown.size(), 1);
    EXPECT_LE(big.shown[0].explanation.size(), 4200);
    EXPECT_TRUE(big.shown[0].explanation.startsWith("v.1.8.0\n\u2022 nnn"));
    EXPECT_TRUE(big.shown[0].explanation.endsWith(QChar(0x2026)));

    // Escape, bell, delete, U+0085 and a vertical tab each become U+FFFD, while the tab is kept.
    const QString raw = QString("-- Rouge \x1b[31m\x07 ici\x7f\u0085\tfin\r\n");
    const Outcome ctl = Check(Reply("v.1.8.0\x0b", kDownload, raw), true, AlertDialog::Button::None);
    ASSERT_EQ(ctl.shown.size(), 1);
    EXPECT_EQ(ctl.shown[0].explanation,
              QString("v.1.8.0\uFFFD\n\u2022 Rouge \uFFFD[31m\uFFFD ici\uFFFD\uFFFD\tfin"));

    // A reply not starting with the address is shown as "Server Error " followed by its text, made
    // harmless the same way.
    const Outcome failed = Check("502 Bad\x1b]0;title\x07 Gateway", true);
    ASSERT_EQ(failed.shown.size(), 1);
    EXPECT_EQ(failed.shown[0].explanation, "Server Error 502 Bad\uFFFD]0;title\uFFFD Gateway");
}

TEST_F(FnctsUpdate, TextsThatAreNotValid) {
    const struct {
        QString reply;
        const char* why;
    } cases[] = {
        {Reply("v.1.8.0", "http://www.vesmark.fr/Rebaptor.html"), "plain web address"},
        {Reply("v.1.8.0", "ftp://www.vesmark.fr/x"), "other scheme"},
        {Reply("v.1.8.0", "https://"), "no host"},
        {Reply("v.1.8.0", "https://a Older versions"), "cut inside line 2"},
        {kAddress + "\n", "empty body"},
        {kAddress + "\n<html>Not Found</html>", "error page"},
        {Reply("1.8.0"), "no v. mark"},
        {Reply("v.1.x.0"), "version not numeric"},
        {Reply("v."), "no version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const Outcome menu = Check(c.reply, true);
        ExpectBox(menu, kImpo, "", {"Ok"}, AlertDialog::Icon::Caution);
        EXPECT_EQ(menu.beeps, 1);
        EXPECT_TRUE(menu.opened.isEmpty());

        const Outcome quiet = Check(c.reply, false);
        EXPECT_TRUE(quiet.shown.isEmpty());
        EXPECT_EQ(quiet.beeps, 0);
    }
}

// A failed request is reported only when the check was asked for, with "Server Error " before its
// status text.
TEST_F(FnctsUpdate, FailedRequest) {
    const Outcome menu = Check("-4 Délai dépassé", true);
    ExpectBox(menu, kImpo, "Server Error -4 Délai dépassé", {"Ok"}, AlertDialog::Icon::Caution);
    EXPECT_EQ(menu.beeps, 1);

    const Outcome quiet = Check("404 Not Found", false);
    EXPECT_TRUE(quiet.shown.isEmpty());
    EXPECT_EQ(quiet.beeps, 0);
}

// Not idle: the call returns true and leaves the reply and both flags as they were for a later
// call, with no box.
TEST_F(FnctsUpdate, BusyLeavesTheReplyForLater) {
    DialogResponder r;
    Fncts::DrapMenu = false;
    Fncts::AlertVerAjour = false;
    Fncts::TexteVerMaJ = Reply("v.1.8.0");
    EXPECT_TRUE(Fncts::VrfVerMaJ("1.7.3", kAJour, kNouv, kImpo, "Ok", "Historique", "Site Web", "Fermer"));
    EXPECT_EQ(Fncts::TexteVerMaJ, Reply("v.1.8.0"));
    EXPECT_FALSE(Fncts::DrapMenu);
    EXPECT_FALSE(Fncts::AlertVerAjour);
    EXPECT_TRUE(r.shown.isEmpty());
    Fncts::TexteVerMaJ.clear();
    Fncts::DrapMenu = true;
}

// Even when the box throws, the idle state comes back and the reply text is cleared.
TEST_F(FnctsUpdate, IdleStateComesBackWhenABoxFails) {
    DialogResponder r;
    r.WhileShown = [](const DialogResponder::Shown&) { throw std::runtime_error("box failed"); };
    Fncts::DrapMenu = true;
    Fncts::AlertVerAjour = true;
    Fncts::TexteVerMaJ = Reply("v.1.7.3");
    EXPECT_THROW(Fncts::VrfVerMaJ("1.7.3", kAJour, kNouv, kImpo, "Ok", "Historique", "Site Web", "Fermer"),
                 std::runtime_error);
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_TRUE(Fncts::TexteVerMaJ.isEmpty());
}
