/*
 * Checks the localisation module against the list of accessors written out here. Every key must
 * have a non-empty text, reached the same way through its accessor and by name. Unknown names must
 * give a null text, and selected texts must match byte for byte. Placeholders, carriage returns,
 * line feeds and tabs may appear only in the texts listed for them. Texts that share a French
 * wording must keep their own keys, and the about text must keep its line layout. Because the K
 * macro takes the address of the accessor named by each key, a key that the module lacks stops the
 * build rather than failing at run time.
 */
#include "texts/Localisation.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// No accessor's text may contain this character: its presence is treated as a sign that a text was
// not fully resolved.
const QChar kMark(0x2021);
// A two-character sequence, counted as a pair so that a lone first character or a lone '%' is not
// taken for a placeholder.
const QString kPlaceholder = QString(QChar(0x00BF)) + QChar('%');

// Pairs a key's spelling with its accessor, so the test can compare the module's lookup by name
// with the direct call.
struct Accessor {
    const char* key;
    QString (*get)(const QString&);
};

// #key gives the spelling and &Localisation::key the address of the same-named accessor, so the
// two cannot drift apart.
#define K(key)                                                                                               \
    Accessor {                                                                                               \
#key, &Localisation::key                                                                             \
    }
// Every key the program uses, written out independently of the module's table.
const Accessor kAccessors[] = {K(Btn_AddDoss_HT),
                               K(Btn_AddFich_HT),
                               K(Btn_AffDsFind),
                               K(Btn_AffListExt_HT),
                               K(Btn_Annuler),
                               K(Btn_Arreter),
                               K(Btn_ChkSha_HT),
                               K(Btn_ChoisirDoss),
                               K(Btn_Cont),
                               K(Btn_DefTab_HT),
                               K(Btn_DejDon),
                               K(Btn_Del_HT),
                               K(Btn_Edit),
                               K(Btn_FAQ),
                               K(Btn_FaireDon),
                               K(Btn_Fermer),
                               K(Btn_Historic),
                               K(Btn_Info_HT),
                               K(Btn_LireAbout),
                               K(Btn_NePasSupp),
                               K(Btn_Nettoyer),
                               K(Btn_Ok),
                               K(Btn_OkWinExt_HT),
                               K(Btn_PressPap),
                               K(Btn_PressPapList_HT),
                               K(Btn_Quit),
                               K(Btn_ReglDef),
                               K(Btn_ReordNoList_HT),
                               K(Btn_Reset0),
                               K(Btn_Reset1),
                               K(Btn_Reset2),
                               K(Btn_ResetList),
                               K(Btn_ResetReg_HT),
                               K(Btn_SiteWeb),
                               K(Btn_Suiv),
                               K(Btn_Supp),
                               K(Btn_Traiter),
                               K(Btn_WinCl),
                               K(Btn_WinIc),
                               K(ChBoxAliasOrg),
                               K(ChBoxAutoUpdt),
                               K(ChBoxCasseSbl),
                               K(ChBoxCasseSbl_HT),
                               K(ChBoxConfSupp),
                               K(ChBoxContDoss),
                               K(ChBoxEffTypeCreat),
                               K(ChBoxEpureNom),
                               K(ChBoxFermCalClic),
                               K(ChBoxFermCalClic_HT),
                               K(ChBoxListInvis),
                               K(ChBoxListInvis_HT),
                               K(ChBoxListSsDoss),
                               K(ChBoxMajIcFinder),
                               K(ChBoxPrefix),
                               K(ChBoxRemplTxt),
                               K(ChBoxSuffix),
                               K(ChBoxTicIgQDoss),
                               K(GrBoxAffInfoF),
                               K(GrBoxApIcon),
                               K(GrBoxClDoss),
                               K(GrBoxDateModif),
                               K(GrBoxExt),
                               K(GrBoxNom),
                               K(GrBoxPosTxt),
                               K(GrBoxRang),
                               K(GrBoxTaillTxt),
                               K(GrBoxTaillicon),
                               K(GrBoxVerrouill),
                               K(GrBoxWinTB),
                               K(GrBox_HT),
                               K(InfoF_Alias),
                               K(InfoF_Creat),
                               K(InfoF_DateCreat),
                               K(InfoF_DateModif),
                               K(InfoF_Dossier),
                               K(InfoF_Fichier),
                               K(InfoF_Invisible),
                               K(InfoF_Kind),
                               K(InfoF_Nom),
                               K(InfoF_Package),
                               K(InfoF_Permissions),
                               K(InfoF_Taille),
                               K(InfoF_Type),
                               K(InfoF_Verrouil),
                               K(Infos_StTextCopRight),
                               K(Infos_Text_Don),
                               K(Infos_Texte),
                               K(ListBoxExtTitre),
                               K(ListBoxFichTitre),
                               K(ListeMois),
                               K(Menu_Aide),
                               K(Menu_AideAide),
                               K(Menu_AppleApropos),
                               K(Menu_AppleVMaJ),
                               K(Menu_Edit),
                               K(Menu_EditClear),
                               K(Menu_EditCopy),
                               K(Menu_EditCut),
                               K(Menu_EditPaste),
                               K(Menu_EditSelectAll),
                               K(Menu_Fichier),
                               K(Menu_FichierAddDoss),
                               K(Menu_FichierAddFich),
                               K(Menu_FichierAliasDoss),
                               K(Menu_FichierAliasFich),
                               K(Menu_FichierAliasSelElts),
                               K(Menu_FichierCopiDoss),
                               K(Menu_FichierCopiFich),
                               K(Menu_FichierCopiSelElts),
                               K(Menu_FichierEffDoss),
                               K(Menu_FichierEffFich),
                               K(Menu_FichierEffSelElts),
                               K(Menu_FichierInvVisSelElts),
                               K(Menu_FichierS_LinkDoss),
                               K(Menu_FichierS_LinkFich),
                               K(Menu_FichierS_LinkSelElts),
                               K(Menu_FichierVisiblDoss),
                               K(Menu_FichierVisiblFich),
                               K(Menu_Preferences),
                               K(Menu_WinTteFenPplan),
                               K(Menu_Window),
                               K(PopMenuRang),
                               K(PopupTtList_HT),
                               K(RdButtAfficher),
                               K(RdButtAjoutExt1),
                               K(RdButtAjoutExt2),
                               K(RdButtAjoutExt3),
                               K(RdButtCasse1),
                               K(RdButtCasse2),
                               K(RdButtCasse3),
                               K(RdButtDate),
                               K(RdButtDeverrouill),
                               K(RdButtLaisser),
                               K(RdButtMasquer),
                               K(RdButtPosTxtB),
                               K(RdButtPosTxtD),
                               K(RdButtVerrouiller),
                               K(StCarFindRepl_HT),
                               K(StTextCarFind),
                               K(StTextCarRepl),
                               K(StTextCaractWeb),
                               K(StTextNivSsDoss),
                               K(StTextPar),
                               K(StTextRafraichFinder),
                               K(StTextSec),
                               K(StTxt_NettFichs),
                               K(TxtFieldPSfix_HT),
                               K(Txt_AideNonDispo),
                               K(Txt_AlertAliasVide),
                               K(Txt_AlertFichEnDouble),
                               K(Txt_ApplicVaQuitter),
                               K(Txt_Attente),
                               K(Txt_AucuneOpEffect),
                               K(Txt_CertainsDropPasTraites),
                               K(Txt_CertainsEltSelPb),
                               K(Txt_CertainsFichAliasVide),
                               K(Txt_CertainsFichEnDouble),
                               K(Txt_CertainsFichPasTraites),
                               K(Txt_ChkShaCopPressPap),
                               K(Txt_ChkShaCoresPas),
                               K(Txt_ChkShaCorresp),
                               K(Txt_ChkShaPasPressPap),
                               K(Txt_ChkShaQueFich),
                               K(Txt_ChoisirDate),
                               K(Txt_ChoisirDossDest),
                               K(Txt_CombiExisteDeja),
                               K(Txt_CombiPasConf),
                               K(Txt_DropQueDoss),
                               K(Txt_FenetresNonMaj),
                               K(Txt_Jours),
                               K(Txt_LireCeci),
                               K(Txt_PasSuppNoms),
                               K(Txt_PbFindReplWeb),
                               K(Txt_PbNettoyage),
                               K(Txt_Process_annule),
                               K(Txt_ResetListExt),
                               K(Txt_RunFailed),
                               K(Txt_SelectDossier),
                               K(Txt_SelectFichier),
                               K(Txt_SelectQueDoss),
                               K(Txt_SurEffElt),
                               K(Txt_SurEffEltsSel),
                               K(Txt_TerminRapp),
                               K(Txt_TipsErrChqElt),
                               K(Txt_Tous),
                               K(Txt_TraitEnCours),
                               K(Txt_UpdateNoHost),
                               K(Txt_Ver_MaJ_impo),
                               K(Txt_Ver_Nouv),
                               K(Txt_Ver_a_jour),
                               K(UpDownArr_HT),
                               K(WinPref_Title)};
#undef K

// Decodes a UTF-8 literal into a QString. It is used for the expected texts that hold characters
// outside ASCII.
QString Fr(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(Localisation, EveryKeyHasAnAccessorReturningItsTextWithoutMark) {
    const QStringList keys = Localisation::Keys();
    // Both sides must count 192. A key added to the module without a line here, or the reverse,
    // changes one count and fails.
    EXPECT_EQ(std::size(kAccessors), 192u);
    EXPECT_EQ(keys.size(), 192);
    // A duplicate key in Keys() would make the set smaller than the list.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());

    for (const Accessor& a : kAccessors) {
        SCOPED_TRACE(a.key);
        // Each accessor takes a QString argument; all accessors are called here with an empty one.
        const QString text = a.get(QString());
        EXPECT_TRUE(keys.contains(QLatin1String(a.key)));
        EXPECT_TRUE(Localisation::HasKey(QLatin1String(a.key)));
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(kMark));
        // Looking up by name must give exactly what the accessor gives, so the name table and the
        // accessors agree.
        EXPECT_EQ(Localisation::Text(QLatin1String(a.key)), text);
        // Each call is a fresh lookup that gives the same text again.
        EXPECT_EQ(a.get(QString()), text);
    }
}

TEST(Localisation, UnknownNamesHaveNoText) {
    // The names tested are an empty name, a key that differs only in case, a qualified name, a key
    // with a trailing space, and a real key with extra letters appended. None of them may match.
    for (const char* name : {"", "Btn_ok", "Localisation.Btn_Ok", "Btn_Ok ", "Menu_WindowMenu"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Localisation::HasKey(QLatin1String(name)));
        // The text must be null, not just empty, so a caller can tell a missing key from an empty
        // text.
        EXPECT_TRUE(Localisation::Text(QLatin1String(name)).isNull());
    }
}

TEST(Localisation, TextsWithMarksBreaksAndCellsAreExact) {
    struct Case {
        QString text;
        QString expected;
    };
    // Each case pins one text exactly, including its carriage returns, tabs, line feeds,
    // placeholders and trailing spaces.
    const Case cases[] = {
        {Localisation::Txt_AideNonDispo(), Fr("L'aide n'est pas disponible pour ¿%.\rVeuillez lire “¿%”.\r "
                                              "\rCette version a été compilée pour ¿%.")},
        {Localisation::InfoF_Taille(), Fr("Taille : ¿% Ko (¿% octets)")},
        {Localisation::ListBoxFichTitre(), Fr("No\tChemin\tVerr\tNouveau Nom\tExt\tModifié\t•\t7\t8\t9")},
        {Localisation::ListeMois(), Fr("Janvier\rFévrier\rMars\rAvril\rMai\rJuin\rJuillet\rAoût\rSeptembre\rO"
                                       "ctobre\rNovembre\rDécembre")},
        {Localisation::Txt_Jours(), QStringLiteral(" days ")},
        {Localisation::ListBoxExtTitre(), Fr("Ext\tType\tCréat\t3")},
        {Localisation::Txt_CombiExisteDeja(), Fr("Cette combinaison fait double emploi.\r ")},
        {Localisation::Btn_ReordNoList_HT(),
         Fr("Réaffecter les numéro de ligne (1ère colonne) suivant le tri actuel\n"
            "(⌘ et ⌥ clic pour remettre les largeurs de colonnes par défaut)")},
        {Localisation::Txt_PasSuppNoms(), Fr("Vous ne pouvez pas supprimer les noms “¿%” et “¿%” !")},
        {Localisation::Infos_StTextCopRight(), Fr(". Tous droits réservés.")},
    };
    for (const Case& c : cases) {
        // Compares UTF-8 bytes in hex, so characters that look alike but differ in code point show
        // up as differing bytes. The expected text is printed beside the failure.
        EXPECT_EQ(c.text.toUtf8().toHex(' '), c.expected.toUtf8().toHex(' ')) << c.expected.toStdString();
    }

    // The marks and glyphs are the exact code points, whatever the source's encoding.
    EXPECT_EQ(Localisation::InfoF_Taille().count(kPlaceholder), 2);
    // The waiting text is one single character, not three dots.
    EXPECT_EQ(Localisation::Txt_Attente(), QString(QChar(0x2026)));
    EXPECT_TRUE(Localisation::Txt_TipsErrChqElt().contains(QChar(0x2318)));

    // A tab-separated header of ten cells: the fourth is "Nouveau Nom", the seventh a single
    // character, and the last three are the plain digits 7, 8 and 9.
    const QStringList cells = Localisation::ListBoxFichTitre().split('\t');
    ASSERT_EQ(cells.size(), 10);
    EXPECT_EQ(cells[3], "Nouveau Nom");
    EXPECT_EQ(cells[6], QString(QChar(0x2022)));
    EXPECT_EQ(cells.mid(7), QStringList({"7", "8", "9"}));

    // Months are separated by carriage returns, not line feeds. Twelve pieces means there is no
    // trailing separator.
    const QStringList months = Localisation::ListeMois().split('\r');
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months[11], Fr("Décembre"));
    // Eight rows, from "Aucun" to "Étiquette", split on carriage returns.
    const QStringList rows = Localisation::PopMenuRang().split('\r');
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.first(), "Aucun");
    EXPECT_EQ(rows.last(), Fr("Étiquette"));
}

// Transcription slips show up as a mark or a line break in the wrong text.
TEST(Localisation, PlaceholdersAndLineBreaksStandOnlyInTheirTexts) {
    // Expected placeholder counts per key. Any key not listed must have none: InfoF_Taille needs
    // exactly 2, and a key absent from the map needs 0.
    const QHash<QString, int> placeholders = {
        {"InfoF_Taille", 2}, {"Txt_PbFindReplWeb", 2}, {"Txt_AideNonDispo", 3}, {"Txt_PasSuppNoms", 2}};
    // The keys whose texts may hold a carriage return. Every other key must hold none.
    const QSet<QString> withCr = {"Infos_Text_Don",   "ListeMois",           "PopMenuRang",
                                  "Txt_AideNonDispo", "Txt_CombiExisteDeja", "Txt_CombiPasConf",
                                  "Txt_LireCeci",     "Txt_PbFindReplWeb"};
    const QSet<QString> withLf = {"Btn_ChkSha_HT", "Btn_ReordNoList_HT", "Infos_Texte"};
    const QSet<QString> withTab = {"ListBoxFichTitre", "ListBoxExtTitre"};

    // Walks the module's own key list, so a key missing from these sets is checked too and must be
    // free of these marks.
    for (const QString& key : Localisation::Keys()) {
        SCOPED_TRACE(key.toStdString());
        const QString text = Localisation::Text(key);
        EXPECT_EQ(text.count(kPlaceholder), placeholders.value(key, 0));
        // Counting the lone first character as well forces every one of its occurrences to be
        // followed by '%'.
        EXPECT_EQ(text.count(QChar(0x00BF)), placeholders.value(key, 0));
        EXPECT_EQ(text.contains('\r'), withCr.contains(key));
        EXPECT_EQ(text.contains('\n'), withLf.contains(key));
        EXPECT_EQ(text.contains('\t'), withTab.contains(key));
        // Line breaks are either a lone carriage return or a lone line feed, never the two
        // together.
        EXPECT_FALSE(text.contains(QStringLiteral("\r\n")));
        // Three full stops in a row are refused anywhere.
        EXPECT_FALSE(text.contains(QStringLiteral("...")));
    }
}

// Some keys share the same French wording. The test pins each pair so that both keys still return
// that text through their own accessor.
TEST(Localisation, SharedFrenchTextsKeepTheirOwnKeys) {
    EXPECT_EQ(Localisation::Btn_AffDsFind(), Fr("Afficher dans le Finder"));
    EXPECT_EQ(Localisation::Btn_Nettoyer(), Localisation::Btn_AffDsFind());
    EXPECT_EQ(Localisation::Btn_Supp(), "Supprimer");
    EXPECT_EQ(Localisation::RdButtAjoutExt3(), Localisation::Btn_Supp());
    EXPECT_EQ(Localisation::Menu_Fichier(), "Fichier");
    EXPECT_EQ(Localisation::InfoF_Fichier(), Localisation::Menu_Fichier());
    EXPECT_EQ(Localisation::StTextCaractWeb(), Fr("Caractères autorisés web :"));
    // The replacement list's label names that list, as the preferences'
    // warning quotes it.
    EXPECT_EQ(Localisation::StTextCarRepl(), Fr("Remplacer par :"));
}

TEST(Localisation, AboutTextIsThirtyOneLinesWithBlankSeparators) {
    const QString text = Localisation::Infos_Texte();
    // Without a trailing line feed, splitting gives exactly the 31 lines and no empty last piece.
    EXPECT_FALSE(text.endsWith('\n'));
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 31);
    // Line numbers here count from 1, while the list is indexed from 0: line n is lines[n - 1].
    const QSet<int> blank = {2, 5, 7, 10, 12, 14, 16, 17, 19, 22, 25, 28, 29};
    for (int n = 1; n <= 31; ++n) {
        SCOPED_TRACE(n);
        const QString& line = lines[n - 1];
        if (blank.contains(n)) {
            // A blank line is exactly one space, neither empty nor longer.
            EXPECT_EQ(line, " ");
        } else {
            EXPECT_GT(line.trimmed().size(), 1);
            EXPECT_EQ(line.endsWith(' '), n == 24);
        }
    }
    EXPECT_EQ(lines[19], "Cordialement,");
    EXPECT_TRUE(lines[20].contains(" et ") && lines[20].endsWith('.'));
    EXPECT_TRUE(lines[25].contains(Fr("“fr.Vesmark.Rebaptor Datas”")));
    EXPECT_TRUE(lines[30].startsWith("Localisation Italienne : "));
}
