"""Small GIF and BMP pictures written directly: a coloured card with a
border and a short caption in a 3x5 pixel font. Far faster than one
converter run per picture, and the files are real GIF87a and BMP files.
"""

import struct

FONT = {  # 3x5 glyphs, five rows of three, "#" = ink
    "0": "###|# #|# #|# #|###", "1": " # |## | # | # |###", "2": "###|  #|###|#  |###",
    "3": "###|  #|###|  #|###", "4": "# #|# #|###|  #|  #", "5": "###|#  |###|  #|###",
    "6": "###|#  |###|# #|###", "7": "###|  #|  #|  #|  #", "8": "###|# #|###|# #|###",
    "9": "###|# #|###|  #|###", "A": " # |# #|###|# #|# #", "B": "## |# #|## |# #|## ",
    "C": " ##|#  |#  |#  | ##", "D": "## |# #|# #|# #|## ", "E": "###|#  |## |#  |###",
    "F": "###|#  |## |#  |#  ", "G": " ##|#  |# #|# #| ##", "H": "# #|# #|###|# #|# #",
    "I": "###| # | # | # |###", "J": "  #|  #|  #|# #| # ", "K": "# #|# #|## |# #|# #",
    "L": "#  |#  |#  |#  |###", "M": "# #|###|###|# #|# #", "N": "## |# #|# #|# #|# #",
    "O": " # |# #|# #|# #| # ", "P": "## |# #|## |#  |#  ", "Q": " # |# #|# #|## | ##",
    "R": "## |# #|## |# #|# #", "S": " ##|#  | # |  #|## ", "T": "###| # | # | # | # ",
    "U": "# #|# #|# #|# #|###", "V": "# #|# #|# #|# #| # ", "W": "# #|# #|###|###|# #",
    "X": "# #|# #| # |# #|# #", "Y": "# #|# #| # | # | # ", "Z": "###|  #| # |#  |###",
    " ": "   |   |   |   |   ", "-": "   |   |###|   |   ", ".": "   |   |   |   | # ",
    "/": "  #|  #| # |#  |#  ",
}

PALETTE = [(255, 255, 255), (0, 0, 0), (0, 48, 143), (255, 255, 0), (200, 200, 200), (66, 89, 156),
           (180, 30, 30), (30, 140, 60), (255, 255, 168), (240, 160, 40), (120, 120, 120), (90, 160, 220),
           (160, 90, 200), (250, 200, 200), (200, 250, 200), (60, 60, 60)]


def glyph(ch):
    return FONT.get(ch.upper(), FONT["-"]).split("|")


def card(width, height, caption, back=4, ink=1, border=2):
    """Pixels (palette indexes) of a card with a border and a caption."""
    px = [[back] * width for _ in range(height)]
    for x in range(width):
        for y in (0, 1, height - 2, height - 1):
            px[y][x] = border
    for y in range(height):
        for x in (0, 1, width - 2, width - 1):
            px[y][x] = border
    scale = max(1, min((width - 8) // max(1, 4 * len(caption)), (height - 8) // 6, 4))
    tw = 4 * scale * len(caption)
    x0, y0 = max(3, (width - tw) // 2), max(3, (height - 5 * scale) // 2)
    for i, ch in enumerate(caption):
        g = glyph(ch)
        for gy in range(5):
            for gx in range(3):
                if g[gy][gx] == "#":
                    for dy in range(scale):
                        for dx in range(scale):
                            x, y = x0 + (i * 4 + gx) * scale + dx, y0 + gy * scale + dy
                            if 0 <= x < width and 0 <= y < height:
                                px[y][x] = ink
    return px


def gif(px):
    """GIF87a, 16 colours. The LZW stream sends a clear code every 10
    pixels, so the code width never grows past 5 bits."""
    h, w = len(px), len(px[0])
    out = bytearray(b"GIF87a" + struct.pack("<HHBBB", w, h, 0xF3, 0, 0))
    for r, g, b in PALETTE:
        out += bytes((r, g, b))
    out += b"," + struct.pack("<HHHHB", 0, 0, w, h, 0) + bytes([4])
    codes, clear, end = [], 16, 17
    flat = [v for row in px for v in row]
    for i, v in enumerate(flat):
        if i % 10 == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(end)
    bits, nbits, data = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += 5
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out += bytes([len(chunk)]) + chunk
    out += b"\x00;"
    return bytes(out)


def bmp(px):
    """24-bit BMP, rows bottom up, each padded to 4 bytes."""
    h, w = len(px), len(px[0])
    pad = (4 - (w * 3) % 4) % 4
    body = bytearray()
    for row in reversed(px):
        for v in row:
            r, g, b = PALETTE[v]
            body += bytes((b, g, r))
        body += b"\x00" * pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + bytes(body)


def write_gif(path, width, height, caption, **kw):
    with open(path, "wb") as f:
        f.write(gif(card(width, height, caption, **kw)))


def write_bmp(path, width, height, caption, **kw):
    with open(path, "wb") as f:
        f.write(bmp(card(width, height, caption, **kw)))
