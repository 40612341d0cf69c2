"""Started without a display, or with a DISPLAY that no server answers, the program says so in
a line of its own and ends with status 1: no abort, no core, no advice to reinstall it.
Usage: no_display_test.py ORVENDEL"""
import os
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1]


def free_display():
    """A display number that no X server here listens on."""
    for number in range(4711, 4811):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and \
                not os.path.exists("/tmp/.X%d-lock" % number):
            return ":%d" % number
    raise SystemExit("no free display number")


with tempfile.TemporaryDirectory() as scratch:
    base = {name: value for name, value in os.environ.items()
            if name not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE",
                            "QT_QPA_PLATFORM")}
    base.update(HOME=scratch, XDG_CONFIG_HOME=os.path.join(scratch, "config"))
    for display in [None, free_display()]:
        environment = dict(base)
        if display:
            environment["DISPLAY"] = display
        ran = subprocess.run([PROGRAM], env=environment, capture_output=True, text=True,
                             timeout=60)
        assert ran.returncode == 1, (display, ran.returncode, ran.stderr)
        lines = ran.stderr.splitlines()
        assert lines and lines[-1].startswith("orvendel: no display"), (display, ran.stderr)
        assert "DISPLAY" in lines[-1], ran.stderr
        assert "Reinstalling" not in ran.stderr, ran.stderr
        if display is None:
            assert len(lines) == 1, ran.stderr
        else:
            assert display in lines[-1], ran.stderr
