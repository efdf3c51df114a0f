# The two commands a newcomer needs: `make run` and `make test`. Everything they need is
# installed and built on the way.
JOBS ?= 2
LINUX_DIR := build/linux
WINDOWS_DIR := build/windows
CMAKE_QUIET := -DCMAKE_MESSAGE_LOG_LEVEL=WARNING
FUZZ_SECONDS ?= 600

.PHONY: all deps linux windows test bench run fuzz clean

all: linux windows

deps:
	@bash tools/install-deps.sh

$(LINUX_DIR)/CMakeCache.txt: | deps
	@cmake -S . -B $(LINUX_DIR) $(CMAKE_QUIET)

$(WINDOWS_DIR)/CMakeCache.txt: | deps
	@cmake -S . -B $(WINDOWS_DIR) $(CMAKE_QUIET) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake

linux: deps $(LINUX_DIR)/CMakeCache.txt
	@cmake --build $(LINUX_DIR) -j $(JOBS) -- --no-print-directory -s

windows: deps $(WINDOWS_DIR)/CMakeCache.txt
	@cmake --build $(WINDOWS_DIR) -j $(JOBS) -- --no-print-directory -s

test: all
	@bash tools/run-tests.sh

bench: linux windows
	@bash bench/run.sh

run: all
	@bash tools/run.sh

# Every fuzz target for FUZZ_SECONDS seconds, one after the other, built with clang in build/fuzz.
fuzz: deps
	@JOBS=$(JOBS) bash tools/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf build
