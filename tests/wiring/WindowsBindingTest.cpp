// The preferences load and save through the main window's own controls.
#include "wiring/WindowsBinding.h"
#include "app/App.h"
#include "app/AppServices.h"
#include "app/PrefsTable.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/BusyWheel.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/Slider.h"
#include "platform/controls/TextEntryField.h"
#include "platform/runtime/EventTimer.h"
#include "support/ProgramSandbox.h"
#include "support/TestSupport.h"
#include "util/Fncts.h"
#include "windows/folderview/WinIcDoss.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A prefs file is written with one "name :@: value" line per key, then the main window opens and
// loads it. Each control is checked against the file, and the file it saves is checked against the
// controls.
TEST(WindowsBinding, LoadSetsTheMainWindowAndSaveReadsItBack) {
    testsupport::ProgramSandbox sandbox; // the windows, the data folder, the screen
    auto& responder = sandbox.responder;
    // Some values are not ones the control offers and show how the load takes them. "TRUE" reads
    // as true. Modifier Date 9, Position Texte 3 and Ind Rang Txt 8 all land on the first option
    // or row.
    const QByteArray lines = "Aff F WinIcDoss :@: True\n"
                             "Largeur Col ListFich :@: 40,300,40,25%,60,140,20,0,0,0\n"
                             "Taille Texte Liste :@: 5\n"
                             "Alias Original :@: False\n"
                             "Contenu Dossiers :@: True\n"
                             "Lister Invisibles :@: TRUE\n"
                             "EdField RechTexte :@: :IMG\n"
                             "Nb a ajouter a Prefix Suffix :@: 7\n"
                             "EdField Prefix :@: IMG_:::\n"
                             "EdField Suffix :@: _v::::::::::::::::::::::::::::::::::::end\n"
                             "Casse Nom :@: 3\n"
                             "Ajout Ext :@: 2\n"
                             "Modifier Date modif Fichier :@: 9\n"
                             "Verrouillage :@: 1\n"
                             "Maj Fenetres :@: True\n"
                             "Reset Reglages :@: 0\n"
                             "Barre Outils Fenetre :@: 2\n"
                             "Position Texte :@: 3\n"
                             "Ind Taille Txt :@: 6\n"
                             "Ind Rang Txt :@: 8\n"
                             "Val Taille Icon :@: 128\n"
                             "Taille Ic ignor si que Doss :@: true\n";
    sandbox.writePrefs(lines);

    App& app = *sandbox.app;
    WinMain* w = WinMain::Instance(); // its opening loads the file
    ASSERT_NE(w, nullptr);
    // No box may appear during the load; if one does, the sandbox's messages are printed.
    EXPECT_TRUE(responder.shown.isEmpty()) << sandbox.messages().join("|").toStdString();

    EXPECT_TRUE(w->SegButtWinIcDoss()->SegmentSelectedAt(0));
    EXPECT_EQ(w->ListBoxFich()->ColumnWidths(), QStringLiteral("40,300,40,25%,60,140,20,0,0,0"));
    EXPECT_EQ(w->PopupTailleTextListe()->SelectedRowIndex(), 5);
    EXPECT_FALSE(w->CheckBoxAliasOrg()->Value());
    EXPECT_TRUE(w->CheckBoxContDoss()->Value());
    EXPECT_TRUE(w->CheckBoxListInvis()->Value());
    EXPECT_TRUE(w->CheckBoxCasseSbl()->Value()); // as built
    EXPECT_EQ(w->MemTextArech, QStringLiteral(":IMG"));
    EXPECT_EQ(w->MemTextArempl, QStringLiteral("_")); // no value: the opening puts its own
    EXPECT_EQ(w->EditFieldRemplTxt()->Text(), QStringLiteral("_"));
    EXPECT_EQ(w->AjPSfix, 7);
    // Given a text, the stored prefix comes back as it is. With an empty text, its three colons
    // are filled with 5 plus the loaded 7, that is 12, padded to "012".
    EXPECT_EQ(w->MemPrefix(QStringLiteral("a"), -2), QStringLiteral("IMG_:::"));
    EXPECT_EQ(w->MemPrefix(QString(), 5), QStringLiteral("IMG_012")); // 5 + 7
    EXPECT_TRUE(w->RadioButtCasseNom(3)->Value());
    EXPECT_FALSE(w->RadioButtCasseNom(0)->Value());
    EXPECT_TRUE(w->RadioButtAjoutExt(2)->Value());
    EXPECT_TRUE(w->RadioButtModifDate(0)->Value());
    EXPECT_TRUE(w->RadioButtVerrouil(1)->Value());
    EXPECT_FALSE(w->CheckBoxMajIcFinder()->Value());
    EXPECT_EQ(w->MemButResReg, 0);
    EXPECT_EQ(w->MemButDelList, 1);
    // The file has no Fenetre WinMain line, so the main window keeps its built left, width and
    // height.
    EXPECT_EQ(w->Left(), 20);
    EXPECT_EQ(w->Width(), 860);
    EXPECT_EQ(w->Height(), 640);

    WinIcDoss* ic = platform::Instance<WinIcDoss>();
    EXPECT_TRUE(ic->RadioButtBarOutilsF(2)->Value());
    // Position Texte 3 and Ind Rang Txt 8 from the file land on the first radio button and the
    // first popup row.
    EXPECT_TRUE(ic->RadioButtPosTxt(0)->Value());
    EXPECT_EQ(ic->PopupTaillTxt()->SelectedRowIndex(), 6);
    EXPECT_EQ(ic->PopupRang()->SelectedRowIndex(), 0);
    EXPECT_EQ(ic->SliderTaillicon()->Value(), 128);
    EXPECT_TRUE(ic->CheckBoxTicIgQDoss()->Value());
    EXPECT_EQ(ic->Left(), 20 + 860 + 10); // no key: beside the main window

    // The user changes a few settings, then quits.
    w->RadioButtCasseExt(2)->SetValue(true);
    w->CheckBoxEpureNom()->SetValue(true);
    w->EditFieldNivSsDoss()->SetText(QStringLiteral("4"));
    // The saved lines hold the three changed controls, the loaded values in normal form ("TRUE"
    // becomes True, Position Texte 3 becomes 0) and the main window's bounds. The suffix comes
    // back with fewer colons than it was loaded with.
    app.PrefsSauver(false);
    QFile f(sandbox.prefsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(f.readAll());
    for (const char* line : {"Aff F WinIcDoss :@: True\n",
                             "Largeur Col ListFich :@: 40,300,40,25%,60,140,20,0,0,0\n",
                             "Taille Texte Liste :@: 5\n",
                             "Alias Original :@: False\n",
                             "Lister Invisibles :@: True\n",
                             "EdField RechTexte :@: :IMG\n",
                             "EdField Prefix :@: IMG_:::\n",
                             "EdField Suffix :@: _v::::::::::::::::::::::::::::::end\n",
                             "Casse Nom :@: 3\n",
                             "Casse Ext :@: 2\n",
                             "Epurer Web :@: True\n",
                             "Niveau Ss Doss :@: 4\n",
                             "Verrouillage :@: 1\n",
                             "Reset Reglages :@: 0\n",
                             "Fenetre WinMain :@: 20,60,860,640\n",
                             "Barre Outils Fenetre :@: 2\n",
                             "Position Texte :@: 0\n",
                             "Ind Taille Txt :@: 6\n",
                             "Val Taille Icon :@: 128\n",
                             "Taille Ic ignor si que Doss :@: True\n"})
        EXPECT_TRUE(saved.contains(QString::fromUtf8(line))) << line;
    EXPECT_TRUE(responder.shown.isEmpty()) << sandbox.messages().join("|").toStdString();

    // A place kept from the last run, brought back inside the screen (a load
    // with windows open is reported; nothing else differs).
    sandbox.writePrefs("Fenetre WinIcDoss :@: 5000,300,1,1\n");
    EXPECT_FALSE(app.PrefsCharger());
    // A left of 5000 is off the 1920-wide screen, so the window is moved until its right edge sits
    // on 1920; the top of 300 is kept.
    EXPECT_EQ(ic->Left() + ic->Width(), 1920);
    EXPECT_EQ(ic->Top(), 300);
    // Keys missing from this file go back to the load's defaults, so the slider falls from 128 to
    // 32.
    EXPECT_EQ(ic->SliderTaillicon()->Value(), 32); // the load's own default
}

} // namespace

namespace {

TEST(WindowsBinding, AnEarlierFileWithEveryKeyComesBackByteForByte) {
    testsupport::ProgramSandbox sandbox;
    QFile fixture(QStringLiteral(RB_SOURCE_DIR "/tests/app/fixtures/prefs-every-key-windows.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray old = fixture.readAll();
    sandbox.writePrefs(old);
    App& app = *sandbox.app;
    ASSERT_NE(WinMain::Instance(), nullptr); // its opening loads the file
    // The date is fixed before the save so the output does not depend on when the test runs.
    app.DateDuJour = platform::DateTimeStamp::FromSqlDateTime(QStringLiteral("2025-07-14 08:09:10"));
    app.PrefsSauver(true);
    // Loading and then saving must reproduce the file byte for byte, so no key may be lost,
    // reordered or reformatted.
    EXPECT_EQ(sandbox.readPrefs(), old);
}

// The settings table and the windows agree: each control a row names starts
// at the row's value, and the settings reset puts back the rows it marks and
// leaves the others as the user set them.
TEST(WindowsBinding, ControlsStartAtTheRowsValuesAndTheResetPutsTheMarkedOnesBack) {
    testsupport::ProgramSandbox sandbox(testsupport::ProgramSandbox::LaterRun);
    App& app = *sandbox.app;
    WinMain* w = WinMain::Instance();
    ASSERT_NE(w, nullptr);
    using prefsformat::keys::CleaningShown;
    using prefsformat::keys::FolderViewShown;

    // built holds every row's value as the windows were built; changed starts as a copy and gets a
    // different value for each row tested.
    const WindowSettings built = app.Windows().Read();
    WindowSettings changed = built;
    std::vector<const prefstable::Row*> held;
    for (const prefstable::Row& r : prefstable::rows()) {
        // The toggles open and close windows: the start-up tests cover them.
        if (r.home == prefstable::Home::App || r.target.isEmpty() || r.key == FolderViewShown ||
            r.key == CleaningShown)
            continue;
        SCOPED_TRACE(r.name.toStdString());
        // Rows without the preset mark must start exactly at the table's value.
        if (!r.preset) {
            EXPECT_EQ(built.text(r.key), r.value);
        }
        // Another value the control takes.
        QString other = QString::number(r.value.toInt() + 1);
        if (r.value == QStringLiteral("True")) other = QStringLiteral("False");
        if (r.value == QStringLiteral("False")) other = QStringLiteral("True");
        if (r.codec == prefstable::Codec::Widths) other = QStringLiteral("40,300,40,25%,60,140,20,0,0,0");
        changed.set(r.key, other);
        held.push_back(&r);
    }
    // At least 30 rows must be exercised, so the loop cannot pass by skipping most of the table.
    ASSERT_GE(held.size(), 30u);
    // Apply writes every changed value into its control; reading back must return each one
    // exactly.
    app.Windows().Apply(changed, true);
    const WindowSettings set = app.Windows().Read();
    for (const prefstable::Row* r : held)
        ASSERT_EQ(set.text(r->key), changed.text(r->key)) << r->name.toStdString();

    // The reset button puts back the table value only on rows marked reset; the other rows keep
    // the changed value.
    w->PushButtResetReg()->Press();
    const WindowSettings after = app.Windows().Read();
    for (const prefstable::Row* r : held)
        EXPECT_EQ(after.text(r->key), r->reset ? r->value : changed.text(r->key)) << r->name.toStdString();
}

TEST(WindowsBinding, ItemsOpenedWithTheProgramWaitInTheMainWindow) {
    testsupport::ProgramSandbox sandbox;
    testsupport::TempTree tree;
    auto& responder = sandbox.responder;
    App& app = *sandbox.app;
    WinMain* w = WinMain::Instance();
    // The first run shows a notice, which is cleared so the final check sees only boxes caused by
    // the opened items.
    responder.shown.clear(); // the first run's notice
    Fncts::AinitProg = true;
    Fncts::DrapMenu = true;
    // With both flags raised, each opened item is queued in EltsDrop in order. DrapMenu is
    // lowered, the busy wheel shows, and a single 10 ms TimerOpenDoc run is set.
    app.Event_DocumentOpened(platform::FileItem::FromPath(tree.file(QStringLiteral("a.txt"))));
    app.Event_DocumentOpened(platform::FileItem::FromPath(tree.dir(QStringLiteral("b"))));
    EXPECT_FALSE(Fncts::DrapMenu);
    EXPECT_TRUE(w->ProgWheelTt()->Visible());
    ASSERT_EQ(w->EltsDrop.size(), 2u);
    EXPECT_EQ(w->EltsDrop[1].NativePath(), tree.abs(QStringLiteral("b")));
    EXPECT_EQ(w->TimerOpenDoc()->RunMode(), platform::EventTimer::Mode::Single);
    EXPECT_EQ(w->TimerOpenDoc()->Period(), 10);
    EXPECT_TRUE(responder.shown.isEmpty()) << sandbox.messages().join("|").toStdString();

    // The timer is turned off and the queue emptied, so the queued items are not opened after the
    // test ends.
    w->TimerOpenDoc()->SetRunMode(platform::EventTimer::Mode::Off);
    w->EltsDrop.clear();
}

} // namespace
