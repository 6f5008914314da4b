/*
 * Small text and number rules that need no window, used by the item commands and the main window.
 * Mark gives one right's lock mark; Rights and PermsText build on it, and RepairedMarks uses it to
 * put a row's marks right. ChecksumFileName, ChecksumHeader and ChecksumContent all derive from
 * one base. JudgeChecksumFile compares a file's text with ChecksumContent after LfLineEnds has
 * made its line ends alike. Report joins the entries those checks produce.
 */
#include "itemops/ItemRules.h"

#include "engine/FileListRow.h"
#include "engine/NameRules.h"
#include "platform/text/NameBytes.h"
#include "platform/text/NumberFormatPattern.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace itemrules {

namespace {
// SizeLine splits the key's text at this mark, so each mark becomes a gap between two pieces.
const QString kPlaceholder = QStringLiteral("¿%");
const QString kHeaderWord = QStringLiteral("SHA-256_Checksum ");
const QString kSuffix = QStringLiteral("-cs.txt");
// Only uppercase digits are listed, but IsChecksumText looks them up ignoring case, so lowercase
// hex passes too.
const QString kHexDigits = QStringLiteral("0123456789ABCDEF");

// Only the three lowest bits count, read as read, write and execute; for example, bits 5 give the
// locked, unlocked and locked marks.
QString Rights(int bits) {
    return Mark(bits & 4) + Mark(bits & 2) + Mark(bits & 1);
}
} // namespace

QString Mark(bool on) {
    return on ? rowmark::Locked : rowmark::Unlocked;
}

// Rights masks the low three bits, so the shifts pick out each group: mode 0754 gives owner 7,
// group 5 and others 4.
QString PermsText(const QString& owner, const QString& group, int mode, const QString& everyone) {
    const QString sep = QStringLiteral(" - ");
    return owner + u' ' + Rights(mode >> 6) + sep + group + u' ' + Rights(mode >> 3) + sep + everyone + u' ' +
           Rights(mode);
}

// trimmed drops any blank that the pattern leaves at either end.
QString GroupedNumber(int64_t n) {
    return platform::NumberFormatPattern::Format(qint64(n),
                                                 QStringLiteral("-###\\ ###\\ ###\\ ###\\ ###\\ ##0"))
        .trimmed();
}

QString SizeLine(const QString& keyText, int64_t length) {
    const QStringList pieces = keyText.split(kPlaceholder);
    // Rounded to the nearest whole Ko, halves away from zero: 1536 bytes give 2 and 511 give 0.
    const int64_t ko = int64_t(std::llround(double(length) / 1024.0));
    // value() returns an empty piece for a missing index, so a key with fewer than two marks still
    // gets both numbers, added after the text.
    QString text = pieces.value(0) + GroupedNumber(ko);
    text += pieces.value(1) + GroupedNumber(length);
    return text + pieces.value(2);
}

QString LfLineEnds(const QString& text) {
    QString t = text;
    // CR LF is replaced before lone CR; in the other order each CR LF would become two line ends.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

QString FirstLine(const QString& text) {
    const QString t = LfLineEnds(text);
    // indexOf gives -1 when there is no LF, and left(-1) returns the whole text.
    return t.left(t.indexOf(u'\n'));
}

bool IsChecksumText(const QString& text) {
    // The length is checked first, so a text of the wrong size is never scanned.
    if (text.size() != 64) return false;
    for (QChar c : text) {
        if (!kHexDigits.contains(c, Qt::CaseInsensitive)) return false;
    }
    return true;
}

ClipboardMatch CompareClipboard(bool hasText, const QString& clipboard, const QString& checksum) {
    // Without a clipboard text shaped like a checksum, the result is None and no comparison is
    // made.
    if (!hasText || !IsChecksumText(clipboard)) return ClipboardMatch::None;
    return clipboard.compare(checksum, Qt::CaseInsensitive) == 0 ? ClipboardMatch::Same
                                                                 : ClipboardMatch::Other;
}

QString ChecksumFileName(const QString& base) {
    return base + kSuffix;
}

QString ChecksumHeader(const QString& base) {
    return kHeaderWord + base;
}

QString ChecksumContent(const QString& base, const QString& checksum) {
    return ChecksumHeader(base) + QStringLiteral("\n\n") + checksum;
}

bool BaseAccepted(const QString& base) {
    // NameBytes::Bytes can return nothing for a name that has no byte form; that counts as
    // refused. The 255-byte limit covers the whole file name, suffix included.
    if (base.isEmpty() || base == engine::kNoValue) return false;
    for (QChar c : {QChar(u'/'), QChar(u'\0'), QChar(u'\r'), QChar(u'\n')}) {
        if (base.contains(c)) return false;
    }
    const std::optional<QByteArray> bytes = platform::NameBytes::Bytes(ChecksumFileName(base));
    return bytes && bytes->size() <= 255;
}

ChecksumVerdict JudgeChecksumFile(const QString& text, const QString& base, const QString& checksum) {
    const QString t = LfLineEnds(text);
    // The header is compared ignoring case, but the rest must match exactly: a checksum stored in
    // the other letter case is judged Stale and gets rewritten.
    if (FirstLine(t).compare(ChecksumHeader(base), Qt::CaseInsensitive) != 0) return ChecksumVerdict::Foreign;
    return t == ChecksumContent(base, checksum) ? ChecksumVerdict::Same : ChecksumVerdict::Stale;
}

QString OnlyOnMacText(const QString& step) {
    return QStringLiteral("Error ! Please contact the authors. ") + step +
           QStringLiteral(" should only be allowed on Mac.");
}

QString Report(const QString& firstLine, const std::vector<QString>& entries, const QString& nothingDone) {
    QString text = firstLine;
    for (const QString& e : entries)
        text += u'\n' + e;
    // A report with no entries still has two lines: the first line, then the Nothing code followed
    // by nothingDone.
    if (entries.empty()) text += u'\n' + code::Nothing + nothingDone;
    return text;
}

// Walks the removed positions from the last one back. The first sets n, and each further one
// lowers n by one, since the rows above it moved up. For example, removed {2, 5, 7} with 6 rows
// left gives 7, 6, 5, then min(5, 5) = 5. An empty list, or a list left with no rows, gives -1.
int32_t RowToSelectAfterRemoval(const std::vector<int32_t>& removedAscending, int32_t rowCount) {
    int32_t n = -1;
    for (auto it = removedAscending.rbegin(); it != removedAscending.rend(); ++it)
        n = n == -1 ? *it : n - 1;
    return std::min(n, rowCount - 1);
}

QString RepairedMarks(const QString& cell2, bool locked, bool invisible) {
    QString lock = cell2.left(1);
    QString rest = cell2.mid(1);
    // A lock mark that is neither Mark(true) nor Mark(false) is kept as it is.
    if ((lock == Mark(true) && !locked) || (lock == Mark(false) && locked)) lock = Mark(locked);
    const bool marked = rest.startsWith(rowmark::Invisible);
    // An invisible item whose cell already starts with the mark keeps the rest of the cell
    // unchanged; a visible one loses everything after the lock mark.
    if (invisible && !marked) rest = rowmark::Invisible;
    if (!invisible && !rest.isEmpty()) rest.clear();
    return lock + rest;
}

} // namespace itemrules
