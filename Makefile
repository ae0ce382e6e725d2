# Two commands for players and developers: `make play` and `make test`.
.PHONY: play test deps dev release bench clean format

ARGS ?=

deps:
	@scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release

dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev

play: release
	@build/release/fillworks play $(ARGS)

test: dev
	@ctest --preset dev

bench: release
	@for b in build/release/bench/*_bench; do $$b; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
