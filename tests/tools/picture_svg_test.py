"""orvendel-sim picture's SVG read as XML: a shape for every line, dot and number the view
draws. Usage: picture_svg_test.py ORVENDEL_SIM"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(__file__))
import gwo  # noqa: E402

SIM = sys.argv[1]
NS = "{http://www.w3.org/2000/svg}"


def shapes(path):
    root = ET.parse(path).getroot()
    assert root.tag == NS + "svg", root.tag
    counts = {}
    for e in root.iter():
        key = (e.tag.replace(NS, ""), e.get("class"))
        counts[key] = counts.get(key, 0) + 1
    return root, counts


def picture(work, *args):
    out = os.path.join(work, "p.svg")
    subprocess.run([SIM, "picture", *args, "--out", out], check=True)
    return shapes(out)


# Taons 6 to 11 and 47 make the whole contour; 20 and 30 are plain dots. All on the picture.
PLACES = {6: (0, 0, -1), 7: (1, 0, 0), 8: (0.3, 0, 0.9), 9: (-0.8, 0, 0.5), 10: (-0.8, 0, -0.5),
          11: (0.3, 0, -0.9), 47: (0, 0, 1.2), 20: (-3, 0, 0.2), 30: (3, 0, -0.2)}
# Rows of the contour: 7 has two, 6 and 47 five spokes each, 47 the axis: 16 segments.
SEGMENTS = 16

with tempfile.TemporaryDirectory() as work:
    path = os.path.join(work, "s.gwo")
    with open(path, "wb") as f:
        f.write(gwo.structure({i: (1, 0.5, x, y, z, 0, 0, 0) for i, (x, y, z) in PLACES.items()},
                              0.01))

    root, counts = picture(work, path, "--numbers", "--size", "640x300")
    assert (root.get("width"), root.get("height")) == ("640", "300")
    assert counts.get(("circle", "dot")) == len(PLACES), counts
    assert counts.get(("circle", "pixel")) == 3 * SEGMENTS, counts
    # Every number, and the label "Cm".
    labels = sorted(e.text for e in root.iter(NS + "text"))
    assert labels == sorted([str(i) for i in PLACES] + ["Cm"]), labels
    assert counts.get(("line", "line"), 0) == 0, counts

    root, counts = picture(work, path, "--no-contour")
    assert counts.get(("circle", "pixel"), 0) == 0 and counts.get(("circle", "dot")) == 9, counts
    assert [e.text for e in root.iter(NS + "text")] == ["Cm"]

    # The spiral's 67 path steps less the two from a point to itself (6–6 and 7–7).
    root, counts = picture(work, "--spiral", "--numbers")
    assert counts.get(("line", "line")) == 65, counts
    assert sorted(int(e.text) for e in root.iter(NS + "text")) == list(range(1, 20))
    whites = [e for e in root.iter(NS + "line") if e.get("stroke") == "#ffffff"]
    assert len(whites) == 3, len(whites)
print("ok")
