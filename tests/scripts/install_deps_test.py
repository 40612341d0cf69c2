"""scripts/install-deps.sh for a user who is not root, on a Debian without sudo: it names the
missing packages and the command to run as root, installs nothing and fails; with every package
present it does nothing and succeeds.
Usage: install_deps_test.py SCRIPT"""
import os
import subprocess
import sys
import tempfile

SCRIPT = sys.argv[1]


def tool(folder, name, body):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body + "\n")
    os.chmod(path, 0o755)


with tempfile.TemporaryDirectory() as bin_folder:
    # Only the tools the script may use: no sudo, and an apt-get that must not be reached.
    os.symlink("/bin/grep", os.path.join(bin_folder, "grep"))
    tool(bin_folder, "id", "echo 1000")
    tool(bin_folder, "apt-get", "echo apt-get was run >&2; exit 99")
    for present, status in [(False, 1), (True, 0)]:
        installed = "printf 'install ok installed'" if present else "exit 1"
        tool(bin_folder, "dpkg-query", installed)
        ran = subprocess.run(["/bin/bash", SCRIPT], env={"PATH": bin_folder},
                             capture_output=True, text=True, timeout=60)
        assert ran.returncode == status, (present, ran.returncode, ran.stderr)
        assert "apt-get was run" not in ran.stderr, ran.stderr
        if present:
            assert ran.stdout == "" and ran.stderr == "", ran
        else:
            assert "qt6-base-dev" in ran.stderr, ran.stderr
            assert "su -c 'apt-get update && apt-get install" in ran.stderr, ran.stderr
            assert "command not found" not in ran.stderr, ran.stderr
