#!/usr/bin/env python3
"""Writes the three small files that claim huge pictures into the folder given:
bomb.jpg (a JPEG of a few kilobytes whose frame says 30000 x 30000), bomb.png (about 1 MB of
compressed rows of a 32767 x 32767 grey picture) and bomb.pdf (a page 109 inches square)."""
import os
import struct
import subprocess
import sys
import zlib

out = sys.argv[1] if len(sys.argv) > 1 else '.'


def jpeg_claiming(width, height):
    small = os.path.join(out, 'small.jpg')
    subprocess.run(['convert', '-size', '64x64', 'plasma:', '-seed', '3', '-quality', '90', small], check=True)
    data = bytearray(open(small, 'rb').read())
    os.remove(small)
    at = 2
    while data[at] == 0xFF and data[at + 1] not in (0xC0, 0xC1, 0xC2):
        at += 2 + struct.unpack('>H', data[at + 2:at + 4])[0]
    struct.pack_into('>HH', data, at + 5, height, width)
    return bytes(data)


def png_grey(side):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    z = zlib.compressobj(9)
    row = b'\0' * (side + 1)
    idat = b''.join(z.compress(row) for _ in range(side)) + z.flush()
    ihdr = struct.pack('>IIBBBBB', side, side, 8, 0, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', idat) + chunk(b'IEND', b'')


def pdf_page(points):
    objects = [b'<< /Type /Catalog /Pages 2 0 R >>', b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
               b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] >>' % (points, points)]
    pdf = b'%PDF-1.4\n'
    offsets = []
    for i, o in enumerate(objects):
        offsets.append(len(pdf))
        pdf += b'%d 0 obj\n%s\nendobj\n' % (i + 1, o)
    xref = len(pdf)
    pdf += b'xref\n0 4\n0000000000 65535 f \n' + b''.join(b'%010d 00000 n \n' % o for o in offsets)
    return pdf + b'trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' % xref


open(os.path.join(out, 'bomb.jpg'), 'wb').write(jpeg_claiming(30000, 30000))
open(os.path.join(out, 'bomb.png'), 'wb').write(png_grey(32767))
open(os.path.join(out, 'bomb.pdf'), 'wb').write(pdf_page(7848))
