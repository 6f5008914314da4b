#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// Text operations by characters. Every count and index is in Unicode code
// points (an emoji is one character), positions start at 1 and 0 means "not
// found". Plain comparison and search ignore case unless told otherwise.
class TextOps {
public:
    // Number of characters.
    static qint64 Len(const QString& text);
    // The first / last n characters (all of them when n is larger, none when n <= 0).
    static QString Left(const QString& text, qint64 n);
    static QString Right(const QString& text, qint64 n);
    // The characters from position start (1-based) on, at most length of them
    // (to the end when length is negative). A start below 1 counts as 1.
    static QString Mid(const QString& text, qint64 start, qint64 length = -1);
    // Position (1-based) of the first occurrence of find at or after position
    // start, 0 when absent or when find is empty.
    static qint64 InStr(const QString& text, const QString& find, qint64 start = 1,
                        Qt::CaseSensitivity cs = Qt::CaseInsensitive);

    // Fields cut at a separator (compared exactly). An empty text has no field;
    // fields are numbered from 1 and a field past the end is empty.
    static qint64 CountFields(const QString& text, const QString& separator);
    static QString NthField(const QString& text, const QString& separator, qint64 n);
    // Every field, in order; an empty separator splits into characters.
    static QStringList Split(const QString& text, const QString& separator);
    static QString Join(const QStringList& parts, const QString& separator);

    // Replace the first / every occurrence of find; an empty find changes nothing.
    static QString Replace(const QString& text, const QString& find, const QString& with,
                           Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    static QString ReplaceAll(const QString& text, const QString& find, const QString& with,
                              Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    // Every CR LF, CR and LF becomes lineEnd.
    static QString ReplaceLineEndings(const QString& text, const QString& lineEnd);

    static QString Uppercase(const QString& text);
    static QString Lowercase(const QString& text);
    // First letter of each word upper (title) case, the other letters lower
    // case. An apostrophe between letters does not start a word ("l'été").
    static QString Titlecase(const QString& text);

    // Blanks are white space characters (space, tab, line ends, no-break space...).
    static QString Trim(const QString& text);
    static QString LTrim(const QString& text);
    static QString RTrim(const QString& text);

    static int Compare(const QString& a, const QString& b, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    static bool Equal(const QString& a, const QString& b, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    static bool BeginsWith(const QString& text, const QString& start,
                           Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    static bool EndsWith(const QString& text, const QString& end,
                         Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    // Index (from 0) of the first element equal to text, -1 when absent.
    static qint64 IndexOf(const QStringList& list, const QString& text,
                          Qt::CaseSensitivity cs = Qt::CaseInsensitive);

    // UTF-16 offset of the code point at the given 0-based character index
    // (the text's size when past its end), and back.
    static qsizetype UnitOffset(const QString& text, qint64 charIndex);
    static qint64 CharIndex(const QString& text, qsizetype unitOffset);
};

} // namespace platform
