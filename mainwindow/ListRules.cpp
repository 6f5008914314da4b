#include "mainwindow/ListRules.h"

#include "texts/Localisation.h"

#include <QStringList>

namespace listrules {

namespace {
const QString kFolderMark = QStringLiteral("ƒ");
const QString kAliasMark = QStringLiteral("»");
const QString kParagraph = QStringLiteral("\n \n");
} // namespace

int64_t RowOrder(bool idle, bool ascending, int64_t column, const RowKey& a, const RowKey& b) {
    const int64_t byNumber = a.number > b.number ? 1 : -1;
    if (!idle) return ascending ? byNumber : -byNumber;
    if (column == 0) return byNumber;
    if (column == 5) {
        if (a.seconds != b.seconds) return a.seconds > b.seconds ? 1 : -1;
        return byNumber;
    }
    const int c = QString::compare(a.text, b.text, Qt::CaseInsensitive);
    if (c != 0) return c > 0 ? 1 : -1;
    return byNumber;
}

int16_t ExportMode(bool alt, bool control, bool shift, bool contextual) {
    if (alt) return shift ? 2 : 1;
    if (control) return shift ? 3 : 4;
    return contextual ? 5 : 0;
}

QString ExtensionText(const QString& cell4) {
    if (cell4 == kFolderMark || cell4.startsWith(kAliasMark)) return QString();
    return cell4;
}

QString AddingSummary(bool duplicates, bool aliasesNowhere, bool otherProblems) {
    QStringList parts;
    if (duplicates) parts << Localisation::Txt_CertainsFichEnDouble();
    if (aliasesNowhere) parts << Localisation::Txt_CertainsFichAliasVide();
    if (otherProblems) parts << Localisation::Txt_CertainsFichPasTraites();
    if (parts.isEmpty()) return QString();
    return parts.join(kParagraph) + kParagraph + Localisation::Txt_TipsErrChqElt();
}

} // namespace listrules
