"""A trajectory of orvendel-sim run read back by ASE: the frames, the taons' numbers, and the
positions and velocities of the last frame equal to the --out file's, as `show --exact` prints
them, to double precision; across a removal by the pair rule, frames that shrink to none, each
with the step, time, kinetic energy and centre of the report's row, read by Python's csv.
Usage: xyz_ase_test.py ORVENDEL_SIM"""
import csv
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import gwo  # noqa: E402

try:
    import ase.io
except ImportError:
    print("ASE is missing: scripts/install-deps.sh installs python3-ase")
    sys.exit(77)

SIM = sys.argv[1]
STEPS, EVERY = 30, 10
# Numbers 1, 2, 5 and 48: the ids are the taons' own numbers, not their places in the frame.
TAONS = {
    1: (2.0, 0.5, 1.0, 0.2, -0.5, 0.25, 0.0, 0.1),
    2: (3.0, 0.5, -1.0, 0.0, 0.0, 0.5, -0.125, 0.0),
    5: (4.0, 0.5, 0.5, 1.0 / 3, 0.5, 0.75, 0.0, -0.3),
    48: (2.5, 0.25, 0.0, -1.2, 0.7, 0.0, 0.0, 0.0),
}


def sim(*args):
    return subprocess.run([SIM, *args], check=True, capture_output=True, text=True).stdout


def listing(path, velocities):
    """{taon: (x, y, z)} from show --exact, with Python's float."""
    words = ["show", path, "--exact"] + (["--velocities"] if velocities else [])
    rows = sim(*words).splitlines()[1:]
    return {int(r.split("\t")[0]): tuple(float(c) for c in r.split("\t")[3:6])
            for r in rows if r.split("\t")[1]}


def same_double(a, b):
    # The listing's text reads back to the extended value; rounded once more to a double it may
    # land one unit away when that value lies half-way between two doubles.
    return a == b or abs(a - b) <= math.ulp(b)


def check(frame, path, label):
    ids = [int(i) for i in frame.arrays["id"]]
    assert ids == sorted(TAONS), (label, ids)
    for name, got in (("pos", frame.positions), ("velo", frame.arrays["velo"])):
        want = listing(path, name == "velo")
        for row, i in enumerate(ids):
            for axis in range(3):
                assert same_double(got[row][axis], want[i][axis]), \
                    (label, name, i, axis, got[row][axis].hex(), want[i][axis].hex())


with tempfile.TemporaryDirectory() as work:
    start, out, trajectory = (os.path.join(work, n) for n in ("s.gwo", "out.gwo", "t.xyz"))
    with open(start, "wb") as f:
        f.write(gwo.structure(TAONS, 0.01))
    sim("run", start, "--steps", str(STEPS), "--formula", "PES", "--cool", "--out", out,
        "--trajectory", trajectory, "--every", str(EVERY))

    frames = ase.io.read(trajectory, index=":", format="extxyz")
    assert len(frames) == STEPS // EVERY + 1, len(frames)
    assert [f.info["step"] for f in frames] == list(range(0, STEPS + 1, EVERY))
    assert frames[-1].info["formula"] == "PES-Gravons" and frames[-1].info["cool"] is True
    # The values are the extended ones; the key that says so is one more of ASE's info.
    assert all(f.info["exact"] is True for f in frames)
    assert math.isclose(frames[-1].info["time"], STEPS * 0.01, rel_tol=1e-15)
    check(frames[0], start, "start")
    check(frames[-1], out, "end")
    assert all(len(f) == len(TAONS) for f in frames)

    # Two pairs of equal taons of opposite parity meet head-on and go, 1 and 2 first, then 5
    # and 6: frames of 4, 2 and no taons.
    pair = {1: (1.0, 1.5, -0.5, 0.0, 0.0, 3.0, 0.0, 0.0),
            2: (1.0, 1.5, 0.5, 0.0, 0.0, -3.0, 0.0, 0.0),
            5: (2.0, 1.1, 0.0, 2.0, -1.0, 0.0, 0.0, 3.0),
            6: (2.0, 1.1, 0.0, 2.0, 1.0, 0.0, 0.0, -3.0)}
    plain, ruled, report = (os.path.join(work, n) for n in ("p.gwo", "r.gwo", "r.csv"))
    with open(plain, "wb") as f:
        f.write(gwo.structure(pair, 0.01))
    sim("set", plain, "pair-rule=yes", "pair-distance=0.3", "--out", ruled)
    sim("run", ruled, "--steps", "60", "--trajectory", trajectory, "--report", report,
        "--every", "5")
    frames = ase.io.read(trajectory, index=":", format="extxyz")
    with open(report, newline="") as f:
        rows = list(csv.DictReader(f))
    assert [f.info["step"] for f in frames] == list(range(0, 61, 5))
    assert [int(r["step"]) for r in rows] == list(range(0, 61, 5)), [r["step"] for r in rows]
    sizes = [len(f) for f in frames]
    assert sizes[0] == 4 and 2 in sizes and sizes[-1] == 0, sizes
    assert sorted(sizes, reverse=True) == sizes, sizes
    for frame, row in zip(frames, rows):
        label = frame.info["step"]
        assert math.isclose(frame.info["time"], float(row["time"]), rel_tol=1e-15), label
        ids = [int(i) for i in frame.arrays["id"]]
        assert ids == sorted(ids) and set(ids) <= set(pair), (label, ids)
        if len(ids) == 2:
            assert ids == [5, 6], (label, ids)
        kinetic = sum(0.5 * sum(c * c for c in v) for v in frame.arrays["velo"])
        assert math.isclose(kinetic, float(row["kinetic"]), rel_tol=1e-12, abs_tol=1e-300), label
        if len(frame):
            for axis, name in enumerate(("centre_x", "centre_y", "centre_z")):
                centre = sum(p[axis] for p in frame.positions) / len(frame)
                assert math.isclose(centre, float(row[name]), rel_tol=1e-12, abs_tol=1e-12), \
                    (label, name, centre, row[name])
print("ok")
