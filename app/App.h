#pragma once
// The application object: the settings and state shared by every window.
#include "app/SettingsWindows.h"
#include "platform/application/Application.h"
#include "platform/controls/AppWindow.h"
#include "platform/controls/WindowRef.h"
#include "platform/files/FileItem.h"
#include "platform/text/DateTimeStamp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace platform {
class EventTimer;
}

// What the document event uses of the main window.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;
    virtual platform::EventTimer& TimerOpenDoc() = 0;
    virtual bool DropThreadRunning() = 0;
    virtual std::vector<platform::FileItem>& EltsDrop() = 0;
    // The busy state as every door that adds items enters it.
    virtual void EnterBusyState() = 0;
    // From the start of an adding run to its end (its worker, then the rows
    // it makes).
    virtual bool AddingRunGoing() = 0;
};

class App : public platform::ApplicationObject {
public:
    App();
    ~App() override;

    // The single application object, or nullptr before it is made.
    static App* instance();

    // Sets the program's text encoding before any window reads a file.
    void Event_Opening() override;
    // An item opened with the program: collected for the main window's
    // adding run; ignored before start-up is done; held while an adding run
    // goes; refused while otherwise busy. True when the item was taken.
    bool Event_DocumentOpened(const platform::FileItem& item) override;
    // At the end of an adding run: the items opened while it went join the
    // list, in the order they came.
    void TakeHeldDocuments();
    // A menu is about to open, or a shortcut to be dispatched: the command
    // items follow the shared flags.
    void Event_MenuBarSelected() override;
    // The system's SIGTERM, SIGHUP or SIGINT, or the end of the session: no question
    // can be asked. A pass, an adding run or a cleaning run is stopped as
    // "Arrêter" stops it, with no box; then the program quits as its quit item
    // does, or, when a box or a handler is still under way, saves the
    // settings and ends at once.
    void Event_EndSignal() override;
    // An end signal came: the runs end without their boxes.
    bool EndRequested() const { return endRequested_; }

    // Menu commands, bound to their items by name. Each does nothing while its
    // item is disabled, and answers true (handled) in every case.
    bool _AppleApropos_Action();
    bool _AideAide_Action();
    bool _AppleVMaJ_Action();
    bool _FichierAddFich_Action();
    bool _FichierStop_Action();
    bool _FichierTraiter_Action();
    bool _FichierAddDoss_Action();
    bool _ApplePrefs_Action();
    bool _AppleDon_Action();
    bool _FichierCopiDoss_Action();
    bool _FichierCopiFile_Action();
    bool _FichierEffFich_Action();
    bool _FichierEffDoss_Action();
    bool _FichierAliasDoss_Action();
    bool _FichierAliasFich_Action();
    bool _FichierS_LinkDoss_Action();
    bool _FichierS_LinkFich_Action();
    bool _FichierAliasSelElts_Action();
    bool _FichierCopiSelElts_Action();
    bool _FichierEffSelElts_Action();
    bool _FichierS_LinkSelElts_Action();
    bool _FichierVisiblFile_Action();
    bool _FichierVisiblDoss_Action();
    bool _WinProgMenu_Action();
    bool _WinClDossMenu_Action();
    bool _FichierInvVisSelElts_Action();
    bool _WinTteFenPplan_Action();

    // The SHA-256 of a file's bytes as 64 upper-case hexadecimal digits, or
    // with firstLine its text's first line; the empty text on any failure.
    QString FichPkgInfo_Sha(const platform::FileItem& item, bool firstLine);
    // A chooser that also shows invisible items: not on this platform (an
    // alert, and no item).
    platform::FileItem ScptDiagEltInvis(const platform::FileItem& start, const QString& title,
                                        const QString& kind);
    // The version as the About window shows it ("1.7.3"), and the years and
    // holder of the rights line.
    QString ShortVersion() const;
    QString LongVersion() const;

    // Properties, read and written directly by every window.
    WindowRect WExtPos;
    QStringList TabExt;
    QStringList TabCreat;
    QStringList TabType;
    bool SortTriListTabExt = false;
    qint16 ColTriListTabExt = 0;
    QString LargeColListTabExt;
    platform::FileItem DerEltSelect;
    QString CarAutorisesWeb;
    bool TraitEnCours = false;
    bool AutoCheckUpdt = false;
    platform::DateTimeStamp DateDuJour;
    platform::DateTimeStamp DateDerLaunch;
    bool DejaDonne = false;
    bool FermCalClic = false;
    QStringList CarFindWeb;
    QStringList CarReplWeb;
    bool DrapOkQuit = false;
    bool LaunchedAdmin = false;
    QString DossShaPath;
    WindowRect WClDossPos;
    QList<bool> NomsAnettDrp;
    QStringList NomsAnettTxt;
    bool WinClConfSupp = false;
    platform::FileItem DossAnett;
    // The program window activated last; none once it has closed.
    platform::WindowRef FenetrFront;

    // One column of the default extension table: 0 extensions, 1 types,
    // 2 creators. Any other column: consistency message and an empty list.
    virtual QStringList RetDefTabExt(qint16 column);
    // Whether a user text is acceptable as a text of the given kind.
    virtual bool VerifTexte(const QString& text, const QString& kind);
    // Brings a list from the last index noDerEltR to noDerEltF, removing from
    // the end or appending empty texts; returns the same list.
    virtual QStringList& ModifNbEltsTab(QStringList& list, qint32 noDerEltF, qint32 noDerEltR);
    // Enables the windows' settings and buttons after the idle flag.
    virtual void EnableMenuBoutons();

    // The program's open windows, front to back.
    virtual qint16 Fnct_NbFenetrs();
    virtual platform::AppWindow* Fnct_FenetrNo(qint16 index);

    // Loads the preferences file; true on a first run (no file, or one that
    // could not be read).
    virtual bool PrefsCharger();
    // Writes the preferences file whole.
    virtual void PrefsSauver(bool cleaningWindowOpen);

    // Where the settings held by windows are read and set.
    SettingsWindows& Windows() { return *windows_; }
    void SetWindows(std::unique_ptr<SettingsWindows> w) {
        if (auto* d = dynamic_cast<DocumentWindow*>(w.get())) docWindow_ = d;
        windows_ = std::move(w);
    }
    // Where items opened with the program are collected; none until the main
    // window exists.
    void SetDocumentWindow(DocumentWindow* w) { docWindow_ = w; }

private:
    // The commands on one chosen item.
    void CopyFichDoss(const platform::FileItem& item);
    void SuppElt(const platform::FileItem& item);
    void CreerAlias(const platform::FileItem& item, bool isAlias);
    // Bop or a beep, then the item is where the next chooser starts.
    void EndOfCommand(bool done, const platform::FileItem& item);

public:
    // Switches an item's visibility: not on this platform (an alert, true).
    bool SwitchVisible(const platform::FileItem& item, bool flag);

private:
    QString PrefsText(bool cleaningWindowOpen);
    // Sets the enabled state of the command items; true when the Window
    // menu is usable.
    bool SetMenuItemsState();
    // The check marks of the Window menu.
    void CheckWinMenu();

    // The end signal's steps, until the program can end.
    void EndWhenReady();
    [[noreturn]] void SaveAndEnd();
    bool endRequested_ = false;
    // The settings could not be saved at an end the user cannot answer a box for.
    bool settingsUnsaved_ = false;
    int64_t endSince_ = 0;
    std::unique_ptr<platform::EventTimer> endTimer_;

    std::unique_ptr<SettingsWindows> windows_ = std::make_unique<SettingsStore>();
    DocumentWindow* docWindow_ = nullptr;
    // From the first item of a collection until its timer is armed.
    bool collectionStarting_ = false;
    // Items opened while an adding run goes, for the run after it.
    std::vector<platform::FileItem> heldDocuments_;
    // Starts a collection with these items, the program being idle.
    void StartCollection(DocumentWindow& w, std::vector<platform::FileItem> items);
    // The file could not be read: it is moved aside before the next save.
    bool prefsUnreadable_ = false;
};
