// The start-up opens the extension table window when the stored table fails
// its check; the program goes on once Ok has repaired it, and ends when the
// table is still wrong.
#include "windows/extensions/WinExt.h"

#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/SegmentBar.h"
#include "support/ProgramSandbox.h"
#include "util/Fncts.h"

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using platform::AlertDialog;
using testsupport::ProgramSandbox;

namespace {

// A stored table whose second row has no dot.
const QByteArray kBadTable = "Deja Envoye Don 03 :@: True\n"
                             "Tab Ext :@: .txt\tpdf\t.jpg\n"
                             "Tab Type :@: TEXT\tPDF \tJPEG\n"
                             "Tab Creat :@: ttxt\t****\togle\n";

// Once the table window is up: what it shows, then a press of one of its buttons.
struct WindowAnswer {
    bool ok = true;        // else Cancel
    bool byReturn = false; // Ok by the Return key, as a user does
    int rowsShown = -1;
    bool segmentSelected = false;
    bool idleWhileOpen = true;
    std::function<void()> step; // looks again until the window is up
};

void AnswerTheWindow(WindowAnswer& a) {
    a.step = [&a] {
        WinExt* w = platform::ExistingInstance<WinExt>();
        if (!w || !w->Visible()) {
            QTimer::singleShot(10, a.step);
            return;
        }
        a.rowsShown = int(w->ListBoxTabExt()->RowCount());
        if (WinMain* m = platform::ExistingInstance<WinMain>())
            a.segmentSelected = m->SegButtListExt()->SegmentSelectedAt(0);
        a.idleWhileOpen = Fncts::DrapMenu;
        if (a.byReturn) {
            QWidget* top = w->Widget();
            QTest::keyClick(top->focusWidget() ? top->focusWidget() : top, Qt::Key_Return);
            return;
        }
        (a.ok ? w->PushButtValFerme() : w->PushButtAnnuler())->Press();
    };
    QTimer::singleShot(0, a.step);
}

} // namespace

TEST(ExtTableStartUp, AnInvalidTableIsRepairedThroughOk) {
    ProgramSandbox sandbox;
    sandbox.writePrefs(kBadTable);
    sandbox.responder.DefaultAnswer.button = AlertDialog::Button::Action; // "Supprimer" on the bad row
    WindowAnswer answer;
    AnswerTheWindow(answer);
    WinMain* main = WinMain::Instance();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(answer.rowsShown, 3);
    EXPECT_TRUE(answer.segmentSelected);
    EXPECT_FALSE(answer.idleWhileOpen);
    EXPECT_EQ(platform::ExistingInstance<WinExt>(), nullptr);
    EXPECT_EQ(sandbox.app->TabExt, (QStringList{".jpg", ".txt"}));
    EXPECT_TRUE(main->Visible());
    EXPECT_TRUE(Fncts::AinitProg);
    EXPECT_FALSE(main->SegButtListExt()->SegmentSelectedAt(0));
    bool formatBox = false;
    for (const QString& m : sandbox.messages())
        formatBox |= m.startsWith("Une combinaison n'est pas conforme.");
    EXPECT_TRUE(formatBox);
}

TEST(ExtTableStartUp, ATableLeftInvalidEndsTheProgram) {
    ProgramSandbox sandbox;
    sandbox.writePrefs(kBadTable);
    WindowAnswer answer;
    answer.ok = false;
    AnswerTheWindow(answer);
    WinMain::Instance();
    EXPECT_EQ(answer.rowsShown, 3);
    ASSERT_FALSE(sandbox.messages().isEmpty());
    EXPECT_EQ(
        sandbox.messages().last(),
        QString::fromUtf8("Il y a un problème non résolu avec le tableau des extensions, l'application va "
                          "quitter. Essayez à nouveau après avoir supprimer le fichier préférences."));
    EXPECT_FALSE(Fncts::AinitProg);
    testsupport::PumpUntil([] { return platform::AppWindow::OpenCount() == 0; }, 3000);
    EXPECT_EQ(platform::ExistingInstance<WinExt>(), nullptr);
    testsupport::ClearQuitRequest();
}

// A column shorter than the others (here no type at all) hid the rows it
// lacked, and Return saved what was shown: nothing.
TEST(ExtTableStartUp, ReturnOnATableWithAShortColumnKeepsEveryRow) {
    ProgramSandbox sandbox;
    sandbox.writePrefs("Deja Envoye Don 03 :@: True\n"
                       "Tab Ext :@: .txt\t.jpg\n"
                       "Tab Type :@: \n"
                       "Tab Creat :@: ttxt\togle\n");
    WindowAnswer answer;
    answer.byReturn = true;
    AnswerTheWindow(answer);
    WinMain* main = WinMain::Instance();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(answer.rowsShown, 2);
    EXPECT_TRUE(Fncts::AinitProg);
    EXPECT_EQ(platform::ExistingInstance<WinExt>(), nullptr);

    main->MemButResReg = 0;
    EXPECT_FALSE(main->Close());
    testsupport::PumpUntil([] { return platform::AppWindow::OpenCount() == 0; }, 3000);
    testsupport::ClearQuitRequest();
    const QByteArray saved = sandbox.readPrefs();
    EXPECT_TRUE(saved.contains("\nTab Ext :@: .jpg\t.txt\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\nTab Type :@: \t\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\nTab Creat :@: ogle\tttxt\n")) << saved.toStdString();
}
