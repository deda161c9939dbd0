# Warnings on for our own code; third-party headers come in as SYSTEM includes.
add_library(vl_warnings INTERFACE)
target_compile_options(vl_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)

if(VL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(VL_FUZZ)
    # Coverage feedback from the libraries the fuzz targets call, not only from the targets.
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()

if(VL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if((VL_SANITIZE OR VL_TSAN) AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # A sanitizer's report needs functions, files and lines, not variables: line tables compile in
  # a fraction of the time full debug information takes.
  add_compile_options(-gline-tables-only)
endif()

