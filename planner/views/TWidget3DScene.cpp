// The 3D view's scene operations: object selection, the implant handles and distances, the
// registration markers, the scout display, overlays, screenshots and the leader line.  The
// planning objects are reached only through the view services the main window answers.
#include "TWidget3D.h"

#include "MessageSink.h"
#include "PlannerGlobals.h"
#include "TPresenter3D.h"
#include "TSimpleLogger.h"
#include "TViewServices.h"

#include <vtkActor2D.h>
#include <vtkCoordinate.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkLeaderActor2D.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkProperty2D.h>
#include <vtkRenderLargeImage.h>
#include <vtkRenderer.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QColor kMarkerColour(Qt::green);
constexpr double kMarkerRadius = 3.0;

}  // namespace

// ---- picked object and selection -----------------------------------------------------------------

TObject3D* TWidget3D::GetPickedObject() const { return pickedGuard ? pickedObject : nullptr; }

TObject3D* TWidget3D::GetSelectedImplant() const {
  return selectedGuard ? selectedImplant : nullptr;
}

void TWidget3D::SetPickedObject(TObject3D* object) {
  pickedObject = object;
  pickedGuard = ViewServices().ObjectGuard(object);
  if (!pickedGuard) pickedObject = nullptr;
}

void TWidget3D::SelectObjectIn3D(TObject3D* object, int add) {
  GlobalLog("SelectObjectIn3D 1");
  TViewServices& services = ViewServices();
  SetPickedObject(object);
  if (pickedObject && services.IsSelectableIn3D(pickedObject)) {
    selectedImplant = pickedObject;
    selectedGuard = pickedGuard;
    services.SelectSceneObject(pickedObject, add);
    if (tPresenter3D) tPresenter3D->RenderInteractive();
    services.RedrawAllViews();
    StartHighResTimer();
  }
  if (pickedObject && services.IsEnabledImplant(pickedObject)) {
    // The implant's value label of the 3D view: its handles with the angle.
    ShowImplantHandles(pickedObject);
  } else {
    grabbedHandle = 0;
    handlesShown = false;
    if (tPresenter3D) tPresenter3D->HideMarkers();
  }
  GlobalLog("SelectObjectIn3D 3");
}

void TWidget3D::ShowImplantHandles(TObject3D* implant) {
  double first[3] = {0, 0, 0}, second[3] = {0, 0, 0};
  QString label;
  QColor colour(Qt::white);
  const int answer = ViewServices().GetImplantHandles(implant, first, second, label, colour);
  if (answer == 0) return;
  SetPickedObject(implant);
  selectedImplant = pickedObject;
  selectedGuard = pickedGuard;
  if (answer == 1 || !tPresenter3D) {
    selectedImplant = nullptr;
    selectedGuard = nullptr;
    grabbedHandle = 0;
    handlesShown = false;
    if (tPresenter3D) tPresenter3D->HideMarkers();
    return;
  }
  for (int i = 0; i < 3; ++i) {
    handlePoints[0][i] = first[i];
    handlePoints[1][i] = second[i];
  }
  handleLabel = label;
  handleLabelColour = colour;
  handlesShown = true;
  tPresenter3D->ShowMarkerPair(first, second, label, colour);
}

bool TWidget3D::GetImplantHandles(double first[3], double second[3]) const {
  // Whoever hid the presenter's markers (a tool mode, a selection elsewhere) hid the handles.
  if (!handlesShown || !GetSelectedImplant() || !tPresenter3D || !tPresenter3D->HasMarkerPair()) {
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    first[i] = handlePoints[0][i];
    second[i] = handlePoints[1][i];
  }
  return true;
}

void TWidget3D::ClearImplantSelection() {
  selectedImplant = nullptr;
  selectedGuard = nullptr;
  grabbedHandle = 0;
  handlesShown = false;
  if (tPresenter3D) tPresenter3D->HideMarkers();
}

// ---- implant distances ---------------------------------------------------------------------------

void TWidget3D::ClearImplantDistances() {
  for (auto& distance : implantDistances) distance.reset();
}

void TWidget3D::ShowImplantDistances(TObject3D* object) {
  ClearImplantDistances();
  TViewServices& services = ViewServices();
  double lines[4][6] = {};
  const int made = services.GetImplantDistanceLines(object, lines);
  if (made > 0 && tPresenter3D) {
    for (int i = 0; i < 4; ++i) {
      if (!(made & (1 << i))) continue;
      for (int c = 0; c < 6; ++c) distanceLines[i][c] = lines[i][c];
      implantDistances[size_t(i)] =
          services.CreateViewDistance(tPresenter3D.get(), lines[i], lines[i] + 3);
    }
  }
  services.RefreshPickList();
  if (tPresenter3D) tPresenter3D->RenderHighQuality();
}

bool TWidget3D::GetImplantDistance(int index, double first[3], double second[3]) const {
  if (index < 0 || index >= int(implantDistances.size()) || !implantDistances[size_t(index)]) {
    return false;
  }
  for (int c = 0; c < 3; ++c) {
    first[c] = distanceLines[index][c];
    second[c] = distanceLines[index][c + 3];
  }
  // A dragged handle moved its end away from the line it was made from.
  const TViewServices::ViewDistance& distance = *implantDistances[size_t(index)];
  distance.GetHandlePoint(0, first);
  distance.GetHandlePoint(1, second);
  return true;
}

// ---- scout display -------------------------------------------------------------------------------

void TWidget3D::SetScoutMode(int mode) {
  TViewServices& services = ViewServices();
  if (tPresenter3D) {
    // A planner started without volume display has no slices to show in the scene.
    if (VolumeMode != kVolumeModeNoVolume) services.ApplyScoutMode(tPresenter3D.get(), mode);
    if (mode != 0) {
      // A one-pixel resize makes the OpenGL surface rebuild itself with the new planes.
      const QRect shape = geometry();
      setGeometry(shape.adjusted(0, 0, -1, 0));
      tPresenter3D->RenderInteractive();
      setGeometry(shape);
      tPresenter3D->RenderHighQuality();
    }
  }
  services.SetScoutButtons(mode);
}

// ---- registration markers ------------------------------------------------------------------------

bool TWidget3D::AddMarker(const double point[3], const QString& text) {
  // Markers deleted for undo stay in the list (a redo brings them back) but do not count: the
  // limit is the one the user sees, as the registration's press checks it.
  if (!tPresenter3D || MarkerCount() >= kMaxMarkers) return false;
  std::unique_ptr<TViewMarker> marker = ViewServices().CreateRegistrationMarker(
      tPresenter3D.get(), point, text, kMarkerColour, kMarkerRadius);
  if (!marker) return false;
  marker->SetVisible(1);
  markers.push_back(std::move(marker));
  tPresenter3D->RequestRender(1);
  return true;
}

void TWidget3D::ClearMarkers() {
  for (auto& marker : markers) marker->SetVisible(0);
  markers.clear();
  if (tPresenter3D) tPresenter3D->Render();
}

void TWidget3D::RemoveLastMarker() {
  if (markers.empty()) return;
  markers.back()->SetVisible(0);
  if (tPresenter3D) tPresenter3D->Render();
  markers.pop_back();
  if (tPresenter3D) {
    tPresenter3D->RequestRender(1);
    tPresenter3D->RenderProgressive();
  }
}

int TWidget3D::MarkerCount() const {
  TViewServices& services = ViewServices();
  int count = 0;
  for (const auto& marker : markers) count += services.IsViewMarkerDeleted(marker.get()) ? 0 : 1;
  return count;
}

TViewMarker* TWidget3D::GetMarker(int n) const {
  if (n < 0) return nullptr;
  TViewServices& services = ViewServices();
  for (const auto& marker : markers) {
    if (services.IsViewMarkerDeleted(marker.get())) continue;
    if (n-- == 0) return marker.get();
  }
  return nullptr;
}

void TWidget3D::SetMarkerRadius(double radius) {
  for (auto& marker : markers) marker->SetRadius(radius);
  if (tPresenter3D) tPresenter3D->Render();
}

void TWidget3D::UpdateOverlays() {
  // The labels of the registration markers sit at screen positions: they follow the camera.
  for (auto& marker : markers) {
    if (marker && marker->GetVisible()) marker->Refresh();
  }
  for (auto& distance : implantDistances) {
    if (distance) distance->Update();
  }
  if (tPresenter3D) tPresenter3D->RequestRender(1);
}

// ---- screenshot ----------------------------------------------------------------------------------

bool TWidget3D::SaveScreenshot(const QString& path) {
  auto fail = [&path]() {
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Screenshot"),
                      tr("The screenshot could not be written to %1.").arg(path));
    return false;
  };
  if (!tPresenter3D || path.isEmpty() || !tPresenter3D->GetRenderer()) return fail();
  vtkRenderWindow* window = GetRenderWindow();
  if (!window) return fail();
  // The picture goes to a file of its own first: a failed write leaves an older picture of that
  // name as it was.  VTK only logs a file it cannot create, so the file itself is checked.
  const QFileInfo target(path);
  if (!target.absoluteDir().exists()) return fail();
  const QString partial = path + ".writing";
  QFile::remove(partial);

  vtkNew<vtkRenderLargeImage> capture;
  capture->SetInput(tPresenter3D->GetRenderer());
  capture->SetMagnification(kScreenshotMagnification);
  vtkNew<vtkPNGWriter> writer;
  writer->SetInputConnection(capture->GetOutputPort());
  const QByteArray name = QFile::encodeName(partial);
  writer->SetFileName(name.constData());
  writer->Write();
  // The large capture left the renderer's tiles behind: the view draws its own frame again.
  tPresenter3D->Render();
  const bool written = writer->GetErrorCode() == 0 && QFileInfo(partial).size() > 0;
  if (!written || (QFileInfo::exists(path) && !QFile::remove(path)) ||
      !QFile::rename(partial, path)) {
    QFile::remove(partial);
    return fail();
  }
  return true;
}

// ---- leader line ---------------------------------------------------------------------------------

void TWidget3D::ShowLeaderLine(const double from[2], const double to[2]) {
  if (!tPresenter3D || !tPresenter3D->GetRenderer()) return;
  if (!leaderLine) {
    leaderLine = vtkSmartPointer<vtkLeaderActor2D>::New();
    leaderLine->GetPositionCoordinate()->SetCoordinateSystemToNormalizedViewport();
    leaderLine->GetPosition2Coordinate()->SetCoordinateSystemToNormalizedViewport();
    leaderLine->SetArrowPlacementToPoint2();
    leaderLine->GetProperty()->SetColor(1.0, 1.0, 0.0);
    tPresenter3D->GetRenderer()->AddActor2D(leaderLine);
  }
  leaderLine->GetPositionCoordinate()->SetValue(from[0], from[1]);
  leaderLine->GetPosition2Coordinate()->SetValue(to[0], to[1]);
  tPresenter3D->RequestRender(1);
}

void TWidget3D::RemoveLeaderLine() {
  if (!leaderLine) return;
  if (tPresenter3D && tPresenter3D->GetRenderer()) {
    tPresenter3D->GetRenderer()->RemoveActor2D(leaderLine);
    tPresenter3D->RequestRender(1);
  }
  leaderLine = nullptr;
}

bool TWidget3D::HasLeaderLine() const { return leaderLine != nullptr; }

// ---- surface objects -----------------------------------------------------------------------------

void TWidget3D::AddSurfaceObject(TPolyObjectVTK* object) {
  if (object) surfaceObjects.push_back(object);
}
