"""Texts that the generator puts into the templates' {{T:key}} tokens.
A key missing from a language falls back to English."""

TEXTS = {
    "FR": {
        "catalogue": "Catalogue de pièces de rechange", "models": "Modèles", "language": "Changer de langue",
        "choose_model": "Choisissez un modèle dans la liste de gauche.",
        "about": "Disque d'exemple du catalogue ORVA. Données fictives : toute ressemblance serait fortuite.",
        "help": "Aide", "help_text": "Choisissez un modèle, puis une déclinaison, un groupe, un sous-groupe et "
        "une rubrique. Un clic sur une référence l'ajoute à la liste de prélèvement.",
        "picking": "Liste de prélèvement", "pic_cancel": "Retour à la planche", "pic_save": "Enregistrer",
        "pic_print_p": "Imprimer avec les prix", "pic_print_np": "Imprimer sans les prix",
        "pic_new": "Nouvelle liste", "pic_exp": "Exporter en texte", "customer": "Client",
        "address": "Adresse", "order": "Commande", "currency": "Monnaie", "total": "Total",
        "part": "Référence", "designation": "Désignation", "qty": "Qté", "price": "Prix HT",
        "total_ht": "Total HT", "total_ttc": "Total TTC", "search": "Recherche",
        "abbreviations": "Abréviations", "abr_av": "avant", "abr_ar": "arrière",
        "abr_bva": "boîte de vitesses automatique", "abr_dg": "droite / gauche", "lexicon": "Lexique",
        "search_button": "Rechercher", "harness": "Faisceau", "model": "Modèle", "engine": "Moteur",
        "submodel": "Déclinaison", "type": "Type", "result": "Résultat", "gearbox": "Boîte",
        "gears": "Rapports", "reverse": "M.AR", "axle": "Pont", "oil": "Huile",
        "old_part": "Ancienne réf.", "list": "Liste", "new_part": "Nouvelle réf.", "comment": "Remarque",
        "page": "Planche", "application": "Application", "price_ht": "Prix HT", "price_ttc": "Prix TTC",
        "no_result": "Aucun résultat pour cette recherche.", "catalogues": "Catalogues de la collection",
        "insert_disc": "Insérez le disque", "ok": "Valider", "cancel": "Annuler", "error": "Erreur",
        "wrong_disc": "Ce n'est pas le bon disque, ou il n'est pas lisible.",
        "back_catalogues": "Retour au choix des catalogues",
    },
    "GB": {
        "catalogue": "Spare-parts catalogue", "models": "Models", "language": "Change language",
        "choose_model": "Choose a model in the list on the left.",
        "about": "Sample disc of the ORVA catalogue. Invented data.",
        "help": "Help", "help_text": "Choose a model, then a version, a group, a sub-group and a page. "
        "A click on a part number adds it to the picking list.",
        "picking": "Picking list", "pic_cancel": "Back to the page", "pic_save": "Save",
        "pic_print_p": "Print with prices", "pic_print_np": "Print without prices", "pic_new": "New list",
        "pic_exp": "Export as text", "customer": "Customer", "address": "Address", "order": "Order",
        "currency": "Currency", "total": "Total", "part": "Part number", "designation": "Description",
        "qty": "Qty", "price": "Price", "total_ht": "Total excl. VAT", "total_ttc": "Total incl. VAT",
        "search": "Search", "abbreviations": "Abbreviations", "abr_av": "front", "abr_ar": "rear",
        "abr_bva": "automatic gearbox", "abr_dg": "right / left", "lexicon": "Lexicon",
        "search_button": "Search", "harness": "Harness", "model": "Model", "engine": "Engine",
        "submodel": "Version", "type": "Type", "result": "Result", "gearbox": "Gearbox", "gears": "Gears",
        "reverse": "Rev.", "axle": "Axle", "oil": "Oil", "old_part": "Old part", "list": "List",
        "new_part": "New part", "comment": "Remark", "page": "Page", "application": "Application",
        "price_ht": "Price excl. VAT", "price_ttc": "Price incl. VAT",
        "no_result": "Nothing found for this search.", "catalogues": "Catalogues of the series",
        "insert_disc": "Insert the disc", "ok": "OK", "cancel": "Cancel", "error": "Error",
        "wrong_disc": "This is not the right disc, or it cannot be read.",
        "back_catalogues": "Back to the catalogue choice",
    },
    "DE": {"catalogues": "Kataloge der Reihe", "insert_disc": "Legen Sie die Scheibe ein", "ok": "OK",
           "cancel": "Abbrechen", "error": "Fehler", "wrong_disc": "Falsche Scheibe oder nicht lesbar.",
           "back_catalogues": "Zurück zur Katalogauswahl"},
    "IT": {"catalogues": "Cataloghi della serie", "insert_disc": "Inserire il disco", "ok": "OK",
           "cancel": "Annulla", "error": "Errore", "wrong_disc": "Disco errato o illeggibile.",
           "back_catalogues": "Ritorno alla scelta dei cataloghi"},
    "ES": {"catalogues": "Catálogos de la colección", "insert_disc": "Introduzca el disco", "ok": "Aceptar",
           "cancel": "Cancelar", "error": "Error", "wrong_disc": "Disco equivocado o ilegible.",
           "back_catalogues": "Volver a la elección de catálogos"},
}

# The discs of the series as the catalogue-choice page lists them:
# (disc code of the CD link, disc word, ask page).
DISCS = [("PR", "ORVA", "Ask_ORVA.HTM"), ("ACC", "TRUVA", "Ask_TRUVA.HTM"), ("OUT", "KALDO", "Ask_KALDO.HTM"),
         ("NOS", "NOSKE", "Ask_NOSKE.HTM"), ("DRA", "DRAVELK", "Ask_DRAVELK.HTM"),
         ("PIR", "PIRL", "Ask_PIRL.HTM"), ("KOL", "KOLT", "Ask_KOLT.HTM"), ("ZEM", "ZEMI", "Ask_ZEMI.HTM")]

# Each catalogue language named in itself, as the catalogue-choice page offers it.
LANGUAGE_NAMES = {"FR": "Français", "GB": "English"}


def text(lang, key):
    return TEXTS.get(lang, {}).get(key, TEXTS["GB"].get(key, key))
