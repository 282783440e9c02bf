#!/usr/bin/env python3
"""Writes a small seed corpus of metafiles for the fuzz target (one file per record family).
Seeds of our own drawing files come from the drawing_seeds program (see CMakeLists.txt)."""
import os, struct, sys

def rec(func, *words, raw=b""):
    body = b"".join(struct.pack("<h" if w < 0 else "<H", w) for w in words) + raw
    if len(body) % 2:
        body += b"\0"
    return struct.pack("<IH", 3 + len(body) // 2, func) + body

def wmf(records, placeable=True, bbox=(0, 0, 100, 60), inch=96):
    body = b"".join(records) + rec(0)
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, (18 + len(body)) // 2, 8, 64, 0)
    out = header + body
    if placeable:
        p = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, *bbox, inch, 0)
        cs = 0
        for i in range(0, 20, 2):
            cs ^= struct.unpack_from("<H", p, i)[0]
        out = p + struct.pack("<H", cs) + out
    return out

def dib(w, h, bits=1):
    stride = ((w * bits + 31) // 32) * 4
    head = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, stride * h, 0, 0, 0, 0)
    pal = b"\0\0\0\0\xff\xff\xff\0" if bits == 1 else b""
    return head + pal + bytes((i * 37) & 0xFF for i in range(stride * h))

seeds = {
    "shapes.wmf": wmf([rec(0x020B, 0, 0), rec(0x020C, 60, 100), rec(0x02FA, 0, 1, 0, 0, 0),
                       rec(0x012D, 0), rec(0x02FC, 0, 0x00FF, 0, 0), rec(0x012D, 1),
                       rec(0x041B, 50, 90, 10, 10), rec(0x0418, 40, 60, 20, 20),
                       rec(0x0214, 5, 5), rec(0x0213, 55, 95),
                       rec(0x0325, 3, 0, 0, 50, 30, 99, 0), rec(0x0324, 3, 10, 10, 20, 50, 30, 10),
                       rec(0x0538, 2, 3, 3, 0, 0, 9, 0, 0, 9, 20, 20, 29, 20, 20, 29),
                       rec(0x061C, 8, 8, 50, 90, 10, 10), rec(0x0817, 0, 0, 30, 30, 40, 40, 0, 0),
                       rec(0x01F0, 1), rec(0x041F, 0, 0, 3, 3)]),
    "text.wmf": wmf([rec(0x02FB, -12, 0, 0, 0, 700, 0x0101, 0, 0, raw=b"Arial\0"), rec(0x012D, 0),
                     rec(0x0209, 0x00FF, 0), rec(0x0521, 5, raw=b"Hallo\0" + struct.pack("<hh", 20, 10)),
                     rec(0x0A32, 30, 10, 3, 0, raw=b"abc\0")], placeable=False),
    "bitmap.wmf": wmf([rec(0x0F43, 0x0020, 0x00CC, 0, 8, 16, 0, 0, 8, 16, 0, 0, raw=dib(16, 8))]),
    "bitmap24.wmf": wmf([rec(0x0B41, 0x0020, 0x00CC, 4, 4, 0, 0, 4, 4, 2, 2, raw=dib(4, 4, 24))]),
    "states.wmf": wmf([rec(0x001E), rec(0x020C, -60, 100), rec(0x041B, 10, 10, 0, 0), rec(0x0127, 0xFFFF),
                       rec(0x0626, 15, 6, raw=b"VARNU1"), rec(0x00F7, 0x300, 0)]),
}
out = sys.argv[1] if len(sys.argv) > 1 else "corpus"
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
