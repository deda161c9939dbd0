# Every dependency comes from Debian 12's packages (see varnolith.sh for the list).
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_AUTOUIC ON)

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets OpenGL Xml PrintSupport Concurrent Network Svg Test LinguistTools)
# Qt's test module puts the absolute build folder into every test's defines (for QFINDTESTDATA,
# which no test uses): without it the compiler cache also serves clones in other folders.
get_target_property(vl_qt_test_defines Qt5::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER vl_qt_test_defines EXCLUDE REGEX "^QT_TESTCASE_BUILDDIR=")
set_property(TARGET Qt5::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS ${vl_qt_test_defines})
find_package(DCMTK REQUIRED CONFIG)
find_package(TBB REQUIRED CONFIG)
# Only ITK's common module: the CAD runtime sets ITK's global thread counts when it starts.
find_package(ITK 5.2 REQUIRED COMPONENTS ITKCommon CONFIG)
find_package(ZLIB REQUIRED)
# Header-only; CGAL::CGAL brings GMP, MPFR and -frounding-math.  Only the mesh boolean uses it.
find_package(CGAL 5.5 REQUIRED)

find_package(VTK 9.1 REQUIRED COMPONENTS CommonCore CommonDataModel CommonMath CommonTransforms
    FiltersCore FiltersGeneral FiltersSources FiltersModeling ImagingCore ImagingGeneral ImagingStencil
    IOImage IOGeometry IOPLY InteractionStyle InteractionWidgets RenderingCore RenderingOpenGL2 RenderingVolume
    RenderingVolumeOpenGL2 RenderingFreeType RenderingAnnotation RenderingImage GUISupportQt
    CommonComputationalGeometry ViewsInfovis)
set(VL_VTK_LIBS VTK::CommonCore VTK::CommonDataModel VTK::CommonMath VTK::CommonTransforms
    VTK::FiltersCore VTK::FiltersGeneral VTK::FiltersSources VTK::FiltersModeling VTK::ImagingCore
    VTK::ImagingGeneral VTK::ImagingStencil VTK::IOImage VTK::IOGeometry VTK::IOPLY VTK::InteractionStyle
    VTK::InteractionWidgets VTK::RenderingCore VTK::RenderingOpenGL2 VTK::RenderingVolume
    VTK::RenderingVolumeOpenGL2 VTK::RenderingFreeType VTK::RenderingAnnotation VTK::RenderingImage
    VTK::GUISupportQt)

if(VL_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()

# Clipper (polygon offsets of the guide border); pkg-config only, no CMake config.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CLIPPER REQUIRED IMPORTED_TARGET polyclipping)
