"""Seeds of the find_points target: the settings (reference points, ink, tolerance, mode, sizes)
followed by small pictures of a few marks, 1, 8 and 24 bits, upright and bottom-up. Run it here."""
import os
import struct


def settings(origin, xlimit, ylimit, ink, tolerance, mode, least=1, most=20):
    return struct.pack("<6hB3BBBBB", *origin, *xlimit, *ylimit, 0, *ink, tolerance, mode, least, most)


def dib(width, height, bits, pixel, table=()):
    stride = (width * bits + 31) // 32 * 4
    rows = bytearray(stride * abs(height))
    for y in range(abs(height)):
        for x in range(width):
            v = pixel(x, y)
            if bits == 24:
                rows[y * stride + 3 * x:y * stride + 3 * x + 3] = bytes((v & 255, (v >> 8) & 255, v >> 16))
            elif bits == 8:
                rows[y * stride + x] = v
            elif v:
                rows[y * stride + x // 8] |= 0x80 >> (x % 8)
    colours = b"".join(bytes((c & 255, (c >> 8) & 255, c >> 16, 0)) for c in table)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(rows), 0, 0, len(table), 0)
    return header + colours + bytes(rows)


def marks(x, y):
    return (x % 7 < 3 and y % 5 < 3) or x == y


seeds = {
    "markers24": settings((2, 28), (38, 28), (2, 2), (200, 30, 30), 20, 0)
    + dib(40, 30, 24, lambda x, y: 0xC81E1E if marks(x, y) else 0xFFFFFF),
    "curve8": settings((2, 28), (38, 28), (2, 2), (0, 0, 0), 30, 1)
    + dib(40, -30, 8, lambda x, y: 1 if abs(y - 15 - (x % 9)) < 2 else 0, (0xFFFFFF, 0)),
    "whole1": settings((0, 0), (0, 0), (0, 0), (0, 0, 0), 50, 2, 2, 40)
    + dib(33, 17, 1, lambda x, y: 0 if marks(x, y) else 1, (0, 0xFFFFFF)),
}
here = os.path.dirname(os.path.abspath(__file__))
for name, data in seeds.items():
    with open(os.path.join(here, "corpus", name), "wb") as f:
        f.write(data)
