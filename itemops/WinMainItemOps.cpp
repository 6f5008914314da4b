// Item operations on the main window's rows: information, checksums, copy and
// deletion.
#include "app/App.h"
#include "app/Resources.h"
#include "engine/FileListRow.h"
#include "itemops/ItemRules.h"
#include "mainwindow/FileListStore.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/AlertDialog.h"
#include "platform/controls/ClipboardText.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PointerShape.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/ItemIdentity.h"
#include "platform/files/Leftovers.h"
#include "platform/files/TextFileReader.h"
#include "platform/files/TextFileWriter.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/Guarded.h"
#include "platform/runtime/YieldPoint.h"
#include "platform/text/NameBytes.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

#include <QHash>
#include <QSet>

using platform::FileItem;
using platform::MultiColumnList;
namespace L = Localisation;

namespace {

using enum FileListRow::Column;

// Between the parts of a box's message.
const QString kPart = QStringLiteral("\n \n");
const QString kUnknown = QStringLiteral("?");

void Beep() {
    platform::SystemBeep::Beep();
}

// The table's entry for a row, as stored; none for a row without one.
const FileItem* SlotItem(const WinMain& w, int64_t row) {
    const int64_t k = ListRowSlot(*w.ListBoxFich(), row);
    if (k < 0 || k >= int64_t(w.TabElts.size())) return nullptr;
    return &w.TabElts[size_t(k)];
}

FileItem FetchedAgain(const FileItem& stored) {
    try {
        return Fncts::GetItemMoT_f(stored, false);
    } catch (const platform::FileError&) {
        return {};
    }
}

// The item of a row as stored in the table, fetched again at its path (links
// not followed); none for a row without one.
FileItem StoredItem(const WinMain& w, int64_t row) {
    const FileItem* stored = SlotItem(w, row);
    return stored ? FetchedAgain(*stored) : FileItem();
}

// The row's item when it takes part in a command: it is there and exists.
FileItem TakingPart(const WinMain& w, int64_t row) {
    // Fetched again at the same path: one that is not there is none, with
    // nothing made for it (a long list of gone items costs a look each).
    const FileItem* stored = SlotItem(w, row);
    if (!stored || !stored->Exists()) return {};
    const FileItem item = FetchedAgain(*stored);
    return Fncts::PasNil_Existe_Alias(item, false) ? item : FileItem();
}

int64_t FirstSelectedRow(const MultiColumnList& list) {
    for (int64_t i = 0, n = list.RowCount(); i < n; ++i) {
        if (list.RowSelectedAt(i)) return i;
    }
    return -1;
}

// The folder the selected rows go to, chosen from the first one's item;
// none without a selected row (one beep) or when the chooser is cancelled.
FileItem DestinationOfSelection(const WinMain& w) {
    const int64_t first = FirstSelectedRow(*w.ListBoxFich());
    if (first < 0) {
        Beep();
        return {};
    }
    return Fncts::MyDialogFolder(StoredItem(w, first), L::Txt_ChoisirDossDest(), nullptr);
}

// The one report that ends a command on the selected rows.
void EndReport(bool failed, platform::SoundClip* sound, platform::AppWindow* window) {
    if (!failed) {
        Fncts::PlayT(sound, true);
        return;
    }
    Beep();
    Fncts::MyDialogBox(L::Txt_CertainsEltSelPb(), QString(), L::Btn_Ok(), QString(), QString(), 0, window);
}

QString DateText(const QDateTime& when) {
    if (!when.isValid()) return kUnknown;
    return platform::DateTimeStamp::FromQDateTime(when).LocaleText(2, 1);
}

// What the information box shows of one row.
struct RowFacts {
    FileItem item;
    QString name;
    bool folderRow = false, aliasRow = false, locked = false, invisible = false;
};

// The checksum box of one file; the answer goes back to the loop.
int ChecksumBox(const RowFacts& r, const QString& message) {
    const QString next = L::Btn_Suiv(), cancel = L::Btn_Annuler();
    if (r.item.IsFolder())
        return Fncts::MyDialogBox(message + kPart + L::Txt_ChkShaQueFich(), QString(), next, cancel,
                                  QString(), 1, nullptr);
    App* app = App::instance();
    const QString sum = app ? app->FichPkgInfo_Sha(r.item, false) : QString();
    if (sum.isEmpty()) {
        // Nothing to copy: no clipboard button, so the clipboard stays.
        return Fncts::MyDialogBox(
            message + kPart +
                QStringLiteral("Error ! Please contact the authors.\nUnable to calculate "
                               "SHA-256 Checksum !"),
            QString(), next, cancel, QString(), 1, nullptr);
    }
    const bool hasText = platform::ClipboardText::HasText();
    QString sentence;
    int icon = 0;
    switch (
        itemrules::CompareClipboard(hasText, hasText ? platform::ClipboardText::Text() : QString(), sum)) {
    case itemrules::ClipboardMatch::Same:
        sentence = L::Txt_ChkShaCorresp();
        break;
    case itemrules::ClipboardMatch::Other:
        sentence = L::Txt_ChkShaCoresPas();
        icon = 1;
        break;
    case itemrules::ClipboardMatch::None:
        sentence = L::Txt_ChkShaPasPressPap();
        break;
    }
    const int answer = Fncts::MyDialogBox(message + kPart + sentence + kPart + L::Txt_ChkShaCopPressPap(),
                                          sum, next, cancel, L::Btn_PressPap(), icon, nullptr);
    // A name that holds a line end still makes one line.
    if (answer == 3)
        Fncts::PressPapTxt(platform::KeyboardState::AltKey()
                               ? platform::NameBytes::OneLine(Fncts::Naff(r.name, true, true)) + u'\t' + sum
                               : sum);
    return answer;
}

} // namespace

QString WinMain::Perms_Txt(const FileItem& item) {
    return itemrules::PermsText(item.Owner(), item.Group(), item.Permissions(), L::Txt_Tous());
}

void WinMain::PushButtInfo_Pressed(platform::PushButton&) {
    InfoSha(true);
}

void WinMain::PushButtShas_Pressed(platform::PushButton&) {
    if (platform::KeyboardState::AltKey() && Fncts::KbAsyncShCutKey())
        CreerFichTxtSha();
    else
        InfoSha(false);
}

void WinMain::InfoSha(bool information) {
    MultiColumnList* list = ListBoxFich();
    bool noSelection = true;
    const int64_t count = list->RowCount();
    for (int64_t i = 0; i < count; ++i) {
        if (!list->RowSelectedAt(i)) {
            platform::YieldPoint();
            continue;
        }
        noSelection = false;
        RowFacts r;
        r.item = EltLigneRetrouvee(i);
        if (r.item.IsNull()) {
            Beep();
            MarqueEltManquant(i);
            platform::YieldPoint();
            continue;
        }
        const bool cameBack = list->CellItalicAt(i, ColPath);
        const QString cell4 = list->CellTextAt(i, ColExt);
        // A row marked missing carries no kind mark: its item tells.
        r.folderRow = cameBack ? r.item.IsFolder() : cell4 == rowmark::Folder;
        r.aliasRow = cameBack ? r.item.IsAlias() : cell4.startsWith(rowmark::Alias);
        r.name = r.item.Name();
        r.locked = r.item.Locked();
        r.invisible = !r.item.Visible();
        if (cameBack) {
            list->SetCellItalicAt(i, ColPath, false);
            if (TraiterLigne(r.item, r.name, r.folderRow, r.aliasRow, r.locked, r.invisible, int32_t(i)))
                Beep();
        }
        // A name that holds a line end stays on its line.
        const QString message =
            L::InfoF_Nom() + platform::NameBytes::OneLine(Fncts::Naff(r.name, true, true));
        int answer = 0;
        if (information) {
            QStringList lines{message};
            // A date that cannot be read shows "?", never a made-up one.
            QDateTime created, modified;
            try {
                created = r.item.CreationDate();
            } catch (const platform::FileError&) {
            }
            lines << L::InfoF_DateCreat() + DateText(created);
            try {
                modified = r.item.ModificationDate();
            } catch (const platform::FileError&) {
            }
            if (!modified.isValid()) Beep();
            lines << L::InfoF_DateModif() + DateText(modified);
            try {
                lines << itemrules::SizeLine(L::InfoF_Taille(), r.item.IsFolder() ? 0 : r.item.Length());
            } catch (const platform::FileError&) {
                lines << L::InfoF_Taille().replace(QStringLiteral("¿%"), kUnknown);
            }
            QString kind;
            if (r.item.IsFolder()) {
                kind = L::InfoF_Dossier();
                if (!r.folderRow) {
                    Beep();
                    Fncts::ConsistencyMessage(
                        QStringLiteral("Error ! Please contact the authors.\nEltDoss should be True !"));
                }
            } else {
                kind = r.aliasRow || r.item.IsAlias() ? L::InfoF_Alias() : L::InfoF_Fichier();
            }
            lines << L::InfoF_Kind() + kind;
            // Items have no type or creator code here.
            lines << L::InfoF_Type() << L::InfoF_Creat();
            const QString marks =
                itemrules::RepairedMarks(list->CellTextAt(i, ColLock), r.locked, r.invisible);
            if (marks != list->CellTextAt(i, ColLock)) list->SetCellTextAt(i, ColLock, marks);
            lines << L::InfoF_Verrouil() + marks.left(1);
            lines << L::InfoF_Invisible() + itemrules::Mark(r.invisible);
            QString perms;
            try {
                perms = Perms_Txt(r.item);
            } catch (const platform::FileError&) {
                perms = kUnknown;
            }
            lines << L::InfoF_Permissions() + perms;
            answer = Fncts::MyDialogBox(lines.join(u'\n'), QString(), L::Btn_Suiv(), L::Btn_Annuler(),
                                        L::Btn_AffDsFind(), 0, nullptr);
            if (answer == 3) Fncts::RevealEltFinder(r.item);
        } else {
            answer = ChecksumBox(r, message);
        }
        if (answer == 2) break;
        platform::YieldPoint();
    }
    if (noSelection) Beep();
}

void WinMain::CreerFichTxtSha() {
    App* app = App::instance();
    if (!app) return;
    // A remembered folder that the file system cannot name starts nowhere.
    FileItem start;
    try {
        start = Fncts::GetFitemAbsPath(app->DossShaPath, true);
    } catch (const platform::FileError&) {
    }
    const FileItem folder = Fncts::MyDialogFolder(start, L::Txt_SelectDossier(), nullptr);
    if (folder.IsNull()) return;
    app->DossShaPath = Fncts::AbsPath_f(folder, true);
    // Held open for the run, and its checksum files read and written
    // through it: a path swapped for a link meanwhile sends nothing
    // elsewhere, and through FUSE a folder the kernel let go of while an item
    // was read would come back under another number.
    std::shared_ptr<const platform::FolderHandle> held;
    try {
        held = platform::FolderHandle::Open(Fncts::GetItemMoT_f(folder, true));
    } catch (const platform::FileError&) {
    }
    const platform::ItemIdentity chosen = platform::ItemIdentity::Of(folder);

    MultiColumnList* list = ListBoxFich();
    std::vector<QString> entries;
    QSet<QString> bases;
    // The checksum files met so far, by their names in one letter case: on
    // a file system that ignores case (a memory card, a USB stick) two bases
    // can name one file. Its listing tells, never holding both names.
    QHash<QString, QList<QByteArray>> met;
    const auto metBefore = [&met, &folder](const FileItem& file) {
        QList<QByteArray>& names = met[file.Name().toCaseFolded()];
        const QByteArray name = file.NativeName();
        for (const QByteArray& other : names) {
            if (file.OwnNameInOtherCase(other) || folder.NativeChild(other).OwnNameInOtherCase(name))
                return true;
        }
        names.append(name);
        return false;
    };
    Fncts::ForEachRow(list->RowCount(), [&](int64_t i) {
        if (!list->RowSelectedAt(i)) return;
        const FileItem item = TakingPart(*this, i);
        if (item.IsNull() || item.IsFolder()) return;
        const QString base = list->CellTextAt(i, ColBase);
        // As the report names it: one line whatever the name holds.
        const QString fullName = platform::NameBytes::OneLine(base + list->CellTextAt(i, ColExt));
        // A name that cannot be a file's, or the mark of a row without one.
        if (!itemrules::BaseAccepted(base)) {
            entries.push_back(itemrules::code::BadName + fullName);
            return;
        }
        const QString fileName = itemrules::ChecksumFileName(base);
        // Two rows would fight over one file: the first one has it.
        if (bases.contains(base)) {
            entries.push_back(itemrules::code::Twice + fileName);
            return;
        }
        bases.insert(base);
        const FileItem csFile = folder.Child(fileName, false);
        if (!csFile.Exists()) {
            entries.push_back(itemrules::code::Missing + fileName);
            return;
        }
        // A link could lead out of the chosen folder: it is never written through.
        if (csFile.IsAlias()) {
            entries.push_back(itemrules::code::FileUnreadable + fileName);
            return;
        }
        if (metBefore(csFile)) {
            entries.push_back(itemrules::code::Twice + fileName);
            return;
        }
        const QString sum = app->FichPkgInfo_Sha(item, false);
        if (sum.isEmpty()) {
            entries.push_back(itemrules::code::Unreadable + fullName);
            return;
        }
        // The program yields while the item is read: the folder or the file
        // may have been swapped meanwhile, and nothing goes through another place.
        if (platform::ItemIdentity::Of(folder) != chosen || csFile.IsAlias()) {
            entries.push_back(itemrules::code::FileUnreadable + fileName);
            return;
        }
        QString text;
        try {
            if (!held) throw platform::FileError(ENOENT, QStringLiteral("Dossier absent"));
            platform::TextFileReader reader =
                platform::TextFileReader::OpenIn(*held, csFile.NativeName(), Fncts::DefAppEncod);
            // The bytes of a name that is not UTF-8 read back as the base carries them.
            // A checksum file holds a few hundred bytes: one longer is judged
            // by its start, which gives the same verdict, never read whole.
            constexpr qint64 kMostRead = 64 * 1024;
            text = Fncts::DefAppEncod.IsUTF8() ? platform::NameBytes::Text(reader.ReadAllBytes(kMostRead))
                                               : reader.ReadAll(kMostRead);
            reader.Close();
        } catch (const platform::FileError&) {
            entries.push_back(itemrules::code::FileUnreadable + fileName);
            return;
        }
        switch (itemrules::JudgeChecksumFile(text, base, sum)) {
        case itemrules::ChecksumVerdict::Foreign:
            entries.push_back(itemrules::code::Foreign + fileName);
            break;
        case itemrules::ChecksumVerdict::Same:
            entries.push_back(itemrules::code::Same + fullName);
            break;
        case itemrules::ChecksumVerdict::Stale:
            try {
                // Atomic: a failed rewrite leaves the old file whole.
                platform::TextFileWriter writer =
                    platform::TextFileWriter::CreateIn(*held, csFile.NativeName(), Fncts::DefAppEncod);
                const QString content = itemrules::ChecksumContent(base, sum);
                if (Fncts::DefAppEncod.IsUTF8())
                    writer.WriteBytes(platform::NameBytes::Bytes(content).value());
                else
                    writer.Write(content);
                writer.Close();
                entries.push_back(itemrules::code::Rewritten + fileName);
            } catch (const platform::FileError&) {
                entries.push_back(itemrules::code::WriteFailed + fileName);
            }
            break;
        }
    });
    Fncts::PlayT(Bop(), true);
    const QString report = itemrules::Report(L::Txt_TerminRapp(), entries, L::Txt_AucuneOpEffect());
    if (Fncts::MyDialogBox(report, QString(), L::Btn_ResetList(), L::Btn_Ok(), QString(), 0, this) != 1)
        return;
    Fncts::PlayT(Zoum(), false);
    ResetListe(true);
    if (const platform::SoundClip* zoum = Zoum()) zoum->WaitForEnd();
}

void WinMain::EltsSelCopy() {
    MultiColumnList* list = ListBoxFich();
    const FileItem destination = DestinationOfSelection(*this);
    if (destination.IsNull()) return;
    bool failed = false;
    // The folder chosen, held for the whole run: swapped for a link or
    // another folder meanwhile, its path sends no row elsewhere.
    std::shared_ptr<const platform::FolderHandle> into;
    try {
        into = platform::FolderHandle::Open(Fncts::GetItemMoT_f(destination, true));
    } catch (const platform::FileError&) {
    }
    {
        const platform::BusyPointer busy;
        // Its folder is tidied of what an ended run left there once in it.
        platform::Leftovers::NewRun();
        Fncts::ForEachRow(list->RowCount(), [&](int64_t i) {
            if (!list->RowSelectedAt(i)) return;
            const FileItem item = TakingPart(*this, i);
            // Nothing thrown for a row that cannot go: a million gone items
            // would each pay for an exception.
            if (item.IsNull() || !into) {
                failed = true;
                return;
            }
            try {
                // Never replaces, refuses a folder into itself, and takes back
                // what it made when it fails half-way.
                item.CopyTo(*into);
            } catch (const platform::FileError&) {
                failed = true;
            }
        });
    }
    EndReport(failed, Bop(), this);
}

void WinMain::EltsSelSupp() {
    MultiColumnList* list = ListBoxFich();
    if (FirstSelectedRow(*list) < 0) {
        Beep();
        return;
    }
    // The rows' folders as they stand when the user confirms: a row's item
    // goes only from its folder as it was then.
    QHash<QByteArray, platform::ItemIdentity> folders;
    const auto folderOf = [](const FileItem& item) {
        const QByteArray& path = item.NativePathBytes();
        return QByteArrayView(path).first(std::max<qsizetype>(0, FileItem::LastSlash(path)));
    };
    // The items a folder row's removal may take, by slot, that are there
    // now: one already gone before the command never counts as taken.
    QSet<int64_t> presentBefore;
    // Whether a folder is a listed item's or lies inside one.
    const auto insideListed = [this](QByteArrayView folder) {
        for (qsizetype end = folder.size(); end > 0; end = folder.first(end).lastIndexOf('/'))
            if (TabUpathElts.Contains(folder.first(end).toByteArray())) return true;
        return false;
    };
    // Rows of one folder mostly follow each other: the folder last met is
    // known without making its path again.
    QByteArray lastFolder;
    bool lastInsideListed = false;
    Fncts::ForEachRow(list->RowCount(), [&](int64_t i) {
        if (!list->RowSelectedAt(i)) return;
        const FileItem* stored = SlotItem(*this, i);
        if (!stored || stored->IsNull()) return;
        const QByteArrayView folder = folderOf(*stored);
        if (lastFolder.isNull() || folder != lastFolder) {
            lastFolder = folder.toByteArray();
            if (!folders.contains(lastFolder)) folders.insert(lastFolder, Fncts::HoldingFolder(*stored));
            lastInsideListed = insideListed(lastFolder);
        }
        if (lastInsideListed && stored->Exists()) presentBefore.insert(ListRowSlot(*list, i));
    });
    if (Fncts::MyDialogBox(L::Txt_SurEffEltsSel(), QString(), L::Btn_Supp(), L::Btn_NePasSupp(), QString(), 0,
                           this) != 1)
        return;
    bool failed = false;
    std::vector<int32_t> removed;
    // The path texts of the folders this run removed (ending with "/"): an
    // item that went with one of them is removed too.
    itemrules::RemovedFolders goneFolders;
    bool foldersGone = false;
    const auto wentWithFolder = [&](const FileItem& item, int64_t row) {
        const QString path = Fncts::AbsPath_f(item, false);
        if (!goneFolders.Holds(path)) return false;
        const QString cell1 = list->CellTextAt(row, ColPath);
        return cell1 == path || cell1 == path + u'/';
    };
    {
        const platform::BusyPointer busy;
        // However the run ends, the rows of the items it deleted leave the list.
        const Fncts::ScopeExit removeRows([&] {
            platform::Guarded("EltsSelSupp", [&] {
                list->RemoveRows(std::vector<int64_t>(removed.begin(), removed.end()));
            });
        });
        Fncts::ForEachRow(list->RowCount(), [&](int64_t i) {
            if (!list->RowSelectedAt(i)) return;
            const int64_t k = ListRowSlot(*list, i);
            try {
                // A gone item is fetched again only when a folder removed in
                // this run may have taken it.
                const FileItem* stored = SlotItem(*this, i);
                const FileItem item =
                    stored && (foldersGone || stored->Exists()) ? FetchedAgain(*stored) : FileItem();
                bool gone = false;
                if (!Fncts::PasNil_Existe_Alias(item, false)) {
                    gone =
                        !item.IsNull() && foldersGone && presentBefore.contains(k) && wentWithFolder(item, i);
                } else if (const QString cell1 = list->CellTextAt(i, ColPath);
                           Fncts::AbsPath_f(item, true) == cell1) {
                    // Only the item the row shows goes; a link goes as itself.
                    const bool folderRow = item.IsFolder();
                    // Only the item the row was made for.
                    gone = !Fncts::RemoveFileOrFolder(item, IdentityOfSlot(k),
                                                      folders.value(folderOf(item).toByteArray()), false);
                    // Rows inside went with it only where this folder was
                    // emptied, not another one found in its place.
                    if (folderRow &&
                        (gone || IdentityOfSlot(k).Still(platform::ItemIdentity::Of(item),
                                                         platform::ItemIdentity::NumbersKeptAt(item)))) {
                        goneFolders.Add(cell1);
                        foldersGone = true;
                    }
                }
                if (!gone) {
                    failed = true;
                    return;
                }
                TabElts[size_t(k)] = FileItem();
                if (k < TabUpathElts.size()) TabUpathElts.Set(qsizetype(k), QByteArray());
                RecordIdentity(k, FileItem());
                removed.push_back(int32_t(i));
            } catch (const platform::FileError&) {
                failed = true;
            }
        });
    }
    const int32_t x = itemrules::RowToSelectAfterRemoval(removed, int32_t(list->RowCount()));
    if (x >= 0) list->SetRowSelectedAt(x, true);
    if (list->RowCount() == 0) ResetListe(false);
    EndReport(failed, Whit(), this);
}

void WinMain::EltsSelAlias(bool aliases) {
    MultiColumnList* list = ListBoxFich();
    const FileItem destination = DestinationOfSelection(*this);
    if (destination.IsNull()) return;
    bool failed = false;
    Fncts::ForEachRow(list->RowCount(), [&](int64_t i) {
        if (!list->RowSelectedAt(i)) return;
        try {
            const FileItem item = TakingPart(*this, i);
            if (item.IsNull() ||
                Fncts::PasNil_Existe_Alias(destination.NativeChild(item.NativeName(), false), false)) {
                failed = true;
                return;
            }
            if (aliases) {
                platform::PlainAlert::Show(itemrules::OnlyOnMacText(QStringLiteral("MakeAlias")));
                failed = true;
            } else if (Fncts::MakeSymbLk(item, destination, item.Name()) != 0) {
                failed = true;
            }
        } catch (const platform::FileError&) {
            failed = true;
        }
    });
    EndReport(failed, Bop(), this);
}
