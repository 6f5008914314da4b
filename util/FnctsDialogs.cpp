// The program's message box, its choosers, the consistency message and the
// two timing routines.
#include "util/Fncts.h"

#include "platform/controls/AlertDialog.h"
#include "platform/controls/AppWindow.h"
#include "platform/controls/FileChooser.h"
#include "platform/controls/PointerShape.h"
#include "platform/files/SpecialFolders.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/TickCounter.h"
#include "platform/runtime/YieldPoint.h"

namespace Fncts {

namespace {

// Kinds 0 to 3 pick note, caution, question and stop; any other value, such as -1 or 7, gives a
// box with no icon.
platform::AlertDialog::Icon IconOf(int kind) {
    switch (kind) {
    case 0:
        return platform::AlertDialog::Icon::Note;
    case 1:
        return platform::AlertDialog::Icon::Caution;
    case 2:
        return platform::AlertDialog::Icon::Question;
    case 3:
        return platform::AlertDialog::Icon::Stop;
    default:
        return platform::AlertDialog::Icon::None;
    }
}

// While one of the program's dialogs is up: the dialog flag set, the idle flag
// cleared and the arrow pointer forced; all put back however the dialog ends.
class DialogScope {
public:
    // The idle flag is saved before it is cleared, so the destructor puts back whatever it was
    // before the dialog rather than forcing it on.
    DialogScope() : drapMenu_(DrapMenu) {
        DrapDiagBox = true;
        platform::PointerShape::SetApplication(platform::PointerShape::Shape::Arrow);
        DrapMenu = false;
    }
    ~DialogScope() {
        DrapMenu = drapMenu_;
        platform::PointerShape::ResetApplication();
        DrapDiagBox = false;
    }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

private:
    bool drapMenu_;
};

// A null window is allowed: nothing is shown or raised, and the dialog opens on its own.
void BringForward(platform::AppWindow* fenetre) {
    if (!fenetre) return;
    fenetre->Show();
    fenetre->BringToFront();
}

// A folder that is not a package is used as it is; a file or package gives its parent. With no
// item, or no parent, the Documents folder is used, and failing that the program's own folder.
platform::FileItem StartFolder(const platform::FileItem& depart) {
    if (!depart.IsNull()) {
        if (DossPasPack_f(depart)) return depart;
        const platform::FileItem parent = depart.Parent();
        if (!parent.IsNull()) return parent;
    }
    const platform::FileItem documents = platform::SpecialFolders::Documents();
    if (!documents.IsNull()) return documents;
    return RetDossCetApp();
}

} // namespace

void ConsistencyMessage(const QString& texte) {
    platform::PlainAlert::Show(texte);
}

int MyDialogBox(const QString& message, const QString& explication, const QString& btnAct,
                const QString& btnAnnul, const QString& btnAlt, int icone, platform::AppWindow* fenetre) {
    platform::AlertDialog dlg;
    const DialogScope scope;
    dlg.IconKind = IconOf(icone);
    dlg.Title.clear();
    BringForward(fenetre);
    // With no action caption, the consistency box is shown first, and the dialog then still opens
    // with the platform's own action caption.
    if (btnAct.isEmpty())
        ConsistencyMessage(QStringLiteral("Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"));
    else
        dlg.ActionCaption = btnAct;
    dlg.CancelCaption = btnAnnul;
    dlg.AlternateCaption = btnAlt;
    // An empty message becomes a single space, and an empty explanation leaves the dialog's own
    // explanation untouched.
    dlg.Message = message.isEmpty() ? QStringLiteral(" ") : message;
    if (!explication.isEmpty()) dlg.Explanation = explication;
    switch (dlg.ShowModal()) {
    case platform::AlertDialog::Button::Action:
        return 1;
    case platform::AlertDialog::Button::Cancel:
        return 2;
    case platform::AlertDialog::Button::Alternate:
        return 3;
    default:
        return 0;
    }
}

// The second argument is ignored. The wait yields until the tick count passes the start plus the
// ticks given: started at 1000 with 10, it yields until Ticks reaches 1010. Zero or less returns
// at once.
void Pause(int ticks, bool) {
    const std::int64_t debut = detail::Ticks();
    if (ticks <= 0) return;
    while (detail::Ticks() < debut + ticks)
        platform::YieldPoint();
}

// The yield comes after the row, so a row that raises leaves the loop without reaching it.
void ForEachRow(int64_t count, const std::function<void(int64_t)>& row) {
    for (int64_t i = 0; i < count; ++i) {
        row(i);
        platform::YieldPoint();
    }
}

// For 3, it beeps once, then twice pauses 10 ticks and beeps again: three beeps in all, with two
// pauses between them.
void BeepNbT(int nombre) {
    if (nombre <= 0) return;
    platform::SystemBeep::Beep();
    for (int i = 1; i < nombre; ++i) {
        Pause(10, false);
        platform::SystemBeep::Beep();
        platform::YieldPoint();
    }
}

platform::FileItem MyDialogLoad(const platform::FileItem& depart, const QString& titre, const QString& filtre,
                                platform::AppWindow* fenetre) {
    // The scope is made before the chooser shows, so the flags hold for the whole time the chooser
    // is up.
    const DialogScope scope;
    platform::FileChooser chooser;
    chooser.Title = titre;
    chooser.Prompt.clear();
    BringForward(fenetre);
    chooser.StartFolder = StartFolder(depart);
    chooser.Filter = filtre;
    return chooser.ShowModal();
}

platform::FileItem MyDialogFolder(const platform::FileItem& depart, const QString& titre,
                                  platform::AppWindow* fenetre) {
    const DialogScope scope;
    platform::FolderChooser chooser;
    chooser.Title = titre;
    chooser.Prompt.clear();
    BringForward(fenetre);
    chooser.StartFolder = StartFolder(depart);
    return chooser.ShowModal();
}

} // namespace Fncts
