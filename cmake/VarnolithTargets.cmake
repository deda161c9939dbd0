# Helpers that keep each area's CMakeLists.txt short.

# Precompiled headers.  Most of a translation unit's compile time here goes to parsing the
# standard library, Qt, VTK and (in tests) GoogleTest headers, the same ones in almost every
# file; they are parsed once into a precompiled header instead.  Only external headers go in, so
# a change to our own headers never rebuilds a precompiled header.  Building one costs about as
# much as compiling ten files, so every target reuses one of three, each made once by a small
# target of its own: libraries without VTK, libraries and benchmarks with VTK, and test
# programs.  A target's own defines and warnings may differ from the maker's (the compiler
# checks what matters and says so with -Winvalid-pch); the optimisation level may too.
# With clang the header is written without a timestamp, so the compiler cache can keep it.
option(VL_PCH "Precompile the common standard library, Qt, VTK and GoogleTest headers" ON)
set(VL_PCH_STD <algorithm> <array> <cmath> <functional> <map> <memory> <string> <vector>)
set(VL_PCH_QT <QObject> <QString> <QWidget> <QImage> <QPainter> <QPixmap> <QMouseEvent> <QAction>
    <QSettings>)
# Data-model headers only: a rendering header in a file that did not include one would pull in
# VTK's module auto-initialisation, and with it link dependencies the library never had.
set(VL_PCH_VTK <vtkSmartPointer.h> <vtkNew.h> <vtkPolyData.h> <vtkImageData.h> <vtkPoints.h>
    <vtkCellArray.h> <vtkMatrix4x4.h> <vtkMath.h>)
set(VL_PCH_TEST <gtest/gtest.h>)

# vl_pch_maker(<kind>): the target that builds the precompiled header of one kind (plain, vtk,
# test), made on first use.
function(vl_pch_maker kind)
  set(maker vl_pch_${kind})
  if(TARGET ${maker})
    return()
  endif()
  set(headers ${VL_PCH_STD} ${VL_PCH_QT})
  set(libs Qt5::Core Qt5::Gui Qt5::Widgets)
  if(kind STREQUAL "vtk" OR kind STREQUAL "test")
    list(APPEND headers ${VL_PCH_VTK})
    list(APPEND libs VTK::CommonCore VTK::CommonDataModel VTK::CommonMath)
  endif()
  if(kind STREQUAL "test")
    list(APPEND headers ${VL_PCH_TEST})
    list(APPEND libs GTest::gtest)
  endif()
  add_library(${maker} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_maker.cpp)
  set_target_properties(${maker} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  # The same warning options: -Wpedantic changes what the compiler predefines.
  target_link_libraries(${maker} PRIVATE vl_warnings ${libs})
  if(kind STREQUAL "test")
    # The test programs' level (see vl_add_test).
    target_compile_options(${maker} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
  endif()
  target_precompile_headers(${maker} PRIVATE ${headers})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${maker} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# vl_precompile(<target> [VTK] [TEST])
function(vl_precompile target)
  cmake_parse_arguments(A "VTK;TEST" "" "" ${ARGN})
  if(NOT VL_PCH OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    return()
  endif()
  if(A_TEST)
    set(kind test)
  elseif(A_VTK)
    set(kind vtk)
  else()
    set(kind plain)
  endif()
  vl_pch_maker(${kind})
  target_precompile_headers(${target} REUSE_FROM vl_pch_${kind})
  # Files built on CGAL, ITK or TBB (also through VTK's SMP tools) keep their own include
  # order: Qt's keyword macros (foreach, emit, signals) must not stand before those headers.
  get_target_property(sources ${target} SOURCES)
  foreach(src ${sources})
    if(src MATCHES "\\.cpp$")
      if(NOT IS_ABSOLUTE ${src})
        set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      endif()
      file(STRINGS ${src} foreign REGEX "#include [<\"](CGAL/|itk|tbb/|oneapi/|vtkSMP)" LIMIT_COUNT 1)
      if(foreign)
        set_source_files_properties(${src} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
endfunction()

# vl_vtk_autoinit(<target>): VTK's module auto-initialisation, with the generated header named
# relative to the build folder.  VTK passes its absolute path in a define, which ccache cannot
# make relative: every clone in another folder (CI's among them) would then miss the cache for
# each file and precompiled header of the target.
function(vl_vtk_autoinit target)
  vtk_module_autoinit(TARGETS ${target} MODULES ${VL_VTK_LIBS})
  get_target_property(defines ${target} COMPILE_DEFINITIONS)
  if(defines)
    string(REPLACE "=\"${CMAKE_BINARY_DIR}/" "=\"" defines "${defines}")
    set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${defines}")
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR})
  endif()
endfunction()

# vl_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [VTK])
function(vl_add_library name)
  cmake_parse_arguments(A "VTK" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE vl_warnings ${A_PRIVATE_LIBS})
  # Moc follows the headers it has seen: a header added since (found by the area's glob on the
  # next configure) would link without its meta object in a kept build folder.  A changed header
  # list therefore drops the moc step's stamp, so it runs again.
  set(headers ${A_SOURCES})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  string(JOIN "\n" listed ${headers})
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_headers.txt)
  set(before "")
  if(EXISTS ${list_file})
    file(READ ${list_file} before)
  endif()
  if(NOT before STREQUAL listed)
    file(WRITE ${list_file} "${listed}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
  if(A_VTK)
    vl_vtk_autoinit(${name})
    vl_precompile(${name} VTK)
  else()
    vl_precompile(${name})
  endif()
  if(VL_UNITY_LIBS)
    vl_unity_batches(${name} LIBRARY ${A_SOURCES})
  endif()
endfunction()

# Unity builds.  Most files here cost more in parsing the same Qt, VTK and standard headers (and,
# in tests, in loading the precompiled header and instantiating GoogleTest's templates) than in
# their own code, so a target's files are compiled a few at a time, as one translation unit each.
# Two files go together only when neither names anything the other declares at file level
# (functions, classes, constants, aliases, using-declarations, macro calls such as
# Q_DECLARE_METATYPE): one file's helper would otherwise clash with the other's or hide, or be
# chosen over, the function the other calls.  Files that define macros, change diagnostics with
# #pragma, open a namespace for the rest of the file (`using namespace` outside a function), hold
# a class that moc reads from the .cpp itself, or keep their own include order (see
# vl_precompile) are compiled alone.  The scan reads declarations at column 0, where this code
# keeps everything at namespace scope (the bodies of namespaces are not indented).
# -DVL_UNITY_TESTS=OFF / -DVL_UNITY_LIBS=OFF compile every test / library file alone.
option(VL_UNITY_TESTS "Compile the test programs' files in batches" ON)
option(VL_UNITY_LIBS "Compile the libraries' files in batches" ON)
set(VL_UNITY_BATCH 8 CACHE STRING "Files per batch of a unity build")

# vl_file_level_names(<file> <out-var> [LIBRARY]): the names <file> declares at file level
# (column 0), or "<alone>" when the file must be compiled alone.  A library file that brings a
# namespace's name into its own scope (`using implantmath::Dot;`) is compiled alone too: the name
# would meet, in a later file of the batch, a header's declaration of the same name that the
# scan of that file's own words does not see.
function(vl_file_level_names file out)
  set(library OFF)
  if(ARGC GREATER 2 AND ARGV2 STREQUAL "LIBRARY")
    set(library ON)
  endif()
  set(id "[A-Za-z_][A-Za-z0-9_]*")
  file(STRINGS ${file} lines REGEX "^([ \t]*#|[A-Za-z_[]|[ \t]*Q_OBJECT)")
  set(names)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#include [<\"](CGAL/|itk|tbb/|oneapi/|vtkSMP)"
       OR line MATCHES "^[ \t]*# *(define|undef)[ \t]"
       OR (line MATCHES "^[ \t]*# *pragma" AND NOT line MATCHES "^[ \t]*# *pragma +once")
       OR line MATCHES "^[ \t]*#include [<\"](moc_[^\"]*\\.cpp|[^\"]*\\.moc)[>\"]"
       OR line MATCHES "^[ \t]*Q_OBJECT" OR line MATCHES "^using namespace")
      set(${out} "<alone>" PARENT_SCOPE)
      return()
    endif()
    if(library AND line MATCHES "^using +[A-Za-z0-9_:]*::[A-Za-z0-9_]+ *;")
      set(${out} "<alone>" PARENT_SCOPE)
      return()
    endif()
    # Attributes before a declaration ([[nodiscard]], __attribute__((...))).
    string(REGEX REPLACE "^(\\[\\[[A-Za-z0-9_:(), \"]*\\]\\] *|__attribute__ *\\(\\((\\([^)]*\\)|[^()])*\\)\\) *)+" "" line "${line}")
    if(line MATCHES "^namespace +(${id}) *=")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^(#|[ \t]|namespace|extern|static_assert|return|template *<[^>]*> *$)"
           OR line MATCHES "^(TEST|TYPED_TEST|INSTANTIATE_|REGISTER_)")
      continue()
    elseif(line MATCHES "^(struct|class|union|enum class|enum) +(${id})")
      list(APPEND names ${CMAKE_MATCH_2})
    elseif(line MATCHES "^using +(${id}) *=")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^using +[A-Za-z0-9_:]*::(${id})")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^([A-Z][A-Z0-9_]*)\\((.*)\\)")
      string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}_${CMAKE_MATCH_2}" call)
      list(APPEND names ${call})
    elseif(line MATCHES "^[^=(;{]*[ *&](${id}) *(\\(|=|\\[|\\{|;|$)")
      list(APPEND names ${CMAKE_MATCH_1})
      if(NOT CMAKE_MATCH_2 MATCHES "\\(")
        # Further declarators of the same line: `const Look kShown{1}, kHidden{0};`.
        string(REGEX MATCHALL "[,] *[*&]*${id} *[[{=;]" more "${line}")
        foreach(m IN LISTS more)
          string(REGEX MATCH "${id}" m "${m}")
          list(APPEND names ${m})
        endforeach()
      endif()
    elseif(line MATCHES "^[^=;{]*>[ *&]*(${id}) *\\(")
      # A function whose return type holds parentheses: `std::function<void(int)>& Hook() {`.
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^(${id}) *\\(")
      # A function whose return type stands on the line before.
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# vl_file_words(<file> <out-var>): every identifier <file> holds, once.
function(vl_file_words file out)
  file(READ ${file} text)
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" words "${text}")
  list(REMOVE_DUPLICATES words)
  set(${out} ${words} PARENT_SCOPE)
endfunction()

# vl_unity_batches(<target> [LIBRARY] <sources...>): puts the target's files into batches of
# files that do not name each other's file-level declarations.  The words of each file and each
# batch are kept as variables (_f<file>_<word>, _w<batch>_<word>) so that a look-up does not walk
# a list: a library's batches hold thousands of words.
function(vl_unity_batches target)
  set(sources ${ARGN})
  set(library)
  if(ARGC GREATER 1 AND ARGV1 STREQUAL "LIBRARY")
    set(library LIBRARY)
    list(REMOVE_AT sources 0)
  endif()
  set(batches 0)
  set(file 0)
  foreach(src ${sources})
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    vl_file_level_names(${src} names ${library})
    if(names STREQUAL "<alone>")
      continue()
    endif()
    list(REMOVE_DUPLICATES names)
    vl_file_words(${src} words)
    math(EXPR file "${file} + 1")
    foreach(w IN LISTS words)
      set(_f${file}_${w} ON)
    endforeach()
    set(placed OFF)
    foreach(b RANGE ${batches})
      if(b EQUAL 0)
        continue()
      endif()
      list(LENGTH batch_${b}_files count)
      if(count GREATER_EQUAL VL_UNITY_BATCH)
        continue()
      endif()
      set(shared OFF)
      foreach(n IN LISTS names)
        if(_w${b}_${n})
          set(shared ON)
          break()
        endif()
      endforeach()
      if(NOT shared)
        foreach(n IN LISTS batch_${b}_names)
          if(_f${file}_${n})
            set(shared ON)
            break()
          endif()
        endforeach()
      endif()
      if(NOT shared)
        set(placed ${b})
        break()
      endif()
    endforeach()
    if(NOT placed)
      math(EXPR batches "${batches} + 1")
      set(placed ${batches})
    endif()
    # A file's own names count among its words: two files declaring one name never meet.
    list(APPEND batch_${placed}_files ${src})
    list(APPEND batch_${placed}_names ${names})
    foreach(w IN LISTS words names)
      set(_w${placed}_${w} ON)
    endforeach()
  endforeach()
  if(batches EQUAL 0)
    return()
  endif()
  foreach(b RANGE 1 ${batches})
    # The batch name carries the target's: a file two targets share keeps its batch in the one
    # that named it last and stands alone in the other.
    set_source_files_properties(${batch_${b}_files} PROPERTIES UNITY_GROUP ${target}_${b})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes a batch's files for headers and warns of every type from an anonymous namespace
  # that another such type holds.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# vl_add_test(<name> SOURCES ... LIBS ... [LABELS ...] [GL])
# GL tests need a real X server (Xvfb); the others run on Qt's offscreen platform.
function(vl_add_test name)
  if(NOT VL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "GL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE vl_warnings ${A_LIBS} GTest::gtest GTest::gmock vl_test_main)
  # Test code is mostly GoogleTest's macros around calls into the optimised libraries: -O1
  # compiles it in about two thirds of the time -O3 takes, and runs it about as fast.
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
  # Every test binary links the test main, which brings Qt's test module and VTK's widgets.
  vl_precompile(${name} VTK TEST)
  if(VL_UNITY_TESTS)
    vl_unity_batches(${name} ${A_SOURCES})
  endif()
  # gtest_discover_tests splits property values at semicolons, so each property carries one
  # value: the offscreen platform for widget tests, at most one label (e.g. peer).
  set(props)
  if(NOT A_GL)
    list(APPEND props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    vl_vtk_autoinit(${name})
  endif()
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  if(props)
    set(props PROPERTIES ${props})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${props})
endfunction()

# vl_add_fuzzer(<name> SOURCES ... LIBS ... CORPUS <dir>)
# With VL_FUZZ a libFuzzer binary; in every sanitizer build a replay test over the kept corpus.
function(vl_add_fuzzer name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT VL_SANITIZE)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  if(VL_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
  endif()
  if(VL_FUZZ)
    # -runs=0 replays the corpus once and stops instead of fuzzing.
    add_test(NAME ${name}.replay COMMAND ${name} -runs=0 ${A_CORPUS})
  else()
    add_test(NAME ${name}.replay COMMAND ${name} ${A_CORPUS})
  endif()
  set_tests_properties(${name}.replay PROPERTIES LABELS "fuzz" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# vl_add_area(<name> [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [TEST_LIBS ...] [SUBDIRS ...] [VTK])
# One library per area folder: its *.cpp/*.h, tests/*.cpp as one test binary (tests/gl/*.cpp as a
# second binary that runs under Xvfb) and fuzz/fuzz_*.cpp as fuzz targets with kept corpora.
# SUBDIRS names sub-folders that belong to the same library (their sources, their tests in the
# same test binaries); each is also an include directory.
function(vl_add_area name)
  cmake_parse_arguments(A "VTK" "" "PUBLIC_LIBS;PRIVATE_LIBS;TEST_LIBS;SUBDIRS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  set(dirs ${dir})
  foreach(sub ${A_SUBDIRS})
    list(APPEND dirs ${dir}/${sub})
  endforeach()
  set(sources)
  set(tests)
  set(gltests)
  foreach(d ${dirs})
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h)
    file(GLOB t CONFIGURE_DEPENDS ${d}/tests/*.cpp)
    file(GLOB g CONFIGURE_DEPENDS ${d}/tests/gl/*.cpp)
    list(APPEND sources ${s})
    list(APPEND tests ${t})
    list(APPEND gltests ${g})
  endforeach()
  if(NOT sources)
    # An area without code yet keeps its place in the dependency graph.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_LIBS})
    return()
  endif()
  set(vtkflag)
  if(A_VTK)
    set(vtkflag VTK)
  endif()
  vl_add_library(${name} SOURCES ${sources} PUBLIC_LIBS ${A_PUBLIC_LIBS} PRIVATE_LIBS ${A_PRIVATE_LIBS} ${vtkflag})
  foreach(sub ${A_SUBDIRS})
    target_include_directories(${name} PUBLIC ${dir}/${sub})
  endforeach()

  if(VL_TSAN)
    # The thread-sanitizer tree runs only the thread tests (suites ending in "Threads"): it
    # builds just the files that hold them, none of the OpenGL tests.
    set(thread_tests)
    foreach(t ${tests})
      file(STRINGS ${t} hit REGEX "^TEST(_F)?\\([A-Za-z0-9_]*Threads," LIMIT_COUNT 1)
      if(hit)
        list(APPEND thread_tests ${t})
      endif()
    endforeach()
    set(tests ${thread_tests})
    set(gltests)
  endif()
  if(tests)
    vl_add_test(${name}_tests SOURCES ${tests} LIBS ${name} ${A_TEST_LIBS})
  endif()
  if(gltests)
    vl_add_test(${name}_gltests SOURCES ${gltests} LIBS ${name} ${A_TEST_LIBS} GL)
  endif()
  if(VL_LINK_ONLY)
    # A library the sanitizer tree builds only for what links it (see the top CMakeLists.txt).
    return()
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${dir}/fuzz/fuzz_*.cpp)
  foreach(src ${fuzzers})
    get_filename_component(fname ${src} NAME_WE)
    vl_add_fuzzer(${fname} SOURCES ${src} LIBS ${name} CORPUS ${dir}/fuzz/corpus/${fname})
  endforeach()
endfunction()
