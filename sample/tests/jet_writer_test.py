#!/usr/bin/env python3
"""The Jet writer's files read back through libmdb: jet_writer_test.py JET_NULLS"""

import datetime
import os
import sqlite3
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import jet  # noqa: E402
import jetcheck  # noqa: E402
import jetdisc  # noqa: E402

NULLS_TOOL = None
C = jet.Column


class JetWriterTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="jet writer é ")
        self.faults = []
        self.checker = jetcheck.Checker(NULLS_TOOL, self.faults.append)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, version, tables):
        path = os.path.join(self.dir.name, f"t{version}.mdb")
        with jet.Database(path, version) as db:
            for name, columns, rows in tables:
                db.add_table(name, columns, rows)
        return path

    def assert_reads(self, version, tables):
        """Every table of the file holds its rows, in order, and libmdb says
        nothing on stderr."""
        path = self.write(version, tables)
        self.assertEqual(self.checker.run(["mdb-tables", "-1", path], path).split(), [t[0] for t in tables])
        for name, columns, rows in tables:
            header, records, nulls, count = self.checker.read(path, name)
            self.assertEqual(header, [c.name for c in columns])
            self.assertEqual((count, len(records), len(nulls)), (str(len(rows)),) + (len(rows),) * 2, name)
            bad = [n for n, (want, fields, mask) in enumerate(zip(rows, records, nulls))
                   if not jetcheck.same_row(want, fields, mask, version)]
            self.assertEqual(bad[:5], [], f"{name}: rows that differ, first {records[bad[0]] if bad else ''}")
        self.assertEqual(self.faults, [])
        return path

    def test_every_kind_with_nulls_and_empty_text(self):
        columns = [C("L", jet.LONG), C("I", jet.INT), C("D", jet.DOUBLE), C("T", jet.DATETIME), C("B", jet.BOOL),
                   C("S", jet.TEXT, 50), C("M", jet.MEMO), C("W", jet.TEXT, 255)]
        when = datetime.datetime(2002, 4, 5, 9, 30, 15)
        rows = [(1, 2, 1.5, when, True, "abc", "memo", "x" * 255),
                (None, None, None, None, False, None, None, None),
                (0, 0, 0.0, datetime.datetime(1899, 12, 30), False, "", "", ""),
                (-2147483648, -32768, -1e300, datetime.datetime(2100, 1, 1, 23, 59, 59), True, "é", "ab", "Œuvre €"),
                (2147483647, 32767, 1 / 3, when, True, "ab", "a", "Zürich, 12,5 × 3")]
        latin = [(1, "\u0081\u008d\u008f\u0090\u009d and ÿ"), (2, "a\x7fb")]
        wide = [(1, "Ωμέγα"), (2, "mixed é and Ω")]
        for version in (3, 4):
            with self.subTest(version=version):
                tables = [("T_KINDS", columns, rows), ("T_LATIN", [C("N", jet.LONG), C("S", jet.TEXT, 50)], latin)]
                if version == 4:
                    tables.append(("T_WIDE", [C("N", jet.LONG), C("S", jet.TEXT, 50)], wide))
                self.assert_reads(version, tables)

    def test_long_values_inline_on_one_page_and_across_pages(self):
        columns = [C("N", jet.LONG), C("M", jet.MEMO), C("S", jet.TEXT, 20)]
        sizes = [0, 1, 255, 256, 257, 1000, 1025, 1900, 3000, 4100, 16384, 16385, 40000, 70001]
        rows = [(i, "".join(chr(0x41 + (k * 7 + i) % 26) for k in range(n)), f"after {n}")
                for i, n in enumerate(sizes)]
        rows.append((99, "é" * 20000, "accented"))
        for version in (3, 4):
            with self.subTest(version=version):
                self.assert_reads(version, [("T_MEMO", columns, rows)])

    def test_jet3_rows_past_256_and_512_bytes(self):
        # Rows whose one-byte offsets need the jump table, the end of the
        # data falling on and around each 256-byte step.
        columns = [C("N", jet.LONG)] + [C(f"S{k}", jet.TEXT, 255) for k in range(4)] + [C("M", jet.MEMO)]
        rows = []
        for total in list(range(230, 290)) + list(range(490, 540)) + list(range(750, 790)) + [1500]:
            parts = [total // 4] * 3 + [total - 3 * (total // 4)]
            rows.append((total, *("y" * min(p, 255) for p in parts), None if total % 3 else "m" * (total % 200)))
        rows.append((0, "", None, "", None, ""))
        for version in (3, 4):
            with self.subTest(version=version):
                self.assert_reads(version, [("T_WIDE_ROWS", columns, rows)])

    def test_a_table_past_one_usage_map_bitmap(self):
        # Over 512 pages (Jet 4) and 1024 (Jet 3): the page usage map points
        # to bitmap pages; a wrong map makes libmdb warn or lose rows.
        rows = [(i, f"row {i:07d} " + "z" * 30) for i in range(70000)]
        tables = [("T_SMALL", [C("N", jet.LONG)], [(1,), (2,)]),
                  ("T_LONG", [C("N", jet.LONG), C("S", jet.TEXT, 50)], rows),
                  ("T_AFTER", [C("N", jet.LONG)], [(3,)])]
        for version in (3, 4):
            with self.subTest(version=version):
                path = self.assert_reads(version, tables)
                self.assertGreater(os.path.getsize(path) // (4096 if version == 4 else 2048), 1024 if version == 3 else 512)

    def test_parts_written_apart_join_their_table(self):
        columns = [C("N", jet.LONG), C("S", jet.TEXT, 50)]
        rows = [(i, f"r{i}") for i in range(3000)]
        for version in (3, 4):
            with self.subTest(version=version):
                path = os.path.join(self.dir.name, f"parts{version}.mdb")
                with jet.Database(path, version) as db:
                    first = db.add_table("T_A", columns, rows[:10])
                    second = db.add_table("T_B", [C("N", jet.LONG)])
                    for k, lo in enumerate(range(10, 3000, 1000)):
                        part = os.path.join(self.dir.name, f"part{k}")
                        n, pages = jet.write_pages(version, "T_A", columns, first.tdef_page, rows[lo:lo + 1000], part)
                        db.append_pages(first, part, n, pages)
                    db.add_rows(second, [(7,)])
                _, records, nulls, count = self.checker.read(path, "T_A")
                self.assertEqual(count, "3000")
                self.assertTrue(all(jetcheck.same_row(w, f, m, version) for w, f, m in zip(rows, records, nulls)))
                self.assertEqual(len(records), 3000)
                self.assertEqual(self.checker.read(path, "T_B")[1], [["7"]])
                self.assertEqual(self.faults, [])

    def test_a_sqlite_database_becomes_the_same_jet_file(self):
        # A table long enough to be encoded in parts, its rowids with gaps,
        # and each declared type's Jet type.
        src = os.path.join(self.dir.name, "src.sqlite")
        con = sqlite3.connect(src)
        con.execute("CREATE TABLE T_LONG (N INTEGER, S TEXT COLLATE NOCASE, X REAL)")
        con.executemany("INSERT INTO T_LONG (rowid, N, S, X) VALUES (?, ?, ?, ?)",
                        ((i * 3 + (i % 7), i, None if i % 11 == 0 else f"v{i % 1000}", i / 7)
                         for i in range(jetdisc.PART_ROWS + 20001)))
        con.execute("CREATE TABLE T_KINDS (A TEXT, B TEXT, C TEXT, D INTEGER)")
        con.executemany("INSERT INTO T_KINDS VALUES (?, ?, ?, ?)",
                        [("x" * 50, "y" * 51, "z" * 256, 1), ("", "", "", None), (None, None, "é" * 20000, 2)])
        con.commit()
        con.close()
        for version in (3, 4):
            with self.subTest(version=version):
                path = os.path.join(self.dir.name, f"conv{version}.mdb")
                jetdisc.from_sqlite(src, path, version, workers=3)
                self.checker.database(path, src, version)
                self.assertEqual(self.faults, [])
                schema = self.checker.run(["mdb-schema", "-T", "T_KINDS", path], path)
                types = [line.split("\t")[-1].rstrip(", ") for line in schema.splitlines() if line.startswith("\t[")]
                self.assertEqual(types, ["Text (50)", "Text (255)", "Memo/Hyperlink (255)", "Long Integer"])

    def test_bad_input_is_refused_with_its_place(self):
        cases = [
            ("text longer than its column", [C("S", jet.TEXT, 5)], [("abc",), ("abcdef",)], "longer than its 5"),
            ("a number for text", [C("S", jet.TEXT, 5)], [(12,)], "is not text"),
            ("text for a number", [C("N", jet.LONG)], [(1,), ("x",)], "row 2"),
            ("a long beyond 32 bits", [C("N", jet.LONG)], [(2 ** 31,)], "row 1"),
            ("a row no page holds", [C(f"S{k}", jet.TEXT, 255) for k in range(20)], [("x" * 255,) * 20], "page"),
            ("a character beyond cp1252", [C("S", jet.TEXT, 5)], [("Ω",)], "cp1252"),
        ]
        for what, columns, rows, message in cases:
            with self.subTest(what):
                with self.assertRaisesRegex(jet.JetError, message):
                    self.write(3, [("T_BAD", columns, rows)])
        with self.assertRaisesRegex(jet.JetError, "row 1002:"):
            jet.write_pages(3, "T_PART", [C("S", jet.TEXT, 5)], 3, [("ok",), ("Ω",)],
                            os.path.join(self.dir.name, "part"), before=1000)
        with self.assertRaisesRegex(jet.JetError, "length"):
            C("S", jet.TEXT, 256)
        with self.assertRaisesRegex(jet.JetError, "one of that name"):
            self.write(4, [("T_A", [C("N", jet.LONG)], []), ("t_a", [C("N", jet.LONG)], [])])


if __name__ == "__main__":
    NULLS_TOOL = sys.argv.pop(1)
    unittest.main()
