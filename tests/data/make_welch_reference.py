#!/usr/bin/env python3
"""Writes welch_reference.txt: a test signal and scipy.signal.welch densities of it.

The averaged power spectrum test reads the file, so it needs no Python. Run from this folder
with Debian's python3-scipy to make the file again:  python3 make_welch_reference.py
"""
import numpy as np
from scipy import signal

RATE = 1000.0
rng = np.random.RandomState(20261212)
t = np.arange(2048) / RATE
x = (0.75 * np.sin(2 * np.pi * 125.0 * t) + 0.2 * rng.standard_normal(t.size) + 0.3).astype(np.float32)

cases = [  # (scipy window, our window name, segment, overlap percent)
    ("hann", "hanning", 256, 50.0),
    ("boxcar", "none", 256, 25.0),
]
with open("welch_reference.txt", "w") as out:
    out.write("# signal: %d float32 samples at %g Hz\n" % (x.size, RATE))
    out.write("samples %d\n" % x.size)
    out.write("\n".join("%.9g" % v for v in x) + "\n")
    for window, name, segment, overlap in cases:
        noverlap = int(segment * overlap / 100)
        _, p = signal.welch(x.astype(np.float64), fs=RATE, window=window, nperseg=segment,
                            noverlap=noverlap, detrend="constant", scaling="density")
        out.write("case %s %d %g %d\n" % (name, segment, overlap, p.size))
        out.write("\n".join("%.17g" % v for v in p) + "\n")
