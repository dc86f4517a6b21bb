"""The sample disc's databases as Jet files: each SQLite database the
generator made, written again as a Jet file with the same tables, columns
and rows in stored order.

Types: INTEGER columns become Long Integer, REAL ones Double, TEXT ones Text
of 50 or 255 characters (the narrowest that holds the longest value), or
Memo where a value is longer than 255 characters.

A long table is encoded in parts by several processes while the generator
goes on with the next database; the parent puts the parts together.
"""

import os
import sqlite3
import tempfile
from multiprocessing import get_context

import jet
import urllib.parse

JET_VERSIONS = {"ALL": 4, "FR": 4, "GB": 3, "WORK": 4}   # of ORVA_ALL, ORVA_FR, ... in a disc's Jet form
TEXT_WIDTHS = (50, 255)
PART_ROWS = 100000          # a table longer than this is encoded in parts
FIRST_TABLE_PAGE = 3        # the first user table's definition page (jet.Database puts them in order)


def jet_columns(con, table):
    info = con.execute(f'PRAGMA table_info("{table}")').fetchall()
    texts = [name for _, name, decl, *_ in info if decl.upper().startswith("TEXT")]
    longest = {}
    if texts:
        row = con.execute("SELECT " + ", ".join(f'max(length("{c}"))' for c in texts) + f' FROM "{table}"').fetchone()
        longest = dict(zip(texts, row))
    cols = []
    for _, name, decl, *_ in info:
        d = decl.upper()
        if d.startswith("INT"):
            cols.append(jet.Column(name, jet.LONG))
        elif d.startswith(("REAL", "DOUBLE", "FLOAT")):
            cols.append(jet.Column(name, jet.DOUBLE))
        elif d.startswith("TEXT"):
            n = longest.get(name) or 0
            width = next((w for w in TEXT_WIDTHS if n <= w), None)
            cols.append(jet.Column(name, jet.TEXT, width) if width else jet.Column(name, jet.MEMO))
        else:
            raise jet.JetError(f"{table}.{name}: no Jet type for the declared type {decl!r}")
    return cols


def _rows(con, table, lo=None, hi=None):
    where = "" if lo is None else f" WHERE rowid BETWEEN {lo} AND {hi}"
    return con.execute(f'SELECT * FROM "{table}"{where} ORDER BY rowid')


def _encode_part(job):
    src, version, table, columns, owner, lo, hi, out = job
    con = sqlite3.connect(f"file:{urllib.parse.quote(str(src))}?mode=ro", uri=True)
    try:
        (before,) = con.execute(f'SELECT count(*) FROM "{table}" WHERE rowid < ?', (lo,)).fetchone()
        return jet.write_pages(version, table, columns, owner, _rows(con, table, lo, hi), out, before)
    finally:
        con.close()


class Converter:
    """Writes SQLite databases as Jet files: submit each once it is complete,
    then finish."""

    def __init__(self, workers=4, scratch=None):
        """scratch: where the parts wait, best on the file system of the Jet files."""
        self.pool = get_context("fork").Pool(workers)
        self.scratch = tempfile.mkdtemp(prefix="jet-parts-", dir=scratch)
        self.plans = []

    def submit(self, src, dst, version):
        con = sqlite3.connect(f"file:{urllib.parse.quote(str(src))}?mode=ro", uri=True)
        plan = []
        try:
            names = [n for (n,) in con.execute("SELECT name FROM sqlite_master WHERE type = 'table' "
                                               "AND name NOT LIKE 'sqlite%' ORDER BY rowid")]
            for i, table in enumerate(names):
                columns = jet_columns(con, table)
                lo, hi, count = con.execute(f'SELECT min(rowid), max(rowid), count(*) FROM "{table}"').fetchone()
                parts = []
                if count > PART_ROWS and not any(c.kind in jet.LONG_VALUES for c in columns):
                    step = (hi - lo) // self.pool._processes + 1
                    for k, start in enumerate(range(lo, hi + 1, step)):
                        out = os.path.join(self.scratch, f"{len(self.plans)}-{i}-{k}")
                        job = (src, version, table, columns, FIRST_TABLE_PAGE + i, start, start + step - 1, out)
                        parts.append((out, self.pool.apply_async(_encode_part, (job,))))
                plan.append((table, columns, parts))
        finally:
            con.close()
        self.plans.append((src, dst, version, plan))

    def finish(self):
        try:
            for src, dst, version, plan in self.plans:
                try:
                    self._assemble(src, dst, version, plan)
                except jet.JetError as e:
                    raise jet.JetError(f"{dst}: {e}") from None
        finally:
            self.pool.terminate()
            self.pool.join()
            for name in os.listdir(self.scratch):
                os.remove(os.path.join(self.scratch, name))
            os.rmdir(self.scratch)

    def _assemble(self, src, dst, version, plan):
        con = sqlite3.connect(f"file:{urllib.parse.quote(str(src))}?mode=ro", uri=True)
        tmp = dst + ".part"
        try:
            with jet.Database(tmp, version) as db:
                tables = [db.add_table(name, columns) for name, columns, _ in plan]
                for i, (t, (name, _, parts)) in enumerate(zip(tables, plan)):
                    assert t.tdef_page == FIRST_TABLE_PAGE + i
                    if not parts:
                        db.add_rows(t, _rows(con, name))
                    for out, result in parts:
                        rows, pages = result.get()
                        db.append_pages(t, out, rows, pages)
                        os.remove(out)
            os.replace(tmp, dst)
        finally:
            con.close()
            if os.path.exists(tmp):
                os.remove(tmp)


def from_sqlite(src, dst, version, workers=4):
    """Writes the SQLite database src as the Jet file dst (version 3 or 4)."""
    c = Converter(workers)
    c.submit(src, dst, version)
    c.finish()
