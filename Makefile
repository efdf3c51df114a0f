# The two commands a newcomer needs: `make run` and `make test`. Everything they need is
# installed and built on the way; `make linux` alone installs only what the native tree needs.
JOBS ?= 2
LINUX_DIR := build/linux
WINDOWS_DIR := build/windows
WINDOWS32_DIR := build/windows32
PREFIX ?= /usr/local
CMAKE_QUIET := -DCMAKE_MESSAGE_LOG_LEVEL=WARNING
FUZZ_SECONDS ?= 600

.PHONY: all deps deps-linux deps-windows linux windows windows32 test bench run fuzz dist install \
  uninstall clean

all: linux windows

# What each tree needs: the native tree installs no Wine and no cross compiler; `deps` is all of
# it, with the sanitizer and fuzzer that `make test` and `make fuzz` use.
deps:
	@bash tools/install-deps.sh all

deps-linux:
	@bash tools/install-deps.sh linux

deps-windows:
	@bash tools/install-deps.sh windows

$(LINUX_DIR)/CMakeCache.txt: | deps-linux
	@cmake -S . -B $(LINUX_DIR) $(CMAKE_QUIET)

$(WINDOWS_DIR)/CMakeCache.txt: | deps-windows
	@cmake -S . -B $(WINDOWS_DIR) $(CMAKE_QUIET) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake

# The 32-bit programs and stand-in: built and checked, not run (no 32-bit Wine here), so no tests.
$(WINDOWS32_DIR)/CMakeCache.txt: | deps-windows
	@cmake -S . -B $(WINDOWS32_DIR) $(CMAKE_QUIET) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
	  -DTRAILCAST_BUILD_TESTS=OFF

linux: deps-linux $(LINUX_DIR)/CMakeCache.txt
	@cmake --build $(LINUX_DIR) -j $(JOBS) -- --no-print-directory -s

windows: deps-windows $(WINDOWS_DIR)/CMakeCache.txt
	@cmake --build $(WINDOWS_DIR) -j $(JOBS) -- --no-print-directory -s

windows32: deps-windows $(WINDOWS32_DIR)/CMakeCache.txt
	@cmake --build $(WINDOWS32_DIR) -j $(JOBS) -- --no-print-directory -s

test: deps all windows32
	@bash tools/run-tests.sh

bench: linux windows
	@bash bench/run.sh

run: all
	@bash tools/run.sh

# Every fuzz target for FUZZ_SECONDS seconds, one after the other, built with clang in build/fuzz.
fuzz: deps
	@JOBS=$(JOBS) bash tools/fuzz.sh $(FUZZ_SECONDS)

# dist/Trailcast-<version>-win64.zip and -win32.zip, then the 64-bit one tried as a new user would.
dist: windows windows32
	@bash tools/dist.sh

# trailcast-cli and its manual page under $(DESTDIR)$(PREFIX); uninstall removes both again.
install: deps-linux $(LINUX_DIR)/CMakeCache.txt
	@cmake --build $(LINUX_DIR) -j $(JOBS) --target trailcast-cli trailcast-cli-manpage -- --no-print-directory -s
	@DESTDIR="$(DESTDIR)" cmake --install $(LINUX_DIR) --prefix "$(PREFIX)" --strip

# The paths the install rules use (GNUInstallDirs' defaults).
uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/trailcast-cli" "$(DESTDIR)$(PREFIX)/share/man/man1/trailcast-cli.1"

clean:
	rm -rf build dist
