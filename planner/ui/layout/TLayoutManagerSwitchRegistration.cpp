// TLayoutManager: the views of the registration layout: a second 3D view with the scan to be
// matched beside the main 3D view, which shows the volume as the reference.
#include "TLayoutManager.h"

#include "TfrmMainForm.h"
#include "TLayoutType.h"

#include "TImageType.h"
#include "TImplantVTK.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TWidget3D.h"

#include <stdexcept>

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
}

void TLayoutManager::SwitchDeleter::operator()(TImplantVTK* mesh) const { delete mesh; }
