// Loading and saving the preferences file.
#include "app/App.h"
#include "app/AppServices.h"
#include "app/PrefsFormat.h"
#include "platform/files/TextFileReader.h"
#include "platform/files/TextFileWriter.h"
#include "util/OptionTexts.h"

#include <cmath>
#include <limits>

using namespace prefsformat;

namespace {

// Refused by the checks of remembered texts, so that the main window's
// opening puts its own default in place.
const QString kRefusedText = QStringLiteral("a\t");

const WindowRect kMainDefault{20, 60, 860, 640};

const QString kReadFailed =
    QStringLiteral("Error ! Please contact the authors.\nPrefsCharger, problem while reading file!");

void SetIndex(int& target, const QString& value, int count) {
    if (const auto n = readIndex(value, count)) target = *n;
}

// A byte that is not UTF-8 spoils its own line only: it is kept as a raw
// byte, and only a path's line is read with it.
QString ReadFileText(const platform::FileItem& file) {
    auto reader = platform::TextFileReader::Open(file, platform::TextEncodingTag::UTF8());
    const QByteArray bytes = reader.ReadAllBytes();
    reader.Close();
    return decodeKeepingBytes(bytes);
}

// A stored path that names no item, or that the file system cannot take,
// gives none.
platform::FileItem StoredItem(const QString& path) {
    try {
        return appservices::ItemOfAbsPath(path);
    } catch (const platform::FileError&) {
        return platform::FileItem();
    }
}

// A name beside the file that nothing holds yet.
platform::FileItem AsideName(const platform::FileItem& folder) {
    const QString base = kFileName + kUnreadableSuffix;
    for (int i = 1; i < 10000; ++i) {
        const QString name = i == 1 ? base : base + QLatin1Char('.') + QString::number(i);
        platform::FileItem c = folder.Child(name);
        if (!c.Exists(false)) return c;
    }
    throw platform::FileError(EEXIST, QStringLiteral("no free name beside the preferences file"));
}

} // namespace

bool App::PrefsCharger() {
    SettingsWindows& win = Windows();

    // Every default is in place before the file is read, so that a failed or
    // partial read never leaves a setting empty.
    DateDerLaunch = DateDuJour;
    DejaDonne = false;
    AutoCheckUpdt = false;
    WindowRect mainRect{-1, -1, 0, 0};
    WExtPos.left = -1;
    WExtPos.top = -1;
    bool icDossMet = false;
    bool failed = false; // a value or a later step failed
    bool typeEmpty = false;
    bool creatEmpty = false;
    WClDossPos.left = -1;
    WClDossPos.top = -1;
    LargeColListTabExt.clear();
    ColTriListTabExt = 0;
    SortTriListTabExt = true;
    FermCalClic = true;
    CarAutorisesWeb = kAllowedWeb;
    QString findText = kFindWeb;
    QString replText = kReplWeb;
    CarFindWeb = readList(findText, QLatin1Char(':'));
    CarReplWeb = readList(replText, QLatin1Char(':'));
    WinClConfSupp = true;
    TabExt = RetDefTabExt(0);
    TabType = RetDefTabExt(1);
    TabCreat = RetDefTabExt(2);
    appservices::SetHelpTags(true);

    bool firstRun = false;
    QStringList lines;
    try {
        const platform::FileItem folder = appservices::DataFolder();
        if (folder.IsNull()) throw platform::FileError(ENOENT, QStringLiteral("no data folder"));
        const platform::FileItem file = folder.Child(kFileName, true);
        if (file.Exists(true) || file.Exists(false)) {
            lines = splitLines(ReadFileText(file));
        } else {
            firstRun = true;
        }
    } catch (const std::exception&) {
        // Read as a first run; the file is kept aside at the next save.
        prefsUnreadable_ = true;
        firstRun = true;
        lines.clear();
        appservices::Beeps(3);
        appservices::ConsistencyMessage(kReadFailed);
    }

    for (const QString& line : lines) {
        if (holdsRawBytes(line)) continue;
        if (line.left(kHelpTagPrefix.size()).compare(kHelpTagPrefix, Qt::CaseInsensitive) == 0) {
            appservices::SetHelpTags(readBool(line.mid(kHelpTagPrefix.size())));
            break;
        }
    }
    appservices::CheckWindowsOpen(win.MainWindow());

    // The windows' own defaults, once no window but the main one may be open.
    WindowSettings w = win.Read();
    w.ajPSfix = 0;
    w.memTextArech = kRefusedText;
    w.memTextArempl = kRefusedText;
    win.StoreTemplate(true, QStringLiteral("::-"));
    win.StoreTemplate(false, QStringLiteral("-::"));
    w.memTextAjExt = kRefusedText;
    w.ajSec = 0;
    w.memButDelList = 1;
    w.memButResReg = 2;
    w.sliderTaillicon = 32;

    for (const QString& line : lines) {
        const auto kv = splitLine(line);
        int key = kv ? keyOf(kv->key) : -1;
        if (holdsRawBytes(line) && !isPathKey(key)) key = -1;
        const QString& v = kv ? kv->value : line;
        try {
            switch (key) {
            case DateLaunch: {
                const auto d = platform::DateTimeStamp::FromSqlDateTime(v);
                if (!d.IsNone()) DateDerLaunch = d;
                break;
            }
            case DejaEnvoyeDon03:
                DejaDonne = readBool(v);
                break;
            case AutoCheckUpdate:
                AutoCheckUpdt = readBool(v);
                break;
            case FenetreWinMain:
                if (const auto b = readBounds(v)) mainRect = *b;
                break;
            case FenetreWinExt:
                if (const auto b = readBounds(v)) WExtPos = *b;
                break;
            case AffFWinIcDoss:
                w.segWinIcDoss = readBool(v);
                break;
            case FenetreWinIcDoss: {
                const QStringList f = v.split(QLatin1Char(','));
                const qint64 lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
                if (const auto n = readInRange(f.value(0), lo, hi))
                    w.icDossBounds.left = static_cast<int>(*n);
                if (const auto n = readInRange(f.value(1), lo, hi)) w.icDossBounds.top = static_cast<int>(*n);
                icDossMet = true;
                break;
            }
            case AffFWinClDoss:
                w.segWinClDoss = readBool(v);
                break;
            case FenetreWinClDoss:
                if (const auto b = readBounds(v)) WClDossPos = *b;
                break;
            case LargeurColListFich:
                if (v.split(QLatin1Char(',')).size() == w.listFichColumns) w.listFichWidths = v;
                break;
            case LargeurColListTabExt:
                LargeColListTabExt = v;
                break;
            case TriListeTabExtColEtDir: {
                const QStringList f = v.split(QLatin1Char('\t'));
                if (const auto n = readInRange(f.value(0), std::numeric_limits<qint16>::min(),
                                               std::numeric_limits<qint16>::max()))
                    ColTriListTabExt = static_cast<qint16>(*n);
                SortTriListTabExt = readBool(f.value(1));
                break;
            }
            case TailleTexteListe:
                SetIndex(w.popupTailleTextListe, v, w.popupTailleTextListeRows);
                break;
            case FermeCalendClic:
                FermCalClic = readBool(v);
                break;
            case DernierEltOuvert:
                DerEltSelect = StoredItem(v);
                break;
            case DossierFichiersSha:
                DossShaPath = v;
                break;
            case DossierANettoyer:
                DossAnett = StoredItem(v);
                break;
            case CaractAutorisesWeb:
                CarAutorisesWeb = v;
                break;
            case CaractFindWeb:
                findText = v;
                break;
            case CaractReplWeb:
                replText = v;
                break;
            case AliasOriginal:
                w.aliasOrg = readBool(v);
                break;
            case ContenuDossiers:
                w.contDoss = readBool(v);
                break;
            case NiveauSsDoss:
                if (DepthAccepted(v)) w.nivSsDoss = v;
                break;
            case ListerSsDoss:
                w.listSsDoss = readBool(v);
                break;
            case ListerInvisibles:
                w.listInvis = readBool(v);
                break;
            case EffacerTexte:
                w.remplTxt = readBool(v);
                break;
            case EdFieldRechTexte:
                w.memTextArech = v;
                break;
            case EdFieldRemplTexte:
                w.memTextArempl = v;
                break;
            case NbAAjouterAPrefixSuffix:
                w.ajPSfix = readCounter(v);
                break;
            case Prefixer:
                w.prefix = readBool(v);
                break;
            case EdFieldPrefix:
                if (VerifTexte(v, QStringLiteral("PreSuffix"))) win.StoreTemplate(true, v);
                break;
            case Suffixer:
                w.suffix = readBool(v);
                break;
            case EdFieldSuffix:
                if (VerifTexte(v, QStringLiteral("PreSuffix"))) win.StoreTemplate(false, v);
                break;
            case EpurerWeb:
                w.epureNom = readBool(v);
                break;
            case SensibleCasse:
                w.casseSbl = readBool(v);
                break;
            case CasseNom:
                SetIndex(w.casseNom, v, 4);
                break;
            case CasseExt:
                SetIndex(w.casseExt, v, 4);
                break;
            case MasqueExt:
                // Extensions are always shown here: the choice stays on leave.
                w.masqueExt = 0;
                break;
            case AjoutExt:
                SetIndex(w.ajoutExt, v, 4);
                break;
            case EdFieldAjoutExt:
                w.memTextAjExt = v;
                break;
            case EffTypeEtCreateur:
                w.effTypeCreat = false;
                break;
            case ModifierDateModifFichier:
                SetIndex(w.modifDate, v, 3);
                break;
            case NbSecAAjouter:
                w.ajSec = readCounter(v);
                break;
            case Verrouillage:
                SetIndex(w.verrouil, v, 3);
                break;
            case MajFenetres:
                w.majIcFinder = false;
                break;
            case ResetListe:
                if (const auto n = readInRange(v, 0, 1)) w.memButDelList = static_cast<qint16>(*n);
                break;
            case ResetReglages:
                if (const auto n = readInRange(v, 0, 2)) w.memButResReg = static_cast<qint16>(*n);
                break;
            case BarreOutilsFenetre:
                SetIndex(w.barOutilsF, v, 3);
                break;
            case PositionTexte:
                SetIndex(w.posTxt, v, 3);
                break;
            case AffInfoFenetrF:
                SetIndex(w.affInfoF, v, 3);
                break;
            case AffApercuIconF:
                SetIndex(w.apIcon, v, 3);
                break;
            case TailleTexte:
                SetIndex(w.taillTxt, v, 2);
                break;
            case IndTailleTxt:
                SetIndex(w.popupTaillTxt, v, w.popupTaillTxtRows);
                break;
            case RangementTexte:
                SetIndex(w.rang, v, 2);
                break;
            case IndRangTxt:
                SetIndex(w.popupRang, v, w.popupRangRows);
                break;
            case TailleIcone:
                SetIndex(w.taillicon, v, 2);
                break;
            case ValTailleIcon:
                if (const auto n = readInRange(v, w.sliderMin, w.sliderMax))
                    w.sliderTaillicon = static_cast<int>(*n);
                break;
            case TailleIcIgnorSiQueDoss:
                w.ticIgQDoss = readBool(v);
                break;
            case TabExtKey:
                TabExt = readList(v, QLatin1Char('\t'));
                break;
            case TabTypeKey:
                TabType = readList(v, QLatin1Char('\t'));
                typeEmpty = v.isEmpty();
                break;
            case TabCreatKey:
                TabCreat = readList(v, QLatin1Char('\t'));
                creatEmpty = v.isEmpty();
                break;
            case ListeNomsAnettDrp:
                NomsAnettDrp = readFlags(v);
                break;
            case ListeNomsAnettTxt:
                NomsAnettTxt = readList(v, QLatin1Char('\t'));
                break;
            case WinClDdeConfSupp:
                WinClConfSupp = readBool(v);
                break;
            default:
                break; // no key, or none of ours
            }
        } catch (const std::exception&) {
            // The lines after it are not read; what was read so far is
            // applied below and the file is kept aside at the next save.
            failed = true;
            break;
        }
        appservices::Yield();
    }

    try {
        // A one-row table whose type or creator is empty writes that column as
        // an empty value, which reads as no row at all: it is that one row.
        if (TabExt.size() == 1) {
            if (typeEmpty && TabType.isEmpty()) TabType = QStringList{QString()};
            if (creatEmpty && TabCreat.isEmpty()) TabCreat = QStringList{QString()};
        }
        w.mainBounds = OpeningRect(mainRect, w.mainMinWidth, w.mainMinHeight, win.ScreenWidth(),
                                   win.ScreenHeight(), kMainDefault);
        CarAutorisesWeb = appservices::Normalised(CarAutorisesWeb);
        CarFindWeb = readList(appservices::Normalised(findText), QLatin1Char(':'));
        CarReplWeb = readList(appservices::Normalised(replText), QLatin1Char(':'));
        // Likewise a single empty replacement is written as an empty value.
        if (CarFindWeb.size() == 1 && replText.isEmpty()) CarReplWeb = QStringList{QString()};
        if (CarReplWeb.size() != CarFindWeb.size()) {
            appservices::Beep();
            ModifNbEltsTab(CarReplWeb, static_cast<qint32>(CarFindWeb.size()) - 1,
                           static_cast<qint32>(CarReplWeb.size()) - 1);
        }
        w.prefixTemplate = win.Template(true);
        w.suffixTemplate = win.Template(false);
        win.Apply(w, !icDossMet);
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed) {
        prefsUnreadable_ = true;
        appservices::Beeps(3);
        appservices::ConsistencyMessage(kReadFailed);
        return true;
    }
    return firstRun;
}

QString App::PrefsText(bool cleaningWindowOpen) {
    const WindowSettings w = Windows().Read();
    const QChar tab = QLatin1Char('\t');
    auto path = [](const platform::FileItem& item) {
        return item.IsNull() ? QString() : appservices::AbsPath(item);
    };
    auto num = [](qint64 n) { return QString::number(n); };

    std::array<QString, KeyCount> v;
    v[DateLaunch] = DateDuJour.SqlDateTime();
    v[DejaEnvoyeDon03] = boolText(DejaDonne);
    v[AutoCheckUpdate] = boolText(AutoCheckUpdt);
    v[FenetreWinMain] = boundsText(w.mainBounds);
    v[FenetreWinExt] = boundsText(WExtPos);
    v[AffFWinIcDoss] = boolText(w.segWinIcDoss);
    v[FenetreWinIcDoss] = boundsText(w.icDossBounds);
    v[AffFWinClDoss] = boolText(cleaningWindowOpen);
    v[FenetreWinClDoss] = boundsText(WClDossPos);
    v[LargeurColListFich] = w.listFichWidths;
    v[LargeurColListTabExt] = LargeColListTabExt;
    v[TriListeTabExtColEtDir] = num(ColTriListTabExt) + tab + boolText(SortTriListTabExt);
    v[TailleTexteListe] = num(w.popupTailleTextListe);
    v[FermeCalendClic] = boolText(FermCalClic);
    v[DernierEltOuvert] = path(DerEltSelect);
    v[DossierFichiersSha] = DossShaPath;
    v[DossierANettoyer] = path(DossAnett);
    v[CaractAutorisesWeb] = CarAutorisesWeb;
    v[CaractFindWeb] = listText(CarFindWeb, QLatin1Char(':'));
    v[CaractReplWeb] = listText(CarReplWeb, QLatin1Char(':'));
    v[AliasOriginal] = boolText(w.aliasOrg);
    v[ContenuDossiers] = boolText(w.contDoss);
    v[NiveauSsDoss] = w.nivSsDoss;
    v[ListerSsDoss] = boolText(w.listSsDoss);
    v[ListerInvisibles] = boolText(w.listInvis);
    v[EffacerTexte] = boolText(w.remplTxt);
    v[EdFieldRechTexte] = w.memTextArech;
    v[EdFieldRemplTexte] = w.memTextArempl;
    v[NbAAjouterAPrefixSuffix] = counterText(w.ajPSfix);
    v[Prefixer] = boolText(w.prefix);
    v[EdFieldPrefix] = Windows().Template(true);
    v[Suffixer] = boolText(w.suffix);
    v[EdFieldSuffix] = Windows().Template(false);
    v[EpurerWeb] = boolText(w.epureNom);
    v[SensibleCasse] = boolText(w.casseSbl);
    v[CasseNom] = num(w.casseNom);
    v[CasseExt] = num(w.casseExt);
    v[MasqueExt] = num(w.masqueExt);
    v[AjoutExt] = num(w.ajoutExt);
    v[EdFieldAjoutExt] = w.memTextAjExt;
    v[EffTypeEtCreateur] = boolText(w.effTypeCreat);
    v[ModifierDateModifFichier] = num(w.modifDate);
    v[NbSecAAjouter] = counterText(w.ajSec);
    v[Verrouillage] = num(w.verrouil);
    v[MajFenetres] = boolText(w.majIcFinder);
    v[ResetListe] = num(w.memButDelList);
    v[ResetReglages] = num(w.memButResReg);
    v[BarreOutilsFenetre] = num(w.barOutilsF);
    v[PositionTexte] = num(w.posTxt);
    v[AffInfoFenetrF] = num(w.affInfoF);
    v[AffApercuIconF] = num(w.apIcon);
    v[TailleTexte] = num(w.taillTxt);
    v[IndTailleTxt] = num(w.popupTaillTxt);
    v[RangementTexte] = num(w.rang);
    v[IndRangTxt] = num(w.popupRang);
    v[TailleIcone] = num(w.taillicon);
    v[ValTailleIcon] = num(w.sliderTaillicon);
    v[TailleIcIgnorSiQueDoss] = boolText(w.ticIgQDoss);
    v[TabExtKey] = listText(TabExt, tab);
    v[TabTypeKey] = listText(TabType, tab);
    v[TabCreatKey] = listText(TabCreat, tab);
    v[ListeNomsAnettDrp] = flagsText(NomsAnettDrp);
    v[ListeNomsAnettTxt] = listText(NomsAnettTxt, tab);
    v[WinClDdeConfSupp] = boolText(WinClConfSupp);

    // A line end inside a value would end its line and could start another
    // key's (a file name may hold one). A path that holds one is not kept;
    // elsewhere it becomes "?", as the cleaning list's "Icon" name does.
    QString text;
    for (int k = 0; k < KeyCount; ++k) {
        // Only a path keeps bytes that are not UTF-8.
        QString value = isPathKey(k) ? v[static_cast<size_t>(k)] : withoutRawBytes(v[static_cast<size_t>(k)]);
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
            if (isPathKey(k)) {
                value.clear();
            } else {
                value.replace(QLatin1Char('\r'), QLatin1Char('?'));
                value.replace(QLatin1Char('\n'), QLatin1Char('?'));
            }
        }
        text += keyName(k) + kSeparator + value + QLatin1Char('\n');
    }
    return text;
}

void App::PrefsSauver(bool cleaningWindowOpen) {
    const platform::FileItem folder = appservices::DataFolder();
    if (!appservices::Exists(folder, true)) return;
    try {
        const QString text = PrefsText(cleaningWindowOpen);
        const platform::FileItem file = folder.Child(kFileName, true);
        platform::FileItem own = folder.Child(kFileName, false);
        if (prefsUnreadable_ && own.Exists(false)) {
            // The old file could not be read: keep it, never write over it.
            own.MoveTo(folder, AsideName(folder).Name());
        }
        prefsUnreadable_ = false;
        auto writer = platform::TextFileWriter::Create(file, platform::TextEncodingTag::UTF8());
        writer.WriteBytes(encodeKeepingBytes(text));
        writer.Close();
    } catch (const std::exception& e) {
        // The user is told which file stays as it was, and why.
        const auto* fileError = dynamic_cast<const platform::FileError*>(&e);
        appservices::Beeps(3);
        appservices::ConsistencyMessage(
            QStringLiteral(
                "Error ! Please contact the authors.\nPrefsSauver, problem while writing file!\n") +
            (fileError ? fileError->Message() : appservices::AbsPath(folder.Child(kFileName, false))));
    }
}
