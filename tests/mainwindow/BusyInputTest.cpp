// Input that arrives while the program is busy: taken once, after the work
// under way, never acting on rows that work is going through.
#include "app/App.h"
#include "engine/FileListRow.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/AlertDialog.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/TextEntryField.h"
#include "platform/files/FileItem.h"
#include "platform/runtime/WorkerThread.h"
#include "platform/runtime/YieldPoint.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

using namespace platform;
using testsupport::PumpUntil;

namespace {

class BusyInput : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        w->PushButtDelList()->Press();
        // As the program's start-up leaves it.
        list->SetAcceptFileDrop(true);
    }
    void TearDown() override {
        platform::SetYieldProbeForTests({});
        MainWindowFixture::TearDown();
    }
    // Files dragged from a file manager onto the list, as the window system
    // hands them over: it does so at a yield of the work under way, since a
    // drop is no key or click.
    void dragOnto(const QStringList& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        QWidget* vp = static_cast<QAbstractItemView*>(list->Widget())->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &drop);
    }
};

// Files dropped while the selected rows are deleted: their rows come once the
// deletion has gone through the list, and no row moves under it.
TEST_F(BusyInput, FilesDroppedDuringADeletionOfTheSelectedRowsComeAfterIt) {
    QStringList files;
    for (int i = 0; i < 6000; ++i)
        files << tree.file(QString("f%1.txt").arg(i, 5, 10, QChar('0')));
    drop(files);
    ASSERT_EQ(list->RowCount(), files.size());
    // Sorted by path: the dropped file's row would come first.
    list->SetSortingColumn(FileListRow::ColPath);
    list->Sort();
    list->SelectAll();
    const QString late = tree.file("a.txt");
    bool dropped = false;
    QString moved;
    platform::SetYieldProbeForTests([&] {
        if (WorkerThread::Current() || !QFile::exists(files.last())) return;
        if (dropped) {
            // A deletion long enough for an adding run to end meanwhile.
            if (app.TraitEnCours) QThread::usleep(300);
            if (moved.isEmpty() && list->RowCount() > 0 && list->CellTextAt(0, FileListRow::ColPath) == late)
                moved = "the dropped file's row came first during the deletion";
            return;
        }
        if (QFile::exists(files[100])) return;
        dropped = true;
        QTimer::singleShot(0, [&] { dragOnto({late}); });
    });
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    platform::SetYieldProbeForTests({});
    ASSERT_TRUE(dropped);
    EXPECT_EQ(moved.toStdString(), "");
    int left = 0;
    for (const QString& f : files)
        left += QFile::exists(f);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(messages(), QStringList({Localisation::Txt_SurEffEltsSel()}));
    ASSERT_TRUE(PumpUntil([&] { return idle() && !app.TraitEnCours; }, 20000));
    EXPECT_EQ(column(FileListRow::ColPath), QStringList({late}));
    EXPECT_TRUE(QFile::exists(late));
}

// The results of an apply pass are on show: an option changed clears them
// with a preview pass, after a sound it waits for. Items handed over by a
// second launch or dropped during that sound are added by one adding run
// once the preview has ended, never beside it.
TEST_F(BusyInput, ItemsArrivingWhileApplyResultsAreClearedComeAfterThePreview) {
    const QString a = tree.file("a.txt");
    drop({a});
    const QString b = tree.file("b.txt");
    app.StartupDone(); // as the program does once it has opened
    const std::pair<const char*, std::function<void()>> arrivals[] = {
        {"handed over", [&] { app.OpenDocuments({QFile::encodeName(b)}); }},
        {"dropped", [&] { QTimer::singleShot(0, [&] { dragOnto({b}); }); }},
    };
    for (const auto& [how, arrive] : arrivals) {
        SCOPED_TRACE(how);
        w->DrapTraitFich = true; // the list shows an apply pass's results
        responder.shown.clear();
        // Both runs at once, seen at any moment.
        QString overlap;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (w->PreviewPassRunning() && w->ThreadDropElts()->IsRunning())
                overlap = "the adding run went beside the preview";
        });
        watch.start(0);
        arrive();
        w->CheckBoxEpureNom()->SetValue(!w->CheckBoxEpureNom()->Value());
        ASSERT_TRUE(PumpUntil([&] { return idle() && !app.TraitEnCours && Fncts::DrapMenu; }, 20000));
        watch.stop();
        EXPECT_EQ(overlap.toStdString(), "");
        EXPECT_EQ(messages(), QStringList());
        EXPECT_EQ(column(FileListRow::ColPath), QStringList({a, b}));
        EXPECT_FALSE(w->DrapTraitFich);
        // For the next arrival: b's row goes.
        list->SetSelectedRowIndex(1);
        w->PushButtDelElt()->Press();
        ASSERT_EQ(column(FileListRow::ColPath), QStringList({a}));
    }
}

// An item opened with the program during a copy of the selected rows waits
// for the copy's end, the program busy meanwhile and its start button
// captioned "Arrêter". Pressed then, the button finds nothing to stop: it
// must not start the renaming the list shows.
TEST_F(BusyInput, TheStopButtonPressedWhileOpenedItemsWaitRenamesNothing) {
    const QString a = tree.file("a.txt"), b = tree.file("b.txt");
    drop({a, b});
    w->MemPrefix(QStringLiteral("p_"), -1);
    w->CheckBoxPrefix()->SetValue(true);
    Fncts::AinitProg = true;
    w->ChangeReglage();
    waitForRun();
    ASSERT_EQ(column(FileListRow::ColNewName), QStringList({"p_a.txt", "p_b.txt"}));
    const QString opened = tree.file("c.txt");
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(tree.dir("to")));
    bool handedOver = false;
    platform::SetYieldProbeForTests([&] {
        if (handedOver || WorkerThread::Current()) return;
        handedOver = true;
        ASSERT_TRUE(app.Event_DocumentOpened(FileItem::FromPath(opened)));
    });
    w->EltsSelCopy();
    platform::SetYieldProbeForTests({});
    ASSERT_TRUE(handedOver);
    ASSERT_FALSE(Fncts::DrapMenu);
    // The press the user made during the copy comes as soon as it returns.
    const int before = beeps();
    w->PushButtTraiter()->Press();
    EXPECT_EQ(beeps(), before + 1);
    ASSERT_TRUE(PumpUntil([&] { return idle() && !app.TraitEnCours && Fncts::DrapMenu; }, 20000));
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(b));
    EXPECT_EQ(column(FileListRow::ColPath), QStringList({a, b, opened}));
    EXPECT_EQ(responder.shown.size(), 1); // the copy's folder chooser
}

// An item opened with the program while the end of a run shows the idle
// state again (the controls are set with yields between them): the program
// is busy collecting it, and every control shows that, none left usable.
TEST_F(BusyInput, AnItemOpenedWhileTheIdleStateIsShownLeavesEveryControlBusy) {
    const QString a = tree.file("a.txt");
    drop({a});
    const QString opened = tree.file("b.txt");
    bool handedOver = false;
    QTimer::singleShot(0, [&] { handedOver = app.Event_DocumentOpened(FileItem::FromPath(opened)); });
    QThread::msleep(30); // the first yield delivers it
    w->LeaveBusyState();
    ASSERT_TRUE(handedOver);
    EXPECT_FALSE(Fncts::DrapMenu);
    EXPECT_EQ(w->PushButtTraiter()->Caption(), Localisation::Btn_Arreter());
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             w->PushButtAddFich(), w->PushButtDelList(), w->SegButtCalend(), w->PushButtResetReg(),
             w->SegButtWinClDoss(), w->EditFieldAjoutExt(), w->RadioButtVerrouil(0)})
        EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
    ASSERT_TRUE(PumpUntil([&] { return idle() && !app.TraitEnCours && Fncts::DrapMenu; }, 20000));
    EXPECT_EQ(column(FileListRow::ColPath), QStringList({a, opened}));
    EXPECT_EQ(w->PushButtTraiter()->Caption(), Localisation::Btn_Traiter());
    EXPECT_TRUE(w->PushButtResetReg()->Enabled());
}

// Launches started together: one starts an adding run, and the others' items
// come while its rows are being made and previewed, at the yields of that
// step. They belong to the run, and join the list at its end, in order.
TEST_F(BusyInput, ItemsOpenedWhileTheAddedRowsArePreviewedJoinTheList) {
    QStringList dropped;
    for (int i = 0; i < 400; ++i)
        dropped << tree.file(QStringLiteral("a%1.txt").arg(i, 3, 10, QLatin1Char('0')));
    const QString opened = tree.file("b.txt");
    bool handedOver = false, taken = false;
    platform::SetYieldProbeForTests([&] {
        // The worker has handed every item over; the rows come in slices.
        if (handedOver || WorkerThread::Current() || w->ThreadDropElts()->IsRunning() ||
            list->RowCount() == 0 || !app.TraitEnCours)
            return;
        handedOver = true;
        taken = app.Event_DocumentOpened(FileItem::FromPath(opened));
    });
    drop(dropped);
    ASSERT_TRUE(PumpUntil([&] { return idle() && !app.TraitEnCours && Fncts::DrapMenu; }, 20000));
    platform::SetYieldProbeForTests({});
    ASSERT_TRUE(handedOver);
    EXPECT_TRUE(taken);
    // Compared whole: a mismatch would print every row.
    EXPECT_TRUE(column(FileListRow::ColPath) == dropped + QStringList{opened})
        << column(FileListRow::ColPath).size() << " rows, the last "
        << column(FileListRow::ColPath).last().toStdString();
}

// A pass stopped: its end leaves the busy state with yields, and an item
// opened with the program at one of them starts a collection of its own.
// The stop discards only what waited for the pass, never that item.
TEST_F(BusyInput, AnItemOpenedAsAStoppedPassEndsIsStillAdded) {
    const QString a = tree.file("a.txt");
    drop({a});
    const QString opened = tree.file("b.txt");
    bool stopped = false, handedOver = false;
    platform::SetYieldProbeForTests([&] {
        if (!stopped || handedOver || WorkerThread::Current() || app.TraitEnCours || !Fncts::DrapMenu) return;
        handedOver = true;
        EXPECT_TRUE(app.Event_DocumentOpened(FileItem::FromPath(opened)));
    });
    w->ChangeReglage();
    ASSERT_TRUE(app.TraitEnCours);
    Fncts::ArretUrg = stopped = true; // the stop button
    ASSERT_TRUE(PumpUntil([&] { return idle() && !app.TraitEnCours && Fncts::DrapMenu; }, 20000));
    platform::SetYieldProbeForTests({});
    ASSERT_TRUE(handedOver);
    EXPECT_EQ(column(FileListRow::ColPath), QStringList({a, opened}));
}

// The update check's answer arrives during a copy of the selected rows: its
// box waits for the copy's end rather than open at one of its yields, where
// the keys typed meanwhile would answer it.
TEST_F(BusyInput, TheUpdateAnswerDuringACopyIsShownAfterIt) {
    QStringList files;
    for (int i = 0; i < 3000; ++i)
        files << tree.file(QString("f%1.txt").arg(i, 5, 10, QChar('0')));
    drop(files);
    list->SelectAll();
    const QString to = tree.dir("to");
    responder.PushItem(FileItem::FromPath(to));
    Fncts::AlertVerAjour = true; // asked from the menu: every outcome is told
    bool answered = false, copying = false;
    QStringList shownDuringCopy;
    responder.WhileShown = [&](const DialogResponder::Shown& shown) {
        if (copying) shownDuringCopy << shown.message;
    };
    platform::SetYieldProbeForTests([&] {
        if (answered || WorkerThread::Current() || !QFile::exists(to + "/f00100.txt")) return;
        answered = copying = true;
        w->URLCnctVerMaJ_Error(*w->URLCnctVerMaJ(), 1, QStringLiteral("gone"));
    });
    w->EltsSelCopy();
    copying = false;
    platform::SetYieldProbeForTests({});
    ASSERT_TRUE(answered);
    EXPECT_EQ(shownDuringCopy, QStringList());
    EXPECT_EQ(QDir(to).entryList(QDir::Files).size(), files.size());
    ASSERT_TRUE(PumpUntil([&] { return responder.shown.size() == 2; }, 5000));
    EXPECT_EQ(responder.shown[1].message, Localisation::Txt_Ver_MaJ_impo());
}

} // namespace
