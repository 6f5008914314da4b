#pragma once
// The preferences file's text form: its keys, line splitting and the value
// encodings. Pure text work, no file access and no window.
#include "util/PrefsFileName.h"
#include "util/WindowRect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace prefsformat {

inline const QString& kFileName = kPrefsFileName;
inline const QString kUnreadableSuffix = QStringLiteral(".unreadable");
inline const QString kSeparator = QStringLiteral(" :@: ");
inline const QString kHelpTagPrefix = QStringLiteral("Afficher HelpTag :@: ");

// The web clean-up's defaults: the allowed characters and the find and
// replacement lists, their items joined by ":". The preferences window's
// defaults button gives the same.
inline const QString kAllowedWeb =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~!*'();@&=+$,[]");
inline const QString kFindWeb =
    QStringLiteral("\u0153:\u00e6:\u00df:\u00e1:\u00e0:\u00e2:\u00e4:\u00e9:\u00e8:\u00ea:"
                   "\u00eb:\u00ed:\u00ec:\u00ee:\u00ef:\u00f3:\u00f2:\u00f4:\u00f6:\u00fa:"
                   "\u00f9:\u00fb:\u00fc:\u0152:\u00c6:SS:\u00c1:\u00c0:\u00c2:\u00c4:"
                   "\u00c9:\u00c8:\u00ca:\u00cb:\u00cd:\u00cc:\u00ce:\u00cf:\u00d3:\u00d2:"
                   "\u00d4:\u00d6:\u00da:\u00d9:\u00db:\u00dc");
inline const QString kReplWeb =
    QStringLiteral("oe:ae:ss:a:a:a:a:e:e:e:e:i:i:i:i:o:o:o:o:u:u:u:u:OE:AE:SS:A:A:A:A:E:E:E:E:"
                   "I:I:I:I:O:O:O:O:U:U:U:U");

// The keys in file order; index 0 is key 1. Each is one row of the settings
// table (app/PrefsTable.cpp), which gives its text in the file.
namespace keys {
enum Key {
    LaunchDate,
    DonationMade,
    AutoUpdateCheck,
    MainWindowBounds,
    ExtWindowBounds,
    FolderViewShown,
    FolderViewPlace,
    CleaningShown,
    CleaningBounds,
    FileListWidths,
    ExtListWidths,
    ExtListSort,
    FileListTextSize,
    CalendarClosesOnClick,
    LastItem,
    ChecksumFolder,
    FolderToClean,
    WebAllowed,
    WebFind,
    WebReplace,
    AliasTargets,
    FolderContents,
    SubfolderDepth,
    ListSubfolders,
    ListInvisible,
    ReplaceText,
    SearchText,
    ReplacementText,
    NumberStart,
    AddPrefix,
    PrefixTemplate,
    AddSuffix,
    SuffixTemplate,
    WebClean,
    CaseSensitive,
    NameCase,
    ExtCase,
    ExtVisibility,
    ExtAdding,
    AddedExt,
    ClearTypeCreator,
    DateChange,
    SecondsToAdd,
    Locking,
    RefreshWindows,
    ListResetPolicy,
    SettingsResetPolicy,
    FolderToolbar,
    FolderLabelPlace,
    FolderItemInfo,
    FolderIconPreview,
    FolderTextSizeChoice,
    FolderTextSize,
    FolderArrangeChoice,
    FolderArrangement,
    FolderIconSizeChoice,
    FolderIconSize,
    FolderIconSizeSkipsFolders,
    ExtTable,
    TypeTable,
    CreatorTable,
    CleanFlags,
    CleanNames,
    CleanConfirms,
    Count
};
} // namespace keys
using keys::Key;
inline constexpr int KeyCount = keys::Count;

const QString& keyName(int key);
// The key of a name, letter case ignored; -1 when it names none of the 64.
int keyOf(const QString& name);
// The keys whose value is a path, the only ones that keep raw bytes.
bool isPathKey(int key);

// The file's bytes as text: UTF-8, where each byte that does not decode is
// carried as a code point of its own, U+DC80 + byte, and written back as that
// same byte. Other lone surrogates are written as U+FFFD.
QString decodeKeepingBytes(const QByteArray& bytes);
QByteArray encodeKeepingBytes(const QString& text);
// The text holds a byte that did not decode.
bool holdsRawBytes(const QString& text);
// Such bytes shown as U+FFFD, for a value that cannot keep them.
QString withoutRawBytes(const QString& text);

// Lines of a file's text: ended by CR LF, CR or LF; the end of the last line
// is optional. A leading byte-order mark is dropped.
QStringList splitLines(const QString& text);

// One line split at its first separator; nullopt when it has none.
struct KeyValue {
    QString key;
    QString value;
};
std::optional<KeyValue> splitLine(const QString& line);

// boolean text
QString boolText(bool b);
bool readBool(const QString& value);

// The number at the start of a text, truncated toward zero: blanks, a sign,
// digits, a fraction and an exponent. A text that does not begin with a number
// reads as 0. nullopt when the number does not fit in 64 bits.
std::optional<qint64> readInteger(const QString& value);

// index text: n when 0 <= n < count, else nullopt (the choice in place stays).
std::optional<int> readIndex(const QString& value, int count);
// integer text for a value within [lo, hi], else nullopt.
std::optional<qint64> readInRange(const QString& value, qint64 lo, qint64 hi);

// counter text ("-#################0"): the value when the text is exactly the
// canonical text of a 32-bit integer, else 0.
qint32 readCounter(const QString& value);
QString counterText(qint64 n);

// bounds text: four integer texts joined by ","; a missing field reads as 0.
// nullopt when a field is outside the 16-bit range.
std::optional<WindowRect> readBounds(const QString& value);
QString boundsText(const WindowRect& r);

// tab-joined and colon-joined lists; an empty value is an empty list.
QStringList readList(const QString& value, QChar sep);
QString listText(const QStringList& list, QChar sep);

// flag-array text: "True"/"False" joined by TAB.
QList<bool> readFlags(const QString& value);
QString flagsText(const QList<bool>& flags);

} // namespace prefsformat
