#pragma once
// The application object: the settings and state shared by every window.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class App {
public:
    App();
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The single application object, or nullptr before it is made.
    static App* instance();

    // Properties, read and written directly by every window.
    std::array<qint16, 4> WExtPos{0, 0, 0, 0};
    QStringList TabExt;
    QStringList TabCreat;
    QStringList TabType;
    bool SortTriListTabExt = false;
    qint16 ColTriListTabExt = 0;
    QString LargeColListTabExt;
    QString CarAutorisesWeb;
    bool TraitEnCours = false;
    bool AutoCheckUpdt = false;
    bool DejaDonne = false;
    bool FermCalClic = false;
    QStringList CarFindWeb;
    QStringList CarReplWeb;
    bool DrapOkQuit = false;
    bool LaunchedAdmin = false;
    QString DossShaPath;
    std::array<qint16, 4> WClDossPos{0, 0, 0, 0};
    QList<bool> NomsAnettDrp;
    QStringList NomsAnettTxt;
    bool WinClConfSupp = false;

    // One column of the default extension table: 0 extensions, 1 types,
    // 2 creators. Any other column: consistency message and an empty list.
    virtual QStringList RetDefTabExt(qint16 column);
    // Whether a user text is acceptable as a text of the given kind.
    virtual bool VerifTexte(const QString& text, const QString& kind);
    // Brings a list from the last index noDerEltR to noDerEltF, removing from
    // the end or appending empty texts; returns the same list.
    virtual QStringList& ModifNbEltsTab(QStringList& list, qint32 noDerEltF, qint32 noDerEltR);
};
