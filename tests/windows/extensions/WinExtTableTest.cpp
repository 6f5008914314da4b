// The extension table window's list: filling, adding from a chosen or
// dropped file, deleting, the default table, the drop frame, and the checks
// that Ok runs before the list becomes the table.
#include "windows/extensions/WinExt.h"

#include "app/App.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/DropItems.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/media/SoundClip.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"
#include "util/Fncts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using platform::AlertDialog;
using platform::FileItem;
using platform::MultiColumnList;
using platform::SystemBeep;

namespace {

using Edited = std::pair<int64_t, int64_t>;
// A cell position as (row, column); kNone is what EditedCell reports when no cell is open for
// editing, as checked after Return ends an edit in the cell test below.
const Edited kNone{-1, -1};

// Each test gets a fresh App, a guard over global state, a responder that answers dialogs from
// queued answers and records every box it shows, and a temporary file tree for chosen and dropped
// items.
class ExtTable : public ::testing::Test {
protected:
    // Screen, sounds and the beep counter are reset so each test's counts start from zero; the
    // beep and sound checks below rely on this.
    void SetUp() override {
        platform::ScreenSize::Override(1920, 1080);
        platform::SoundClip::SetSilent(true);
        platform::SoundClip::ClearPlayLog();
        SystemBeep::ResetCount();
        // A position of -1 is the never-saved case, which gives the default rectangle when the
        // window opens.
        app.WExtPos = {-1, -1, 0, 0};
        app.SortTriListTabExt = true;
        // Set so that any change to the idle flag made by the window can be seen.
        Fncts::DrapMenu = true;
    }
    // The window opened on the rows given (kept in their order: no sort
    // column reorders them when every row is added in order).
    WinExt* Open(const QList<QStringList>& rows) {
        // The app's three columns are rebuilt from the rows; value() gives an empty string for a
        // missing cell, so a row given with fewer than three cells stores empty type or creator.
        app.TabExt.clear();
        app.TabType.clear();
        app.TabCreat.clear();
        for (const QStringList& r : rows) {
            app.TabExt << r.value(0);
            app.TabType << r.value(1);
            app.TabCreat << r.value(2);
        }
        // Instance() builds the window from the app's table, which the window sorts; the list is
        // then emptied and refilled so rows keep the order given.
        w = WinExt::Instance();
        EXPECT_NE(w, nullptr);
        // EXPECT_NE records a failure but does not stop the test, so the list pointer is only
        // taken from a real window.
        list = w ? w->ListBoxTabExt() : nullptr;
        // Rows stay as given: sorting is undone by putting them back.
        if (list) {
            list->RemoveAllRows();
            for (const QStringList& r : rows)
                list->AddRow(r);
        }
        return w;
    }
    // Reads what the list shows, cell by cell; Table() reads what the app stores, so a test can
    // tell edits in the window from what Ok saved.
    QList<QStringList> Rows() const {
        QList<QStringList> out;
        for (int64_t r = 0; r < list->RowCount(); ++r)
            out << QStringList{list->CellTextAt(r, 0), list->CellTextAt(r, 1), list->CellTextAt(r, 2)};
        return out;
    }
    // Walks the extension column; value() turns a shorter type or creator column into empty cells
    // instead of reading past its end.
    QList<QStringList> Table() const {
        QList<QStringList> out;
        for (qsizetype i = 0; i < app.TabExt.size(); ++i)
            out << QStringList{app.TabExt[i], app.TabType.value(i), app.TabCreat.value(i)};
        return out;
    }
    // Ok and Annuler destroy the window, so no instance left means it has closed.
    bool Closed() const { return platform::ExistingInstance<WinExt>() == nullptr; }

    App app;
    testsupport::GlobalStateGuard guard;
    platform::DialogResponder responder;
    testsupport::TempTree tree;
    WinExt* w = nullptr;
    MultiColumnList* list = nullptr;
};

// The header line the boxes put between their message and the row they name; the expected messages
// below end with it and the formatted row.
const QString kHeader = QString::fromUtf8("\n            Ext /  Type / Créat /     3\n");

} // namespace

// ---- Filling and rebuilding ----

TEST_F(ExtTable, FillingShowsEveryRowOfTheLongestColumn) {
    // Starts from an empty table so only the default rows filled below are in the list.
    Open({});
    const QStringList exts = app.RetDefTabExt(0), types = app.RetDefTabExt(1);
    QStringList creats = app.RetDefTabExt(2);
    ASSERT_EQ(exts.size(), 84);
    const QString lastExt = exts.last();
    // The creator column is now one shorter than the others; all 84 rows must still appear, the
    // row of the last extension with an empty creator.
    creats.removeLast();
    w->AfficherTabExt(exts, types, creats);
    ASSERT_EQ(list->RowCount(), 84);
    int lacking = 0;
    for (int64_t r = 0; r < list->RowCount(); ++r)
        if (list->CellTextAt(r, 0) == lastExt) lacking += list->CellTextAt(r, 2).isEmpty() ? 1 : 0;
    EXPECT_EQ(lacking, 1);
    // Empty columns empty the list and leave sorting on the first column.
    w->AfficherTabExt({}, {}, {});
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(list->SortingColumn(), 0);
}

TEST_F(ExtTable, RebuiltTableKeepsTheCellsAndTheListsOrder) {
    Open({{".TXT", "TEXT", "ttxt"}, {".a", "", ""}});
    // The added row has odd case and spaces; rebuilding must copy every cell as is, in list order,
    // including empty cells.
    list->AddRow(QStringList{".Z", " ab ", "****"});
    w->ReCreerTabExt();
    EXPECT_EQ(Table(),
              (QList<QStringList>{{".TXT", "TEXT", "ttxt"}, {".a", "", ""}, {".Z", " ab ", "****"}}));
}

// ---- Adding rows ----

TEST_F(ExtTable, AddingAChosenFileTakesItsExtensionAndOpensTheCell) {
    // The start folder handed to the file chooser; the test checks it is not replaced by the
    // chosen file.
    app.DerEltSelect = FileItem::FromPath(tree.dir("start"));
    Open({{".txt", "TEXT", "ttxt"}});
    const struct {
        const char* name;
        const char* ext;
    } cases[] = {{"archive.tar.gz", ".gz"}, {".bashrc", ""}, {"name.", "."}, {"README", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The next file the chooser returns; one is queued before each press.
        responder.PushItem(FileItem::FromPath(tree.file(c.name)));
        w->PushButtAddExt()->Press();
        // The new row goes last and its extension cell opens for editing; CommitEdit closes it
        // before the next press.
        const int64_t row = list->RowCount() - 1;
        EXPECT_EQ(Rows().last(), (QStringList{c.ext, "", ""}));
        EXPECT_EQ(list->EditedCell(), Edited(row, 0));
        list->CommitEdit();
    }
    ASSERT_EQ(responder.shown.size(), 4);
    EXPECT_EQ(responder.shown[0].kind, "FileChooser");
    EXPECT_EQ(responder.shown[0].title, QString::fromUtf8("Sélectionner un fichier :"));
    EXPECT_EQ(responder.shown[0].startFolder, tree.abs("start"));
    // The choice is not remembered as the last chosen item.
    EXPECT_EQ(app.DerEltSelect, FileItem::FromPath(tree.abs("start")));

    // A cancelled chooser adds nothing.
    responder.PushItem(FileItem());
    w->PushButtAddExt()->Press();
    // Four added rows plus the starting one make 5; the empty item of a cancelled chooser adds
    // none.
    EXPECT_EQ(list->RowCount(), 5);
}

TEST_F(ExtTable, AltAndControlOnAddPutTheWidthsBack) {
    Open({{".txt", "TEXT", "ttxt"}});
    // Widths other than the design widths, so their reset can be seen.
    list->SetColumnWidths("*,90,20,0");
    // Alt and Control held together: the press only restores the design widths, with no chooser
    // and no new row.
    platform::KeyboardState::Override(true, true, false);
    w->PushButtAddExt()->Press();
    EXPECT_EQ(list->ColumnWidths(), "*,60,60,0");
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_EQ(list->RowCount(), 1);
    // Alt alone, Control alone: the chooser.
    for (const bool alt : {true, false}) {
        platform::KeyboardState::Override(alt, !alt, false);
        w->PushButtAddExt()->Press();
    }
    EXPECT_EQ(responder.shown.size(), 2);
}

// Three dropped paths: an existing file, a file deleted before the drop and an existing folder.
TEST_F(ExtTable, DroppedItemsThatExistGetARowEachOneBeepForTheRest) {
    Open({{".txt", "TEXT", "ttxt"}});
    const QString gone = tree.file("gone.md");
    const platform::DropItems items({QFile::encodeName(tree.file("a.jpg")), QFile::encodeName(gone),
                                     QFile::encodeName(tree.dir("folder.app"))});
    // Removed after its name is taken, so the drop carries a path that no longer exists.
    QFile::remove(gone);
    ASSERT_TRUE(list->DropObject);
    list->DragEnter(*list, items, platform::DropActionCopy);
    EXPECT_TRUE(w->CanvDrag()->Visible());
    list->DropObject(*list, items, platform::DropActionCopy);
    EXPECT_FALSE(w->CanvDrag()->Visible());
    // The missing file gets no row and costs one beep; the folder's .app counts like a file
    // extension, and the last added row is left open for editing.
    EXPECT_EQ(Rows(), (QList<QStringList>{{".txt", "TEXT", "ttxt"}, {".jpg", "", ""}, {".app", "", ""}}));
    EXPECT_EQ(SystemBeep::Count(), 1);
    EXPECT_EQ(list->EditedCell(), Edited(2, 0));

    // Only items that exist: no beep.
    list->DropObject(*list, platform::DropItems({QFile::encodeName(tree.file("b.png"))}), 1);
    EXPECT_EQ(list->RowCount(), 4);
    EXPECT_EQ(SystemBeep::Count(), 1);

    // A web address among the dragged entries carries no item.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(tree.file("c.gif")), QUrl("https://example.org/d.html")});
    const platform::DropItems mixed = platform::DropItems::FromMime(&mime);
    EXPECT_EQ(mixed.Count(), 1);
    EXPECT_EQ(mixed.NonItemCount(), 1);
    list->DropObject(*list, mixed, 1);
    EXPECT_EQ(Rows().last(), (QStringList{".gif", "", ""}));
    EXPECT_EQ(SystemBeep::Count(), 2);
}

TEST_F(ExtTable, DropFrameCoversTheListWhileADragIsOverIt) {
    Open({});
    // Fixed bounds so the frame's positions can be compared.
    w->SetBounds(500, 60, 300, 500);
    const platform::DropItems items({QFile::encodeName(tree.file("a.jpg"))});
    EXPECT_FALSE(list->DragEnter(*list, items, 1)); // accepted
    EXPECT_TRUE(w->CanvDrag()->Visible());
    EXPECT_EQ(w->CanvDrag()->Bounds(), list->Bounds());
    // Once the drag leaves, the frame is hidden and parked as a 20 by 20 square 30 pixels right of
    // the defaults button's left edge, at its top.
    list->DragExit(*list, items, 1);
    EXPECT_FALSE(w->CanvDrag()->Visible());
    EXPECT_EQ(w->CanvDrag()->Bounds(),
              QRect(w->PushButtDefTab()->Left() + 30, w->PushButtDefTab()->Top(), 20, 20));
}

// ---- Deleting rows and the default table ----

TEST_F(ExtTable, DeletingSelectedRowsSelectsTheRowThatFollowed) {
    // Ten rows named .e0 to .e9, so a row's extension gives its original index.
    QList<QStringList> ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringList{QStringLiteral(".e%1").arg(i), "", ""};
    const struct {
        std::vector<int> selected;
        int64_t left, selectedAfter;
        const char* firstAfter; // extension of the selected row
    } cases[] = {
        {{2, 5, 7}, 7, 5, ".e8"},
        {{8, 9}, 8, 7, ".e7"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, -1, ""},
    };
    for (const auto& c : cases) {
        Open(ten);
        platform::SoundClip::ClearPlayLog();
        for (int r : c.selected)
            list->SetRowSelectedAt(r, true);
        w->PushButtDelExt()->Press();
        EXPECT_EQ(list->RowCount(), c.left);
        EXPECT_EQ(list->SelectedRowIndex(), c.selectedAfter);
        EXPECT_EQ(list->SelectedRowCount(), c.selectedAfter >= 0 ? 1 : 0);
        if (c.selectedAfter >= 0) {
            EXPECT_EQ(list->CellTextAt(c.selectedAfter, 0), c.firstAfter);
        }
        // Each deletion plays one sound; the log was cleared before the press.
        EXPECT_EQ(platform::SoundClip::PlayLog(), QStringList{"Whit.wav"});
        // Annuler closes the window so the next Open builds a fresh one with all ten rows.
        w->PushButtAnnuler()->Press();
    }
    EXPECT_EQ(SystemBeep::Count(), 0);

    // Nothing selected: a beep, no sound, no change.
    Open(ten);
    platform::SoundClip::ClearPlayLog();
    w->PushButtDelExt()->Press();
    EXPECT_EQ(list->RowCount(), 10);
    EXPECT_EQ(SystemBeep::Count(), 1);
    EXPECT_TRUE(platform::SoundClip::PlayLog().isEmpty());
}

// Rows picked here and there in a long table go at once: one at a time, each
// removal moved every row below it and the window froze for seconds.
TEST_F(ExtTable, DeletingScatteredRowsOfALongTableIsQuick) {
    // 16000 rows with every even one selected: 8000 removals in one press, under three seconds.
    const int n = 16000;
    QList<QStringList> rows;
    for (int i = 0; i < n; ++i)
        rows << QStringList{QStringLiteral(".e%1").arg(i), "", ""};
    Open(rows);
    w->Show();
    for (int i = 0; i < n; i += 2)
        list->SetRowSelectedAt(i, true);
    QElapsedTimer t;
    t.start();
    w->PushButtDelExt()->Press();
    EXPECT_LT(t.elapsed(), 3000);
    ASSERT_EQ(list->RowCount(), n / 2);
    // Only the odd rows remain: .e1 first, .e15999 last, at index 7999; .e15999 followed the last
    // removed row, so it alone is selected.
    EXPECT_EQ(list->CellTextAt(0, 0), ".e1");
    EXPECT_EQ(list->CellTextAt(n / 2 - 1, 0), QStringLiteral(".e%1").arg(n - 1));
    EXPECT_EQ(list->SelectedRowIndex(), n / 2 - 1);
    EXPECT_FALSE(list->RowSelectedAt(0));
}

TEST_F(ExtTable, DefaultTableIsShownOnlyOnTheActionButton) {
    Open({{".txt", "TEXT", "ttxt"}});
    // Annuler on the question keeps the list, and showing the box beeps once.
    responder.PushButton(AlertDialog::Button::Cancel);
    w->PushButtDefTab()->Press();
    EXPECT_EQ(list->RowCount(), 1);
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].message,
              QString::fromUtf8("Voulez-vous réinitialiser la liste à ses valeurs par défaut ?"));
    EXPECT_EQ(responder.shown[0].buttons, (QStringList{"Reset Liste", "Annuler"}));
    EXPECT_EQ(SystemBeep::Count(), 1);

    // The action button fills the list with the 84 defaults; the stored table still has the one
    // row until Ok.
    responder.PushButton(AlertDialog::Button::Action);
    w->PushButtDefTab()->Press();
    EXPECT_EQ(list->RowCount(), 84);
    EXPECT_EQ(Table().size(), 1); // the table waits for Ok
}

// Restoring the defaults then Ok: no box, the 84 rows stored.
TEST_F(ExtTable, DefaultTableThenOkPassesEveryCheck) {
    Open({{".txt", "TEXT", "ttxt"}});
    responder.PushButton(AlertDialog::Button::Action);
    w->PushButtDefTab()->Press();
    // Beeps from the question are dropped so the count below covers Ok alone.
    SystemBeep::ResetCount();
    w->PushButtValFerme()->Press();
    EXPECT_EQ(responder.shown.size(), 1); // the default-table question only
    EXPECT_EQ(SystemBeep::Count(), 0);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(app.TabExt.size(), 84);
    EXPECT_EQ(app.TabType.size(), 84);
    EXPECT_EQ(app.TabCreat.size(), 84);
    // SetUp sorts ascending and Ok stores in list order, so the stored extensions are the defaults
    // in stable case-insensitive order.
    QStringList sorted = app.RetDefTabExt(0);
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(app.TabExt, sorted);
}

// ---- Ok: the format of each row ----

TEST_F(ExtTable, BadRowBringsTheFormatBoxAndEditLeavesItsTypeCellOpen) {
    // The middle row's type has three characters, so it breaks the zero-or-four rule.
    Open({{".pdf", "PDF ", "****"}, {".txt", "TEX", "ttxt"}, {".jpg", "JPEG", "ogle"}});
    const QList<QStringList> before = Table();
    // The Cancel button of this box is labelled Éditer; it opens the bad row's type cell and
    // leaves the table and the window as they were.
    responder.PushButton(AlertDialog::Button::Cancel); // "Éditer"
    w->PushButtValFerme()->Press();
    ASSERT_EQ(responder.shown.size(), 1);
    const auto& box = responder.shown[0];
    EXPECT_EQ(box.message,
              QString::fromUtf8(
                  "Une combinaison n'est pas conforme. L'extension doit être précédée d'un point (.) et "
                  "le type et le créateur doivent comporter 0 ou 4 caractères (attention aux caractères "
                  "invisibles).\r ") +
                  kHeader + "        .txt /   TEX /  ttxt");
    EXPECT_EQ(box.explanation, "");
    EXPECT_EQ(box.buttons, (QStringList{"Supprimer", QString::fromUtf8("Éditer")}));
    EXPECT_EQ(box.icon, AlertDialog::Icon::Note);
    EXPECT_EQ(SystemBeep::Count(), 1);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(list->EditedCell(), Edited(1, 1));
    EXPECT_EQ(Table(), before);
    EXPECT_EQ(list->RowCount(), 3);

    // Deleting it: the run goes on to the end.
    list->CommitEdit();
    responder.PushButton(AlertDialog::Button::Action);
    w->PushButtValFerme()->Press();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Table(), (QList<QStringList>{{".pdf", "PDF ", "****"}, {".jpg", "JPEG", "ogle"}}));
}

// An extension taken from a name that is not UTF-8 holds bytes that the
// preferences file cannot keep: it would come back changed after a restart,
// so Ok treats it as a bad row.
TEST_F(ExtTable, ExtensionOfANameThatIsNotUtf8IsABadRow) {
    Open({{".txt", "TEXT", "ttxt"}});
    // A file whose name after the dot holds bytes that are not UTF-8, made empty with creat and
    // closed at once.
    const QByteArray name = QFile::encodeName(tree.path()) + "/photo.\xE9t\xE9";
    ASSERT_EQ(::close(::creat(name.constData(), 0644)), 0);
    // The drop adds a row from that name and opens its cell; CommitEdit closes it before Ok.
    list->DropObject(*list, platform::DropItems({name}), platform::DropActionCopy);
    ASSERT_EQ(list->RowCount(), 2);
    list->CommitEdit();
    responder.PushButton(AlertDialog::Button::Action); // "Supprimer"
    w->PushButtValFerme()->Press();
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_TRUE(
        responder.shown[0].message.startsWith(QString::fromUtf8("Une combinaison n'est pas conforme.")));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Table(), (QList<QStringList>{{".txt", "TEXT", "ttxt"}}));
}

TEST_F(ExtTable, FormatIsTestedFromTheLastRowUp) {
    // Three bad rows: no leading dot in row 0, a one-character creator in row 2, and row 3 with a
    // tab in its creator; each Supprimer deletes the row named.
    Open({{"txt", "TEXT", "ttxt"}, {".ok", "OKOK", "okok"}, {".a:b", "", "x"}, {".b", "PDF ", "AB\t "}});
    responder.PushButton(AlertDialog::Button::Action);
    responder.PushButton(AlertDialog::Button::Action);
    responder.PushButton(AlertDialog::Button::Action);
    w->PushButtValFerme()->Press();
    // The boxes come bottom-up: row 3, then row 2, then row 0, leaving only .ok stored.
    ASSERT_EQ(responder.shown.size(), 3);
    EXPECT_TRUE(responder.shown[0].message.endsWith("    .b /  PDF  /  AB\t "))
        << responder.shown[0].message.toStdString();
    EXPECT_TRUE(responder.shown[1].message.endsWith("  .a:b /       /     x"));
    EXPECT_TRUE(responder.shown[2].message.endsWith("   txt /  TEXT /  ttxt"));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Table(), (QList<QStringList>{{".ok", "OKOK", "okok"}}));
}

// A cell still being edited when Ok is pressed counts with its typed text,
// whether Ok is clicked or Return reaches the window.
TEST_F(ExtTable, CellInEditCountsWithItsTypedText) {
    for (const bool byReturn : {false, true}) {
        SCOPED_TRACE(byReturn ? "Return" : "click");
        Open({{".txt", "TEX", "ttxt"}});
        w->Show();
        // Opens the type cell, replaces TEX with TEXT by typing, then presses Ok with the editor
        // still open; without the typed text the three-character type would bring the format box.
        list->EditCellAt(0, 1);
        auto* editor = list->Widget()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "TEXT");
        if (byReturn)
            w->DeliverKey("\r");
        else
            QTest::mouseClick(w->PushButtValFerme()->Widget(), Qt::LeftButton);
        EXPECT_TRUE(responder.shown.isEmpty());
        EXPECT_TRUE(Closed());
        EXPECT_EQ(Table(), (QList<QStringList>{{".txt", "TEXT", "ttxt"}}));
        // Lets the closed window's pending events run before the next Open.
        testsupport::PumpFor(20);
    }
    // Return in the cell itself ends the edit, keeping the text; the window stays.
    Open({{".txt", "TEX", "ttxt"}});
    w->Show();
    list->EditCellAt(0, 1);
    auto* editor = list->Widget()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "TEXT");
    // Return inside the editor only ends the edit: the typed text stays, no cell is open and Ok is
    // not pressed.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return list->CellTextAt(0, 1) == "TEXT"; }));
    EXPECT_EQ(list->EditedCell(), kNone);
    EXPECT_FALSE(Closed());
}

// ---- Ok: conflicting rows ----

TEST_F(ExtTable, ConflictBoxShowsTheProposedRowFirst) {
    const QStringList jpeg{".jpeg", "JPEG", "ogle"}, jpg{".jpg", "JPEG", "ogle"};
    for (const bool jpegAbove : {true, false}) {
        SCOPED_TRACE(jpegAbove);
        responder.shown.clear();
        // Both orders give the same box: .jpg is entry 1 in the message and .jpeg entry 2 in the
        // explanation, so Supprimer 2 always leaves .jpg.
        Open(jpegAbove ? QList<QStringList>{jpeg, jpg} : QList<QStringList>{jpg, jpeg});
        responder.PushButton(AlertDialog::Button::Action); // "Supprimer 2"
        w->PushButtValFerme()->Press();
        ASSERT_EQ(responder.shown.size(), 1);
        const auto& box = responder.shown[0];
        EXPECT_EQ(box.message, QString::fromUtf8("Cette combinaison fait double emploi.\r ") + kHeader +
                                   "1-     .jpg /  JPEG /  ogle");
        EXPECT_EQ(box.explanation, " 2-      .jpeg /  JPEG /  ogle");
        EXPECT_EQ(box.buttons, (QStringList{"Supprimer 2", QString::fromUtf8("Éditer"), "Supprimer 1"}));
        EXPECT_TRUE(Closed());
        EXPECT_EQ(Table(), (QList<QStringList>{jpg}));
    }
}

TEST_F(ExtTable, ConflictRulesDecideTheEntries) {
    const struct {
        QList<QStringList> rows;
        int boxes;
        QString entry1, entry2; // the rows' extension and type, as the box shows them
        const char* why;
    } cases[] = {
        {{{".txt", "TEXT", "****"}, {".txt", "TEXT", "ttxt"}},
         1,
         "  .txt /  TEXT /  ****",
         "  .txt /  TEXT /  ttxt",
         "wildcard row above"},
        {{{".txt", "TEXT", "ttxt"}, {".txt", "TEXT", "****"}},
         1,
         "  .txt /  TEXT /  ****",
         "  .txt /  TEXT /  ttxt",
         "wildcard row below"},
        {{{".txt", "TEXT", "ttxt"}, {".txt", "text", "ttxt"}}, 0, "", "", "codes differ in case"},
        {{{".jpg", "", ""}, {".png", "", ""}},
         1,
         "  .jpg /       /      ",
         "  .png /       /      ",
         "empty codes alike"},
        {{{".JPG", "JPEG", "****"}, {".jpg", "JPEG", "ogle"}},
         1,
         "  .JPG /  JPEG /  ****",
         "  .jpg /  JPEG /  ogle",
         "extensions compared ignoring case"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        responder.shown.clear();
        Open(c.rows);
        // Answers Supprimer 2, keeping entry 1.
        responder.PushButton(AlertDialog::Button::Action);
        w->PushButtValFerme()->Press();
        ASSERT_EQ(responder.shown.size(), c.boxes);
        EXPECT_TRUE(Closed());
        if (c.boxes == 0) {
            EXPECT_EQ(Table(), c.rows);
            continue;
        }
        EXPECT_TRUE(responder.shown[0].message.endsWith("1-   " + c.entry1));
        EXPECT_EQ(responder.shown[0].explanation, " 2-     " + c.entry2);
        // "Supprimer 2" removed entry 2: entry 1 stays.
        ASSERT_EQ(app.TabExt.size(), 1);
        // MonFormat3 with width 6 and " /" formats the stored row as the box shows it, proving
        // that entry 1 is the row that stayed.
        EXPECT_EQ(extensions::MonFormat3(Table()[0], 6, " /"), c.entry1);
    }
}

TEST_F(ExtTable, EditAnswerOpensEntryTwosTypeCellAndStoresNothing) {
    // The conflicting pair is rows 0 and 2, with a valid row between them.
    Open({{".txt", "TEXT", "ttxt"}, {".a", "", ""}, {".txt", "TEXT", "****"}});
    const QList<QStringList> before = Table();
    responder.PushButton(AlertDialog::Button::Cancel);
    w->PushButtValFerme()->Press();
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_FALSE(Closed());
    // Entry 1 is the wildcard row (row 2), entry 2 the upper row 0.
    EXPECT_EQ(list->EditedCell(), Edited(0, 1));
    EXPECT_EQ(Table(), before);
    EXPECT_EQ(list->RowCount(), 3);
}

// Removing the upper row of a pair moves the row under test up: it is tested
// again against the rows still above it.
TEST_F(ExtTable, RowUnderTestIsTestedAgainAfterTheUpperRowGoes) {
    // Three equal rows give two conflicts; each Supprimer 1 removes the upper copy, so the tested
    // row moves up and is tested again, leaving one copy after two boxes and two beeps.
    const QStringList taz{".taz", "ZIVU", "SITx"};
    Open({taz, taz, taz});
    responder.PushButton(AlertDialog::Button::Alternate); // "Supprimer 1": the upper row
    responder.PushButton(AlertDialog::Button::Alternate);
    w->PushButtValFerme()->Press();
    EXPECT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(SystemBeep::Count(), 2);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Table(), (QList<QStringList>{taz}));
}

TEST_F(ExtTable, EmptyListGivesAnEmptyTable) {
    Open({});
    // With no rows there is nothing to check: no box, and the stored table becomes empty.
    w->PushButtValFerme()->Press();
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(app.TabExt.isEmpty());
}

// Row numbers are wide: a table beyond 32,767 rows is filled, checked,
// edited and stored whole.
TEST_F(ExtTable, TablesBeyond32767RowsWork) {
    // Each row has a distinct extension, its index in base 36 padded to four characters as type,
    // and cccc as creator, so every row passes the format check.
    const int n = 33000;
    QList<QStringList> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows << QStringList{QStringLiteral(".e%1").arg(i), QStringLiteral("%1").arg(i, 4, 36, QChar('0')),
                            "cccc"};
    // 40 in base 36 is 14, so this row matches row 40 in every cell.
    rows << QStringList{".e40", "0014", "cccc"}; // the same as row 40, at row 33000
    Open(rows);
    // Deleting row 32999 moves the duplicate up to that index and selects it, an index beyond
    // 32767.
    list->SetRowSelectedAt(32999, true);
    w->PushButtDelExt()->Press();
    EXPECT_EQ(list->SelectedRowIndex(), 32999);
    EXPECT_EQ(list->CellTextAt(32999, 0), ".e40");
    responder.PushButton(AlertDialog::Button::Action);
    // One conflict box names .e40; Supprimer 2 removes the copy at the end, leaving 33001 - 1 - 1
    // rows ending with .e32998.
    w->PushButtValFerme()->Press();
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_TRUE(responder.shown[0].message.endsWith("1-     .e40 /  0014 /  cccc"));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(app.TabExt.size(), n - 1);
    EXPECT_EQ(app.TabExt.last(), ".e32998");
}
