# Cross-compiles for 64-bit Windows with Debian's MinGW-w64. The -posix
# compilers carry std::thread and std::mutex, which Qt needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUINTARO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUINTARO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUINTARO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUINTARO_MINGW_TRIPLE}-windres)

# Headers, libraries and packages come from the MinGW tree only; programs
# (moc, uic, rcc from the host Qt) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${QUINTARO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
