"""The man page of orvendel-sim: man renders it without a warning, and its synopsis is the
usage that --help prints, word for word. Usage: man_page_test.py ORVENDEL_SIM PAGE"""
import os
import re
import shutil
import subprocess
import sys

SIM, PAGE = sys.argv[1], sys.argv[2]
if not shutil.which("man"):
    print("man is missing")
    sys.exit(77)

env = dict(os.environ, LANG="C", LC_ALL="C", MANWIDTH="80")
shown = subprocess.run(["man", "--warnings", "-l", PAGE], env=env, capture_output=True,
                       text=True)
assert shown.returncode == 0 and shown.stderr == "", shown.stderr
# Bold and underline come as overstrikes; keep the last character of each.
text = re.sub(r".\x08", "", shown.stdout)
assert "DESCRIPTION" in text

synopsis = text.split("SYNOPSIS", 1)[1].split("DESCRIPTION", 1)[0]
# The usage is the help's first paragraph; what each verb is for follows it.
usage = subprocess.run([SIM, "--help"], capture_output=True, text=True,
                       check=True).stdout.split("\n\n", 1)[0]


def commands(words):
    """The words split into one list per command, each starting at "orvendel-sim"."""
    out = []
    for w in words:
        if w == "orvendel-sim":
            out.append([])
        out[-1].append(w)
    return out


assert usage.startswith("usage: ")
want = commands(usage[len("usage: "):].split())
got = commands(synopsis.split())
assert got == want, "\n".join(" ".join(c) for c in got) + "\n--\n" + "\n".join(
    " ".join(c) for c in want)
print("ok")
