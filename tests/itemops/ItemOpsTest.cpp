// Item operations on real files: the digest, the information and checksum
// boxes, checksum files, and the copy and deletion of the selected rows.
#include "app/App.h"
#include "engine/FileListRow.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClipboardText.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/DropItems.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PointerShape.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/files/FileItem.h"
#include "platform/files/ItemIdentity.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "platform/runtime/YieldPoint.h"
#include "support/FullDisk.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using testsupport::PumpUntil;
namespace L = Localisation;

namespace {

QByteArray FileContent(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString Sha256Sum(const QByteArray& nativePath) {
    QProcess p;
    p.start("sha256sum", {"--", QFile::decodeName(nativePath)});
    p.waitForFinished(-1);
    return QString::fromLatin1(p.readAllStandardOutput()).section(u' ', 0, 0).toUpper();
}

long StatusKb(const char* field) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

class ItemOps : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        w->PushButtDelList()->Press();
        SoundClip::ClearPlayLog();
        SystemBeep::ResetCount();
        ClipboardText::SetText(QString());
    }
    void drop(const QStringList& paths) {
        MainWindowFixture::drop(paths);
        ASSERT_EQ(list->RowCount(), paths.size());
    }
    void select(std::initializer_list<int> rows) {
        list->SetSelectedRowIndex(-1);
        for (int r : rows)
            list->SetRowSelectedAt(r, true);
    }
    QList<int> selected() const {
        QList<int> r;
        for (int64_t i = 0; i < list->RowCount(); ++i)
            if (list->RowSelectedAt(i)) r << int(i);
        return r;
    }
    QString digestOf(const QString& path) { return app.FichPkgInfo_Sha(FileItem::FromPath(path), false); }
    void pressShas(bool alt, bool control) {
        KeyboardState::Override(alt, control, false);
        w->PushButtShas()->Press();
        KeyboardState::ClearOverride();
    }
};

// ---------------------------------------------------------------------------
// The digest.

TEST_F(ItemOps, DigestEqualsSha256sumAndFailsQuietly) {
    const QByteArray ff = QFile::encodeName(tree.path()) + "/name\xff.bin";
    {
        const int fd = ::open(ff.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "bytes", 5), 5);
        ::close(fd);
    }
    const QString files[] = {tree.file("empty"), tree.file("abc", "abc"), tree.file("crlf.txt", "a\r\nb\r\n"),
                             tree.file("latin1", "\xe9t\xe9")};
    EXPECT_EQ(digestOf(files[0]), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
    EXPECT_EQ(digestOf(files[1]), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    for (const QString& f : files)
        EXPECT_EQ(digestOf(f), Sha256Sum(QFile::encodeName(f))) << f.toStdString();
    // sha256sum is given the same bytes under a name it can be passed.
    EXPECT_EQ(app.FichPkgInfo_Sha(FileItem::FromNativePath(ff), false),
              Sha256Sum(QFile::encodeName(tree.file("plain.bin", "bytes"))));
    ::unlink(ff.constData());
    // A link gives its target's digest.
    EXPECT_EQ(digestOf(tree.symlink("toAbc", files[1])), digestOf(files[1]));

    // A folder, a named pipe, a dangling link, a link to a folder, a missing
    // item, no item: the empty text, nothing shown.
    const QString fifo = tree.abs("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    for (const QString& p : {tree.dir("d"), fifo, tree.symlink("dangling", tree.abs("nothing")),
                             tree.symlink("toDir", tree.abs("d")), tree.abs("missing")}) {
        EXPECT_EQ(digestOf(p), QString()) << p.toStdString();
        EXPECT_EQ(app.FichPkgInfo_Sha(FileItem::FromPath(p), true), QString());
    }
    EXPECT_EQ(app.FichPkgInfo_Sha(FileItem(), false), QString());
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_EQ(beeps(), 0);

    // The first-line form.
    EXPECT_EQ(app.FichPkgInfo_Sha(FileItem::FromPath(tree.file("l", "a\rb")), true), "a");
    EXPECT_EQ(app.FichPkgInfo_Sha(FileItem::FromPath(files[0]), true), QString());
}

TEST_F(ItemOps, LargeDigestStreamsWithFlatMemoryAndBusyPointer) {
    const QString big = tree.abs("big.bin");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray block(4 << 20, Qt::Uninitialized);
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 31 + (i >> 11));
        for (int i = 0; i < 50; ++i) {
            block[0] = char(i);
            ASSERT_EQ(f.write(block), block.size());
        }
    }
    const long before = StatusKb("VmHWM:");
    // Timers keep firing during the digest, under the busy pointer.
    QList<PointerShape::Shape> seen;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { seen << PointerShape::Application(); });
    timer.start(1);
    const QString sum = digestOf(big);
    timer.stop();
    const long after = StatusKb("VmHWM:");
    EXPECT_EQ(sum, Sha256Sum(QFile::encodeName(big)));
    EXPECT_LT(after - before, 64 * 1024) << before << " " << after;
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), PointerShape::Shape::Busy);
    EXPECT_EQ(PointerShape::Application(), PointerShape::Shape::Standard);
}

// ---------------------------------------------------------------------------
// The information and checksum boxes.

TEST_F(ItemOps, InformationLinesOfAFileAFolderAndALink) {
    const QString f = tree.file("d/big.dat", QByteArray(1234567, 'x'));
    ::chmod(QFile::encodeName(f).constData(), 0640);
    const QString d = tree.abs("d");
    const QString link = tree.symlink("toBig", f);
    drop({f, d, link});
    select({0, 1, 2});
    w->PushButtInfo()->Press();
    ASSERT_EQ(responder.shown.size(), 3);
    const QStringList file = responder.shown[0].message.split('\n');
    ASSERT_EQ(file.size(), 10) << responder.shown[0].message.toStdString();
    EXPECT_EQ(file[0], L::InfoF_Nom() + "big.dat");
    EXPECT_EQ(file[3], QString::fromUtf8("Taille : 1 206 Ko (1 234 567 octets)"));
    EXPECT_EQ(file[4], L::InfoF_Kind() + L::InfoF_Fichier());
    EXPECT_EQ(file[5], L::InfoF_Type());
    EXPECT_EQ(file[6], L::InfoF_Creat());
    EXPECT_EQ(file[7], L::InfoF_Verrouil() + QString::fromUtf8("☐"));
    EXPECT_EQ(file[8], L::InfoF_Invisible() + QString::fromUtf8("☐"));
    const FileItem item = FileItem::FromPath(f);
    EXPECT_EQ(file[9], L::InfoF_Permissions() + item.Owner() + QString::fromUtf8(" ☑☑☐ - ") + item.Group() +
                           QString::fromUtf8(" ☑☐☐ - ") + L::Txt_Tous() + QString::fromUtf8(" ☐☐☐"));
    EXPECT_TRUE(file[2].startsWith(L::InfoF_DateModif()));
    EXPECT_FALSE(file[2].contains("1970"));
    EXPECT_EQ(responder.shown[0].buttons, QStringList({L::Btn_Suiv(), L::Btn_Annuler(), L::Btn_AffDsFind()}));

    const QStringList folder = responder.shown[1].message.split('\n');
    EXPECT_EQ(folder[3], QString::fromUtf8("Taille : 0 Ko (0 octets)"));
    EXPECT_EQ(folder[4], L::InfoF_Kind() + L::InfoF_Dossier());
    const QStringList alias = responder.shown[2].message.split('\n');
    EXPECT_EQ(alias[0], L::InfoF_Nom() + "toBig");
    EXPECT_EQ(alias[4], L::InfoF_Kind() + L::InfoF_Alias());
    EXPECT_EQ(beeps(), 0);
}

TEST_F(ItemOps, InformationMarksMissingRowsRefreshesReturnsAndStopsOnCancel) {
    const QString a = tree.file("a.txt"), b = tree.file("b.txt"), c = tree.file("c.txt");
    const QString d = tree.dir("sub");
    drop({a, b, c, d});
    // b goes, the folder's row is marked missing and its folder stays.
    QFile::remove(b);
    w->MarqueEltManquant(3);
    ::chmod(QFile::encodeName(a).constData(), 0444);
    select({0, 1, 2, 3});
    responder.PushButton(AlertDialog::Button::Action);
    responder.PushButton(AlertDialog::Button::Action);
    responder.PushButton(AlertDialog::Button::Cancel);
    w->PushButtInfo()->Press();
    // a, c and the folder; b marked missing with one beep.
    ASSERT_EQ(responder.shown.size(), 3);
    EXPECT_EQ(beeps(), 1);
    EXPECT_TRUE(list->CellItalicAt(1, 1));
    EXPECT_EQ(list->CellTextAt(1, 3), "##########");
    // The lock mark repaired from the item.
    EXPECT_EQ(list->CellTextAt(0, 2).left(1), QString::fromUtf8("☑"));
    EXPECT_TRUE(responder.shown[0].message.split('\n')[7].endsWith(QString::fromUtf8("☑")));
    // The folder that came back: upright, previewed again, described as a
    // folder without a consistency box.
    EXPECT_FALSE(list->CellItalicAt(3, 1));
    EXPECT_EQ(list->CellTextAt(3, 4), QString::fromUtf8("ƒ"));
    EXPECT_EQ(responder.shown[2].kind, "AlertDialog");
    EXPECT_EQ(responder.shown[2].message.split('\n')[4], L::InfoF_Kind() + L::InfoF_Dossier());

    // Cancel on the first box: the rest of the rows get no box.
    responder.shown.clear();
    responder.PushButton(AlertDialog::Button::Cancel);
    w->PushButtInfo()->Press();
    EXPECT_EQ(responder.shown.size(), 1);

    // No selection: one beep, no box.
    select({});
    responder.shown.clear();
    const int b0 = beeps();
    w->PushButtInfo()->Press();
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_EQ(beeps() - b0, 1);
}

TEST_F(ItemOps, ChecksumBoxAgainstTheClipboard) {
    const QString a = tree.file("a.txt", "abc"), same = tree.file("same.txt", "abc");
    const QString d = tree.dir("d");
    const QString gone = tree.symlink("gone", tree.abs("nowhere"));
    const QString sum = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    drop({a, same, d, gone});
    select({0});
    const auto sentenceOf = [&](int i) { return responder.shown[i].message.split('\n').value(2); };

    ClipboardText::SetText(sum.toLower());
    pressShas(false, false);
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(sentenceOf(0), L::Txt_ChkShaCorresp());
    EXPECT_EQ(responder.shown[0].explanation, sum);
    EXPECT_EQ(responder.shown[0].icon, AlertDialog::Icon::Note);
    EXPECT_EQ(responder.shown[0].message.split('\n').value(4), L::Txt_ChkShaCopPressPap());

    ClipboardText::SetText(QString(64, u'0'));
    pressShas(true, false); // Alt alone: still the boxes
    EXPECT_EQ(sentenceOf(1), L::Txt_ChkShaCoresPas());
    EXPECT_EQ(responder.shown[1].icon, AlertDialog::Icon::Caution);

    for (const QString& clip : {sum + "\n", sum.left(63) + "G", "a.txt\t" + sum}) {
        ClipboardText::SetText(clip);
        pressShas(false, true); // Control alone: still the boxes
        EXPECT_EQ(sentenceOf(int(responder.shown.size()) - 1), L::Txt_ChkShaPasPressPap());
        EXPECT_EQ(ClipboardText::Text(), clip);
    }

    // Copy answer: the checksum, or with Alt the name, a tab and the checksum;
    // the second file is then compared with what was just copied.
    ClipboardText::SetText(QString());
    responder.shown.clear();
    select({0, 1});
    responder.PushButton(AlertDialog::Button::Alternate);
    pressShas(false, false);
    EXPECT_EQ(ClipboardText::Text(), sum);
    EXPECT_EQ(sentenceOf(1), L::Txt_ChkShaCorresp());
    responder.shown.clear();
    select({0});
    responder.Push({AlertDialog::Button::Alternate, FileItem()});
    responder.WhileShown = [](const DialogResponder::Shown&) { KeyboardState::Override(true, false, false); };
    w->PushButtShas()->Press();
    responder.WhileShown = nullptr;
    KeyboardState::ClearOverride();
    EXPECT_EQ(ClipboardText::Text(), "a.txt\t" + sum);

    // A folder: the caution box with two buttons; a dangling link: the error
    // lines, no clipboard button, the clipboard kept.
    responder.shown.clear();
    select({2, 3});
    pressShas(false, false);
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(sentenceOf(0), L::Txt_ChkShaQueFich());
    EXPECT_EQ(responder.shown[0].buttons, QStringList({L::Btn_Suiv(), L::Btn_Annuler()}));
    EXPECT_EQ(responder.shown[1].message.split('\n').mid(2),
              QStringList({"Error ! Please contact the authors.", "Unable to calculate SHA-256 Checksum !"}));
    EXPECT_EQ(responder.shown[1].buttons, QStringList({L::Btn_Suiv(), L::Btn_Annuler()}));
    EXPECT_EQ(responder.shown[1].icon, AlertDialog::Icon::Caution);
    EXPECT_EQ(ClipboardText::Text(), "a.txt\t" + sum);
}

// The name copied beside its checksum holds a line end: the copy stays one
// line, the name spelled as a shell reads it back.
TEST_F(ItemOps, ChecksumCopiedWithANameThatHoldsALineEndStaysOneLine) {
    const QByteArray path = QFile::encodeName(tree.path()) + "/a\nb.txt";
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);
    list->DropObject(*list, DropItems(QList<QByteArray>{path}), DropActionCopy);
    ASSERT_TRUE(PumpUntil([&] { return idle(); }, 60000));
    select({0});
    responder.Push({AlertDialog::Button::Alternate, FileItem()});
    responder.WhileShown = [](const DialogResponder::Shown&) { KeyboardState::Override(true, false, false); };
    w->PushButtShas()->Press();
    responder.WhileShown = nullptr;
    KeyboardState::ClearOverride();
    EXPECT_EQ(ClipboardText::Text(),
              "$'a\\012b.txt'\tBA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    ::unlink(path.constData());
}

// The information box and the checksum files' report name a row whose name
// holds a line end on one line: the next line never reads as another item.
TEST_F(ItemOps, BoxesNameARowOnOneLine) {
    const QByteArray dir = QFile::encodeName(tree.dir("i"));
    const QByteArray path = dir + "/x.a\nb";
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);
    const QString cs =
        tree.file("cs/x-cs.txt", "SHA-256_Checksum x\n\n"
                                 "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    list->DropObject(*list, DropItems(QList<QByteArray>{path}), DropActionCopy);
    ASSERT_TRUE(PumpUntil([&] { return idle(); }, 60000));
    select({0});
    responder.PushButton(AlertDialog::Button::Cancel);
    w->PushButtInfo()->Press();
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].message.split(u'\n').value(0), L::InfoF_Nom() + "$'x.a\\012b'");
    responder.PushItem(FileItem::FromPath(tree.abs("cs")));
    responder.PushButton(AlertDialog::Button::Cancel);
    pressShas(true, true);
    ASSERT_EQ(responder.shown.size(), 3);
    EXPECT_EQ(responder.shown[2].message, L::Txt_TerminRapp() + "\n \u25CA= $'x.a\\012b'");
    ::unlink(path.constData());
}

// The box that asks before a deletion names the item on one line: a folder
// whose name ends with a line feed must not make the path read as another.
TEST_F(ItemOps, TheDeletionBoxNamesTheItemOnOneLine) {
    const QString item = tree.file("box\n/etc/passwd", "mine");
    responder.PushItem(FileItem::FromPath(item));
    responder.PushButton(AlertDialog::Button::Cancel);
    EXPECT_TRUE(app._FichierEffFich_Action());
    ASSERT_EQ(responder.shown.last().message, L::Txt_SurEffElt());
    const QString shown = responder.shown.last().explanation;
    EXPECT_FALSE(shown.contains(u'\n')) << shown.toStdString();
    QProcess bash;
    bash.start("bash", {"-c", "printf %s " + shown});
    ASSERT_TRUE(bash.waitForFinished(10000));
    EXPECT_EQ(bash.readAllStandardOutput(), QFile::encodeName(item));
    EXPECT_TRUE(QFile::exists(item));
}

// ---------------------------------------------------------------------------
// Checksum files.

TEST_F(ItemOps, ChecksumFilesEveryReportCode) {
    const QString sumAbc = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    const QStringList items = {
        tree.file("i/photo.jpg", "abc"),
        tree.file("i/same.jpg", "abc"),
        tree.file("i/none.jpg", "abc"),
        tree.file("i/other.jpg", "abc"),
        tree.file("i/lk.jpg", "abc"),
        tree.file("i/r.jpg", "abc"),
        tree.symlink("i/gone.jpg", "/nonexistent/x"),
        tree.file("i/bad.jpg", "abc"),
        tree.file("i/twice.jpg", "abc"),
        tree.file("i/ln.jpg", "abc"),
    };
    const QString cs = tree.dir("cs");
    tree.file("cs/photo-cs.txt", "SHA-256_Checksum photo\n\nold");
    tree.file("cs/same-cs.txt", "SHA-256_Checksum same\r\n\r\n" + sumAbc.toUtf8());
    tree.file("cs/other-cs.txt", "SHA-256_Checksum photo2\n\n" + sumAbc.toUtf8());
    const QByteArray lockedText = "SHA-256_Checksum lk\n\nstale";
    tree.file("cs/lk-cs.txt", lockedText);
    ::chmod(QFile::encodeName(cs + "/lk-cs.txt").constData(), 0444);
    tree.dir("cs/r-cs.txt"); // a folder where a file is expected
    // A link leading out of the chosen folder is never written through.
    const QByteArray outsideText = "SHA-256_Checksum ln\n\nstale";
    const QString outside = tree.file("elsewhere/ln-cs.txt", outsideText);
    tree.symlink("cs/ln-cs.txt", outside);
    drop(items);
    // A link row's base is its whole name.
    const QString goneBase = list->CellTextAt(6, 3);
    tree.file("cs/" + goneBase + "-cs.txt", "x");
    list->SetCellTextAt(7, 3, "a/b");
    list->SetCellTextAt(8, 3, "photo");
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(cs));
    responder.PushButton(AlertDialog::Button::Cancel);
    pressShas(true, true);

    EXPECT_EQ(app.DossShaPath, cs + "/");
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[0].kind, "FolderChooser");
    EXPECT_EQ(responder.shown[1].message.toStdString(),
              L::Txt_TerminRapp().toStdString() +
                  std::string("\n •≠ photo-cs.txt"
                              "\n ◊= same.jpg"
                              "\n #? none-cs.txt"
                              "\n #≠ other-cs.txt"
                              "\n #w lk-cs.txt"
                              "\n #r r-cs.txt"
                              "\n #※ ") +
                  (goneBase + list->CellTextAt(6, 4)).toStdString() +
                  std::string("\n #n a/b.jpg"
                              "\n #2 photo-cs.txt"
                              "\n #r ln-cs.txt"));
    EXPECT_EQ(responder.shown[1].buttons, QStringList({L::Btn_ResetList(), L::Btn_Ok()}));
    QFile photo(cs + "/photo-cs.txt");
    ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
    const QByteArray written = photo.readAll();
    EXPECT_EQ(written.size(), 88);
    EXPECT_EQ(written, "SHA-256_Checksum photo\n\n" + sumAbc.toUtf8());
    QFile lk(cs + "/lk-cs.txt");
    ASSERT_TRUE(lk.open(QIODevice::ReadOnly));
    EXPECT_EQ(lk.readAll(), lockedText);
    QFile other(cs + "/other-cs.txt");
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "SHA-256_Checksum photo2\n\n" + sumAbc.toUtf8());
    EXPECT_FALSE(QFile::exists(cs + "/none-cs.txt"));
    EXPECT_EQ(FileContent(outside), outsideText);
    EXPECT_TRUE(QFileInfo(cs + "/ln-cs.txt").isSymLink());
    EXPECT_EQ(SoundClip::PlayLog(), QStringList({"Bop.wav"}));
    EXPECT_EQ(list->RowCount(), items.size());

    // A second run finds the rewritten file the same; Reset Liste clears.
    responder.shown.clear();
    list->SetSelectedRowIndex(0);
    responder.PushItem(FileItem::FromPath(cs));
    responder.PushButton(AlertDialog::Button::Action);
    pressShas(true, true);
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[1].message, L::Txt_TerminRapp() + QString::fromUtf8("\n ◊= photo.jpg"));
    EXPECT_EQ(responder.shown[0].startFolder, cs);
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(w->NoElt, 0u);
}

TEST_F(ItemOps, ChecksumFileOnAFullDiskIsReportedUnwrittenAndStaysWhole) {
    const QString cs = tree.dir("cs");
    testsupport::FullDisk disk(cs, tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no small file system can be mounted here";
    const QByteArray old = "SHA-256_Checksum photo\n\nold";
    tree.file("cs/photo-cs.txt", old);
    drop({tree.file("i/photo.jpg", "abc")});
    ASSERT_TRUE(disk.fill());
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(cs));
    responder.PushButton(AlertDialog::Button::Cancel);
    pressShas(true, true);
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[1].message, L::Txt_TerminRapp() + QString::fromUtf8("\n #w photo-cs.txt"));
    EXPECT_EQ(FileContent(cs + "/photo-cs.txt"), old);
    EXPECT_EQ(QDir(cs).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "photo-cs.txt"}));
}

// A memory card or USB stick (exFAT) takes "photo-cs.txt" and "PHOTO-cs.txt"
// for one file: the row that comes second does not write its checksum over
// the first one's, which would then no longer verify its item.
TEST_F(ItemOps, TwoRowsOfOneChecksumFileOnAStickThatIgnoresLetterCase) {
    const QString cs = tree.dir("cs");
    testsupport::RightlessDisk disk(cs, tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no exFAT file system can be mounted here";
    const QByteArray sumAbc = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    drop({tree.file("i/photo.jpg", "abc"), tree.file("j/PHOTO.jpg", "xyz")});
    ASSERT_EQ(list->CellTextAt(0, 3), "photo");
    // Stale for the first row, so that the file it meets again is a new one.
    tree.file("cs/photo-cs.txt", "SHA-256_Checksum photo\n\nold");
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(cs));
    responder.PushButton(AlertDialog::Button::Cancel);
    pressShas(true, true);
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(
        responder.shown[1].message.toStdString(),
        (L::Txt_TerminRapp() + QString::fromUtf8("\n •≠ photo-cs.txt\n #2 PHOTO-cs.txt")).toStdString());
    EXPECT_EQ(FileContent(cs + "/photo-cs.txt"), "SHA-256_Checksum photo\n\n" + sumAbc);

    // Found the same on a second run, whichever way it is named.
    responder.shown.clear();
    responder.PushItem(FileItem::FromPath(cs));
    responder.PushButton(AlertDialog::Button::Cancel);
    pressShas(true, true);
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[1].message.toStdString(),
              (L::Txt_TerminRapp() + QString::fromUtf8("\n ◊= photo.jpg\n #2 PHOTO-cs.txt")).toStdString());
    EXPECT_EQ(FileContent(cs + "/photo-cs.txt"), "SHA-256_Checksum photo\n\n" + sumAbc);

    // Where letter case counts, they are two files, each rewritten.
    const QString plain = tree.dir("plain");
    tree.file("plain/photo-cs.txt", "SHA-256_Checksum photo\n\nold");
    tree.file("plain/PHOTO-cs.txt", "SHA-256_Checksum PHOTO\n\nold");
    responder.shown.clear();
    responder.PushItem(FileItem::FromPath(plain));
    responder.PushButton(AlertDialog::Button::Cancel);
    pressShas(true, true);
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(
        responder.shown[1].message.toStdString(),
        (L::Txt_TerminRapp() + QString::fromUtf8("\n •≠ photo-cs.txt\n •≠ PHOTO-cs.txt")).toStdString());
    EXPECT_EQ(FileContent(plain + "/photo-cs.txt"), "SHA-256_Checksum photo\n\n" + sumAbc);
    EXPECT_EQ(FileContent(plain + "/PHOTO-cs.txt"),
              "SHA-256_Checksum PHOTO\n\n" + Sha256Sum(QFile::encodeName(tree.abs("j/PHOTO.jpg"))).toUtf8());
}

// On exFAT through FUSE a folder the kernel forgot while an item was read
// comes back under another number: it is the same folder, and its checksum
// files are judged and rewritten.
TEST_F(ItemOps, AChecksumFolderOnAStickThatComesBackUnderAnotherNumberIsTheSame) {
    const QString stick = tree.dir("stick");
    testsupport::FuseDisk disk(stick, tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no exFAT file system can be mounted through FUSE here";
    if (!testsupport::ForgetUnusedItems()) GTEST_SKIP() << "the kernel's caches cannot be dropped here";
    const QString cs = tree.dir("stick/cs");
    const QByteArray sumAbc = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    tree.file("stick/cs/photo-cs.txt", "SHA-256_Checksum photo\n\nold");
    tree.file("stick/cs/same-cs.txt", "SHA-256_Checksum same\n\n" + sumAbc);
    drop({tree.file("i/photo.jpg", "abc"), tree.file("i/same.jpg", "abc")});
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(cs));
    responder.PushButton(AlertDialog::Button::Cancel);
    // While each item is read, the kernel lets go of what it holds unused.
    QTimer dropper;
    QObject::connect(&dropper, &QTimer::timeout, [] { testsupport::ForgetUnusedItems(); });
    responder.WhileShown = [&](const DialogResponder::Shown& s) {
        if (s.kind == "FolderChooser") dropper.start(0);
    };
    pressShas(true, true);
    responder.WhileShown = nullptr;
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[1].message.toStdString(),
              (L::Txt_TerminRapp() + QString::fromUtf8("\n •≠ photo-cs.txt\n ◊= same.jpg")).toStdString());
    EXPECT_EQ(FileContent(cs + "/photo-cs.txt"), "SHA-256_Checksum photo\n\n" + sumAbc);
}

// A checksum file of a gigabyte (another's file in a shared folder, sparse,
// so it costs no disk) is judged by its start: it was read whole into memory,
// and the text made of it took twice that again.
TEST_F(ItemOps, AHugeChecksumFileIsJudgedWithoutReadingItWhole) {
    const QString cs = tree.dir("cs");
    const QByteArray header = "SHA-256_Checksum photo\n\n";
    tree.file("cs/photo-cs.txt", header);
    ASSERT_EQ(::truncate(QFile::encodeName(cs + "/photo-cs.txt").constData(), 1LL << 30), 0);
    drop({tree.file("i/photo.jpg", "abc")});
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(cs));
    responder.PushButton(AlertDialog::Button::Cancel);
    // The most memory the process held from here on, in KiB.
    const auto peak = [] { return testsupport::ProcStatusKiB("VmHWM:"); };
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    ASSERT_TRUE(clear.open(QIODevice::WriteOnly));
    clear.write("5");
    clear.close();
    const long long before = peak();
    pressShas(true, true);
    EXPECT_LT(peak() - before, 100LL * 1024) << "KiB";
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[1].message, L::Txt_TerminRapp() + QString::fromUtf8("\n •≠ photo-cs.txt"));
    EXPECT_EQ(FileContent(cs + "/photo-cs.txt"),
              header + "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
}

// A name that is not UTF-8 finds the checksum file of its own bytes.
TEST_F(ItemOps, ChecksumFileOfANameThatIsNotUtf8) {
    const QByteArray sumAbc = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    const auto write = [](const QByteArray& path, const QByteArray& content) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
    };
    const QByteArray item = QFile::encodeName(tree.dir("u")) + "/caf\xE9"
                                                               "b.jpg";
    write(item, "abc");
    const QString cs = tree.dir("cs");
    write(QFile::encodeName(cs) + "/caf\xE9"
                                  "b-cs.txt",
          "SHA-256_Checksum caf\xE9"
          "b\n\n" +
              sumAbc);
    list->DropObject(*list, DropItems(QList<QByteArray>{item}), DropActionCopy);
    ASSERT_TRUE(PumpUntil([&] { return idle(); }, 60000));
    ASSERT_EQ(list->RowCount(), 1);
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(cs));
    responder.PushButton(AlertDialog::Button::Cancel);
    pressShas(true, true);
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[1].message, L::Txt_TerminRapp() + QStringLiteral("\n ◊= caf") +
                                              QChar(char16_t(0xDCE9)) + QStringLiteral("b.jpg"));
}

// The folder chosen, or its checksum file, swapped for a link while a large
// item is read: nothing is written through the link.
TEST_F(ItemOps, AChecksumPlaceSwappedForALinkWhileTheItemIsReadIsNotWritten) {
    const QByteArray stale = "SHA-256_Checksum photo\n\nold";
    const QString outside = tree.file("elsewhere/photo-cs.txt", stale);
    const QString item = tree.file("i/photo.jpg", QByteArray(96 << 20, 'p'));
    drop({item});
    const auto swapFolder = [&](const QString& cs) {
        ASSERT_TRUE(QDir().rename(cs, cs + "-moved"));
        ASSERT_TRUE(QFile::link(tree.abs("elsewhere"), cs));
    };
    const auto swapFile = [&](const QString& cs) {
        ASSERT_TRUE(QFile::remove(cs + "/photo-cs.txt"));
        ASSERT_TRUE(QFile::link(outside, cs + "/photo-cs.txt"));
    };
    int n = 0;
    for (const auto& swap :
         {std::function<void(const QString&)>(swapFolder), std::function<void(const QString&)>(swapFile)}) {
        const QString cs = tree.dir(QStringLiteral("cs%1").arg(++n));
        tree.file(QStringLiteral("cs%1/photo-cs.txt").arg(n), stale);
        list->SelectAll();
        responder.shown.clear();
        responder.PushItem(FileItem::FromPath(cs));
        responder.PushButton(AlertDialog::Button::Cancel);
        // Once the chooser is answered, the swap waits for the program's next yield.
        responder.WhileShown = [&](const DialogResponder::Shown& s) {
            if (s.kind == "FolderChooser") QTimer::singleShot(0, [&, cs] { swap(cs); });
        };
        pressShas(true, true);
        responder.WhileShown = nullptr;
        ASSERT_EQ(responder.shown.size(), 2) << n;
        EXPECT_EQ(responder.shown[1].message.toStdString(),
                  (L::Txt_TerminRapp() + QString::fromUtf8("\n #r photo-cs.txt")).toStdString())
            << n;
        EXPECT_EQ(FileContent(outside).toStdString(), stale.toStdString()) << n;
    }
}

// Another process swaps the chosen folder for a link at the very moment the
// checksum file is opened (the kernel holds the opening for the test's own
// permission check meanwhile): the file is rewritten in the chosen folder,
// nothing through the link.
TEST_F(ItemOps, AChecksumFolderSwappedForALinkAsItsFileIsOpenedIsNotWrittenThrough) {
    const QByteArray stale = "SHA-256_Checksum photo\n\nold";
    const QString outside = tree.file("elsewhere/photo-cs.txt", stale);
    const QString cs = tree.dir("cs");
    tree.file("cs/photo-cs.txt", stale);
    drop({tree.file("i/photo.jpg", "abc")});
    const int fan = ::fanotify_init(FAN_CLOEXEC | FAN_CLASS_CONTENT, O_RDONLY | O_CLOEXEC);
    const Fncts::ScopeExit closeFan([fan] {
        if (fan >= 0) ::close(fan);
    });
    if (fan < 0 || ::fanotify_mark(fan, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD,
                                   QFile::encodeName(cs + "/photo-cs.txt").constData()) != 0) {
        testsupport::FailOnCi("no permission events here");
        GTEST_SKIP() << "no permission events here";
    }
    bool swapped = false;
    std::thread swapper([&] {
        // Every opening is let through; the first one after the swap.
        pollfd p{fan, POLLIN, 0};
        while (::poll(&p, 1, 20000) == 1) {
            alignas(fanotify_event_metadata) char buf[4096];
            ssize_t n = ::read(fan, buf, sizeof buf);
            if (n <= 0) return;
            for (auto* m = reinterpret_cast<fanotify_event_metadata*>(buf); FAN_EVENT_OK(m, n);
                 m = FAN_EVENT_NEXT(m, n)) {
                if (!swapped)
                    swapped = QDir().rename(cs, cs + "-moved") && QFile::link(tree.abs("elsewhere"), cs);
                fanotify_response r{m->fd, FAN_ALLOW};
                if (::write(fan, &r, sizeof r) != sizeof r) return;
                ::close(m->fd);
            }
            if (swapped) return;
        }
    });
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(cs));
    responder.PushButton(AlertDialog::Button::Cancel);
    pressShas(true, true);
    swapper.join();
    ASSERT_TRUE(swapped);
    EXPECT_EQ(FileContent(outside), stale);
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[1].message.toStdString(),
              (L::Txt_TerminRapp() + QString::fromUtf8("\n •≠ photo-cs.txt")).toStdString());
    EXPECT_EQ(FileContent(cs + "-moved/photo-cs.txt"),
              "SHA-256_Checksum photo\n\nBA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
}

TEST_F(ItemOps, ChecksumFilesNothingDoneAndCancelledChooser) {
    const QString d = tree.dir("d");
    drop({d});
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(d));
    pressShas(true, true);
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[1].message,
              L::Txt_TerminRapp() + QString::fromUtf8("\n ◊ ") + L::Txt_AucuneOpEffect());
    EXPECT_EQ(app.DossShaPath, d + "/");

    responder.shown.clear();
    SoundClip::ClearPlayLog();
    app.DossShaPath.clear();
    pressShas(true, true); // the chooser cancelled
    EXPECT_EQ(responder.shown.size(), 1);
    EXPECT_TRUE(app.DossShaPath.isEmpty());
    EXPECT_TRUE(SoundClip::PlayLog().isEmpty());
}

// ---------------------------------------------------------------------------
// Deletion and copy of the selected rows.

TEST_F(ItemOps, DeleteRowsTwoFiveSevenOfTen) {
    QStringList files;
    for (int i = 0; i < 10; ++i)
        files << tree.file(QString("f%1.txt").arg(i));
    drop(files);
    select({2, 5, 7});
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].message, L::Txt_SurEffEltsSel());
    EXPECT_EQ(responder.shown[0].buttons, QStringList({L::Btn_Supp(), L::Btn_NePasSupp()}));
    for (int i : {2, 5, 7})
        EXPECT_FALSE(QFile::exists(files[i]));
    EXPECT_EQ(column(0), QStringList({"1", "2", "4", "5", "7", "9", "10"}));
    EXPECT_EQ(selected(), QList<int>({5}));
    EXPECT_EQ(list->CellTextAt(5, 1), files[8]);
    EXPECT_TRUE(w->TabElts[2].IsNull());
    EXPECT_EQ(w->TabElts[3], FileItem::FromPath(files[3]));
    EXPECT_EQ(SoundClip::PlayLog(), QStringList({"Whit.wav"}));
    EXPECT_EQ(beeps(), 0);

    // Declined: nothing goes. Everything: an empty list, reset.
    list->SelectAll();
    responder.PushButton(AlertDialog::Button::Cancel);
    w->EltsSelSupp();
    EXPECT_EQ(list->RowCount(), 7);
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(w->NoElt, 0u);
    EXPECT_TRUE(w->TabElts.empty());
}

TEST_F(ItemOps, DeleteSafetyRules) {
    const QString outside = tree.file("outside/keep.txt");
    const QString link = tree.symlink("l/toOutside", tree.abs("outside"));
    const QString drifted = tree.file("l/drifted.txt");
    const QString other = tree.file("l/other.txt");
    const QString locked = tree.file("l/locked.txt");
    ::chmod(QFile::encodeName(locked).constData(), 0444);
    const QString folder = tree.file("l/dir/inner.txt");
    drop({link, drifted, locked, tree.abs("l/dir"), folder});
    // A folder holding a locked item is partly removed and counts as failed.
    const QString partly = tree.file("p/lockedIn.txt");
    tree.file("p/free.txt");
    tree.file("p/more.txt"); // after the locked one: still removed
    ::chmod(QFile::encodeName(partly).constData(), 0444);
    list->SetCellTextAt(1, 1, other);
    list->SelectAll();
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();

    EXPECT_FALSE(QFileInfo::exists(link) || QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(drifted));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(locked));
    EXPECT_FALSE(QFile::exists(tree.abs("l/dir")));
    // The inner row went with its folder: removed, not failed.
    EXPECT_EQ(column(1), QStringList({other, locked}));
    EXPECT_EQ(beeps(), 1);
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[1].message, L::Txt_CertainsEltSelPb());
    EXPECT_EQ(responder.shown[1].buttons, QStringList({L::Btn_Ok()}));
    EXPECT_TRUE(SoundClip::PlayLog().isEmpty());

    w->PushButtDelList()->Press();
    drop({tree.abs("p")});
    list->SelectAll();
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    EXPECT_TRUE(QFile::exists(partly));
    EXPECT_FALSE(QFile::exists(tree.abs("p/free.txt")));
    EXPECT_FALSE(QFile::exists(tree.abs("p/more.txt")));
    EXPECT_EQ(list->RowCount(), 1);
    EXPECT_EQ(responder.shown.last().message, L::Txt_CertainsEltSelPb());

    // No selection: one beep, no box.
    select({});
    responder.shown.clear();
    const int b0 = beeps();
    w->EltsSelSupp();
    w->EltsSelCopy();
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_EQ(beeps() - b0, 2);
}

// A folder whose removal fails part way: a row inside whose item it took
// goes with it, one whose item was already gone before the command is a
// failure and stays.
TEST_F(ItemOps, ARowAlreadyMissingUnderAFolderThatFailsStaysFailed) {
    const QString locked = tree.file("lk/locked.txt");
    ::chmod(QFile::encodeName(locked).constData(), 0444);
    const QString present = tree.file("lk/present.txt");
    const QString missing = tree.file("lk/missing.txt");
    drop({tree.abs("lk"), missing, present});
    ASSERT_TRUE(QFile::remove(missing));
    list->SelectAll();
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    EXPECT_TRUE(QFile::exists(locked));
    EXPECT_FALSE(QFile::exists(present));
    EXPECT_EQ(column(1), QStringList({tree.abs("lk") + "/", missing}));
    EXPECT_EQ(responder.shown.last().message, L::Txt_CertainsEltSelPb());
}

// A folder on the way moved off and replaced by a link to an outside folder
// while the box is up: the selected rows' delete and the chosen item's delete
// remove nothing, neither where the link leads nor in the folder moved off.
TEST_F(ItemOps, AFolderSwappedForALinkWhileTheBoxIsUpRemovesNothing) {
    testsupport::TempTree outside;
    struct Case {
        bool rows;       // the selected rows' delete, else the chosen item's
        QString junk;    // the item deleted
        QString swapped; // the folder on its way that is replaced
    };
    const Case cases[] = {{true, "a/junk", "a"}, {true, "a/b/junk", "a"}, {false, "a/junk", "a"}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.junk.toStdString() + (c.rows ? " rows" : " chosen"));
        const QString top = QStringLiteral("case%1/").arg(++i);
        const QString junk = tree.abs(top + c.junk);
        tree.file(top + c.junk + "/inner.txt");
        const QString away = outside.abs(top + "away");
        const QString target = outside.abs(top + "target");
        const QString precious = target + c.junk.mid(c.swapped.size()) + "/precious.txt";
        outside.file(precious.mid(outside.path().size() + 1), "keep");
        const QString swapped = tree.abs(top + c.swapped);
        responder.WhileShown = [&](const DialogResponder::Shown& s) {
            if (s.message != L::Txt_SurEffEltsSel() && s.message != L::Txt_SurEffElt()) return;
            ASSERT_TRUE(QDir().rename(swapped, away));
            ASSERT_TRUE(QFile::link(target, swapped));
        };
        const int b0 = beeps();
        if (c.rows) {
            w->PushButtDelList()->Press();
            drop({junk});
            list->SelectAll();
            responder.PushButton(AlertDialog::Button::Action);
            w->EltsSelSupp();
            EXPECT_EQ(list->RowCount(), 1);
            EXPECT_EQ(responder.shown.last().message, L::Txt_CertainsEltSelPb());
        } else {
            app.Event_MenuBarSelected();
            responder.PushItem(FileItem::FromPath(junk));
            responder.PushButton(AlertDialog::Button::Action);
            EXPECT_TRUE(app._FichierEffDoss_Action());
            EXPECT_EQ(responder.shown.last().message, L::Txt_SurEffElt());
        }
        responder.WhileShown = nullptr;
        EXPECT_EQ(beeps() - b0, c.rows ? 1 : 2);
        EXPECT_TRUE(QFile::exists(precious));
        EXPECT_TRUE(QFile::exists(away + c.junk.mid(c.swapped.size()) + "/inner.txt"));
    }
}

// A file's folder moved off and replaced by a link to a folder that holds
// another name of the same file (a hard link), while the box is up or between
// two rows: the delete removes neither that other name nor the file.
TEST_F(ItemOps, AFolderSwappedForALinkToAnotherNameOfTheSameFileRemovesNothing) {
    testsupport::TempTree outside;
    enum class When { BoxUp, BetweenRows };
    struct Case {
        bool rows; // the selected rows' delete, else the chosen item's
        When when;
    };
    const Case cases[] = {{true, When::BoxUp}, {false, When::BoxUp}, {true, When::BetweenRows}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        const QString top = QStringLiteral("case%1/").arg(++i);
        const QString first = tree.file(top + "a/first.txt");
        const QString mine = tree.file(top + "b/f.txt", "mine");
        const QString folder = tree.abs(top + "b");
        const QString away = outside.abs(top + "away");
        const QString other = outside.dir(top + "target") + "/f.txt";
        ASSERT_EQ(::link(QFile::encodeName(mine).constData(), QFile::encodeName(other).constData()), 0);
        bool swapped = false;
        const auto swap = [&] {
            if (swapped) return;
            swapped = true;
            ASSERT_TRUE(QDir().rename(folder, away));
            ASSERT_TRUE(QFile::link(outside.abs(top + "target"), folder));
        };
        if (c.when == When::BoxUp)
            responder.WhileShown = [&](const DialogResponder::Shown& s) {
                if (s.message == L::Txt_SurEffEltsSel() || s.message == L::Txt_SurEffElt()) swap();
            };
        else
            platform::SetYieldProbeForTests([&] {
                if (!QFile::exists(first)) swap();
            });
        const int b0 = beeps();
        if (c.rows) {
            w->PushButtDelList()->Press();
            drop({first, mine});
            list->SelectAll();
            responder.PushButton(AlertDialog::Button::Action);
            w->EltsSelSupp();
            EXPECT_EQ(column(1), QStringList({mine}));
            EXPECT_EQ(responder.shown.last().message, L::Txt_CertainsEltSelPb());
        } else {
            app.Event_MenuBarSelected();
            responder.PushItem(FileItem::FromPath(mine));
            responder.PushButton(AlertDialog::Button::Action);
            EXPECT_TRUE(app._FichierEffFich_Action());
        }
        responder.WhileShown = nullptr;
        platform::SetYieldProbeForTests({});
        EXPECT_TRUE(swapped);
        EXPECT_EQ(beeps() - b0, c.rows ? 1 : 2);
        EXPECT_EQ(FileContent(other), "mine");
        EXPECT_EQ(FileContent(away + "/f.txt"), "mine");
    }
}

// A disk or another folder mounted inside a folder deleted, or on the folder
// itself: nothing is deleted through the mount, and the row fails.
TEST_F(ItemOps, NothingIsDeletedThroughAMountPoint) {
    struct Case {
        bool bind;   // a bind mount of a folder outside, else a disk of its own
        bool itself; // the row is the mount point, else its folder holds it
    };
    const Case cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        const QString top = QStringLiteral("case%1/").arg(++i);
        tree.file(top + "d/a.txt");
        const QString at = tree.dir(top + "d/m");
        const QString source = tree.file(top + "src/keep.txt", "keep").section(u'/', 0, -2);
        std::unique_ptr<testsupport::MountedDisk> mount;
        if (c.bind)
            mount = std::make_unique<testsupport::BoundFolder>(at, source);
        else
            mount = std::make_unique<testsupport::FullDisk>(at, tree.path());
        if (!mount->usable()) GTEST_SKIP() << "no mount can be made here";
        const QString keep = c.bind ? source + "/keep.txt" : tree.file(top + "d/m/keep.txt", "keep");
        w->PushButtDelList()->Press();
        drop({tree.abs(top + (c.itself ? "d/m" : "d"))});
        list->SelectAll();
        responder.PushButton(AlertDialog::Button::Action);
        const int b0 = beeps();
        w->EltsSelSupp();
        EXPECT_EQ(FileContent(keep), "keep");
        EXPECT_EQ(list->RowCount(), 1);
        EXPECT_EQ(responder.shown.last().message, L::Txt_CertainsEltSelPb());
        EXPECT_EQ(beeps() - b0, 1);
    }
}

// A folder's row and a row inside it, the folder replaced while the box is
// up: neither is deleted, and the inner row is no more taken for gone with
// the folder than the folder's row is.
TEST_F(ItemOps, ARowInsideAFolderReplacedWhileTheBoxIsUpStaysFailed) {
    testsupport::TempTree outside;
    const QString inner = tree.file("p/c.txt", "mine");
    const QString folder = tree.abs("p");
    drop({folder, inner});
    responder.WhileShown = [&](const DialogResponder::Shown& s) {
        if (s.message != L::Txt_SurEffEltsSel()) return;
        ASSERT_TRUE(QDir().rename(folder, outside.abs("away")));
        ASSERT_TRUE(QDir().mkdir(folder));
    };
    list->SelectAll();
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    responder.WhileShown = nullptr;
    EXPECT_EQ(column(1), QStringList({folder + "/", inner}));
    EXPECT_EQ(FileContent(outside.abs("away/c.txt")), "mine");
    EXPECT_EQ(responder.shown.last().message, L::Txt_CertainsEltSelPb());
}

// A row's item replaced behind the program's back: the delete leaves both the
// new item and the one moved off, and the row fails.
TEST_F(ItemOps, ARowDeletesOnlyTheItemItWasMadeFor) {
    const QString b = tree.file("b.txt", "listed");
    const QString c = tree.file("c.txt");
    drop({b, c});
    ASSERT_TRUE(QFile::rename(b, tree.abs("b-moved.txt")));
    tree.file("b.txt", "new");
    list->SelectAll();
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    EXPECT_TRUE(QFile::exists(b));
    EXPECT_TRUE(QFile::exists(tree.abs("b-moved.txt")));
    EXPECT_FALSE(QFile::exists(c));
    EXPECT_EQ(column(1), QStringList({b}));
    EXPECT_EQ(responder.shown.last().message, L::Txt_CertainsEltSelPb());
    EXPECT_EQ(beeps(), 1);

    // Renamed by the program, a row is the item renamed: the one that stood
    // at its path then.
    w->PushButtDelList()->Press();
    const QString d = tree.file("d.txt", "listed");
    drop({d});
    ASSERT_TRUE(QFile::rename(d, tree.abs("d-moved.txt")));
    tree.file("d.txt", "new");
    w->MemButDelList = 0; // the list stays after the pass
    w->MemButResReg = 0;
    Fncts::AinitProg = false;
    w->MemPrefix(QStringLiteral("n_"), -1);
    w->CheckBoxPrefix()->SetValue(true);
    Fncts::AinitProg = true;
    w->ChangeReglage();
    waitForRun();
    w->ActButtTraiter();
    waitForRun();
    ASSERT_TRUE(QFile::exists(tree.abs("n_d.txt")));
    ASSERT_EQ(column(1), QStringList({tree.abs("n_d.txt")}));
    list->SelectAll();
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    EXPECT_FALSE(QFile::exists(tree.abs("n_d.txt")));
    EXPECT_TRUE(QFile::exists(tree.abs("d-moved.txt")));
    EXPECT_EQ(list->RowCount(), 0);

    // Renumbered rows keep their items.
    const QString p = tree.file("p.txt"), q = tree.file("q.txt"), r = tree.file("r.txt");
    drop({p, q, r});
    select({1});
    w->PushButtDelElt()->Press();
    w->PushButtReordNoList()->Press();
    list->SelectAll();
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    EXPECT_FALSE(QFile::exists(p));
    EXPECT_TRUE(QFile::exists(q));
    EXPECT_FALSE(QFile::exists(r));
    EXPECT_EQ(list->RowCount(), 0);
}

// A file deleted and made anew at a row's path behind the program's back (an
// archive extracted, some editors' saves): on ext4 it gets the freed inode
// number back at once, and is still not the row's item, nor the item chosen
// for "Effacer un Fichier…" when it is made anew while that box is up.
TEST_F(ItemOps, AFileMadeAnewUnderTheRowsNumberIsNeverTheRowsItem) {
    const QString disk = tree.dir("disk");
    testsupport::Ext4Disk mounted(disk, tree.path());
    if (!mounted.usable()) GTEST_SKIP() << "no ext4 image can be mounted here";
    const QString report = tree.file("disk/report.odt", "listed");
    const auto inode = [](const QString& path) {
        struct stat st = {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const auto madeAnew = [&] {
        const ino_t before = inode(report);
        QFile::remove(report);
        tree.file("disk/report.odt", "new");
        return inode(report) == before;
    };
    drop({report});
    ASSERT_TRUE(madeAnew()) << "the image gave the new file another number";
    list->SelectAll();
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    EXPECT_EQ(FileContent(report), "new");
    EXPECT_EQ(column(1), QStringList({report}));
    EXPECT_EQ(responder.shown.last().message, L::Txt_CertainsEltSelPb());

    app.Event_MenuBarSelected();
    bool sameNumber = false;
    responder.WhileShown = [&](const DialogResponder::Shown& s) {
        if (s.message == L::Txt_SurEffElt()) sameNumber = madeAnew();
    };
    responder.PushItem(FileItem::FromPath(report));
    responder.PushButton(AlertDialog::Button::Action);
    EXPECT_TRUE(app._FichierEffFich_Action());
    responder.WhileShown = nullptr;
    ASSERT_TRUE(sameNumber);
    EXPECT_EQ(FileContent(report), "new");
}

// Renamed, unlocked and re-dated by the program on a disk that keeps no
// birth time (ext2 with small inodes), a row's item is still its item: the
// program's own changes move its change time, and the row follows. A folder
// is told by its number there, whatever changes inside it.
TEST_F(ItemOps, ARowsItemChangedByThePassIsStillDeletedWhereThereIsNoBirthTime) {
    const QString disk = tree.dir("disk");
    testsupport::ShortDatesDisk mounted(disk, tree.path());
    if (!mounted.usable()) GTEST_SKIP() << "no ext2 image can be mounted here";
    const QString a = tree.file("disk/a.txt", "a");
    const QString b = tree.file("disk/b.txt", "b");
    ASSERT_EQ(::chmod(QFile::encodeName(b).constData(), 0444), 0);
    tree.file("disk/f/in.txt", "in");
    drop({a, b, tree.abs("disk/f")});
    w->MemButDelList = 0; // the list stays after the pass
    w->MemButResReg = 0;
    Fncts::AinitProg = false;
    w->MemPrefix(QStringLiteral("n_"), -1);
    w->CheckBoxPrefix()->SetValue(true);
    w->RadioButtVerrouil(1)->SetValue(true);
    w->DateModifFich = platform::DateTimeStamp::FromParts(2001, 2, 3, 4, 5, 6);
    w->RadioButtModifDate(1)->SetValue(true);
    Fncts::AinitProg = true;
    w->ChangeReglage();
    waitForRun();
    w->ActButtTraiter();
    waitForRun();
    ASSERT_EQ(column(1),
              QStringList({tree.abs("disk/n_a.txt"), tree.abs("disk/n_b.txt"), tree.abs("disk/n_f/")}));
    list->SelectAll();
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"lost+found"}));
    EXPECT_EQ(list->RowCount(), 0);
}

// On exFAT through FUSE an item takes a new number each time the kernel has
// let go of it: an untouched row's item is deleted all the same, a file or a
// folder alike, and one made anew at a row's path never is; so for
// "Effacer un Fichier…" answered after the kernel let go of the item.
TEST_F(ItemOps, OnAStickThatRenumbersItsItemsOnlyTheUntouchedOnesAreDeleted) {
    const QString stick = tree.dir("stick");
    testsupport::FuseDisk disk(stick, tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no exFAT file system can be mounted through FUSE here";
    if (!testsupport::ForgetUnusedItems()) GTEST_SKIP() << "the kernel's caches cannot be dropped here";
    const QString kept = tree.file("stick/kept.txt", "listed");
    const QString replaced = tree.file("stick/replaced.txt", "listed");
    const QString folder = tree.abs("stick/folder");
    tree.file("stick/folder/inner.txt", "listed");
    const uint64_t number = ItemIdentity::Of(FileItem::FromPath(kept)).inode;
    drop({kept, replaced, folder});
    QFile::remove(replaced);
    tree.file("stick/replaced.txt", "made anew");
    testsupport::ForgetUnusedItems();
    if (ItemIdentity::Of(FileItem::FromPath(kept)).inode == number)
        GTEST_SKIP() << "this file system kept the item's number";
    list->SelectAll();
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_FALSE(QFile::exists(folder));
    EXPECT_EQ(FileContent(replaced), "made anew");
    EXPECT_EQ(column(1), QStringList({replaced}));

    app.Event_MenuBarSelected();
    const QString chosen = tree.file("stick/chosen.txt", "chosen");
    responder.WhileShown = [&](const DialogResponder::Shown& s) {
        if (s.message == L::Txt_SurEffElt()) testsupport::ForgetUnusedItems();
    };
    responder.PushItem(FileItem::FromPath(chosen));
    responder.PushButton(AlertDialog::Button::Action);
    EXPECT_TRUE(app._FichierEffFich_Action());
    EXPECT_FALSE(QFile::exists(chosen));
    responder.WhileShown = [&](const DialogResponder::Shown& s) {
        if (s.message != L::Txt_SurEffElt()) return;
        QFile::remove(replaced);
        tree.file("stick/replaced.txt", "made anew again");
        testsupport::ForgetUnusedItems();
    };
    responder.PushItem(FileItem::FromPath(replaced));
    responder.PushButton(AlertDialog::Button::Action);
    EXPECT_TRUE(app._FichierEffFich_Action());
    responder.WhileShown = nullptr;
    EXPECT_EQ(FileContent(replaced), "made anew again");
}

TEST_F(ItemOps, CopyNeverReplacesAndLeavesNothingOfAFailedFolder) {
    const QString a = tree.file("src/a.txt", "new");
    const QString d = tree.file("src/d/x.txt", "x");
    const QString pipes = tree.file("src/withPipe/first.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.abs("src/withPipe/zpipe")).constData(), 0644), 0);
    const QString missing = tree.file("src/missing.txt");
    const QString dest = tree.dir("dest");
    tree.file("dest/a.txt", "old");
    drop({a, tree.abs("src/d"), tree.abs("src/withPipe"), missing});
    QFile::remove(missing);
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(dest));
    w->EltsSelCopy();
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[0].startFolder, tree.abs("src"));
    EXPECT_EQ(responder.shown[1].message, L::Txt_CertainsEltSelPb());
    EXPECT_EQ(beeps(), 1);
    QFile kept(dest + "/a.txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    EXPECT_TRUE(QFile::exists(dest + "/d/x.txt"));
    EXPECT_FALSE(QFileInfo::exists(dest + "/withPipe"));
    EXPECT_EQ(list->RowCount(), 4);

    // A folder into itself is refused; a clean copy plays Bop.
    responder.shown.clear();
    select({1});
    responder.PushItem(FileItem::FromPath(tree.abs("src/d")));
    w->EltsSelCopy();
    EXPECT_FALSE(QFileInfo::exists(tree.abs("src/d/d")));
    EXPECT_EQ(beeps(), 2);
    SoundClip::ClearPlayLog();
    responder.shown.clear();
    responder.PushItem(FileItem::FromPath(tree.dir("dest2")));
    w->EltsSelCopy();
    EXPECT_TRUE(QFile::exists(tree.abs("dest2/d/x.txt")));
    EXPECT_EQ(SoundClip::PlayLog(), QStringList({"Bop.wav"}));
    EXPECT_EQ(responder.shown.size(), 1);

    // A cancelled chooser copies nothing and plays nothing.
    SoundClip::ClearPlayLog();
    w->EltsSelCopy();
    EXPECT_TRUE(SoundClip::PlayLog().isEmpty());
}

// The folder chosen is swapped for a link to another folder once the first
// row is copied: the next rows go to the folder chosen, never through the link.
TEST_F(ItemOps, ACopysDestinationSwappedForALinkBetweenRowsSendsNothingThere) {
    const QString a = tree.file("src/a.txt", "a");
    const QString b = tree.file("src/b.txt", "b");
    const QString dest = tree.dir("dest");
    const QString outside = tree.dir("outside");
    drop({a, b});
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(dest));
    bool swapped = false;
    platform::SetYieldProbeForTests([&] {
        if (swapped || !QFile::exists(dest + "/a.txt")) return;
        swapped = QDir().rename(dest, tree.abs("dest-moved")) && QFile::link(outside, dest);
    });
    w->EltsSelCopy();
    platform::SetYieldProbeForTests({});
    ASSERT_TRUE(swapped);
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(FileContent(tree.abs("dest-moved/a.txt")), "a");
    EXPECT_EQ(FileContent(tree.abs("dest-moved/b.txt")), "b");
    EXPECT_EQ(SoundClip::PlayLog(), QStringList({"Bop.wav"}));
}

// A disk with too little room: the rows that do not fit fail alone, and
// nothing of them is left there, not even under a hidden name.
TEST_F(ItemOps, ACopyOntoAFullDiskLeavesNothingOfWhatDidNotFit) {
    const QString dest = tree.dir("dest");
    testsupport::FullDisk disk(dest, tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no small file system can be mounted here";
    const QByteArray big(1 << 20, 'b');
    tree.file("src/d/a.txt", "a");
    tree.file("src/d/z.bin", big);
    drop({tree.file("src/big.bin", big), tree.abs("src/d"), tree.file("src/small.txt", "s")});
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(dest));
    w->EltsSelCopy();
    EXPECT_EQ(messages().last(), L::Txt_CertainsEltSelPb());
    EXPECT_EQ(beeps(), 1);
    EXPECT_TRUE(SoundClip::PlayLog().isEmpty());
    const QStringList left =
        QDir(dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(left.join(u' ').toStdString(), "small.txt");
    EXPECT_EQ(FileContent(dest + "/small.txt"), "s");
}

TEST_F(ItemOps, ALongCopyKeepsTimersRunningUnderTheBusyPointer) {
    const QString big = tree.file("big.bin", QByteArray(64 << 20, 'b'));
    drop({big});
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(tree.dir("to")));
    QList<PointerShape::Shape> seen;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { seen << PointerShape::Application(); });
    timer.start(1);
    w->EltsSelCopy();
    timer.stop();
    EXPECT_EQ(QFileInfo(tree.abs("to/big.bin")).size(), qint64(64) << 20);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), PointerShape::Shape::Busy);
    EXPECT_EQ(PointerShape::Application(), PointerShape::Shape::Standard);
}

// A program ended during a copy (the session's end, a kill) leaves what
// stands at the copy's names at that moment: never a part of a file or of a
// folder there, which would pass for a whole copy.
TEST_F(ItemOps, ACopyUnderWayShowsNothingPartUnderTheCopysName) {
    const QByteArray bytes(48 << 20, 'b');
    const QString big = tree.file("src/big.bin", bytes);
    tree.file("src/d/a.txt", "a");
    tree.file("src/d/z.bin", bytes);
    drop({big, tree.abs("src/d")});
    list->SelectAll();
    const QString to = tree.dir("to");
    responder.PushItem(FileItem::FromPath(to));
    QStringList partial;
    int looks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++looks;
        const QFileInfo file(to + "/big.bin");
        if (file.exists() && file.size() != bytes.size())
            partial << "big.bin " + QString::number(file.size());
        const QFileInfo last(to + "/d/z.bin");
        if (QFileInfo::exists(to + "/d") && last.size() != bytes.size())
            partial << "d/z.bin " + QString::number(last.size());
    });
    timer.start(1);
    w->EltsSelCopy();
    timer.stop();
    EXPECT_GT(looks, 2);
    EXPECT_EQ(partial.join(", ").toStdString(), "");
    EXPECT_EQ(FileContent(to + "/big.bin"), bytes);
    EXPECT_EQ(FileContent(to + "/d/a.txt"), "a");
    EXPECT_EQ(FileContent(to + "/d/z.bin"), bytes);
    EXPECT_EQ(QFileInfo(to + "/d").lastModified(), QFileInfo(tree.abs("src/d")).lastModified());
    // Nothing but the copies is left beside them.
    EXPECT_EQ(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"big.bin", "d"}));
    EXPECT_EQ(SoundClip::PlayLog(), QStringList({"Bop.wav"}));
}

// A memory card or USB stick (exFAT) holds no special rights: a folder shared
// with a group (setgid) or a program that runs as its owner (setuid) is
// copied there with its plain rights.
TEST_F(ItemOps, ACopyOntoADiskWithoutSpecialRightsKeepsThePlainOnes) {
    const QString stick = tree.dir("stick");
    testsupport::RightlessDisk disk(stick, tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no exFAT file system can be mounted here";
    const QString shared = tree.file("src/shared/notes.txt", "notes");
    const QString tool = tree.file("src/tool", "#!/bin/sh\n");
    ASSERT_EQ(::chmod(QFile::encodeName(tree.abs("src/shared")).constData(), 02775), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(tool).constData(), 04755), 0);
    drop({tree.abs("src/shared"), tool});
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(stick));
    w->EltsSelCopy();
    EXPECT_EQ(FileContent(stick + "/shared/notes.txt"), "notes");
    EXPECT_EQ(FileContent(stick + "/tool"), "#!/bin/sh\n");
    EXPECT_EQ(SoundClip::PlayLog(), QStringList({"Bop.wav"}));
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(responder.shown.size(), 1);
}

// An item opened with the program (a second launch) while a command goes
// through the selected rows: its adding run, whose rows and final sort move
// the rows about, waits for the command's end.
TEST_F(ItemOps, AnItemOpenedDuringACommandOnTheRowsWaitsForItsEnd) {
    const int n = 6000;
    QStringList files;
    for (int i = 0; i < n; ++i)
        files << tree.file(QString("c%1.txt").arg(i, 5, 10, QChar('0')), QByteArray(4096, 'x'));
    drop(files);
    // Sorted by path: the opened item's row comes before them.
    list->SetSortingColumn(FileListRow::ColPath);
    list->Sort();
    list->SelectAll();
    const QString to = tree.dir("to");
    responder.PushItem(FileItem::FromPath(to));
    const QString opened = tree.file("a.txt");
    QTimer::singleShot(20, [&] { app.Event_DocumentOpened(FileItem::FromPath(opened)); });
    QStringList rowsMoved;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (rowsMoved.isEmpty() && list->CellTextAt(0, FileListRow::ColPath) == opened)
            rowsMoved << QString::number(QDir(to).entryList(QDir::Files).size()) + " files copied";
    });
    probe.start(1);
    w->EltsSelCopy();
    probe.stop();
    EXPECT_EQ(rowsMoved.join("").toStdString(), "");
    EXPECT_EQ(QDir(to).entryList(QDir::Files).size(), n);
    EXPECT_EQ(SoundClip::PlayLog(), QStringList({"Bop.wav"}));
    EXPECT_EQ(beeps(), 0);
    // The item's run came after, its row in place.
    ASSERT_TRUE(PumpUntil([&] { return idle() && list->RowCount() == n + 1; }, 20000));
    EXPECT_EQ(list->CellTextAt(0, FileListRow::ColPath), opened);
}

// ---------------------------------------------------------------------------
// The commands on a chosen item.

TEST_F(ItemOps, CopyAndDeleteAChosenItem) {
    app.Event_MenuBarSelected(); // idle: the copy and delete items are usable
    const QString a = tree.file("src/a.txt", "new");
    const QString dest = tree.dir("dest");
    responder.PushItem(FileItem::FromPath(a));
    responder.PushItem(FileItem::FromPath(dest));
    EXPECT_TRUE(app._FichierCopiFile_Action());
    EXPECT_TRUE(QFile::exists(dest + "/a.txt"));
    EXPECT_EQ(SoundClip::PlayLog(), QStringList({"Bop.wav"}));
    EXPECT_EQ(app.DerEltSelect, FileItem::FromPath(a));
    EXPECT_EQ(responder.shown[1].title, L::Txt_ChoisirDossDest());

    // Again: the copy never replaces; a beep and nothing else.
    tree.file("dest/a.txt", "old");
    responder.PushItem(FileItem::FromPath(a));
    responder.PushItem(FileItem::FromPath(dest));
    EXPECT_TRUE(app._FichierCopiFile_Action());
    QFile kept(dest + "/a.txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    EXPECT_EQ(beeps(), 1);

    // A cancelled chooser: nothing, the last item kept.
    const int shown0 = int(responder.shown.size());
    EXPECT_TRUE(app._FichierEffDoss_Action());
    EXPECT_EQ(responder.shown.size(), shown0 + 1);
    EXPECT_EQ(app.DerEltSelect, FileItem::FromPath(a));

    // Delete a folder: a beep before the box, whose explanation is the path
    // with its final "/"; a folder holding a locked item is partly removed.
    const QString d = tree.file("gone/free.txt");
    const QString locked = tree.file("gone/in/locked.txt");
    ::chmod(QFile::encodeName(locked).constData(), 0444);
    responder.PushItem(FileItem::FromPath(tree.abs("gone")));
    responder.PushButton(AlertDialog::Button::Action);
    SoundClip::ClearPlayLog();
    const int b0 = beeps();
    EXPECT_TRUE(app._FichierEffDoss_Action());
    EXPECT_EQ(responder.shown.last().message, L::Txt_SurEffElt());
    EXPECT_EQ(responder.shown.last().explanation, tree.abs("gone") + "/");
    EXPECT_FALSE(QFile::exists(d));
    EXPECT_TRUE(QFile::exists(locked));
    EXPECT_EQ(beeps() - b0, 2);
    EXPECT_TRUE(SoundClip::PlayLog().isEmpty());

    // Declined: nothing goes, no sound; the item is remembered.
    responder.PushItem(FileItem::FromPath(dest + "/a.txt"));
    responder.PushButton(AlertDialog::Button::Cancel);
    EXPECT_TRUE(app._FichierEffFich_Action());
    EXPECT_TRUE(QFile::exists(dest + "/a.txt"));
    EXPECT_EQ(app.DerEltSelect, FileItem::FromPath(dest + "/a.txt"));
    responder.PushItem(FileItem::FromPath(dest + "/a.txt"));
    responder.PushButton(AlertDialog::Button::Action);
    EXPECT_TRUE(app._FichierEffFich_Action());
    EXPECT_FALSE(QFile::exists(dest + "/a.txt"));
    EXPECT_EQ(SoundClip::PlayLog(), QStringList({"Whit.wav"}));
}

// ---------------------------------------------------------------------------
// The other platform's commands.

TEST_F(ItemOps, OtherPlatformStepsAnswerWithPlainBoxes) {
    const QString a = tree.file("a.txt");
    drop({a});
    EXPECT_TRUE(app.SwitchVisible(FileItem::FromPath(a), true));
    EXPECT_TRUE(app.ScptDiagEltInvis(FileItem(), "t", "True").IsNull());
    list->SelectAll();
    responder.PushItem(FileItem::FromPath(tree.dir("to")));
    w->EltsSelAlias(true);
    ASSERT_EQ(responder.shown.size(), 5);
    EXPECT_EQ(responder.shown[0].message,
              "Error ! Please contact the authors. SwitchVisible should only be allowed on Mac.");
    EXPECT_EQ(responder.shown[1].message,
              "Error ! Please contact the authors. SelectEltInvisible should only be allowed on Mac.");
    EXPECT_EQ(responder.shown[3].kind, "PlainAlert");
    EXPECT_EQ(responder.shown[3].message,
              "Error ! Please contact the authors. MakeAlias should only be allowed on Mac.");
    EXPECT_EQ(responder.shown[4].message, L::Txt_CertainsEltSelPb());
    EXPECT_FALSE(QFileInfo::exists(tree.abs("to/a.txt")));

    // Symbolic links: made where the name is free.
    responder.shown.clear();
    responder.PushItem(FileItem::FromPath(tree.abs("to")));
    SoundClip::ClearPlayLog();
    w->EltsSelAlias(false);
    EXPECT_EQ(QFileInfo(tree.abs("to/a.txt")).symLinkTarget(), a);
    EXPECT_EQ(SoundClip::PlayLog(), QStringList({"Bop.wav"}));

    // Every disabled command reports itself handled and does nothing.
    responder.shown.clear();
    // Called through lambdas: GCC's alignment sanitizer misreads a call
    // through a pointer to a virtual member taken from a list.
    App& application = app;
    const std::function<bool()> handlers[] = {[&] { return application._FichierAliasFich_Action(); },
                                              [&] { return application._FichierAliasDoss_Action(); },
                                              [&] { return application._FichierS_LinkFich_Action(); },
                                              [&] { return application._FichierS_LinkDoss_Action(); },
                                              [&] { return application._FichierVisiblFile_Action(); },
                                              [&] { return application._FichierVisiblDoss_Action(); },
                                              [&] { return application._FichierInvVisSelElts_Action(); }};
    for (const auto& handler : handlers)
        EXPECT_TRUE(handler());
    EXPECT_TRUE(responder.shown.isEmpty());
}

// A long report scrolls with its buttons on the screen.
TEST(LongReport, ScrollsWithItsButtonsOnScreen) {
    QStringList lines{"Terminé, rapport :"};
    for (int i = 0; i < 600; ++i)
        lines << QString::fromUtf8(" #? fichier-%1-cs.txt").arg(i);
    AlertDialog box;
    box.Message = lines.join('\n');
    box.ActionCaption = "Reset Liste";
    box.CancelCaption = "Ok";
    bool checked = false;
    QTimer::singleShot(200, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_NE(shown, nullptr);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE(shown->height(), screen.height());
        EXPECT_NE(shown->findChild<QScrollArea*>("rb_msgbox_scroll"), nullptr);
        for (QPushButton* b : shown->findChildren<QPushButton*>()) {
            const QRect r(b->mapTo(shown, QPoint(0, 0)), b->size());
            EXPECT_TRUE(shown->rect().contains(r)) << b->text().toStdString();
            if (b->text() == "Ok") b->click();
        }
        checked = true;
    });
    EXPECT_EQ(box.ShowModal(), AlertDialog::Button::Cancel);
    EXPECT_TRUE(checked);
}

} // namespace
