#!/usr/bin/env python3
"""Writes a structure file of 48 present taons on a 4 x 4 x 3 lattice, for soak runs."""
import math
import struct
import sys


def extended(v):
    """The 10-byte x87 form of a Python float (exact: every double is an extended real)."""
    if v == 0:
        return bytes(10)
    m, e = math.frexp(abs(v))
    return struct.pack('<QH', int(m * (1 << 64)), (e - 1 + 16383) | (0x8000 if v < 0 else 0))


def lattice(spacing=2.7, a=5.0, b=1.5, dt=0.01):
    record = bytearray(3912)
    record[10:20] = extended(dt)
    k = 0
    for z in range(3):
        for y in range(4):
            for x in range(4):
                values = [a, b, spacing * x + 0.01 * (k % 7), spacing * y + 0.013 * (k % 5),
                          spacing * z + 0.007 * (k % 3), 0.0, 0.0, 0.0]
                for column, value in enumerate(values):
                    offset = 24 + 480 * column + 10 * k
                    record[offset:offset + 10] = extended(value)
                record[3864 + k] = 1
                k += 1
    return bytes(record)


if __name__ == '__main__':
    with open(sys.argv[1], 'wb') as f:
        f.write(lattice())
