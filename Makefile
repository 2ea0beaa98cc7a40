# The two commands of the README: `make run` and `make test`.
# JOBS=N limits the build's parallel jobs (all cores by default).
BUILD_DIR := build
JOBS := $(shell nproc 2>/dev/null || echo 4)
ARGS ?=

.PHONY: all deps configure build host run test bench fuzz clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

configure: deps $(BUILD_DIR)/CMakeCache.txt

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the host program and the libraries it links, no tests or benchmarks.
host: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target qel_host

run: host
	./$(BUILD_DIR)/app/qel $(ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) -j $(JOBS) --output-on-failure

bench: build
	@set -e; for b in $(BUILD_DIR)/bench/*; do [ -x "$$b" ] && "$$b"; done

# The fuzz harnesses under clang's libFuzzer and sanitizers, in build-fuzz/,
# each run for FUZZ_SECONDS (default 60). Not part of `make test`.
FUZZ_DIR := build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang and its runtime (apt-get install clang libclang-rt-14-dev)" >&2; exit 2; }
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQEL_FUZZ=ON -DQEL_BUILD_TESTS=OFF -DQEL_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers qel_host
	./scripts/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR)
