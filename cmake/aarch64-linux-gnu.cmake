# Cross build for ARM64 Linux (`make test-arm64`): Debian's cross toolchain
# (crossbuild-essential-arm64) and the libraries as :arm64 packages, which `scripts/setup --arm64`
# installs. What it builds runs on this machine under qemu-user, CTest's emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Debian's multiarch layout: ARM64 libraries and their CMake and pkg-config files live in
# /usr/lib/aarch64-linux-gnu, beside the build machine's own; headers are shared in /usr/include.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for ARM64")

# Tests run through qemu; its ARM64 dynamic loader comes from libc6:arm64, which finds the
# multiarch libraries through the system's loader cache.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
