# The two commands every user and CI rely on: `make play` and `make test`.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
ARM64_DIR ?= build-arm64
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 20
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: play test test-sanitize test-long test-arm64 build build-play setup clean bench fuzz

setup:
	@scripts/setup

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

# CMAKE_FLAGS given to make reach a build folder that exists already too.
build: setup $(BUILD_DIR)/build.ninja
	$(if $(strip $(CMAKE_FLAGS)),cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) > /dev/null)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Playing needs the game, its assets and its server only, not the test programs.
build-play: setup $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tovaro tovaro_assets tovaro-server

play: build-play
	@scripts/play $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize: setup
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVARO_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

# The kill tests and the soak of app sessions in their long mode (not in CI; docs/kill-tests.md):
# 200 kills of the game and of tovaro-server on each database in the normal build, then 200
# sessions under the sanitizers.
LONG_KILL_TESTS = ^(GameKillTest|ServerKillTest)\.
LONG_SOAK_TESTS = ^WholeAppSessionsTest\.
test-long: build
	cd $(BUILD_DIR) && TOVARO_LONG_TESTS=1 ctest --output-on-failure -R '$(LONG_KILL_TESTS)'
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVARO_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && TOVARO_LONG_TESTS=1 ctest --output-on-failure -R '$(LONG_SOAK_TESTS)'

# A cross build for ARM64 Linux whose tests run under qemu-user (not in CI: docs/android.md has its
# time); a cross build has no server. Left out: the JVM tests (they need an ARM64 JVM); the soak,
# whose resident-size check would count qemu's growing translation cache; and the killed-flush
# test, which needs a second flush done within milliseconds, more than an emulated child manages.
ARM64_EXCLUDED = ^jvm_|^SoakTest\.|^UserDefaultTest\.AProcessKilledWhileFlushingLeavesAWholeFile$$
test-arm64:
	@scripts/setup --arm64
	cmake -S . -B $(ARM64_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake $(CMAKE_FLAGS)
	cmake --build $(ARM64_DIR) -j $(JOBS)
	cd $(ARM64_DIR) && ctest --output-on-failure -j $(JOBS) -E '$(ARM64_EXCLUDED)'

# libFuzzer over every parser of outside input, under ASan and UBSan (clang): FUZZ_SECONDS per
# target (docs/fuzzing.md).
fuzz: setup
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DTOVARO_FUZZ=ON -DTOVARO_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) --target fuzz_targets -j $(JOBS)
	scripts/fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

bench: build
	@scripts/bench $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(ARM64_DIR) $(FUZZ_DIR)
