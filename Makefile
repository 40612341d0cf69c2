# Two commands do all set-up on a fresh Debian machine: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench asan-test fuzz install clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

run: build
	./build/default/app/orvendel

test: build
	QT_QPA_PLATFORM=offscreen ctest --preset default -j $(JOBS)

bench: build
	./build/default/bench/orvendel-bench
	QT_QPA_PLATFORM=offscreen ./build/default/bench/orvendel-window-bench

asan-test: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --preset asan -j $(JOBS)

fuzz: deps
	scripts/fuzz.sh

install: build
	cmake --install build/default

clean:
	rm -rf build
