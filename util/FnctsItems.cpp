// File-item helpers, the path text, deletion, the link and reveal commands
// and the data folder.
#include "util/Fncts.h"
#include "util/PrefsFileName.h"

#include "platform/files/FileManagerReveal.h"
#include "platform/files/SpecialFolders.h"
#include "platform/runtime/YieldPoint.h"
#include "platform/text/NameBytes.h"

#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <climits>
#include <optional>
#include <unistd.h>
#include <vector>

namespace Fncts {

namespace {

const QString kSep = QStringLiteral("/");
const QString kDataFolderName = QStringLiteral("fr.Vesmark.Rebaptor Datas");
const QString kOlderFolderName = QStringLiteral("Rebaptor");

void RequireItem(const platform::FileItem& item) {
    if (item.IsNull()) throw platform::FileError(EINVAL, QStringLiteral("Aucun élément"));
}

// The child named by a part of a path text. A name that is not valid UTF-8
// shows with replacement marks and cannot be encoded back: it is found among
// the folder's children by the name they show.
// A name longer than a file system allows names nothing (none).
platform::FileItem ChildByShownName(const platform::FileItem& dossier, const QString& nom, bool suivre) {
    const std::optional<QByteArray> octets = platform::NameBytes::Bytes(nom);
    const bool tient = octets && octets->size() <= NAME_MAX;
    const platform::FileItem direct = tient ? dossier.Child(nom, suivre) : platform::FileItem();
    if (!nom.contains(QChar(0xFFFD)) || direct.Exists()) return direct;
    // Several names that are not UTF-8 can show alike: only a single match is
    // taken, so that an action never lands on a neighbour of the item.
    const platform::FileItem liste = platform::FileItem::FromNativePath(dossier.NativePathBytes(), true);
    QList<platform::FileItem> enfants;
    try {
        enfants = liste.Children(false);
    } catch (const platform::FileError&) {
        // A folder that cannot be listed shows no such name: no item.
        return platform::FileItem();
    }
    QByteArray trouve;
    int n = 0;
    for (const platform::FileItem& enfant : enfants) {
        if (enfant.Name() == nom && ++n == 1) trouve = enfant.NativeName();
    }
    return n == 1 ? dossier.NativeChild(trouve, suivre) : direct;
}

} // namespace

QString AbsPath_f(const platform::FileItem& item, bool marqueDossier) {
    RequireItem(item);
    QString texte = Naff(item.NativePath(), true, true);
    if (marqueDossier && !texte.endsWith(kSep) && item.IsFolder()) texte += kSep;
    return texte;
}

platform::FileItem GetFitemAbsPath(const QString& texte, bool resoudreDernier) {
    // Only an absolute text names an item; a doubled final separator names none.
    if (!texte.startsWith(kSep) || texte.endsWith(QStringLiteral("//"))) return {};
    QString t = NrmStgEnc(texte, 0);
    if (t.size() > 1 && t.endsWith(kSep)) t.chop(1);
    const platform::FileItem racine = platform::FileItem::FromPath(kSep);
    if (t == kSep) return racine.Exists() ? racine : platform::FileItem();

    const QStringList parts = t.mid(1).split(kSep);
    for (const QString& p : parts) {
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..") || p.contains(QChar(0)))
            return {};
    }
    // The folders on the way must be there (a link to a folder leads on, as
    // the path itself does); the last item need not exist.
    platform::FileItem dossier = racine;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        dossier = ChildByShownName(dossier, parts.at(i), false);
        platform::YieldPoint();
        if (dossier.IsNull() ||
            !platform::FileItem::FromNativePath(dossier.NativePathBytes(), true).IsFolder())
            return {};
    }
    return ChildByShownName(dossier, parts.last(), resoudreDernier);
}

platform::FileItem GetItemMoT_f(const platform::FileItem& item, bool resoudre) {
    if (item.IsNull()) return {};
    const platform::FileItem parent = item.Parent();
    if (parent.IsNull()) {
        if (!item.Exists()) return {};
        return platform::FileItem::FromUrlPath(item.URLPath(), resoudre);
    }
    const QByteArray nom = item.NativeName();
    platform::FileItem enfant = parent.NativeChild(nom, resoudre);
    // A link whose target is gone comes back as itself.
    if (resoudre && item.IsAlias() && !enfant.Exists()) enfant = parent.NativeChild(nom, false);
    return enfant;
}

bool PasNil_Existe_Alias(const platform::FileItem& item, bool aliasDoitMener) {
    if (item.IsNull() || !item.Exists()) return false;
    if (!aliasDoitMener || !item.IsAlias()) return true;
    return !GetItemMoT_f(item, true).IsAlias();
}

QString Extension_f(const platform::FileItem& item) {
    RequireItem(item);
    return ExtensionOfName(item.Name());
}

QString ExtensionOfName(const QString& name) {
    // From the last "."; none without one, or when the only one begins the
    // name. Read once for every row, so without splitting the name.
    const qsizetype last = name.lastIndexOf(QLatin1Char('.'));
    if (last <= 0) return QString();
    return name.mid(last);
}

bool IsPackage_f(const platform::FileItem& item) {
    RequireItem(item);
    return false;
}

bool DossPasPack_f(const platform::FileItem& item) {
    RequireItem(item);
    return item.IsFolder() && !IsPackage_f(item);
}

platform::FileItem RetDossCetApp() {
    return platform::FileItem::FromPath(QCoreApplication::applicationDirPath());
}

namespace {

using platform::FolderHandle;
using platform::ItemIdentity;
using Handle = std::shared_ptr<const FolderHandle>;

// Removes the entry of a folder listed through its handle, depth first, on a
// stack of its own (a deep tree costs no worker stack): of a folder, every
// file first, each one tried, then the subfolders one by one until one
// leaves something, then the folder itself. True when something remains.
bool RemoveListed(const Handle& dossier, const QByteArray& nom, const ItemIdentity& listed, bool arretable) {
    // A folder being emptied.
    struct Level {
        Handle parent;
        QByteArray nom;
        ItemIdentity listed;
        Handle folder;
        std::vector<std::pair<QByteArray, ItemIdentity>> sousDossiers;
        size_t suivant = 0;
        bool reste = false;
    };
    std::vector<Level> levels;
    const auto failed = [arretable] {
        if (arretable) ArretUrg = true;
        return true;
    };
    // A file goes at once (its result); a folder has its files removed and
    // becomes a level (no result yet).
    const auto start = [&](const Handle& parent, const QByteArray& n,
                           const ItemIdentity& id) -> std::optional<bool> {
        if (arretable && ArretUrg) return true;
        try {
            if (id.kind != ItemIdentity::Kind::Folder) {
                parent->RemoveEntry(n, id);
                return false;
            }
            // A disk or a folder mounted there belongs elsewhere: never
            // emptied through its mount point. Those inside are seen as the
            // folder is listed, while its handle is open.
            if (levels.empty() && parent->MountedAt(n))
                throw platform::FileError(EXDEV, QStringLiteral("Point de montage laissé"));
            // The folder chosen, not one made in its place; below, what the
            // walk lists now.
            if (levels.empty() && !id.Untouched(parent->Look(n).identity, parent->NumbersKept()))
                throw platform::FileError(ESTALE, QStringLiteral("Ce n'est plus le dossier listé"));
            // A folder that will stay for its lock or its parent's keeps its
            // content too (below, its lock is seen as its parent is listed).
            if (levels.empty()) parent->RequireRemovable(n);
            Level l{parent, n, id, parent->Sub(n, id), {}, 0, false};
            std::vector<std::pair<QByteArray, ItemIdentity>> fichiers;
            for (const QByteArray& enfant : l.folder->Names()) {
                const FolderHandle::Entry look = l.folder->Look(enfant);
                const ItemIdentity& e = look.identity;
                if (e.kind == ItemIdentity::Kind::Folder && (look.locked || l.folder->MountedAt(enfant)))
                    l.reste = failed();
                else if (!e.IsNull())
                    (e.kind == ItemIdentity::Kind::Folder ? l.sousDossiers : fichiers)
                        .emplace_back(enfant, e);
                platform::YieldPoint();
            }
            for (const auto& [f, e] : fichiers) {
                try {
                    l.folder->RemoveEntry(f, e);
                } catch (const platform::FileError&) {
                    l.reste = failed();
                }
                platform::YieldPoint();
            }
            levels.push_back(std::move(l));
            return std::nullopt;
        } catch (const platform::FileError&) {
            return failed();
        }
    };
    std::optional<bool> result = start(dossier, nom, listed);
    while (!result) {
        Level& l = levels.back();
        if (!l.reste && l.suivant < l.sousDossiers.size()) {
            const auto [n, id] = l.sousDossiers[l.suivant++];
            const Handle folder = l.folder;
            // Let go while below: a deep tree holds few handles.
            folder->Release();
            if (const std::optional<bool> r = start(folder, n, id)) {
                levels.back().reste = *r;
                platform::YieldPoint();
            }
            continue;
        }
        bool reste = l.reste;
        try {
            l.parent->RemoveEntry(l.nom, l.listed);
        } catch (const platform::FileError&) {
            reste = failed();
        }
        levels.pop_back();
        platform::YieldPoint();
        if (levels.empty())
            result = reste;
        else
            levels.back().reste = reste;
    }
    return *result;
}

} // namespace

bool RemoveFileOrFolder(const platform::FileItem& item, bool arretable) {
    return RemoveFileOrFolder(item, ItemIdentity::Of(item), HoldingFolder(item), arretable);
}

platform::ItemIdentity HoldingFolder(const platform::FileItem& item) {
    try {
        return FolderHandle::OpenParentOf(item)->Identity();
    } catch (const platform::FileError&) {
        return {};
    }
}

bool RemoveFileOrFolder(const platform::FileItem& item, const ItemIdentity& listed,
                        const ItemIdentity& folder, bool arretable) {
    if (arretable && ArretUrg) return true;
    Handle dossier;
    try {
        RequireItem(item);
        if (listed.IsNull() || folder.IsNull())
            throw platform::FileError(ENOENT, QStringLiteral("Élément absent"));
        dossier = FolderHandle::OpenParentOf(item);
        if (!folder.Still(dossier->Identity(), dossier->NumbersKept()))
            throw platform::FileError(ESTALE, QStringLiteral("Ce n'est plus le même dossier"));
    } catch (const platform::FileError&) {
        if (arretable) ArretUrg = true;
        return true;
    }
    return RemoveListed(dossier, item.NativeName(), listed, arretable);
}

bool RemoveFileOrFolder(const Handle& dossier, const QByteArray& nom, const ItemIdentity& listed,
                        bool arretable) {
    if (arretable && ArretUrg) return true;
    try {
        // The folders on the way are still those listed.
        dossier->CheckPlace();
    } catch (const platform::FileError&) {
        if (arretable) ArretUrg = true;
        return true;
    }
    return RemoveListed(dossier, nom, listed, arretable);
}

void RevealEltFinder(const platform::FileItem& item) {
    RequireItem(item);
    // A root is opened only when it is a folder; anything else is shown selected.
    if (item.Parent().IsNull() && !DossPasPack_f(item)) return;
    platform::FileManagerReveal::Reveal(item);
}

qint64 MakeSymbLk(const platform::FileItem& cible, const platform::FileItem& dossier,
                  const QString& nomLien) {
    RequireItem(cible);
    RequireItem(dossier);
    QByteArray lien;
    try {
        lien = nomLien.isEmpty() ? dossier.NativePathBytes() : dossier.Child(nomLien).NativePathBytes();
    } catch (const platform::FileError& e) {
        return e.ErrorNumber();
    }
    if (::symlink(cible.NativePathBytes().constData(), lien.constData()) == 0) return 0;
    return errno != 0 ? errno : EIO;
}

bool DefDossAppDataPref() {
    try {
        platform::FileItem appData = platform::SpecialFolders::ApplicationData();
        // The XDG data folder may not have been made yet on a new account. It
        // is made by its bytes: a folder above whose name is not UTF-8 is
        // that folder, never a new one that only shows alike.
        std::vector<platform::FileItem> missing;
        for (platform::FileItem f = appData; !f.IsNull() && !f.Exists(true); f = f.Parent())
            missing.push_back(f);
        try {
            for (auto it = missing.rbegin(); it != missing.rend(); ++it)
                it->CreateFolder();
        } catch (const platform::FileError&) {
            // Told below: no data folder.
        }
        if (!PasNil_Existe_Alias(appData, true)) {
            DossierPref = platform::FileItem();
            return false;
        }
        DossierPref = appData.Child(kDataFolderName, true);
        if (!DossierPref.Exists(true)) {
            const platform::FileItem prefs = platform::SpecialFolders::Preferences();
            if (PasNil_Existe_Alias(prefs, true)) {
                // Taken over only when it really holds earlier settings.
                const platform::FileItem ancien = prefs.Child(kOlderFolderName, false);
                if (ancien.IsFolder() && ancien.Child(kPrefsFileName).Exists()) {
                    try {
                        platform::FileItem aDeplacer = ancien;
                        aDeplacer.MoveTo(platform::FileItem::FromPath(appData.NativePath(), true),
                                         kDataFolderName);
                    } catch (const platform::FileError&) {
                        // Another file system or a refusal: the older data stays
                        // where it is and a new folder is made below.
                    }
                }
            }
            if (!DossierPref.Exists(true)) {
                DossierPref.CreateFolder();
                if (!DossierPref.Exists(true)) DossierPref = platform::FileItem();
            }
        }
        // A file standing under the folder's name is no data folder.
        return PasNil_Existe_Alias(DossierPref, true) && DossierPref.IsFolder();
    } catch (const platform::FileError&) {
        BeepNbT(3);
        ConsistencyMessage(QStringLiteral("Error ! Please contact the authors.\nDefDossAppDataPref, problem "
                                          "while creating Preferences folder!"));
        return false;
    }
}

} // namespace Fncts
