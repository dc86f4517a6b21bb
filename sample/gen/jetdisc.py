"""The sample disc's databases as Jet files: each SQLite database the
generator made, written again as a Jet file with the same tables, columns
and rows in stored order.

Types: INTEGER columns become Long Integer, REAL ones Double, TEXT ones Text
of 50 or 255 characters (the narrowest that holds the longest value), or
Memo where a value is longer than 255 characters.
"""

import os
import sqlite3
from multiprocessing import get_context

import jet

TEXT_WIDTHS = (50, 255)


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


def from_sqlite(src, dst, version):
    """Writes the SQLite database src as the Jet file dst (version 3 or 4)."""
    con = sqlite3.connect(f"file:{src}?mode=ro", uri=True)
    tmp = dst + ".part"
    try:
        with jet.Database(tmp, version) as db:
            for (table,) in con.execute("SELECT name FROM sqlite_master WHERE type = 'table' "
                                        "AND name NOT LIKE 'sqlite%' ORDER BY rowid").fetchall():
                db.add_table(table, jet_columns(con, table), con.execute(f'SELECT * FROM "{table}" ORDER BY rowid'))
        os.replace(tmp, dst)
    finally:
        con.close()
        if os.path.exists(tmp):
            os.remove(tmp)


def _convert(job):
    from_sqlite(*job)


def convert_all(jobs):
    """(src, dst, version) jobs, several at once."""
    if len(jobs) == 1:
        _convert(jobs[0])
        return
    with get_context("fork").Pool(min(len(jobs), 4)) as pool:
        pool.map(_convert, jobs, chunksize=1)
