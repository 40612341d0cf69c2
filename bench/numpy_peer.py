#!/usr/bin/env python3
"""The "PE-Gravons" step as a NumPy user would write it, in double precision: the peer that
orvendel-bench holds the run step against.

usage: numpy_peer.py TAONS.txt STEPS
TAONS.txt has one present taon a line: x y z v u w A B. Prints the microseconds per step.
"""
import sys
import time

import numpy as np


def load(path):
    t = np.loadtxt(path, ndmin=2)
    return t[:, 0:3].copy(), t[:, 3:6].copy(), t[:, 6].copy(), t[:, 7].copy()


def pe_step(x, v, a, b, dt):
    """One semi-implicit Euler step; the pair term of j on i is r^-2 n A B r^(B/r) (1 - ln r)."""
    d = x[:, None, :] - x[None, :, :]
    r = np.sqrt((d * d).sum(axis=2))
    np.fill_diagonal(r, 1.0)
    f = r ** -2.0 * a * b * r ** (b / r) * (1.0 - np.log(r))
    np.fill_diagonal(f, 0.0)
    n = d / r[:, :, None]
    acc = (f[:, :, None] * n).sum(axis=1)
    v += acc * dt
    x += v * dt


def main():
    x, v, a, b = load(sys.argv[1])
    steps = int(sys.argv[2])
    dt = 0.0  # as the benchmark's lattice: the same work at every step
    for _ in range(min(steps, 50)):
        pe_step(x, v, a, b, dt)
    start = time.perf_counter()
    for _ in range(steps):
        pe_step(x, v, a, b, dt)
    elapsed = time.perf_counter() - start
    print(f"{elapsed / steps * 1e6:.3f}")


if __name__ == '__main__':
    main()
