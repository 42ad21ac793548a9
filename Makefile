# The README's two commands, `make run` and `make test`; plain `make` builds the game, `make web`
# the browser build, `make fuzz` fuzzes. Each installs the missing Debian packages first.
MAKEFLAGS += --no-print-directory
PRESET ?= release
JOBS ?= $(shell nproc)
# OFF leaves the browser build and its test out of `make test`.
MAPPORA_WEB_TESTS ?= ON

.PHONY: all run test deps configure build clean web fuzz
.DEFAULT_GOAL := all

all: build

deps:
	@MAPPORA_PRESET=$(PRESET) tools/setup/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) -DMAPPORA_WEB_TESTS=$(MAPPORA_WEB_TESTS) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target mappora
	./build/$(PRESET)/app/mappora $(ARGS)

# The browser build joins the tests of the release build when its tools can be installed; it is
# built here, before ctest, so the browser test's time is the test's alone.
test:
ifeq ($(PRESET)-$(MAPPORA_WEB_TESTS),release-ON)
	@if tools/setup/install-web-deps.sh; then $(MAKE) web; \
	 else echo "browser test skipped: Emscripten, Chromium or playwright-core cannot be installed"; fi
endif
	@$(MAKE) build
	ctest --preset $(PRESET) -j $(JOBS)

# The game in a browser page, built with Emscripten into build/web/ (WEB_CMAKE_ARGS: its settings).
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: deps
	@tools/setup/install-web-deps.sh
	@$(WEB_ENV) emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release -DMAPPORA_SDL=OFF \
	    -DMAPPORA_BENCH=OFF $(WEB_CMAKE_ARGS) >/dev/null
	@$(WEB_ENV) cmake --build build/web-build -j $(JOBS) --target mappora_web
	@echo "Browser build in build/web/. Serve it with: python3 -m http.server -d build/web"
	@echo "then open http://localhost:8000 (localhost or https, so the service worker can run)."

# Fuzzing with libFuzzer (needs clang): each target runs FUZZ_SECONDS, FUZZ_JOBS at a time.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz:
	@MAPPORA_PRESET=fuzz tools/setup/install-deps.sh
	@cmake --preset fuzz $(CMAKE_ARGS) >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) tests/fuzz/run.sh

clean:
	rm -rf build
