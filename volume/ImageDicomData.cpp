/*
 * Zeroes a DICOM record, then sets the defaults that differ from zero.
 */
#include "ImageDicomData.h"

#include <cstring>

void ClearImageDicomData(ImageDicomData& data) {
  std::memset(&data, 0, sizeof data);
  data.imageOrientation[0] = 1.0;
  data.imageOrientation[4] = 1.0;
  data.doseAreaProduct = -1.0;
}
