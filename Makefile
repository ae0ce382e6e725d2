# Two commands for players and developers: `make play` and `make test`.
.PHONY: play test deps dev release bench clean format fuzz fuzz-build web web-serve \
	web-if-possible

ARGS ?=

deps:
	@scripts/install-deps

# Configured once, and again when the presets change; a changed CMakeLists.txt or a new source
# file makes the build itself configure anew.
build/%/build.ninja: CMakePresets.json | deps
	@cmake --preset $* >/dev/null
	@touch $@

release: build/release/build.ninja
	@cmake --build --preset release

dev: build/dev/build.ninja
	@cmake --build --preset dev

# Only the game and what it links; tests and benchmarks are left to `make test` and `make bench`.
play: build/release/build.ninja
	@cmake --build --preset release --target fillworks
	@build/release/fillworks play $(ARGS)

test: dev web-if-possible
	@ctest --preset dev

# libFuzzer runs of every parser of outside input, FUZZ_SECONDS each (clang, from install-deps).
FUZZ_SECONDS ?= 60
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DFW_FUZZ=ON -DFW_BUILD_TESTS=OFF -DFW_BUILD_BENCH=OFF >/dev/null
	@cmake --build build/fuzz --target fuzz_targets

fuzz: fuzz-build
	@scripts/run-fuzz build/fuzz $(FUZZ_SECONDS)

# The browser build in build/web. Debian's emscripten finds its own JS modules through NODE_PATH
# when another node is first on the PATH.
WEB_BUILD := build/web-build
WEB_TESTS := build/web-tests
WEB_ENV := NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web: deps
	@command -v emcmake >/dev/null || { echo "make web: emscripten is missing (scripts/install-deps)"; exit 1; }
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DFW_BUILD_BENCH=OFF >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) --parallel 8
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_TESTS) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DFW_BUILD_BENCH=OFF -DFW_WEB_JS_EXCEPTIONS=ON >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_TESTS) --target web_store_tests web_unit_tests --parallel 8

# For make test: the browser tests skip themselves where emscripten is missing.
web-if-possible:
	@if command -v emcmake >/dev/null; then $(MAKE) --no-print-directory web; \
	else echo "make test: no emscripten here; the browser tests will be skipped"; fi

# http on the loopback address; with WEB_HTTPS=1 also https on the local network (see README).
web-serve: web
	@scripts/web-serve

bench: release
	@for b in build/release/bench/*_bench; do $$b; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
