# The two set-up commands of the README: `make run` and `make test`; `make fuzz` for fuzzing.
# Both install missing Debian packages first, then configure and build.
MAKEFLAGS += --no-print-directory
PRESET ?= release
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build clean fuzz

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

# Fuzzing with libFuzzer (needs clang): each target runs FUZZ_SECONDS, FUZZ_JOBS at a time.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang with libFuzzer: sudo apt-get install clang"; exit 1; }
	@cmake --preset fuzz $(CMAKE_ARGS) >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) tests/fuzz/run.sh

clean:
	rm -rf build
