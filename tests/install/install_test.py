"""An install into a fresh prefix holds what the installed program looks for beside its bin
folder (the examples that the first Open offers, the manual of Tools > Manual), and the installed
orvendel-sim works on the installed examples from another folder.
Usage: install_test.py CMAKE BUILD_DIR"""
import os
import subprocess
import sys
import tempfile

CMAKE, BUILD = sys.argv[1], sys.argv[2]

with tempfile.TemporaryDirectory() as scratch:
    prefix = os.path.join(scratch, "prefix")
    subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    # The paths src/ui takes from the program's own folder, bin.
    for installed in ["share/orvendel/examples/pair.gwo", "share/orvendel/examples/pair.txt",
                      "share/orvendel/examples/anchored.gwo", "share/orvendel/examples/lattice.gwo",
                      "share/doc/orvendel/manual.html", "share/man/man1/orvendel-sim.1"]:
        assert os.path.isfile(os.path.join(prefix, installed)), installed

    elsewhere = os.path.join(scratch, "elsewhere")
    os.mkdir(elsewhere)
    example = os.path.join(prefix, "share", "orvendel", "examples", "pair.gwo")
    shown = subprocess.run([os.path.join(prefix, "bin", "orvendel-sim"), "show", example],
                           cwd=elsewhere, capture_output=True, text=True)
    assert shown.returncode == 0, shown.stderr
    assert len(shown.stdout.splitlines()) == 49, shown.stdout
