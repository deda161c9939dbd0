# Helpers that keep each area's CMakeLists.txt short.

# Precompiled headers.  Most of a translation unit's compile time here goes to parsing the
# standard library, Qt, VTK and (in tests) GoogleTest headers, the same ones in almost every
# file; each library and test binary parses them once into a precompiled header instead.  Only
# external headers go in, so a change to our own headers never rebuilds a precompiled header,
# and only with GCC, whose precompiled headers ccache caches across clones.
option(VL_PCH "Precompile the common standard library, Qt, VTK and GoogleTest headers" ON)
set(VL_PCH_STD <algorithm> <array> <cmath> <functional> <map> <memory> <string> <vector>)
set(VL_PCH_QT <QObject> <QString> <QWidget> <QImage> <QPainter> <QPixmap> <QMouseEvent> <QAction>
    <QSettings>)
# Data-model headers only: a rendering header in a file that did not include one would pull in
# VTK's module auto-initialisation, and with it link dependencies the library never had.
set(VL_PCH_VTK <vtkSmartPointer.h> <vtkNew.h> <vtkPolyData.h> <vtkImageData.h> <vtkPoints.h>
    <vtkCellArray.h> <vtkMatrix4x4.h> <vtkMath.h>)
set(VL_PCH_TEST <gtest/gtest.h>)

# vl_precompile(<target> [VTK] [TEST])
function(vl_precompile target)
  cmake_parse_arguments(A "VTK;TEST" "" "" ${ARGN})
  if(NOT VL_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  set(headers ${VL_PCH_STD} ${VL_PCH_QT})
  if(A_VTK)
    list(APPEND headers ${VL_PCH_VTK})
  endif()
  if(A_TEST)
    list(APPEND headers ${VL_PCH_TEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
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
  file(GLOB fuzzers CONFIGURE_DEPENDS ${dir}/fuzz/fuzz_*.cpp)
  foreach(src ${fuzzers})
    get_filename_component(fname ${src} NAME_WE)
    vl_add_fuzzer(${fname} SOURCES ${src} LIBS ${name} CORPUS ${dir}/fuzz/corpus/${fname})
  endforeach()
endfunction()
