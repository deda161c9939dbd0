// The main window's "generate surface" command: the render window turns the volume into an STL
// file at a threshold, and the file becomes a surface object of the plan.  Also the import of a
// surface file with the marker file of a batch run.

#include "TfrmMainForm.h"

#include "TLayoutManager.h"

#include "BusyCursor.h"

#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "MessageBoxes.h"
#include "PlannerModuleTable.h"
#include "SurfaceMarkerFile.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"

#include <QApplication>
#include <QCursor>
#include <QFile>

#include <exception>
#include <new>
#include <stdexcept>

namespace {

// Skin against air lies about half-way between air (-1000) and soft tissue (0); the gingiva
// surface sits a little deeper into the soft tissue's edge.
constexpr double kFaceThreshold = -500.0;
constexpr double kGingivaThreshold = -300.0;
constexpr int kDefaultBoneValue = 1000;
const char* const kSettingsGroup = "Generate_Surface";

// The pipeline's own out-of-memory reports (and the allocator's) get the memory warning; any
// other failure says what went wrong.
bool IsMemoryFailure(const std::exception& error) {
  const QString text = error.what();
  return dynamic_cast<const std::bad_alloc*>(&error) != nullptr || text == "Memory error" ||
         text == "Out of Memory - Surface Generation";
}

}  // namespace

double TfrmMainForm::SurfacePresetThreshold(SurfacePreset preset) const {
  switch (preset) {
    case SurfacePreset::Face:
      return kFaceThreshold;
    case SurfacePreset::Gingiva:
      return kGingivaThreshold;
    case SurfacePreset::Bone:
      break;
  }
  return rawData_ ? rawData_->GetBoneHU() : kDefaultBoneValue;
}

void TfrmMainForm::SurfaceReduction(int quality, int reduction[3]) {
  reduction[0] = reduction[1] = quality == 3 ? 1 : 2;
  reduction[2] = quality == 3 || quality == 2 ? 1 : 2;
}

void TfrmMainForm::SetSurfaceMarkerPointsStandIn(const std::vector<std::array<double, 3>>& points) {
  surfaceMarkerPoints_ = points;
}

TImplant* TfrmMainForm::GetGeneratedSurfaceObject() const {
  auto* object = qobject_cast<TImplant*>(generatedSurface_.data());
  return object && !object->IsDeleted() ? object : nullptr;
}

TImplant* TfrmMainForm::GenerateSurface(SurfacePreset preset, int quality) {
  const char* name = preset == SurfacePreset::Bone   ? "Bone"
                     : preset == SurfacePreset::Face ? "Face"
                                                     : "Gingiva";
  return GenerateSurface(SurfacePresetThreshold(preset), quality, tr(name));
}

TImplant* TfrmMainForm::GenerateSurface(double threshold, int quality, const QString& name) {
  int reduction[3];
  SurfaceReduction(quality, reduction);
  return GenerateSurfaceSampled(threshold, reduction, quality == 3 || quality == 2 ? quality : 1, name);
}

TImplant* TfrmMainForm::GenerateSurfaceSampled(double threshold, const int reduction[3], int storedQuality,
                                               const QString& name) {
  TRenderWindow* view = GetRenderWindow();
  if (!rawData_ || !view) {
    ShowInformationMessage(tr("No volume is loaded."), this);
    return nullptr;
  }
  const bool batch = (startFlags & kPlannerFlagCreateStl) != 0;
  if (batch && tLayoutManager) {
    // A reference frame's marker balls go beside the surface; a handful of finds is noise.
    std::vector<std::array<double, 3>> balls;
    if (tLayoutManager->DetectMarkerBalls(balls, threshold) > 6) surfaceMarkerPoints_ = balls;
  }
  view->SetSurfaceBatchMode(batch, batch ? surfaceOutputPath : QString(), surfaceMarkerPoints_);

  TImplant* object = nullptr;
  {
    const BusyCursor busy;
    QString path;
    try {
      path = view->GenerateSurface(threshold, reduction);
    } catch (const std::exception& error) {
      if (IsMemoryFailure(error)) {
        CatchException(tr("Not enough memory! Please save your work because program may become unstable."));
      } else {
        CatchException(tr("The surface could not be generated."), &error);
      }
      return nullptr;
    } catch (...) {
      CatchException(tr("The surface could not be generated."));
      return nullptr;
    }
    WriteSettingInt(kSettingsGroup, "Intensity", static_cast<int>(threshold));
    WriteSettingInt(kSettingsGroup, "Quality", storedQuality);

    if (view->GetLastSurfaceTriangleCount() == 0) {
      if (!batch) QFile::remove(path);
      ShowInformationMessage(tr("No surface was found at the threshold %1: no voxel of the volume "
                                "reaches it.").arg(threshold),
                             this);
      return nullptr;
    }
    // The file of a batch run is for another instance; this one does not plan with it.
    if (batch) return nullptr;

    object = ImportObjectFile("Surface_Generation", _MESH_OBJECT, _MESH_OBJECT, path, 1);
    if (!object) return nullptr;
    object->SetColor(surfaceColour_);
    // Created by this step: not there before it, there after it.
    EndUndoOperation(StartUndoOperation(object, "Generate Surface", 1), 0);
    object->SetName(name);
    object->SetEnabled(0);
    generatedSurface_ = object;
    if (tLayoutManager && tLayoutManager->GetLayoutType() == _WIZARD_GENERATE_SURFACE)
      surfacesMadeInStep_.append(object);
  }
  RequestRenderWindowRender();
  RefreshVisibleWindows();
  return object;
}

TImplant* TfrmMainForm::ImportSurfaceFile(const QString& path, const QString& name, bool readMarkers) {
  TItem3DCollection* collection = GetItem3DCollection();
  if (!collection) return nullptr;
  const BusyCursor busy;
  GlobalLog("ImportSurfaceFile " + path);
  TImplant* object = collection->CreateImplant(1, false);
  if (!object) {
    ShowInformationMessage(tr("No more objects can be added to the plan."), this);
    return nullptr;
  }
  object->SetName(name);
  const bool taken = object->SetSTLFileName(path) == 1;
  // An OFF file is loaded from its converted copy.
  const QString meshFile = object->GetSTLFileName();
  // Without vectors the surface keeps the placement its file gives it.
  if (taken) object->SetImplantOrientation(nullptr, nullptr, nullptr, -1.0);
  TImplantVTK* mesh = object->GetImplantMesh();
  if (!taken || !mesh || mesh->IsGeneric() || mesh->GetFileName() != meshFile) {
    // The loader reported why; the stand-in cylinder is no surface.
    collection->DeleteItemWithForce(object, 1);
    return nullptr;
  }
  object->SetType(_MESH_OBJECT);
  object->SetSubType(_MESH_OBJECT);
  object->SetEnabled(1);
  object->UpdateDirections();

  importedSurfaceThreshold_ = 0.0;
  importedSurfaceMarkers_.clear();
  if (readMarkers && QFile::exists(SurfaceMarkerFilePath())) {
    QString error;
    if (const auto markers = ReadSurfaceMarkerFile(SurfaceMarkerFilePath(), &error)) {
      importedSurfaceThreshold_ = markers->threshold;
      importedSurfaceMarkers_ = markers->points;
    } else {
      GlobalLog("ImportSurfaceFile: marker file ignored: " + error);
    }
    QFile::remove(SurfaceMarkerFilePath());
  }
  OnChangeItemCount(0);
  RequestRenderWindowRender();
  return object;
}
