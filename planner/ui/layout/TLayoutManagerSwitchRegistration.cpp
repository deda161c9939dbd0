// TLayoutManager: the views of the registration layout: a second 3D view with the scan to be
// matched beside the main 3D view, which shows the volume as the reference.
#include "TLayoutManager.h"

#include "TfrmMainForm.h"
#include "TLayoutType.h"

#include "PlanScans.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TSelectMatchingDialog.h"
#include "Ui_matchingWizardFrm.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TRawData.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TWidget3D.h"

#include <stdexcept>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkWorldPointPicker.h>

namespace {

// Where the registration view waits while it is taken down.
constexpr int kParkedLeft = 13000;
constexpr int kParkedSize = 300;

}  // namespace

void TLayoutManager::StartRegistrationViews() {
  if (currentScanFile.isEmpty()) return;
  EndRegistrationViews();
  registrationView = GetPresenterWindow(IMAGE_3D, true);

  auto* view = new TPresenterWindow3D(parentWidget);
  view->InitPane(STL_SURFACE, frmmainform->RawData());
  view->setGeometry(0, 0, 100, 100);
  view->show();
  view->raise();
  matchingView = view;
  TPresenter3D* presenter = view->GetPresenter3D();
  if (presenter) presenter->Azimuth(180.0);
  // Clicks on the reference add the points paired with those clicked on the volume.
  if (TWidget3D* widget = view->GetView3D()) {
    widget->hooks.press = [this, widget](const TWidget3DPress& press) {
      if (press.buttons != Qt::LeftButton || !press.picked || !frmmainform) return false;
      return frmmainform->AddRegistrationMarker(widget, press.point.data(), MatchingMarkerRadius());
    };
  }

  if (!LoadRegistrationReference(currentScanFile)) {
    EndRegistrationViews();
    throw std::runtime_error("Invalid STL file!");
  }
  // An object matched again keeps its place: it is the active one and no choice is asked.
  keepPositionMark = currentScan != nullptr;
  matchingExistingObject = currentScan != nullptr ? 1 : 0;
  if (currentScan) {
    currentScan->SetEnabled(1);
    currentScan->SetSelected(1);
  }
  UpdateRegistrationButtons();
  if (presenter) presenter->Render();
  if (auto* volumeView = dynamic_cast<TPresenterWindow3D*>(registrationView)) {
    if (TPresenter3D* main = volumeView->GetPresenter3D()) main->Render();
  }
}

double TLayoutManager::MatchingMarkerRadius() const {
  const TRawData* volume = frmmainform ? frmmainform->RawData() : nullptr;
  return volume ? volume->MmToModel(registrationPointDiameterMm) : registrationPointDiameterMm;
}

bool TLayoutManager::LoadRegistrationReference(const QString& file) {
  if (Ui_matchingWizardFrm* form = frmmainform ? frmmainform->matchingForm : nullptr)
    if (form->bestFitBtn) form->bestFitBtn->setEnabled(false);
  auto* view = dynamic_cast<TPresenterWindow3D*>(matchingView);
  TPresenter3D* presenter = view ? view->GetPresenter3D() : nullptr;
  vtkWorldPointPicker* picker = presenter ? presenter->GetWorldPointPicker() : nullptr;
  if (picker && registrationMesh && registrationMesh->GetActor()) picker->DeletePickList(registrationMesh->GetActor());
  registrationMesh.reset();
  // The scan keeps the coordinates of its file: the matching moves it from there.
  std::unique_ptr<TImplantVTK, SwitchDeleter> mesh(new TImplantVTK(presenter ? presenter->GetRenderer() : nullptr));
  QString error;
  if (!mesh->LoadSTL(file, &error, true)) return false;
  // The mesh holds file / h; standing by -o / h puts each file point where the scan import puts
  // it, (file - o) / h, so that the points picked on it fit the scan.
  if (TRawData* volume = frmmainform ? frmmainform->RawData() : nullptr) {
    const double zero[3] = {0, 0, 0};
    double shift[3];
    volume->WorldToModel(zero, shift);
    mesh->SetPosition(shift);
  }
  registrationMesh = std::move(mesh);
  // Clicks pick only what is listed: the reference takes the point markers.
  if (picker && registrationMesh->GetActor()) picker->AddPickList(registrationMesh->GetActor());
  if (presenter) {
    presenter->ResetCamera();
    presenter->RenderInteractive();
  }
  return true;
}

void TLayoutManager::EndRegistrationViews() {
  registrationMesh.reset();
  if (auto* view = dynamic_cast<TPresenterWindow3D*>(matchingView)) {
    view->setGeometry(kParkedLeft, kParkedLeft, kParkedSize, kParkedSize);
    if (TPresenter3D* presenter = view->GetPresenter3D()) {
      presenter->HideMarkers();
      presenter->Render();
    }
    delete view;
  }
  if (TWidget3D* volumeView = RegistrationWidget(registrationView)) volumeView->ClearMarkers();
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

}  // namespace

void TLayoutManager::UpdateRegistrationButtons() {
  Ui_matchingWizardFrm* form = frmmainform ? frmmainform->matchingForm : nullptr;
  if (!form) return;
  // Best fit waits for the point pairs; points are picked only for a scan matched anew; the last
  // matching needs a scan it was made on; stepping needs a second file.
  if (form->bestFitBtn) form->bestFitBtn->setEnabled(false);
  for (QWidget* button : {form->btnRegisterPoints, form->btnDeleteMarkerLeft, form->btnDeleteMarkerRight})
    if (button) button->setEnabled(!keepPositionMark);
  if (form->btnRematch) form->btnRematch->setEnabled(keepPositionMark);
  const bool several = pendingScanFiles.size() > 1;
  if (form->btnNextObject) form->btnNextObject->setEnabled(several);
  if (form->btnPreviousObject) form->btnPreviousObject->setEnabled(several);
  const bool anyScan = vl::scans::CountScans(frmmainform->GetItem3DCollection()) >= 1;
  if (form->btnUseLastMatching) form->btnUseLastMatching->setEnabled(anyScan);
  if (form->btnUseLastMatchingAll) form->btnUseLastMatchingAll->setEnabled(anyScan);
  if (form->btnUseOriginalPosition) form->btnUseOriginalPosition->setEnabled(true);
}

int TLayoutManager::OfferMatchingChoice() {
  // Only a single scan waiting for its matching gets the question.
  if (pendingScanFiles.size() != 1) return -1;
  const bool moved = !IsIdentity(userMatrix);
  const bool severalScans = vl::scans::CountScans(frmmainform ? frmmainform->GetItem3DCollection() : nullptr) >= 2;
  if (!moved && !severalScans) return -1;
  const int choice = TSelectMatchingDialog::Choose(moved, severalScans);
  switch (choice) {
    case TSelectMatchingDialog::kUseLastMatching:
      // A fresh instance of the scan takes the last matching; a file that is no mesh stays put.
      if (ImportCurrentScan()) {
        if (auto* scan = dynamic_cast<TImplant*>(currentScan); scan && userMatrix) scan->ApplyMatrix(userMatrix);
        UpdateScanRegistration();
        WizardNext();
      }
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
      UseOriginalPosition();
      break;
    case TSelectMatchingDialog::kClosed:
      WizardBack();
      break;
    default:  // rematch: the step starts from scratch
      break;
  }
  return choice;
}
