#pragma once
// The program's module of shared plain routines and its module-wide flags.
#include "platform/files/FileItem.h"
#include "platform/files/FolderHandle.h"
#include "platform/text/DateTimeStamp.h"
#include "platform/text/TextEncodingTag.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace platform {
class AppWindow;
class SoundClip;
class TextLabel;
} // namespace platform

namespace Fncts {

// ---- Module-wide flags and values (main thread, except ArretUrg) ----
extern bool AffHelpTag;    // the "Afficher HelpTag" setting; nothing depends on it
extern bool AinitProg;     // start-up done and no reset of settings by the program under way
extern bool AlertVerAjour; // the update check reports every outcome
extern bool ArretUrg;      // stop request; also read and set by the workers
extern platform::TextEncodingTag DefAppEncod;
extern platform::FileItem DossierPref; // the data folder, or none
extern bool DrapDiagBox;               // one of the program's own dialogs is up
extern bool DrapMenu;                  // idle: menus, settings and buttons enabled
extern QString TexteVerMaJ;            // the update reply waiting for VrfVerMaJ

// Runs a callable when the scope ends, however it ends.
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> f) : f_(std::move(f)) {}
    ~ScopeExit() {
        if (f_) f_();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> f_;
};

// A state that must never occur: a plain one-button box, touching no flag.
void ConsistencyMessage(const QString& texte);

// ---- Message box and timing ----
// Icon kinds: 0 note, 1 caution, 2 question, 3 stop, other none.
// Returns 1 action, 2 cancel, 3 alternate, 0 otherwise.
int MyDialogBox(const QString& message, const QString& explication, const QString& btnAct,
                const QString& btnAnnul, const QString& btnAlt, int icone, platform::AppWindow* fenetre);
void Pause(int ticks, bool evenements);
// Calls row(i) for i from 0 to count - 1, with the yield point at the end
// of every row; a row ends with return. The yield is never made from a
// destructor: one that raises leaves the loop as any failure does.
void ForEachRow(int64_t count, const std::function<void(int64_t)>& row);
void BeepNbT(int nombre);

// ---- Choosers: the item chosen, or none ----
platform::FileItem MyDialogLoad(const platform::FileItem& depart, const QString& titre, const QString& filtre,
                                platform::AppWindow* fenetre);
platform::FileItem MyDialogFolder(const platform::FileItem& depart, const QString& titre,
                                  platform::AppWindow* fenetre);

// ---- Sounds ----
void PlayT(platform::SoundClip* son, bool attendreFin);

// ---- Window helpers ----
void DecPosCtrl(platform::AppWindow* fenetre);
bool CmLabBlockUI(int mode, platform::AppWindow* fenetre, platform::TextLabel* label0,
                  platform::TextLabel* label1);
void TteFenPplan(platform::AppWindow* fenetre);
void CtrlFenetrOuv(const QList<platform::AppWindow*>& permises);
void WAcrashWinClose(platform::AppWindow* fenetre);
bool KbAsyncShCutKey();
QString MenuLabEt(const QString& texte, bool echapper);

// ---- Items and the absolute path text ----
bool IsPackage_f(const platform::FileItem& item);
QString Extension_f(const platform::FileItem& item);
// The extension of a name: "." and the text after its last dot; empty when
// the name has no dot or its only dot is its first character.
QString ExtensionOfName(const QString& name);
bool PasNil_Existe_Alias(const platform::FileItem& item, bool aliasDoitMener);
platform::FileItem GetItemMoT_f(const platform::FileItem& item, bool resoudre);
QString AbsPath_f(const platform::FileItem& item, bool marqueDossier);
bool DossPasPack_f(const platform::FileItem& item);
platform::FileItem RetDossCetApp();
platform::FileItem GetFitemAbsPath(const QString& texte, bool resoudreDernier);
QString Naff(const QString& nom, bool, bool);
QString NrmStgEnc(const QString& texte, quint32 forme);

// ---- Deletion, link and reveal, data folder ----
// True when something remains. Every removal goes through folder handles;
// the item is the one at its path now, or, given its identity, only that
// item (anything else there is a failure and nothing is touched), or the
// entry of that name and identity in a folder listed through its handle.
bool RemoveFileOrFolder(const platform::FileItem& item, bool arretable);
// Given the identity of its folder too, the item goes only while the path
// still leads to that folder (one swapped meanwhile for a link to another
// holding a name of the same file, say, fails and is left).
bool RemoveFileOrFolder(const platform::FileItem& item, const platform::ItemIdentity& listed,
                        const platform::ItemIdentity& folder, bool arretable);
// The folder that holds the item at its path now; none when it cannot be opened.
platform::ItemIdentity HoldingFolder(const platform::FileItem& item);
bool RemoveFileOrFolder(const std::shared_ptr<const platform::FolderHandle>& dossier, const QByteArray& nom,
                        const platform::ItemIdentity& listed, bool arretable);
qint64 MakeSymbLk(const platform::FileItem& cible, const platform::FileItem& dossier, const QString& nomLien);
void RevealEltFinder(const platform::FileItem& item);
bool DefDossAppDataPref();

// ---- Texts and values ----
QString FracTexte(const QString& texte, int n);
void PressPapTxt(const QString& texte);
QString TypeCompil();
platform::DateTimeStamp MemeDate(const platform::DateTimeStamp& date); // none gives none
QString TransfTabDrapTxt(int lastIndex, const QString& separateur, const QList<bool>& drapeaux);
QList<bool> TransfTxtTabDrap(int count, const QString& separateur, const QString& texte);

// ---- Update text ----
// What the published update text says, read without any window.
struct UpdateReply {
    enum Kind { RequestFailed, NotValid, NewVersion, UpToDate };
    Kind kind = NotValid;
    QString failure;        // the one-line failure text
    QString requestAddress; // first line of the reply
    QString download;       // line 2
    QString versionLine;    // line 3
    QString notes;          // release notes, bullets in place
    QString history;        // the history page's address
};
UpdateReply AnalyseVerMaJ(const QString& reponse, const QString& version);
bool VrfVerMaJ(const QString& version, const QString& txtAJour, const QString& txtNouv,
               const QString& txtImpo, const QString& btnOk, const QString& btnHistoric,
               const QString& btnSiteWeb, const QString& btnFermer);

namespace detail {
// The tick source of the sound limiter and of Pause; tests put their own.
std::int64_t Ticks();
void SetTickSource(std::function<std::int64_t()> source); // empty: the platform's counter
// Forgets the limiter's counted plays.
void ResetSoundLimiter();
int SoundLimiterCount();
} // namespace detail

} // namespace Fncts
