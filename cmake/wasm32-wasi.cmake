# Builds for WebAssembly (wasm32-wasi) with Debian's clang 14, its wasm-ld
# and wasi-libc, libc++ and compiler-rt for wasm32. CMake 3.25 knows no WASI
# platform: the module is a bare target that the page instantiates itself.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(QUINTARO_WASM_TARGET wasm32-wasi)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET ${QUINTARO_WASM_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${QUINTARO_WASM_TARGET})
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)

# Debian's clang finds wasi-libc under /usr/{include,lib}/wasm32-wasi by
# itself, and wasm-ld beside itself. Debian's libc++ for wasm32 is built
# without exceptions.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
