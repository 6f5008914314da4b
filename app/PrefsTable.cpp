/*
 * Builds the settings table once and answers the load and save steps from it. MakeRows adds one
 * row per key through the helper constructors, and attaches a row's own function pointers where
 * its codec does not say all. rows() builds the table on first use and throws std::logic_error
 * unless row k has key k for all KeyCount keys. Accepted turns a line's value into the text a row
 * takes, and Put stores that text in an application member, a row step or the window settings.
 * Preset puts the defaults before the first line, and Written gives each value's text for a save.
 */
#include "app/PrefsTable.h"

#include "app/App.h"
#include "app/AppServices.h"
#include "app/SettingsWindows.h"
#include "util/OptionTexts.h"

#include <limits>
#include <vector>

using namespace prefsformat;
using namespace prefsformat::keys;

namespace prefstable {

namespace {

// Merges the lambdas into one callable with every operator() visible, so std::visit picks the one
// that matches the member pointer the variant holds. The guide below lets the braces deduce F.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

const QChar kTab = QLatin1Char('\t');
const QChar kColon = QLatin1Char(':');

// A stored path that names no item, or that the file system cannot take,
// gives none.
platform::FileItem StoredItem(const QString& path) {
    // A FileError from the lookup becomes a null item, which MemberText writes as the empty text.
    try {
        return appservices::ItemOfAbsPath(path);
    } catch (const platform::FileError&) {
        return platform::FileItem();
    }
}

// The variant's alternative picks how the text is read. A monostate member puts nothing, and
// bounds that readBounds refuses leave the member unchanged; every other kind overwrites the
// member.
void PutMember(App& app, const AppMember& member, const QString& text) {
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [&](bool App::*p) { app.*p = readBool(text); },
                   [&](QString App::*p) { app.*p = text; },
                   [&](QStringList App::*p) { app.*p = readList(text, kTab); },
                   [&](QList<bool> App::*p) { app.*p = readFlags(text); },
                   [&](WindowRect App::*p) {
                       if (const auto b = readBounds(text)) app.*p = *b;
                   },
                   [&](platform::FileItem App::*p) { app.*p = StoredItem(text); },
               },
               member);
}

// Gives the text that PutMember reads back, using the same alternative; a null file item gives the
// empty text rather than a path.
QString MemberText(const App& app, const AppMember& member) {
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [&](bool App::*p) { return boolText(app.*p); },
                          [&](QString App::*p) { return app.*p; },
                          [&](QStringList App::*p) { return listText(app.*p, kTab); },
                          [&](QList<bool> App::*p) { return flagsText(app.*p); },
                          [&](WindowRect App::*p) { return boundsText(app.*p); },
                          [&](platform::FileItem App::*p) {
                              const platform::FileItem& item = app.*p;
                              return item.IsNull() ? QString() : appservices::AbsPath(item);
                          },
                      },
                      member);
}

// An application property: value and preset both come from preset. A row built without a preset
// has none, so Preset skips it unless a presetStep is set later.
Row Property(Key key, const char* name, AppMember member, Codec codec, std::optional<QString> preset = {}) {
    Row r{key, QString::fromLatin1(name), Home::App, QString(), member, codec};
    r.value = preset.value_or(QString());
    r.preset = preset;
    return r;
}

// A value held by a window or by the row's own steps. member stays monostate, and lo and hi
// default to 0 for codecs that do not read them.
Row Held(Key key, const char* name, Home home, const char* target, Codec codec, const QString& value,
         qint64 lo = 0, qint64 hi = 0) {
    Row r{key, QString::fromLatin1(name), home, QString::fromLatin1(target), {}, codec, lo, hi};
    r.value = value;
    return r;
}

Row Choice(Key key, const char* name, Home home, const char* target, int count, int value = 0) {
    // count is the number of choices: Choice(..., 8, 2) gives Range 0 to 7 with "2" as its value.
    return Held(key, name, home, target, Codec::Range, QString::number(value), 0, count - 1);
}

Row Box(Key key, const char* name, Home home, const char* target, bool on) {
    return Held(key, name, home, target, Codec::Flag, boolText(on));
}

Row PresetTo(Row r, const QString& preset) {
    r.preset = preset;
    return r;
}

// Copies value as it stands when called, so it must wrap a row whose value is already set.
Row PresetToValue(Row r) {
    r.preset = r.value;
    return r;
}

// Put back by the settings reset.
Row Resets(Row r) {
    r.reset = true;
    return r;
}

// Rows must be added in Key order; rows() rejects the table if any row is missing or out of place.
std::vector<Row> MakeRows() {
    const Home main = Home::MainWindow;
    const Home folder = Home::FolderView;
    std::vector<Row> t;
    // With this reserve, the pushes up to KeyCount do not reallocate, so a Row& returned by add
    // stays valid while the blocks below fill in its steps.
    t.reserve(KeyCount);
    auto add = [&t](Row r) -> Row& {
        t.push_back(std::move(r));
        return t.back();
    };

    {
        // The date of this launch is written; the previous one is read.
        Row& r = add(Property(LaunchDate, "Date Launch", {}, Codec::Own));
        // A value that is not an SQL date-time is refused, so the previous launch date keeps what
        // presetStep gave it, today's date.
        r.accepted = [](Load&, const QString& v) -> std::optional<QString> {
            if (platform::DateTimeStamp::FromSqlDateTime(v).IsNone()) return std::nullopt;
            return v;
        };
        r.put = [](Load& l, const QString& v) {
            l.app.DateDerLaunch = platform::DateTimeStamp::FromSqlDateTime(v);
        };
        // The save writes today's date, which the next launch reads as its previous launch.
        r.written = [](const Save& s) { return s.app.DateDuJour.SqlDateTime(); };
        r.presetStep = [](Load& l) { l.app.DateDerLaunch = l.app.DateDuJour; };
    }
    add(Property(DonationMade, "Deja Envoye Don 03", &App::DejaDonne, Codec::Flag, boolText(false)));
    add(Property(AutoUpdateCheck, "Auto Check Update", &App::AutoCheckUpdt, Codec::Flag, boolText(false)));
    {
        // Held until the last line, then tested against the screen.
        Row& r = add(PresetTo(Held(MainWindowBounds, "Fenetre WinMain", main, "", Codec::Bounds,
                                   QStringLiteral("20,60,820,584")),
                              QStringLiteral("-1,-1,0,0")));
        // Accepted has already normalised the text through the Bounds codec; value_or keeps the
        // held rectangle if the text still does not read.
        r.put = [](Load& l, const QString& v) { l.mainRect = readBounds(v).value_or(l.mainRect); };
    }
    // Only the left and top are preset, so that a window without its line
    // fails the bounds rule and opens at its default; width and height stay.
    add(Property(ExtWindowBounds, "Fenetre WinExt", &App::WExtPos, Codec::Bounds)).presetStep = [](Load& l) {
        // Width and height keep what the member held before the load.
        l.app.WExtPos.left = l.app.WExtPos.top = -1;
    };
    add(Box(FolderViewShown, "Aff F WinIcDoss", main, "SegButtWinIcDoss", false));
    {
        // Only its left and top, at full width; the window is placed after
        // the last line.
        Row& r = add(
            Held(FolderViewPlace, "Fenetre WinIcDoss", folder, "", Codec::Own, QStringLiteral("0,0,0,0")));
        r.put = [](Load& l, const QString& v) {
            // Fields missing from the line read as 0, because f.value gives an empty text and
            // readInteger reads that as 0. So "15" sets left 15 and top 0, while width and height
            // keep the stored values.
            const QStringList f = v.split(QLatin1Char(','));
            WindowRect b = l.settings.bounds(FolderViewPlace);
            const qint64 lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
            if (const auto n = readInRange(f.value(0), lo, hi)) b.left = static_cast<int32_t>(*n);
            if (const auto n = readInRange(f.value(1), lo, hi)) b.top = static_cast<int32_t>(*n);
            l.settings.set(FolderViewPlace, boundsText(b));
            // Recorded in the Load so that the work after the last line can tell that the file
            // held this line.
            l.folderViewPlaced = true;
        };
    }
    {
        // Written from whether the cleaning window was open when the quit
        // began, not from the toggle, which its closing has cleared.
        Row& r = add(Box(CleaningShown, "Aff F WinClDoss", main, "SegButtWinClDoss", false));
        r.written = [](const Save& s) { return boolText(s.cleaningWindowOpen); };
    }
    add(Property(CleaningBounds, "Fenetre WinClDoss", &App::WClDossPos, Codec::Bounds)).presetStep =
        [](Load& l) { l.app.WClDossPos.left = l.app.WClDossPos.top = -1; };
    // The Widths codec reads hi as a field count: a line is taken only with exactly 10
    // comma-separated fields, as in the default.
    add(Held(FileListWidths, "Largeur Col ListFich", main, "ListBoxFich", Codec::Widths,
             QStringLiteral("40,*,40,25%,60,140,20,0,0,0"), 0, 10));
    add(Property(ExtListWidths, "Largeur Col ListTabExt", &App::LargeColListTabExt, Codec::Text, QString()));
    {
        // The sort column, a tab, then whether the sort ascends.
        Row& r = add(
            Property(ExtListSort, "Tri Liste TabExt Col et Dir", {}, Codec::Own, QStringLiteral("0\tTrue")));
        r.put = [](Load& l, const QString& v) {
            // A line "3\tFalse" sets column 3 and a sort that does not ascend. A column outside 16
            // bits keeps the current one, and a missing second field reads as false.
            const QStringList f = v.split(kTab);
            if (const auto n = readInRange(f.value(0), std::numeric_limits<qint16>::min(),
                                           std::numeric_limits<qint16>::max()))
                l.app.ColTriListTabExt = static_cast<qint16>(*n);
            l.app.SortTriListTabExt = readBool(f.value(1));
        };
        r.written = [](const Save& s) {
            return QString::number(s.app.ColTriListTabExt) + kTab + boolText(s.app.SortTriListTabExt);
        };
    }
    add(Choice(FileListTextSize, "Taille Texte Liste", main, "PopupTailleTextListe", 8, 2));
    add(Property(CalendarClosesOnClick, "Ferme Calend Clic", &App::FermCalClic, Codec::Flag, boolText(true)));
    // Path rows pass through Accepted unchanged, and PutMember resolves them through StoredItem;
    // isPathKey finds them by this codec.
    add(Property(LastItem, "Dernier Elt Ouvert", &App::DerEltSelect, Codec::Path));
    add(Property(ChecksumFolder, "Dossier Fichiers Sha", &App::DossShaPath, Codec::Path));
    add(Property(FolderToClean, "Dossier a nettoyer", &App::DossAnett, Codec::Path));
    add(Property(WebAllowed, "Caract Autorises Web", &App::CarAutorisesWeb, Codec::Text, kAllowedWeb));
    {
        // Both web lists are held as texts and split after the last line.
        Row& r = add(Property(WebFind, "Caract Find Web", {}, Codec::Own, kFindWeb));
        // Only the raw text is held here; the save joins the list with colons, the same form as
        // the default.
        r.put = [](Load& l, const QString& v) { l.findText = v; };
        r.written = [](const Save& s) { return listText(s.app.CarFindWeb, kColon); };
    }
    {
        Row& r = add(Property(WebReplace, "Caract Repl Web", {}, Codec::Own, kReplWeb));
        r.put = [](Load& l, const QString& v) { l.replText = v; };
        r.written = [](const Save& s) { return listText(s.app.CarReplWeb, kColon); };
    }
    add(Box(AliasTargets, "Alias Original", main, "CheckBoxAliasOrg", true));
    add(Box(FolderContents, "Contenu Dossiers", main, "CheckBoxContDoss", false));
    {
        Row& r = add(Held(SubfolderDepth, "Niveau Ss Doss", main, "EditFieldNivSsDoss", Codec::Own,
                          QStringLiteral("10")));
        // The depth text is taken unchanged when DepthAccepted approves it; otherwise it is
        // refused and the settings keep what they hold.
        r.accepted = [](Load&, const QString& v) -> std::optional<QString> {
            if (!DepthAccepted(v)) return std::nullopt;
            return v;
        };
    }
    add(Box(ListSubfolders, "Lister Ss Doss", main, "CheckBoxListSsDoss", false));
    add(Box(ListInvisible, "Lister Invisibles", main, "CheckBoxListInvis", false));
    add(Resets(Box(ReplaceText, "Effacer Texte", main, "CheckBoxRemplTxt", false)));
    // A text the text check refuses, so that the main window's opening puts
    // its own in place when the file has none.
    const QString refused = QStringLiteral("a\t");
    add(PresetTo(Held(SearchText, "EdField RechTexte", main, "MemTextArech", Codec::Text, QString()),
                 refused));
    add(PresetTo(Held(ReplacementText, "EdField RemplTexte", main, "MemTextArempl", Codec::Text, QString()),
                 refused));
    add(PresetToValue(Held(NumberStart, "Nb a ajouter a Prefix Suffix", main, "AjPSfix", Codec::Counter,
                           QStringLiteral("0"))));
    // Returns the added row so that the caller can attach the put step that picks the prefix or
    // suffix store.
    auto templateRow = [&add](Key key, const char* name, bool prefix) -> Row& {
        // The window's template store checks and keeps the text.
        Row& r = add(PresetToValue(
            Held(key, name, main, "", Codec::Own, prefix ? QStringLiteral("::-") : QStringLiteral("-::"))));
        r.accepted = [](Load& l, const QString& v) -> std::optional<QString> {
            // VerifTexte applies its "PreSuffix" check; a text it rejects is refused, and the
            // preset stays.
            if (!l.app.VerifTexte(v, QStringLiteral("PreSuffix"))) return std::nullopt;
            return v;
        };
        return r;
    };
    add(Resets(Box(AddPrefix, "Prefixer", main, "CheckBoxPrefix", false)));
    templateRow(PrefixTemplate, "EdField Prefix", true).put = [](Load& l, const QString& v) {
        // The accepted text goes to the windows' template store, not into the settings.
        l.windows.StoreTemplate(true, v);
    };
    add(Resets(Box(AddSuffix, "Suffixer", main, "CheckBoxSuffix", false)));
    templateRow(SuffixTemplate, "EdField Suffix", false).put = [](Load& l, const QString& v) {
        l.windows.StoreTemplate(false, v);
    };
    add(Resets(Box(WebClean, "Epurer Web", main, "CheckBoxEpureNom", false)));
    add(Box(CaseSensitive, "Sensible Casse", main, "CheckBoxCasseSbl", true));
    add(Resets(Choice(NameCase, "Casse Nom", main, "RadioButtCasseNom", 4)));
    add(Resets(Choice(ExtCase, "Casse Ext", main, "RadioButtCasseExt", 4)));
    // Extensions are always shown here: the choice stays on leave.
    add(Resets(
        Held(ExtVisibility, "Masque Ext", main, "RadioButtMasqueExt", Codec::Fixed, QStringLiteral("0"))));
    add(Resets(Choice(ExtAdding, "Ajout Ext", main, "RadioButtAjoutExt", 4)));
    add(PresetTo(Held(AddedExt, "EdField Ajout Ext", main, "MemTextAjExt", Codec::Text, QString()), refused));
    // Neither box can be turned on: both read as off.
    add(Held(ClearTypeCreator, "Eff Type et Createur", main, "CheckBoxEffTypeCreat", Codec::Fixed,
             boolText(false)));
    add(Resets(Choice(DateChange, "Modifier Date modif Fichier", main, "RadioButtModifDate", 3)));
    add(PresetToValue(
        Held(SecondsToAdd, "Nb sec a ajouter", main, "AjSec", Codec::Counter, QStringLiteral("0"))));
    add(Resets(Choice(Locking, "Verrouillage", main, "RadioButtVerrouil", 3)));
    // Fixed codec: Accepted gives back "False" for any line, so the file cannot turn this on.
    add(Held(RefreshWindows, "Maj Fenetres", main, "CheckBoxMajIcFinder", Codec::Fixed, boolText(false)));
    // Two choices, 0 or 1, with 1 as the default; PresetToValue makes the load put 1 before the
    // first line as well.
    add(PresetToValue(Choice(ListResetPolicy, "Reset Liste", main, "MemButDelList", 2, 1)));
    add(PresetToValue(Choice(SettingsResetPolicy, "Reset Reglages", main, "MemButResReg", 3, 2)));
    add(Resets(Choice(FolderToolbar, "Barre Outils Fenetre", folder, "RadioButtBarOutilsF", 3)));
    add(Resets(Choice(FolderLabelPlace, "Position Texte", folder, "RadioButtPosTxt", 3)));
    add(Resets(Choice(FolderItemInfo, "Aff Info Fenetr F", folder, "RadioButtAffInfoF", 3)));
    add(Resets(Choice(FolderIconPreview, "Aff Apercu icon F", folder, "RadioButtApIcon", 3)));
    add(Resets(Choice(FolderTextSizeChoice, "Taille Texte", folder, "RadioButtTaillTxt", 2)));
    add(Resets(Choice(FolderTextSize, "Ind Taille Txt", folder, "PopupTaillTxt", 7, 2)));
    add(Resets(Choice(FolderArrangeChoice, "Rangement Texte", folder, "RadioButtRang", 2)));
    add(Resets(Choice(FolderArrangement, "Ind Rang Txt", folder, "PopupRang", 8)));
    add(Resets(Choice(FolderIconSizeChoice, "Taille Icone", folder, "RadioButtTaillicon", 2)));
    // Range 16 to 512: a line of "600" is refused and the preset "32" stays.
    add(PresetToValue(Resets(Held(FolderIconSize, "Val Taille Icon", folder, "SliderTaillicon", Codec::Range,
                                  QStringLiteral("32"), 16, 512))));
    add(Resets(
        Box(FolderIconSizeSkipsFolders, "Taille Ic ignor si que Doss", folder, "CheckBoxTicIgQDoss", false)));
    // The extension table: the default table until the file says otherwise.
    add(Property(ExtTable, "Tab Ext", &App::TabExt, Codec::List)).presetStep = [](Load& l) {
        // The default table from RetDefTabExt(0) is in place until a line replaces it.
        l.app.TabExt = l.app.RetDefTabExt(0);
    };
    {
        // An empty value is noted: with a one-row table it is that row.
        Row& r = add(Property(TypeTable, "Tab Type", &App::TabType, Codec::List));
        r.put = [](Load& l, const QString& v) {
            l.app.TabType = readList(v, kTab);
            // typeEmpty is true only when the file's line was empty; with no line it stays false
            // and the presetStep table stays.
            l.typeEmpty = v.isEmpty();
        };
        r.presetStep = [](Load& l) { l.app.TabType = l.app.RetDefTabExt(1); };
    }
    {
        Row& r = add(Property(CreatorTable, "Tab Creat", &App::TabCreat, Codec::List));
        r.put = [](Load& l, const QString& v) {
            l.app.TabCreat = readList(v, kTab);
            l.creatorEmpty = v.isEmpty();
        };
        r.presetStep = [](Load& l) { l.app.TabCreat = l.app.RetDefTabExt(2); };
    }
    add(Property(CleanFlags, "Liste NomsAnettDrp", &App::NomsAnettDrp, Codec::Flags));
    add(Property(CleanNames, "Liste NomsAnettTxt", &App::NomsAnettTxt, Codec::List));
    add(Property(CleanConfirms, "WinCl Dde ConfSupp", &App::WinClConfSupp, Codec::Flag, boolText(true)));
    return t;
}

} // namespace

std::span<const Row> rows() {
    // Built once, on the first call. If a check throws, the static stays uninitialised and the
    // next call builds the table again.
    static const std::vector<Row> t = [] {
        std::vector<Row> made = MakeRows();
        if (made.size() != static_cast<size_t>(KeyCount))
            throw std::logic_error("the settings table does not have a row per key");
        for (size_t k = 0; k < made.size(); ++k)
            if (made[k].key != static_cast<Key>(k))
                throw std::logic_error("the settings table is not in file order");
        return made;
    }();
    return t;
}

const Row& row(Key key) {
    // Indexes by the key's value, which the order check makes the row of that key; key must be
    // below KeyCount.
    return rows()[static_cast<size_t>(key)];
}

std::optional<QString> Accepted(const Row& r, Load& load, const QString& value) {
    // A row's own accepted step replaces the codec's rule entirely.
    if (r.accepted) return r.accepted(load, value);
    switch (r.codec) {
    case Codec::Flag:
        // Normalises the value to "True" or "False": "yes" becomes "False".
        return boolText(readBool(value));
    case Codec::Range:
        if (const auto n = readInRange(value, r.lo, r.hi)) return QString::number(*n);
        return std::nullopt;
    case Codec::Counter:
        // Never refuses: a text that is not a canonical 32-bit integer becomes "0", so "007" is
        // taken as "0".
        return counterText(readCounter(value));
    case Codec::Widths:
        // Here hi holds the required field count, and lo is not used.
        if (value.split(QLatin1Char(',')).size() != r.hi) return std::nullopt;
        return value;
    case Codec::Bounds:
        if (const auto b = readBounds(value)) return boundsText(*b);
        return std::nullopt;
    case Codec::Fixed:
        // The line is ignored and the row's own value is put instead.
        return r.value;
    case Codec::Text:
    case Codec::Path:
    case Codec::List:
    case Codec::Flags:
    case Codec::Own:
        break;
    }
    // Text, Path, List, Flags and Own rows take the value as it stands.
    return value;
}

void Put(const Row& r, Load& load, const QString& text) {
    // A put step comes before home; rows homed in a window store the text in settings under their
    // key.
    if (r.put)
        r.put(load, text);
    else if (r.home == Home::App)
        PutMember(load.app, r.member, text);
    else
        load.settings.set(r.key, text);
}

void Preset(Load& load) {
    for (const Row& r : rows()) {
        // A presetStep replaces the preset text, and rows with neither keep what they held. Rows
        // run in file order.
        if (r.presetStep)
            r.presetStep(load);
        else if (r.preset)
            Put(r, load, *r.preset);
    }
}

QString Written(const Row& r, const Save& save) {
    // The written step comes first, then the application member's text; otherwise the text the
    // window settings hold for the key.
    if (r.written) return r.written(save);
    if (r.home == Home::App) return MemberText(save.app, r.member);
    return save.settings.text(r.key);
}

} // namespace prefstable

namespace prefsformat {

const QString& keyName(int key) {
    // key is cast without a range check, so it must be a valid key below KeyCount.
    return prefstable::row(static_cast<Key>(key)).name;
}

int keyOf(const QString& name) {
    // A linear scan of the rows; the first name that matches in any letter case wins.
    for (const prefstable::Row& r : prefstable::rows())
        if (name.compare(r.name, Qt::CaseInsensitive) == 0) return r.key;
    return -1;
}

bool isPathKey(int key) {
    // The range test comes first, so -1 from keyOf or any out-of-range key gives false before
    // row() indexes the table.
    return key >= 0 && key < KeyCount &&
           prefstable::row(static_cast<Key>(key)).codec == prefstable::Codec::Path;
}

} // namespace prefsformat
