"""Writes Jet 3 and Jet 4 database files: a catalogue of tables (MSysObjects)
and, per table, its definition page, its rows on data pages in the order they
are given, long values on LVAL pages and the two page usage maps. No index
is written.

    db = Database(path, 4)
    db.add_table("T_X", [Column("A", LONG), Column("B", TEXT, 50)], rows)
    db.close()

Column kinds and the values they take: BOOL (bool), INT (16 bits), LONG
(32 bits), DOUBLE (float), DATETIME (datetime or the Jet double), TEXT (str,
at most its length in characters), MEMO (str), BINARY (bytes, at most 255),
OLE (bytes); None is a null everywhere but in a Boolean, whose null bit is
its value (None is false). Jet 3 text is cp1252 (the five code
points cp1252 leaves undefined are stored as their own byte), Jet 4 text is
UCS-2, compressed where that makes it shorter.
"""

import datetime
import os
import struct

BOOL, INT, LONG, DOUBLE, DATETIME, TEXT, MEMO, BINARY, OLE = (
    "bool", "int", "long", "double", "datetime", "text", "memo", "binary", "ole")
TYPE_CODE = {BOOL: 0x01, INT: 0x03, LONG: 0x04, DOUBLE: 0x07, DATETIME: 0x08, BINARY: 0x09, TEXT: 0x0A,
             OLE: 0x0B, MEMO: 0x0C}
FIXED = {BOOL: ("", 0), INT: ("h", 2), LONG: ("i", 4), DOUBLE: ("d", 8), DATETIME: ("d", 8)}
LONG_VALUES = (MEMO, OLE)

SORT_GENERAL = 0x409
CODE_PAGE = 1252
DB_KEY_RC4 = 0x6B39DAC7
EPOCH = datetime.datetime(1899, 12, 30)
CREATED = datetime.datetime(2002, 4, 5, 9, 0, 0)    # the file's creation date, fixed so files repeat
TABLES_ID, DATABASES_ID, RELATIONSHIPS_ID, ROOT_ID = 0x0F000001, 0x0F000002, 0x0F000003, 0x0F000000
SYSTEM_FLAGS = -0x80000000
MAX_ROWS_PER_PAGE = 255
INLINE_MEMO = 256          # long values up to this many bytes stay in their row
COMPRESS_MEMO = 1024       # the engine compresses memo text of at most this many characters
_UNDEFINED_1252 = {0x81: b"\x81", 0x8D: b"\x8d", 0x8F: b"\x8f", 0x90: b"\x90", 0x9D: b"\x9d"}


class JetError(ValueError):
    pass


class Column:
    def __init__(self, name, kind, length=None):
        if kind not in TYPE_CODE:
            raise JetError(f"column {name}: unknown kind {kind!r}")
        if kind == TEXT and not (length and 1 <= length <= 255):
            raise JetError(f"column {name}: a Text column needs a length of 1 to 255")
        self.name, self.kind = name, kind
        self.length = length if kind == TEXT else (255 if kind == BINARY else None)


class _Format:
    def __init__(self, version):
        self.version = version
        self.jet4 = version == 4
        self.page = 4096 if self.jet4 else 2048
        self.data_header = 14 if self.jet4 else 10
        self.map_bytes = 64 if self.jet4 else 128      # bitmap bytes of a usage map row
        self.map_row = 5 + self.map_bytes

    def data_page(self, owner, rows):
        """A data page (or LVAL page, owner b"LVAL") holding rows, the first
        at the end of the page."""
        ends, pos = [], self.page
        for r in rows:
            pos -= len(r)
            ends.append(pos)
        head = struct.pack("<BBH4s", 1, 1, pos - self.data_header - 2 * len(rows),
                           owner if isinstance(owner, bytes) else struct.pack("<I", owner))
        if self.jet4:
            head += b"\0\0\0\0"
        head += struct.pack(f"<H{len(rows)}H", len(rows), *ends)
        rows.reverse()
        return b"".join((head, bytes(pos - len(head)), *rows))


def jet_date(value):
    """The Jet double of a datetime: days since 30 December 1899, the time of
    day as the fraction, which for days before that date counts away from
    zero (-1.25 is 29 December 1899, 06:00)."""
    if isinstance(value, (int, float)):
        return float(value)
    if isinstance(value, datetime.date) and not isinstance(value, datetime.datetime):
        value = datetime.datetime(value.year, value.month, value.day)
    delta = value - EPOCH
    frac = (delta.seconds + delta.microseconds / 1e6) / 86400.0
    return delta.days + frac if delta.days >= 0 else delta.days - frac


def encode_cp1252(text):
    try:
        return text.encode("cp1252")
    except UnicodeEncodeError:
        out = bytearray()
        for ch in text:
            b = _UNDEFINED_1252.get(ord(ch))
            if b is None:
                try:
                    b = ch.encode("cp1252")
                except UnicodeEncodeError:
                    raise JetError(f"{ch!r} has no cp1252 byte, a Jet 3 file cannot hold it") from None
            out += b
        return bytes(out)


def encode_ucs2(text, compress=True):
    """Jet 4 text: UCS-2, or its compressed form (FF FE, then one byte per
    character) where every character is below 256 and not 0, and that is
    shorter."""
    if compress and len(text) > 2:
        try:
            raw = text.encode("latin-1")
            if b"\0" not in raw:
                return b"\xff\xfe" + raw
        except UnicodeEncodeError:
            pass
    if any(ord(c) > 0xFFFF for c in text):
        raise JetError(f"{text[:20]!r}...: a character beyond UCS-2")
    return text.encode("utf-16-le")


class _TextCache(dict):
    """Encoded values of one text column (values repeat a lot in a catalogue)."""

    def __init__(self, column, encode):
        super().__init__()
        self.column, self.encode = column, encode
        self[None] = b""

    def __missing__(self, value):
        if not isinstance(value, str):
            raise JetError(f"column {self.column.name}: {value!r} is not text")
        if len(value) > self.column.length:
            raise JetError(f"column {self.column.name}: {value[:30]!r}... is longer than its "
                           f"{self.column.length} characters")
        if len(self) > 100000:
            self.clear()
            self[None] = b""
        b = self[value] = self.encode(value)
        return b


class _Table:
    def __init__(self, db, name, columns, system=False):
        names = [c.name.upper() for c in columns]
        if not columns or len(set(names)) != len(names):
            raise JetError(f"table {name}: no columns, or two of the same name")
        self.db, self.name, self.columns, self.system = db, name, columns, system
        self.tdef_page = db._allocate()
        self.pages = []
        self.rows = 0
        self.encode = _row_encoder(db.fmt, db._long_value, columns, name)

    def write(self, rows):
        def put(page):
            n = self.db._allocate()
            self.db._write(n, page)
            self.pages.append(n)
        self.rows += _pack_rows(self.db.fmt, self.encode, self.tdef_page, rows, put, self.name, self.rows)


def _pack_rows(fmt, encode, owner, rows, put, name, before=0):
    """Encodes rows onto data pages of owner, giving each full page to put;
    the number of rows. A fault names its row counting on from before."""
    room = fmt.page - fmt.data_header
    cur, free, count = [], room, 0
    page_of = fmt.data_page
    for row in rows:
        try:
            r = encode(row)
        except (struct.error, TypeError, ValueError, OverflowError) as e:
            raise JetError(f"table {name}, row {before + count + 1}: {e}") from None
        need = len(r) + 2
        if need > room:
            raise JetError(f"table {name}, row {before + count + 1}: {len(r)} bytes, more than a page holds")
        if need > free or len(cur) == MAX_ROWS_PER_PAGE:
            put(page_of(owner, cur))
            cur, free = [], room
        cur.append(r)
        free -= need
        count += 1
    if cur:
        put(page_of(owner, cur))
    return count


def write_pages(version, name, columns, owner, rows, path, before=0):
    """The data pages of rows of a table whose definition lies on page owner,
    written one after another into the file path, for Database.append_pages
    (so that parts of a long table can be encoded at the same time); before
    is the number of the table's rows ahead of these. Long values are not
    written here: their pages point across the file. Gives (rows, pages)."""
    if any(c.kind in LONG_VALUES for c in columns):
        raise JetError(f"table {name}: a table with long values is written by its database")
    fmt = _Format(version)
    pages = 0
    with open(path, "wb") as f:
        def put(page):
            nonlocal pages
            f.write(page)
            pages += 1
        count = _pack_rows(fmt, _row_encoder(fmt, None, columns, name), owner, rows, put, name, before)
    return count, pages


def _row_encoder(fmt, long_value, cols, name):
    """A function turning one row (a sequence of values in column order) into
    its bytes, generated for the table's columns so that the long catalogue
    tables encode at a useful speed."""
    fixed = [(i, c) for i, c in enumerate(cols) if c.kind in FIXED]
    var = [(i, c) for i, c in enumerate(cols) if c.kind not in FIXED]
    count = 2 if fmt.jet4 else 1
    mask_bytes = (len(cols) + 7) // 8
    env = {"pack": struct.pack, "jet_date": jet_date, "tail3": _jet3_tail, "long_value": long_value,
           "bytes": bytes, "JetError": JetError}
    lines = [f"def encode(r):", f"    ({''.join(f'v{i}, ' for i in range(len(cols)))}) = r"]
    mask = []
    for i, c in enumerate(cols):
        if c.kind == BOOL:
            mask.append(f"(1 if v{i} else 0) << {i}")
        else:
            mask.append(f"(v{i} is not None) << {i}")
    lines.append(f"    m = {' | '.join(mask)}")
    sizes = "".join(FIXED[c.kind][0] for _, c in fixed)
    args = []
    for i, c in fixed:
        if c.kind == BOOL:
            continue
        if c.kind == DATETIME:
            args.append(f"(0.0 if v{i} is None else jet_date(v{i}))")
        elif c.kind == DOUBLE:
            args.append(f"(0.0 if v{i} is None else v{i})")
        else:
            args.append(f"(0 if v{i} is None else v{i})")
    lines.append(f"    f = pack('<{sizes}', {', '.join(args)})" if args else "    f = b''")
    for k, (i, c) in enumerate(var):
        if c.kind == TEXT:
            env[f"T{k}"] = _TextCache(c, encode_ucs2 if fmt.jet4 else encode_cp1252)
            lines.append(f"    t{k} = T{k}[v{i}]")
        elif c.kind == BINARY:
            lines.append(f"    t{k} = b'' if v{i} is None else bytes(v{i})")
            lines.append(f"    if len(t{k}) > 255: raise JetError('a Binary value of more than 255 bytes')")
        else:
            text = "True" if c.kind == MEMO else "False"
            lines.append(f"    t{k} = b'' if v{i} is None else long_value(v{i}, {text})")
    start = count + sum(FIXED[c.kind][1] for _, c in fixed)
    head = struct.pack("<H" if fmt.jet4 else "<B", len(cols))
    env["HEAD"] = head
    mb = f"m.to_bytes({mask_bytes}, 'little')"
    if not var:
        lines.append(f"    return b''.join((HEAD, f, {mb}))")
    else:
        n = len(var)
        lines.append(f"    o0 = {start}")
        for k in range(n):
            lines.append(f"    o{k + 1} = o{k} + len(t{k})")
        offsets = ", ".join(f"o{k}" for k in range(n, -1, -1))
        data = ", ".join(f"t{k}" for k in range(n))
        if fmt.jet4:
            lines.append(f"    return b''.join((HEAD, f, {data}, pack('<{n + 2}H', {offsets}, {n}), {mb}))")
        else:
            lines.append(f"    if o{n} + {n + 2 + mask_bytes} <= 256:")
            lines.append(f"        return b''.join((HEAD, f, {data}, pack('<{n + 2}B', {offsets}, {n}), {mb}))")
            lines.append(f"    return tail3(b''.join((HEAD, f, {data})), ({offsets}), {mask_bytes}, {mb})")
    exec(compile("\n".join(lines), f"<jet row encoder {name}>", "exec"), env)
    return env["encode"]


def _jet3_tail(body, offsets_desc, mask_bytes, mask):
    """A Jet 3 row of 256 bytes or more: its one-byte offsets count on from
    the jump table, which names, for each 256 passed, the first offset at or
    beyond it. The reader works out how many jumps there are from the row's
    length and drops one that lies beyond the end of the data, so the table
    takes that spare entry (0xFF) where the length asks for it, and a byte or
    two of padding where no count of jumps fits."""
    offs = list(reversed(offsets_desc))          # o0 .. on, on = end of the data
    n = len(offs) - 1
    real = offs[-1] // 256
    for pad in range(3):
        for jumps in (real, real + 1):
            length = offs[-1] + pad + (n + 1) + jumps + 1 + mask_bytes
            seen = (length - 1) // 256
            eod_at = length - mask_bytes - seen - 2 - n
            used = seen - 1 if eod_at // 256 < seen else seen
            if seen == jumps and used == real:
                table = [next(i for i, o in enumerate(offs) if o >= 256 * (k + 1)) for k in range(real)]
                table += [0xFF] * (jumps - real)
                return b"".join((body, bytes(pad), bytes(o & 0xFF for o in reversed(offs)),
                                 bytes(reversed(table)), bytes((n,)), mask))
    raise JetError("no jump table fits the row")


MSYS_COLUMNS = [
    Column("Id", LONG), Column("ParentId", LONG), Column("Name", TEXT, 255), Column("Type", INT),
    Column("DateCreate", DATETIME), Column("DateUpdate", DATETIME), Column("Owner", BINARY),
    Column("Flags", LONG), Column("Database", MEMO), Column("Connect", MEMO), Column("ForeignName", TEXT, 255),
    Column("RmtInfoShort", BINARY), Column("RmtInfoLong", OLE), Column("Lv", OLE), Column("LvProp", OLE),
    Column("LvModule", OLE), Column("LvExtra", OLE)]


class Database:
    """A new Jet file at path (replacing what is there); version is 3 or 4."""

    def __init__(self, path, version):
        if version not in (3, 4):
            raise JetError(f"Jet version {version}: only 3 and 4 are written")
        self.fmt = _Format(version)
        self.path = path
        self.fd = os.open(path, os.O_RDWR | os.O_CREAT | os.O_TRUNC, 0o644)
        self.pages = 2                 # page 0: the header, page 1: the database's page map
        self.tables = []
        self.lval = None               # (page, rows, free) of the open LVAL page
        self.catalogue = _Table(self, "MSysObjects", MSYS_COLUMNS, system=True)
        assert self.catalogue.tdef_page == 2

    def _allocate(self):
        self.pages += 1
        return self.pages - 1

    def _write(self, page, data):
        assert len(data) == self.fmt.page, (page, len(data))
        os.pwrite(self.fd, data, page * self.fmt.page)

    def add_table(self, name, columns, rows=()):
        """A new table with rows; more can follow through add_rows and
        append_pages. Gives the table."""
        if any(t.name.upper() == name.upper() for t in self.tables) or name.upper() == "MSYSOBJECTS":
            raise JetError(f"table {name}: there is one of that name")
        t = _Table(self, name, columns)
        self.tables.append(t)
        t.write(rows)
        return t

    def add_rows(self, table, rows):
        table.write(rows)

    def append_pages(self, table, path, rows, pages):
        """Takes the pages write_pages wrote into path (rows rows on pages
        pages) as the table's next pages."""
        if table.columns and any(c.kind in LONG_VALUES for c in table.columns):
            raise JetError(f"table {table.name}: its long values need its database")
        size = pages * self.fmt.page
        if os.path.getsize(path) != size:
            raise JetError(f"{path}: not {pages} pages")
        first = self.pages
        self.pages += pages
        with open(path, "rb", buffering=0) as f:
            done = 0
            while done < size:
                at = first * self.fmt.page + done
                try:
                    n = os.copy_file_range(f.fileno(), self.fd, size - done, offset_dst=at)
                except OSError:      # a file system or kernel that cannot: copy through memory
                    n = os.pwrite(self.fd, f.read(min(size - done, 1 << 24)), at)
                if n <= 0:
                    raise JetError(f"{path}: cut short")
                done += n
        table.pages.extend(range(first, first + pages))
        table.rows += rows

    # ---- long values --------------------------------------------------------
    def _long_value(self, value, text):
        if text:
            if not isinstance(value, str):
                raise JetError(f"{value!r} is not text")
            data = (encode_ucs2(value, len(value) <= COMPRESS_MEMO) if self.fmt.jet4
                    else encode_cp1252(value))
        else:
            data = bytes(value)
        n = len(data)
        if n >= 1 << 24:
            raise JetError(f"a long value of {n} bytes")
        if n <= INLINE_MEMO:
            return struct.pack("<III", n | 0x80000000, 0, 0) + data
        single = self.fmt.page - self.fmt.data_header - 2
        if n <= single:
            return struct.pack("<III", n | 0x40000000, self._lval_row(data), 0)
        chunk = single - 4
        pieces = [data[i:i + chunk] for i in range(0, n, chunk)]
        nxt = 0
        for p in reversed(pieces):
            nxt = self._lval_row(struct.pack("<I", nxt) + p)
        return struct.pack("<III", n, nxt, 0)

    def _lval_row(self, row):
        """Puts row on the open LVAL page (a new one when it is full) and
        gives back its pointer: page << 8 | row number."""
        need = len(row) + 2
        if self.lval is None or self.lval[2] < need or len(self.lval[1]) == MAX_ROWS_PER_PAGE:
            self._flush_lval()
            self.lval = (self._allocate(), [], self.fmt.page - self.fmt.data_header)
        page, rows, free = self.lval
        rows.append(row)
        self.lval = (page, rows, free - need)
        return page << 8 | (len(rows) - 1)

    def _flush_lval(self):
        if self.lval:
            self._write(self.lval[0], self.fmt.data_page(b"LVAL", self.lval[1]))
            self.lval = None

    # ---- closing ------------------------------------------------------------
    def close(self):
        self._flush_lval()
        when = jet_date(CREATED)
        props = self._no_properties()
        rows = [(TABLES_ID, ROOT_ID, "Tables", 3, when, when, None, SYSTEM_FLAGS) + (None,) * 9,
                (DATABASES_ID, ROOT_ID, "Databases", 3, when, when, None, SYSTEM_FLAGS) + (None,) * 9,
                (RELATIONSHIPS_ID, ROOT_ID, "Relationships", 3, when, when, None, SYSTEM_FLAGS) + (None,) * 9,
                (2, TABLES_ID, "MSysObjects", 1, when, when, None, SYSTEM_FLAGS) + (None,) * 6 + (props, None, None)]
        rows += [(t.tdef_page, TABLES_ID, t.name, 1, when, when, None, 0) + (None,) * 6 + (props, None, None)
                 for t in self.tables]
        self.catalogue.write(rows)
        self._flush_lval()
        tables = [self.catalogue] + self.tables
        maps = self._write_maps(tables)
        for t, (used, free) in zip(tables, maps):
            self._write(t.tdef_page, self._tdef(t, used, free))
        self._write(1, self._database_map())
        self._write(0, self._header())
        os.ftruncate(self.fd, self.pages * self.fmt.page)
        os.close(self.fd)
        self.fd = None

    def _no_properties(self):
        """A table's property list (LvProp) that holds no property: the
        magic word, an empty list of names and an empty block for the table."""
        names = struct.pack("<IH", 6, 0x80)
        table = struct.pack("<IH", 12, 0x00) + struct.pack("<IH", 6, 0)
        return (b"MR2\0" if self.fmt.jet4 else b"KKD\0") + names + table

    def _write_maps(self, tables):
        """Each table's two usage map rows (the pages it owns; the pages with
        room, none) on map pages of their own; gives their row pointers."""
        fmt = self.fmt
        per_page = min((fmt.page - fmt.data_header) // (fmt.map_row + 2), MAX_ROWS_PER_PAGE) // 2
        out = []
        for first in range(0, len(tables), per_page):
            group = tables[first:first + per_page]
            page = self._allocate()
            rows = []
            for t in group:
                rows.append(self._usage_map(t.pages))
                rows.append(bytes(fmt.map_row))
                out.append((page << 8 | len(rows) - 2, page << 8 | len(rows) - 1))
            self._write(page, fmt.data_page(0, rows))
        return out

    def _usage_map(self, pages):
        """A map row of the given pages: a bitmap from the first of them
        (type 0) where they lie close enough, else pointers to bitmap pages
        (type 1, each covering a fixed stretch of the file)."""
        fmt = self.fmt
        bits = fmt.map_bytes * 8
        start = pages[0] if pages else 0
        if not pages or pages[-1] - start < bits:
            bitmap = bytearray(fmt.map_bytes)
            for p in pages:
                bitmap[(p - start) // 8] |= 1 << ((p - start) % 8)
            return struct.pack("<BI", 0, start) + bytes(bitmap)
        span = (fmt.page - 4) * 8
        slots = (fmt.map_row - 1) // 4
        bitmaps = {}
        for p in pages:
            b = bitmaps.setdefault(p // span, bytearray(fmt.page - 4))
            b[(p % span) // 8] |= 1 << (p % 8)
        if max(bitmaps) >= slots:
            raise JetError(f"the file has too many pages for a usage map ({pages[-1]})")
        pointers = [0] * slots
        for index, bitmap in sorted(bitmaps.items()):
            pointers[index] = self._allocate()
            self._write(pointers[index], b"\x05\x01\0\0" + bytes(bitmap))
        return struct.pack(f"<B{slots}I", 1, *pointers)

    def _database_map(self):
        """Page 1: the pages of the file free for use (those beyond its end)."""
        fmt = self.fmt
        bitmap = bytearray(fmt.map_bytes)
        for p in range(self.pages, fmt.map_bytes * 8):
            bitmap[p // 8] |= 1 << (p % 8)
        return fmt.data_page(1, [struct.pack("<BI", 0, 0) + bytes(bitmap), bytes(fmt.map_row)])

    def _tdef(self, t, used_map, free_map):
        fmt, jet4 = self.fmt, self.fmt.jet4
        cols = t.columns
        nvar = sum(1 for c in cols if c.kind not in FIXED)
        entries, names = [], []
        fixed_at, var_at = 0, 0
        for num, c in enumerate(cols):
            kind = c.kind
            is_fixed = kind in FIXED
            if kind == TEXT:
                size = c.length * 2 if jet4 else c.length
            elif kind == BINARY:
                size = 255
            elif is_fixed:
                size = max(FIXED[kind][1], 1)
            else:
                size = 0
            flags = 0x03 if is_fixed else 0x02
            textual = kind in (TEXT, MEMO)
            off_f = fixed_at if is_fixed else 0
            off_v = 0 if is_fixed else var_at
            if jet4:
                entries.append(struct.pack("<BIHHHHHBBIHH", TYPE_CODE[kind], 0, num, off_v, num,
                                           SORT_GENERAL if textual else 0, 0, flags, 1 if textual else 0, 0,
                                           off_f, size))
                raw = c.name.encode("utf-16-le")
                names.append(struct.pack("<H", len(raw)) + raw)
            else:
                entries.append(struct.pack("<BHHHHHHBHH", TYPE_CODE[kind], num, off_v, num,
                                           SORT_GENERAL if textual else 0, CODE_PAGE if textual else 0, 0,
                                           flags, off_f, size))
                raw = encode_cp1252(c.name)
                names.append(struct.pack("<B", len(raw)) + raw)
            if is_fixed:
                fixed_at += FIXED[kind][1]
            else:
                var_at += 1
        kind = 0x53 if t.system else 0x4E
        if jet4:
            block = struct.pack("<IIB3sI8sBHHHIIII", t.rows, 0, 1, bytes(3), 0, bytes(8), kind, len(cols), nvar,
                                len(cols), 0, 0, used_map, free_map)
            block = struct.pack("<I", 0) + block      # unknown word before the row count
        else:
            block = struct.pack("<IIBHHHIIII", t.rows, 0, kind, len(cols), nvar, len(cols), 0, 0, used_map, free_map)
        body = block + b"".join(entries) + b"".join(names) + b"\xff\xff" + bytes(8)
        used = 8 + 4 + len(body)
        if used > fmt.page:
            raise JetError(f"table {t.name}: its definition does not fit one page")
        head = struct.pack("<BBHI", 2, 1, fmt.page - used, 0) if jet4 else struct.pack("<BB2sI", 2, 1, b"VC", 0)
        page = head + struct.pack("<I", used - 8) + body
        return page + bytes(fmt.page - len(page))

    def _header(self):
        fmt = self.fmt
        h = bytearray(fmt.page)
        h[0:4] = b"\0\1\0\0"
        h[4:20] = b"Standard Jet DB\0"
        struct.pack_into("<I", h, 0x14, 1 if fmt.jet4 else 0)
        struct.pack_into("<H", h, 0x3C, CODE_PAGE)
        struct.pack_into("<I", h, 0x3E, 0)                  # no encryption key
        if fmt.jet4:
            struct.pack_into("<I", h, 0x6E, SORT_GENERAL)
            struct.pack_into("<d", h, 0x72, jet_date(CREATED))
        else:
            struct.pack_into("<H", h, 0x3A, SORT_GENERAL)
        n = 128 if fmt.jet4 else 126
        h[0x18:0x18 + n] = _rc4(struct.pack("<I", DB_KEY_RC4), bytes(h[0x18:0x18 + n]))
        return bytes(h)

    def __enter__(self):
        return self

    def __exit__(self, kind, *_):
        if kind is None:
            self.close()
        elif self.fd is not None:
            os.close(self.fd)
            self.fd = None


def _rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 255
        s[i], s[j] = s[j], s[i]
    out, i, j = bytearray(), 0, 0
    for b in data:
        i = (i + 1) & 255
        j = (j + s[i]) & 255
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) & 255])
    return bytes(out)
