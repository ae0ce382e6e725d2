# Two commands for players and developers: `make play` and `make test`.
.PHONY: play test deps dev release bench clean format fuzz fuzz-build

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

test: dev
	@ctest --preset dev

# libFuzzer runs of every parser of outside input, FUZZ_SECONDS each (clang, from install-deps).
FUZZ_SECONDS ?= 60
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DFW_FUZZ=ON -DFW_BUILD_TESTS=OFF -DFW_BUILD_BENCH=OFF >/dev/null
	@cmake --build build/fuzz --target fuzz_targets

fuzz: fuzz-build
	@scripts/run-fuzz build/fuzz $(FUZZ_SECONDS)

bench: release
	@for b in build/release/bench/*_bench; do $$b; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
