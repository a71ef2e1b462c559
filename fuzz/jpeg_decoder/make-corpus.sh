#!/bin/sh
# Makes the seed corpus: small JPEGs of each kind the decoder takes apart.
set -eu
cd "$(dirname "$0")/corpus"
convert -size 19x13 gradient:red-blue -swirl 90 -depth 8 g.ppm
convert g.ppm -strip -quality 80 baseline.jpg
convert g.ppm -strip -quality 80 -interlace JPEG progressive.jpg
convert g.ppm -strip -quality 80 -colorspace Gray grey.jpg
convert g.ppm -strip -quality 80 -colorspace CMYK cmyk.jpg
convert g.ppm -strip -quality 80 -sampling-factor 1x1 full.jpg
python3 - <<'PY'
import struct
# baseline.jpg with an EXIF block: turn a quarter clockwise.
tiff = b'MM' + struct.pack('>HIH', 42, 8, 1) + struct.pack('>HHIHHI', 0x0112, 3, 1, 6, 0, 0)
body = b'Exif\0\0' + tiff
d = open('baseline.jpg', 'rb').read()
open('turned.jpg', 'wb').write(d[:2] + b'\xff\xe1' + struct.pack('>H', len(body) + 2) + body + d[2:])
PY
rm g.ppm
