# The two set-up commands of the README: `make run` and `make test`.
# Both install missing Debian packages first, then configure and build.
MAKEFLAGS += --no-print-directory
PRESET ?= release
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build clean

deps:
	@tools/setup/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target mappora
	./build/$(PRESET)/app/mappora $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

clean:
	rm -rf build
