/*
 * Implements the application object's simpler members: the version texts, the start-up encoding,
 * checking a user text against the rules of its kind, growing or shrinking a string list to a
 * target last index, and counting or fetching open windows. VerifTexte builds a set of forbidden
 * characters and a length rule for each kind, then measures the remaining text with the local
 * code-point counter. ModifNbEltsTab yields to the event loop after each step.
 */
#include "app/App.h"

#include "app/AppServices.h"
#include "platform/runtime/EventTimer.h"

namespace {

// Characters counted as the user sees them (a pair of surrogates is one).
qsizetype codePoints(const QString& s) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A high surrogate followed by a low one counts once, and a lone surrogate counts as one
        // character, so "a😀" (size 3) gives 2.
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ++i;
        ++n;
    }
    return n;
}
} // namespace

App::App() = default;

App::~App() = default;

App* App::instance() {
    // The cast gives nullptr when no platform instance exists or when the instance is not an App.
    return dynamic_cast<App*>(platform::ApplicationObject::Instance());
}

QString App::ShortVersion() const {
    // The version given at start-up; the build's own until then.
    return Version().isEmpty() ? QStringLiteral(REBAPTOR_VERSION) : Version();
}

QString App::LongVersion() const {
    return QStringLiteral("© 2009-2026 Vesmark");
}

void App::Event_Opening() {
    appservices::SetTextEncoding();
}

bool App::VerifTexte(const QString& text, const QString& kind) {
    // Every kind forbids NUL, tab, LF and CR, and each branch below prepends its own extra
    // characters.
    QString forbidden = QStringLiteral("%1%2%3%4").arg(QChar(0), QChar(9), QChar(10), QChar(13));
    QString examined = text;
    enum class Length { NotEmpty50, Empty50, EmptyOr4 } rule;
    bool needsDot = false;
    auto is = [&kind](const char* k) { return kind.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    if (is("Nom")) {
        forbidden.prepend(QLatin1Char(':'));
        rule = Length::NotEmpty50;
    } else if (is("Ext")) {
        // The leading dot is required and removed at the needsDot step before this set is checked,
        // so ".txt" passes, while "txt", ".t.x" and "." (length 0) fail.
        forbidden.prepend(QStringLiteral(".: "));
        rule = Length::NotEmpty50;
        needsDot = true;
    } else if (is("TypeCreat")) {
        rule = Length::EmptyOr4;
    } else if (is("RechTxt")) {
        forbidden.prepend(QLatin1Char(':'));
        // Only one leading colon is dropped, so ":abc" passes and "::abc" fails on the colon.
        if (examined.startsWith(QLatin1Char(':'))) examined.remove(0, 1);
        rule = Length::Empty50;
    } else if (is("RemplTxt")) {
        forbidden.prepend(QLatin1Char(':'));
        rule = Length::Empty50;
    } else if (is("PreSuffix")) {
        rule = Length::NotEmpty50;
    } else {
        appservices::ConsistencyMessage(QStringLiteral("Error !\nPlease contact the authors.\nVerifTexte\n"
                                                       "Which text to verify ? : ") +
                                        kind);
        // An unknown kind returns here, so rule is set on every path that reaches the switch.
        return false;
    }
    if (needsDot) {
        if (!examined.startsWith(QLatin1Char('.'))) return false;
        examined.remove(0, 1);
    }
    for (QChar c : forbidden)
        if (examined.contains(c)) return false;
    // Length is counted in characters as the user sees them, so 50 emoji pass the 50 limit.
    const qsizetype len = codePoints(examined);
    switch (rule) {
    case Length::NotEmpty50:
        return len > 0 && len <= 50;
    case Length::Empty50:
        return len <= 50;
    case Length::EmptyOr4:
        // A creator or type code is either empty or exactly four characters: "TEXT" passes, "TXT"
        // fails.
        return len == 0 || len == 4;
    }
    return false;
}

QStringList& App::ModifNbEltsTab(QStringList& list, qint32 noDerEltF, qint32 noDerEltR) {
    // Both arguments are last indexes, so a list of n items has last index n-1. With F=1 and R=3
    // on four items, indexes 3 and 2 are removed and two items remain.
    if (noDerEltF < noDerEltR) {
        while (noDerEltF < noDerEltR) {
            // An index outside the list is skipped but still counted down.
            if (noDerEltR >= 0 && noDerEltR < list.size()) list.removeAt(noDerEltR);
            --noDerEltR;
            appservices::Yield();
        }
    } else if (noDerEltR < noDerEltF) {
        while (noDerEltR < noDerEltF) {
            // With F=2 and R=0 on one item, two empty texts are appended, giving three items.
            list.append(QString());
            ++noDerEltR;
            appservices::Yield();
        }
    } else {
        // Equal indexes are reported, and the list is returned unchanged.
        appservices::ConsistencyMessage(QStringLiteral("Error ! Please contact the authors.\n"
                                                       "ModifNbEltsTab, shouldn't come here if equal !\n"
                                                       "NoDerEltF = %1\nNoDerEltR = %2")
                                            .arg(noDerEltF)
                                            .arg(noDerEltR));
    }
    return list;
}

qint16 App::Fnct_NbFenetrs() {
    return static_cast<qint16>(platform::AppWindow::OpenCount());
}

platform::AppWindow* App::Fnct_FenetrNo(qint16 index) {
    return platform::AppWindow::OpenAt(index);
}
