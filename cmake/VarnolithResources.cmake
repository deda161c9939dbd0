# Resources are laid out beside bin/ where the program looks for them:
#   <bin>/../Resources, <bin>/../Resources-VL, <bin>/../language
add_custom_target(vl_resources ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/Resources ${CMAKE_BINARY_DIR}/Resources
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/Resources-VL ${CMAKE_BINARY_DIR}/Resources-VL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/language
  COMMENT "Laying out resources")

file(GLOB VL_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/language/*.ts)
if(VL_TS_FILES)
  set_source_files_properties(${VL_TS_FILES} PROPERTIES OUTPUT_LOCATION ${CMAKE_BINARY_DIR}/language)
  qt5_add_translation(VL_QM_FILES ${VL_TS_FILES})
  add_custom_target(vl_translations ALL DEPENDS ${VL_QM_FILES})
  add_dependencies(vl_resources vl_translations)
endif()
