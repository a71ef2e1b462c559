#!/usr/bin/env python3
"""Writes the bitmap files the real-files test reads, each with its reference decoding.

For every case: <stem>.bmp as ImageMagick or netpbm writes it (rewritten, for the header kinds and
layouts no program here writes) and <stem>.ppm, what ImageMagick decodes from it. The bitmap files
go to the bitmap reader's fuzz corpus too, as real-<stem>.bmp. Needs ImageMagick (convert) and
netpbm (ppmtobmp). Run once; the files are committed, so the test does not change with the
installed versions."""
import os
import re
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "fuzz", "bitmap_reader", "corpus"))


def u32(b, at):
    return struct.unpack_from("<I", b, at)[0]


def put32(b, at, v):
    struct.pack_into("<I", b, at, v)


def sized(out, rows_at=None):
    """Sets the file size field, and the offset to the rows when given."""
    if rows_at is not None:
        put32(out, 10, rows_at)
    put32(out, 2, len(out))
    return bytes(out)


def info_bit_fields_from_v5(v5):
    """The 40-byte header with the masks behind it."""
    out = bytearray(v5[: 14 + 40])
    put32(out, 14, 40)
    out += v5[14 + 40 : 14 + 52] + v5[14 + 124 :]
    return sized(out, 14 + 52)


def shorten_v5(size):
    """The 52-, 56- and 108-byte kinds: the 124-byte header cut to its first fields."""

    def rewrite(v5):
        out = bytearray(v5[: 14 + size])
        put32(out, 14, size)
        out += v5[14 + 124 :]
        return sized(out, 14 + size)

    return rewrite


def os2_header_64(v3):
    """The 64-byte kind: the 40 fields and 24 bytes more."""
    out = bytearray(v3[: 14 + 40])
    put32(out, 14, 64)
    out += bytes(24) + v3[14 + 40 :]
    return sized(out, u32(v3, 10) + 24)


def gap_before_rows(v3):
    """Rows some bytes behind the colour table, found by the offset."""
    off = u32(v3, 10)
    out = bytearray(v3[:off]) + b"\xee" * 10 + v3[off:]
    return sized(out, off + 10)


def rle_from(bits):
    """RLE of an uncompressed 4- or 8-bit file: per row an absolute run of the first pixels (an odd
    count, so the padding shows), runs for the rest, and on row 1 a delta over two pixels."""

    def rewrite(plain):
        off, w, h = u32(plain, 10), u32(plain, 18), u32(plain, 22)
        row_bytes = (w * bits + 31) // 32 * 4

        def px(x, y):
            b = plain[off + row_bytes * y + (x if bits == 8 else x // 2)]
            return b if bits == 8 else (b & 15 if x & 1 else b >> 4)

        rle = bytearray()
        for y in range(h):
            absolute = min(w, 5)
            rle += bytes([0, absolute])
            count = 0
            for x in range(0, absolute, 1 if bits == 8 else 2):
                if bits == 8:
                    rle.append(px(x, y))
                else:
                    rle.append(px(x, y) << 4 | (px(x + 1, y) if x + 1 < absolute else 0))
                count += 1
            if count & 1:
                rle.append(0)
            x = absolute
            if y == 1 and x + 2 < w:
                rle += bytes([0, 2, 2, 0])
                x += 2
            while x < w:
                if bits == 8:
                    n = 1
                    while x + n < w and n < 255 and px(x + n, y) == px(x, y):
                        n += 1
                    rle += bytes([n, px(x, y)])
                else:
                    n = min(2, w - x)
                    rle += bytes([n, px(x, y) << 4 | (px(x + 1, y) if n > 1 else 0)])
                x += n
            rle += bytes([0, 0])
        rle += bytes([0, 1])
        out = bytearray(plain[:off])
        put32(out, 14 + 16, 1 if bits == 8 else 2)
        put32(out, 14 + 20, len(rle))
        return sized(out + rle)

    return rewrite


# (name, command writing x.bmp from in.ppm (16 colours) or grad.ppm (many), rewrite, whether the
# reference is decoded before the rewrite). ImageMagick reads the 64-byte kind's colour table as a
# different layout: its pixels are those of the file before the rewrite.
CASES = [
    ("1 bit", "convert in.ppm -monochrome BMP3:x.bmp", None, False),
    ("4 bit", "convert in.ppm -type Palette BMP3:x.bmp", None, False),
    ("8 bit", "convert grad.ppm -type Palette -compress None BMP3:x.bmp", None, False),
    ("8 bit RLE", "convert grad.ppm -type Palette -compress RLE BMP3:x.bmp", None, False),
    ("24 bit", "convert in.ppm BMP3:x.bmp", None, False),
    ("32 bit", "convert in.ppm -alpha set -define bmp3:alpha=true BMP3:x.bmp", None, False),
    ("core 1 bit", "convert in.ppm -type Palette -colors 2 BMP2:x.bmp", None, False),
    ("core 4 bit", "convert in.ppm -type Palette BMP2:x.bmp", None, False),
    ("core 8 bit (netpbm)", "ppmtobmp -os2 -bpp 8 grad.ppm > x.bmp", None, False),
    ("core 24 bit", "convert in.ppm BMP2:x.bmp", None, False),
    ("4 bit (netpbm)", "ppmtobmp -bpp 4 in.ppm > x.bmp", None, False),
    ("8 bit (netpbm)", "ppmtobmp -bpp 8 grad.ppm > x.bmp", None, False),
    ("124-byte 24 bit", "convert in.ppm BMP:x.bmp", None, False),
    ("124-byte 8 bit", "convert grad.ppm -type Palette -colors 200 -compress None BMP:x.bmp", None, False),
    ("124-byte 16 bit 565", "convert in.ppm -define bmp:subtype=RGB565 BMP:x.bmp", None, False),
    ("124-byte 16 bit 555", "convert in.ppm -define bmp:subtype=RGB555 BMP:x.bmp", None, False),
    ("124-byte 32 bit bit fields", "convert in.ppm -alpha on BMP:x.bmp", None, False),
    ("108-byte", "convert in.ppm -define bmp:format=bmp4 -define bmp:subtype=RGB565 BMP:x.bmp", shorten_v5(108), False),
    ("56-byte", "convert in.ppm -alpha on BMP:x.bmp", shorten_v5(56), False),
    ("52-byte", "convert in.ppm -define bmp:subtype=RGB565 BMP:x.bmp", shorten_v5(52), False),
    ("40-byte bit fields", "convert in.ppm -define bmp:subtype=RGB565 BMP:x.bmp", info_bit_fields_from_v5, False),
    ("64-byte", "convert grad.ppm -type Palette -compress None BMP3:x.bmp", os2_header_64, True),
    ("offset behind the table", "convert in.ppm -type Palette BMP3:x.bmp", gap_before_rows, False),
    ("RLE8 with absolute runs and a delta", "convert grad.ppm -type Palette -compress None BMP3:x.bmp", rle_from(8), False),
    ("RLE4", "convert in.ppm -type Palette BMP3:x.bmp", rle_from(4), False),
]


def stem(name):
    """The files' name: "core 8 bit (netpbm)" is core-8-bit-netpbm."""
    return re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-")


def sixteen_colours():
    """13 x 7 in 16 colours: rows need padding at every depth."""
    colours = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 0, 0), (255, 255, 255),
               (128, 64, 32), (10, 200, 150), (90, 90, 90), (200, 10, 90), (30, 30, 200), (250, 128, 0),
               (0, 128, 128), (128, 0, 128), (60, 160, 60), (220, 220, 220)]
    pixels = bytearray()
    for y in range(7):
        for x in range(13):
            pixels += bytes(colours[(x * 3 + y * 5 + x // 4) % 16])
    return b"P6\n13 7\n255\n" + bytes(pixels)


def run(command, cwd):
    subprocess.run(command, shell=True, cwd=cwd, check=True)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    with tempfile.TemporaryDirectory() as work:
        write(os.path.join(work, "in.ppm"), sixteen_colours())
        run("convert -size 40x30 gradient:red-blue -depth 8 grad.ppm", work)
        bmp, ref = os.path.join(work, "x.bmp"), os.path.join(work, "ref.ppm")
        for name, command, rewrite, reference_before in CASES:
            run(command, work)
            if reference_before:
                run("convert x.bmp -depth 8 ref.ppm", work)
            if rewrite:
                write(bmp, rewrite(read(bmp)))
            if not reference_before:
                run("convert x.bmp -depth 8 ref.ppm", work)
            write(os.path.join(HERE, stem(name) + ".bmp"), read(bmp))
            write(os.path.join(HERE, stem(name) + ".ppm"), read(ref))
            write(os.path.join(CORPUS, "real-" + stem(name) + ".bmp"), read(bmp))
            os.remove(bmp)
            os.remove(ref)
    return 0


if __name__ == "__main__":
    sys.exit(main())
