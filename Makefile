# Two commands do all set-up on a fresh Debian machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
# A bare `make` builds, as in most projects; it used to install the packages and stop, silently.
.DEFAULT_GOAL := build

.PHONY: deps build run test test-long bench asan-test fuzz install clean

deps:
	@scripts/install-deps.sh

# Configured when new or when the presets change (CMake leaves an unchanged cache as it was, so
# a stamp of our own tells); the build itself configures again when a CMakeLists.txt changes.
# Configuring each time rewrote some 350 files of the build, so that a `sudo make install` left
# them root's.
build: deps
	[ build/default/configured -nt CMakePresets.json ] || \
	  { cmake --preset default >/dev/null && touch build/default/configured; }
	cmake --build --preset default -j $(JOBS)

run: build
	./build/default/app/orvendel

# The long identity runs of the threaded step are left to `make test-long` (and CI).
test: build
	QT_QPA_PLATFORM=offscreen ctest --preset default -j $(JOBS) -LE long

test-long: build
	QT_QPA_PLATFORM=offscreen ctest --preset default -j $(JOBS) -L long

bench: build
	./build/default/bench/orvendel-bench
	QT_QPA_PLATFORM=offscreen ./build/default/bench/orvendel-window-bench

asan-test: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --preset asan -j $(JOBS) -LE long

fuzz: deps
	scripts/fuzz.sh

# Into /usr/local unless PREFIX says where; DESTDIR stages it for a package.
# The manifest of an earlier sudo make install is root's, and CMake, which writes it in place,
# would fail the user's own install at its end; removed first, it is made anew.
install: build
	rm -f build/default/install_manifest.txt
	cmake --install build/default $(if $(PREFIX),--prefix "$(PREFIX)")

clean:
	rm -rf build
