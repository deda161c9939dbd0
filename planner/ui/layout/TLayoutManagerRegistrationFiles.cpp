// TLayoutManager: the registration's several scan files (stepping between them, the apply
// actions that leave a scan where a matrix puts it and move on), matching an existing object
// again, the hand-over to an outside best fit, and the marker-ball search in the volume.

#include "TLayoutManager.h"

#include "BusyCursor.h"
#include "MarkerBallSearch.h"
#include "MessageSink.h"
#include "PlanScans.h"
#include "TCPRCurve.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TWidget3D.h"
#include "TfrmMainForm.h"
#include "Ui_matchingWizardFrm.h"

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>

#include <QColor>
#include <QFileInfo>
#include <QObject>

#include <algorithm>

namespace {

// Null until the main form exists, and also while it has no matching form, so callers test the
// result before touching a button.
Ui_matchingWizardFrm* Page() { return frmmainform ? frmmainform->matchingForm : nullptr; }

int CountScans() { return vl::scans::CountScans(frmmainform ? frmmainform->GetItem3DCollection() : nullptr); }

// Marker balls: the box limits of a ball of about 2 mm, in millimetres; the iso-value above the
// surface threshold at which only metal and the densest enamel remain.
constexpr double kBallMinMm = 1.15;
constexpr double kBallMaxMm = 3.5;
constexpr double kMetalAboveThreshold = 2500.0;

}  // namespace

// Steps through the list as a ring. With count 3, forward from 2 gives 0 and back from 0 gives 2.
// An index outside the list, such as the -1 of a file that is not in it, lands on the last entry
// in either direction, and an empty list gives -1.
int TLayoutManager::StepScanFileIndex(int index, int count, bool forward) {
  if (count <= 0) return -1;
  if (index < 0 || index >= count) return count - 1;
  if (forward) return (index + 1) % count;
  return index == 0 ? count - 1 : index - 1;
}

// Any value other than 1 counts as the upper jaw, including the 0 that ExportRegistrationResult
// passes when there is no panoramic curve.
QString TLayoutManager::RegistrationExportSuffix(int jaw) {
  // Jaw 1 is the mandible: the lower scan.
  return jaw == 1 ? QStringLiteral("_Down") : QStringLiteral("_Up");
}

// Leaves the current scan file for its neighbour in pendingScanFiles. A file whose scan was
// imported is finished and drops off the list; one that was merely looked at stays and comes round
// again.
void TLayoutManager::StepScanFile(bool forward) {
  const bool imported = currentScan != nullptr;
  // The registration is stored first, while currentScan still points at the scan being left.
  if (imported) StoreCurrentRegistration();
  for (TPresenterWindow* window : {matchingView, registrationView}) {
    if (TWidget3D* view = RegistrationWidget(window)) {
      view->ClearMarkers();
      if (TPresenter3D* presenter = view->GetPresenter()) presenter->ShowMarker(nullptr, QString(), QColor(Qt::yellow), 6.0);
    }
  }
  if (TWidget3D* view = RegistrationWidget(matchingView))
    if (TPresenter3D* presenter = view->GetPresenter()) presenter->Render();
  HideCurrentScan(true);

  const int n = pendingScanFiles.size();
  // The neighbour is looked up while the finished file is still listed, because its position is
  // the starting point. With A, B, C and B imported, a step back finds d = 1 and c = 0, shows A
  // and then removes B, leaving A and C.
  const int d = pendingScanFiles.indexOf(currentScanFile);
  const int c = StepScanFileIndex(d, n, forward);
  if (c >= 0) {
    currentScanFile = pendingScanFiles.at(c);
    StartRegistrationViews();
  }
  if (imported) {
    currentScan = nullptr;
    // The current file is remembered by name, not by index, so removing an entry does not change
    // which file is current.
    if (d >= 0 && d < n) pendingScanFiles.removeAt(d);
  }
  Ui_matchingWizardFrm* page = Page();
  if (!page) return;
  // Counted after the removal, so the stepping buttons go grey as soon as a single file is left.
  const bool several = pendingScanFiles.size() > 1;
  if (page->btnNextObject) page->btnNextObject->setEnabled(several);
  if (page->btnPreviousObject) page->btnPreviousObject->setEnabled(several);
  if (page->btnSelectObjectForTransformation) {
    page->btnSelectObjectForTransformation->setChecked(false);
    page->btnSelectObjectForTransformation->setEnabled(CountScans() >= 2);
  }
  const bool anyScan = CountScans() >= 1;
  if (page->btnUseLastMatching) page->btnUseLastMatching->setEnabled(anyScan);
  if (page->btnUseLastMatchingAll) page->btnUseLastMatchingAll->setEnabled(anyScan);
  if (page->btnUseOriginalPosition) page->btnUseOriginalPosition->setEnabled(true);
  Draw();
}

// The current file is still on the list here, so a size of 1 means nothing else waits and the
// wizard goes on to its next step.
void TLayoutManager::MoveOnFromScan() {
  if (pendingScanFiles.size() > 1) {
    StepScanFile(false);
  } else {
    WizardNext();
  }
}

// Imports the scan and moves it by userMatrix, the matrix of the last matching. Without that
// matrix the scan stays where the import put it. A failed import changes no step, so the user
// remains on the same file.
void TLayoutManager::UseLastMatching() {
  if (!ImportCurrentScan()) return;
  if (TImplant* scan = CurrentScanImplant(); scan && userMatrix) scan->ApplyMatrix(userMatrix);
  UpdateScanRegistration();
  MoveOnFromScan();
  Draw();
}

void TLayoutManager::UseLastMatchingAll() {
  // The count is taken once because each imported scan shortens the list. With three files a live
  // size would stop the loop after two. The layout test ends it early when WizardNext has already
  // left the registration.
  const int k = pendingScanFiles.size();
  for (int i = 0; i < k && currentLayoutType == _WIZARD_STL_REGISTRATION; ++i) UseLastMatching();
}

void TLayoutManager::UseOriginalPosition() {
  if (!ImportCurrentScan()) return;
  UpdateScanRegistration();
  MoveOnFromScan();
  Draw();
}

void TLayoutManager::UseTransformationFrom(TImplant* source) {
  // Only a null source falls back to userMatrix; a source that has no registration matrix leaves
  // the scan at its imported position.
  vtkMatrix4x4* matrix = source ? source->GetRegistrationMatrix() : userMatrix.Get();
  if (!ImportCurrentScan()) return;
  if (TImplant* scan = CurrentScanImplant(); scan && matrix) scan->ApplyMatrix(matrix);
  UpdateScanRegistration();
  MoveOnFromScan();
  Draw();
}

// Registers an object that is already in the plan. It becomes currentScan at once, and its file is
// the only one pending, so MoveOnFromScan leads straight to the next wizard step.
void TLayoutManager::MatchObject(TImplant* object) {
  if (!object || !frmmainform) return;
  currentScanFile = object->GetSTLFileName();
  pendingScanFiles = QStringList{currentScanFile};
  currentScan = object;
  object->GetOrigin(matchedObjectOrigin);
  if (TImplantVTK* mesh = object->GetImplantMesh()) {
    // The first three numbers are one axis and the next three the other. scanPlacement holds the
    // origin at 0 to 2 and the same two axes at 3 to 5 and 6 to 8.
    mesh->GetAxis(matchedObjectAxes, matchedObjectAxes + 3);
    object->GetOrigin(scanPlacement);
    mesh->GetAxis(scanPlacement + 3, scanPlacement + 6);
  }
  matchingExistingObject = 1;
  // Comes last, since the switch runs inside this call and SetLayoutType turns away from the
  // registration when currentScanFile is empty.
  StartSideWizard(_WIZARD_STL_REGISTRATION);
}

int TLayoutManager::DetectMarkerBalls(std::vector<std::array<double, 3>>& out, double threshold) {
  out.clear();
  TRawData* volume = frmmainform ? frmmainform->RawData() : nullptr;
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  if (!image) return 0;
  // Capped at the brightest value in the volume, as a higher iso-value would have no surface. With
  // a maximum of 3000 and a threshold of 1000, 3000 is used instead of 3500.
  const double iso = std::min(image->GetScalarRange()[1], threshold + kMetalAboveThreshold);
  // The size limits are in millimetres and are converted to the volume's model units for the
  // search.
  out = vl::registration::FindMarkerBalls(image, iso, volume->MmToModel(kBallMinMm), volume->MmToModel(kBallMaxMm));
  return static_cast<int>(out.size());
}

// Works in two rounds: a call that finds no answer file writes the scan, tells the user both paths
// and returns false; a later call that finds the answer imports it.
bool TLayoutManager::ExportRegistrationResult() {
  TImplant* scan = CurrentScanImplant();
  if (!frmmainform || !scan || !scan->GetImplantMesh()) return false;
  // The project is written first because the name of the scan file is built from the path of that
  // save.
  if (!frmmainform->WriteProjectFiles(QStringLiteral("_reg_x"))) return false;
  const QString project = frmmainform->LastSavedProject();
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const TCPRCurve* curve = items ? items->GetCurrentCPR() : nullptr;
  const int jaw = curve ? curve->GetJaw() : 0;
  GlobalLog(QStringLiteral("cprCurve:%1").arg(jaw));
  // With project P and jaw 1 the scan goes to P_Down.stl and the answer is expected at
  // P_Down.stl_out.stl.
  const QString file = project + RegistrationExportSuffix(jaw) + QStringLiteral(".stl");
  TImplantVTK* mesh = scan->GetImplantMesh();
  if (!items || !items->ExportToTempFile(mesh, mesh->GetActor(), nullptr, file, QStringLiteral("stl"))) return false;

  // The outside fit writes its answer beside the scan; only an answer that is there is read.
  const QString answer = file + QStringLiteral("_out.stl");
  if (!QFileInfo::exists(answer)) {
    vl::ShowOkMessage(vl::MessageKind::Information, QObject::tr("Information"),
                      QObject::tr("The scan was written to %1. The fitted result is read from %2 once it exists.")
                          .arg(file, answer));
    return false;
  }
  const BusyCursor busy;
  TImplant* result = frmmainform->ImportObjectFile(QStringLiteral("XResult"), _PROSTHESIS, _MESH_OBJECT, answer, 1);
  // The common import names every prosthesis "Prosthesis"; the fitted answer keeps its own name
  // beside the prosthesis scan it was fitted to.
  if (result) result->SetName(QStringLiteral("XResult"));
  frmmainform->OnChangeItemCount(0);
  Draw();
  return result != nullptr;
}
