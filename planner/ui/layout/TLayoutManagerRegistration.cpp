// TLayoutManager: fitting the scan of the registration layout onto the volume: the fresh import
// every fit starts from, the point-pair fit, the closest-point refinement and what the scan keeps
// of its registration.

#include "TLayoutManager.h"

#include "BusyCursor.h"
#include "MessageSink.h"
#include "RegistrationFrame.h"
#include "ScanRegistration.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TViewMarker.h"
#include "TWidget3D.h"
#include "TfrmMainForm.h"
#include "Ui_matchingWizardFrm.h"
#include "xMarker.h"

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <QFileInfo>
#include <QMessageBox>
#include <QObject>

#include <algorithm>

namespace {

// Where the matching reference shows a point of the scan's fresh import: the reference's mesh
// holds file / h and the import stands at (file - o) / h, so the step T(o / h) comes before the
// reference's placement (which stands the reference on the import).
void ReferenceFromScanImport(vtkActor* reference, const TRawData* volume, vtkMatrix4x4* out) {
  out->Identity();
  if (volume) registrationframe::PatientOriginStep(*volume, out);
  if (reference) vtkMatrix4x4::Multiply4x4(reference->GetMatrix(), out, out);
}

Ui_matchingWizardFrm* Page() { return frmmainform ? frmmainform->matchingForm : nullptr; }

void SetEnabled(QWidget* widget, bool on) {
  if (widget) widget->setEnabled(on);
}

vtkMatrix4x4* ActorMatrix(TImplant* object) {
  TImplantVTK* mesh = object ? object->GetImplantMesh() : nullptr;
  vtkActor* actor = mesh ? mesh->GetActor() : nullptr;
  return actor ? actor->GetMatrix() : nullptr;
}

void MoveCoordinateSystemTo(TImplant* scan) {
  if (!frmmainform || !scan) return;
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  TCoordinateSystem* system = controls ? controls->GetCoordinateSystem(nullptr) : nullptr;
  if (!system) return;
  double origin[3];
  scan->GetOrigin(origin);
  system->SetPosition(origin, nullptr);
  system->RefreshReceivers();
}

}  // namespace

TImplant* TLayoutManager::CurrentScanImplant() const { return dynamic_cast<TImplant*>(currentScan); }

TWidget3D* TLayoutManager::RegistrationWidget(TPresenterWindow* window) const {
  auto* pane = dynamic_cast<TPresenterWindow3D*>(window);
  return pane ? pane->GetView3D() : nullptr;
}

std::vector<std::array<double, 3>> TLayoutManager::RegistrationPointsOf(TPresenterWindow* window) const {
  std::vector<std::array<double, 3>> points;
  TWidget3D* view = RegistrationWidget(window);
  if (!view || !frmmainform) return points;
  for (int i = 0; i < view->MarkerCount(); ++i) {
    const xMarker* marker = frmmainform->RegistrationMarkerOf(view->GetMarker(i));
    if (!marker) continue;
    std::array<double, 3> p{};
    marker->GetPosition(p.data());
    points.push_back(p);
  }
  return points;
}

void TLayoutManager::UpdateScanRegistration() {
  TImplant* scan = CurrentScanImplant();
  vtkMatrix4x4* placement = ActorMatrix(scan);
  if (!placement || !actorMatrix) return;
  // Against the placement of the import, not the last registration: a second fit (best fit
  // after fit points) keeps the first.
  vtkNew<vtkMatrix4x4> registration;
  vtkMatrix4x4::Multiply4x4(placement, actorMatrix, registration);
  scan->SetRegistrationMatrices(registration, actorMatrix);
}

bool TLayoutManager::ImportCurrentScan() {
  if (!frmmainform || currentScanFile.isEmpty()) return false;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  if (!items) return false;
  if (!QFileInfo(currentScanFile).isFile()) {
    // Gone since it was chosen: nothing to ask a name for.
    vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Warning"), QObject::tr("Invalid STL file!"));
    return false;
  }
  QString name;
  int type = _MESH_OBJECT;
  if (TImplant* earlier = CurrentScanImplant()) {
    name = earlier->GetName();
    type = earlier->GetType();
    currentScan = nullptr;
    items->DeleteItemWithForce(earlier, 1);
  } else {
    name = ScanNameFromFile(currentScanFile, type);
  }
  // The common import names and colours the scan by its kind and starts its registration
  // matrices at the file's placement.
  TImplant* scan = frmmainform->ImportObjectFile(name, type, _MESH_OBJECT, currentScanFile, 1);
  if (!scan) {
    vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Warning"), QObject::tr("Invalid STL file!"));
    return false;
  }
  currentScan = scan;
  TImplantVTK* mesh = scan->GetImplantMesh();
  // The object's origin, the point its SetPosition places.
  scan->GetOrigin(scanPlacement);
  mesh->GetAxis(scanPlacement + 3, scanPlacement + 6);
  if (!actorMatrix) actorMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  vtkMatrix4x4::Invert(ActorMatrix(scan), actorMatrix);
  scan->SetEnabled(1);
  scan->SetSelected(1);
  frmmainform->UpdatePickList();
  return true;
}

bool TLayoutManager::FitPointsRegistration() {
  Ui_matchingWizardFrm* page = Page();
  const std::vector<std::array<double, 3>> target = RegistrationPointsOf(registrationView);
  const std::vector<std::array<double, 3>> source = RegistrationPointsOf(matchingView);
  const size_t n = std::min(target.size(), source.size());
  if (n < 1) {
    if (page) {
      SetEnabled(page->bestFitBtn, false);
      SetEnabled(page->btnSpecialRegister, false);
    }
    return false;
  }
  // One or two pairs, or pairs on one line, leave the turn about them open: the scan would take
  // an arbitrary turn.  Nothing is imported, moved or enabled then.
  if (!vl::registration::PairsFixRigidFit(source, target)) {
    vl::ShowOkMessage(vl::MessageKind::Information, QObject::tr("Information"),
                      QObject::tr("Fit Points needs at least three pairs of corresponding points, not all on one "
                                  "line: please add points in both views."));
    return false;
  }
  if (!ImportCurrentScan()) return false;
  TImplant* scan = CurrentScanImplant();
  // The pairs give where the reference's points belong.  The scan's fresh import stands at its
  // file's place; the reference shows that place through ReferenceFromScanImport: the scan takes
  // the fit after that step.
  vtkSmartPointer<vtkMatrix4x4> fit = vl::registration::RigidLandmarkMatrix(source, target);
  vtkNew<vtkMatrix4x4> move;
  if (registrationMesh && registrationMesh->GetActor()) {
    ReferenceFromScanImport(registrationMesh->GetActor(), frmmainform ? frmmainform->RawData() : nullptr, move);
    vtkMatrix4x4::Multiply4x4(fit, move, move);
  } else {
    move->DeepCopy(fit);
  }
  scan->SetVisible(1);
  scan->SetSelected(1);
  scan->SetPosition(scanPlacement);
  scan->GetImplantMesh()->AlignAxis(scanPlacement + 3, scanPlacement + 6);
  scan->ApplyMatrix(move);
  UpdateScanRegistration();
  if (TRenderWindow* view = GetRenderWindow(true)) {
    view->ResetCamera();
    view->RequestRender(1);
  }
  MoveCoordinateSystemTo(scan);
  Draw();
  if (page) {
    SetEnabled(page->bestFitBtn, true);
    SetEnabled(page->btnSpecialRegister, true);
  }
  return true;
}

bool TLayoutManager::BestFitRegistration() {
  const std::vector<std::array<double, 3>> source = RegistrationPointsOf(matchingView);
  const size_t n = std::min(source.size(), RegistrationPointsOf(registrationView).size());
  TRawData* volume = frmmainform ? frmmainform->RawData() : nullptr;
  TImplant* scan = CurrentScanImplant();
  if (n == 0 || !scan) {
    vl::ShowOkMessage(vl::MessageKind::Information, QObject::tr("Information"),
                      QObject::tr("Fit Points registration has to be done before using Best Fit."));
    return false;
  }
  if (!volume || !volume->GetImageData()) return false;
  const double halfSize = volume->MmToModel(registrationPointDiameterMm);
  if (!(halfSize > 0.0)) return false;
  const BusyCursor busy;
  GlobalLog(QStringLiteral("BestFitRegistration BEGIN"));

  // The target: the volume's surface where the 3D view shows bone, inside its clipping box.
  TRenderWindow* view = GetRenderWindow(true);
  int width = 0, level = 0;
  if (view) view->GetTransferWindow(&width, &level);
  const double iso = static_cast<double>(level - width / 2);
  double boxMin[3] = {0, 0, 0}, boxMax[3] = {0, 0, 0};
  const bool boxed = view != nullptr;
  if (view) view->GetClippingBox(boxMin, boxMax);
  vtkSmartPointer<vtkPolyData> target = vl::registration::VolumeIsoSurface(
      volume->GetImageData(), iso, boxed ? boxMin : nullptr, boxed ? boxMax : nullptr);

  // The source: the placed scan's cells around the reference's points, carried to where the
  // scan now is: by its move since the import (which stood where the file puts it) after undoing
  // the step from the import to the reference.
  vtkMatrix4x4* placement = ActorMatrix(scan);
  vtkNew<vtkMatrix4x4> sinceImport;
  vtkMatrix4x4::Multiply4x4(placement, actorMatrix, sinceImport);
  vtkNew<vtkMatrix4x4> toScan;
  if (registrationMesh && registrationMesh->GetActor()) {
    vtkNew<vtkMatrix4x4> inverse;
    ReferenceFromScanImport(registrationMesh->GetActor(), volume, inverse);
    inverse->Invert();
    vtkMatrix4x4::Multiply4x4(sinceImport, inverse, toScan);
  } else {
    toScan->DeepCopy(sinceImport);
  }
  std::vector<vl::registration::Point3> centres;
  for (size_t i = 0; i < n; ++i) {
    double in[4] = {source[i][0], source[i][1], source[i][2], 1.0};
    double out[4];
    toScan->MultiplyPoint(in, out);
    centres.push_back({out[0], out[1], out[2]});
  }
  vtkSmartPointer<vtkPolyData> patches =
      vl::registration::CutScanPatches(scan->GetImplantMesh()->GetPolyData(), placement, centres, halfSize);
  vtkSmartPointer<vtkMatrix4x4> fit = vl::registration::BestFitMatrix(patches, target);
  if (!fit) {
    GlobalLog(QStringLiteral("BestFitRegistration END: no surface to fit (patches %1 points, volume surface %2 "
                             "points at %3, box %4 %5 %6 - %7 %8 %9)")
                  .arg(patches->GetNumberOfPoints())
                  .arg(target->GetNumberOfPoints())
                  .arg(iso)
                  .arg(boxMin[0]).arg(boxMin[1]).arg(boxMin[2]).arg(boxMax[0]).arg(boxMax[1]).arg(boxMax[2]));
    return false;
  }
  const int step = frmmainform->StartUndoOperation(scan, QStringLiteral("Best Fit"), 0);
  scan->ApplyMatrix(fit);
  UpdateScanRegistration();
  frmmainform->EndUndoOperation(step, 0);
  MoveCoordinateSystemTo(scan);
  Draw();
  GlobalLog(QStringLiteral("BestFitRegistration END"));
  return true;
}

void TLayoutManager::StoreCurrentRegistration() {
  TImplant* scan = CurrentScanImplant();
  vtkMatrix4x4* placement = ActorMatrix(scan);
  if (!placement) return;
  if (!userMatrix) userMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  if (!actorMatrix) {
    actorMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
    vtkMatrix4x4::Invert(placement, actorMatrix);
  }
  vtkMatrix4x4::Multiply4x4(placement, actorMatrix, userMatrix);
  scan->SetRegistrationMatrices(userMatrix, actorMatrix);
  if (registrationMesh) {
    if (vtkPolyData* mesh = registrationMesh->GetPolyData()) {
      // In the coordinates of the file (millimetres): the mesh holds model units.
      const TRawData* volume = frmmainform ? frmmainform->RawData() : nullptr;
      const double unit = volume ? volume->GetMinSpacing() : 1.0;
      double bounds[6];
      mesh->GetBounds(bounds);
      for (int i = 0; i < 3; ++i) stlOffset[i] = unit * (bounds[2 * i] + bounds[2 * i + 1]) / 2.0;
    }
  }
}

void TLayoutManager::HideCurrentScan(bool redraw) {
  if (TImplant* scan = CurrentScanImplant(); scan && scan->IsVisible()) {
    scan->SetEnabled(0);
    scan->SetVisible(0);
  }
  if (!redraw) return;
  if (frmmainform) frmmainform->RequestRenderWindowRender();
  Draw();
}

void TLayoutManager::RemoveLastRegistrationPoint(bool inMatchingView) {
  TPresenterWindow* window = inMatchingView ? matchingView : registrationView;
  if (TWidget3D* view = RegistrationWidget(window)) {
    view->RemoveLastMarker();
    if (TPresenter3D* presenter = view->GetPresenter()) {
      presenter->RequestRender(1);
      if (inMatchingView) {
        presenter->RenderInteractive();
      } else {
        presenter->RenderProgressive();
      }
    }
  }
  if (Ui_matchingWizardFrm* page = Page()) SetEnabled(page->bestFitBtn, false);
}

void TLayoutManager::MapScanPointToModel(const double point[3], double out[3]) const {
  TRawData* volume = frmmainform ? frmmainform->RawData() : nullptr;
  const double unit = volume ? volume->GetMinSpacing() : 1.0;
  double p[4] = {(point[0] - stlOffset[0]) / unit, (point[1] - stlOffset[1]) / unit, (point[2] - stlOffset[2]) / unit,
                 1.0};
  vtkNew<vtkMatrix4x4> map;
  if (userMatrix && actorMatrix) {
    vtkNew<vtkMatrix4x4> placement;
    vtkMatrix4x4::Invert(actorMatrix, placement);
    vtkMatrix4x4::Multiply4x4(userMatrix, placement, map);
  } else if (userMatrix) {
    map->DeepCopy(userMatrix);
  }
  double mapped[4];
  map->MultiplyPoint(p, mapped);
  for (int i = 0; i < 3; ++i) out[i] = mapped[i];
}

void TLayoutManager::FinishRegistration(bool keep) {
  TImplant* scan = CurrentScanImplant();
  if (scan && keep) {
    StoreCurrentRegistration();
  } else if (scan && matchingExistingObject) {
    scan->SetPosition(matchedObjectOrigin);
    if (TImplantVTK* mesh = scan->GetImplantMesh()) mesh->AlignAxis(matchedObjectAxes, matchedObjectAxes + 3);
  } else if (scan) {
    if (savedUserMatrix && userMatrix) userMatrix->DeepCopy(savedUserMatrix);
    if (TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr) {
      currentScan = nullptr;
      items->DeleteItemWithForce(scan, 1);
      scan = nullptr;
    }
  }
  if (scan) {
    scan->SetVisible(1);
    scan->SetEnabled(0);
  }
  currentScan = nullptr;
  matchingExistingObject = 0;
  if (TWidget3D* view = RegistrationWidget(registrationView)) view->ClearMarkers();
}

bool TLayoutManager::ConfirmLeavingUnmatchedScan() const {
  if (CurrentScanImplant() || currentScanFile.isEmpty()) return true;
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Question;
  request.title = QObject::tr("Matching");
  request.text = QObject::tr(
      "The scan has not been matched yet: fit points, use the last matching or the original position first. "
      "Leave the matching without the scan?");
  request.buttons = QMessageBox::Yes | QMessageBox::No;
  request.defaultButton = QMessageBox::No;
  return vl::ShowMessage(request) == QMessageBox::Yes;
}
