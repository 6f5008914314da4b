// The message box, the choosers and the consistency messages, answered and
// recorded by the platform's scripted responder.
#include "support/TestSupport.h"
#include "util/Fncts.h"

#include "platform/controls/DialogResponder.h"
#include "platform/media/SoundClip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using platform::AlertDialog;
using platform::DialogResponder;
using platform::FileItem;

namespace {

// Restores the module flags a test changes.
class FlagsGuard {
public:
    // The flags are read at construction, so a test that declares this guard first gets
    // Fncts::DrapMenu and Fncts::DrapDiagBox back as they were when it ends, even after an
    // exception escapes the test body.
    FlagsGuard() : menu_(Fncts::DrapMenu), diag_(Fncts::DrapDiagBox) {}
    ~FlagsGuard() {
        Fncts::DrapMenu = menu_;
        Fncts::DrapDiagBox = diag_;
    }

private:
    // The two flags as they stood when the guard was made, written back by the destructor.
    bool menu_, diag_;
};

// Sets a variable for the guard's lifetime. A variable that was set but empty is told apart from
// an unset one by had_, because qgetenv returns an empty array in both cases; the destructor
// either restores the old value or unsets the variable.
class EnvGuard {
public:
    EnvGuard(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~EnvGuard() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the string passed in must outlive the guard; the tests pass
    // literals.
    const char* name_;
    QByteArray old_;
    bool had_;
};

} // namespace

// Each scripted button maps to one return value: Action gives 1, Cancel 2, Alternate 3, and None
// 0. Icon kind 2 is passed throughout.
TEST(FnctsDialogBox, ResultsByButton) {
    const FlagsGuard g;
    const struct {
        AlertDialog::Button answer;
        int result;
    } cases[] = {
        {AlertDialog::Button::Action, 1},
        {AlertDialog::Button::Cancel, 2},
        {AlertDialog::Button::Alternate, 3},
        {AlertDialog::Button::None, 0},
    };
    for (const auto& c : cases) {
        // A fresh responder for each case, so shown holds only the dialog of this one call.
        DialogResponder r;
        r.PushButton(c.answer);
        EXPECT_EQ(Fncts::MyDialogBox("Message", "Explication", "Oui", "Non", "Autre", 2, nullptr), c.result);
        ASSERT_EQ(r.shown.size(), 1);
        EXPECT_EQ(r.shown[0].kind, "AlertDialog");
        EXPECT_EQ(r.shown[0].message, "Message");
        EXPECT_EQ(r.shown[0].explanation, "Explication");
        EXPECT_EQ(r.shown[0].title, "");
        EXPECT_EQ(r.shown[0].buttons, (QStringList{"Oui", "Non", "Autre"}));
    }
}

TEST(FnctsDialogBox, IconsAndEmptyTexts) {
    const FlagsGuard g;
    const struct {
        int kind;
        AlertDialog::Icon icon;
    } icons[] = {
        {0, AlertDialog::Icon::Note}, {1, AlertDialog::Icon::Caution}, {2, AlertDialog::Icon::Question},
        {3, AlertDialog::Icon::Stop}, {4, AlertDialog::Icon::None},    {-1, AlertDialog::Icon::None},
    };
    // Kinds 0 to 3 each pick one icon, while 4 and -1 both give None, so values past either end of
    // that range are checked.
    for (const auto& c : icons) {
        DialogResponder r;
        Fncts::MyDialogBox("m", "", "Ok", "", "", c.kind, nullptr);
        ASSERT_EQ(r.shown.size(), 1);
        EXPECT_EQ(r.shown[0].icon, c.icon) << c.kind;
        // Empty cancel and alternate captions: no such buttons; no explanation.
        EXPECT_EQ(r.shown[0].buttons, QStringList{"Ok"});
        EXPECT_EQ(r.shown[0].explanation, "");
    }

    DialogResponder r;
    // With every text empty, two dialogs are recorded: an alert about the empty action caption,
    // then the box itself.
    Fncts::MyDialogBox("", "", "", "", "", 0, nullptr);
    ASSERT_EQ(r.shown.size(), 2);
    // An empty action caption is reported first, then the box shows all the same.
    EXPECT_EQ(r.shown[0].kind, "PlainAlert");
    EXPECT_EQ(r.shown[0].message, "Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''");
    EXPECT_EQ(r.shown[1].kind, "AlertDialog");
    // An empty message is shown as a single space, and the lone button still gets a caption of its
    // own.
    EXPECT_EQ(r.shown[1].message, " ");
    ASSERT_EQ(r.shown[1].buttons.size(), 1);
    EXPECT_FALSE(r.shown[1].buttons[0].isEmpty());
}

// Run with DrapMenu both set and clear: while the box is up, DrapDiagBox is true and DrapMenu
// false in either case; afterwards DrapMenu is back to its earlier value and DrapDiagBox is false.
TEST(FnctsDialogBox, FlagsWhileUpAndRestoredAfter) {
    const FlagsGuard g;
    for (bool idle : {true, false}) {
        Fncts::DrapMenu = idle;
        DialogResponder r;
        // Both start opposite to the expected values, so the test fails if WhileShown never runs.
        bool diagWhileUp = false, menuWhileUp = true;
        r.WhileShown = [&](const DialogResponder::Shown&) {
            diagWhileUp = Fncts::DrapDiagBox;
            menuWhileUp = Fncts::DrapMenu;
        };
        Fncts::MyDialogBox("m", "", "Ok", "", "", 0, nullptr);
        EXPECT_TRUE(diagWhileUp);
        EXPECT_FALSE(menuWhileUp);
        EXPECT_EQ(Fncts::DrapMenu, idle);
        EXPECT_FALSE(Fncts::DrapDiagBox);
    }
}

TEST(FnctsDialogBox, FlagsRestoredWhenTheDialogFails) {
    const FlagsGuard g;
    Fncts::DrapMenu = true;
    {
        DialogResponder r;
        // The throw leaves MyDialogBox and then MyDialogFolder, and the flags must be restored on
        // that path as well.
        r.WhileShown = [](const DialogResponder::Shown&) { throw std::runtime_error("dialog failed"); };
        EXPECT_THROW(Fncts::MyDialogBox("m", "", "Ok", "", "", 0, nullptr), std::runtime_error);
        EXPECT_TRUE(Fncts::DrapMenu);
        EXPECT_FALSE(Fncts::DrapDiagBox);
        EXPECT_THROW(Fncts::MyDialogFolder(FileItem(), "t", nullptr), std::runtime_error);
        EXPECT_TRUE(Fncts::DrapMenu);
        EXPECT_FALSE(Fncts::DrapDiagBox);
    }
}

TEST(FnctsChoosers, StartFolders) {
    const FlagsGuard g;
    testsupport::TempTree t;
    const QString docs = t.dir("Docs");
    const QString folder = t.dir("some/folder");
    const QString file = t.file("some/file.txt");
    // Pointing the documents folder at Docs makes the no-start-item case land there.
    const EnvGuard env("XDG_DOCUMENTS_DIR", QFile::encodeName(docs));

    const struct {
        FileItem start;
        QString expected;
        const char* why;
    } cases[] = {
        {FileItem(), docs, "no start item: documents"},
        {FileItem::FromPath(folder), folder, "a folder: itself"},
        {FileItem::FromPath(file), t.abs("some"), "a file: its folder"},
        {FileItem::FromPath(t.abs("some/gone.txt")), t.abs("some"), "a missing item: its folder"},
        {FileItem::FromPath("/"), "/", "the root"},
    };
    for (const auto& c : cases) {
        DialogResponder r;
        // Nothing is pushed to the responder, so both choosers return a null item, and each call
        // records one dialog with its start folder.
        EXPECT_TRUE(Fncts::MyDialogLoad(c.start, "Choisir", "*", nullptr).IsNull());
        EXPECT_TRUE(Fncts::MyDialogFolder(c.start, "Choisir", nullptr).IsNull());
        ASSERT_EQ(r.shown.size(), 2);
        EXPECT_EQ(r.shown[0].kind, "FileChooser");
        EXPECT_EQ(r.shown[0].startFolder, c.expected) << c.why;
        EXPECT_EQ(r.shown[0].title, "Choisir");
        EXPECT_EQ(r.shown[0].filter, "*");
        EXPECT_EQ(r.shown[1].kind, "FolderChooser");
        EXPECT_EQ(r.shown[1].startFolder, c.expected) << c.why;
    }
}

TEST(FnctsChoosers, NoDocumentsFolderFallsBackToTheProgramFolder) {
    const FlagsGuard g;
    // The home folder itself as documents folder means there is none.
    const EnvGuard env("XDG_DOCUMENTS_DIR", "$HOME");
    DialogResponder r;
    Fncts::MyDialogFolder(FileItem(), "t", nullptr);
    ASSERT_EQ(r.shown.size(), 1);
    // With no documents folder, the start falls back to the folder of the test program itself.
    EXPECT_EQ(r.shown[0].startFolder, QCoreApplication::applicationDirPath());
}

TEST(FnctsChoosers, ChosenItemAndFlags) {
    const FlagsGuard g;
    testsupport::TempTree t;
    const FileItem chosen = FileItem::FromPath(t.file("x.txt"));
    for (bool idle : {true, false}) {
        Fncts::DrapMenu = idle;
        DialogResponder r;
        r.PushItem(chosen);
        bool diagWhileUp = false, menuWhileUp = true;
        r.WhileShown = [&](const DialogResponder::Shown&) {
            diagWhileUp = Fncts::DrapDiagBox;
            menuWhileUp = Fncts::DrapMenu;
        };
        // The pushed item is what the loader returns.
        EXPECT_EQ(Fncts::MyDialogLoad(FileItem(), "t", "*", nullptr), chosen);
        EXPECT_TRUE(diagWhileUp);
        EXPECT_FALSE(menuWhileUp);
        EXPECT_EQ(Fncts::DrapMenu, idle);
        EXPECT_FALSE(Fncts::DrapDiagBox);
    }
}

TEST(FnctsConsistency, PieceOutOfRangeIsReported) {
    // Each ¿% marker splits the text, and pieces are numbered from 1. Here there are three pieces:
    // "Taille : ", " Ko (" and " octets)".
    const QString text = "Taille : \u00BF% Ko (\u00BF% octets)";
    {
        DialogResponder r;
        EXPECT_EQ(Fncts::FracTexte(text, 1), "Taille : ");
        EXPECT_EQ(Fncts::FracTexte(text, 2), " Ko (");
        EXPECT_EQ(Fncts::FracTexte(text, 3), " octets)");
        EXPECT_EQ(Fncts::FracTexte("sans marque", 1), "sans marque");
        // Two adjacent markers, or a marker at the very end, give an empty piece without any
        // alert. Only a number out of range raises one.
        EXPECT_EQ(Fncts::FracTexte("a\u00BF%\u00BF%b", 2), "");
        EXPECT_EQ(Fncts::FracTexte("fin\u00BF%", 2), "");
        EXPECT_TRUE(r.shown.isEmpty());
    }
    // Numbers above the piece count, zero, and negatives each return "" and show one alert that
    // names the number and quotes the whole text.
    for (int n : {4, 0, -1}) {
        DialogResponder r;
        EXPECT_EQ(Fncts::FracTexte(text, n), "");
        ASSERT_EQ(r.shown.size(), 1);
        EXPECT_EQ(r.shown[0].kind, "PlainAlert");
        EXPECT_EQ(r.shown[0].message, "Error ! Please contact the authors.\nFracTexte. Partie = " +
                                          QString::number(n) + "\n \n" + text);
    }
}

TEST(FnctsTiming, BeepsTenTicksApart) {
    // Silenced beeps are still counted by SystemBeep::Count.
    platform::SoundClip::SetSilent(true);
    const struct {
        int count;
        int beeps;
        int minMs;
    } cases[] = {{-1, 0, 0}, {0, 0, 0}, {1, 1, 0}, {3, 3, 2 * 10 * 1000 / 60 - 20}};
    for (const auto& c : cases) {
        platform::SystemBeep::ResetCount();
        QElapsedTimer t;
        t.start();
        Fncts::BeepNbT(c.count);
        EXPECT_EQ(platform::SystemBeep::Count(), c.beeps) << c.count;
        EXPECT_GE(t.elapsed(), c.minMs) << c.count;
        // Below two beeps there is no gap to wait out, so the call must return quickly; counts of
        // -1 and 0 beep not at all.
        if (c.count < 2) {
            EXPECT_LT(t.elapsed(), 100) << c.count;
        }
    }
}
