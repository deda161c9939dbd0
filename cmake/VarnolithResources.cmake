# Resources are laid out beside bin/ where the program looks for them:
#   <bin>/../Resources, <bin>/../Resources-VL, <bin>/../language
add_custom_target(vl_resources ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/Resources ${CMAKE_BINARY_DIR}/Resources
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/Resources-VL ${CMAKE_BINARY_DIR}/Resources-VL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/language
  COMMENT "Laying out resources")

# The teeth library that ships with the program, written by our own generator into the folder the
# CAD document's registry reads (<bin>/../Resources/database/teeth_libraries/), rewritten only
# when the generator changes, and installed beside the other resources.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VL_TEETH_LIBRARY_MAKER ${CMAKE_SOURCE_DIR}/tools/teethlibrary/make_standard_teeth_library.py)
set(VL_TEETH_LIBRARY_SUBDIR Resources/database/teeth_libraries/Standard)
set(VL_TEETH_LIBRARY_DIR ${CMAKE_BINARY_DIR}/${VL_TEETH_LIBRARY_SUBDIR})
set(VL_TEETH_LIBRARY_FILES ${VL_TEETH_LIBRARY_DIR}/meta_data.xml)
foreach(shape teeth pontics)
  foreach(jaw upperjaw lowerjaw)
    set(vl_jaw_files)
    foreach(number RANGE 1 8)
      list(APPEND vl_jaw_files ${VL_TEETH_LIBRARY_DIR}/${shape}/${jaw}/${number}.xpd)
    endforeach()
    list(APPEND VL_TEETH_LIBRARY_FILES ${vl_jaw_files})
    install(FILES ${vl_jaw_files} DESTINATION ${VL_TEETH_LIBRARY_SUBDIR}/${shape}/${jaw})
  endforeach()
endforeach()
install(FILES ${VL_TEETH_LIBRARY_DIR}/meta_data.xml DESTINATION ${VL_TEETH_LIBRARY_SUBDIR})
add_custom_command(
  OUTPUT ${VL_TEETH_LIBRARY_FILES}
  COMMAND Python3::Interpreter ${VL_TEETH_LIBRARY_MAKER} ${VL_TEETH_LIBRARY_DIR}
  DEPENDS ${VL_TEETH_LIBRARY_MAKER} ${CMAKE_SOURCE_DIR}/tools/teethlibrary/teeth_library_files.py
  COMMENT "Writing the standard teeth library")
add_custom_target(vl_teeth_library ALL DEPENDS ${VL_TEETH_LIBRARY_FILES})
add_dependencies(vl_resources vl_teeth_library)
# The program finds it beside bin/; the registry's tests load it from there.
foreach(consumer varnolith vl_cad_reconstruction_tests vl_kelmocad_tests)
  if(TARGET ${consumer})
    add_dependencies(${consumer} vl_teeth_library)
  endif()
endforeach()
if(TARGET vl_cad_reconstruction_tests)
  target_compile_definitions(vl_cad_reconstruction_tests PRIVATE
                             VL_BUILD_DATABASE="${CMAKE_BINARY_DIR}/Resources/database/")
endif()

file(GLOB VL_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/language/*.ts)
# The relabelling of the jaw charts with US tooth numbers is a translation the charts install
# only while they relabel themselves; it is built under its own suffix so that no language
# chooser offers it as a language.
set(VL_TOOTH_MAP_TS ${CMAKE_SOURCE_DIR}/language/dazidarev4_ud.ts)
list(REMOVE_ITEM VL_TS_FILES ${VL_TOOTH_MAP_TS})
if(EXISTS ${VL_TOOTH_MAP_TS})
  set(VL_TOOTH_MAP_UR ${CMAKE_BINARY_DIR}/language/dazidarev4_ud.ur)
  add_custom_command(
    OUTPUT ${VL_TOOTH_MAP_UR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/language
    COMMAND Qt5::lrelease -silent ${VL_TOOTH_MAP_TS} -qm ${VL_TOOTH_MAP_UR}
    DEPENDS ${VL_TOOTH_MAP_TS}
    COMMENT "Building the US tooth-number relabelling")
  add_custom_target(vl_tooth_map ALL DEPENDS ${VL_TOOTH_MAP_UR})
  add_dependencies(vl_resources vl_tooth_map)
  # The program and the tests that relabel the charts read it beside bin/.
  foreach(consumer varnolith vl_widgetkit_tests vl_widgetkit_peer_tests vl_planner_ui_tests)
    if(TARGET ${consumer})
      add_dependencies(${consumer} vl_tooth_map)
    endif()
  endforeach()
  install(FILES ${VL_TOOTH_MAP_UR} DESTINATION language)
endif()
if(VL_TS_FILES)
  set_source_files_properties(${VL_TS_FILES} PROPERTIES OUTPUT_LOCATION ${CMAKE_BINARY_DIR}/language)
  qt5_add_translation(VL_QM_FILES ${VL_TS_FILES})
  add_custom_target(vl_translations ALL DEPENDS ${VL_QM_FILES})
  add_dependencies(vl_resources vl_translations)
endif()
