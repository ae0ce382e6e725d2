# Two commands for players and developers: `make play` and `make test`.
.PHONY: play test deps dev release bench clean format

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

bench: release
	@for b in build/release/bench/*_bench; do $$b; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
