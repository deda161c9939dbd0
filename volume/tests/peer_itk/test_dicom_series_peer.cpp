// DicomSeriesReader against ITK's ImageSeriesReader (GDCM) on the same files: a generated CBCT
// series (tilted, non-square pixels, shuffled file names, also JPEG lossless) and the series of
// pydicom's dicomdirtests.  ITK sorts the files itself; both must agree on size, pixel size,
// slice order, every slice's position, orientation and every voxel.

#include "../DicomTestSupport.h"
#include "DicomSeriesReader.h"

#include "ItkSeriesReference.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <string>
#include <vector>

namespace {

using namespace vltest::dicom;
using vl::DicomSeriesReader;

using vltest::itkpeer::ItkSeries;

// Reads `files` (ITK's order) with both readers and compares.  We take the list as the loader
// gets it, so our slice 0 is ITK's last slice.
void CompareWithItk(const std::vector<std::string>& files) {
  const int n = static_cast<int>(files.size());
  const vltest::itkpeer::ItkReading itk = vltest::itkpeer::ReadWithItk(files);
  ASSERT_TRUE(itk.ok);

  DicomSeriesReader::Request request;
  for (const std::string& f : files) request.files << QString::fromStdString(f);
  std::vector<int16_t> voxels;
  request.allocate = [&](size_t count) {
    voxels.resize(count);
    return voxels.data();
  };
  const DicomSeriesReader::Result ours = DicomSeriesReader::Read(request);
  ASSERT_EQ(ours.status, DicomSeriesReader::Status::Ok) << ours.errorText.toStdString();

  for (size_t i = 0; i < 3; ++i) ASSERT_EQ(size_t(ours.dims[i]), itk.size[i]);
  EXPECT_NEAR(ours.spacing[0], itk.spacing[0], 1e-6);
  EXPECT_NEAR(ours.spacing[1], itk.spacing[1], 1e-6);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(ours.rowDirection[i], itk.rowDirection[i], 1e-5);
    EXPECT_NEAR(ours.columnDirection[i], itk.columnDirection[i], 1e-5);
    // ITK's origin is its first slice, our last one.
    EXPECT_NEAR(ours.slicePositions[i * size_t(n) + size_t(n - 1)], itk.origin[i], 1e-4);
  }
  // Every slice's position as GDCM read it from the file ITK put in that place.
  ASSERT_EQ(itk.slicePositions.size(), size_t(n));
  for (int k = 0; k < n; ++k) {
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(ours.slicePositions[i * size_t(n) + size_t(k)], itk.slicePositions[size_t(n - 1 - k)][i], 1e-4);
    }
  }
  const size_t sliceVoxels = itk.size[0] * itk.size[1];
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    const int16_t* a = voxels.data() + sliceVoxels * size_t(k);
    const int16_t* b = itk.voxels.data() + sliceVoxels * size_t(n - 1 - k);
    EXPECT_TRUE(std::equal(a, a + sliceVoxels, b));
  }
}

TEST(DicomSeriesPeer, GeneratedSeriesMatchesItk) {
  for (const bool jpeg : {false, true}) {
    SCOPED_TRACE(jpeg ? "JPEG lossless" : "uncompressed");
    vl::dicomgen::CbctSeriesOptions options;
    options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(64, 56, 40);
    options.geometry.tiltDegrees = 12;
    options.shuffleFileNames = true;
    options.jpegLossless = jpeg;
    GeneratedSeries series(options);
    ASSERT_TRUE(series.ok) << series.error;
    const auto found = ItkSeries(series.dir.path().toStdString());
    ASSERT_EQ(found.size(), 1u);
    // ITK's order is the generator's slice order (or its reverse), whatever the file names.
    std::vector<std::string> written = series.written.files;
    std::vector<std::string> itkOrder = found[0];
    if (itkOrder.front() != written.front()) std::reverse(itkOrder.begin(), itkOrder.end());
    EXPECT_EQ(itkOrder, written);
    CompareWithItk(found[0]);
  }
}

TEST(DicomSeriesPeer, PydicomDirectorySeriesMatchItk) {
  if (PydicomFolder().isEmpty()) GTEST_SKIP() << "python3-pydicom is not installed";
  itk::Object::GlobalWarningDisplayOff();  // ITK notes the gap in one of the stacks
  const QString root = PydicomFolder() + "/dicomdirtests";
  // The two CT stacks (one with a gap); the MR folders hold radial and localizer images.
  int compared = 0;
  for (const char* folder : {"98892001/CT5N", "77654033/CT2"}) {
    SCOPED_TRACE(folder);
    for (const auto& files : ItkSeries((root + "/" + folder).toStdString())) {
      if (files.size() < 2) continue;
      CompareWithItk(files);
      ++compared;
    }
  }
  EXPECT_EQ(compared, 2);
}

}  // namespace
