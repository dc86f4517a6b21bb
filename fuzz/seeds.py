#!/usr/bin/env python3
"""Writes the seed inputs of one fuzz target from the staged sample disc:

    seeds.py NAME STAGE OUTDIR

for the targets whose inputs are built from the disc's databases and files
(catalogue, data_version, picking_list, templates, jet, install_disc,
convert_messages, settings_writer). Texts are written as cp1252, as the
programs read them."""

import os
import sqlite3
import subprocess
import sys
import tempfile
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "sample", "gen"))

import collation  # noqa: E402


def connect(path):
    con = sqlite3.connect("file:" + urllib.parse.quote(path) + "?mode=ro", uri=True)
    collation.register(con)
    return con


def cp1252(text):
    return str(text).replace("\t", " ").replace("\n", " ").encode("cp1252", errors="replace")


def value(v):
    """A value of the catalogue input: its tag and its text."""
    if v is None:
        return b"n"
    if isinstance(v, int):
        return b"i" + str(v).encode()
    if isinstance(v, float):
        return b"r" + repr(v).encode()
    if isinstance(v, bytes):
        return b"b" + v.replace(b"\t", b" ").replace(b"\n", b" ")
    return b"t" + cp1252(v)


def table(con, database, name, where="", params=(), limit=200):
    cur = con.execute(f'SELECT * FROM "{name}" {where} LIMIT {limit}', params)
    columns = [c[0] for c in cur.description]
    lines = [b"\t".join([f"@{database} {name}".encode()] + [c.encode() for c in columns])]
    lines += [b"\t".join(value(v) for v in row) for row in cur]
    return lines


def write(out, name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


def settings(name, values):
    return b"\t".join([b"#" + name.encode()] + [cp1252(v) for v in values])


def dictionary(out):
    """The words of the catalogue input, for the fuzzer's mutations: the
    schema's databases, tables and columns and the value tags."""
    words = {"\n@ALL ", "\n@LANG ", "\n@WORK ", "\n#POS\t", "\n#FIND\t"}
    words |= {"\t" + tag for tag in "nirtb"}
    with open(os.path.join(HERE, "..", "sample", "gen", "schema.sql")) as f:
        for line in f:
            if line.startswith("CREATE TABLE"):
                name, columns = line.split(None, 2)[2].split(" (", 1)
                words.add(name)
            elif line.startswith("CREATE") or line.startswith("--"):
                continue
            else:
                columns = line
            for item in columns.split(","):
                column = item.strip().split(" ")[0].strip('"()')
                if column.isidentifier():
                    words.add("\t" + column)
    with open(os.path.join(os.path.dirname(out.rstrip("/")), "dict"), "w") as f:
        # The fuzzer's dictionary writes control bytes as \xHH.
        f.writelines('"' + w.replace("\t", "\\x09").replace("\n", "\\x0A") + '"\n' for w in sorted(words))


def catalogue(stage, out, limit=12):
    """Each page of the sample with the rows its readers meet."""
    dictionary(out)
    data = os.path.join(stage, "disc", "DATA")
    all_db = connect(os.path.join(data, "ORVA_ALL.MDB"))
    lang = connect(os.path.join(data, "FR", "ORVA_FR.MDB"))
    work = connect(os.path.join(stage, "program", "ORVA_WORK.MDB"))
    pages = lang.execute("SELECT SMOD, GRP, SGRP, NUMPAGE1 FROM T_PG_SGRP ORDER BY rowid").fetchall()
    step = max(1, len(pages) // limit)
    for i, (smod, grp, sgrp, page) in enumerate(pages[::step][:limit]):
        codmod = lang.execute("SELECT CODMOD FROM T_SMOD WHERE SMOD = ?", (smod,)).fetchone()
        codmod = codmod[0] if codmod else smod[:3]
        parts = [r[0] for r in lang.execute("SELECT DISTINCT NUMPR FROM T_PG WHERE NUMPAGE = ?", (page,))]
        marks = ",".join("?" * len(parts)) or "''"
        lines = [settings("POS", [smod, grp, sgrp, page[-3:], codmod]),
                 settings("FIND", [parts[0] if parts else "", "", "", "", smod, "", ""])]
        lines += table(lang, "LANG", "T_SMOD", "WHERE CODMOD = ?", (codmod,))
        for name in ("T_GRP", "T_SGRP", "T_CONV", "T_MAT", "T_COUL", "T_GAR"):
            lines += table(lang, "LANG", name)
        lines += table(lang, "LANG", "T_PG_SGRP", "WHERE SMOD = ?", (smod,))
        lines += table(lang, "LANG", "T_PG", "WHERE substr(NUMPAGE, 1, 4) = ? AND GRP = ?", (smod, grp))
        for name in ("T_OBS", "T_FAC"):
            lines += table(lang, "LANG", name, "WHERE NUMPAGE = ?", (page,))
        lines += table(lang, "LANG", "T_TABI", "WHERE SMOD = ?", (smod,), 5)
        lines += table(lang, "LANG", "T_RPL", f'WHERE "FROM" IN ({marks})', parts)
        lines += table(all_db, "ALL", "T_SYS")
        lines += table(all_db, "ALL", "T_MOD", "WHERE CODMOD = ?", (codmod,))
        for name in ("T_LIB", "T_LIBFAC"):
            lines += table(all_db, "ALL", name, "WHERE NUMPAGE = ?", (page,))
        for name in ("T_REPG", "T_FAIS", "T_FOUR"):
            lines += table(all_db, "ALL", name, f"WHERE NUMPR IN ({marks})", parts)
        lines += table(all_db, "ALL", "T_BOITE", "", (), 5)
        lines += table(work, "WORK", "T_PRPX", f"WHERE NUMPR IN ({marks})", parts)
        write(out, f"page{i}", b"\n".join(lines) + b"\n")


def data_version(stage, out):
    """T_SYS of the catalogue and of the work database, and a few prices."""
    dictionary(out)
    all_db = connect(os.path.join(stage, "disc", "DATA", "ORVA_ALL.MDB"))
    work = connect(os.path.join(stage, "program", "ORVA_WORK.MDB"))
    base = table(all_db, "ALL", "T_SYS") + table(work, "WORK", "T_PRPX", "", (), 5)
    write(out, "sample", b"\n".join(base + table(work, "WORK", "T_SYS")) + b"\n")
    sys_columns = b"@WORK T_SYS\tOFFSET\tDT_MAJPX\tFICHIER\tTAILLE\tDT_FICHIER"
    for i, row in enumerate([b"i53\tt2027-01-04 10:20:30\tttarv0205.dat\ti520\tt2027-01-04 10:20:30",
                             b"i-1\tt2099-12-31\tn\tn\tn",
                             b"r1.5\ti20270104\tb\x00\x01\tt520\tt"]):
        write(out, f"imported{i}", b"\n".join(base + [sys_columns, row]) + b"\n")


def picking_list(stage, out):
    """Lines of the sample's parts with their prices, as typed into the list."""
    lang = connect(os.path.join(stage, "disc", "DATA", "FR", "ORVA_FR.MDB"))
    work = connect(os.path.join(stage, "program", "ORVA_WORK.MDB"))
    prices = dict((r[0], r[1:]) for r in work.execute("SELECT NUMPR, PX_HT, PX_TTC FROM T_PRPX"))
    rows = lang.execute("SELECT DISTINCT NUMPR, DESPR, COEF FROM T_PG WHERE NUMPR <> '' LIMIT 60").fetchall()
    for i in range(0, len(rows), 6):
        fields = []
        for numpr, despr, coef in rows[i:i + 6]:
            ht, ttc = prices.get(numpr, ("", ""))
            fields += [cp1252(numpr), cp1252(despr or ""), cp1252(coef or "1"), str(ht).encode(), str(ttc).encode()]
        write(out, f"list{i // 6}", b"\0".join(fields))


def templates(stage, out):
    """Every page template of the disc, after its name in the data folder."""
    data = os.path.join(stage, "disc", "DATA")
    for folder, _, files in os.walk(data):
        for name in files:
            if name.lower().endswith((".htm", ".html")):
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, data)
                with open(path, "rb") as f:
                    write(out, rel.replace(os.sep, "_"), rel.encode() + b"\n" + f.read())


def jet(stage, out):
    """The Jet form's databases, whole and cut short."""
    for rel in ("disc/DATA/ORVA_ALL.MDB", "disc/DATA/FR/ORVA_FR.MDB", "disc/DATA/GB/ORVA_GB.MDB",
                "program/ORVA_WORK.MDB"):
        with open(os.path.join(stage, "jet", rel), "rb") as f:
            data = f.read()
        name = rel.replace("/", "_")
        write(out, name, data)
        write(out, name + ".cut", data[: len(data) // 2])


def install_disc(stage, out):
    """Disc folders the installer runs from, with the setups' languages."""
    for i, (folder, lang) in enumerate([("disc/GO", "FR"), ("ORVA_3.0/disc/GO", "GB"), ("first.last/x y/GO", "ES"),
                                        ("Pi\xe8ces 100%/GO", "DE"), ("disc.v2 b/GO", "IT")]):
        write(out, f"disc{i}", cp1252(folder) + b"\0" + lang.encode())


def convert_messages(stage, out):
    """What the image converter says of the sample's drawings, whole and cut."""
    drawings = os.path.join(stage, "disc", "DATA", "Dessins")
    found = sorted(os.path.join(d, f) for d, _, fs in os.walk(drawings) for f in fs if f.lower().endswith(".tif"))
    with tempfile.TemporaryDirectory() as tmp:
        for i, path in enumerate(found[:3]):
            with open(path, "rb") as f:
                data = f.read()
            for cut in (len(data), 600, 100):
                damaged = os.path.join(tmp, "in.tif")
                with open(damaged, "wb") as f:
                    f.write(data[:cut])
                run = subprocess.run(["convert", "tiff:" + damaged, "gif:" + os.path.join(tmp, "out.gif")],
                                     capture_output=True)
                write(out, f"drawing{i}_{cut}", run.stderr or b"\n")


def settings_writer(stage, out):
    """The program's settings files, with a key of each to write."""
    for i, (rel, section, key, val) in enumerate([("program/ORVA.INI", "System", "Lang", "GB"),
                                                  ("program/infobulles.ini", "FR", "hlp", "x"),
                                                  ("disc/GO/ORVA.INI", "System", "CDPath", "/media/cd/")]):
        path = os.path.join(stage, rel)
        if os.path.exists(path):
            with open(path, "rb") as f:
                write(out, f"ini{i}", b"\0".join([section.encode(), key.encode(), val.encode(), f.read()]))


TARGETS = {"catalogue": catalogue, "data_version": data_version, "picking_list": picking_list,
           "templates": templates, "jet": jet, "install_disc": install_disc,
           "convert_messages": convert_messages, "settings_writer": settings_writer}

if __name__ == "__main__":
    name, stage, out = sys.argv[1:4]
    TARGETS[name](stage, out)
