#include "mainwindow/ListRules.h"

#include "mainwindow/FileListRow.h"
#include "texts/Localisation.h"

#include <QStringList>
#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

namespace listrules {

namespace {
const QString kParagraph = QStringLiteral("\n \n");
} // namespace

namespace {

using enum FileListRow::Column;

// The order of two rows, their texts compared by textOrder() when the column
// needs them.
template <class TextOrder>
int64_t OrderOf(bool idle, bool ascending, int64_t column, const RowKey& a, const RowKey& b,
                const TextOrder& textOrder) {
    const int64_t byNumber = a.number > b.number ? 1 : -1;
    if (!idle) return ascending ? byNumber : -byNumber;
    if (column == ColNumber) return byNumber;
    if (column == ColDate) {
        if (a.seconds != b.seconds) return a.seconds > b.seconds ? 1 : -1;
        return byNumber;
    }
    const int c = textOrder();
    if (c != 0) return c > 0 ? 1 : -1;
    return byNumber;
}

// A text as QString::compare(..., Qt::CaseInsensitive) sees it, made once:
// each UTF-16 unit folded, a low surrogate after a high one as its whole
// character folded. Two such keys compared as plain sequences order as that
// comparison orders their texts.
std::u32string CaseKey(const QString& text) {
    std::u32string key(size_t(text.size()), U'\0');
    char32_t last = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t unit = text.at(i).unicode();
        char32_t c = unit;
        if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(last))
            c = QChar::surrogateToUcs4(char16_t(last), char16_t(c));
        last = unit;
        if (c < 0x80)
            key[size_t(i)] = c >= U'A' && c <= U'Z' ? c + 32 : c;
        else
            key[size_t(i)] = QChar::toCaseFolded(c);
    }
    return key;
}

} // namespace

int64_t RowOrder(bool idle, bool ascending, int64_t column, const RowKey& a, const RowKey& b) {
    return OrderOf(idle, ascending, column, a, b,
                   [&] { return QString::compare(a.text, b.text, Qt::CaseInsensitive); });
}

std::vector<int> SortedRows(bool idle, bool ascending, int64_t column, std::vector<RowKey> keys) {
    // The texts' keys side by side in one buffer; each text gives way to its
    // key as the key is made, so the two are never all held at once.
    const bool byText = idle && column != ColNumber && column != ColDate;
    std::u32string folded;
    std::vector<size_t> start(byText ? keys.size() + 1 : 0);
    if (byText) {
        for (size_t r = 0; r < keys.size(); ++r) {
            start[r] = folded.size();
            folded += CaseKey(keys[r].text);
            keys[r].text = QString();
        }
        start[keys.size()] = folded.size();
    }
    auto textOf = [&](int r) {
        return std::u32string_view(folded.data() + start[size_t(r)], start[size_t(r) + 1] - start[size_t(r)]);
    };
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    auto before = [&](int a, int b) {
        const int64_t r = OrderOf(idle, ascending, column, keys[size_t(a)], keys[size_t(b)],
                                  [&] { return textOf(a).compare(textOf(b)); });
        return (ascending ? r : -r) < 0;
    };
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);
    return order;
}

int16_t ExportMode(bool alt, bool control, bool shift, bool contextual) {
    if (alt) return shift ? 2 : 1;
    if (control) return shift ? 3 : 4;
    return contextual ? 5 : 0;
}

QString ExtensionText(const QString& cell4) {
    if (cell4 == rowmark::Folder || cell4.startsWith(rowmark::Alias)) return QString();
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
