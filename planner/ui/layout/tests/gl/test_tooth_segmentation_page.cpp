// The tooth segmentation page on a planner CT of two balls (radius 4 mm, 1500 in air, 11.5 mm
// apart).  The CAD menu's entry opens the page with the module in mode 5, the slice views and the
// tooth tool, its controls on the page; a Ctrl-drag lasso by mouse events round the left ball
// lays the seeds, the page's "Tooth Segment" makes the tooth, leaving saves the ".tspr" pair and
// the entry chosen again brings the seeds and the tooth back.
//
// The second test measures both segmentation pages: every slice view lies in what the side panel,
// the top strip and the column of the objects tree and sectional view panels leave free, and
// together they fill it; the 3D view alone still spans the
// whole area behind the panels.  With VL_LAYOUT_SHOTS set to a folder the pictures are saved
// there (tooth_lasso.png, tooth_segmented.png, tooth_reopened.png, segmentation_views_<page>.png).
#include "../LayoutSwitchHost.h"

#include "TArrangePass.h"
#include "TCPRCurve.h"
#include "TCADWizard.h"
#include "TItem3DCollection.h"
#include "TCADSectionalViewWidget.h"
#include "TObjectsTreeListWidget.h"
#include "TLayoutType.h"
#include "TVLViewerToolbar.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "xCADRuntime.h"
#include "x3DViewWidget.h"
#include "xDocument.h"
#include "xFrameWidget.h"
#include "xKelmoCAD.h"
#include "xMPRData.h"
#include "xToothSegmentationWidget.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <vtkCamera.h>
#include <vtkPlane.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kDims[3] = {48, 32, 24};
constexpr double kSpacing = 0.5;
// The balls' centres (world mm: voxel i lies at x = 0.5 i) in the CT's middle slice of y and z.
constexpr double kLeft = 6.0, kRight = 17.5, kY = 7.75, kZ = 5.75, kRadius = 4.0;

vltest::PlannerHost TwoBallsHost() {
  return vltest::PlannerHost(kDims[0], kDims[1], kDims[2], kSpacing, [](int i, int j, int k) -> short {
    const double x = i * kSpacing, y = j * kSpacing, z = k * kSpacing;
    const bool ball = std::hypot(x - kLeft, y - kY, z - kZ) <= kRadius || std::hypot(x - kRight, y - kY, z - kZ) <= kRadius;
    return ball ? 1500 : 0;
  });
}

class ToothSegmentationPage : public vltest::ShownPlannerTest {
 protected:
  ToothSegmentationPage() : ShownPlannerTest(TwoBallsHost()) {}
  void TearDown() override {
    xKelmoCAD::Instance().SetProjectPath(QString(), QString());
    ShownPlannerTest::TearDown();
  }
};

void SaveShot(const QString& name) {
  QApplication::processEvents();
  const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS");
  if (!folder.isEmpty()) frmmainform->grab().toImage().save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
}

void ChooseTheMenuEntry(int index, const char* text) {
  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->cadActions[index]->text(), text);
  bar->cadActions[index]->trigger();
  QApplication::processEvents();
}

xToothSegmentationWidget* ToothTool() {
  return dynamic_cast<xToothSegmentationWidget*>(xKelmoCAD::Instance().GetActiveToolWidget());
}

// The MPR view of the CAD layout that looks along z.
xViewWidget* AxialView() {
  xMPRData* mpr = GetMPRData();
  if (!mpr || !GetViewLayout()) return nullptr;
  for (int id : {1, 2, 3}) {
    double n[3];
    mpr->GetPlane(id)->GetNormal(n);
    if (std::abs(n[2]) > 0.9) return GetViewLayout()->GetView(id);
  }
  return nullptr;
}

// A window-system mouse event on the view at a world point of its slice.
void Send(xViewWidget* view, QEvent::Type type, double x, double y, Qt::MouseButton button, Qt::MouseButtons held) {
  const double world[3] = {x, y, kZ};
  double display[3];
  view->WorldToDisplay(world, display);
  const QPoint p(int(std::lround(display[0])), view->height() - 1 - int(std::lround(display[1])));
  QMouseEvent event(type, QPointF(p), view->mapToGlobal(p), button, held, Qt::ControlModifier);
  QApplication::sendEvent(view, &event);
}

// A Ctrl-drag lasso of radius r round (cx, kY): the brush mode's tooth and background seeds.
void DrawLasso(xViewWidget* view, double cx, double r) {
  Send(view, QEvent::MouseMove, cx + r, kY, Qt::NoButton, Qt::NoButton);
  Send(view, QEvent::MouseButtonPress, cx + r, kY, Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= 48; ++i) {
    const double a = 2 * M_PI * i / 48;
    Send(view, QEvent::MouseMove, cx + r * std::cos(a), kY + r * std::sin(a), Qt::NoButton, Qt::LeftButton);
  }
  Send(view, QEvent::MouseButtonRelease, cx + r, kY, Qt::LeftButton, Qt::NoButton);
  QApplication::processEvents();
}

QAbstractButton* PageButton(QWidget* page, const QString& text) {
  for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
    if (button->text() == text && button->isVisible()) return button;
  return nullptr;
}

bool SameSeeds(const ToothSeedList& a, const ToothSeedList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    for (int c = 0; c < 3; ++c)
      if (a[i].point[c] != b[i].point[c] || a[i].index[c] != b[i].index[c]) return false;
  return true;
}

}  // namespace

TEST_F(ToothSegmentationPage, LassoToothSegmentSaveAndReopen) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  xKelmoCAD& cad = xKelmoCAD::Instance();
  cad.SetProjectPath(folder.path(), QStringLiteral("teeth"));
  vltest::MessageRecorder boxes(QMessageBox::Yes);

  ChooseTheMenuEntry(4, "Tooth Segmentation");
  EXPECT_EQ(manager->currentLayoutType, _CAD_TOOTH_SEGMENTATION);
  EXPECT_EQ(cad.GetMode(), 5);
  EXPECT_TRUE(boxes.Messages().empty());
  auto* page = dynamic_cast<TCADWizard*>(frmmainform->GetCADWizardWidget(_CAD_TOOTH_SEGMENTATION));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isVisible());
  ASSERT_NE(page->GetStepTitleLabel(), nullptr);
  EXPECT_EQ(page->GetStepTitleLabel()->text(), "Tooth Segmentation");
  EXPECT_EQ(cad.GetCurrentToolId(), 61);
  ASSERT_NE(GetViewLayout(), nullptr);
  EXPECT_EQ(GetViewLayout()->GetLayoutType(), 6) << "no dental curve";
  xToothSegmentationWidget* tool = ToothTool();
  ASSERT_NE(tool, nullptr);
  QAbstractButton* segment = PageButton(page, QStringLiteral("Tooth Segment"));
  ASSERT_NE(segment, nullptr) << "the page lists the tool's controls";

  xViewWidget* axial = AxialView();
  ASSERT_NE(axial, nullptr);
  ASSERT_TRUE(axial->isVisible());
  DrawLasso(axial, kLeft, kRadius + 1.0);
  const ToothSeedList fore = tool->GetForeSeeds(), back = tool->GetBackSeeds();
  ASSERT_GT(fore.size(), 20u);
  ASSERT_GT(back.size(), 20u);
  for (const ToothSeed& s : fore) EXPECT_LT(std::hypot(s.point[0] - kLeft, s.point[1] - kY), kRadius + 1.0);
  for (const ToothSeed& s : back) EXPECT_GT(std::hypot(s.point[0] - kLeft, s.point[1] - kY), kRadius + 1.0);
  tool->GetParams()->SetShowSeeds(true);
  SaveShot(QStringLiteral("tooth_lasso.png"));

  tool->GetParams()->SetSegmentationQuality(1);
  segment->click();
  QApplication::processEvents();
  std::vector<xVolumeLabel*> teeth = GetDocument()->GetVolumeLabelsOfKind(46);
  ASSERT_EQ(teeth.size(), 1u);
  double value = 0;
  const double left[3] = {kLeft, kY, kZ}, right[3] = {kRight, kY, kZ};
  ASSERT_TRUE(teeth[0]->SampleAt(left, value));
  EXPECT_GT(value, 0) << "the left ball is the tooth";
  if (teeth[0]->SampleAt(right, value)) {
    EXPECT_LT(value, 0) << "the right ball is not";
  }
  const QString toothName = teeth[0]->GetName();
  EXPECT_TRUE(toothName.startsWith("Tooth "));
  ASSERT_NE(GetViewLayout()->Get3DView(), nullptr);
  EXPECT_TRUE(GetViewLayout()->Get3DView()->GetRenderer()->HasViewProp(teeth[0]->GetActor()));
  SaveShot(QStringLiteral("tooth_segmented.png"));

  // The wizard bar's Next leaves the page: the module asks and saves the pair of mode 5.
  boxes.Clear();
  manager->WizardNext();
  EXPECT_EQ(manager->currentLayoutType, manager->GetDefaultLayoutType());
  EXPECT_FALSE(cad.IsCreated());
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Save CAD Project?");
  const QDir project(folder.path());
  EXPECT_TRUE(QFileInfo::exists(project.filePath("teeth.tspr")));
  ASSERT_TRUE(QFileInfo::exists(project.filePath("teeth.tsbd")));
  EXPECT_GE(QFileInfo(project.filePath("teeth.tsbd")).size(), qint64(16 + 40 * (fore.size() + back.size())));
  EXPECT_FALSE(QFileInfo::exists(project.filePath("teeth.vnpr"))) << "the tooth segmentation has its own pair";
  EXPECT_FALSE(QFileInfo::exists(project.filePath("teeth.bspr")));

  // Chosen again, the page reads the pair back: the tool holds the seeds, the tooth is there.
  boxes.Clear();
  ChooseTheMenuEntry(4, "Tooth Segmentation");
  ASSERT_TRUE(cad.IsCreated());
  EXPECT_EQ(cad.GetMode(), 5);
  EXPECT_TRUE(boxes.Messages().empty());
  tool = ToothTool();
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(SameSeeds(tool->GetForeSeeds(), fore)) << tool->GetForeSeeds().size() << " of " << fore.size();
  EXPECT_TRUE(SameSeeds(tool->GetBackSeeds(), back)) << tool->GetBackSeeds().size() << " of " << back.size();
  teeth = GetDocument()->GetVolumeLabelsOfKind(46);
  ASSERT_EQ(teeth.size(), 1u);
  EXPECT_EQ(teeth[0]->GetName(), toothName);
  tool->GetParams()->SetShowSeeds(true);
  SaveShot(QStringLiteral("tooth_reopened.png"));

  // Back leaves as well; read back and left without a change, the page has nothing to save and
  // asks nothing.
  boxes.SetAnswer(QMessageBox::No);
  manager->WizardBack();
  EXPECT_EQ(manager->currentLayoutType, manager->GetDefaultLayoutType());
  EXPECT_TRUE(boxes.Messages().empty());
}

namespace {

// The panels the planner lays over the CAD views' host on a segmentation page, in the host's
// coordinates: the top bars (the strip, the viewer toolbar), the side panel and the page itself;
// the hidden ones are left out.
struct Panels {
  std::vector<QRect> top;
  QRect side;
  QRect page;
  QRect right;  // the objects tree with the sectional view panel
};
Panels PanelsOver(QWidget* host, QWidget* page) {
  const auto place = [host](QWidget* panel) {
    return panel && panel->isVisible() ? QRect(host->mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))), panel->size())
                                       : QRect();
  };
  Panels panels;
  for (QWidget* bar : {static_cast<QWidget*>(frmmainform->ui->pnlVLToolbar), vl::layout::TArrangedWidgets::ViewerToolbar(frmmainform)})
    if (const QRect r = place(bar); !r.isEmpty()) panels.top.push_back(r);
  panels.side = place(frmmainform->ui->pnlVLWizardToolbar);
  panels.page = place(page);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  panels.right = place(cad.GetObjectsTreePanel()) | place(cad.GetSectionalViewPanel());
  return panels;
}

// A planner curve straight across the CT at the balls' height, made the current one, so the
// module's next start has a dental curve.
void DrawStraightCurve() {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  TCPRCurve* curve = items->CreateCPRCurve("Mandible_CPR");
  ASSERT_NE(curve, nullptr);
  std::vector<int> x, y, z;
  for (int i = 4; i < kDims[0] - 4; i += 4) {
    x.push_back(i);
    y.push_back(int(kY / kSpacing));
    z.push_back(int(kZ / kSpacing));
  }
  curve->SetPointsFromVoxels(x.data(), y.data(), z.data(), int(x.size()));
  items->SetCurrentCPR(curve);
}

}  // namespace

TEST_F(ToothSegmentationPage, SliceViewsLieInWhatThePanelsLeaveFree) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  struct Case {
    const char* name;
    int menuEntry;
    const char* text;
    int page;
    bool curve;  // a planner curve before the page starts the module
    int cadLayout;
  };
  const Case cases[] = {
      {"bone segmentation", 3, "Bone Segmentation", _CAD_BONE_SEGMENTATION, false, 6},
      {"tooth segmentation", 4, "Tooth Segmentation", _CAD_TOOTH_SEGMENTATION, false, 6},
      {"tooth segmentation with a curve", 4, "Tooth Segmentation", _CAD_TOOTH_SEGMENTATION, true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager->SetLayoutType(manager->GetDefaultLayoutType());
    if (c.curve) DrawStraightCurve();
    ChooseTheMenuEntry(c.menuEntry, c.text);
    ASSERT_EQ(manager->currentLayoutType, c.page);
    xViewLayout* layout = GetViewLayout();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->GetLayoutType(), c.cadLayout);
    xFrameWidget* frame3D = layout->FindFrame(0);
    ASSERT_NE(frame3D, nullptr);
    QWidget* host = frame3D->parentWidget();
    ASSERT_NE(host, nullptr);
    const Panels panels = PanelsOver(host, frmmainform->GetCADWizardWidget(c.page));
    ASSERT_FALSE(panels.top.empty());
    ASSERT_FALSE(panels.side.isEmpty());
    ASSERT_FALSE(panels.page.isEmpty());
    ASSERT_FALSE(panels.right.isEmpty()) << "the objects tree is shown";
    EXPECT_TRUE(host->rect().contains(panels.right));
    std::vector<QRect> over = panels.top;
    over.push_back(panels.side);
    over.push_back(panels.page);
    over.push_back(panels.right);
    QRect covered;
    int area = 0;
    for (int id : xViewLayout::GetLayoutViews(c.cadLayout)) {
      SCOPED_TRACE(id);
      xFrameWidget* frame = layout->FindFrame(id);
      ASSERT_NE(frame, nullptr);
      EXPECT_TRUE(frame->isVisible());
      const QRect g = frame->geometry();
      EXPECT_TRUE(host->rect().contains(g)) << "inside the central area";
      for (const QRect& panel : over) EXPECT_FALSE(g.intersects(panel)) << "under a panel";
      covered |= g;
      area += g.width() * g.height();
    }
    // The views fill what is left: the host below the top bars and right of the side panel.
    QRect free = host->rect();
    for (const QRect& bar : panels.top) free.setTop(std::max(free.top(), bar.bottom() + 1));
    free.setLeft(panels.side.right() + 1);
    free.setRight(panels.right.left() - 1);
    EXPECT_GE(area, 0.85 * free.width() * free.height());
    EXPECT_TRUE(free.contains(covered));
    SaveShot(QStringLiteral("segmentation_views_%1_%2.png").arg(c.page).arg(c.cadLayout));

    // The 3D view alone spans the whole area behind the panels, its scene centred in the free part.
    layout->SetLayoutType(0, true, nullptr);
    EXPECT_EQ(frame3D->geometry().size(), layout->GetViewport().size());
    double centre[2];
    frame3D->GetView()->GetRenderer()->GetActiveCamera()->GetWindowCenter(centre);
    const QRectF given = layout->GetFreeArea();
    ASSERT_FALSE(given.isEmpty());
    EXPECT_TRUE(free.contains(layout->GetFreeArea()));
    const double w = frame3D->width(), h = frame3D->height();
    EXPECT_NEAR(centre[0], -2.0 * ((given.center().x() - frame3D->x()) / w - 0.5), 0.02);
    EXPECT_NEAR(centre[1], 2.0 * ((given.center().y() - frame3D->y()) / h - 0.5), 0.02);
    layout->SetLayoutType(c.cadLayout, true, nullptr);
    frame3D->GetView()->GetRenderer()->GetActiveCamera()->GetWindowCenter(centre);
    EXPECT_NEAR(centre[0], 0.0, 0.02) << "a 3D view inside the free area centres in itself";
    EXPECT_NEAR(centre[1], 0.0, 0.02);
  }
}
