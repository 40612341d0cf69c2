"""Structure files written from Python for the tests that hand them to orvendel-sim."""
import math
import struct

# Offsets of the record's arrays: A, B, X, Y, Z, V, U, W, then the presence bytes.
ARRAYS = {name: 24 + 480 * k for k, name in enumerate("ABXYZVUW")}
PRESENT = 3864


def extended(v):
    """The 10-byte x87 form of a double (exact: every double is an extended real)."""
    if v == 0:
        return bytes(10)
    m, e = math.frexp(abs(v))
    return struct.pack('<QH', int(m * (1 << 64)), (e - 1 + 16383) | (0x8000 if v < 0 else 0))


def structure(taons, dt):
    """taons: {number: (A, B, X, Y, Z, V, U, W)}, the others absent."""
    record = bytearray(3912)
    record[10:20] = extended(dt)
    for i, values in taons.items():
        for name, value in zip("ABXYZVUW", values):
            at = ARRAYS[name] + 10 * (i - 1)
            record[at:at + 10] = extended(value)
        record[PRESENT + i - 1] = 1
    return bytes(record)
