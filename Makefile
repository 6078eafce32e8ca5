# Entry points: play the game, run every test, run the benchmarks.
.PHONY: play test bench fuzz deps-build

JOBS ?= $(shell nproc)
FUZZ_SMOKE_SECONDS ?= 5
FUZZ_SECONDS ?= 300

deps-build:
	@tools/install-deps.sh build play

play: deps-build
	cmake --preset default
	cmake --build --preset default --target kelvaro -j $(JOBS)
	./build/default/shell/kelvaro

test:
	@tools/install-deps.sh build test
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)
	@tools/install-deps.sh fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	tests/fuzz/run-fuzzers.sh build/fuzz $(FUZZ_SMOKE_SECONDS)

bench:
	@tools/install-deps.sh build bench
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	tools/run-benchmarks.sh build/bench

fuzz:
	@tools/install-deps.sh build fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	tests/fuzz/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)
