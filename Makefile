# Front door. `make run` builds and plays the village; `make test` builds and runs the tests.
PRESET ?= dev
JOBS ?= $(shell nproc)
# Debug information of the dev and asan builds: full, or lines (line tables only, compiles faster; CI uses it).
DEBUG_INFO ?= full
CONFIGURE = cmake --preset $(PRESET) -DVILLAGE_DEBUG_INFO=$(DEBUG_INFO) >/dev/null

KILLS ?= 100
PAYMENT_KILLS ?= 1000
HOURS ?= 1

.PHONY: bootstrap build run headless test asan balance bench bench-scene village-bench killtest soak package package-test record-bench fuzz format format-check clean

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@$(CONFIGURE)
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	build/$(PRESET)/village $(ARGS)

headless: build
	build/$(PRESET)/village --headless --seconds 30 $(ARGS)

test: build
	@ctest --preset $(PRESET)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

bench: build
	@cmake --build --preset $(PRESET) -j $(JOBS) --target benchmarks
	@for b in build/$(PRESET)/*_bench; do echo "== $$b"; $$b; done

# SIGKILLs a headless game at random moments and checks its saves after each kill: KILLS on the scripted
# walk, then PAYMENT_KILLS while the bot pays every kind of board (four killers side by side), each
# checking that no resource was created or lost across the stores.
killtest: build
	build/$(PRESET)/killtest --village build/$(PRESET)/village --kills $(KILLS)
	@pids=""; for part in 1 2 3 4; do \
	  build/$(PRESET)/killtest --village build/$(PRESET)/village --autoplay --seed $$part \
	    --kills $$(( ($(PAYMENT_KILLS) + 3) / 4 )) --max-delay-ms 3000 > build/$(PRESET)/killtest-payments-$$part.txt & \
	  pids="$$pids $$!"; \
	done; failed=0; for pid in $$pids; do wait $$pid || failed=1; done; \
	tail -q -n 2 build/$(PRESET)/killtest-payments-*.txt; exit $$failed

# The Debian packages village and village-tools (release build with dpkg-buildflags and the static core, in
# build/package). Their file dates are the last commit's time, so that the same sources give the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 0)
package: bootstrap
	@SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cmake --preset package >/dev/null
	@SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cmake --build --preset package -j $(JOBS)
	@cd build/package && SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cpack -G DEB >/dev/null && ls -1 $$PWD/*.deb

# The packages' checks (lintian, AppStream, desktop entry, icons, manual pages, the installed game started from a
# scratch root) and a second build in another folder that must give the same bytes. Installs its checkers first.
package-test: package
	@scripts/bootstrap --package-checks
	@SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) JOBS=$(JOBS) tests/cli/package_test.sh build/package

# Pacing over many seeds on a release build, against the design's aims: build/balance/index.html.
SEEDS ?= 1-60
balance:
	@$(MAKE) --no-print-directory build PRESET=release
	build/release/village balance --seeds $(SEEDS) --jobs $(JOBS) --window 22-38 --max-idle 30 --max-end 12 \
		--out build/balance $(ARGS)

# Encode speed of `village record` at 540x960, 30 fps (CORES=2 pins it to two cores).
record-bench: build
	@scripts/record_bench build/$(PRESET)/village

# The 10x village for `village bench` (the build makes it too), and the bench itself on a release build.
bench-scene: build
	@cmake --build --preset $(PRESET) --target bench_scene_file

village-bench:
	@$(MAKE) --no-print-directory build PRESET=release
	build/release/village bench $(ARGS)

# The village for HOURS game-hours under the sanitizers: object count and memory over time, leaks at exit.
soak: bootstrap
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS) --target soak
	build/asan/soak --hours $(HOURS)

# libFuzzer targets of every loader (clang): each runs SECONDS, seeded from assets/ and tests/fixtures, at
# most 4 at a time; corpora and findings under build/fuzz/fuzz-runs. TARGETS="wav key_file" picks some.
SECONDS ?= 60
fuzz:
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@tools/fuzz/run.sh $(SECONDS) build/fuzz $(TARGETS)

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# The formatting of the lines changed since this branch left main (CI runs it); ALL=1 checks every file.
format-check:
	@tools/check_format.sh $(if $(ALL),--all,$(BASE))

clean:
	rm -rf build
