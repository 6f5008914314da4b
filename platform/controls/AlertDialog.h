#pragma once
#include <QString>

namespace platform {

// An application-modal box with a message, an explanation, an icon and up to
// three buttons. Only the action button is visible unless a caption is given
// to the others.
class AlertDialog {
public:
    enum class Icon { None, Note, Caution, Question, Stop };
    enum class Button { None, Action, Cancel, Alternate };

    QString Title;
    QString Message;
    QString Explanation; // none when empty
    Icon IconKind = Icon::Note;
    QString ActionCaption = QStringLiteral("OK");
    QString CancelCaption;    // empty: no cancel button
    QString AlternateCaption; // empty: no alternate button

    // Shows the box and waits; the button pressed, or None when it was
    // dismissed otherwise.
    Button ShowModal();
};

// An application-modal one-button box with a text.
class PlainAlert {
public:
    static void Show(const QString& text);
};

} // namespace platform
