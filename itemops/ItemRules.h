#pragma once
// The item operations' rules that need no window: the permissions and size
// texts, the clipboard checksum, the checksum files and their report, and the
// row left selected after a removal.
#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

namespace itemrules {

// "☑" for a granted right, "☐" for one that is not.
QString Mark(bool on);

// Owner, owner's marks, " - ", group, group's marks, " - ", everyone's word,
// others' marks; each group read, write, execute. mode: the permission bits.
QString PermsText(const QString& owner, const QString& group, int mode, const QString& everyone);

// A whole number in groups of three digits separated by one blank.
QString GroupedNumber(int64_t n);
// The size line: the key's text with its two "¿%" marks filled with the size
// in Ko (1,024 bytes, rounded to the nearest) and in bytes.
QString SizeLine(const QString& keyText, int64_t length);

// The first line of a text, any line end (CR LF, CR, LF) ending it.
QString FirstLine(const QString& text);
// Every CR LF and lone CR turned into LF.
QString LfLineEnds(const QString& text);

// Exactly 64 hexadecimal digits, either case.
bool IsChecksumText(const QString& text);
enum class ClipboardMatch { Same, Other, None };
// The clipboard's text against a file's checksum, ignoring case.
ClipboardMatch CompareClipboard(bool hasText, const QString& clipboard, const QString& checksum);

// Checksum files.
QString ChecksumFileName(const QString& base);
QString ChecksumHeader(const QString& base);
QString ChecksumContent(const QString& base, const QString& checksum);
// A base that can name a checksum file: not empty, not the no-value mark,
// without "/", NUL, CR or LF, and whose file name fits in 255 bytes.
bool BaseAccepted(const QString& base);
enum class ChecksumVerdict { Foreign, Same, Stale };
// A checksum file's text judged for a row: Foreign when its whole first line
// is not the row's header (case ignored), Same when the text, line ends read
// as LF, is the expected content exactly, else Stale.
ChecksumVerdict JudgeChecksumFile(const QString& text, const QString& base, const QString& checksum);

// The plain alert of a step that exists only on the other platform.
QString OnlyOnMacText(const QString& step);

// The report's codes.
namespace code {
inline const QString Missing = QStringLiteral(" #? ");
inline const QString Unreadable = QStringLiteral(" #※ ");
inline const QString FileUnreadable = QStringLiteral(" #r ");
inline const QString Foreign = QStringLiteral(" #≠ ");
inline const QString Same = QStringLiteral(" ◊= ");
inline const QString Rewritten = QStringLiteral(" •≠ ");
inline const QString WriteFailed = QStringLiteral(" #w ");
inline const QString BadName = QStringLiteral(" #n ");
inline const QString Twice = QStringLiteral(" #2 ");
inline const QString Nothing = QStringLiteral(" ◊ ");
} // namespace code

// The report: the first line, then one line per entry, or the no-operation
// line when there is none. Lines are joined with LF.
QString Report(const QString& firstLine, const std::vector<QString>& entries, const QString& nothingDone);

// After rows at these positions (ascending) were removed from a list that now
// has rowCount rows: the position of the row to select, -1 for none.
int32_t RowToSelectAfterRemoval(const std::vector<int32_t>& removedAscending, int32_t rowCount);

// The folders a deletion has removed, by their path texts (each ending with
// "/"), and whether a path lay inside one of them.
class RemovedFolders {
public:
    void Add(const QString& folderText) { folders_.insert(folderText); }
    // The path's own folders are looked up, not every removed one: a large
    // deletion stays linear in its rows.
    bool Holds(const QString& path) const {
        if (folders_.isEmpty()) return false;
        for (qsizetype j = path.indexOf(u'/'); j >= 0; j = path.indexOf(u'/', j + 1))
            if (folders_.contains(path.left(j + 1))) return true;
        return false;
    }

private:
    QSet<QString> folders_;
};

// Column 2 of a row made to agree with its item: the lock mark kept unless it
// shows the opposite state, the invisible mark "⌷" present exactly for an
// invisible item.
QString RepairedMarks(const QString& cell2, bool locked, bool invisible);

} // namespace itemrules
