#!/usr/bin/env python3
"""Draws the three check-box pictures of Tqzm_CHK_ as 16-colour PNGs.

Each picture is 48 x 24 pixels and holds two 24 x 24 images side by side:
the unchecked box on the left, the checked box on the right.  The three
pictures differ in their colours: display (grey, like a read-only field),
input (light, like an editable field) and changed (the yellow of a changed
field).  Run it from this folder to redraw the PNG files; it needs nothing
beyond the Python standard library.
"""
import math
import struct
import zlib

SIZE = 24
BOX_FROM, BOX_TO = 4, 19          # the box covers pixels 4..19 (16 x 16)
MARK = [(7.0, 12.0), (10.5, 15.5), (16.5, 8.0)]   # check mark polyline
MARK_HALF_WIDTH = 1.35

# name -> (border, fill, mark) as RGB
STYLES = {
    "TQZMCHK_OUTPUT": ((0x80, 0x80, 0x80), (0xD4, 0xD0, 0xC8), (0x50, 0x50, 0x50)),
    "TQZMCHK_INPUT":  ((0x33, 0x4D, 0x80), (0xF5, 0xF5, 0xF5), (0x10, 0x30, 0x70)),
    "TQZMCHK_CHANGE": ((0x80, 0x60, 0x00), (0xFF, 0xFF, 0xC0), (0xA0, 0x10, 0x10)),
}


def seg_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


def mark_coverage(x, y):
    """Share of pixel (x, y) covered by the check mark, from 4 x 4 samples."""
    hits = 0
    for sy in range(4):
        for sx in range(4):
            px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
            d = min(seg_distance(px, py, *MARK[i], *MARK[i + 1]) for i in range(len(MARK) - 1))
            hits += d <= MARK_HALF_WIDTH
    return hits / 16


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def draw(border, fill, mark):
    # Palette: 0 transparent, 1 border, 2 fill, 3 mark, 4.. blends of fill and mark.
    blends = [mix(fill, mark, (i + 1) / 8) for i in range(7)]
    palette = [(0, 0, 0), border, fill, mark] + blends
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(2 * SIZE):
            checked = x >= SIZE
            lx = x - SIZE if checked else x
            inside = BOX_FROM <= lx <= BOX_TO and BOX_FROM <= y <= BOX_TO
            edge = inside and (lx in (BOX_FROM, BOX_TO) or y in (BOX_FROM, BOX_TO))
            if not inside:
                row.append(0)
            elif edge:
                row.append(1)
            elif checked:
                c = mark_coverage(lx, y)
                row.append(2 if c == 0 else 3 if c == 1 else 4 + min(6, int(c * 7)))
            else:
                row.append(2)
        rows.append(row)
    return palette, rows


def png(palette, rows):
    width, height = len(rows[0]), len(rows)
    raw = b""
    for row in rows:
        packed = bytes((row[i] << 4) | row[i + 1] for i in range(0, width, 2))
        raw += b"\x00" + packed

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0))
    out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    out += chunk(b"tRNS", b"\x00")          # index 0 is transparent
    out += chunk(b"IDAT", zlib.compress(raw, 9))
    out += chunk(b"IEND", b"")
    return out


if __name__ == "__main__":
    for name, style in STYLES.items():
        with open(name + ".png", "wb") as f:
            f.write(png(*draw(*style)))
