"""The sample catalogue as rows: models, sub-models, groups, pages, part
lines, label rows and the search tables.

A value that differs by language is a (FR, GB) pair; `resolve` picks one.
Everything is built from fixed choices and a seeded random generator, so a
disc is the same every time it is generated.
"""

import random

from words import (ATTRIBUTES, COLOURS, COMMON_PART, COMPACT_PART, COMPLEMENTS, GROUPS, LINE_OBS,
                   MATERIALS, OBSERVATIONS, PARTS, SUBGROUPS, SUPPLIERS)

DATA_VERSION = "3.0.3"
SPECIAL_BLANK = "\u009d"   # cp1252 0x9D, the data's own blank
VAT = 1.196


def page_code(smod, grp, sgrp, rub):
    """SMOD in 1-4, GRP in 6, SGRP in 8-10, page number in 11-13."""
    return f"{smod[:4]:<4} {str(grp)[:1]} {sgrp[:3]:<3}{rub[-3:]:>3}"


def validity(date="", letter="", number="", mod=""):
    """A 21-character validity code: date YYYYMMDD, letter, number, modification."""
    return f"{date:<8}{letter:<1}{number:<8}{mod:<4}"


def part_number(grp, i):
    return f"{7700 + grp * 10 + i // 10:04d} {10 + i:02d}"


class SubModel:
    def __init__(self, codmod, smod, lib, grp1, grp2, at, decoup, placement, in_tsmod=True):
        self.codmod, self.smod, self.lib = codmod, smod, lib
        self.grp1, self.grp2, self.at, self.decoup = grp1, grp2, at, decoup
        self.placement = placement      # smod | prefix | zip | mixed
        self.in_tsmod = in_tsmod
        self.ranges = []                # (GRP, SGRP, SNUM, [rub, ...])


class Page:
    def __init__(self, sm, grp, sgrp, rub, numimg):
        self.sm, self.grp, self.sgrp, self.rub = sm, grp, sgrp, rub
        self.code = page_code(sm.smod, grp, sgrp, rub)
        self.numimg = numimg
        self.lines = []       # dicts of T_PG columns
        self.labels = []      # dicts of T_LIB columns
        self.obs = []         # T_OBS labels
        self.libfac = []      # T_LIBFAC ATT values
        self.fac = []         # (NUMLIGNE, ATT) of T_FAC
        self.where = sm.placement
        self.callouts = 0


class Model:
    def __init__(self, codmod, lib, link_text, picture=True):
        self.codmod, self.lib, self.link_text, self.picture = codmod, lib, link_text, picture
        self.smods = []


def resolve(value, lang_index):
    if isinstance(value, tuple):
        return value[lang_index]
    return value


class Catalogue:
    def __init__(self, large=0):
        self.rng = random.Random(20020405)
        self.models = []
        self.submodels = []
        self.pages = []
        self.parts = {}          # NUMPR -> (FR, GB) designation
        self.prices = {}         # NUMPR -> (PX_HT, PX_TTC)
        self.tables_all = {}
        self.tables_lang = {}
        self._numimg = {}
        self._build_models()
        if large:
            self._build_large(large)
        self._build_pages()
        self._build_special_pages()
        self._build_search_tables()
        self._build_prices()

    # ---- models and sub-models -------------------------------------------------
    def _model(self, codmod, lib, link_text=None, picture=True):
        m = Model(codmod, lib, link_text or codmod, picture)
        self.models.append(m)
        return m

    def _smod(self, model, *args, **kw):
        sm = SubModel(model.codmod, *args, **kw)
        model.smods.append(sm)
        self.submodels.append(sm)
        return sm

    def _build_models(self):
        r21 = self._model("R21", ("RIVANE 21", "RIVANE 21"), "R21 Rivane")
        self._smod(r21, "R211", ("Berline 1.4 à essence", "Saloon 1.4 petrol"), 1, 5, "AT1", "", "smod")
        self._smod(r21, "R212", ("Break 1.9 diesel", "Estate 1.9 diesel"), 1, 5, "AT1", "LASER", "zip")
        self._smod(r21, "R219", ("Série spéciale", "Special series"), 1, 1, "AT1", "", "smod",
                   in_tsmod=False)
        m45 = self._model("M45", ("MISTRAL 45", "MISTRAL 45"))
        self._smod(m45, "M451", ("Coupé 2.0 16V", "Coupé 2.0 16V"), 2, 5, "AT2", "LASER", "prefix")
        self._smod(m45, "M452", ("Cabriolet capoté", "Convertible"), 1, 4, "AT2", "NL", "mixed")
        c08 = self._model("C08", ("COBALT 8 UTILITAIRE", "COBALT 8 VAN"), picture=False)
        self._smod(c08, "C081", ("Fourgon tôlé", "Panel van"), 1, 9, "AT3", "", "prefix")
        self._smod(c08, "C082", ("Plateau-cabine", "Chassis cab"), 1, 2, None, None, "prefix")
        t3 = self._model("T3", ("TAMARIS 3", "TAMARIS 3"))
        self._smod(t3, "T3A0", ("Tamaris 3 série limitée", "Tamaris 3 limited edition"), 0, 0, "AT1", "",
                   "prefix")
        t30 = self._model("T30", ("TAMARIS 30", "TAMARIS 30"))
        for i in range(30):
            lib = (None, None) if i == 29 else (f"Tamaris 30 version {i + 1:02d} - façade",
                                                f"Tamaris 30 version {i + 1:02d} - fascia")
            self._smod(t30, f"T3{i:02d}", lib, 0, 0, "AT1", "", "prefix")

    def _build_large(self, n):
        for i in range(n):
            codmod = f"L{i // 30:02d}"
            if not self.models or self.models[-1].codmod != codmod:
                self._model(codmod, (f"LONGUE SÉRIE {i // 30:02d}", f"LONG RUN {i // 30:02d}"))
            self._smod(self.models[-1], f"L{i:03d}", (f"Série longue n° {i:03d}", f"Long run no. {i:03d}"),
                       1, 5, "AT1", "LASER" if i % 2 else "", "prefix")

    # ---- page tree -------------------------------------------------------------
    def _layout(self, sm):
        """Sub-group ranges of a sub-model: (GRP, SGRP, SNUM, pages)."""
        s = sm.smod
        if s == "R211":
            return [(1, "1A0", 1, 4), (1, "1B0", 1, 2), (1, "1C0", 1, 2), (2, "2A0", 1, 2),
                    (2, "2B0", 1, ["001", "002", "003"]), (2, "2B0", 2, ["003", "004", "005"]),
                    (3, "3A0", 1, 3), (3, "3B0", 1, 2), (4, "4A0", 1, 3), (4, "4B0", 1, 2),
                    (4, "4C0", 1, 2), (5, "5A0", 1, 2), (5, "5B0", 1, 3), (5, "5C0", 1, 1)]
        if s == "R212":
            return [(1, "1A0", 1, 3), (1, "1B0", 1, 2), (2, "2A0", 1, 2), (2, "2B0", 1, 2),
                    (3, "3A0", 1, ["045", "046"]), (3, "3B0", 1, 2), (3, "3C0", 1, 2),
                    (4, "4A0", 1, 3), (4, "4B0", 1, 2), (5, "5A0", 1, 2), (5, "5B0", 1, 2)]
        if s == "R219":
            return [(1, "1A0", 1, 2)]
        if s == "M451":
            return [(2, "2A0", 1, 2), (2, "2B0", 1, 2), (3, "3A0", 1, 2), (3, "3B0", 1, 2),
                    (4, "4A0", 1, 2), (4, "4C0", 1, 2), (5, "5A0", 1, 2), (5, "5B0", 1, 2)]
        if s == "M452":
            return [(1, "1A0", 1, 2), (1, "1B0", 1, 2), (2, "2A0", 1, 2), (2, "2B0", 1, 2),
                    (3, "3A0", 1, 2), (3, "3B0", 1, 2), (4, "4A0", 1, 2), (4, "4B0", 1, 2)]
        if s == "C081":
            return [(1, "1A0", 1, 2), (1, "1B0", 1, 2), (1, "1C0", 1, 2)]
        if s == "C082":
            return [(1, "1A0", 1, 3), (2, "2A0", 1, 2)]
        if s in ("T300", "T3A0"):
            return [(0, "0A0", 1, 1)]
        if s.startswith("L"):
            return [(g, sg, sn, 11) for (g, sg, sn) in SUBGROUPS if 1 <= g <= 5]
        return []

    def _next_numimg(self, sm):
        n = self._numimg.get(sm.smod, 0) + 1
        self._numimg[sm.smod] = n
        return f"{sm.smod}{n:04d}"

    def _build_pages(self):
        by_code = {}
        for sm in self.submodels:
            lines_per_page = 63 if sm.smod.startswith("L") else None
            first_page = True
            for grp, sgrp, snum, pages in self._layout(sm):
                rubs = pages if isinstance(pages, list) else [f"{i + 1:03d}" for i in range(pages)]
                sm.ranges.append((grp, sgrp, snum, rubs))
                for rub in rubs:
                    code = page_code(sm.smod, grp, sgrp, rub)
                    if code in by_code:
                        continue
                    page = Page(sm, grp, sgrp, rub, self._next_numimg(sm))
                    by_code[code] = page
                    # one long page for the benchmarks, after the first
                    # long-run sub-model (whose pages stay the same whatever N)
                    long_page = sm.smod == "L001" and first_page
                    first_page = False
                    self._fill_page(page, 300 if long_page else lines_per_page)
                    self.pages.append(page)
        self.by_code = by_code
        # the mixed sub-model keeps one sub-group in its zip archive, the rest loose
        for page in self.pages:
            if page.where == "mixed":
                page.where = "zip" if page.grp in (3, 4) else "smod"

    # ---- part lines ------------------------------------------------------------
    def _part(self, grp, i):
        pool = PARTS[grp]
        numpr = part_number(grp, i % len(pool))
        self.parts[numpr] = pool[i % len(pool)]
        return numpr, pool[i % len(pool)]

    def _line(self, page, n, repere, numpr, despr, **kw):
        line = {"NUMLIGNE": n, "NUMPAGE": page.code, "NUMIMG": page.numimg, "GRP": page.grp,
                "SGRP": page.sgrp, "REPERE": str(repere), "RANG": "01", "NUMPR": numpr, "COEF": "1",
                "DESPR": despr, "MAJ": "2002-04-05"}
        line.update(kw)
        page.lines.append(line)
        page.callouts = max(page.callouts, repere)
        return line

    def _large_part(self, grp, k):
        """Long-run pages: a part number of its own for each part, the
        designations of the group."""
        self._serial = getattr(self, "_serial", 0) + 1
        numpr = f"{1000 + self._serial // 100:04d} {self._serial % 100:02d}"
        pool = PARTS[grp]
        self.parts[numpr] = pool[k % len(pool)]
        return numpr, pool[k % len(pool)]

    def _fill_page(self, page, count=None):
        rng = self.rng
        grp = page.grp
        pool = PARTS[grp]
        nparts = count // 3 if count else rng.randint(3, 8)
        start = rng.randrange(len(pool))
        n = 0
        for k in range(nparts):
            numpr, despr = self._large_part(grp, start + k) if count else self._part(grp, start + k)
            runs = 1 if count is None and rng.random() < 0.7 else (3 if count else 2)
            for r in range(runs):
                n += 1
                kw = {"RANG": f"{r + 1:02d}", "COEF": rng.choice(["1", "2", "1", "(2)", "4", "1"])}
                c = rng.choice(COMPLEMENTS)
                if c[0]:
                    kw["DESCOMP"] = c
                if runs > 1:
                    # the lines of one part differ by their validity
                    if r == 0:
                        kw["VALFIN"] = validity("20000630")
                    else:
                        kw["VALDEB"] = validity("20000701")
                    kw["ATT1"] = "ADIESEL " if r % 2 else "AESSENC "
                    if count is None:
                        page.fac.append((n, kw["ATT1"]))
                if rng.random() < 0.25:
                    kw["CODMAT"] = rng.choice(list(MATERIALS))
                if rng.random() < 0.2:
                    kw["CODCOUL"] = rng.choice(list(COLOURS))
                if rng.random() < 0.15:
                    kw["DROITG"] = rng.choice(["D", "G"])
                if rng.random() < 0.1:
                    kw["OBSLIG"] = rng.choice(LINE_OBS)
                self._line(page, n, k + 1, numpr, despr, **kw)
        n += 1
        self.parts[COMMON_PART[0]] = COMMON_PART[1]
        self._line(page, n, nparts + 1, COMMON_PART[0], COMMON_PART[1], COEF="(4)")
        # label rows: one application line and, now and then, a supplier
        if count is None and rng.random() < 0.3:
            return
        page.labels.append({"NUMLIGNE": 1, "ATT1": "AESSENC " if grp % 2 else "ADIESEL ", "LIBAFP": "1",
                            "VALDEB": validity("19990101")})
        page.libfac.append("AESSENC " if grp % 2 else "ADIESEL ")
        if rng.random() < 0.5:
            page.labels.append({"NUMLIGNE": 2, "FOUR": rng.choice(SUPPLIERS),
                                "REFA": f"{rng.randint(100000, 999999)}", "LIBAFP": ""})
        if rng.random() < 0.3:
            page.obs.append(rng.choice(OBSERVATIONS))

    def _build_special_pages(self):
        """The hand-made cases, on pages whose codes the README lists."""
        bc = self.by_code
        # R211 1 1A0001: every kind of part line and label row
        p = bc[page_code("R211", 1, "1A0", "001")]
        p.lines, p.labels, p.obs, p.libfac, p.fac = [], [], [], [], []
        a, da = self._part(1, 0)
        b, db = self._part(1, 1)
        c, dc = self._part(1, 2)
        d, dd = self._part(1, 3)
        e, de = self._part(1, 4)
        f, df = self._part(1, 5)
        self._line(p, 1, 1, a, da, DESCOMP=("alésage 75,8", "bore 75.8"), CODMAT="ALU", CODCOUL="NOI",
                   ATT1="ADIESEL ", VALDEB=validity("19980915"), REFA="1")
        self._line(p, 2, 2, b, db, RANG="01", COEF="(2", VALDEB=validity("19980101", "O", "00012345"),
                   VALFIN=validity("", "", "", "M123"), ENLIDEB="D1998010100000042", ENLICODDEB="A",
                   OBSLIG=LINE_OBS[0], REFA="2", ATT1="ACLIM  -", ATT2="ABVA    ")
        self._line(p, 3, 2, b, db, RANG="02", COEF="2", VALDEB=validity("", "C", "00004711"),
                   ENLIFIN="EX25-0042", ENLICODFIN="B")
        self._line(p, 4, 2, b, db, RANG="03", COEF="0", VALDEB=validity("00000000"),
                   VALFIN=validity("20011231"), OBSLIG=LINE_OBS[1])
        self._line(p, 5, 3, c, dc, REMPL1=d, COEF1="(2)", REMPL2=e, COEF2="", REMPL3=f, COEF3="1",
                   LSTNFP=e)
        self._line(p, 6, 4, d, dd, COEF="(12)", DROITG="D", DESCOMP=COMPLEMENTS[1])
        self._line(p, 7, 4, e, de, COEF="(12)", DROITG="G", DESCOMP=COMPLEMENTS[0])
        self.parts[COMPACT_PART[0]] = COMPACT_PART[1]
        self._line(p, 8, 5, COMPACT_PART[0], COMPACT_PART[1], COEF="6", NLF="N")
        self._line(p, 9, 6, f, ("Joint" + SPECIAL_BLANK + "spécial", "Special" + SPECIAL_BLANK + "seal"),
                   CODMAT="ZINC", ATT1="ADIRASS-", ATT2="ACLIM   ", ATT3="ABVA    ")
        self._line(p, 10, 7, COMMON_PART[0], COMMON_PART[1], COEF="100", OBSLIG=None)
        p.fac = [(2, "ACLIM  -ABVA    "), (9, "ADIRASS-")]
        p.callouts = 7
        p.obs = [OBSERVATIONS[0], OBSERVATIONS[1], OBSERVATIONS[0]]
        p.libfac = ["ADIESEL AESSENC "]
        p.labels = [
            {"NUMLIGNE": 1, "FOUR": SUPPLIERS[0], "REFA": "WS 4711", "REFD": "WS 4712", "LIBAFP": "1",
             "ATT1": "ADIESEL "},
            {"NUMLIGNE": 2, "FOUR": SUPPLIERS[0], "REFA": "WS 4713", "REFD": "WS 4711", "LIBAFP": "2",
             "ATT1": "AESSENC ", "ATT2": "ACLIM   "},
            {"NUMLIGNE": 3, "FOUR": SUPPLIERS[1], "REFA": "FR-0815", "LIBAFV": "1",
             "VALDEB": validity("19980101"), "VALFIN": validity("20011231")},
            {"NUMLIGNE": 4, "ENLIDEB": "D1998010100000042", "ENLIFIN": "EX25-0051",
             "LIBAFV": "2", "LIBAFP": ""},
            {"NUMLIGNE": 5, "FOUR": SUPPLIERS[2], "REFA": "MU 12", "TOPLIBAF": "F", "LIBAFP": "3",
             "ATT1": "ABVA    "},
            {"NUMLIGNE": 6, "FOUR": "", "VALDEB": validity("", "", "", "M200"), "LIBAFV": "3"},
        ]
        # C081 1 1A0001: the special blank kept in an ENLI code, a reference without its supplier
        q = bc[page_code("C081", 1, "1A0", "001")]
        q.labels = [
            {"NUMLIGNE": 1, "FOUR": SUPPLIERS[1], "REFA": "FR-2210", "ENLIDEB": "D2001030100000017",
             "ENLIFIN": "E" + SPECIAL_BLANK + "K12-0317", "LIBAFP": "", "LIBAFV": "1"},
            {"NUMLIGNE": 2, "FOUR": "", "REFA": "FR-2299", "VALDEB": validity("", "", "", "M310"),
             "LIBAFP": "", "LIBAFV": "2"},
        ]
        # R211 1 1A0002: a page without label rows
        bc[page_code("R211", 1, "1A0", "002")].labels = []
        # R211 2 2B0003: in the ranges of sub-groups 2B0.1 and 2B0.2
        bc[page_code("R211", 2, "2B0", "003")].obs = [OBSERVATIONS[2]]
        # C081 1 1B0002: a null FOUR ends the label pass of its rubrique page
        q = bc[page_code("C081", 1, "1B0", "002")]
        q.labels = [{"NUMLIGNE": 1, "FOUR": None, "LIBAFP": "1", "ATT1": "APTAC35 "}]
        # C081 1 1A0002: its drawing is nowhere on the disc
        bc[page_code("C081", 1, "1A0", "002")].where = "missing"

    # ---- search tables ---------------------------------------------------------
    def _build_search_tables(self):
        pages = self.pages
        rep, fais, four = [], [], []
        for numpr in sorted(self.parts):
            h = sum(map(ord, numpr))
            if h % 3 == 0:
                rep.append({"NUMPR": numpr, "TYPREPORG": "O" if h % 2 else "", "REPORG": f"R{h % 97:02d}"})
            if h % 4 == 0:
                fais.append({"NUMPR": numpr.replace(" ", "") if h % 8 == 0 else numpr, "NUM": f"F{h % 50:03d}"})
            if h % 5 == 0:
                four.append({"NUMPR": numpr, "NOMFOUR": SUPPLIERS[h % len(SUPPLIERS)], "REFA": f"{h:06d}"})
                four.append({"NUMPR": numpr, "NOMFOUR": SUPPLIERS[h % len(SUPPLIERS)], "REFA": f"{h + 1:06d}"})
        a, b = part_number(1, 0), part_number(1, 1)
        rep += [{"NUMPR": a, "TYPREPORG": "O", "REPORG": "A12"}, {"NUMPR": a, "TYPREPORG": "", "REPORG": "B7"},
                {"NUMPR": a, "TYPREPORG": "", "REPORG": "C3"}, {"NUMPR": a, "TYPREPORG": "", "REPORG": "D9"}]
        fais += [{"NUMPR": COMPACT_PART[0], "NUM": "F100"}, {"NUMPR": b, "NUM": "F100"},
                 {"NUMPR": b.replace(" ", ""), "NUM": "F101"}]
        fais += [{"NUMPR": f"{9000 + i:04d}{i % 100:02d}", "NUM": "FX101"} for i in range(101)]
        four += [{"NUMPR": a, "NOMFOUR": SUPPLIERS[0], "REFA": "WS 4711"},
                 {"NUMPR": a, "NOMFOUR": SUPPLIERS[0], "REFA": "WS 9999"},
                 {"NUMPR": a, "NOMFOUR": SUPPLIERS[3], "REFA": "CS 1"},
                 {"NUMPR": a, "NOMFOUR": SUPPLIERS[0], "REFA": "WS 8888"}]
        mods = [("R21 RIVANE", "RIVANE 21"), ("R21 RIVANE", "RIVANE-21 BREAK"), ("M45", "MISTRAL 45"),
                ("R21", "RIVANE"), ("C08", "COBALT 8"), ("T30", "TAMARIS 30"), ("T3", "TAMARIS 3"),
                ("", "SANS CODE"), ("", "SANS CODE BIS")]
        boite = []
        for veh, eng, box in [("R21", "E7J", "JB1"), ("R21", "F8Q", "JB3"), ("R21", "F8Q", "JB5"),
                              ("M45", "F7R", "JC5"), ("C08", "S8U", "NG3")]:
            boite.append({"VEHICULE": veh, "MOTEUR": eng, "BOITE": box, "TYPE_BV": "Manuelle", "NB_RAPPORTS": "5",
                          "R1": "3,727", "R2": "2,048", "R3": "1,393", "R4": "1,029", "R5": "0,821",
                          "RAR": "3,545", "PONT": "4,067", "HUILE": "TRX 80W"})
        boite.append({"VEHICULE": "R21", "MOTEUR": None, "BOITE": "MB1", "TYPE_BV": "Automatique"})
        boite.append({"VEHICULE": "R21", "MOTEUR": "", "BOITE": "MB3", "TYPE_BV": "Automatique"})
        boite += [{"VEHICULE": "T30", "MOTEUR": "K4M", "BOITE": f"JH{i:03d}"} for i in range(101)]
        self.tables_all = {
            "T_SYS": [{"VERSION": DATA_VERSION}],
            "T_LIB": [dict(lab, NUMPAGE=p.code) for p in pages for lab in p.labels],
            "T_LIBFAC": [{"NUMPAGE": p.code, "ATT": att} for p in pages for att in p.libfac],
            "T_REPG": rep, "T_FAIS": fais, "T_FOUR": four,
            "T_MOD": [{"CODMOD": c, "LIB": lib} for c, lib in mods],
            "T_BOITE": boite,
        }
        tabi = []
        for smod, veh, pays, t1a in [("R211", "R21", "-FR-BE-", "B571"), ("R211", "R21", "FR-BE", "B572"),
                                     ("R212", "R21", " BE ", "K573"), ("R212", "R21", "--", None),
                                     ("M451", "M45", "FR-CH", ""), ("M452", "M45", "-DE-AT-", "D7A"),
                                     ("C081", "C08", "FR", "F40"), ("Z999", "ZORBA", "ES-PT", "Z01"),
                                     ("R219", "R21", "-IT-", "B579")]:
            tabi.append({"SMOD": smod, "VEHICULE": veh, "PAYS": pays, "T1A": t1a, "T1B": "X",
                         "FINIT_COM": ("Confort", "Comfort"), "FINIT_TECH": "RT", "MOTEUR": "E7J", "TECH": "T"})
        tabi += [{"SMOD": "T300", "VEHICULE": "T30", "PAYS": "FR", "T1A": f"T{i:03d}"} for i in range(101)]
        rpl = []
        for i in range(10):
            frm = part_number(1 + i % 5, i)
            to = part_number(1 + i % 5, i + 1)
            rpl.append({"FROM": frm.replace(" ", ""), "LISTE": "LE-ABC" if i == 0 else ("le-abc" if i == 1 else
                        ("LEX-1" if i == 2 else "")), "TO": to.replace(" ", ""),
                        "COMMENTAIRE": ("Remplacé par", "Replaced by")})
        rpl += [{"FROM": f"{8800 + i:04d}00", "LISTE": "", "TO": "990001", "COMMENTAIRE": "Lot"} for i in range(101)]
        self.lists = {"ABC": [r["FROM"] for r in rpl[:2]] + [r["TO"] for r in rpl[:2]]}
        conv = [{"AT": at, "ATTR": k, "LIB": v} for at, d in ATTRIBUTES.items() for k, v in d.items()]
        self.tables_lang = {
            "T_SMOD": [{"CODMOD": sm.codmod, "SMOD": sm.smod, "LIB": sm.lib, "GRP1": sm.grp1, "GRP2": sm.grp2,
                        "AT": sm.at, "DECOUP": sm.decoup} for sm in self.submodels if sm.in_tsmod],
            "T_GRP": [{"GRP": g, "LIB": lib} for g, lib in GROUPS.items()],
            "T_SGRP": [{"GRP": g, "SGRP": s, "SNUM": n, "LIB": lib} for (g, s, n), lib in SUBGROUPS.items()],
            "T_PG_SGRP": self._pg_sgrp(),
            "T_OBS": [{"NUMPAGE": p.code, "LIB": o} for p in pages for o in p.obs],
            "T_MAT": [{"CODMAT": k, "LIB": v} for k, v in MATERIALS.items()],
            "T_COUL": [{"CODCOUL": k, "LIB": v} for k, v in COLOURS.items()],
            "T_CONV": conv,
            "T_FAC": [{"NUMPAGE": p.code, "NUMLIGNE": n, "ATT": att} for p in pages for n, att in p.fac],
            "T_GAR": [{"CODGAR": "G12", "LIB": ("Garantie 12 mois", "12-month warranty")},
                      {"CODGAR": "G24", "LIB": ("Garantie 24 mois", "24-month warranty")}],
            "T_TABI": tabi,
            "T_RPL": rpl,
        }

    def _pg_sgrp(self):
        rows = []
        for sm in self.submodels:
            for grp, sgrp, snum, rubs in sm.ranges:
                first = page_code(sm.smod, grp, sgrp, rubs[0])
                last = page_code(sm.smod, grp, sgrp, rubs[-1])
                if sm.smod == "C081" and sgrp == "1C0":
                    last = None   # a null range end stops the rubrique page
                rows.append({"SMOD": sm.smod, "GRP": grp, "SGRP": sgrp, "SNUM": snum,
                             "NUMPAGE1": first, "NUMPAGE2": last})
        return rows

    def _build_prices(self):
        for numpr in sorted(self.parts):
            h = sum(map(ord, numpr)) * 7 % 9000
            ht = round(1.5 + h / 17.0, 2)
            self.prices[numpr] = (ht, round(ht * VAT, 2))
        self.prices.pop(part_number(5, 11), None)   # a part without a price
