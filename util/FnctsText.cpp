// Text and value helpers of the shared module.
#include "util/Fncts.h"

#include "platform/controls/ClipboardText.h"
#include "platform/runtime/YieldPoint.h"

#include <QStringList>
#include <QtGlobal>
#include <algorithm>

namespace Fncts {

namespace {
// The mark that separates the parts of a text cut by FracTexte.
const QString kPlaceholder = QStringLiteral("\u00BF%");
}

// Parts are counted from 1. For example, "a¿%b¿%c" with n = 2 gives "b". A text without the mark
// is a single part, so n = 1 returns all of it. With n = 0 or n = 4, the inconsistency is reported
// and the result is empty.
QString FracTexte(const QString& texte, int n) {
    const QStringList pieces = texte.split(kPlaceholder);
    if (n >= 1 && n <= pieces.size()) return pieces.at(n - 1);
    ConsistencyMessage(QStringLiteral("Error ! Please contact the authors.\nFracTexte. Partie = ") +
                       QString::number(n) + QStringLiteral("\n \n") + texte);
    return QString();
}

void PressPapTxt(const QString& texte) {
    platform::ClipboardText::SetText(texte);
}

QString TypeCompil() {
    // Fixed at build time, so it never changes during a run.
    static const QString description = [] {
        QString tool;
#if defined(__clang__)
        tool = QStringLiteral("Clang ") + QStringLiteral(__clang_version__);
#elif defined(__GNUC__)
        tool = QStringLiteral("GCC %1.%2.%3").arg(__GNUC__).arg(__GNUC_MINOR__).arg(__GNUC_PATCHLEVEL__);
#else
        tool = QStringLiteral("C++");
#endif
        tool += QStringLiteral(", Qt ") + QStringLiteral(QT_VERSION_STR);
        // The pointer size picks the bit count shown, so the text matches the running build.
        const QString bits = sizeof(void*) == 8 ? QStringLiteral(" 64-bit") : QStringLiteral(" 32-bit");
        return QStringLiteral("Linux") + bits + QStringLiteral(" (") + tool + QStringLiteral(")");
    }();
    return description;
}

// Each flag becomes "True" or "False", joined by the separator. For example, {true, false} with
// lastIndex 1 and ";" gives "True;False". An empty list or a negative index gives an empty text.
QString TransfTabDrapTxt(int lastIndex, const QString& separateur, const QList<bool>& drapeaux) {
    // An index past the array's end is clamped to its last element.
    const int last = std::min(lastIndex, static_cast<int>(drapeaux.size()) - 1);
    if (last < 0) return QString();
    QString texte = drapeaux.at(0) ? QStringLiteral("True") : QStringLiteral("False");
    for (int i = 1; i <= last; ++i) {
        texte += separateur;
        texte += drapeaux.at(i) ? QStringLiteral("True") : QStringLiteral("False");
        platform::YieldPoint();
    }
    return texte;
}

// When count is above 0, exactly count flags come back. A field matching "true" in any case is on.
// Missing fields and any other word, such as "yes", are off. For example, count 3 with
// "true,False" and "," gives {true, false, false}.
QList<bool> TransfTxtTabDrap(int count, const QString& separateur, const QString& texte) {
    QList<bool> drapeaux;
    if (count <= 0) return drapeaux;
    // An empty separator cuts nothing: the whole text is field 1.
    const QStringList fields = separateur.isEmpty() ? QStringList{texte} : texte.split(separateur);
    drapeaux.reserve(count);
    for (int i = 0; i < count; ++i) {
        const bool on =
            i < fields.size() && fields.at(i).compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
        drapeaux.append(on);
        platform::YieldPoint();
    }
    return drapeaux;
}

// A value copy: the caller's changes never reach the date it was given.
platform::DateTimeStamp MemeDate(const platform::DateTimeStamp& date) {
    return date;
}

// Escaping doubles each "&" so it is not read as a menu shortcut mark: "A&B" becomes "A&&B".
// Unescaping turns each "&&" back into one "&".
QString MenuLabEt(const QString& texte, bool echapper) {
    QString r = texte;
    if (echapper) return r.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return r.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Returns the name unchanged; both flags are ignored.
QString Naff(const QString& nom, bool, bool) {
    return nom;
}

QString NrmStgEnc(const QString& texte, quint32) {
    return texte;
}

} // namespace Fncts
