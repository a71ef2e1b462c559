"""The accuracy plots digitized in the real window: reference points clicked at zoom 8 on the
device pixel nearest their truth, then Snap to Marker on and each marker clicked up to 2 pixels
from its centre; every value saved lies within 0.06 % of its axis (of its decades on a log axis).
The plots to run are the arguments (all of them without)."""
import sys

from pixval_e2e import Session, expect
from accuracy_lib import digitize, errors, plots

LIMIT = 0.06

with Session() as s:
    for name in sys.argv[1:] or plots():
        truth, values = digitize(s, name, "snap")
        for marker, got, err in zip(truth["markers"], values, errors(truth, values)):
            expect(max(err) <= LIMIT, f"{name}: the marker at {marker['value']} ({marker['shape']}, "
                                      f"{marker['size']} px) saved as {got}: {err[0]:.4f} % and "
                                      f"{err[1]:.4f} % of the axes, limit {LIMIT} %")
