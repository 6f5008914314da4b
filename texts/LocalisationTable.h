// Text keys and their stored defaults (the default-text mark, then the French text),
// sorted by key. This file has no include guard on purpose: each includer defines
// LOCALISATION_TEXT(key, storedDefault) to expand the rows as it needs them.

LOCALISATION_TEXT(Btn_AddDoss_HT, "‡Ajouter un dossier")
LOCALISATION_TEXT(Btn_AddFich_HT, "‡Ajouter un fichier")
LOCALISATION_TEXT(Btn_AffDsFind, "‡Afficher dans le Finder")
LOCALISATION_TEXT(Btn_AffListExt_HT, "‡Afficher la liste des Extensions")
LOCALISATION_TEXT(Btn_Annuler, "‡Annuler")
LOCALISATION_TEXT(Btn_Arreter, "‡Arrêter")
LOCALISATION_TEXT(Btn_ChkSha_HT, "‡Calculer le Checksum SHA-256 du fichier et le comparer à celui contenu "
                                 "dans le presse-papiers.\n(⌘ et ⌥ clic pour fonction spéciale, voir FAQ)")
LOCALISATION_TEXT(Btn_ChoisirDoss, "‡Choisir dossier…")
LOCALISATION_TEXT(Btn_Cont, "‡Continuer")
LOCALISATION_TEXT(Btn_DefTab_HT, "‡Liste par défaut")
LOCALISATION_TEXT(Btn_DejDon, "‡J'ai déjà donné !")
LOCALISATION_TEXT(Btn_Del_HT, "‡Supprimer les éléments sélectionnés")
LOCALISATION_TEXT(Btn_Edit, "‡Éditer")
LOCALISATION_TEXT(Btn_FAQ, "‡FAQ")
LOCALISATION_TEXT(Btn_FaireDon, "‡Faire un don…")
LOCALISATION_TEXT(Btn_Fermer, "‡Fermer")
LOCALISATION_TEXT(Btn_Historic, "‡Historique")
LOCALISATION_TEXT(Btn_Info_HT, "‡Lire les informations")
LOCALISATION_TEXT(Btn_LireAbout, "‡Lire À propos")
LOCALISATION_TEXT(Btn_NePasSupp, "‡Ne pas supprimer")
LOCALISATION_TEXT(Btn_Nettoyer, "‡Afficher dans le Finder")
LOCALISATION_TEXT(Btn_Ok, "‡Ok")
LOCALISATION_TEXT(Btn_OkWinExt_HT, "‡Valide les modifications et ferme la fenêtre")
LOCALISATION_TEXT(Btn_PressPap, "‡Presse-papiers")
LOCALISATION_TEXT(Btn_PressPapList_HT,
                  "‡Copier les chemins des éléments sélectionnés de la liste dans le presse-papiers (+ ⌥ "
                  "pour ShellPath Terminal, + ⌥⇧ pour ShellPath Finder, + ⌘ pour les Nouveaux Noms, + ⌘⇧ "
                  "pour les Nouveaux Noms sans les extensions, + ⌃ pour les Nouvelles Extensions)")
LOCALISATION_TEXT(Btn_Quit, "‡Quitter")
LOCALISATION_TEXT(Btn_ReglDef, "‡Réglages par défaut")
LOCALISATION_TEXT(Btn_ReordNoList_HT,
                  "‡Réaffecter les numéro de ligne (1ère colonne) suivant le tri actuel\n(⌘ et ⌥ clic pour "
                  "remettre les largeurs de colonnes par défaut)")
LOCALISATION_TEXT(Btn_Reset0, "‡Sur demande uniquement")
LOCALISATION_TEXT(Btn_Reset1, "‡En quittant")
LOCALISATION_TEXT(Btn_Reset2, "‡Après traitement")
LOCALISATION_TEXT(Btn_ResetList, "‡Reset Liste")
LOCALISATION_TEXT(Btn_ResetReg_HT, "‡Réinitialiser les réglages")
LOCALISATION_TEXT(Btn_SiteWeb, "‡Site Web")
LOCALISATION_TEXT(Btn_Suiv, "‡Suivant")
LOCALISATION_TEXT(Btn_Supp, "‡Supprimer")
LOCALISATION_TEXT(Btn_Traiter, "‡Traiter")
LOCALISATION_TEXT(Btn_WinCl, "‡Nettoyer dossiers")
LOCALISATION_TEXT(Btn_WinIc, "‡Icônes fenêtres")
LOCALISATION_TEXT(ChBoxAliasOrg, "‡Utiliser l'alias au lieu de l'original")
LOCALISATION_TEXT(ChBoxAutoUpdt, "‡Vérifier automatiquement les mises à jour")
LOCALISATION_TEXT(ChBoxCasseSbl, "‡Aa")
LOCALISATION_TEXT(ChBoxCasseSbl_HT, "‡Remplacer par … sensible à la casse")
LOCALISATION_TEXT(ChBoxConfSupp, "‡Confirmation avant chaque suppression")
LOCALISATION_TEXT(ChBoxContDoss, "‡Gérer le contenu si dossier")
LOCALISATION_TEXT(ChBoxEffTypeCreat, "‡Effacer Type et Créateur")
LOCALISATION_TEXT(ChBoxEpureNom, "‡Épurer pour le web")
LOCALISATION_TEXT(ChBoxFermCalClic, "‡Fermer le calendrier quand une date est cliquée")
LOCALISATION_TEXT(ChBoxFermCalClic_HT, "‡Choix inversé en pressant la touche ⇧ lors du clic")
LOCALISATION_TEXT(ChBoxListInvis, "‡Lister éléments invisibles")
LOCALISATION_TEXT(ChBoxListInvis_HT, "‡Les éléments invisibles ne subiront aucune modification, ils seront "
                                     "simplement listés avec un symbole dans la colonne “Verr”")
LOCALISATION_TEXT(ChBoxListSsDoss, "‡Lister les sous-dossiers")
LOCALISATION_TEXT(ChBoxMajIcFinder, "‡Rafraîchir les fenêtres du Finder après traitement.")
LOCALISATION_TEXT(ChBoxPrefix, "‡Préfixer :")
LOCALISATION_TEXT(ChBoxRemplTxt, "‡Remplacer :")
LOCALISATION_TEXT(ChBoxSuffix, "‡Suffixer :")
LOCALISATION_TEXT(ChBoxTicIgQDoss, "‡Laisser si ne contient que des dossiers")
LOCALISATION_TEXT(GrBoxAffInfoF, "‡Afficher les informations")
LOCALISATION_TEXT(GrBoxApIcon, "‡Aperçu à la place de l'icône")
LOCALISATION_TEXT(GrBoxClDoss, "‡Dossier à nettoyer")
LOCALISATION_TEXT(GrBoxDateModif, "‡Date de modification")
LOCALISATION_TEXT(GrBoxExt, "‡Extensions")
LOCALISATION_TEXT(GrBoxNom, "‡Noms")
LOCALISATION_TEXT(GrBoxPosTxt, "‡Position du texte")
LOCALISATION_TEXT(GrBoxRang, "‡Rangement")
LOCALISATION_TEXT(GrBoxTaillTxt, "‡Taille du texte")
LOCALISATION_TEXT(GrBoxTaillicon, "‡Taille des icônes")
LOCALISATION_TEXT(GrBoxVerrouill, "‡Verrouillage")
LOCALISATION_TEXT(GrBoxWinTB, "‡Barre d'outils fenêtre")
LOCALISATION_TEXT(
    GrBox_HT, "‡Glisser déposer un dossier ici (⇧ clic sur le bouton pour révéler ce dossier dans le Finder)")
LOCALISATION_TEXT(InfoF_Alias, "‡Alias")
LOCALISATION_TEXT(InfoF_Creat, "‡Créateur : ")
LOCALISATION_TEXT(InfoF_DateCreat, "‡Créé : ")
LOCALISATION_TEXT(InfoF_DateModif, "‡Modifié : ")
LOCALISATION_TEXT(InfoF_Dossier, "‡Dossier")
LOCALISATION_TEXT(InfoF_Fichier, "‡Fichier")
LOCALISATION_TEXT(InfoF_Invisible, "‡Invisible : ")
LOCALISATION_TEXT(InfoF_Kind, "‡Genre : ")
LOCALISATION_TEXT(InfoF_Nom, "‡Nom : ")
LOCALISATION_TEXT(InfoF_Package, "‡Paquet")
LOCALISATION_TEXT(InfoF_Permissions, "‡Permissions RWX : ")
LOCALISATION_TEXT(InfoF_Taille, "‡Taille : ¿% Ko (¿% octets)")
LOCALISATION_TEXT(InfoF_Type, "‡Type : ")
LOCALISATION_TEXT(InfoF_Verrouil, "‡Verrouillé : ")
LOCALISATION_TEXT(Infos_StTextCopRight, "‡. Tous droits réservés.")
LOCALISATION_TEXT(Infos_Text_Don,
                  "‡Un don serait apprécié afin de m'aider à continuer le développement de ce programme, car "
                  "cela a un coût. Outre le temps passé, je dois payer mes licences.\r \rIl suffit de "
                  "cliquer le bouton PayPal ci-dessous, même si vous ne faites pas de don, pour ne plus voir "
                  "apparaître cette fenêtre.\r \rMerci beaucoup.")
LOCALISATION_TEXT(
    Infos_Texte,
    "‡Rebaptor gère les noms et les extensions des fichiers. Les noms ne sont modifiés que lorsque vous "
    "cliquez sur le bouton “Traiter”. Maintenir ⌥ enfoncée lors de ce clic inverse le choix de vider la "
    "liste à la fin du traitement, et maintenir ⌃ enfoncée inverse le choix de réinitialiser les réglages à "
    "la fin du traitement.\n"
    " \n"
    "Les fichiers et les dossiers peuvent être glissés déposés directement sur les listes. ⌃ clic sur un "
    "chemin de la liste le copie dans le presse-papiers (avec ⌥ en plus, c'est son chemin Shell qui est "
    "copié) et ⌥ clic affiche l'élément dans le gestionnaire de fichiers, appelé le “Finder”.\n"
    "⌃ clic sur une date d'un fichier de la liste en fait la date par défaut.\n"
    " \n"
    "Maintenir ⌥ ou ⌃ enfoncée à l'ouverture d'un sélecteur de fichier ou de dossier affiche les éléments "
    "invisibles et permet de choisir un alias.\n"
    " \n"
    "Un “:” placé devant le texte recherché remplace toutes ses occurrences, et un texte recherché réduit à "
    "“:” remplace le nom entier.\n"
    "Pour numéroter les noms en préfixe ou en suffixe, tapez autant de “:” que de chiffres souhaités. Un "
    "champ permet d'indiquer le nombre à ajouter à ce numéro (ou à lui retrancher).\n"
    " \n"
    "Dans la liste des extensions, “****” comme créateur ou comme type signifie n'importe quel code (joker) "
    ": la ligne s'applique alors par défaut lorsque la paire exacte créateur et type n'est pas trouvée.\n"
    " \n"
    "Maintenir ⌥ enfoncée en déplaçant les fenêtres additionnelles les remet à leur place par défaut.\n"
    " \n"
    "Maintenir ⌥ enfoncée au démarrage du programme rafraîchit les fenêtres du bureau, puis le programme "
    "quitte aussitôt.\n"
    " \n"
    " \n"
    "Toute distribution de ce programme, commerciale ou non, est interdite sans autorisation préalable.\n"
    " \n"
    "Cordialement,\n"
    "Marc Vesmark et Élise Vesmark.\n"
    " \n"
    "Toutes les suggestions sont les bienvenues.\n"
    "Merci de nous signaler tout dysfonctionnement. \n"
    " \n"
    "Rebaptor crée un dossier nommé “fr.Vesmark.Rebaptor Datas” dans le dossier “Application Support”.\n"
    "Les auteurs déclinent toute responsabilité quant à l'utilisation de ce programme et à toute perte de "
    "données qui pourrait en découler.\n"
    " \n"
    " \n"
    "Merci aux personnes qui ont testé et traduit ce programme.\n"
    "Localisation Italienne : Giulia Rossi")
LOCALISATION_TEXT(ListBoxExtTitre, "‡Ext\tType\tCréat\t3")
LOCALISATION_TEXT(ListBoxFichTitre, "‡No\tChemin\tVerr\tNouveau Nom\tExt\tModifié\t•\t7\t8\t9")
LOCALISATION_TEXT(
    ListeMois,
    "‡Janvier\rFévrier\rMars\rAvril\rMai\rJuin\rJuillet\rAoût\rSeptembre\rOctobre\rNovembre\rDécembre")
LOCALISATION_TEXT(Menu_Aide, "‡Aide")
LOCALISATION_TEXT(Menu_AideAide, "‡Aide Rebaptor")
LOCALISATION_TEXT(Menu_AppleApropos, "‡À propos de Rebaptor")
LOCALISATION_TEXT(Menu_AppleVMaJ, "‡Vérifier les mises à jour…")
LOCALISATION_TEXT(Menu_Edit, "‡Édition")
LOCALISATION_TEXT(Menu_EditClear, "‡Effacer")
LOCALISATION_TEXT(Menu_EditCopy, "‡Copier")
LOCALISATION_TEXT(Menu_EditCut, "‡Couper")
LOCALISATION_TEXT(Menu_EditPaste, "‡Coller")
LOCALISATION_TEXT(Menu_EditSelectAll, "‡Tout sélectionner")
LOCALISATION_TEXT(Menu_Fichier, "‡Fichier")
LOCALISATION_TEXT(Menu_FichierAddDoss, "‡Ajouter Dossier…")
LOCALISATION_TEXT(Menu_FichierAddFich, "‡Ajouter Fichier…")
LOCALISATION_TEXT(Menu_FichierAliasDoss, "‡Créer un Alias d’un Dossier…")
LOCALISATION_TEXT(Menu_FichierAliasFich, "‡Créer un Alias d’un Fichier…")
LOCALISATION_TEXT(Menu_FichierAliasSelElts, "‡Créer Alias des éléments sélectionnés…")
LOCALISATION_TEXT(Menu_FichierCopiDoss, "‡Copier un Dossier…")
LOCALISATION_TEXT(Menu_FichierCopiFich, "‡Copier un Fichier…")
LOCALISATION_TEXT(Menu_FichierCopiSelElts, "‡Copier les éléments sélectionnés…")
LOCALISATION_TEXT(Menu_FichierEffDoss, "‡Effacer un Dossier…")
LOCALISATION_TEXT(Menu_FichierEffFich, "‡Effacer un Fichier…")
LOCALISATION_TEXT(Menu_FichierEffSelElts, "‡Effacer les éléments sélectionnés…")
LOCALISATION_TEXT(Menu_FichierInvVisSelElts, "‡Inv. Visible des éléments sélectionnés…")
LOCALISATION_TEXT(Menu_FichierS_LinkDoss, "‡Créer un Lien S. d’un Dossier…")
LOCALISATION_TEXT(Menu_FichierS_LinkFich, "‡Créer un Lien S. d’un Fichier…")
LOCALISATION_TEXT(Menu_FichierS_LinkSelElts, "‡Créer Lien S. des éléments sélectionnés…")
LOCALISATION_TEXT(Menu_FichierVisiblDoss, "‡Inverser drapeau Visible d'un Dossier…")
LOCALISATION_TEXT(Menu_FichierVisiblFich, "‡Inverser drapeau Visible d'un Fichier…")
LOCALISATION_TEXT(Menu_Preferences, "‡Préférences…")
LOCALISATION_TEXT(Menu_WinTteFenPplan, "‡Tout ramener au premier plan")
LOCALISATION_TEXT(Menu_Window, "‡Fenêtre")
LOCALISATION_TEXT(
    PopMenuRang,
    "‡Aucun\rAligner sur la grille\rNom\rDate de modification\rDate de création\rTaille\rType\rÉtiquette")
LOCALISATION_TEXT(PopupTtList_HT, "‡Taille du texte de la liste")
LOCALISATION_TEXT(RdButtAfficher, "‡Afficher")
LOCALISATION_TEXT(RdButtAjoutExt1, "‡Ajouter :")
LOCALISATION_TEXT(RdButtAjoutExt2, "‡Ajout auto")
LOCALISATION_TEXT(RdButtAjoutExt3, "‡Supprimer")
LOCALISATION_TEXT(RdButtCasse1, "‡Minuscule")
LOCALISATION_TEXT(RdButtCasse2, "‡Majuscule")
LOCALISATION_TEXT(RdButtCasse3, "‡Capitale")
LOCALISATION_TEXT(RdButtDate, "‡Date et heure")
LOCALISATION_TEXT(RdButtDeverrouill, "‡Déverrouiller")
LOCALISATION_TEXT(RdButtLaisser, "‡Laisser")
LOCALISATION_TEXT(RdButtMasquer, "‡Masquer")
LOCALISATION_TEXT(RdButtPosTxtB, "‡En bas")
LOCALISATION_TEXT(RdButtPosTxtD, "‡À droite")
LOCALISATION_TEXT(RdButtVerrouiller, "‡Verrouiller")
LOCALISATION_TEXT(StCarFindRepl_HT, "‡Séparer les éléments par “:”")
LOCALISATION_TEXT(StTextCarFind, "‡Cherche :")
LOCALISATION_TEXT(StTextCarRepl, "‡Remplacer par :")
LOCALISATION_TEXT(StTextCaractWeb, "‡Caractères autorisés web :")
LOCALISATION_TEXT(StTextNivSsDoss, "‡Récursif jusqu'aux sous-dossiers niveau :")
LOCALISATION_TEXT(StTextPar, "‡par")
LOCALISATION_TEXT(StTextRafraichFinder, "‡Rafraîchissement des fenêtres du Finder en cours…")
LOCALISATION_TEXT(StTextSec, "‡s")
LOCALISATION_TEXT(StTxt_NettFichs, "‡Supprimer tout élément dont le nom est :")
LOCALISATION_TEXT(TxtFieldPSfix_HT, "‡Nombre à additionner au numéro en préfixe et/ou en suffixe")
LOCALISATION_TEXT(
    Txt_AideNonDispo,
    "‡L'aide n'est pas disponible pour ¿%.\rVeuillez lire “¿%”.\r \rCette version a été compilée pour ¿%.")
LOCALISATION_TEXT(Txt_AlertAliasVide, "‡Alias pointant dans le vide :")
LOCALISATION_TEXT(Txt_AlertFichEnDouble, "‡Fichier dont nom existait déjà :")
LOCALISATION_TEXT(Txt_ApplicVaQuitter,
                  "‡Il y a un problème non résolu avec le tableau des extensions, l'application va quitter. "
                  "Essayez à nouveau après avoir supprimer le fichier préférences.")
LOCALISATION_TEXT(Txt_Attente, "‡…")
LOCALISATION_TEXT(Txt_AucuneOpEffect, "‡Aucune opération effectuée.")
LOCALISATION_TEXT(Txt_CertainsDropPasTraites, "‡Certains fichiers n'ont pas été traités car non conformes.")
LOCALISATION_TEXT(Txt_CertainsEltSelPb, "‡Certains éléments n'ont pas été traités.")
LOCALISATION_TEXT(Txt_CertainsFichAliasVide,
                  "‡Certains fichiers n'ont pas été traités car ils étaient des alias pointant dans le vide.")
LOCALISATION_TEXT(Txt_CertainsFichEnDouble,
                  "‡Certains fichiers n'ont pas été traités car leur nom existait déjà.")
LOCALISATION_TEXT(
    Txt_CertainsFichPasTraites,
    "‡Certains fichiers n'ont pas été traités car soit ils étaient verrouillés, soit il y a eu un problème "
    "d'autorisation, soit il n'y avait pas d'extension correspondante, soit ils n’ont pas pu être renommés.")
LOCALISATION_TEXT(Txt_ChkShaCopPressPap, "‡Souhaitez-vous copier le Checksum SHA-256 de ce fichier dans le "
                                         "presse-papiers (⌥ pour copier également le nom) ?")
LOCALISATION_TEXT(Txt_ChkShaCoresPas,
                  "‡Le Checksum SHA-256 de ce fichier ne correspond pas à celui du presse-papiers.")
LOCALISATION_TEXT(Txt_ChkShaCorresp,
                  "‡Le Checksum SHA-256 de ce fichier correspond à celui du presse-papiers.")
LOCALISATION_TEXT(Txt_ChkShaPasPressPap, "‡Le presse-papiers ne contient pas un Checksum SHA-256.")
LOCALISATION_TEXT(
    Txt_ChkShaQueFich,
    "‡Le Checksum SHA-256 ne peut se calculer que sur un fichier (pas sur un dossier, ni sur un package).")
LOCALISATION_TEXT(Txt_ChoisirDate, "‡Choisir une date")
LOCALISATION_TEXT(Txt_ChoisirDossDest, "‡Choisir un dossier de destination :")
LOCALISATION_TEXT(Txt_CombiExisteDeja, "‡Cette combinaison fait double emploi.\r ")
LOCALISATION_TEXT(
    Txt_CombiPasConf,
    "‡Une combinaison n'est pas conforme. L'extension doit être précédée d'un point (.) et le type et le "
    "créateur doivent comporter 0 ou 4 caractères (attention aux caractères invisibles).\r ")
LOCALISATION_TEXT(Txt_DropQueDoss, "‡Vous ne pouvez glisser déposer qu'un dossier ici.")
LOCALISATION_TEXT(Txt_FenetresNonMaj, "‡Les fenêtres suivantes non pas pu être mises à jour :")
LOCALISATION_TEXT(Txt_Jours, "‡ days ")
LOCALISATION_TEXT(Txt_LireCeci, "‡ATTENTION !\r \rSoyez prudent en manipulant les extensions.")
LOCALISATION_TEXT(Txt_PasSuppNoms, "‡Vous ne pouvez pas supprimer les noms “¿%” et “¿%” !")
LOCALISATION_TEXT(Txt_PbFindReplWeb, "‡Les cellules “¿%” et “¿%” ont été modifiées, veuillez les vérifier "
                                     "!\rElles doivent contenir le même nombre d'éléments.")
LOCALISATION_TEXT(Txt_PbNettoyage, "‡Il y a un problème pendant le nettoyage du dossier.")
LOCALISATION_TEXT(Txt_Process_annule, "‡L'opération a été annulée en cours de traitement.")
LOCALISATION_TEXT(Txt_ResetListExt, "‡Voulez-vous réinitialiser la liste à ses valeurs par défaut ?")
LOCALISATION_TEXT(Txt_RunFailed, "‡L'opération en cours a rencontré un problème et s'est arrêtée.")
LOCALISATION_TEXT(Txt_SelectDossier, "‡Sélectionner un dossier :")
LOCALISATION_TEXT(Txt_SelectFichier, "‡Sélectionner un fichier :")
LOCALISATION_TEXT(Txt_SelectQueDoss, "‡Vous pouvez seulement sélectionner un dossier.")
LOCALISATION_TEXT(Txt_SurEffElt, "‡Êtes-vous sûr de vouloir supprimer cet élément ?")
LOCALISATION_TEXT(Txt_SurEffEltsSel,
                  "‡Êtes-vous sûr de vouloir supprimer les éléments sélectionnés dans la liste ?")
LOCALISATION_TEXT(Txt_TerminRapp, "‡Terminé, rapport :")
LOCALISATION_TEXT(Txt_TipsErrChqElt, "‡(Maintenir ⌘ enfoncée pour avoir une alerte à chaque élément).")
LOCALISATION_TEXT(Txt_Tous, "‡Tous")
LOCALISATION_TEXT(Txt_TraitEnCours,
                  "‡Vous ne pouvez pas quitter car un traitement est en cours, souhaitez-vous l'arrêter ?")
LOCALISATION_TEXT(Txt_UpdateNoHost, "‡Impossible de vérifier les mises à jour : cette version a été compilée "
                                    "sans adresse de mise à jour.")
LOCALISATION_TEXT(Txt_Ver_MaJ_impo, "‡Impossible de vérifier les mises à jour pour le moment, veuillez "
                                    "vérifier votre connexion internet ou réessayer plus tard.")
LOCALISATION_TEXT(Txt_Ver_Nouv, "‡Une nouvelle mise à jour est disponible.")
LOCALISATION_TEXT(Txt_Ver_a_jour, "‡Cette version est à jour.")
LOCALISATION_TEXT(UpDownArr_HT, "‡Maintenir appuyée la touche ⌥ lors du clic pour faire des pas de 10")
LOCALISATION_TEXT(WinPref_Title, "‡Préférences")
