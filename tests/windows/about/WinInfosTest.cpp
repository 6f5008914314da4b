// The About window: its form, the texts and faces of its opening, the links
// and the logo, the donation buttons and the refused closes.
#include "windows/about/WinInfos.h"

#include "app/App.h"
#include "mainwindow/UpdateCheck.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/Form.h"
#include "platform/controls/IconButton.h"
#include "platform/controls/MultiLineText.h"
#include "platform/controls/PointerShape.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/TextLabel.h"
#include "platform/media/SoundClip.h"
#include "platform/net/UrlLauncher.h"
#include "support/FormChecks.h"
#include "support/GlobalState.h"
#include "support/ProgramSandbox.h"
#include "support/TestSupport.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/about/Neighbours.h"
#include "wiring/WindowReach.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

using platform::SystemBeep;
using Shape = platform::PointerShape::Shape;

namespace {

class About : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ScreenSize::Override(1920, 1080);
        platform::SoundClip::SetSilent(true);
        SystemBeep::ResetCount();
        app.SetVersion(QStringLiteral("1.7.3"));
        updatecheck::SetHost(QStringLiteral("maker.test"));
        platform::UrlLauncher::SetOpenerForTests([this](const QString& url) {
            opened << url;
            return true;
        });
        Fncts::DrapMenu = true;
    }
    void TearDown() override {
        platform::UrlLauncher::SetOpenerForTests(nullptr);
        updatecheck::SetHost(QString());
    }
    WinInfos* Open() {
        WinInfos* w = WinInfos::Instance();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static bool Closed() { return platform::ExistingInstance<WinInfos>() == nullptr; }
    // A press at (5, 5) and a release at x, y, as the mouse gives them.
    static void Click(platform::Control* c, int x, int y = 5) {
        QTest::mousePress(c->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(c->Widget(), Qt::LeftButton, {}, QPoint(x, y));
    }
    static void Enter(platform::Control* c) {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(c->Widget(), &e);
    }

    App app;
    testsupport::GlobalStateGuard guard;
    platform::DialogResponder responder;
    QStringList opened;
};

} // namespace

TEST_F(About, KeepsTheInvariantsOfItsForm) {
    WinInfos* w = Open();
    EXPECT_EQ(testsupport::ControlsOutsideTheirParent(w), "");
    EXPECT_EQ(testsupport::SharedTabIndexes(w->FormBuilt()), "");
    EXPECT_EQ(testsupport::ButtonsNotByKeyboard(w).toStdString(), "");
    // The donation reminder's second button too.
    w->BevButtDejDon()->SetVisible(true);
    EXPECT_EQ(testsupport::ButtonsNotByKeyboard(w).toStdString(), "");
    const QString header = RB_SOURCE_DIR "/windows/about/WinInfos.h";
    EXPECT_EQ(testsupport::DeclaredHandlers(header).size(), 28);
    EXPECT_EQ(testsupport::HandlersNotBoundOnce(w->FormBuilt(), header), "");
    // The second donation button has no pointer routine.
    EXPECT_FALSE(bool(w->BevButtDejDon()->MouseEnter));
    EXPECT_TRUE(bool(w->BevButtDon()->MouseEnter));
}

TEST_F(About, OpensWithItsTextsFacesAndShownControls) {
    WinInfos* w = Open();
    EXPECT_EQ(w->Kind(), platform::WindowKind::MovableModal);
    EXPECT_EQ(w->Title(), QString::fromUtf8("À propos de Rebaptor"));
    EXPECT_EQ(QSize(w->Width(), w->Height()), QSize(430, 480));
    EXPECT_FALSE(w->Resizable());
    EXPECT_FALSE(w->HasCloseBox());
    EXPECT_TRUE(w->BoutonOk()->Default());
    EXPECT_EQ(w->StaticTextVersion()->Text(), "v.1.7.3");
    EXPECT_EQ(w->StTextCopRight()->Text(), app.LongVersion() + Localisation::Infos_StTextCopRight());
    EXPECT_TRUE(w->StTextCopRight()->Text().endsWith(QString::fromUtf8(". Tous droits réservés.")));
    EXPECT_FALSE(app.LongVersion().isEmpty());
    const QString text = w->TexteInfo()->Text();
    EXPECT_TRUE(text.startsWith(Localisation::Infos_Texte()));
    EXPECT_TRUE(text.mid(Localisation::Infos_Texte().size()).startsWith("\n \n \n"));
    EXPECT_GT(text.size(), Localisation::Infos_Texte().size() + 20);
    EXPECT_TRUE(w->TexteInfo()->ReadOnly());
    EXPECT_EQ(w->TexteInfo()->BackgroundColor(), QColor(Qt::white));
    EXPECT_EQ(w->StaticTextNomProg()->Text(), "Rebaptor");

    // Both donation buttons wear a face one pixel inside their bevel.
    const struct {
        platform::IconButton* b;
        QSize face;
    } faces[] = {{w->BevButtDon(), QSize(106, 18)}, {w->BevButtDejDon(), QSize(164, 18)}};
    for (const auto& f : faces) {
        SCOPED_TRACE(f.b->Name().toStdString());
        const QImage img = f.b->Icon().toImage();
        EXPECT_EQ(f.b->Icon().deviceIndependentSize().toSize(), f.face);
        EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(0xFF, 0xE8, 0xB8));
        EXPECT_EQ(QColor(img.pixel(img.width() - 1, img.height() - 1)), QColor(0xFF, 0xE8, 0xB8));
        EXPECT_EQ(f.b->IconDX(), -1);
        EXPECT_EQ(f.b->IconDY(), 0);
        // Tab reaches it; a click leaves the focus where it was.
        EXPECT_EQ(f.b->Widget()->focusPolicy(), Qt::TabFocus);
    }
    EXPECT_TRUE(w->BevButtDon()->Visible());
    EXPECT_TRUE(w->Web2()->Visible());
    EXPECT_TRUE(w->Email2()->Visible());
    EXPECT_FALSE(w->BevButtDejDon()->Visible());
    EXPECT_FALSE(w->Web1()->Visible());
    EXPECT_FALSE(w->Email1()->Visible());
    EXPECT_FALSE(w->LabBlockUI(0)->Visible());
    EXPECT_FALSE(w->LabBlockUI(1)->Visible());
    // The link labels show the build's addresses.
    EXPECT_EQ(w->Web2()->Text(), about::neighbours::WebAddress());
    EXPECT_EQ(w->Email2()->Text(), about::neighbours::MailAddress());
    for (platform::TextLabel* l : {w->Web2(), w->Web1(), w->Email2(), w->Email1()}) {
        EXPECT_TRUE(l->Underline());
        EXPECT_EQ(l->TextColor(), QColor(0, 0, 255));
    }

    EXPECT_TRUE(w->DrapMovableModal);
    EXPECT_FALSE(Fncts::DrapMenu);
    EXPECT_EQ(Open(), w); // one window while it is open
}

// The right edge counts as on the label; one pixel further does not.
TEST_F(About, AWebLinkOpensOnAReleaseOverIt) {
    WinInfos* w = Open();
    w->Show();
    w->Web2()->SetText("https://maker.test/");
    ASSERT_EQ(w->Web2()->Width(), 190);
    Click(w->Web2(), 190);
    EXPECT_EQ(opened, QStringList({"https://maker.test/"}));
    EXPECT_FALSE(w->OnWeb2);
    EXPECT_EQ(platform::PointerShape::OfWindow(*w), Shape::Arrow);

    Enter(w->Web2());
    EXPECT_EQ(platform::PointerShape::OfWindow(*w), Shape::PointingFinger);
    QTest::mousePress(w->Web2()->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w->OnWeb2);
    QTest::mouseRelease(w->Web2()->Widget(), Qt::LeftButton, {}, QPoint(191, 5));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(w->OnWeb2);
    EXPECT_EQ(platform::PointerShape::OfWindow(*w), Shape::Arrow);

    // A release with no press on the label: nothing, not even the pointer.
    Enter(w->Web2());
    w->Web2_MouseUp(*w->Web2(), 5, 5);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(platform::PointerShape::OfWindow(*w), Shape::PointingFinger);
}

TEST_F(About, TheMailLinkCarriesTheEncodedSubject) {
    WinInfos* w = Open();
    w->Show();
    w->Email2()->SetText("auteur@maker.test");
    Click(w->Email2(), 10);
    ASSERT_EQ(opened.size(), 1);
    const QString link = opened[0];
    EXPECT_TRUE(link.startsWith("mailto:auteur%40maker.test?Subject=")) << link.toStdString();
    EXPECT_FALSE(link.contains(' '));
    const QString subject = QUrl::fromPercentEncoding(link.section("?Subject=", 1).toUtf8());
    EXPECT_EQ(subject, QStringLiteral("A propos de Rebaptor v.1.7.3 ") + Fncts::TypeCompil());
    EXPECT_TRUE(subject.contains("Linux"));
}

TEST_F(About, TheLogoOpensTheToolkitsSite) {
    WinInfos* w = Open();
    w->Show();
    Enter(w->CanvDevLogo());
    EXPECT_EQ(platform::PointerShape::OfWindow(*w), Shape::PointingFinger);
    Click(w->CanvDevLogo(), 148, 22);
    EXPECT_EQ(opened, QStringList({about::neighbours::ToolkitAddress()}));
    EXPECT_TRUE(opened[0].startsWith("https://"));
}

TEST_F(About, TheButtonsCloseAndNoteADonationAsTheyShould) {
    // Ok leaves the choice as it was.
    Open()->BoutonOk()->Press();
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(app.DejaDonne);
    EXPECT_TRUE(Fncts::DrapMenu);

    WinInfos* w = Open();
    Enter(w->BevButtDon());
    EXPECT_EQ(platform::PointerShape::OfWindow(*w), Shape::PointingFinger);
    w->BevButtDon()->Press();
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(app.DejaDonne);
    EXPECT_EQ(opened, QStringList({"https://maker.test/site/PayPage.html?Rebaptor"}));

    app.DejaDonne = false;
    w = Open();
    w->BevButtDejDon()->SetVisible(true);
    w->BevButtDejDon()->Press();
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(app.DejaDonne);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(SystemBeep::Count(), 0);
}

// A build that names no donation page: its button cannot act and is disabled;
// the reminder's second button still ends the reminder.
TEST_F(About, WithoutADonationPageItsButtonIsDisabled) {
    updatecheck::SetHost(QString());
    WinInfos* w = Open();
    EXPECT_FALSE(w->BevButtDon()->Enabled());
    w->BevButtDon()->Press();
    EXPECT_FALSE(Closed());
    EXPECT_FALSE(app.DejaDonne);
    w->BevButtDejDon()->SetVisible(true);
    w->BevButtDejDon()->Press();
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(app.DejaDonne);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(About, OtherClosesAreRefusedWithABeep) {
    WinInfos* w = Open();
    w->Show();
    w->Widget()->close();
    EXPECT_EQ(SystemBeep::Count(), 1);
    EXPECT_FALSE(w->Close());
    EXPECT_FALSE(app.Quit());
    EXPECT_EQ(SystemBeep::Count(), 3);
    EXPECT_EQ(platform::ExistingInstance<WinInfos>(), w);
    EXPECT_TRUE(w->Visible());
    EXPECT_FALSE(Fncts::DrapMenu);
}

// Through the reach: as the About command shows it, then as the start-up's
// donation reminder, whose text and second button stay what it made them.
TEST_F(About, ReachShowsItModallyAndAsTheDonationReminder) {
    QString text;
    bool alreadyShown = false;
    std::function<void(bool)> act;
    std::function<void()> poll = [&] {
        WinInfos* w = platform::ExistingInstance<WinInfos>();
        if (!w || !w->Visible()) {
            QTimer::singleShot(10, poll);
            return;
        }
        EXPECT_EQ(w->Widget()->windowModality(), Qt::ApplicationModal);
        text = w->TexteInfo()->Text();
        alreadyShown = w->BevButtDejDon()->Visible();
        if (alreadyShown)
            w->BevButtDejDon()->Press();
        else {
            // Return in the text, the keyboard's first stop, presses Ok.
            w->TexteInfo()->SetFocus();
            QTest::keyClick(w->Widget()->focusWidget(), Qt::Key_Return);
        }
    };
    QTimer::singleShot(0, poll);
    reach::ShowAbout(false);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(text.startsWith(Localisation::Infos_Texte()));
    EXPECT_FALSE(alreadyShown);
    EXPECT_FALSE(app.DejaDonne);

    QTimer::singleShot(0, poll);
    reach::ShowAbout(true);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(alreadyShown);
    EXPECT_TRUE(text.startsWith(Localisation::Btn_FaireDon() + "\n\n"));
    EXPECT_TRUE(app.DejaDonne);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(Fncts::DrapMenu);
}

namespace {

// Starts the program as the sandbox's run, playing the user on the About
// window with Ok; what the window showed then.
struct SeenAtStartUp {
    int shown = 0;
    QString text;
    bool alreadyGivenShown = false;
    QString version;
};
SeenAtStartUp StartUp(testsupport::ProgramSandbox& sandbox) {
    sandbox.LeaveAboutToTheTest();
    SeenAtStartUp seen;
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
        WinInfos* w = platform::ExistingInstance<WinInfos>();
        if (!w || !w->Visible() || !w->Widget()->isModal()) return;
        ++seen.shown;
        seen.text = w->TexteInfo()->Text();
        seen.alreadyGivenShown = w->BevButtDejDon()->Visible();
        seen.version = w->StaticTextVersion()->Text();
        w->BoutonOk()->Press();
    });
    poll->start();
    EXPECT_NE(WinMain::Instance(), nullptr);
    delete poll;
    return seen;
}

} // namespace

TEST(AboutAtStartUp, TheFirstRunShowsItAsBuiltThenTheNotice) {
    testsupport::ProgramSandbox sandbox(testsupport::ProgramSandbox::FirstRun);
    const SeenAtStartUp seen = StartUp(sandbox);
    EXPECT_EQ(seen.shown, 1);
    EXPECT_TRUE(seen.text.startsWith(Localisation::Infos_Texte()));
    EXPECT_FALSE(seen.alreadyGivenShown);
    EXPECT_EQ(seen.version, "v.1.7.3");
    ASSERT_FALSE(sandbox.messages().isEmpty());
    EXPECT_EQ(sandbox.messages().last(), Localisation::Txt_LireCeci());
    EXPECT_TRUE(Fncts::DrapMenu);
}

TEST(AboutAtStartUp, TheDonationReminderShowsItsTextAndSecondButton) {
    testsupport::ProgramSandbox sandbox(testsupport::ProgramSandbox::LaterRun);
    updatecheck::SetHost(QStringLiteral("maker.test"));
    sandbox.writePrefs("Deja Envoye Don 03 :@: False\n");
    const SeenAtStartUp seen = StartUp(sandbox);
    EXPECT_EQ(seen.shown, 1);
    EXPECT_TRUE(seen.text.startsWith(Localisation::Btn_FaireDon() + "\n\n"));
    EXPECT_TRUE(seen.alreadyGivenShown);
    EXPECT_EQ(seen.version, "v.1.7.3");   // the opening's, kept
    EXPECT_FALSE(sandbox.app->DejaDonne); // Ok leaves it: the reminder comes back
    EXPECT_TRUE(Fncts::DrapMenu);
}

// A build without the donation page cannot do what the reminder asks: no
// reminder at a later launch, the choice kept as it was. (The first run,
// above, shows the window and its notice in such a build.)
TEST(AboutAtStartUp, ABuildWithoutTheDonationPageShowsNoReminder) {
    testsupport::ProgramSandbox sandbox(testsupport::ProgramSandbox::LaterRun);
    sandbox.writePrefs("Deja Envoye Don 03 :@: False\n");
    const SeenAtStartUp seen = StartUp(sandbox);
    EXPECT_EQ(seen.shown, 0);
    EXPECT_TRUE(sandbox.messages().isEmpty());
    EXPECT_FALSE(sandbox.app->DejaDonne);
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_TRUE(WinMain::Instance()->Visible());
}

// Over the main window it opens centred on it, as the desktop's parent-window
// placement does; with no window shown, centred on the screen.
TEST(AboutPlacement, OpensCentredOverTheMainWindow) {
    testsupport::ProgramSandbox sandbox(testsupport::ProgramSandbox::LaterRun);
    platform::ScreenSize::Override(1920, 1080);
    WinMain* main = WinMain::Instance();
    ASSERT_NE(main, nullptr);
    main->SetBounds(20, 60, 860, 640);
    main->BringToFront();
    WinInfos* w = WinInfos::Instance();
    EXPECT_EQ(w->Bounds(), QRect(235, 140, 430, 480));
    w->BoutonOk()->Press();
}
