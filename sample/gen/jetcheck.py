"""Checks a disc's Jet form against its SQLite form, reading the Jet files
through libmdb's tools: every file but the databases the same, and every
database a Jet file of the version the disc gives it, whose tables hold the
SQLite database's columns and rows, values, nulls and order alike.
"""

import datetime
import filecmp
import os
import re
import sqlite3
import subprocess
import zipfile

import jetdisc
import urllib.parse

FIELD, ROW, NULL = "\x1f", "\x1e", "\x1d"
DATABASE = re.compile(r"ORVA_(\w+)\.MDB", re.IGNORECASE)
MAX_FAULTS_PER_TABLE = 5
DATE_FORMAT = "%Y-%m-%d %H:%M:%S"
# Jet 3 text comes out of the reader as ISO-8859-1 (MDB_JET3_CHARSET below) so
# that no byte is lost; these are the cp1252 letters of 0x80-0x9F.
FROM_1252 = {0x80 + i: bytes([0x80 + i]).decode("cp1252", errors="ignore") or chr(0x80 + i) for i in range(32)}


def tree(root):
    """The files under root but the programs (which the stage copies in)."""
    out = {}
    for base, _, files in os.walk(root):
        for name in files:
            path = os.path.join(base, name)
            if not os.access(path, os.X_OK):
                out[os.path.relpath(path, root)] = path
    return out


class Checker:
    def __init__(self, nulls_tool, fault):
        self.nulls_tool, self.fault = nulls_tool, fault
        self.env = dict(os.environ, MDB_JET3_CHARSET="ISO-8859-1")

    def run(self, args, where):
        p = subprocess.run(args, capture_output=True, env=self.env)
        if p.returncode or p.stderr:
            self.fault(f"{where}: {os.path.basename(args[0])} ends with {p.returncode}: "
                       f"{p.stderr.decode(errors='replace').strip()[:200]}")
        return p.stdout.decode("utf-8", errors="replace")

    def compare(self, jet_out, sqlite_out):
        for part in ("disc", "program"):
            jet_files, sqlite_files = tree(os.path.join(jet_out, part)), tree(os.path.join(sqlite_out, part))
            for rel in sorted(set(jet_files) ^ set(sqlite_files)):
                self.fault(f"{part}/{rel}: in one form of the disc only")
            for rel in sorted(set(jet_files) & set(sqlite_files)):
                m = DATABASE.fullmatch(os.path.basename(rel))
                if m:
                    self.database(jet_files[rel], sqlite_files[rel], jetdisc.JET_VERSIONS.get(m[1].upper(), 4))
                elif not same_file(jet_files[rel], sqlite_files[rel]):
                    self.fault(f"{part}/{rel}: differs between the two forms of the disc")

    def database(self, path, sqlite_path, version):
        with open(path, "rb") as f:
            head = f.read(0x18)
        if head[:0x14] != b"\0\1\0\0Standard Jet DB\0" or head[0x14:0x18] != bytes([version - 3, 0, 0, 0]):
            self.fault(f"{path}: not a Jet {version} file")
            return
        if self.run(["mdb-ver", path], path).strip() != f"JET{version}":
            self.fault(f"{path}: mdb-ver does not say Jet {version}")
        con = sqlite3.connect(f"file:{urllib.parse.quote(str(sqlite_path))}?mode=ro", uri=True)
        try:
            want = [n for (n,) in con.execute("SELECT name FROM sqlite_master WHERE type = 'table' "
                                              "AND name NOT LIKE 'sqlite%' ORDER BY rowid")]
            got = self.run(["mdb-tables", "-1", path], path).split()
            if got != want:
                self.fault(f"{path}: tables {got}, the SQLite form has {want}")
            for table in want:
                if table in got:
                    self.table(path, version, con, table)
        finally:
            con.close()

    def read(self, path, table):
        """The table as libmdb reads it: its column names, its rows (lists
        of exported fields), their null masks, and the row count of its
        definition."""
        where = f"{path} {table}"
        export = self.run(["mdb-export", "-Q", "-d", FIELD, "-R", ROW, "-0", NULL, "-T", DATE_FORMAT, path, table], where)
        records = export.split(ROW)
        if records[-1] == "":
            records.pop()
        header = records[0].split(FIELD) if records else []
        count = self.run(["mdb-count", path, table], where).strip()
        nulls = self.run([self.nulls_tool, path, table], where).splitlines()
        return header, [r.split(FIELD) for r in records[1:]], nulls, count

    def table(self, path, version, con, table):
        where = f"{path} {table}"
        names = [r[1] for r in con.execute(f'PRAGMA table_info("{table}")')]
        rows = con.execute(f'SELECT * FROM "{table}" ORDER BY rowid').fetchall()
        header, records, nulls, count = self.read(path, table)
        if header != names:
            self.fault(f"{where}: columns {header}, the SQLite form has {names}")
            return
        if not (count == str(len(rows)) and len(records) == len(rows) == len(nulls)):
            self.fault(f"{where}: {len(records)} rows read ({len(nulls)} null masks), its definition "
                       f"counts {count}, the SQLite form has {len(rows)}")
            return
        faults = 0
        for n, (want, fields, mask) in enumerate(zip(rows, records, nulls), 1):
            if not same_row(want, fields, mask, version):
                faults += 1
                if faults <= MAX_FAULTS_PER_TABLE:
                    self.fault(f"{where} row {n}: {FIELD.join(fields)[:120]!r} [{mask}], "
                               f"the SQLite form has {want!r:.120}")
        if faults > MAX_FAULTS_PER_TABLE:
            self.fault(f"{where}: {faults - MAX_FAULTS_PER_TABLE} more rows differ")


def same_row(values, fields, mask, version):
    return len(fields) == len(values) == len(mask) and all(
        same(v, x, m, version) for v, x, m in zip(values, fields, mask))


def same_file(a, b):
    """Byte for byte, but for a zip archive its members (the archive holds
    the time it was made)."""
    if a.lower().endswith(".zip"):
        with zipfile.ZipFile(a) as za, zipfile.ZipFile(b) as zb:
            return za.namelist() == zb.namelist() and all(za.read(n) == zb.read(n) for n in za.namelist())
    return filecmp.cmp(a, b, shallow=False)


def same(value, text, mask, version):
    """Whether the exported text and null mark of a field give value. The
    export shows an empty text as a null: the null mask tells them apart.
    A Boolean's null bit is its value."""
    if isinstance(value, bool):
        return text == str(int(value))
    if value is None:
        return mask == "N" and text == NULL
    if mask != ".":
        return False
    if isinstance(value, float):
        try:
            return float(text) == float(f"{value:.16g}")
        except ValueError:
            return False
    if isinstance(value, int):
        return text == str(value)
    if isinstance(value, datetime.datetime):
        return text == value.strftime(DATE_FORMAT)
    if value == "":
        return text == NULL
    if version == 3:
        text = text.translate(FROM_1252)
    return text == value
