#pragma once
#include "platform/controls/AlertDialog.h"
#include "platform/files/FileItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Answers the modal dialogs in place of the user, for tests: while one is
// installed (the latest made), no dialog is shown. Each dialog is recorded as
// it would have been shown, then answered from the queue, or by the default
// answer once the queue is empty.
class DialogResponder {
public:
    struct Shown {
        QString kind; // "AlertDialog", "PlainAlert", "FileChooser" or "FolderChooser"
        QString title;
        QString message; // the plain box's text too
        QString explanation;
        AlertDialog::Icon icon = AlertDialog::Icon::None;
        QStringList buttons; // visible captions: action, then cancel and alternate when shown
        QString prompt;
        QString startFolder; // native path, empty for none
        QString filter;
    };
    struct Answer {
        AlertDialog::Button button = AlertDialog::Button::Action;
        FileItem item; // none: the chooser is cancelled
    };

    DialogResponder();
    ~DialogResponder();
    DialogResponder(const DialogResponder&) = delete;
    DialogResponder& operator=(const DialogResponder&) = delete;

    static DialogResponder* Active();

    void Push(const Answer& a) { answers_.append(a); }
    void PushButton(AlertDialog::Button b) { Push({b, FileItem()}); }
    void PushItem(const FileItem& item) { Push({AlertDialog::Button::None, item}); }
    Answer DefaultAnswer;

    // Runs while the dialog is "up", before it is answered.
    std::function<void(const Shown&)> WhileShown;

    QList<Shown> shown;

    // Used by the dialogs.
    Answer Respond(const Shown& s);

private:
    QList<Answer> answers_;
    DialogResponder* previous_;
};

} // namespace platform
