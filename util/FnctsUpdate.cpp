// Reading of the published update text and the boxes that report it.
#include "util/Fncts.h"

#include "platform/media/SoundClip.h"
#include "platform/net/UrlLauncher.h"

#include <QStringList>
#include <QUrl>
#include <algorithm>

namespace Fncts {

namespace {

// Dotted version numbers, compared part by part; a missing part counts as 0.
// Returns false when the text is not made of dotted numbers.
bool ParseVersion(const QString& texte, QList<qint64>& parts) {
    parts.clear();
    const QString t = texte.trimmed();
    if (t.isEmpty()) return false;
    for (const QString& p : t.split(QLatin1Char('.'))) {
        if (p.isEmpty() || p.size() > 9) return false;
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        parts.append(p.toLongLong());
    }
    return true;
}

int CompareVersions(const QList<qint64>& a, const QList<qint64>& b) {
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 x = i < a.size() ? a.at(i) : 0;
        const qint64 y = i < b.size() ? b.at(i) : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// Only a well-formed https address is ever handed to the browser.
bool IsHttpsAddress(const QString& adresse) {
    if (!adresse.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) return false;
    const QUrl url(adresse, QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

void OpenHttps(const QString& adresse) {
    if (IsHttpsAddress(adresse)) platform::UrlLauncher::Open(adresse);
}

// The server's texts are shown within bounds: notes or a failure's message
// (the server's reason phrase) past this length are cut, since a box takes
// seconds to lay out a text of megabytes.
constexpr qsizetype kMaxShown = 4000;

QString Bounded(QString text) {
    if (text.size() <= kMaxShown) return text;
    text.truncate(kMaxShown);
    if (text.back().isHighSurrogate()) text.chop(1);
    return text + QChar(0x2026);
}

// Marks that change the order in which text is shown: from the server they
// could make a box read otherwise than it is written.
bool IsDirectionMark(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

// A control character from the server (an escape sequence, a bell) or a
// direction mark is shown as the replacement mark, never raw; line ends and
// tabs stay.
QString Printable(QString text) {
    for (QChar& c : text)
        if ((c.category() == QChar::Other_Control && c != QLatin1Char('\n') && c != QLatin1Char('\t')) ||
            IsDirectionMark(c))
            c = QChar::ReplacementCharacter;
    return text;
}

} // namespace

UpdateReply AnalyseVerMaJ(const QString& reponse, const QString& version) {
    UpdateReply r;
    QString texte = reponse;
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const qsizetype firstLf = texte.indexOf(QLatin1Char('\n'));
    if (firstLf < 0) {
        r.kind = UpdateReply::RequestFailed;
        r.failure = Printable(Bounded(texte));
        return r;
    }
    r.requestAddress = texte.left(firstLf);
    QString maj = texte.mid(firstLf + 1);
    const qsizetype older = maj.indexOf(QStringLiteral("Older versions"));
    if (older >= 0) maj.truncate(older);

    // Lines 1 to 3, then the notes after the third line end.
    QString lines[3];
    qsizetype pos = 0;
    bool more = true;
    for (int i = 0; i < 3 && more; ++i) {
        const qsizetype lf = maj.indexOf(QLatin1Char('\n'), pos);
        if (lf < 0) {
            lines[i] = maj.mid(pos);
            more = false;
        } else {
            lines[i] = maj.mid(pos, lf - pos);
            pos = lf + 1;
        }
    }
    QString notes = more ? maj.mid(pos) : QString();
    while (notes.endsWith(QLatin1Char('\n')))
        notes.chop(1);
    notes.replace(QStringLiteral(" -- "), QStringLiteral("\n\u2022 "));
    const qsizetype dash = notes.indexOf(QStringLiteral("-- "));
    if (dash >= 0) notes.replace(dash, 3, QStringLiteral("\u2022 "));

    r.versionLine = Printable(lines[2]);
    r.download = lines[1];
    r.notes = Printable(Bounded(notes));
    r.history = r.requestAddress.size() > 6
                    ? r.requestAddress.left(r.requestAddress.size() - 6) + QStringLiteral("_AffV.html")
                    : QString();

    QList<qint64> published;
    QList<qint64> running;
    const bool valid = lines[0].startsWith(QStringLiteral("Release Notes"), Qt::CaseInsensitive) &&
                       IsHttpsAddress(lines[1].trimmed()) &&
                       lines[2].startsWith(QStringLiteral("v."), Qt::CaseInsensitive) &&
                       ParseVersion(lines[2].mid(2), published) && ParseVersion(version, running);
    if (!valid) {
        r.kind = UpdateReply::NotValid;
        return r;
    }
    r.download = lines[1].trimmed();
    r.kind = CompareVersions(published, running) > 0 ? UpdateReply::NewVersion : UpdateReply::UpToDate;
    return r;
}

bool VrfVerMaJ(const QString& version, const QString& txtAJour, const QString& txtNouv,
               const QString& txtImpo, const QString& btnOk, const QString& btnHistoric,
               const QString& btnSiteWeb, const QString& btnFermer) {
    if (!DrapMenu) return true;
    DrapMenu = false;
    // The reply is handled once and the idle state comes back even if a box fails.
    const ScopeExit fin([] {
        TexteVerMaJ.clear();
        DrapMenu = true;
    });
    const UpdateReply r = AnalyseVerMaJ(TexteVerMaJ, version);
    // Every outcome is handled once: a later menu check reports everything.
    const bool signaler = AlertVerAjour;
    AlertVerAjour = true;
    switch (r.kind) {
    case UpdateReply::RequestFailed:
        if (signaler) {
            platform::SystemBeep::Beep();
            MyDialogBox(txtImpo, QStringLiteral("Server Error ") + r.failure, btnOk, QString(), QString(), 1,
                        nullptr);
        }
        break;
    case UpdateReply::NotValid:
        if (signaler) {
            platform::SystemBeep::Beep();
            MyDialogBox(txtImpo, QString(), btnOk, QString(), QString(), 1, nullptr);
        }
        break;
    case UpdateReply::NewVersion: {
        if (!signaler) platform::SystemBeep::Beep();
        const int choix = MyDialogBox(txtNouv, r.versionLine + QStringLiteral("\n") + r.notes, btnSiteWeb,
                                      btnFermer, btnHistoric, 0, nullptr);
        if (choix == 1)
            OpenHttps(r.download);
        else if (choix == 3)
            OpenHttps(r.history);
        break;
    }
    case UpdateReply::UpToDate:
        if (signaler) {
            const int choix = MyDialogBox(txtAJour, r.versionLine, btnOk, btnHistoric, QString(), 0, nullptr);
            if (choix == 2) OpenHttps(r.history);
        }
        break;
    }
    return false;
}

} // namespace Fncts
