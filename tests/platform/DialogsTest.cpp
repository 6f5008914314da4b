#include "platform/application/ToolkitApplication.h"
#include "platform/controls/AlertDialog.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/FileChooser.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using Button = AlertDialog::Button;

namespace {
AlertDialog Box(const QString& cancel, const QString& alternate) {
    AlertDialog d;
    d.Message = "Remplacer ?";
    d.Explanation = "Le fichier existe.\r \rIl sera remplacé.";
    d.IconKind = AlertDialog::Icon::Stop;
    d.ActionCaption = "Oui & non";
    d.CancelCaption = cancel;
    d.AlternateCaption = alternate;
    return d;
}

// Runs action on the next modal dialog once it is up.
template <class D> void WhenModal(std::function<void(D*)> action) {
    QTimer::singleShot(20, [action] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget()))
            action(d);
        else
            WhenModal<D>(action);
    });
}
} // namespace

TEST(DialogResponder, RecordsWhatWouldBeShownAndAnswersInTurn) {
    DialogResponder r;
    bool upWhileAnswering = false;
    r.WhileShown = [&](const DialogResponder::Shown& s) { upWhileAnswering = s.kind == "AlertDialog"; };
    r.PushButton(Button::Alternate);
    r.PushButton(Button::Cancel); // for a box without a cancel button
    r.DefaultAnswer.button = Button::Cancel;

    EXPECT_EQ(Box("Non", "Plus tard").ShowModal(), Button::Alternate);
    EXPECT_TRUE(upWhileAnswering);
    EXPECT_EQ(Box("", "").ShowModal(), Button::None);      // a hidden button cannot be pressed
    EXPECT_EQ(Box("Non", "").ShowModal(), Button::Cancel); // the default answer
    PlainAlert::Show("Error ! Please contact the authors.");

    ASSERT_EQ(r.shown.size(), 4);
    const auto& first = r.shown[0];
    EXPECT_EQ(first.kind, "AlertDialog");
    EXPECT_EQ(first.message, "Remplacer ?");
    EXPECT_EQ(first.explanation, "Le fichier existe.\r \rIl sera remplacé."); // as given
    EXPECT_EQ(first.icon, AlertDialog::Icon::Stop);
    EXPECT_EQ(first.buttons, QStringList({"Oui & non", "Non", "Plus tard"}));
    EXPECT_EQ(r.shown[1].buttons, QStringList({"Oui & non"}));
    EXPECT_EQ(r.shown[3].kind, "PlainAlert");
    EXPECT_EQ(r.shown[3].message, "Error ! Please contact the authors.");

    {
        DialogResponder inner; // the latest installed answers; the outer one comes back after
        PlainAlert::Show("x");
        EXPECT_EQ(inner.shown.size(), 1);
    }
    EXPECT_EQ(DialogResponder::Active(), &r);
}

TEST(DialogResponder, ChoosersRecordTitleStartFolderAndFilterAndReturnTheAnswer) {
    testsupport::TempTree t;
    const QString file = t.file("docs/a.txt");
    DialogResponder r;
    r.PushItem(FileItem::FromPath(file));

    FileChooser fc;
    fc.Title = "Sélectionnez un fichier";
    fc.StartFolder = FileItem::FromPath(t.abs("docs"));
    fc.Filter = "*";
    EXPECT_EQ(fc.ShowModal().NativePath(), file);

    FolderChooser dc;
    dc.Title = "Choisir un dossier";
    EXPECT_TRUE(dc.ShowModal().IsNull()); // the default answer cancels

    ASSERT_EQ(r.shown.size(), 2);
    EXPECT_EQ(r.shown[0].kind, "FileChooser");
    EXPECT_EQ(r.shown[0].title, "Sélectionnez un fichier");
    EXPECT_EQ(r.shown[0].startFolder, t.abs("docs"));
    EXPECT_EQ(r.shown[0].filter, "*");
    EXPECT_EQ(r.shown[1].kind, "FolderChooser");
    EXPECT_EQ(r.shown[1].startFolder, "");
}

TEST(AlertDialog, RealBoxReturnsTheButtonPressedOrNone) {
    ASSERT_EQ(DialogResponder::Active(), nullptr);
    struct Case {
        QString press; // caption to click; empty: close the box
        Button expected;
    };
    const Case cases[] = {{"Oui && non", Button::Action},
                          {"Non", Button::Cancel},
                          {"Plus tard", Button::Alternate},
                          {"", Button::None}};
    for (const Case& c : cases) {
        WhenModal<QMessageBox>([c](QMessageBox* m) {
            EXPECT_EQ(m->text(), "Remplacer ?");
            EXPECT_EQ(m->informativeText(),
                      "Le fichier existe.\n \nIl sera remplacé."); // CR shows as a line end
            EXPECT_EQ(m->icon(), QMessageBox::Critical);
            if (c.press.isEmpty()) {
                m->done(-1);
                return;
            }
            for (QAbstractButton* b : m->buttons())
                if (b->text() == c.press) b->click();
        });
        EXPECT_EQ(Box("Non", "Plus tard").ShowModal(), c.expected) << c.press.toStdString();
    }
}

namespace {
// The box is within the screen, and so is each of its buttons.
void ExpectOnScreen(QMessageBox* shown) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(shown->height(), screen.height());
    EXPECT_LE(shown->width(), screen.width());
    for (QAbstractButton* b : shown->buttons()) {
        const QRect r(b->mapTo(shown, QPoint(0, 0)), b->size());
        EXPECT_TRUE(shown->rect().contains(r)) << b->text().toStdString();
        EXPECT_TRUE(b->isVisible());
    }
}
} // namespace

// However long the message or its explanation, and even a line that cannot
// be wrapped, the box fits on the screen with its buttons.
TEST(AlertDialog, LongTextsScrollAndTheButtonsStayOnTheScreen) {
    ASSERT_EQ(DialogResponder::Active(), nullptr);
    QStringList many;
    for (int i = 0; i < 600; ++i)
        many << QString("\u2022 note %1 of a long release history").arg(i);
    const QString lines = many.join('\n');
    const QString unbroken(60000, QChar('n'));
    struct Case {
        const char* what;
        QString message, explanation;
    };
    const Case cases[] = {
        {"long explanation", "Une nouvelle mise à jour est disponible.", lines},
        {"both long", lines, lines},
        {"unbroken line", "Une nouvelle mise à jour est disponible.", "v.9.0\n" + unbroken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlertDialog box;
        box.Message = c.message;
        box.Explanation = c.explanation;
        box.ActionCaption = "Site Web";
        box.CancelCaption = "Fermer";
        bool checked = false;
        WhenModal<QMessageBox>([&](QMessageBox* shown) {
            ExpectOnScreen(shown);
            checked = true;
            for (QAbstractButton* b : shown->buttons())
                if (b->text() == "Fermer") b->click();
        });
        EXPECT_EQ(box.ShowModal(), Button::Cancel);
        EXPECT_TRUE(checked);
    }
    // The plain box of a report.
    bool checked = false;
    WhenModal<QMessageBox>([&](QMessageBox* shown) {
        ExpectOnScreen(shown);
        checked = true;
        shown->buttons().first()->click();
    });
    PlainAlert::Show(lines);
    EXPECT_TRUE(checked);
}

TEST(FileChooser, RealDialogOpensOnTheStartFolderAndGivesTheChosenFile) {
    testsupport::TempTree t;
    const QString file = t.file("start/b.txt");
    FileChooser fc;
    fc.Title = "Choisir";
    fc.StartFolder = FileItem::FromPath(t.abs("start"));
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Choisir");
        EXPECT_EQ(d->directory().absolutePath(), t.abs("start"));
        // Typed as the user does, in the dialog's name field.
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("b.txt");
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_EQ(fc.ShowModal().NativePath(), file);

    FolderChooser dc;
    dc.StartFolder = FileItem::FromPath(t.abs("start"));
    WhenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_TRUE(dc.ShowModal().IsNull());
}

// The dialog shows a byte that is not UTF-8 as U+FFFD: the chosen text is
// found back among the folder's names, and refused when two names show alike.
TEST(FileChooser, ANameThatIsNotUtf8IsFoundBackAndAnAmbiguousOneRefused) {
    testsupport::TempTree t;
    const QByteArray plain = QFile::encodeName(t.dir("c"));
    const QByteArray folder = plain + "/d\xE9";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    for (const QByteArray& p : {folder + "/x\xE9.txt", plain + "/x\xE9.txt", plain + "/x\xEF\xBF\xBD.txt"}) {
        const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const QString shownFolder = t.abs("c") + QStringLiteral("/d\uFFFD");
    EXPECT_EQ(FileItem::FromShownPath(shownFolder + QStringLiteral("/x\uFFFD.txt")).NativePathBytes(),
              folder + "/x\xE9.txt");
    EXPECT_TRUE(FileItem::FromShownPath(shownFolder + QStringLiteral("/y\uFFFD.txt")).IsNull());

    // Beside x\xE9.txt, another file whose name, in UTF-8, is what it shows.
    FileChooser fc;
    fc.StartFolder = FileItem::FromNativePath(plain);
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("x\uFFFD.txt"));
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_TRUE(fc.ShowModal().IsNull());
}

// Qt's own dialogs speak the program's language: the file chooser's labels
// and buttons are French whatever the session's language.
TEST(FileChooser, QtsOwnTextsAreFrench) {
    ASSERT_TRUE(ToolkitApplication::SpeakFrench());
    testsupport::TempTree t;
    t.file("start/a.txt");
    QStringList texts;
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            if (auto* l = d->findChild<QLabel*>(name)) texts << l->text();
        if (auto* box = d->findChild<QDialogButtonBox*>("buttonBox"))
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
        d->reject();
    });
    FileChooser fc;
    fc.StartFolder = FileItem::FromPath(t.abs("start"));
    EXPECT_TRUE(fc.ShowModal().IsNull());
    EXPECT_EQ(texts,
              QStringList({"Voir dans :", "&Nom de fichier :", "Fichiers de type :", "&Ouvrir", "Annuler"}));
}

// In a session whose locale is C, as on many machines, the chooser's details
// (sizes, file types, dates, their headings) are French too.
TEST(FileChooser, ItsDetailsAreFrenchWhateverTheSessionsLocale) {
    ASSERT_TRUE(ToolkitApplication::SpeakFrench());
    testsupport::TempTree t;
    const QDateTime when(QDate(2009, 3, 13), QTime(19, 3, 2));
    t.file("start/grand.txt", QByteArray(3000, 'a'), when);
    t.file("start/petit.txt", QByteArray(10, 'a'), when);
    QStringList headings, rows;
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        d->setViewMode(QFileDialog::Detail);
        auto* view = d->findChild<QTreeView*>("treeView");
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* m = view->model();
        const QModelIndex folder = view->rootIndex();
        // The toolkit reads the folder's details in a thread of its own.
        testsupport::PumpUntil(
            [&] { return m->rowCount(folder) == 2 && !m->index(1, 2, folder).data().toString().isEmpty(); });
        for (int c = 0; c < 4; ++c)
            headings << m->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < m->rowCount(folder); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << m->index(r, c, folder).data().toString();
            rows << cells.join(" | ");
        }
        d->reject();
    });
    FileChooser fc;
    fc.StartFolder = FileItem::FromPath(t.abs("start"));
    EXPECT_TRUE(fc.ShowModal().IsNull());
    EXPECT_EQ(headings.join(" | ").toStdString(), "Nom | Taille | Type | Dernière modification");
    rows.sort();
    EXPECT_EQ(rows.join("\n").toStdString(),
              "grand.txt | 2,93 Kio | document texte brut | 13/03/2009 19:03\n"
              "petit.txt | 10 octets | document texte brut | 13/03/2009 19:03");
}

namespace {
// Takes the desktop's openings of these schemes, so that nothing starts.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    OpenedLinks() {
        for (const char* s : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(s), this, "open");
    }
    ~OpenedLinks() override {
        for (const char* s : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }

private:
    static constexpr const char* kSchemes[] = {"file", "http", "https"};
};
} // namespace

// Texts from elsewhere (a server's reason phrase in a failure report, update
// notes) show as written: markup in them is never followed, and a click on
// any part of the box opens nothing.
TEST(AlertDialog, MarkupInATextShowsAsWrittenAndOpensNothing) {
    ASSERT_EQ(DialogResponder::Active(), nullptr);
    const QString link = "<a href=\"file:///etc/passwd\">Cliquez ici pour la mise à jour</a>";
    struct Case {
        const char* what;
        QString message, explanation;
    };
    const Case cases[] = {
        {"reason phrase", "La vérification est impossible.", "Server Error 404 " + link},
        {"document", "La vérification est impossible.", "<!doctype html>" + link},
        {"message", link, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenedLinks opened;
        AlertDialog box;
        box.Message = c.message;
        box.Explanation = c.explanation;
        box.ActionCaption = "Ok";
        QStringList shown;
        WhenModal<QMessageBox>([&](QMessageBox* m) {
            for (QLabel* l : m->findChildren<QLabel*>()) {
                if (l->text().isEmpty() || !l->isVisible()) continue;
                shown << l->text();
                for (int y = 2; y < l->height(); y += 4)
                    for (int x = 2; x < l->width(); x += 6)
                        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(x, y));
                // What the label shows is its text as written, tags included.
                EXPECT_TRUE(l->textFormat() == Qt::PlainText || !Qt::mightBeRichText(l->text()))
                    << l->text().toStdString();
            }
            m->buttons().first()->click();
        });
        EXPECT_EQ(box.ShowModal(), Button::Action);
        EXPECT_TRUE(opened.urls.isEmpty()) << opened.urls.value(0).toString().toStdString();
        EXPECT_EQ(shown.size(), c.explanation.isEmpty() ? 1 : 2);
    }
}

#include "DialogsTest.moc"
