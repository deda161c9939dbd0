// What an implant's selection does to the 3D view: a tooth's box tool is asked for, but never
// from inside a render; and in the guide view of an implant layout the selected implant's sleeve
// shows its dimensioned cut (the annotation) when the measurements box is ticked, the plain
// sleeve shape when it is not.  The picture is written to the test's output folder.

#include "../ImplantTestSupport.h"
#include "PlannerGlobals.h"
#include "TPresenter3D.h"
#include "TRenderWindow.h"
#include "TWidget3D.h"
#include "x3DEngine.h"
#include "xvtkOutputWindow.h"

#include <QDir>
#include <QTest>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkPointData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWindowToImageFilter.h>

namespace {

using implanttest::ImplantTest;
using implanttest::Vec;

// The cut face of the annotation is (0.5, 0.3, 0.3): reddish grey.
int CutFacePixels(vtkImageData* image) {
  auto* rgb = vtkUnsignedCharArray::SafeDownCast(image->GetPointData()->GetScalars());
  const int components = rgb->GetNumberOfComponents();
  int count = 0;
  for (vtkIdType i = 0; i < rgb->GetNumberOfTuples(); ++i) {
    const int r = rgb->GetValue(i * components), g = rgb->GetValue(i * components + 1),
              b = rgb->GetValue(i * components + 2);
    if (r > 60 && r > g + 25 && r > b + 25 && std::abs(g - b) < 20) ++count;
  }
  return count;
}

}  // namespace

TEST_F(ImplantTest, ATeethBoxToolIsNeverAskedForFromInsideARender) {
  vtkNew<vtkRenderWindow> window;
  window->SetOffScreenRendering(1);
  window->SetSize(120, 120);
  vtkNew<vtkRenderWindowInteractor> interactor;
  interactor->SetRenderWindow(window);
  TRenderWindow view;
  view.SetVTKRenderWindow(window);
  services.renderWindow = &view;

  TImplant tooth;
  tooth.SetType(_TOOTH);
  tooth.SetImplantType(1);
  tooth.SetRenderer(view.GetRenderer());
  const Vec origin = {0, 0, 0}, axis = {0, 0, 1}, up = {1, 0, 0};
  tooth.SetImplantOrientation(origin.data(), axis.data(), up.data(), 20);
  ASSERT_NE(tooth.GetBoxWidget(), nullptr);

  tooth.SetSelected(1);
  EXPECT_EQ(services.toolModes, std::vector<int>{1});
  tooth.SetSelected(0);

  // Selected by something that runs while the view renders.
  bool selectedInRender = false, busyThen = false;
  vtkNew<vtkCallbackCommand> duringRender;
  struct During {
    TImplant* tooth;
    TRenderWindow* view;
    bool* selected;
    bool* busy;
  } during{&tooth, &view, &selectedInRender, &busyThen};
  duringRender->SetClientData(&during);
  duringRender->SetCallback([](vtkObject*, unsigned long, void* data, void*) {
    auto* d = static_cast<During*>(data);
    *d->busy = d->view->IsBusy();
    d->tooth->SetSelected(1);
    *d->selected = true;
  });
  view.GetRenderer()->AddObserver(vtkCommand::StartEvent, duringRender);
  view.Render(true);
  view.GetRenderer()->RemoveObserver(duringRender);
  ASSERT_TRUE(selectedInRender);
  EXPECT_TRUE(busyThen);
  EXPECT_EQ(services.toolModes, std::vector<int>{1});
  EXPECT_FALSE(view.IsBusy());
}

namespace {

constexpr int kWidgetSize = 360;

class ImplantGuideViewTest : public ImplantTest {
 protected:
  ImplantGuideViewTest() {
    xvtkOutputWindow::Install();
    // The 3D view needs a volume and the engine; the implant's units are those of the fixture.
    engine = std::make_unique<x3DEngine>(volume.Get());
    x3DEngineGlobal = engine.get();
    widget = std::make_unique<TWidget3D>();
    widget->resize(kWidgetSize, kWidgetSize);
    widget->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    services.renderWindow = widget->GetPresenter();
    services.view3D = widget.get();
    services.implantLayout = true;
    services.guideView = true;
  }
  ~ImplantGuideViewTest() override {
    implants.clear();
    widget.reset();
    x3DEngineGlobal = nullptr;
  }
  TImplant* Add(const Vec& origin) {
    implants.push_back(std::make_unique<TImplant>());
    TImplant* implant = implants.back().get();
    implant->SetName("Implant");
    implant->SetRenderer(widget->GetPresenter()->GetRenderer());
    const Vec axis = {0, 1, 0}, up = {0, 0, 1};
    implant->SetImplantOrientation(origin.data(), axis.data(), up.data(), 20);
    implant->RemoveExtraMesh();
    implant->SetSleeveParameters(3, 1.5, 5, 2, "", 0);
    implant->UpdateSleeve(1, 1);
    return implant;
  }
  vtkSmartPointer<vtkImageData> Picture() {
    TPresenter3D* presenter = widget->GetPresenter();
    vtkRenderer* renderer = presenter->GetRenderer();
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->ParallelProjectionOn();
    // From the side the sleeve is cut open to: its cut face looks at +x.
    camera->SetFocalPoint(0, 14, 0);
    camera->SetPosition(200, 14, 0);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(30);
    renderer->ResetCameraClippingRange(-60, 60, -60, 60, -60, 60);
    presenter->Render(true);
    vtkNew<vtkWindowToImageFilter> grab;
    grab->SetInput(presenter->GetVTKRenderWindow());
    grab->ReadFrontBufferOff();
    grab->Update();
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->DeepCopy(grab->GetOutput());
    return image;
  }

  std::unique_ptr<x3DEngine> engine;
  std::unique_ptr<TWidget3D> widget;
  std::vector<std::unique_ptr<TImplant>> implants;
};

}  // namespace

TEST_F(ImplantGuideViewTest, TheSelectedImplantsSleeveShowsItsMeasurementsOrItsShape) {
  TImplant* implant = Add({0, 0, 0});
  ASSERT_NE(implant->GetSleeveObject(), nullptr);
  ASSERT_NE(implant->GetSleeveShapeObject(), nullptr);
  const int before = CutFacePixels(Picture());

  services.sleeveAnnotationChecked = true;
  implant->SetSelected(1);
  ASSERT_NE(widget->GetSleeveAnnotation(), nullptr);
  EXPECT_FALSE(implant->GetSleeveShapeObject()->IsVisible());
  EXPECT_EQ(implant->GetOpacity(), 30);
  vtkSmartPointer<vtkImageData> annotated = Picture();
  const int cut = CutFacePixels(annotated);
  EXPECT_GT(cut, before + 200) << "the annotation's cut face shows";
  vtkNew<vtkPNGWriter> png;
  const QByteArray file = QDir(QDir::currentPath()).filePath("implant_sleeve_annotation.png").toLocal8Bit();
  png->SetFileName(file.constData());
  png->SetInputData(annotated);
  png->Write();

  // Another implant selected: the annotation of the first goes.
  TImplant* other = Add({14, 0, 0});
  services.sleeveAnnotationChecked = false;
  implant->SetSelected(0);
  other->SetSelected(1);
  EXPECT_EQ(widget->GetSleeveAnnotation(), nullptr);
  EXPECT_TRUE(other->GetSleeveShapeObject()->IsVisible());
  EXPECT_TRUE(implant->GetSleeveShapeObject()->IsVisible());
  EXPECT_LT(CutFacePixels(Picture()), before + 50);

  // Outside the guide view nothing is annotated.
  services.guideView = false;
  services.sleeveAnnotationChecked = true;
  other->SetSelected(0);
  other->SetSelected(1);
  EXPECT_EQ(widget->GetSleeveAnnotation(), nullptr);
}
