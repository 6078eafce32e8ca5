# Entry points: play the game, the everyday test loop, every test, the benchmarks.
.PHONY: play check test bench fuzz deps-build

JOBS ?= $(shell nproc)
FUZZ_SMOKE_SECONDS ?= 5
FUZZ_SECONDS ?= 300

deps-build:
	@tools/install-deps.sh build play

play: deps-build
	cmake --preset default
	cmake --build --preset default --target kelvaro -j $(JOBS)
	./build/default/shell/kelvaro

# The everyday loop: the normal build and its unit tests (label unit: in-process and headless,
# seconds in all). `make test` also runs the long, real-window, package and browser tests, the
# sanitizers and the fuzzers.
check:
	@tools/install-deps.sh build test
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS) -L '^unit$$'

test: web-site web-test-deps
	@tools/install-deps.sh build test
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)
	cmake --preset float-cast
	cmake --build --preset float-cast -j $(JOBS)
	ctest --preset float-cast -j $(JOBS)
	@tools/install-deps.sh fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	tests/fuzz/run-fuzzers.sh --fresh build/fuzz $(FUZZ_SMOKE_SECONDS)

bench:
	@tools/install-deps.sh build bench
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	tools/run-benchmarks.sh build/bench
	bench/solver/versus_z3.py build/bench/solver/tool/kelvaro-solve

# kelvaro-solve against z3's optimiser on random boards drawn afresh, board by board.
.PHONY: bench-versus-z3
bench-versus-z3:
	@tools/install-deps.sh build bench
	cmake --preset bench
	cmake --build --preset bench --target kelvaro-solve -j $(JOBS)
	bench/solver/versus_z3.py build/bench/solver/tool/kelvaro-solve

fuzz:
	@tools/install-deps.sh build fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	tests/fuzz/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

# The Debian package, build/package/kelvaro_<version>_<arch>.deb: the shipped programs built
# with Debian's own compiler and linker flags, packaged by CPack from the install rules, the
# same bytes from the same commit (tools/build-deb.sh), then checked by lintian.
.PHONY: deb
deb:
	@tools/install-deps.sh build play deb
	tools/build-deb.sh . $(JOBS)
	lintian --fail-on error,warning --display-info build/package/kelvaro_*.deb

# The random-play soak, bounded by games and seconds, the program started afresh every
# SOAK_GAMES_PER_RUN games (as many as SOAK_GAMES: one program run); prints its report.
.PHONY: soak
SOAK_GAMES ?= 100000
SOAK_SECONDS ?= 300
SOAK_GAMES_PER_RUN ?= 25
soak:
	@tools/install-deps.sh build test
	cmake --preset default
	cmake --build --preset default --target kelvaro_soak -j $(JOBS)
	build/default/tests/soak/kelvaro_soak --games $(SOAK_GAMES) --seconds $(SOAK_SECONDS) \
	  --games-per-run $(SOAK_GAMES_PER_RUN)

# --- The browser page -------------------------------------------------------------------------
# web-site builds build/web/site (index.html, kelvaro.js, kelvaro.wasm, and the manifest, icons
# and service worker that make it an installable app) for any static server; serve-web serves
# it on 127.0.0.1; web-test runs the browser tests against it; web-measure prints the page's
# size and its time to the first frame. The resources are compiled by the host's rescomp, from
# the default build.
.PHONY: web-site serve-web web-test-deps web-test web-measure
WEB_PORT ?= 8080

web-site:
	@tools/install-deps.sh build play web
	@[ -d platform/host/web/closure/node_modules/google-closure-compiler ] || (cd platform/host/web/closure && npm ci --no-audit --no-fund)
	cmake --preset default
	cmake --build --preset default --target rescomp -j $(JOBS)
	cmake --preset web
	cmake --build --preset web --target kelvaro_web_site -j $(JOBS)

serve-web: web-site
	@echo "Kelvaro: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web/site

web-test-deps:
	@tools/install-deps.sh web
	@[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund)

web-test: web-site web-test-deps
	cmake --preset default
	ctest --preset default -R '^web_'

web-measure: web-site web-test-deps
	node tests/web/measure_page.mjs build/web/site
