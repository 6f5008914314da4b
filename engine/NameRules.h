#pragma once
// The name rules of the renaming engine: what a new name and extension are,
// from an item's current ones and the options. Pure text logic, no widget.
#include "util/OptionTexts.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace engine {

// The mark of an extension the automatic adding did not find.
inline const QString kNoValue = QStringLiteral("##########");

enum class ExtMode { Leave, Add, Auto, Remove };
enum class Case { Leave, Lower, Upper, Title };

// The options of the name computation, as the main window's controls and the
// application's settings stand at the moment of a call.
struct NameOptions {
    ExtMode extMode = ExtMode::Leave;
    QString extToAdd;           // with its leading dot
    QString autoExt = kNoValue; // the extension table's pick, kNoValue when none fits

    bool replaceOn = false;
    QString search; // ":" alone: the whole name; ":x": every "x"; else the first
    QString replacement;
    bool matchCase = true;

    bool prefixOn = false;
    bool suffixOn = false;
    NameTemplate prefix;
    NameTemplate suffix;
    int32_t offset = 0; // added to the row number in templates

    bool webClean = false;
    QStringList webFind; // replaced, pair by pair, by webRepl
    QStringList webRepl;
    QString webAllowed;

    Case nameCase = Case::Leave;
    Case extCase = Case::Leave;
};

struct NewName {
    QString base;
    QString ext; // with its dot, empty for none, kNoValue when the automatic extension found none
};

// The new base name and extension of an item. folderOrAlias skips the
// extension step; row is the number shown in the row's first column.
NewName ComputeName(const QString& base, const QString& ext, bool folderOrAlias, int64_t row,
                    const NameOptions& o);

// Title case, with the character after each "(" upper-cased too.
QString TitleCase(const QString& text);
// Each find text replaced by its pair, in order, case counting.
QString WebReplace(const QString& name, const QStringList& find, const QStringList& repl);
// Spaces made "_", then every character whose case-insensitive form is not
// among the allowed ones removed.
QString WebClean(const QString& name, const QString& allowed);

// The canonical text of a whole number field: an optional "+" then the
// value's plain decimal text. The 32-bit value when text is canonical.
std::optional<int32_t> CanonicalNumber(const QString& text);
// A number of seconds as the sign, days, the days word, then h:mm:ss.
QString OffsetText(int32_t seconds, const QString& daysWord);

} // namespace engine
