# Thin wrapper over CMake. `make run` and `make test` do all the set-up on a fresh machine.
BUILD_DIR ?= build
SAN_DIR ?= build-sanitize
JOBS ?= $(shell nproc)
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS ?=

.PHONY: deps configure build build-app run test test-sanitize bench bench-pty fuzz format rpm dist clean

deps:
	@scripts/setup-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVREL_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the program itself, so that starting it does not wait for the test suites.
build-app: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target ujust-tovrel

run: build-app
	@scripts/run.sh $(BUILD_DIR)/app/ujust-tovrel

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVREL_SANITIZE=ON -DTOVREL_WERROR=$(WERROR) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(SAN_DIR) -j $(JOBS)
	@cd $(SAN_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do $$b; done

# The program against fzf, fzy and peco in 80x24 pseudo-terminals (as root: the
# generated recipes are bound at the recipe directory in a private mount namespace).
# Options go in PTY_BENCH_ARGS, e.g. PTY_BENCH_ARGS="--repeats 3 --json pty.json".
# Two quick rounds come first (the browser alone, then with the code panel open):
# they end the run at once, with the problem shown, when the benchmark no longer
# recognises the browser's frames, before minutes of measuring.
PTY_BENCH_ARGS ?=
bench-pty: configure
	@scripts/setup-bench-peers.sh
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target ujust-tovrel pty_bench
	@$(BUILD_DIR)/bench/pty/pty_bench --browser $(BUILD_DIR)/app/ujust-tovrel --programs ujust-tovrel --repeats 1 --cpu-moves 40
	@$(BUILD_DIR)/bench/pty/pty_bench --browser $(BUILD_DIR)/app/ujust-tovrel --code-panel --repeats 1 --cpu-moves 40
	@$(BUILD_DIR)/bench/pty/pty_bench --browser $(BUILD_DIR)/app/ujust-tovrel $(PTY_BENCH_ARGS)

fuzz: deps
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVREL_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

# The source RPM and the binary RPM of HEAD (git archive) into $(BUILD_DIR)/rpm,
# then rpmlint over the packaged RPM spec file and both packages. Built here, on Debian,
# they show that the RPM spec file builds and lints; the binary RPM links Debian's
# libraries and installs on no Fedora system (the README says where those come from).
rpm:
	@scripts/setup-deps.sh rpm
	@rm -rf $(BUILD_DIR)/rpm
	@packaging/rpm/build.sh rpm $(BUILD_DIR)/rpm
	@rpmlint --rpmlintrc packaging/rpm/ujust-tovrel.rpmlintrc $(BUILD_DIR)/rpm/ujust-tovrel.spec $(BUILD_DIR)/rpm/*.rpm

# The static program of a Release build, its man page, the README and the
# licence, with their SHA-256 sums, packed as
# $(DIST_DIR)/ujust-tovrel-VERSION-x86_64-linux.tar.gz for installing into ~/.local
# (README, "Installing"). The version line names the package version.
DIST_DIR ?= build-dist
dist: deps
	@cmake -S . -B $(DIST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVREL_STATIC=ON \
	  -DTOVREL_TESTS=OFF -DTOVREL_BENCH=OFF -DTOVREL_E2E=OFF -DTOVREL_WERROR=$(WERROR) \
	  -DTOVREL_VERSION="$$(packaging/rpm/version.sh)" >/dev/null
	@cmake --build $(DIST_DIR) -j $(JOBS) --target ujust-tovrel man
	@packaging/dist/pack.sh $(DIST_DIR)/app/ujust-tovrel $(DIST_DIR)/docs/ujust-tovrel.1 $(DIST_DIR)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.hpp')

clean:
	@rm -rf $(BUILD_DIR) $(SAN_DIR) $(DIST_DIR) build-fuzz
