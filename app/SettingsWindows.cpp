#include "app/SettingsWindows.h"

namespace {
constexpr int kMaxRun = 30;
}

bool NameTemplateAccepts(const QString& text) {
    const qsizetype first = text.indexOf(QLatin1Char(':'));
    if (first < 0) return true;
    qsizetype end = first;
    while (end < text.size() && text.at(end) == QLatin1Char(':'))
        ++end;
    return text.indexOf(QLatin1Char(':'), end) < 0;
}

QString NameTemplateNormal(const QString& text) {
    const qsizetype first = text.indexOf(QLatin1Char(':'));
    if (first < 0) return text;
    qsizetype end = first;
    while (end < text.size() && text.at(end) == QLatin1Char(':'))
        ++end;
    const qsizetype run = std::min<qsizetype>(end - first, kMaxRun);
    return text.left(first) + QString(run, QLatin1Char(':')) + text.mid(end);
}

void SettingsStore::Apply(const WindowSettings& s, bool snapBeside) {
    s_ = s;
    lastSnapBeside = snapBeside;
}

bool SettingsStore::StoreTemplate(bool prefix, const QString& text) {
    if (text.isEmpty() || !NameTemplateAccepts(text)) return false;
    (prefix ? s_.prefixTemplate : s_.suffixTemplate) = NameTemplateNormal(text);
    return true;
}
