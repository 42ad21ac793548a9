# The set-up commands of the README: `make run`, `make test` and `make web`; `make fuzz` for fuzzing.
# Both install missing Debian packages first, then configure and build.
MAKEFLAGS += --no-print-directory
PRESET ?= release
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build clean web fuzz

deps:
	@tools/setup/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target mappora
	./build/$(PRESET)/app/mappora $(ARGS)

# The browser build joins the tests of the release build when its tools can be installed.
test:
ifeq ($(PRESET),release)
	@if tools/setup/install-web-deps.sh; then $(MAKE) web; \
	 else echo "browser test skipped: Emscripten, Chromium or playwright-core cannot be installed"; fi
endif
	@$(MAKE) build
	ctest --preset $(PRESET) -j $(JOBS)

# The game in a browser page, built with Emscripten into build/web/.
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: deps
	@tools/setup/install-web-deps.sh
	@$(WEB_ENV) emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release -DMAPPORA_SDL=OFF \
	    -DMAPPORA_BENCH=OFF >/dev/null
	@$(WEB_ENV) cmake --build build/web-build -j $(JOBS) --target mappora_web
	@echo "Browser build in build/web/. Serve it with: python3 -m http.server -d build/web"
	@echo "then open http://localhost:8000 (localhost or https, so the service worker can run)."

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
