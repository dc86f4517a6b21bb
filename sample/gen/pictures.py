"""Small GIF and BMP pictures written directly: a coloured card with a
border and a short caption in a 3x5 pixel font. Far faster than one
converter run per picture, and the files are real GIF87a and BMP files.
"""

import math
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


def gif(px, palette=PALETTE):
    """GIF87a, 16 colours. The LZW stream sends a clear code every 10
    pixels, so the code width never grows past 5 bits."""
    h, w = len(px), len(px[0])
    out = bytearray(b"GIF87a" + struct.pack("<HHBBB", w, h, 0xF3, 0, 0))
    for r, g, b in palette:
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


# ---- the picking list's buttons ------------------------------------------------
# Drawn like the viewer's toolbar pictures: the same colours, shapes on a grid
# of 24 x 24, outlined in ink.
ICON_PALETTE = [(255, 255, 255), (38, 52, 77), (58, 120, 194), (60, 154, 74), (200, 67, 58), (232, 178, 58),
                (138, 148, 163), (214, 228, 245)] + [(255, 255, 255)] * 8
PAPER, INK, BLUE, GREEN, RED, YELLOW, GREY, LIGHT = range(8)


def _segment_distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5


def _inside(px, py, points):
    inside = False
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


class Icon:
    """A picture drawn shape by shape; a pixel takes the colour of the last
    shape that covers its centre."""

    def __init__(self, size=24):
        self.size = size
        self.px = [[PAPER] * size for _ in range(size)]

    def _paint(self, covers, colour):
        for y in range(self.size):
            for x in range(self.size):
                if covers(x + 0.5, y + 0.5):
                    self.px[y][x] = colour

    def polygon(self, points, fill=None, outline=INK, width=1.0):
        if fill is not None:
            self._paint(lambda x, y: _inside(x, y, points), fill)
        if outline is not None:
            self.line(points + points[:1], outline, width)
        return self

    def line(self, points, colour, width=1.0):
        pairs = list(zip(points, points[1:]))
        self._paint(lambda x, y: any(_segment_distance(x, y, a, b) <= width / 2 for a, b in pairs), colour)
        return self

    def rect(self, x0, y0, x1, y1, fill=None, outline=INK, width=1.0):
        return self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill, outline, width)

    def circle(self, cx, cy, r, fill=None, outline=INK, width=1.0):
        if fill is not None:
            self._paint(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, fill)
        if outline is not None:
            self._paint(lambda x, y: abs(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - r) <= width / 2, outline)
        return self


def _sheet(icon, x0=5, y0=2, x1=19, y1=22):
    fold = 5
    icon.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], PAPER)
    return icon.line([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], INK)


def _printer(icon):
    icon.rect(6, 2, 18, 8, PAPER)
    icon.rect(2, 8, 22, 17, GREY)
    icon.rect(6, 14, 18, 22, PAPER)
    icon.line([(8, 17), (16, 17)], BLUE).line([(8, 19.5), (14, 19.5)], BLUE)
    return icon.circle(19, 11, 1, GREEN, None)


def _coin(icon, cx=17.5, cy=16.5):
    """A gold coin with the euro sign."""
    icon.circle(cx, cy, 6, YELLOW, INK)
    arc = [(cx + 0.5 + 3.2 * math.cos(math.radians(a)), cy + 3.2 * math.sin(math.radians(a)))
           for a in range(50, 320, 15)]
    icon.line(arc, INK, 1.3)
    return icon.line([(cx - 4, cy - 1), (cx + 0.5, cy - 1)], INK).line([(cx - 4, cy + 1.2), (cx + 0.5, cy + 1.2)], INK)


def _back(icon):
    return icon.polygon([(11, 3), (2, 12), (11, 21), (11, 15.5), (22, 15.5), (22, 8.5), (11, 8.5)], GREEN)


def _save(icon):
    icon.polygon([(2, 2), (19, 2), (22, 5), (22, 22), (2, 22)], BLUE)
    icon.rect(6, 2, 17, 9, LIGHT)
    icon.rect(13, 3.5, 15.5, 7.5, INK, None)
    return icon.rect(5, 13, 19, 22, PAPER).line([(7, 16), (17, 16)], GREY).line([(7, 19), (17, 19)], GREY)


def _new(icon):
    _sheet(icon, 3, 2, 17, 22)
    icon.line([(18, 10), (18, 22)], GREEN, 3).line([(12, 16), (24, 16)], GREEN, 3)
    return icon


def _to_text(icon):
    _sheet(icon, 2, 2, 16, 22)
    for y in (9, 12, 15, 18):
        icon.line([(5, y), (12 if y % 2 else 13, y)], BLUE)
    icon.polygon([(14, 10.5), (18, 10.5), (18, 7), (23, 13), (18, 19), (18, 15.5), (14, 15.5)], GREEN)
    return icon


def _trash(icon):
    icon.rect(4, 5, 20, 8, GREY).rect(9, 2, 15, 5, None)
    icon.polygon([(6, 8), (18, 8), (17, 22), (7, 22)], LIGHT)
    return icon.line([(10, 11), (10, 19)], INK).line([(14, 11), (14, 19)], INK)


def _without_prices(icon):
    _coin(_printer(icon))
    return icon.line([(12, 23), (24, 11)], RED, 2.2)


def _side_by_side(*icons):
    return [sum((icon.px[y] for icon in icons), []) for y in range(icons[0].size)]


# The two prints share pic_Print.gif, the one print picture the page window
# copies beside the page: with prices on the left, without on the right.
PICKING_BUTTONS = {
    "Cancel": lambda: _back(Icon()).px, "Save": lambda: _save(Icon()).px,
    "Print": lambda: _side_by_side(_coin(_printer(Icon())), _without_prices(Icon())),
    "New": lambda: _new(Icon()).px, "2text": lambda: _to_text(Icon()).px, "Trash1": lambda: _trash(Icon()).px,
}


def write_picking_buttons(folder):
    """pic_<name>.gif for each button of the picking list."""
    for name, draw in PICKING_BUTTONS.items():
        with open(f"{folder}/pic_{name}.gif", "wb") as f:
            f.write(gif(draw(), ICON_PALETTE))
