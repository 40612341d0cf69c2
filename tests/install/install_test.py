"""An install into a fresh prefix holds what the installed program looks for beside its bin
folder (the examples that the first Open offers, the manual of Tools > Manual), and the installed
orvendel-sim works on the installed examples from another folder. Made under a strict umask, the
install can still be read and run by everyone, and its desktop entry names the installed program
and icon by their paths, a prefix with a blank and a shell character in its name too.
Usage: install_test.py CMAKE BUILD_DIR window|no-window (whether the build has the window)"""
import os
import stat
import subprocess
import sys
import tempfile

CMAKE, BUILD = sys.argv[1], os.path.abspath(sys.argv[2])
WINDOW = sys.argv[3] == "window"


def exec_words(value):
    """The words of a desktop entry's Exec value: first the escapes of every string value (a
    doubled backslash), then the key's own quoting, where inside double quotes a backslash
    takes the ", `, $ or \\ after it literally, and %% is a percent sign."""
    value = value.replace("\\\\", "\\")
    words, word, quoted, i = [], None, False, 0
    while i < len(value):
        c = value[i]
        if quoted and c == "\\" and i + 1 < len(value) and value[i + 1] in '"`$\\':
            word, i = (word or "") + value[i + 1], i + 2
            continue
        if c == '"':
            quoted, word = not quoted, word or ""
        elif c == " " and not quoted:
            if word is not None:
                words.append(word)
            word = None
        elif c == "%" and value[i + 1:i + 2] == "%":
            word, i = (word or "") + "%", i + 1
        else:
            word = (word or "") + c
        i += 1
    if word is not None:
        words.append(word)
    return words


with tempfile.TemporaryDirectory() as scratch:
    # The prefix as given, and the folder the install runs in: a relative one is taken from it.
    for given, prefix in [(os.path.join(scratch, "my $prefix"), None),
                          ("relative", os.path.join(scratch, "relative"))]:
        prefix = prefix or given
        umask = os.umask(0o077)
        try:
            subprocess.run([CMAKE, "--install", BUILD, "--prefix", given], check=True,
                           stdout=subprocess.DEVNULL, cwd=scratch, timeout=60)
        finally:
            os.umask(umask)
        for folder, folders, files in os.walk(prefix):
            mode = stat.S_IMODE(os.stat(folder).st_mode)
            assert mode == 0o755, (folder, oct(mode))
            for name in files:
                mode = stat.S_IMODE(os.stat(os.path.join(folder, name)).st_mode)
                assert mode & 0o444 == 0o444, (name, oct(mode))

        if not WINDOW:
            continue
        entry = open(os.path.join(prefix, "share/applications/orvendel.desktop")).read()
        entry = entry.splitlines()
        execs = [line[len("Exec="):] for line in entry if line.startswith("Exec=")]
        assert len(execs) == 1, entry
        command = exec_words(execs[0])
        assert command == [os.path.join(prefix, "bin", "orvendel")], command
        assert os.access(command[0], os.X_OK), command
        icon = os.path.join(prefix, "share/icons/hicolor/scalable/apps/orvendel.svg")
        assert "Icon=" + icon in entry, entry
        assert os.path.isfile(icon), icon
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
