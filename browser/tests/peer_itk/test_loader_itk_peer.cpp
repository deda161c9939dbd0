// The study loader against ITK's ImageSeriesReader (GDCM) on the same files: what the loader hands
// the planner (size, pixel size, orientation, each slice's position, every voxel) for a generated
// CBCT series (tilted, shuffled file names) and for the CT stacks of pydicom's dicomdirtests.

#include "../GeneratedSeries.h"
#include "../../../volume/tests/peer_itk/ItkSeriesReference.h"
#include "TestSupport.h"

#include "PlannerModuleTable.h"
#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TDllLoader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// What the planner receives at its creation.
struct Handed {
  int dims[3] = {0, 0, 0};
  double spacing[3] = {0, 0, 0};
  double direction[9] = {0};
  std::vector<double> positions;  // all x, then all y, then all z
  std::vector<int16_t> voxels;
};
Handed* g_handed = nullptr;

int CaptureCreate(const void* volume, const int* dims, const double* spacing, const double* direction,
                  const double* positions, int, int, const char*, PlannerReleaseCallback release, int, QWidget*) {
  Handed& h = *g_handed;
  std::copy(dims, dims + 3, h.dims);
  std::copy(spacing, spacing + 3, h.spacing);
  if (direction) std::copy(direction, direction + 9, h.direction);
  const size_t n = size_t(dims[2]);
  h.positions.assign(positions, positions + 3 * n);
  const auto* v = static_cast<const int16_t*>(volume);
  h.voxels.assign(v, v + size_t(dims[0]) * size_t(dims[1]) * n);
  if (release) release(1);
  return 1;
}
int Done() { return 1; }
int FirstShow(const char16_t*, const char16_t*, const char16_t*, const char16_t*, const char16_t*) { return 1; }

// Loads `files` (ITK's order) through the loader and compares what the planner got with ITK.
void CompareLoaderWithItk(TLoader& loader, const std::vector<std::string>& files) {
  const vltest::itkpeer::ItkReading itk = vltest::itkpeer::ReadWithItk(files);
  ASSERT_TRUE(itk.ok);
  Handed handed;
  g_handed = &handed;
  loader.fileList.clear();
  for (const std::string& f : files) loader.fileList << QString::fromStdString(f);
  loader.projectPath.clear();
  ASSERT_EQ(loader.Run(), 1);

  const size_t n = itk.size[2];
  for (size_t i = 0; i < 3; ++i) ASSERT_EQ(size_t(handed.dims[i]), itk.size[i]);
  EXPECT_NEAR(handed.spacing[0], itk.spacing[0], 1e-6);
  EXPECT_NEAR(handed.spacing[1], itk.spacing[1], 1e-6);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(handed.direction[i], itk.rowDirection[i], 1e-5);
    EXPECT_NEAR(handed.direction[3 + i], itk.columnDirection[i], 1e-5);
  }
  // The loader's slice k is ITK's slice n-1-k (the list as given, ITK's order reversed).
  for (size_t k = 0; k < n; ++k) {
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(handed.positions[i * n + k], itk.slicePositions[n - 1 - k][i], 1e-4) << "slice " << k;
    }
  }
  const size_t sliceVoxels = itk.size[0] * itk.size[1];
  for (size_t k = 0; k < n; ++k) {
    const int16_t* a = handed.voxels.data() + sliceVoxels * k;
    const int16_t* b = itk.voxels.data() + sliceVoxels * (n - 1 - k);
    EXPECT_TRUE(std::equal(a, a + sliceVoxels, b)) << "slice " << k;
  }
}

class LoaderItkPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    browser_ = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    loader_ = browser_->Loader();
    PlannerModuleTable table;
    table.fCreate = &CaptureCreate;
    table.fExec = &Done;
    table.fHide = &Done;
    table.fShowForTheFirstTime = &FirstShow;
    loader_->dllLoader->Table() = table;
    loader_->targetFolder = target_.path() + "/";
    loader_->mode = 1;
  }
  void TearDown() override { g_handed = nullptr; }

  QTemporaryDir target_;
  std::unique_ptr<TKelmoViewImpl> browser_;
  TLoader* loader_ = nullptr;
};

TEST_F(LoaderItkPeer, GeneratedSeriesReachesThePlannerAsItkReadsIt) {
  vl::dicomgen::CbctSeriesOptions options = vltest::browser::SmallSeries();
  options.geometry.tiltDegrees = 12;
  options.shuffleFileNames = true;
  vltest::browser::GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  const auto found = vltest::itkpeer::ItkSeries(series.dir.path().toStdString());
  ASSERT_EQ(found.size(), 1u);
  CompareLoaderWithItk(*loader_, found[0]);
}

TEST_F(LoaderItkPeer, PydicomCtStacksReachThePlannerAsItkReadsThem) {
  const QString root = "/usr/lib/python3/dist-packages/pydicom/data/test_files/dicomdirtests";
  if (!QFileInfo::exists(root)) GTEST_SKIP() << "python3-pydicom is not installed";
  itk::Object::GlobalWarningDisplayOff();
  int compared = 0;
  for (const char* folder : {"98892001/CT5N", "77654033/CT2"}) {
    SCOPED_TRACE(folder);
    for (const auto& files : vltest::itkpeer::ItkSeries((root + "/" + folder).toStdString())) {
      if (files.size() < 2) continue;
      CompareLoaderWithItk(*loader_, files);
      ++compared;
    }
  }
  EXPECT_EQ(compared, 2);
}

}  // namespace
