"""Not a test: digitizes every accuracy plot by each road and prints the worst and mean error of
the values saved, in % of an axis (of its decades on a log axis). Run it as HACKING.md shows;
arguments choose roads (whole, zoom8, snap, nudged) and plots, all of them without."""
import sys

from pixval_e2e import Session
from accuracy_lib import digitize, errors, plots

ROADS = {"whole": "whole-pixel clicks at actual size",
         "zoom8": "zoom-8 clicks on every point",
         "snap": "zoom-8 reference clicks, snapped data clicks",
         "nudged": "the same data clicks, Snap to Marker off"}

roads = [a for a in sys.argv[1:] if a in ROADS] or list(ROADS)
names = [a for a in sys.argv[1:] if a not in ROADS] or plots()
rows = []
with Session(wm=True, timeout=900) as s:
    for road in roads:
        for name in names:
            truth, values = digitize(s, name, road)
            errs = [e for pair in errors(truth, values) for e in pair]
            rows.append((road, name, max(errs), sum(errs) / len(errs)))
            print(f"{road:6} {name:8} worst {max(errs):.4f} %  mean {sum(errs) / len(errs):.4f} %", flush=True)
print()
print(f"| {'road':46} | {'plot':8} | worst % | mean % |")
print(f"|{'-' * 48}|{'-' * 10}|---------|--------|")
for road, name, worst, mean in rows:
    print(f"| {ROADS[road]:46} | {name:8} | {worst:7.4f} | {mean:6.4f} |")
