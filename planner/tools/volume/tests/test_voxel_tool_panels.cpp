// The voxel tool panels on a recording host: the bone removal and path tracker tool boxes (the
// window highlight while open, the spin boxes kept in order, one undo step per removal and per
// widening, the engine kept while the quality stays, settings written, the cursor outside the
// window, disconnected points and "Path Not Found"), and the image filter dialog (the preview's
// power, kernel and grey mapping, the missing view, Apply as one undo step with vtkImageMedian3D's
// voxels).

#include "GlobalSettings.h"
#include "DataFolder.h"
#include "TBoneRemovalEngine.h"
#include "TBoneRemovalToolBox.h"
#include "TFilterDialog.h"
#include "TFilterPreview.h"
#include "TPathTrackerToolBox.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TVesselSegmentator.h"
#include "TVolumeToolHost.h"
#include "VoxelToolTestVolume.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <vtkImageData.h>
#include <vtkImageMedian3D.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkShortArray.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kBone = 1500;
constexpr int kAir = -1000;

// What the panels asked of the main window.
struct HostLog {
  TRawData* volume = nullptr;
  double cursor[3] = {0, 0, 0};
  bool hasCursor = true;
  bool clipping = false;
  double clipLower[3] = {0, 0, 0};
  double clipUpper[3] = {0, 0, 0};
  std::vector<std::pair<int, int>> highlights;
  int cleared = 0;
  std::vector<QString> undoSteps;
  int openSteps = 0;
  int refreshes = 0;
  std::vector<std::array<int, 3>> path;
  int paths = 0;
  bool hasSlice = false;
  TPreviewSlice slice;
};

class RecordingHost : public TVolumeToolHost {
 public:
  explicit RecordingHost(HostLog& log_) : log(log_) {}
  TRawData* GetVolume() override { return log.volume; }
  bool GetCursorVoxel(double voxel[3]) override {
    for (int a = 0; a < 3; ++a) voxel[a] = log.cursor[a];
    return log.hasCursor;
  }
  bool GetClippingBoxVoxels(double lower[3], double upper[3]) override {
    for (int a = 0; a < 3; ++a) lower[a] = log.clipLower[a], upper[a] = log.clipUpper[a];
    return log.clipping;
  }
  void ShowWindowHighlight(int low, int high) override { log.highlights.emplace_back(low, high); }
  void ClearWindowHighlight() override { ++log.cleared; }
  int StartVolumeUndo(const QString& text) override {
    log.undoSteps.push_back(text);
    ++log.openSteps;
    return static_cast<int>(log.undoSteps.size()) - 1;
  }
  void EndVolumeUndo(int) override { --log.openSteps; }
  void RefreshVolumeViews(int flag) override { log.refreshes += flag == 0 ? 1 : 0; }
  void ShowTracedPath(const int* x, const int* y, const int* z, int count) override {
    ++log.paths;
    log.path.clear();
    for (int i = 0; i < count; ++i) log.path.push_back({x[i], y[i], z[i]});
  }
  bool GetPreviewSlice(TPreviewSlice& slice) override {
    slice = log.slice;
    return log.hasSlice;
  }

 private:
  HostLog& log;
};

class VoxelToolPanels : public testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    SetApplicationFolder(vltest::DataFolder());
    GlobalSettingsOpen();
    for (const char* group : {"Bone_Removal", "Path_Tracker"}) GlobalSettings()->remove(group);
  }
  std::unique_ptr<TVolumeToolHost> Host() { return std::make_unique<RecordingHost>(log); }
  HostLog log;
  vltest::MessageRecorder messages;
};

// A bone block with a second block beside it, apart.
int TwoBlocks(int i, int j, int k) {
  if (k < 1 || k > 8) return kAir;
  if (i >= 3 && i <= 12 && j >= 3 && j <= 16) return kBone;
  if (i >= 20 && i <= 26 && j >= 3 && j <= 16) return kBone;
  return kAir;
}

int BoneLeft(const TRawData& volume) {
  int count = 0;
  for (int i = 0; i < volume.GetVoxelCount(); ++i) count += volume.GetVoxelBuffer()[i] == kBone ? 1 : 0;
  return count;
}

TEST_F(VoxelToolPanels, BoneRemovalIsOneUndoStepPerRemovalAndWidening) {
  auto volume = vltest::MakeToolVolume(30, 20, 10, TwoBlocks);
  log.volume = volume.get();
  auto box = std::make_unique<TBoneRemovalToolBox>(Host());
  ASSERT_EQ(log.highlights.size(), 1u);
  EXPECT_EQ(log.highlights.back(), std::make_pair(0, 1000));
  EXPECT_EQ(box->cmbQuality->currentIndex(), 2);
  EXPECT_FALSE(box->btnIncreaseRegion->isEnabled());
  box->IncreaseRegion();  // nothing without a removal
  EXPECT_TRUE(log.undoSteps.empty());

  box->edtLeft->setValue(1000);
  box->edtRight->setValue(2000);
  EXPECT_EQ(log.highlights.back(), std::make_pair(1000, 2000));
  box->cmbQuality->setCurrentIndex(0);
  box->chkRemoveMore->setChecked(true);
  const int before = BoneLeft(*volume);
  log.cursor[0] = 7.6, log.cursor[1] = 9.2, log.cursor[2] = 4.9;
  box->btnRemoveBones->click();
  EXPECT_EQ(BoneLeft(*volume), before - 10 * 14 * 8);
  ASSERT_EQ(log.undoSteps, std::vector<QString>{"Bone Removal"});
  EXPECT_EQ(log.openSteps, 0);
  EXPECT_EQ(log.refreshes, 1);
  EXPECT_TRUE(box->btnIncreaseRegion->isEnabled());
  EXPECT_EQ(ReadSettingInt("Bone_Removal", "Left", 0), 1000);
  EXPECT_EQ(ReadSettingInt("Bone_Removal", "Right", 0), 2000);
  EXPECT_EQ(ReadSettingInt("Bone_Removal", "Quality", -1), 0);

  box->btnIncreaseRegion->click();
  EXPECT_EQ(log.undoSteps.back(), "Increase Removed Region");
  EXPECT_EQ(log.refreshes, 2);

  // The same quality reuses the engine; another quality builds a new one.  The cursor in the air
  // removes nothing and leaves no undo step.
  TBoneRemovalEngine* engine = box->GetEngine();
  log.cursor[0] = 16;
  box->RemoveBones();
  EXPECT_EQ(box->GetEngine(), engine);
  EXPECT_EQ(log.undoSteps.size(), 2u);
  box->IncreaseRegion();  // nothing was removed, so nothing widens
  EXPECT_EQ(log.undoSteps.size(), 2u);
  box->cmbQuality->setCurrentIndex(3);
  box->RemoveBones();
  EXPECT_NE(box->GetEngine(), nullptr);
  EXPECT_EQ(box->GetEngine()->GetStrides()[2], 2);

  box->close();
  EXPECT_EQ(log.cleared, 1);
  box.release();  // deletes itself on close
}

TEST_F(VoxelToolPanels, BoneRemovalStopsAtAClippingBoxAndClampsOnePastTheVolume) {
  auto volume = vltest::MakeToolVolume(30, 20, 10, [](int, int, int) { return kBone; });
  volume->SetScalarRange(kAir, 3000);
  log.volume = volume.get();
  WriteSettingInt("Bone_Removal", "Left", 1000);
  WriteSettingInt("Bone_Removal", "Right", 2000);
  WriteSettingInt("Bone_Removal", "Quality", 0);
  TBoneRemovalToolBox box(Host());
  box.chkRemoveMore->setChecked(true);
  log.cursor[0] = 5, log.cursor[1] = 5, log.cursor[2] = 5;
  log.clipping = true;
  const double lower[3] = {-40.0, -3.0, -9.5}, upper[3] = {12.0, 900.0, 70.0};
  std::copy(lower, lower + 3, log.clipLower);
  std::copy(upper, upper + 3, log.clipUpper);
  box.RemoveBones();
  // The growth stops at x = 12 and the four dilation rings reach 4 cells further in the slices.
  const int* clamped = box.GetEngine()->GetBox();
  EXPECT_EQ(clamped[0], 0);
  EXPECT_EQ(clamped[1], 12);
  EXPECT_EQ(clamped[3], 20);
  EXPECT_EQ(clamped[5], 10);
  EXPECT_EQ(volume->GetVoxel(15, 10, 5), kAir);
  EXPECT_EQ(volume->GetVoxel(16, 10, 5), kBone);
}

// A canal along x at y = 5, z = 3, and a second one apart from it at y = 9.
int Canals(int i, int j, int k) {
  if (k == 3 && (j == 5 || j == 9) && i >= 2 && i <= 27) return 500;
  return -800;
}

TEST_F(VoxelToolPanels, PathTrackerHandsThePathOnOrSaysPathNotFound) {
  auto volume = vltest::MakeToolVolume(30, 12, 7, Canals);
  log.volume = volume.get();
  WriteSettingInt("Path_Tracker", "Left", 900);
  WriteSettingInt("Path_Tracker", "Right", 100);  // swapped by the editor
  TPathTrackerToolBox box(Host());
  EXPECT_EQ(box.edtLeft->value(), 100);
  EXPECT_EQ(box.edtRight->value(), 900);
  EXPECT_EQ(box.edtLeft->maximum(), 900);
  EXPECT_EQ(box.edtRight->minimum(), 100);
  EXPECT_EQ(log.highlights.back(), std::make_pair(100, 900));
  EXPECT_EQ(box.cmbQuality->currentIndex(), 1);
  EXPECT_FALSE(box.btnSetEndPoint->isEnabled());

  box.cmbQuality->setCurrentIndex(0);
  log.cursor[0] = 2, log.cursor[1] = 5, log.cursor[2] = 3;
  box.btnSetStartPoint->click();
  EXPECT_TRUE(box.btnSetEndPoint->isEnabled());
  log.cursor[0] = 27, log.cursor[1] = 9;  // the other canal
  box.btnSetEndPoint->click();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Path Tracker");
  EXPECT_EQ(messages.Messages()[0].text, "Path Not Found");
  EXPECT_EQ(log.paths, 0);
  ASSERT_NE(box.GetEngine(), nullptr);  // kept until the next run
  EXPECT_EQ(box.GetEngine()->pathCount, 0);
  EXPECT_EQ(ReadSettingInt("Path_Tracker", "Quality", -1), 0);
  EXPECT_EQ(ReadSettingInt("Path_Tracker", "Left", 0), 100);

  log.cursor[1] = 5;
  box.btnSetEndPoint->click();
  EXPECT_EQ(messages.Messages().size(), 1u);
  ASSERT_EQ(log.paths, 1);
  ASSERT_GE(log.path.size(), 2u);
  EXPECT_EQ(log.path.back(), (std::array<int, 3>{27, 5, 3}));
  EXPECT_EQ(box.GetEngine(), nullptr);

  // At "Performance Quality" the last voxel of the odd x axis has no cell.
  auto odd = vltest::MakeToolVolume(31, 12, 7, Canals);
  log.volume = odd.get();
  box.cmbQuality->setCurrentIndex(2);
  log.cursor[0] = 30;
  box.btnSetEndPoint->click();
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.Messages()[1].text, "Path Not Found");
  EXPECT_EQ(log.paths, 1);
}

std::vector<short> VtkMedian(std::vector<short> voxels, const int dims[3], const int kernel[3]) {
  vtkNew<vtkShortArray> scalars;
  scalars->SetArray(voxels.data(), static_cast<vtkIdType>(voxels.size()), 1);
  vtkNew<vtkImageData> image;
  image->SetDimensions(dims[0], dims[1], dims[2]);
  image->GetPointData()->SetScalars(scalars);
  vtkNew<vtkImageMedian3D> median;
  median->SetInputData(image);
  median->SetKernelSize(kernel[0], kernel[1], kernel[2]);
  median->Update();
  const auto* out = static_cast<const short*>(median->GetOutput()->GetScalarPointer());
  return std::vector<short>(out, out + voxels.size());
}

TEST(FilterPreview, PowerKernelSaturationAndGreyWindow) {
  struct PowerCase {
    FilterKind kind;
    int slider;
    double power;
    int kernel;
  };
  const PowerCase powers[] = {{FilterKind::Median, 0, 2.0, 2}, {FilterKind::Median, 5, 2.3, 2},
                              {FilterKind::Median, 50, 5.0, 5}, {FilterKind::Median, 100, 8.0, 8},
                              {FilterKind::Sharpen, 100, 2.0, 3}, {FilterKind::Sharpen, 0, 0.0, 3}};
  for (const PowerCase& c : powers) {
    EXPECT_DOUBLE_EQ(FilterPower(c.kind, c.slider), c.power) << c.slider;
    if (c.kind == FilterKind::Median) {
      EXPECT_EQ(MedianKernelEdge(c.power), c.kernel);
    }
  }

  // The slice medians are vtkImageMedian3D's k x k x 1, every k of the slider.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> value(-2000, 3000);
  const int w = 37, h = 29;
  std::vector<short> slice(w * h);
  for (short& v : slice) v = static_cast<short>(value(random));
  for (int k = 2; k <= 8; ++k) {
    const int dims[3] = {w, h, 1}, kernel[3] = {k, k, 1};
    EXPECT_EQ(FilterSlice(slice, w, h, FilterKind::Median, k + 0.4), VtkMedian(slice, dims, kernel)) << k;
  }

  // Sharpening a lone bright pixel holds at the 16-bit top instead of wrapping round.
  std::vector<short> spike(5 * 5, 0);
  spike[12] = 30000;
  spike[0] = -30000;
  const std::vector<short> sharp = FilterSlice(spike, 5, 5, FilterKind::Sharpen, 2.0);
  EXPECT_EQ(sharp[12], 32767);
  EXPECT_EQ(sharp[0], -32768);

  // Grey: at or below the window's low black, at or above its high white; a window without width
  // splits at its low value.
  const std::vector<short> ramp = {-100, 0, 50, 100, 200};
  const QImage grey = SliceToGrey(ramp, 5, 1, 0, 100);
  const int expected[5] = {0, 0, 127, 255, 255};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(qGray(grey.pixel(x, 0)), expected[x]) << x;
  const QImage flat = SliceToGrey(ramp, 5, 1, 50, 50);
  const int split[5] = {0, 0, 255, 255, 255};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(qGray(flat.pixel(x, 0)), split[x]) << x;
}

TEST_F(VoxelToolPanels, FilterDialogPreviewsAndAppliesOneUndoStep) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> value(-500, 2500);
  auto volume = vltest::MakeToolVolume(12, 10, 8, [&](int, int, int) { return value(random); });
  log.volume = volume.get();
  {
    // Without an axial or sagittal view: the message, no preview; Apply still filters.
    TFilterDialog dialog(Host());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Please select MPR layout to use filtering.");
    EXPECT_TRUE(dialog.GetPreview().isNull());
    EXPECT_EQ(dialog.windowTitle(), "Filter Image");
    EXPECT_FALSE(dialog.medianFilterBtn->isChecked());
    EXPECT_FALSE(dialog.sharpenFilterBtn->isChecked());
    const std::vector<short> before(volume->GetVoxelBuffer(), volume->GetVoxelBuffer() + volume->GetVoxelCount());
    dialog.Apply();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(log.undoSteps, std::vector<QString>{"Image Filtering"});
    EXPECT_EQ(log.openSteps, 0);
    EXPECT_EQ(log.refreshes, 1);
    const int cube[3] = {2, 2, 2};
    const std::vector<short> expected = VtkMedian(before, volume->GetDims(), cube);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), volume->GetVoxelBuffer()));
  }
  messages.Clear();
  log.hasSlice = true;
  log.slice.width = 40;
  log.slice.height = 30;
  log.slice.pixels.assign(40 * 30, 0);
  for (int i = 0; i < 40 * 30; ++i) log.slice.pixels[i] = static_cast<short>(value(random));
  log.slice.windowLow = 0;
  log.slice.windowHigh = 2000;
  TFilterDialog dialog(Host());
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(dialog.GetFilterKind(), FilterKind::Median);
  EXPECT_DOUBLE_EQ(dialog.GetFilterPower(), 2.0);
  ASSERT_FALSE(dialog.GetPreview().isNull());
  EXPECT_EQ(dialog.GetPreview().size(), QSize(40, 30));
  const QImage shown = dialog.GetPreview().toImage();
  const std::vector<short> filtered = FilterSlice(log.slice.pixels, 40, 30, FilterKind::Median, 2.0);
  const QImage expected = SliceToGrey(filtered, 40, 30, 0, 2000);
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), expected);

  dialog.GetPowerSlider()->setValue(100);
  EXPECT_DOUBLE_EQ(dialog.GetFilterPower(), 8.0);
  dialog.sharpenFilterBtn->click();
  EXPECT_EQ(dialog.GetFilterKind(), FilterKind::Sharpen);
  EXPECT_DOUBLE_EQ(dialog.GetFilterPower(), 2.0);
  dialog.medianFilterBtn->click();
  EXPECT_DOUBLE_EQ(dialog.GetFilterPower(), 8.0);

  // Close leaves the volume alone.
  const std::vector<short> kept(volume->GetVoxelBuffer(), volume->GetVoxelBuffer() + volume->GetVoxelCount());
  dialog.btnClose->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), volume->GetVoxelBuffer()));
  EXPECT_EQ(log.undoSteps.size(), 1u);
}

}  // namespace
