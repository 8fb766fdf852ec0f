# Debian's mingw-w64 (x86_64-w64-mingw32, win32 threads) linking the Universal C runtime
# (ucrtbase) instead of its default msvcrt.dll, whose number reading differs from the C
# standard (no hexadecimal or inf forms). GCC 12 has no switch for the runtime, so the
# compiler's specs are used with -lmsvcrt replaced by -lucrt.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_PREFIX x86_64-w64-mingw32)

find_program(MINGW_CXX NAMES ${MINGW_PREFIX}-g++-win32 ${MINGW_PREFIX}-g++ REQUIRED)
find_program(MINGW_CC NAMES ${MINGW_PREFIX}-gcc-win32 ${MINGW_PREFIX}-gcc REQUIRED)
find_program(MINGW_RC NAMES ${MINGW_PREFIX}-windres REQUIRED)
set(CMAKE_C_COMPILER ${MINGW_CC})
set(CMAKE_CXX_COMPILER ${MINGW_CXX})
set(CMAKE_RC_COMPILER ${MINGW_RC})
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(UCRT_SPECS ${CMAKE_BINARY_DIR}/ucrt.specs)
if(NOT EXISTS ${UCRT_SPECS})
  execute_process(COMMAND ${MINGW_CXX} -dumpspecs OUTPUT_VARIABLE specs COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "-lmsvcrt" "-lucrt" specs "${specs}")
  file(WRITE ${UCRT_SPECS} "${specs}")
endif()
set(CMAKE_C_FLAGS_INIT "-specs=${UCRT_SPECS} -D_UCRT")
set(CMAKE_CXX_FLAGS_INIT "-specs=${UCRT_SPECS} -D_UCRT")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-specs=${UCRT_SPECS}")
