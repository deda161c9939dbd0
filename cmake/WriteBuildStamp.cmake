# Writes the build stamp "YYYYMMDD.HH" (the hour of the build, no line end) into ${STAMP_FILE}.
# Run with: cmake -DSTAMP_FILE=<path> -P WriteBuildStamp.cmake
if(NOT STAMP_FILE)
  message(FATAL_ERROR "WriteBuildStamp.cmake needs STAMP_FILE")
endif()
string(TIMESTAMP stamp "%Y%m%d.%H")
file(WRITE "${STAMP_FILE}" "${stamp}")
