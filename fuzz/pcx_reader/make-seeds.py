#!/usr/bin/env python3
"""Writes one seed for each fault the PCX reader reports, beside this script in corpus/.

Run once; the seeds are committed. Each file is the smallest PCX that stops at that fault."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def header(bits=1, planes=1, width=8, height=1, bytes_per_line=1):
    h = bytearray(128)
    h[0], h[1], h[2], h[3] = 0x0A, 5, 1, bits
    struct.pack_into("<hhhh", h, 4, 0, 0, width - 1, height - 1)
    h[65] = planes
    struct.pack_into("<h", h, 66, bytes_per_line)
    return bytes(h)


SEEDS = {
    "fault-too-short": header()[:100],
    "fault-bits-per-pixel": header(bits=4) + b"\x00",
    "fault-planes": header(planes=3) + b"\x00",
    "fault-window": header(height=0) + b"\x00",
    "fault-line-too-short": header(width=16, bytes_per_line=1) + b"\x00",
    "fault-no-palette": header(bits=8, width=1, bytes_per_line=2) + b"\xc2\x05",
    "fault-data-ends": header(height=100) + b"\x00" * 50,
    "fault-run-past-line": header() + b"\xc2\x00",
}

for name, data in SEEDS.items():
    with open(os.path.join(HERE, name + ".pcx"), "wb") as f:
        f.write(data)
