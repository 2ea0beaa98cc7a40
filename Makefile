# The two commands of the README: `make run` and `make test`.
# JOBS=N limits the build's parallel jobs (all cores by default).
BUILD_DIR := build
JOBS := $(shell nproc 2>/dev/null || echo 4)
ARGS ?=

.PHONY: all deps configure build host run test bench clean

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

clean:
	rm -rf $(BUILD_DIR)
