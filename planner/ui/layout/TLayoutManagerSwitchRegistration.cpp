// TLayoutManager: the views of the registration layout: a second 3D view with the scan to be
// matched beside the main 3D view, which shows the volume as the reference.
#include "TLayoutManager.h"

#include "TfrmMainForm.h"
#include "TLayoutType.h"

#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TSelectMatchingDialog.h"
#include "Ui_matchingWizardFrm.h"
#include "TImplantVTK.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TWidget3D.h"

#include <stdexcept>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>

namespace {

// Where the registration view waits while it is taken down.
constexpr int kParkedLeft = 13000;
constexpr int kParkedSize = 300;

}  // namespace

void TLayoutManager::StartRegistrationViews() {
  if (currentScanFile.isEmpty()) return;
  EndRegistrationViews();
  matchingView = GetPresenterWindow(IMAGE_3D, true);

  auto* view = new TPresenterWindow3D(parentWidget);
  view->InitPane(STL_SURFACE, frmmainform->RawData());
  view->setGeometry(0, 0, 100, 100);
  view->show();
  view->raise();
  registrationView = view;
  TPresenter3D* presenter = view->GetPresenter3D();
  if (presenter) presenter->Azimuth(180.0);

  // The scan keeps the coordinates of its file: the matching moves it from there.
  std::unique_ptr<TImplantVTK, SwitchDeleter> mesh(new TImplantVTK(presenter ? presenter->GetRenderer() : nullptr));
  QString error;
  if (!mesh->LoadSTL(currentScanFile, &error, true)) {
    mesh.reset();
    EndRegistrationViews();
    throw std::runtime_error("Invalid STL file!");
  }
  registrationMesh = std::move(mesh);
  // An object matched again keeps its place: it is the active one and no choice is asked.
  keepPositionMark = currentScan != nullptr;
  if (currentScan) {
    currentScan->SetEnabled(1);
    currentScan->SetSelected(1);
  }
  UpdateRegistrationButtons();
  if (presenter) presenter->Render();
  if (auto* reference = dynamic_cast<TPresenterWindow3D*>(matchingView)) {
    if (TPresenter3D* main = reference->GetPresenter3D()) main->Render();
  }
}

void TLayoutManager::EndRegistrationViews() {
  registrationMesh.reset();
  if (auto* view = dynamic_cast<TPresenterWindow3D*>(registrationView)) {
    view->setGeometry(kParkedLeft, kParkedLeft, kParkedSize, kParkedSize);
    if (TPresenter3D* presenter = view->GetPresenter3D()) {
      presenter->HideMarkers();
      presenter->Render();
    }
    delete view;
  }
  matchingView = nullptr;
  registrationView = nullptr;
  keepPositionMark = false;
}

void TLayoutManager::SwitchDeleter::operator()(TImplantVTK* mesh) const { delete mesh; }

namespace {

bool IsIdentity(vtkMatrix4x4* matrix) {
  if (!matrix) return true;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (matrix->GetElement(r, c) != (r == c ? 1.0 : 0.0)) return false;
  return true;
}

int CountScanObjects(TItem3DCollection* items) {
  int count = 0;
  for (int i = 0; items && i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (!item || item->IsDeleted()) continue;
    const int type = item->GetType();
    if (type == _MODEL || type == _PROSTHESIS || type == _MESH_OBJECT) ++count;
  }
  return count;
}

}  // namespace

void TLayoutManager::UpdateRegistrationButtons() {
  Ui_matchingWizardFrm* form = frmmainform ? frmmainform->matchingForm : nullptr;
  if (!form) return;
  // Best fit waits for the point pairs; points are picked only for a scan matched anew; the last
  // matching needs a scan it was made on.
  if (form->bestFitBtn) form->bestFitBtn->setEnabled(false);
  for (QWidget* button : {form->btnRegisterPoints, form->btnDeleteMarkerLeft, form->btnDeleteMarkerRight})
    if (button) button->setEnabled(!keepPositionMark);
  if (form->btnUseLastMatching)
    form->btnUseLastMatching->setEnabled(CountScanObjects(frmmainform->GetItem3DCollection()) >= 1);
}

int TLayoutManager::OfferMatchingChoice() {
  // Only a single scan waiting for its matching gets the question.
  if (pendingScanFiles.size() != 1) return -1;
  const bool moved = !IsIdentity(userMatrix);
  const bool severalScans = CountScanObjects(frmmainform ? frmmainform->GetItem3DCollection() : nullptr) >= 2;
  if (!moved && !severalScans) return -1;
  const int choice = TSelectMatchingDialog::Choose(moved, severalScans);
  switch (choice) {
    case TSelectMatchingDialog::kUseLastMatching:
      if (registrationMesh && userMatrix) {
        if (vtkActor* actor = registrationMesh->GetActor()) actor->SetUserMatrix(userMatrix);
      }
      WizardNext();
      break;
    case TSelectMatchingDialog::kSelectObject:
      if (Ui_matchingWizardFrm* form = frmmainform ? frmmainform->matchingForm : nullptr) {
        if (form->btnSelectObjectForTransformation) {
          form->btnSelectObjectForTransformation->setEnabled(true);
          form->btnSelectObjectForTransformation->setChecked(true);
        }
      }
      break;
    case TSelectMatchingDialog::kUseOriginalPosition:
      // The scan was loaded at its file's coordinates; keeping them means no matching at all.
      keepPositionMark = true;
      break;
    case TSelectMatchingDialog::kClosed:
      WizardBack();
      break;
    default:  // rematch: the step starts from scratch
      break;
  }
  return choice;
}
