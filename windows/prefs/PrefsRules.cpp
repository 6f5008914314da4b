#include "windows/prefs/PrefsRules.h"

#include "app/PrefsFormat.h"
#include "platform/runtime/YieldPoint.h"

#include <algorithm>
#include <cmath>

namespace prefs {

QString SuppCarCtrl(const QString& text) {
    QString t = text;
    for (QChar c : {QChar(0), QChar(9), QChar(10), QChar(13)})
        t.remove(c);
    return t;
}

// As the preferences file keeps them.
QString JoinItems(const QStringList& items) {
    return prefsformat::listText(items, QLatin1Char(':'));
}

QStringList SplitItems(const QString& text) {
    return prefsformat::readList(text, QLatin1Char(':'));
}

PairCheck CheckPairs(const QString& findText, const QString& replText,
                     const std::function<QString(const QString&)>& cleanRepl,
                     const std::function<QStringList(const QStringList&, int lastFind, int lastRepl)>& fit) {
    PairCheck r;
    QString find = findText;
    const QString twice = QStringLiteral("::");
    while (find.contains(twice)) {
        find.replace(twice, QStringLiteral(":"));
        r.changed = true;
        platform::YieldPoint();
    }
    while (find.startsWith(QLatin1Char(':'))) {
        find.remove(0, 1);
        r.changed = true;
        platform::YieldPoint();
    }
    while (find.endsWith(QLatin1Char(':'))) {
        find.chop(1);
        r.changed = true;
        platform::YieldPoint();
    }
    r.find = SplitItems(find);

    // Empty replacement items are allowed: no collapse, no trim.
    const QString cleaned = cleanRepl(replText);
    if (cleaned != replText) r.changed = true;
    r.repl = SplitItems(cleaned);
    // An empty text holds no item, yet beside one find item it is that item's
    // empty replacement: else Ok could never store it, nor the saved file's.
    if (r.find.size() == 1 && cleaned.isEmpty()) r.repl = QStringList{QString()};

    const int lastFind = int(r.find.size()) - 1;
    const int lastRepl = int(r.repl.size()) - 1;
    if (lastFind != lastRepl) {
        r.repl = fit(r.repl, lastFind, lastRepl);
        r.changed = true;
    }
    return r;
}

Place OpeningPlace(int mainLeft, int mainTop, int mainWidth, int width, int height, int screenWidth,
                   int screenHeight) {
    double x = mainLeft + (mainWidth - width) / 2.0;
    x = std::max(0.0, x);
    x = std::min(x, double(screenWidth - width));
    // The top is kept on the screen as the left is.
    int top = mainTop + 30;
    top = std::max(0, top);
    top = std::min(top, screenHeight - height);
    return {int(std::trunc(x)), top};
}

} // namespace prefs
