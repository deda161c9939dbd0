// The main window's "Volume" and "Panorama" menus and the 3D measurement actions: the voxel
// filters and the crop-box edits of the volume, the panoramic shape indicator, and the exports of
// the panoramic curve (its coordinate file and a report store of its panorama and cross sections).

#include "TfrmMainForm.h"

#include "BusyCursor.h"

#include "CXml.h"
#include "ConfirmDialog.h"
#include "ErrorReporting.h"
#include "FileDialogFolder.h"
#include "GlobalSettings.h"
#include "MessageBoxes.h"
#include "T2DProvider.h"
#include "T3DMeasurement.h"
#include "TCPRCurve.h"
#include "TCPRShapeIndicator.h"
#include "TClippPlanes.h"
#include "TControl3DCollection.h"
#include "TImageType.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TMainWindowVolumeToolHost.h"
#include "TObjectType.h"
#include "TPresenter2D.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "TfrmMainFormVolumeState.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

namespace {

// The menu filters' settings: the median over 3 x 3 x 3 voxels, the sharpening by the full
// difference to that median.
constexpr int kMedianKernel = 3;
constexpr double kSharpenAmount = 1.0;
// Distance of the exported cross sections along the curve, millimetres.
constexpr double kCrossSectionStepMm = 1.0;
// Rounding slack when box faces in model units are turned into voxel indices.
constexpr double kIndexSlack = 1e-6;

const char* const kReportImages = "IMAGES::";
const char* const kReportObjects = "OBJECTS::";

// Object kinds whose place trimming does not carry along.
constexpr int kKindsMovedByTrim[] = {_NERVE, _IMPLANT, 29, 30, 31, 32, 33};

// One voxel edit as an undo step on the volume.  The edit reports its own failures; an exception
// is reported here.  The views follow only a changed volume.
bool RunVolumeEdit(TfrmMainForm& window, TRawData* volume, const QString& undoText,
                   int geometryChanged, const std::function<bool(TRawData&)>& edit) {
  if (!volume) {
    ShowInformationMessage(TfrmMainForm::tr("No volume is loaded."), &window);
    return false;
  }
  GlobalLog("Volume edit: " + undoText);
  const BusyCursor wait;
  const int undo = window.StartUndoOperation(volume, undoText, 0);
  bool changed = false;
  try {
    changed = edit(*volume);
  } catch (const std::exception& error) {
    CatchException(TfrmMainForm::tr("The volume could not be edited (%1).").arg(undoText), &error);
  } catch (...) {
    CatchException(TfrmMainForm::tr("The volume could not be edited (%1).").arg(undoText));
  }
  window.EndUndoOperation(undo, 0);
  if (changed) window.RefreshEditedVolume(geometryChanged);
  return changed;
}

// Voxel index range [lower, upper) of the voxels whose model coordinates lie in the closed range
// [from, to] along one axis.
void IndexRange(double from, double to, double scale, int dim, int& lower, int& upper) {
  const double low = std::min(from, to) / scale;
  const double high = std::max(from, to) / scale;
  lower = static_cast<int>(std::clamp(std::ceil(low - kIndexSlack), 0.0, double(dim)));
  upper = static_cast<int>(std::clamp(std::floor(high + kIndexSlack) + 1.0, 0.0, double(dim)));
}

// Cutting or trimming to a box that shows the whole volume only loses data: the crop box must be
// switched on and hold less than the volume.
bool CropBoxReadyForEdit(QWidget& window, const TRawData* volume, TRenderWindow* view) {
  if (volume && view && view->IsClippingBoxEnabled() && view->IsClippingBoxReduced()) return true;
  ShowInformationMessage(TfrmMainForm::tr("Drag the faces of the crop box in the 3D view around "
                                          "the part of the volume to keep first."),
                         &window);
  return false;
}

}  // namespace

// ---- menus -------------------------------------------------------------------------------------

void TfrmMainForm::BuildVolumeMenus() {
  volumeMenu_.reset(new VolumeMenuState);
  VolumeMenuState& s = *volumeMenu_;

  s.volumeMenu = menuBar()->addMenu(tr("Volume"));
  s.volumeMenu->setObjectName("volumeMenu");
  s.median = s.volumeMenu->addAction(tr("Median Filter"));
  s.sharpen = s.volumeMenu->addAction(tr("Sharpen Filter"));
  s.volumeMenu->addSeparator();
  // The box's faces in the slice views: lines to drag there, and the 3D view clipped to them.
  QAction* clipPlanes = s.clipPlanes = s.volumeMenu->addAction(tr("Clipping Planes"));
  clipPlanes->setObjectName("clippingPlanesAction");
  clipPlanes->setCheckable(true);
  connect(s.volumeMenu, &QMenu::aboutToShow, this, [this, clipPlanes] {
    TControl3D* clip = tControl3DCollection ? tControl3DCollection->GetControl(_CLIPPING_PLANES) : nullptr;
    clipPlanes->setChecked(clip && clip->IsEnabled());
  });
  connect(clipPlanes, &QAction::triggered, this, [this](bool on) {
    if (!tControl3DCollection) return;
    tControl3DCollection->EnableClippingPlanes(on);
    RedrawAllViews();
  });
  s.cutOutside = s.volumeMenu->addAction(tr("Cut Outside Box"));
  s.trim = s.volumeMenu->addAction(tr("Trim to Box"));
  connect(s.median, &QAction::triggered, this, [this] { ApplyMedianFilter(kMedianKernel); });
  connect(s.sharpen, &QAction::triggered, this, [this] { ApplySharpenFilter(kSharpenAmount); });
  connect(s.cutOutside, &QAction::triggered, this, [this] { CutVolumeOutsideCropBox(); });
  connect(s.trim, &QAction::triggered, this, [this] { TrimVolumeToCropBox(); });
  s.volumeMenu->addSeparator();
  // The voxel tools: the filter dialog with its preview and the two tool boxes.
  connect(s.volumeMenu->addAction(tr("Filter Image")), &QAction::triggered, this,
          [this] { RunFilterImageDialog(*this); });
  connect(s.volumeMenu->addAction(tr("Bone/Tissue Removal")), &QAction::triggered, this,
          &TfrmMainForm::ShowBoneRemoval);
  connect(s.volumeMenu->addAction(tr("Path Tracker")), &QAction::triggered, this, &TfrmMainForm::ShowPathTracker);
  s.volumeMenu->addSeparator();
  connect(s.volumeMenu->addAction(tr("Generate Surface")), &QAction::triggered, this, [this] {
    GenerateSurface(SurfacePreset::Bone, ReadSettingInt("Generate_Surface", "Quality", 1));
  });
  // The threshold surface panel: a threshold chosen against the tinted slices, then generated.
  QAction* thresholdPanel = s.volumeMenu->addAction(tr("Threshold Surface"));
  thresholdPanel->setObjectName("thresholdSurfaceAction");
  thresholdPanel->setCheckable(true);
  connect(s.volumeMenu, &QMenu::aboutToShow, this,
          [this, thresholdPanel] { thresholdPanel->setChecked(IsThresholdSurfacePanelShown()); });
  connect(thresholdPanel, &QAction::triggered, this, [this](bool on) {
    if (on && !rawData_) {
      ShowInformationMessage(tr("No volume is loaded."), this);
      return;
    }
    ShowThresholdSurfacePanel(on);
  });
  s.volumeMenu->addSeparator();
  AddVolumeOptionsEntries(s.volumeMenu);
  BuildViewControlEntries(s.volumeMenu);

  s.panoramaMenu = menuBar()->addMenu(tr("Panorama"));
  s.panoramaMenu->setObjectName("panoramaMenu");
  s.shapeIndicatorAction = s.panoramaMenu->addAction(tr("Shape Indicator"));
  s.shapeIndicatorAction->setCheckable(true);
  connect(s.shapeIndicatorAction, &QAction::toggled, this, [this](bool on) {
    if (!volumeMenu_->syncingIndicator) EnableCPShapeIndicator(on ? 1 : 0);
  });
  s.panoramaMenu->addSeparator();
  s.exportCoordinates = s.panoramaMenu->addAction(tr("Export Curve Coordinates..."));
  s.exportCrossSections = s.panoramaMenu->addAction(tr("Export Cross Sections..."));
  connect(s.exportCoordinates, &QAction::triggered, this, [this] {
    if (!tItem3DCollection || !tItem3DCollection->GetCurrentCPR()) {
      ShowInformationMessage(tr("Draw a panoramic curve first."), this);
      return;
    }
    const QString path = QFileDialog::getSaveFileName(this, tr("Export Curve Coordinates"),
                                                      FileDialogStartFolder(projectsFolder), tr("Text files (*.txt)"));
    if (!path.isEmpty()) ExportPanoramicCurveCoordinates(path);
  });
  connect(s.exportCrossSections, &QAction::triggered, this, [this] {
    if (!tItem3DCollection || !tItem3DCollection->GetCurrentCPR()) {
      ShowInformationMessage(tr("Draw a panoramic curve first."), this);
      return;
    }
    const QString path = QFileDialog::getSaveFileName(this, tr("Export Cross Sections"),
                                                      FileDialogStartFolder(projectsFolder), tr("Report data (*.xml)"));
    if (!path.isEmpty()) ExportCrossSectionReport(path, kCrossSectionStepMm);
  });

  s.measureMenu = menuBar()->addMenu(tr("Measure 3D"));
  s.measureMenu->setObjectName("measure3DMenu");
  auto* modes = new QActionGroup(s.measureMenu);
  modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  s.measure3D = s.measureMenu->addAction(tr("3D Measurement"));
  s.angle3D = s.measureMenu->addAction(tr("3D Angle"));
  for (QAction* action : {s.measure3D, s.angle3D}) {
    action->setCheckable(true);
    modes->addAction(action);
    connect(action, &QAction::toggled, this, [this](bool on) { Start3DMeasurement(on); });
  }
  s.measureMenu->addSeparator();
  s.clear3D = s.measureMenu->addAction(tr("Clear 3D Measurement"));
  connect(s.clear3D, &QAction::triggered, this, [this] { Clear3DMeasurement(); });
}

QAction* TfrmMainForm::GetVolumeMenuAction(const QString& text) const {
  if (!volumeMenu_) return nullptr;
  const VolumeMenuState& s = *volumeMenu_;
  for (QAction* action :
       {s.median, s.sharpen, s.clipPlanes, s.cutOutside, s.trim, s.shapeIndicatorAction, s.exportCoordinates,
        s.exportCrossSections, s.measure3D, s.angle3D, s.clear3D})
    if (action && action->text() == text) return action;
  // The entries the view controls add to the Volume menu.
  if (s.volumeMenu)
    for (QAction* action : s.volumeMenu->actions())
      if (action->text() == text) return action;
  return nullptr;
}

// ---- voxel edits --------------------------------------------------------------------------------

bool TfrmMainForm::ApplyMedianFilter(int kernelSize) {
  return RunVolumeEdit(*this, rawData_.get(), tr("Median Filter"), 0,
                       [kernelSize](TRawData& volume) { return volume.MedianFilter(kernelSize); });
}

bool TfrmMainForm::ApplySharpenFilter(double amount) {
  return RunVolumeEdit(*this, rawData_.get(), tr("Sharpen Filter"), 0,
                       [amount](TRawData& volume) { return volume.SharpenFilter(amount); });
}

bool TfrmMainForm::CutVolumeOutsideCropBox() {
  TRenderWindow* view = GetRenderWindow();
  if (!CropBoxReadyForEdit(*this, rawData_.get(), view)) return false;
  double min[3], max[3];
  view->GetClippingBox(min, max);
  const double box[6] = {min[0], max[0], min[1], max[1], min[2], max[2]};
  return RunVolumeEdit(*this, rawData_.get(), tr("Sculpting"), 0,
                       [&box](TRawData& volume) { return volume.CutOutsideBox(box); });
}

bool TfrmMainForm::TrimVolumeToCropBox() {
  TRenderWindow* view = GetRenderWindow();
  if (!CropBoxReadyForEdit(*this, rawData_.get(), view)) return false;
  // Trimming moves the implants along, but not the other planned objects.
  bool objectsPlanned = false;
  for (int i = 0; tItem3DCollection && i < tItem3DCollection->GetCount() && !objectsPlanned; ++i) {
    TObject3D* item = tItem3DCollection->GetItem(i);
    if (!item || item->IsDeleted()) continue;
    objectsPlanned = std::find(std::begin(kKindsMovedByTrim), std::end(kKindsMovedByTrim),
                               item->GetType()) != std::end(kKindsMovedByTrim);
  }
  if (objectsPlanned &&
      ShowConfirmDialog(
          nullptr, tr("Warning"),
          tr("Trimming will distort the position of all implants/objects. Continue anyway?"),
          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return false;
  }

  // The voxels the closed box shows are kept: the same voxels the box cut keeps.
  double min[3], max[3];
  view->GetClippingBox(min, max);
  const int* dims = rawData_->GetDims();
  const double* spacing = rawData_->GetSpacing();
  const double minSpacing = rawData_->GetMinSpacing();
  int lower[3], upper[3];
  for (int a = 0; a < 3; ++a) {
    IndexRange(min[a], max[a], spacing[a] / minSpacing, dims[a], lower[a], upper[a]);
    if (upper[a] <= lower[a]) {
      ShowInformationMessage(tr("The crop box holds no voxels of the volume."), this);
      return false;
    }
  }
  return RunVolumeEdit(
      *this, rawData_.get(), tr("Trim Volume"), 1,
      [&lower, &upper](TRawData& volume) { return volume.TrimToBox(lower, upper) == 1; });
}

void TfrmMainForm::RefreshEditedVolume(int geometryChanged) {
  if (!rawData_) return;
  if (geometryChanged) {
    // The measured points lay in the old volume's coordinates.
    Clear3DMeasurement();
    RefreshVolumeViews(0);
    if (presenter3D_) presenter3D_->ResetCamera();
  } else {
    ShowMiddleSlice();
    if (presenter3D_) {
      presenter3D_->RecreateVolumeMapper(false);
      presenter3D_->RenderProgressive();
    }
    for (TWidget2D* view : SliceViews()) {
      view->GetPresenter()->UpdateProvider();
      view->Draw(0);
    }
  }
  if (TWidget2D* panoramic = panoramicPane_ ? panoramicPane_->GetWidget2DAt(0) : nullptr) {
    if (panoramic->GetProvider() && panoramic->GetProvider()->GetWidth() > 0) {
      panoramic->GetPresenter()->UpdateProvider();
      panoramic->Draw(0);
    }
  }
  RefreshVisibleWindows();
}

// ---- panoramic shape indicator -----------------------------------------------------------------

void TfrmMainForm::EnableCPShapeIndicator(int flag) {
  VolumeMenuState* s = volumeMenu_.get();
  if (!s || !tItem2DCollection) return;
  // The indicator takes the axial window's view as its own and centres itself in it.
  TCPRShapeIndicator* indicator = TCPRShapeIndicator::Switch(tItem2DCollection.get(), flag != 0);
  s->shapeIndicator = indicator;
  if (indicator) {
    // Deleted with its item (the 2D collection, the curve's deletion): the button goes up.
    connect(indicator, &QObject::destroyed, this, [this] {
      if (!volumeMenu_ || volumeMenu_->shapeIndicator) return;
      volumeMenu_->syncingIndicator = true;
      volumeMenu_->shapeIndicatorAction->setChecked(false);
      volumeMenu_->syncingIndicator = false;
    });
  }
  s->syncingIndicator = true;
  s->shapeIndicatorAction->setChecked(indicator != nullptr);
  s->syncingIndicator = false;
  RefreshVisibleWindows();
}

TCPRShapeIndicator* TfrmMainForm::GetCPRShapeIndicator() const {
  TCPRShapeIndicator* indicator = volumeMenu_ ? volumeMenu_->shapeIndicator.data() : nullptr;
  // An indicator deleted by the user is kept hidden for undo: it is not shown any more.
  return indicator && !indicator->IsDeleted() ? indicator : nullptr;
}

void TfrmMainForm::HidePanoramicShapeIndicator() { EnableCPShapeIndicator(0); }

// ---- curve exports -----------------------------------------------------------------------------

bool TfrmMainForm::ExportPanoramicCurveCoordinates(const QString& path) {
  TCPRCurve* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPR() : nullptr;
  if (!curve) {
    ShowInformationMessage(tr("Draw a panoramic curve first."), this);
    return false;
  }
  // The curve reports a file it cannot write.
  return curve->ExportCPRCoordinates(path);
}

bool TfrmMainForm::ExportCrossSectionReport(const QString& path, double stepMm) {
  TCPRCurve* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPR() : nullptr;
  if (!curve || !rawData_) {
    ShowInformationMessage(tr("Draw a panoramic curve first."), this);
    return false;
  }
  if (!(stepMm > 0) || !std::isfinite(stepMm)) stepMm = kCrossSectionStepMm;
  const BusyCursor wait;
  CXml store;
  store.SetIntData(QString(kReportImages) + "IMAGE_COUNT", 0);
  store.SetIntData(QString(kReportObjects) + "OBJECTS_COUNT", 0);
  curve->SavePanoramicImage(&store, kReportImages, kReportObjects);

  // The curve is sampled once per model unit.
  const double count = curve->GetSampleCount();
  const double step = std::max(rawData_->MmToModel(stepMm), 1e-3);
  const int positions = count > 0 ? static_cast<int>(std::ceil(count / step)) : 0;
  QProgressDialog progress(tr("Exporting the cross sections..."), QString(), 0,
                           std::max(positions, 1), this);
  auto* bar = new QProgressBar(&progress);
  bar->setRange(0, std::max(positions, 1));
  bar->setValue(0);
  progress.setBar(bar);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  curve->ExportCrossSectionImages(&store, kReportImages, kReportObjects, 0.0, count, step, nullptr,
                                  bar, 1);
  progress.reset();

  if (store.SaveToFile(path) != 1) {
    ShowErrorMessage(tr("The cross sections could not be written to the file \"%1\".")
                         .arg(QDir::toNativeSeparators(path)));
    return false;
  }
  return true;
}

bool TfrmMainForm::SaveReportImage(TPresenter2D* presenter, CXml* store,
                                   const QString& imagesPrefix, const QString& objectsPrefix) {
  if (!presenter || !store) return false;
  presenter->SaveImage(store, imagesPrefix);
  int count = 0;
  store->GetIntData(imagesPrefix + "IMAGE_COUNT", count);
  if (count < 1) return false;
  const int image = count - 1;
  // Without an objects prefix the picture goes alone (the CPR export's coronal and sagittal
  // slices): objects would land at the top of the store.
  if (!tItem3DCollection || objectsPrefix.isEmpty()) return true;
  // The panorama carries the curve it was resampled along; the implants and nerves drawn on the
  // picture follow only when the export asks for its objects ("Export 3D Objects").
  if (presenter->GetImageType() == CPR) {
    if (TCPRCurve* curve = tItem3DCollection->GetCurrentCPR())
      curve->SaveReportRecord(store, objectsPrefix, image);
  }
  tItem3DCollection->SaveReportObjects(store, objectsPrefix, presenter, image);
  return true;
}
