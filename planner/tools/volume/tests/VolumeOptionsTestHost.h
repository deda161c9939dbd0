#pragma once
// The main window's side of the 3D options panel in the tests: one presenter over a small bone
// ball as the main render window, the layout type, template saves through the presenter, and
// the reload the render window asks for when its transfer function changes.

#include "../../../views/tests/RenderWindowTestVolume.h"
#include "TPresenter3D.h"
#include "TViewServices.h"
#include "TVolumeOptionsHost.h"
#include "TVolumeOptionsToolBox.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vtkRenderWindow.h>

#include <memory>
#include <vector>

namespace vltest {

inline TTransferPoint TfPoint(int intensity, double alpha, double red, double green, double blue) {
  TTransferPoint p;
  p.intensity = intensity;
  p.alpha = alpha;
  p.red = red;
  p.green = green;
  p.blue = blue;
  return p;
}

// Transparent below 200, opaque white from 1200.
inline std::vector<TTransferPoint> BoneRamp() {
  return {TfPoint(-1024, 0, 0, 0, 0), TfPoint(200, 0.0625, 1, 0, 0), TfPoint(1200, 1, 1, 1, 1),
          TfPoint(3071, 1, 1, 1, 1)};
}

class VolumeOptionsTestHost : public TVolumeOptionsHost, public TViewServices {
 public:
  VolumeOptionsTestHost() {
    App();
    volume = RenderWindowVolume::Ball(8, 2.0);
    presenter = std::make_unique<TPresenter3D>(volume->Get());
    presenter->InitVolume();
    presenter->SetTransferFunction(BoneRamp());
    SetViewServices(this);
    SetVolumeOptionsHost(this);
    bar = std::make_unique<QWidget>();
  }
  ~VolumeOptionsTestHost() override {
    if (panel) {
      QWidget* frame = panel->GetFrame();
      delete panel.data();
      delete frame;
    }
    bar.reset();
    SetVolumeOptionsHost(nullptr);
    SetViewServices(nullptr);
    presenter.reset();
  }

  // TViewServices
  TRenderWindow* GetRenderWindow() override { return presenter.get(); }
  // The rate each frame starts at: the interactive rate while dragging, the still rate otherwise.
  void OnRenderStart(TRenderWindow* window) override {
    if (vtkRenderWindow* target = window->GetVTKRenderWindow()) frameRates.push_back(target->GetDesiredUpdateRate());
  }
  void RefreshVolumeOptions() override {
    ++reloads;
    if (panel) panel->UpdateFromRenderWindow();
  }

  // TVolumeOptionsHost
  TRenderWindow* GetMainRenderWindow() override { return presenter.get(); }
  int GetLayoutType() override { return layoutType; }
  QString GetCurrentTemplateFile() override { return presenter->GetTemplatePath(); }
  QString GetTemplateFolder() override { return templateFolder; }
  QString GetPanoramicTemplateFile() override { return templateFolder + "/CPR/Bones.3dv"; }
  int SaveVolumeTemplate(const QString& path) override {
    saved << path;
    return presenter->SaveVolumeTemplate(path);
  }
  void RefreshVolumeTemplates() override { ++templateRefreshes; }
  void PlaceCompactControls(QWidget* windowEditor, QWidget* shadingButtons) override {
    windowEditor->setParent(bar.get());
    shadingButtons->setParent(bar.get());
    placed = 2;
  }
  void VolumeOptionsClosed(TVolumeOptionsToolBox* closed) override {
    if (panel == closed) panel = nullptr;
  }

  TVolumeOptionsToolBox* MakePanel() {
    panel = new TVolumeOptionsToolBox(nullptr);
    return panel;
  }

  std::unique_ptr<RenderWindowVolume> volume;
  std::unique_ptr<TPresenter3D> presenter;
  std::unique_ptr<QWidget> bar;
  QPointer<TVolumeOptionsToolBox> panel;
  int layoutType = 0;
  QString templateFolder = DataFolder() + "3D_Templates";
  QStringList saved;
  int reloads = 0;
  int templateRefreshes = 0;
  int placed = 0;
  std::vector<double> frameRates;
};

}  // namespace vltest
