// The window a series carries reaches the slices as the user sees them: a generated CBCT series
// (window centre 400, width 2000, rescale intercept -1024) is loaded through the loader into the
// planner, and the axial view's picture is compared pixel by pixel with the same slice windowed
// by DCMTK straight from the file.

#include "GeneratedSeries.h"
#include "TestSupport.h"

#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "PlannerModule.h"
#include "T2DProvider.h"
#include "TDllLoader.h"
#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "TfrmMainForm.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using vltest::browser::GeneratedSeries;

constexpr int kSize = 50;
constexpr int kSlices = 41;

// What the planner's slice views showed while it ran.
struct SliceViews {
  QImage axial;            // the axial view's picture, one pixel per model unit
  std::vector<int> voxel;  // per picture pixel: index i + kSize * j of its voxel, or -1
  int slice = -1;          // the voxel slice the axial view cuts
  double windows[3][2] = {};  // width, level of the axial, coronal and sagittal views
};

SliceViews* g_views = nullptr;

void CapturingExec() {
  SliceViews& v = *g_views;
  const std::vector<TWidget2D*> views = frmmainform->SliceViews();
  for (size_t t = 0; t < 3 && t < views.size(); ++t) views[t]->GetWindowLevel(v.windows[t][0], v.windows[t][1]);
  // The axial view starts half way between two slices; one slice down it cuts the voxels
  // themselves, whose windowing DCMTK can be asked for.
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  T2DProvider* provider = axial->GetProvider();
  const TRawData* volume = frmmainform->RawData();
  const double onSlice[3] = {0, 0, double(kSlices / 2)};
  double origin[3];
  volume->VoxelToModel(onSlice, origin);
  provider->SetOrigin(origin);
  axial->GetPresenter()->Render();
  if (const QImage* shown = axial->GetPresenter()->GetImage()) v.axial = shown->copy();
  v.voxel.assign(size_t(v.axial.width()) * size_t(v.axial.height()), -1);
  for (int y = 0; y < v.axial.height(); ++y)
    for (int x = 0; x < v.axial.width(); ++x) {
      const double pixel[2] = {double(x), double(y)};
      double model[3], voxel[3];
      provider->ImageToWorld(pixel, model);
      volume->ModelToVoxel(model, voxel);
      int index[3];
      bool onVoxel = true;
      for (int a = 0; a < 3; ++a) {
        index[a] = int(std::lround(voxel[a]));
        onVoxel = onVoxel && std::fabs(voxel[a] - index[a]) < 1e-6 && index[a] >= 0;
      }
      if (!onVoxel || index[0] >= kSize || index[1] >= kSize) continue;
      v.slice = index[2];
      v.voxel[size_t(y) * size_t(v.axial.width()) + size_t(x)] = index[0] + kSize * index[1];
    }
  xExec();  // VARNOLITH_TEST_AUTOCLOSE_MS = 0: returns at once
}

TEST(LoaderSliceWindow, SlicesShowTheFilesWindowAsDcmtkWindowsThem) {
  vltest::App();
  vltest::MessageRecorder boxes;
  qputenv(kAutoCloseVariable, "0");
  auto browser = std::make_unique<TKelmoViewImpl>(nullptr, 0);
  browser->show();
  browser->CompleteFirstShow();
  TLoader* loader = browser->Loader();
  PlannerModuleTable table;
  FillPlannerModuleTable(table);
  table.fExec = &CapturingExec;
  loader->dllLoader->Table() = table;

  vl::dicomgen::CbctSeriesOptions options;
  options.geometry.columns = options.geometry.rows = kSize;
  options.geometry.slices = kSlices;
  options.geometry.columnSpacing = options.geometry.rowSpacing = options.geometry.sliceSpacing = 3.0;
  options.windowCenter = 400;
  options.windowWidth = 2000;
  options.rescaleSlope = 1;
  options.rescaleIntercept = -1024;
  GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;

  // "Read W/L from DICOM files": the volume takes the series' own window.
  WriteSettingInt(QString(), "Override_DefaultWL", 0);
  SliceViews views;
  g_views = &views;
  loader->fileList = series.Files();
  loader->mode = 1;
  ASSERT_EQ(loader->Run(), 1);
  g_views = nullptr;
  qunsetenv(kAutoCloseVariable);
  WriteSettingInt(QString(), "Override_DefaultWL", 1);

  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(views.windows[t][0], 2000);
    EXPECT_EQ(views.windows[t][1], 400);
  }
  ASSERT_FALSE(views.axial.isNull());
  ASSERT_GE(views.slice, 0);
  ASSERT_LT(views.slice, kSlices);

  // The same slice, windowed by DCMTK from the file's stored values, rescale and the window.
  const std::string file = series.written.files[size_t(views.slice)];
  DicomImage dicom(file.c_str());
  ASSERT_EQ(dicom.getStatus(), EIS_Normal) << file;
  ASSERT_TRUE(dicom.setWindow(options.windowCenter, options.windowWidth));
  const auto* reference = static_cast<const Uint8*>(dicom.getOutputData(8));
  ASSERT_NE(reference, nullptr);

  int compared = 0, differing = 0, midGreys = 0;
  for (int y = 0; y < views.axial.height(); ++y)
    for (int x = 0; x < views.axial.width(); ++x) {
      const int voxel = views.voxel[size_t(y) * size_t(views.axial.width()) + size_t(x)];
      if (voxel < 0) continue;
      ++compared;
      const int shown = qGray(views.axial.pixel(x, y));
      const int expected = reference[voxel];
      // The two linear windows differ by the standard's half-value offsets: one grey level.
      if (std::abs(shown - expected) > 2) ++differing;
      midGreys += expected > 20 && expected < 235;
    }
  EXPECT_EQ(compared, kSize * kSize);
  EXPECT_EQ(differing, 0);
  EXPECT_GT(midGreys, compared / 4) << "the phantom slice should show grey levels, not a threshold";
  EXPECT_TRUE(boxes.Messages().empty());
}

}  // namespace
