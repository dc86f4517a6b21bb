"""Labels of the sample catalogue, in French and English.

Each entry is (FR, GB). Accented letters are on purpose: they show any
fault in the cp1252 conversion at once.
"""

LANGS = ("FR", "GB")
ALL_LANGS = ("FR", "GB", "DE", "IT", "ES")

GROUPS = {
    0: ("Généralités", "General"),
    1: ("Moteur", "Engine"),
    2: ("Embrayage et boîte", "Clutch and gearbox"),
    3: ("Freinage", "Brakes"),
    4: ("Carrosserie", "Body"),
    5: ("Électricité", "Electrical"),
    6: (" ", " "),            # blank label: linked picture, no list entry
    # 7: no row at all
    8: ("Garnissage intérieur", "Interior trim"),
    9: (None, None),          # null label: the sub-group page fails (94)
}

# (GRP, SGRP, SNUM): label
SUBGROUPS = {
    (0, "0A0", 1): ("Plaques et étiquettes", "Plates and labels"),
    (1, "1A0", 1): ("Bloc moteur", "Engine block"),
    (1, "1B0", 1): ("Distribution", "Timing gear"),
    (1, "1C0", 1): ("Lubrification", "Lubrication"),
    (2, "2A0", 1): ("Embrayage", "Clutch"),
    (2, "2B0", 1): ("Boîte 5 vitesses", "5-speed gearbox"),
    (2, "2B0", 2): ("Boîte 5 vitesses à relais", "5-speed gearbox, relay"),
    (3, "3A0", 1): ("Freins avant à disque", "Front disc brakes"),
    (3, "3B0", 1): ("Freins arrière à tambour", "Rear drum brakes"),
    (3, "3C0", 1): ("Antiblocage ABS", "Anti-lock ABS"),
    (4, "4A0", 1): ("Face avant", "Front end"),
    (4, "4B0", 1): ("Portes avant", "Front doors"),
    (4, "4C0", 1): ("Rétroviseurs", "Door mirrors"),
    (5, "5A0", 1): ("Charge et démarrage", "Charging and starting"),
    (5, "5B0", 1): ("Éclairage et signalisation", "Lighting and signalling"),
    (5, "5C0", 1): ("", ""),  # empty label: the SANS_TITRE word is shown
}

# Parts by group: (FR, GB) designations; numbers are made from the place.
PARTS = {
    0: [("Plaque constr.", "Maker's plate"), ("Étiquette pneus", "Tyre label"),
        ("Rivet", "Rivet"), ("Étiq. peinture", "Paint label")],
    1: [("Culasse", "Cylinder head"), ("Joint culasse", "Head gasket"), ("Piston", "Piston"),
        ("Segment", "Piston ring"), ("Bielle", "Connecting rod"), ("Vilebrequin", "Crankshaft"),
        ("Arbre à cames", "Camshaft"), ("Poulie", "Pulley"), ("Courroie dist.", "Timing belt"),
        ("Galet tendeur", "Tensioner"), ("Filtre à huile", "Oil filter"), ("Carter d'huile", "Oil sump"),
        ("Bouchon vidange", "Drain plug"), ("Soupape", "Valve"), ("Ressort soupape", "Valve spring"),
        ("Pompe à eau", "Water pump"), ("Thermostat", "Thermostat"), ("Durite", "Hose"),
        ("Jauge à huile", "Dipstick"), ("Goujon", "Stud")],
    2: [("Disque embray.", "Clutch disc"), ("Mécanisme", "Pressure plate"), ("Butée", "Release bearing"),
        ("Fourchette", "Fork"), ("Pignon", "Gear"), ("Synchroniseur", "Synchro ring"),
        ("Roulement", "Bearing"), ("Joint à lèvre", "Lip seal"), ("Câble embrayage", "Clutch cable"),
        ("Levier vitesses", "Gear lever"), ("Soufflet", "Boot"), ("Rotule", "Ball joint"),
        ("Carter de boîte", "Gearbox casing"), ("Arbre primaire", "Input shaft")],
    3: [("Disque de frein", "Brake disc"), ("Plaquettes", "Brake pads"), ("Étrier", "Caliper"),
        ("Flexible", "Brake hose"), ("Tambour", "Drum"), ("Mâchoire", "Brake shoe"),
        ("Cylindre roue", "Wheel cylinder"), ("Maître-cylindre", "Master cylinder"),
        ("Servofrein", "Brake booster"), ("Câble frein", "Handbrake cable"),
        ("Capteur ABS", "ABS sensor"), ("Bloc hydraul.", "Hydraulic unit")],
    4: [("Pare-chocs AV", "Front bumper"), ("Aile avant", "Front wing"), ("Capot", "Bonnet"),
        ("Porte avant", "Front door"), ("Rétroviseur", "Door mirror"), ("Poignée", "Handle"),
        ("Serrure", "Lock"), ("Charnière", "Hinge"), ("Joint de porte", "Door seal"),
        ("Vitre", "Window glass"), ("Lève-vitre", "Window winder"), ("Enjoliveur", "Trim"),
        ("Agrafe", "Clip"), ("Monogramme", "Badge"), ("Glace rétro.", "Mirror glass")],
    5: [("Alternateur", "Alternator"), ("Démarreur", "Starter"), ("Batterie", "Battery"),
        ("Faisceau moteur", "Engine harness"), ("Relais", "Relay"), ("Fusible", "Fuse"),
        ("Projecteur", "Headlamp"), ("Feu arrière", "Rear lamp"), ("Ampoule", "Bulb"),
        ("Commodo", "Stalk switch"), ("Avertisseur", "Horn"), ("Moteur essuie-g", "Wiper motor")],
}

COMMON_PART = ("7703 01", ("Vis H M6 x 16", "Bolt M6 x 16"))
COMPACT_PART = ("770199", ("Écrou à embase", "Flange nut"))

COMPLEMENTS = [("côté gauche", "left-hand"), ("côté droit", "right-hand"), ("à visser", "screw-on"),
               ("M8 x 1,25", "M8 x 1.25"), ("longueur 450 mm", "length 450 mm"), ("", ""),
               ("qualité supérieure", "premium"), ("", ""), ("rénové", "reconditioned"), ("", "")]

MATERIALS = {"ALU": ("Aluminium", "Aluminium"), "PLAS": ("Plastique", "Plastic"),
             "ACIE": ("Acier zingué", "Zinc-plated steel"), "CAOU": ("Caoutchouc", "Rubber")}
COLOURS = {"NOI": ("Noir", "Black"), "GRS": ("Gris métallisé", "Metallic grey"),
           "BLC": ("Blanc glacier", "Glacier white"), "RGE": ("Rouge grenat", "Garnet red")}

# Attribute tables (T_CONV): AT -> ATTR -> label.
ATTRIBUTES = {
    "AT1": {"DIESEL": ("Moteur diesel", "Diesel engine"), "ESSENC": ("Moteur essence", "Petrol engine"),
            "CLIM": ("Climatisation", "Air conditioning"), "BVA": ("Boîte automatique", "Automatic gearbox"),
            "DIRASS": ("Direction assistée", "Power steering")},
    "AT2": {"16V": ("Culasse 16 soupapes", "16-valve head"), "CABRIO": ("Capote électrique", "Power hood"),
            "CLIM": ("Climatisation régulée", "Climate control")},
    "AT3": {"PTAC35": ("PTAC 3,5 t", "GVW 3.5 t"), "HAYON": ("Hayon arrière", "Rear tailgate")},
}

OBSERVATIONS = [("Monter avec pâte d'étanchéité", "Fit with sealing compound"),
                ("Serrer à 25 N.m", "Tighten to 25 N.m"),
                ("Voir aussi page suivante", "See also next page"),
                ("Pièce livrée peinte en apprêt", "Part supplied primed"),
                ("Remplacer par paire", "Replace in pairs")]

LINE_OBS = [("Jusqu'à épuisement du stock", "Until stock is exhausted"),
            ("Remplacer les deux côtés à la fois", "Replace both sides together"),
            ("Après modification de la caisse", "After body modification")]

SUPPLIERS = ["Weiß & Söhne", "Frênault", "Müller GmbH", "Côtés SA", "Brückner"]
