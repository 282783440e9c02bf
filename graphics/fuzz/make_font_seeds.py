#!/usr/bin/env python3
"""Seeds for font_fuzz: small glyph strips in the BMP flavours a glyph file may come in."""
import os
import struct
import sys


def bmp(width, height, bpp, rows, palette=b"", compression=0, top_down=False):
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bpp, compression,
                       len(pixels), 2835, 2835, len(palette) // 4, 0)
    off = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", off + len(pixels), 0, 0, off) + info + palette + pixels


def mono_rows(width, height):
    stride = (width + 31) // 32 * 4
    return [bytes((x * 37 + y * 11) & 0xFF for x in range(stride)) for y in range(height)]


MONO = b"\x00\x00\x00\x00\xff\xff\xff\x00"
GREY = b"".join(bytes((i, i, i, 0)) for i in range(256))

seeds = {
    "mono_4x6.BMP": bmp(1024, 6, 1, mono_rows(1024, 6), MONO),
    "mono_8x8_topdown.BMP": bmp(2048, 8, 1, mono_rows(2048, 8), MONO, top_down=True),
    "grey_1x2.BMP": bmp(256, 2, 8, [bytes(range(256))] * 2, GREY),
    "rgb_1x1.BMP": bmp(256, 1, 24, [bytes((x % 2) * 255 for x in range(768))]),
    # Two rows of runs, end of line, end of bitmap.
    "rle8_1x2.BMP": bmp(256, 2, 8, [b"\xff\x00\x01\xff\x00\x00" * 2 + b"\x00\x01"], GREY, compression=1),
}
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus-font")
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
