// The cleaning window's form and life: where it opens, what it shows and
// keeps between two openings, the names list's editing, the command state,
// a picture of it; and the refresh window.
#include "windows/cleaning/WinClDoss.h"
#include "windows/cleaning/WinRafr.h"

#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/BusyWheel.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/DropItems.h"
#include "platform/controls/Form.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/TextLabel.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "support/Appearance.h"
#include "support/FormChecks.h"
#include "support/ProgramSandbox.h"
#include "support/TestSupport.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "wiring/WindowReach.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTableView>
#include <QWidget>
#include <gtest/gtest.h>

using platform::FileItem;
using platform::MultiColumnList;
using platform::SystemBeep;

namespace {

// Each test builds the cleaning window afresh from App state held in a sandboxed program, with
// dialogs answered by the responder.
class CleaningWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed 1920x1080 screen makes the placement limits in the bounds cases computable.
        platform::ScreenSize::Override(1920, 1080);
        platform::SoundClip::SetSilent(true);
        // Beeps are counted from zero so each test checks only its own.
        SystemBeep::ResetCount();
        Fncts::AinitProg = true;
        Fncts::DrapMenu = true;
        // These unset bounds are replaced at opening by the default 20, 60, 600, 400.
        app.WClDossPos = {-1, -1, 0, 0};
        app.WinClConfSupp = true;
    }
    // Column 1 holds each row's name text.
    static QStringList Names(const MultiColumnList* list) {
        QStringList out;
        for (int64_t r = 0; r < list->RowCount(); ++r)
            out << list->CellTextAt(r, 1);
        return out;
    }
    // Column 0 holds each row's tick box.
    static QList<bool> Ticks(const MultiColumnList* list) {
        QList<bool> out;
        for (int64_t r = 0; r < list->RowCount(); ++r)
            out << list->CellCheckBoxValueAt(r, 0);
        return out;
    }

    // The main window, when a test opens it, opens through its start-up.
    testsupport::ProgramSandbox sandbox{testsupport::ProgramSandbox::LaterRun};
    App& app = *sandbox.app;
    // The responder records every dialog shown and answers it from its queued items or buttons.
    platform::DialogResponder responder;
    testsupport::TempTree tree;
};

} // namespace

// Every handler declared in the window's header must be bound by the built form. A missing binding
// fails with that handler's name.
TEST_F(CleaningWindow, FormKeepsItsControlsInPlaceAndBindsEveryHandler) {
    WinClDoss* w = WinClDoss::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Visible()); // built hidden: its openers show it
    EXPECT_EQ(testsupport::ControlsOutsideTheirParent(w), "");
    EXPECT_EQ(testsupport::SharedTabIndexes(w->FormBuilt()), "");
    EXPECT_EQ(testsupport::ButtonsNotByKeyboard(w).toStdString(), "");
    QStringList declared = testsupport::DeclaredHandlers(RB_SOURCE_DIR "/windows/cleaning/WinClDoss.h");
    QStringList bound = w->FormBuilt().Bound();
    declared.sort();
    bound.sort();
    for (const QString& h : declared)
        EXPECT_TRUE(bound.contains(h)) << h.toStdString();
    EXPECT_EQ(w->Title(), "Nettoyer dossiers");
    EXPECT_EQ(w->MinimumWidth(), 380);
    EXPECT_EQ(w->MinimumHeight(), 270);
    // Only index 1 gives a label here; index 2 gives none.
    EXPECT_NE(w->LabBlockUI(1), nullptr);
    EXPECT_EQ(w->LabBlockUI(2), nullptr);
    // The worker's priority and both timers' periods are fixed by the form.
    EXPECT_EQ(w->ThreadNettoi()->Priority(), 9);
    EXPECT_EQ(w->TimerFinNettoi()->Period(), 10);
    EXPECT_EQ(w->TimerConfSupp()->Period(), 1);
    EXPECT_FALSE(w->ProgWheelNett()->Visible());
    EXPECT_FALSE(w->CanvDrag()->Visible());
    EXPECT_EQ(w->GroupBoxClDoss()->Tooltip(), Localisation::GrBox_HT());
}

// Saved bounds are kept only if the window fits the 1920-wide screen with top at least 30 and
// width at least 380. So 1320+600=1920 is kept, while a left of 1321, a top of 29 or a width of
// 379 falls back to 20, 60, 600, 400. The fallback is written to WClDossPos at opening and is
// still there after closing.
TEST_F(CleaningWindow, OpeningPlacesTheWindowFromTheSavedBounds) {
    const struct {
        WindowRect saved;
        bool kept;
    } cases[] = {
        {{-1, -1, 0, 0}, false},          {{100, 29, 600, 400}, false}, {{100, 30, 380, 270}, true},
        {{100, 30, 379, 400}, false},     {{1320, 60, 600, 400}, true}, {{1321, 60, 600, 400}, false},
        {{32000, 60, 32000, 400}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.saved.left << "," << c.saved.top << "," << c.saved.width << "," << c.saved.height);
        app.WClDossPos = c.saved;
        WinClDoss* w = WinClDoss::Instance();
        const WindowRect want = c.kept ? c.saved : WindowRect{20, 60, 600, 400};
        EXPECT_EQ(w->Bounds(), QRect(want.left, want.top, want.width, want.height));
        EXPECT_EQ(app.WClDossPos, want);
        EXPECT_TRUE(w->Close());
        EXPECT_EQ(app.WClDossPos, want);
    }
}

// A saved folder that no longer exists is cleared rather than replaced by its parent, and the
// label shows "…".
TEST_F(CleaningWindow, AFolderThatIsNoLongerOneIsCleared) {
    const QString gone = tree.dir("gone");
    QDir(gone).removeRecursively();
    app.DossAnett = FileItem::FromPath(gone);
    WinClDoss* w = WinClDoss::Instance();
    EXPECT_TRUE(app.DossAnett.IsNull()); // never its parent
    EXPECT_EQ(w->StTextDossClDoss()->Text(), "…");
    w->Close();

    // A path with "&" is shown once, as typed, with a final "/".
    const QString amp = tree.dir("a&b");
    app.DossAnett = FileItem::FromPath(amp);
    w = WinClDoss::Instance();
    EXPECT_EQ(w->StTextDossClDoss()->Text(), amp + "/"); // the label is plain text: "&" once
    EXPECT_EQ(app.DossAnett.NativePath(), amp);
}

// The stored "Icon?" is shown as "Icon\r" in the list and in NomsAnettTxt while the window is
// open.
TEST_F(CleaningWindow, ClosingStoresTheListAndReopeningShowsIt) {
    app.NomsAnettTxt = {"Icon?", ".DS_Store", "x"};
    app.NomsAnettDrp = {true, false, true};
    app.WinClConfSupp = false;
    WinClDoss* w = WinClDoss::Instance();
    MultiColumnList* list = w->ListboxNoms();
    EXPECT_EQ(Names(list), (QStringList{"Icon\r", ".DS_Store", "x"}));
    EXPECT_EQ(Ticks(list), (QList<bool>{true, false, true}));
    EXPECT_FALSE(w->CheckBoxConfSupp()->Value());
    EXPECT_EQ(app.NomsAnettTxt.first(), "Icon\r");

    // A second "Icon" row, ticked, and the fixed name in lower case.
    list->AddRow(QStringList{QString(), "Icon\r"});
    list->SetCellCheckBoxValueAt(3, 0, true);
    list->SetCellCheckBoxValueAt(0, 0, false);
    list->AddRow(QStringList{QString(), ".ds_store"});
    list->SetCellCheckBoxValueAt(4, 0, true);
    w->CheckBoxConfSupp()->SetValue(true);
    w->SetBounds(30, 70, 500, 350);
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(app.NomsAnettTxt, (QStringList{"Icon?", ".DS_Store", "x"}));
    EXPECT_EQ(app.NomsAnettDrp, (QList<bool>{true, true, true}));
    EXPECT_TRUE(app.WinClConfSupp);
    EXPECT_EQ(app.WClDossPos, (WindowRect{30, 70, 500, 350}));

    w = WinClDoss::Instance();
    EXPECT_EQ(Names(w->ListboxNoms()), (QStringList{"Icon\r", ".DS_Store", "x"}));
    EXPECT_EQ(w->Bounds(), QRect(30, 70, 500, 350));
}

// Editing a cell cleans its name. Losing the tab costs one beep, while "ICON\n" turning into the
// fixed name costs none, so the count stays at 1.
TEST_F(CleaningWindow, EditedNamesLoseTabsWithABeep) {
    WinClDoss* w = WinClDoss::Instance();
    MultiColumnList* list = w->ListboxNoms();
    list->AddRow(QStringList{QString(), "a\tb"});
    w->ListboxNoms_CellAction(*list, 2, 1);
    EXPECT_EQ(list->CellTextAt(2, 1), "ab");
    EXPECT_EQ(SystemBeep::Count(), 1);
    list->SetCellTextAt(2, 1, "ICON\n");
    w->ListboxNoms_CellAction(*list, 2, 1);
    EXPECT_EQ(list->CellTextAt(2, 1), "Icon\r");
    EXPECT_EQ(SystemBeep::Count(), 1);
}

TEST_F(CleaningWindow, AddAndRemoveButtons) {
    app.NomsAnettTxt = {"Icon?", ".DS_Store", "a", "b", "c"};
    app.NomsAnettDrp = {false, false, false, false, false};
    WinClDoss* w = WinClDoss::Instance();
    MultiColumnList* list = w->ListboxNoms();
    // Rows as the user may leave them: the fixed name typed again in lower case.
    ASSERT_EQ(Names(list), (QStringList{"Icon\r", ".DS_Store", "a", "b", "c"}));
    // Inserting at row 3 gives Icon, DS, a, .ds_store, b, c, d. Selecting 1, 3 and 5 then hits a
    // fixed row, a fixed-name copy and "c".
    list->AddRowAt(3, QStringList{QString(), ".ds_store"});
    list->AddRow(QStringList{QString(), "d"});
    for (int64_t r : {1, 3, 5})
        list->SetRowSelectedAt(r, true);
    // Only "c" goes. The refused copy brings one box and one beep. Row 5 is now "d" and stays
    // selected, as do rows 1 and 3.
    w->PushButtSupp()->Press();
    // "c" went; ".ds_store" stayed with the box; the new last row is selected.
    EXPECT_EQ(Names(list), (QStringList{"Icon\r", ".DS_Store", "a", ".ds_store", "b", "d"}));
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown.first().message,
              "Vous ne pouvez pas supprimer les noms “Icon” et “.DS_Store” !");
    EXPECT_EQ(SystemBeep::Count(), 1);
    EXPECT_TRUE(list->RowSelectedAt(5));
    EXPECT_TRUE(list->RowSelectedAt(1));
    EXPECT_TRUE(list->RowSelectedAt(3));

    // Only the fixed rows: a beep, nothing else.
    list->DeselectAll();
    // Only fixed row 0 is selected, so the press ends in a second beep with nothing removed.
    list->SetRowSelectedAt(0, true);
    w->PushButtSupp()->Press();
    EXPECT_EQ(list->RowCount(), 6);
    EXPECT_EQ(SystemBeep::Count(), 2);

    // Adding appends an empty row, already ticked.
    w->PushButtAdd()->Press();
    EXPECT_EQ(list->RowCount(), 7);
    EXPECT_TRUE(list->CellCheckBoxValueAt(6, 0));
    EXPECT_EQ(list->CellTextAt(6, 1), "");

    // Before start-up is done, neither button does anything.
    Fncts::AinitProg = false;
    w->PushButtAdd()->Press();
    w->PushButtSupp()->Press();
    EXPECT_EQ(list->RowCount(), 7);
    EXPECT_EQ(SystemBeep::Count(), 2);
}

TEST_F(CleaningWindow, OpenedWhileBusyShowsTheBusyStateAtOnce) {
    // Opened while the program is busy, the start button reads "Arrêter" and stays usable, while
    // every other control is disabled.
    Fncts::DrapMenu = false;
    WinClDoss* w = WinClDoss::Instance();
    EXPECT_EQ(w->PushButtNettoyer()->Caption(), "Arrêter");
    EXPECT_TRUE(w->PushButtNettoyer()->Enabled());
    for (platform::Control* c :
         std::initializer_list<platform::Control*>{w->PushButtClDoss(), w->PushButtAdd(), w->PushButtSupp(),
                                                   w->ListboxNoms(), w->CheckBoxConfSupp()})
        EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
    // A user close is refused while busy.
    EXPECT_FALSE(w->Close());
    EXPECT_EQ(SystemBeep::Count(), 1);
    Fncts::DrapMenu = true;
    // CleaningCommandState(true) puts back the idle caption and controls, after which closing
    // works.
    reach::CleaningCommandState(true);
    EXPECT_EQ(w->PushButtNettoyer()->Caption(), "Traiter");
    EXPECT_TRUE(w->ListboxNoms()->Enabled());
    EXPECT_TRUE(w->Close());
}

TEST_F(CleaningWindow, DropTakesOneFolderOnly) {
    WinClDoss* w = WinClDoss::Instance();
    platform::GroupBox* box = w->GroupBoxClDoss();
    const QString a = tree.dir("a");
    const QString b = tree.dir("b");
    const QString f = tree.file("f.txt");
    const QString link = tree.symlink("toA", a);
    // Dragging in shows the canvas over the whole group box, and dropping hides it.
    w->GroupBoxClDoss_DragEnter(*box, platform::DropItems({a.toUtf8()}), 1);
    EXPECT_TRUE(w->CanvDrag()->Visible());
    EXPECT_EQ(w->CanvDrag()->Bounds(), box->Bounds());
    w->GroupBoxClDoss_DropObject(*box, platform::DropItems({link.toUtf8()}), 1);
    EXPECT_FALSE(w->CanvDrag()->Visible());
    // A dropped link sets the folder to its target. Two items, or a file, each bring a box and
    // leave the folder unchanged.
    EXPECT_EQ(app.DossAnett.NativePath(), a); // through a link: its target
    w->GroupBoxClDoss_DropObject(*box, platform::DropItems({a.toUtf8(), b.toUtf8()}), 1);
    w->GroupBoxClDoss_DropObject(*box, platform::DropItems({f.toUtf8()}), 1);
    EXPECT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(app.DossAnett.NativePath(), a);
    // While busy, a drop brings only a beep, no box. By then the count has reached 3.
    Fncts::DrapMenu = false;
    w->GroupBoxClDoss_DropObject(*box, platform::DropItems({b.toUtf8()}), 1);
    EXPECT_EQ(responder.shown.size(), 2); // a beep only
    EXPECT_EQ(SystemBeep::Count(), 3);
    EXPECT_EQ(app.DossAnett.NativePath(), a);
}

// The folder to clean is named on one line: "Photos" with a carriage return
// must not read as the "Photos" beside it, chosen or at the next opening.
TEST_F(CleaningWindow, TheFolderToCleanIsNamedOnOneLine) {
    tree.dir("Photos");
    const QString odd = tree.dir("Photos\r");
    WinClDoss* w = WinClDoss::Instance();
    responder.PushItem(FileItem::FromPath(odd));
    w->PushButtClDoss()->Press();
    ASSERT_EQ(app.DossAnett.NativePath(), odd);
    // The label pasted into a shell must give back the exact path plus "/". This is checked once
    // after choosing and again after a reopening.
    for (int opening = 0; opening < 2; ++opening) {
        const QString shown = w->StTextDossClDoss()->Text();
        EXPECT_FALSE(shown.contains(u'\r') || shown.contains(u'\n')) << shown.toStdString();
        QProcess bash;
        bash.start("bash", {"-c", "printf %s " + shown});
        ASSERT_TRUE(bash.waitForFinished(10000));
        EXPECT_EQ(bash.readAllStandardOutput(), QFile::encodeName(odd + "/"));
        w->Close();
        w = WinClDoss::Instance();
    }
}

// A chosen link sets the folder to its target. A file is refused with a box.
TEST_F(CleaningWindow, TheChooserTakesAFolderOrALinkToOne) {
    WinClDoss* w = WinClDoss::Instance();
    const QString a = tree.dir("a");
    const QString f = tree.file("f.txt");
    responder.PushItem(FileItem::FromPath(tree.symlink("toA", a)));
    w->PushButtClDoss()->Press();
    EXPECT_EQ(app.DossAnett.NativePath(), a);
    EXPECT_EQ(w->StTextDossClDoss()->Text(), a + "/");
    responder.PushItem(FileItem::FromPath(f));
    w->PushButtClDoss()->Press();
    EXPECT_EQ(responder.shown.last().message, Localisation::Txt_SelectQueDoss());
    // The chooser shown just before that box started at the current folder, a.
    EXPECT_EQ(responder.shown.at(responder.shown.size() - 2).startFolder, a); // the folder to clean
    EXPECT_EQ(app.DossAnett.NativePath(), a);
    const qsizetype shown = responder.shown.size();
    // A cancelled chooser is one more dialog, with no beep and no change.
    responder.PushItem(FileItem()); // cancelled: nothing changes, nothing sounds
    SystemBeep::ResetCount();
    w->PushButtClDoss()->Press();
    EXPECT_EQ(responder.shown.size(), shown + 1);
    EXPECT_EQ(SystemBeep::Count(), 0);
    EXPECT_EQ(app.DossAnett.NativePath(), a);
}

TEST_F(CleaningWindow, ShownWindowPicture) {
    app.NomsAnettTxt = {"Icon?", ".DS_Store", "Thumbs.db", "desktop.ini"};
    app.NomsAnettDrp = {true, false, true, false};
    app.DossAnett = FileItem::FromPath(tree.path());
    WinClDoss* w = WinClDoss::Instance();
    w->Show();
    testsupport::PumpFor(80);
    const QImage shot = w->Content()->grab().toImage();
    // 600x400 is the default size. Sampling every third pixel, more than 1000 must differ from the
    // corner, which shows the controls were drawn.
    EXPECT_EQ(shot.size(), QSize(600, 400));
    const QRgb bg = shot.pixel(2, 2);
    int other = 0;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            other += shot.pixel(x, y) != bg;
    EXPECT_GT(other, 1000);
    // When this environment variable names a folder, the pictures are saved there.
    const QByteArray dir = qgetenv("REBAPTOR_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(dir) + "/WinClDoss.png"));
    }
    EXPECT_EQ(testsupport::UnreadableLabels(w), QStringList());
    // Switched to a dark appearance while shown, its labels still read.
    const QPalette light = QApplication::palette();
    QApplication::setPalette(testsupport::DarkPalette());
    testsupport::PumpFor(50);
    EXPECT_EQ(testsupport::UnreadableLabels(w), QStringList());
    if (!dir.isEmpty()) {
        EXPECT_TRUE(w->Content()->grab().save(QString::fromLocal8Bit(dir) + "/WinClDoss-dark.png"));
    }
    // The light palette is restored so later tests do not inherit the dark one.
    QApplication::setPalette(light);
}

// The names' check boxes stand out from the list (3:1), ticked or not, in a
// light and a dark palette.
TEST_F(CleaningWindow, TheCheckBoxesOutlinesStandOutFromTheList) {
    app.NomsAnettTxt = {"Icon?", ".DS_Store", "Thumbs.db", "desktop.ini"};
    app.NomsAnettDrp = {true, false, true, false};
    WinClDoss* w = WinClDoss::Instance();
    w->Show();
    MultiColumnList* list = w->ListboxNoms();
    list->DeselectAll();
    auto* view = static_cast<QTableView*>(list->Widget());
    const QPalette light = QApplication::palette();
    const QByteArray dir = qgetenv("REBAPTOR_SHOTS");
    // Rows 1 and 3 are unticked, so only their outline must reach a standing-out ratio of 3
    // against the list, in each palette.
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? testsupport::DarkPalette() : light);
        testsupport::PumpFor(50);
        const QImage shot = view->viewport()->grab().toImage();
        for (int row : {1, 3}) { // not ticked: the outline is all there is
            const QRect cell = view->visualRect(view->model()->index(row, 0));
            EXPECT_GE(testsupport::StandOut(shot, cell), 3.0) << "row " << row;
        }
        if (!dir.isEmpty()) {
            EXPECT_TRUE(shot.save(QString::fromLocal8Bit(dir) +
                                  (dark ? "/WinClDoss-boxes-dark.png" : "/WinClDoss-boxes.png")));
        }
    }
    QApplication::setPalette(light);
}

TEST_F(CleaningWindow, RefreshWindowClosesItselfAndWaitsForADialog) {
    QElapsedTimer t;
    t.start();
    // Shown this way, the refresh window blocks for at least 90 and under 900 milliseconds, then
    // is gone.
    reach::ShowRefreshWindow();
    EXPECT_GE(t.elapsed(), 90);
    EXPECT_LT(t.elapsed(), 900);
    EXPECT_EQ(platform::ExistingInstance<WinRafr>(), nullptr);

    // While one of the program's dialogs is up it waits, a second at a time.
    WinRafr* r = WinRafr::Instance();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->StaticTextRF()->Text(), "Rafraîchissement des fenêtres du Finder en cours…");
    EXPECT_EQ(r->Title(), "Rebaptor");
    EXPECT_FALSE(r->HasCloseBox());
    // While DrapDiagBox is set, the window stays and checks again each 1000 ms. Once it is
    // cleared, the window closes within 10 seconds.
    Fncts::DrapDiagBox = true;
    testsupport::PumpFor(300);
    EXPECT_EQ(platform::ExistingInstance<WinRafr>(), r);
    EXPECT_EQ(r->TimerFinRafraich()->Period(), 1000);
    Fncts::DrapDiagBox = false;
    EXPECT_TRUE(
        testsupport::PumpUntil([] { return platform::ExistingInstance<WinRafr>() == nullptr; }, 10000));
}

TEST_F(CleaningWindow, ReachesKeysAndTheDeferredQuit) {
    WinMain* main = WinMain::Instance();
    ASSERT_NE(main, nullptr);
    reach::ShowCleaningWindow();
    WinClDoss* w = platform::ExistingInstance<WinClDoss>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(reach::CleaningWindowShown());
    EXPECT_EQ(reach::CleaningWindow(), w);
    EXPECT_TRUE(main->SegButtWinClDoss()->SegmentSelectedAt(0));

    // Escape while idle does nothing; Tab alone goes on to the focus handling.
    EXPECT_TRUE(w->Event_KeyDown(QStringLiteral("\x1b")));
    EXPECT_FALSE(Fncts::ArretUrg);
    EXPECT_FALSE(w->Event_KeyDown(QStringLiteral("\t")));
    EXPECT_TRUE(w->Event_KeyDown(QStringLiteral("\r")));
    // Escape during a run makes the stop request; the reach tells the run.
    w->NettoiEnCours = true;
    EXPECT_TRUE(reach::CleaningRunning());
    EXPECT_TRUE(w->Event_KeyDown(QStringLiteral("\x1b")));
    EXPECT_TRUE(Fncts::ArretUrg);
    w->NettoiEnCours = false;
    Fncts::ArretUrg = false;

    // A quit the platform starts is deferred to the main window's quit timer.
    EXPECT_TRUE(w->Event_CancelClosing(true));
    EXPECT_EQ(main->TimerQuit()->RunMode(), platform::EventTimer::Mode::Single);
    main->TimerQuit()->SetRunMode(platform::EventTimer::Mode::Off);

    // Closed by the program: the toggle turns off and the state is kept.
    w->CheckBoxConfSupp()->SetValue(false);
    reach::CloseCleaningWindow();
    EXPECT_FALSE(reach::CleaningWindowShown());
    EXPECT_FALSE(main->SegButtWinClDoss()->SegmentSelectedAt(0));
    EXPECT_FALSE(app.WinClConfSupp);
    EXPECT_EQ(app.NomsAnettTxt.first(), "Icon?");
    EXPECT_FALSE(reach::CleaningRunning());
}
