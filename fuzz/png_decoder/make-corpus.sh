#!/bin/sh
# Makes the seed corpus: one small PNG of each colour type and depth the decoder takes apart.
set -eu
cd "$(dirname "$0")/corpus"
convert -size 9x7 gradient:red-blue -depth 8 g.ppm
convert g.ppm -strip -define png:color-type=2 rgb.png
convert g.ppm -strip -depth 16 -define png:color-type=2 -define png:bit-depth=16 rgb16.png
convert g.ppm -strip -alpha set -channel A -fx 'i/w' +channel -define png:color-type=6 rgba.png
convert g.ppm -strip -colors 12 -alpha set -channel A -fx 'i<4?0.5:1' +channel -define png:color-type=3 \
    -define png:bit-depth=4 palette4alpha.png
convert g.ppm -strip -colors 2 -define png:color-type=3 -define png:bit-depth=1 palette1.png
convert g.ppm -strip -colorspace Gray -define png:color-type=0 -define png:bit-depth=2 grey2.png
convert g.ppm -strip -colorspace Gray -depth 16 -alpha set -channel A -fx 'j/h' +channel -define png:color-type=4 \
    -define png:bit-depth=16 greyalpha16.png
convert g.ppm -strip -transparent '#0000ff' -define png:color-type=2 rgbtrns.png
rm g.ppm
