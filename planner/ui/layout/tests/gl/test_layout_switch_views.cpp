// The layout switch with real 3D views under an X server: every layout type is entered and left
// with the 3D view taking part; the registration layout shows the scan file in its own 3D view
// at the file's coordinates and takes the view down again; the TMJ group's 3D view renders.
#include "../LayoutSwitchHost.h"

#include "T2DProvider.h"
#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "PlannerModule.h"
#include "TProjectDialogs.h"
#include "TWidget2D.h"
#include "TPresenter2D.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TRenderWindow.h"
#include "TWidget3D.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkRenderer.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using LayoutSwitchViews = vltest::LayoutSwitchTest;

// An ASCII STL of the axis-aligned box from `low` to `high` (millimetres), twelve triangles.
QByteArray BoxStl(const double low[3], const double high[3]) {
  const double x[2] = {low[0], high[0]}, y[2] = {low[1], high[1]}, z[2] = {low[2], high[2]};
  auto corner = [&](int i) {
    return QString("%1 %2 %3").arg(x[i & 1]).arg(y[(i >> 1) & 1]).arg(z[(i >> 2) & 1]);
  };
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  QString text = "solid box\n";
  for (const auto& face : faces) {
    const int triangles[2][3] = {{face[0], face[1], face[2]}, {face[0], face[2], face[3]}};
    for (const auto& tri : triangles) {
      text += " facet normal 0 0 0\n  outer loop\n";
      for (int v : tri) text += "   vertex " + corner(v) + "\n";
      text += "  endloop\n endfacet\n";
    }
  }
  text += "endsolid box\n";
  return text.toLatin1();
}

int Grey(const std::vector<unsigned char>& rgb, int width, int x, int y) {
  const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
  return (rgb[at] + rgb[at + 1] + rgb[at + 2]) / 3;
}

TEST_F(LayoutSwitchViews, EveryLayoutTypeSwitchesWithThe3DView) {
  ASSERT_NE(frmmainform->Get3DView(), nullptr) << "a real 3D view";
  vltest::MessageRecorder boxes(QMessageBox::No);
  for (int type = _LAYOUT_3D; type <= kLayoutTypeLast; ++type) {
    if ((type >= 23 && type <= 25) || type == _WIZARD_STL_REGISTRATION) continue;
    SCOPED_TRACE(type);
    manager->SetLayoutType(type == _LAYOUT_MPR ? _LAYOUT_3D : _LAYOUT_MPR, false);
    EXPECT_EQ(manager->SetLayoutType(type, false), 1);
    EXPECT_FALSE(manager->switchingLayout);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(manager->SetLayoutType(_LAYOUT_3D, false), 1);
  EXPECT_FALSE(manager->switchingLayout);
}

TEST_F(LayoutSwitchViews, RegistrationShowsTheScanInItsOwnView) {
  QTemporaryDir folder;
  const QString file = folder.filePath("scan.stl");
  const double low[3] = {2, 3, 4}, high[3] = {8, 9, 10};
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(BoxStl(low, high));
  }
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  manager->currentScanFile = file;
  ASSERT_EQ(manager->SetLayoutType(_WIZARD_STL_REGISTRATION, false), 1);
  EXPECT_FALSE(manager->switchingLayout);
  auto* view = dynamic_cast<TPresenterWindow3D*>(manager->matchingView);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(manager->registrationView, manager->GetPresenterWindow(IMAGE_3D, true));
  TPresenter3D* presenter = view->GetPresenter3D();
  ASSERT_NE(presenter, nullptr);
  vtkRenderer* renderer = presenter->GetRenderer();
  ASSERT_NE(renderer, nullptr);

  // The scan keeps its file's place: millimetres in model units of 0.5 mm.
  vtkActor* scan = nullptr;
  vtkActorCollection* actors = renderer->GetActors();
  actors->InitTraversal();
  while (vtkActor* actor = actors->GetNextActor()) {
    const double* b = actor->GetBounds();
    if (b && std::abs(b[0] - 4) < 1e-6 && std::abs(b[1] - 16) < 1e-6) scan = actor;
  }
  ASSERT_NE(scan, nullptr);
  const double* bounds = scan->GetBounds();
  EXPECT_NEAR(bounds[2], 6, 1e-6);
  EXPECT_NEAR(bounds[3], 18, 1e-6);
  EXPECT_NEAR(bounds[4], 8, 1e-6);
  EXPECT_NEAR(bounds[5], 20, 1e-6);

  // It is drawn: looking at it, the middle of the view differs from the corner.
  view->setGeometry(0, 0, 200, 200);
  vltest::Settle();
  renderer->ResetCamera(bounds);
  presenter->Render(true);
  int size[2];
  presenter->GetWindowSize(size);
  ASSERT_GT(size[0], 50);
  std::vector<unsigned char> rgb(static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]) * 3);
  TRenderWindow::ReadPixels(presenter->GetVTKRenderWindow(), rgb.data());
  EXPECT_GT(std::abs(Grey(rgb, size[0], size[0] / 2, size[1] / 2) - Grey(rgb, size[0], 2, 2)), 20);

  // Leaving the layout takes the view down and forgets the file.
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  EXPECT_EQ(manager->registrationView, nullptr);
  EXPECT_EQ(manager->matchingView, nullptr);
  EXPECT_TRUE(manager->currentScanFile.isEmpty());
}

// The strip's views along the current curve: each lies on its curve sample with the curve's
// tangent as its normal.
void ExpectCrossSectionsOfTheCurve(TLayoutManager* manager) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  TPresenterWindow* pane = manager->GetPresenterWindow(CORONAL, true);
  ASSERT_NE(pane, nullptr);
  const TCurveSource* samples = items->GetCurrentCPRSource();
  ASSERT_NE(samples, nullptr);
  ASSERT_EQ(pane->GetWidgetCount(), 3);
  // Millimetres a screen pixel: every section at the strip's scale.  The first view (the coronal
  // slice view) was fitted to the whole volume like the other slice views and showed its plane
  // zoomed out.
  const auto millimetresPerPixel = [](TWidget2D* v) {
    int dims[3];
    double spacing[3], start[3], directions[9];
    v->GetProvider()->GetSliceGeometry(dims, spacing, start, directions);
    return v->GetPresenter()->GetZoom() * spacing[0];
  };
  const double stripScale = millimetresPerPixel(pane->GetWidget2DAt(pane->GetWidgetCount() - 1));
  for (int i = 0; i < pane->GetWidgetCount(); ++i) {
    SCOPED_TRACE(i);
    TWidget2D* view = pane->GetWidget2DAt(i);
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(millimetresPerPixel(view), stripScale, 0.02 * stripScale);
    double origin[3], normal[3], point[3], tangent[3];
    view->GetOrigin(origin);
    view->GetNormal(normal);
    ASSERT_TRUE(samples->GetSampleFrame(point, nullptr, nullptr, tangent, samples->FindNearestSample(origin)));
    EXPECT_LT(std::hypot(origin[0] - point[0], origin[1] - point[1], origin[2] - point[2]), 1.0);
    const double along = std::fabs(normal[0] * tangent[0] + normal[1] * tangent[1] + normal[2] * tangent[2]);
    EXPECT_GT(along, 0.999) << "normal " << normal[0] << " " << normal[1] << " " << normal[2] << ", tangent "
                            << tangent[0] << " " << tangent[1] << " " << tangent[2];
  }
}

void MakeCurve() {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  TCPRCurve* curve = items->CreateCPRCurve("Mandible_CPR");
  ASSERT_NE(curve, nullptr);
  const std::array<int, 3> x{8, 20, 32}, y{30, 10, 30}, z{12, 12, 12};
  curve->SetPointsFromVoxels(x.data(), y.data(), z.data(), 3);
  items->SetCurrentCPR(curve);
}

// Along a panoramic curve the implant layout's strip shows cross sections.  The views kept the
// coronal plane they were made with, so an implant placed in one landed beside the curve (and out
// of the panorama).  A save, a reopened project and a volume change keep them on the curve.
TEST_F(LayoutSwitchViews, TheImplantStripShowsCrossSectionsOfTheCurve) {
  MakeCurve();
  manager->crossSectionCount = 3;
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  ExpectCrossSectionsOfTheCurve(manager);
  // A selected implant on the curve, as the strip shows one after its placement.
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  double onCurve[3];
  const TCurveSource* samples = items->GetCurrentCPRSource();
  ASSERT_TRUE(samples->GetSampleFrame(onCurve, nullptr, nullptr, nullptr, samples->GetSampleCount() / 3));
  TImplant* implant = items->AddImplantAtPoint(onCurve, nullptr);
  ASSERT_NE(implant, nullptr);
  items->SelectItem(implant, 0);
  QApplication::processEvents();
  ASSERT_TRUE(implant->IsSelected());

  QTemporaryDir folder;
  const TProjectDialogs previous = SetProjectDialogs({[](QWidget*, const QString&, bool* ok) {
                                                        *ok = true;
                                                        return QString("strip");
                                                      },
                                                      {}});
  frmmainform->projectsFolder = folder.path() + "/";
  {
    vltest::MessageRecorder boxes;
    ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  }
  SetProjectDialogs(previous);
  ExpectCrossSectionsOfTheCurve(manager);
  QApplication::processEvents();
  EXPECT_TRUE(implant->IsSelected()) << "a save keeps the strip's implant selected";

  // Reopened as the planner opens a project: read at the first show, then the layout is entered.
  delete frmmainform;
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlanner(1400, 900));
  manager = vltest::EnsureLayoutManager();
  ASSERT_NE(manager, nullptr);
  manager->crossSectionCount = 3;
  vltest::MessageRecorder boxes;
  ASSERT_EQ(frmmainform->LoadProjectFile(folder.filePath("strip.pr")), 1);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  ExpectCrossSectionsOfTheCurve(manager);
  // A volume change afterwards (the 3D view's volume, a filter, a turn) shows the volume in the
  // views again: the strip's first view stays a cross section instead of going back to the
  // coronal plane through the volume's centre.
  frmmainform->RefreshVolumeViews(0);
  QApplication::processEvents();
  ExpectCrossSectionsOfTheCurve(manager);
}

// The command-line start of a project ("varnolith plan.pr <folder>"): the host hands the path
// over at the first show with its command-line flag, then shows the window.  The project opens
// in the implant layout it was saved in, and every view of its strip (the first is the coronal
// slice view) shows a cross section of the curve.
TEST_F(LayoutSwitchViews, AProjectOpenedFromTheCommandLineShowsTheStripOnTheCurve) {
  MakeCurve();
  manager->crossSectionCount = 3;
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  QTemporaryDir folder;
  const TProjectDialogs previous = SetProjectDialogs({[](QWidget*, const QString&, bool* ok) {
                                                        *ok = true;
                                                        return QString("plan");
                                                      },
                                                      {}});
  frmmainform->projectsFolder = folder.path() + "/";
  {
    vltest::MessageRecorder boxes;
    ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  }
  SetProjectDialogs(previous);

  delete frmmainform;
  ASSERT_EQ(host.Create(), 1);
  vltest::MessageRecorder boxes;
  const std::u16string projects = (folder.path() + "/").toStdU16String();
  const std::u16string path = folder.filePath("plan.pr").toStdU16String();
  ASSERT_EQ(xShowForTheFirstTime(u"", u"", projects.c_str(), u"PATIENT_NAME=\nPATIENT_ID=\n\n\n\n\n\n\n\n\nIS_COMMAND_LINE=1",
                                 path.c_str()),
            1);
  // The host's event loop runs the shown window (what its first frames do included) until the
  // strip is looked at; the window then closes by itself.
  frmmainform->setGeometry(0, 0, 1920, 1080);
  bool looked = false;
  QTimer::singleShot(2500, frmmainform, [&looked] {
    looked = true;
    TLayoutManager* shown = frmmainform->tLayoutManager;
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->GetLayoutType(), _LAYOUT_IMPLANT_SLIDES) << "the project opens in the layout it was saved in";
    ExpectCrossSectionsOfTheCurve(shown);
  });
  qputenv(kAutoCloseVariable, "4000");
  EXPECT_EQ(xExec(), 1);
  qunsetenv(kAutoCloseVariable);
  EXPECT_TRUE(looked);
  EXPECT_EQ(frmmainform, nullptr);
}

TEST_F(LayoutSwitchViews, TMJGroupHasItsOwn3DView) {
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_TMJ, false), 1);
  auto* group3D = dynamic_cast<TPresenterWindow3D*>(manager->GetLayoutWindow(3));
  ASSERT_NE(group3D, nullptr);
  ASSERT_NE(group3D->GetView3D(), nullptr);
  EXPECT_NE(group3D, manager->GetPresenterWindow(IMAGE_3D, true)) << "not the main 3D window";
  EXPECT_EQ(group3D->parentWidget(), manager->parentWidget);
}

}  // namespace
