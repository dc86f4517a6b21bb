"""The case-blind text order the programs register on every database
connection (LATIN1_NOCASE): ASCII and Latin-1/cp1252 letters compared without
regard to case, everything else by code point; the shorter text counts as
padded with blanks, so trailing blanks never decide. Indexes on such columns must be
built with the same order, so the generator and the check register it too."""

NAME = "LATIN1_NOCASE"

_FOLD = {c: c - 0x20 for c in range(ord("a"), ord("z") + 1)}
_FOLD.update({c: c - 0x20 for c in range(0xE0, 0xFF) if c != 0xF7})
_FOLD.update({0xFF: 0x178, 0x161: 0x160, 0x153: 0x152, 0x17E: 0x17D})


def fold(text):
    return text.translate(_FOLD)


def compare(a, b):
    fa, fb = fold(a), fold(b)
    width = max(len(fa), len(fb))
    fa, fb = fa.ljust(width), fb.ljust(width)
    return (fa > fb) - (fa < fb)


def register(con):
    con.create_collation(NAME, compare)
    return con
