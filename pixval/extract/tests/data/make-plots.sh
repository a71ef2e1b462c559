#!/bin/sh
# Makes the plots the accuracy test reads: gnuplot draws red markers of a data set and a blue
# curve, on linear and on log axes, at four times the size, reduced by averaging 4 x 4 pixels
# (so that marker centres fall between pixels); ImageMagick turns the linear one by 5 degrees
# and saves it as JPEG of quality 75. Beside each picture, NAME.frame gives the truth: the
# reduction, the axis ranges and log flags, the plot area in gnuplot's canvas pixels (whole
# numbers at pixel centres, y down) as its own transform places it, and the turn. gnuplot
# centres each point symbol on a whole canvas pixel. Run it here: sh make-plots.sh
set -eu
cd "$(dirname "$0")"

# The markers: 24 points at fractions of the axes that fall between pixels.
awk 'BEGIN { for (i = 0; i < 24; i++) { u = 0.031 + i * 0.0403; v = 0.08 + 0.84 * (0.5 + 0.45 * sin(i * 1.7)); printf "%.6f %.6f\n", u, v } }' > markers.uv

plot() { # name xlog ylog xmin xmax ymin ymax curve
    name=$1 xlog=$2 ylog=$3 xmin=$4 xmax=$5 ymin=$6 ymax=$7 curve=$8
    gnuplot <<GP
set terminal pngcairo size 4800,3600 font "DejaVu Sans,48" linewidth 4
set output '$name-4x.png'
$( [ "$xlog" = 1 ] && echo 'set logscale x' )
$( [ "$ylog" = 1 ] && echo 'set logscale y' )
set xrange [$xmin:$xmax]
set yrange [$ymin:$ymax]
set grid
set key below
set samples 2000
lx(u) = $( [ "$xlog" = 1 ] && echo "$xmin * ($xmax / $xmin) ** u" || echo "$xmin + ($xmax - $xmin) * u" )
ly(v) = $( [ "$ylog" = 1 ] && echo "$ymin * ($ymax / $ymin) ** v" || echo "$ymin + ($ymax - $ymin) * v" )
f(x) = $curve
plot f(x) with lines lw 2 lc rgb '#1f3cc8' title 'curve', \
     'markers.uv' using (lx(\$1)):(ly(\$2)) with points pt 7 ps 6.4 lc rgb '#d21e1e' title 'markers'
set print '$name.frame'
print sprintf("size 1200 900\nreduced 4\naxes %s %s %s %s %s %s\narea %.4f %.4f %.4f %.4f\nturn 0", '$xlog', '$ylog', '$xmin', '$xmax', '$ymin', '$ymax', GPVAL_TERM_XMIN, GPVAL_TERM_XMAX, 3599 - GPVAL_TERM_YMIN, 3599 - GPVAL_TERM_YMAX)
GP
    convert "$name-4x.png" -filter Box -resize 1200x900 -strip "$name.png"
    rm "$name-4x.png"
}

plot linear 0 0 0 10 0 100 '50 + 30 * sin(0.8 * x) + 2 * x'
plot log 0 1 0 10 1 1000 '10 ** (0.25 * x + 0.2 * sin(x))'

# Turned 5 degrees clockwise about the picture's centre onto a larger canvas.
convert linear.png -background white -rotate 5 +repage -strip rotated.png
size=$(identify -format '%w %h' rotated.png)
sed -e "s/^turn 0$/turn 5 $size/" linear.frame > rotated.frame
convert linear.png -quality 75 -strip jpeg75.jpg
cp linear.frame jpeg75.frame
