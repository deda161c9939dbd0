// The surgical-guide wizard walked as a user does on the planner opened on a generated CBCT
// series with an imported scan, at 1920 x 1080: the finish panel's "Create Surgical Guide" (or
// "Create Tray"), the module's block-out in the CAD view ("Choose Scan", a click on the scan, the
// block-out Apply), Next, the outline on the undercut and the panel's Apply, which makes the
// guide or tray.  A picture of each stage is kept in test-output/guide_workflow/ below the
// working folder (or $VL_TEST_OUTPUT_DIR) for a person to look at.
#include "../GeneratedSeriesPlannerTest.h"
#include "../../../../../kelmocad/core/tests/GuideShellSamples.h"
#include "../../../../../kelmocad/core/tests/TrayShellSamples.h"
#include "MeshFixtures.h"

#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TPolyObjectVTK.h"
#include "TPresenter3D.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TUndercutColouringRow.h"
#include "TVLViewerToolbar.h"
#include "Ui_matchingWizardFrm.h"
#include "ChooserDialog.h"
#include "TCreateTrayWidget.h"
#include "TFreeModellation.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TWidget3D.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_createSurgicalGuideFrm.h"
#include "Ui_modelUndercutFrm.h"
#include "x3DViewWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xViewLayout.h"
#include "xVolumeLabel.h"
#include "xVolumeOffsetRegionsWidget.h"
#include "xInsertDirectionWidget.h"
#include "xUndercutPreview.h"
#include "xVolumeUndercutWidget.h"
#include "xToolParams.h"
#include "xUndoManager.h"
#include "xAnimator.h"
#include "xCameraAnimation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkSTLWriter.h>
#include <vtkImageData.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkSphereSource.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using vltest::CommonColourShare;
using vltest::RectInWindow;

// The share of the rectangle's pixels (every third) that differ from the background: the
// rectangle's leftmost pixel of their row, the views' background running from top to bottom.
double ShareOffBackground(const QImage& shot, const QRect& rect) {
  const QRect inside = rect & shot.rect();
  int samples = 0, drawn = 0;
  for (int y = inside.top(); y <= inside.bottom(); y += 3) {
    const QRgb background = shot.pixel(inside.left(), y);
    for (int x = inside.left(); x <= inside.right(); x += 3) {
      const QRgb here = shot.pixel(x, y);
      ++samples;
      drawn += std::abs(qRed(here) - qRed(background)) + std::abs(qGreen(here) - qGreen(background)) +
                   std::abs(qBlue(here) - qBlue(background)) > 24;
    }
  }
  return samples ? double(drawn) / samples : 0.0;
}

// How far the tray's vertices lie from the model in the CAD frame, in millimetres: the share
// `low` and `high` of them lie nearer than the two answers (the inner and the outer surface).
std::array<double, 2> TrayDistancesFromModel(const xVolumeLabel& tray, const xMeshLabel& model, double low, double high) {
  vtkNew<vtkPolyData> placedModel;
  placedModel->DeepCopy(model.GetMesh());
  vtkPoints* modelPoints = placedModel->GetPoints();
  for (vtkIdType i = 0; i < modelPoints->GetNumberOfPoints(); ++i) {
    double p[3];
    modelPoints->GetPoint(i, p);
    model.GetTransform()->TransformPoint(p, p);
    modelPoints->SetPoint(i, p);
  }
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(placedModel);
  std::vector<double> off;
  vtkPoints* points = tray.GetMesh()->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    tray.GetTransform()->TransformPoint(p, p);
    off.push_back(std::abs(distance->EvaluateFunction(p)));
  }
  std::sort(off.begin(), off.end());
  if (off.empty()) return {0, 0};
  const auto at = [&off](double share) { return off[std::min(off.size() - 1, size_t(share * double(off.size())))]; };
  return {at(low), at(high)};
}

class GuideWorkflow : public vltest::GeneratedSeriesPlannerTest {
 protected:
  GuideWorkflow() : GeneratedSeriesPlannerTest("guide_workflow") {}

  // The views are left as the walk drew them.
  QImage Shoot(const QString& name) { return GeneratedSeriesPlannerTest::Shoot(name, false); }

  // The imported scan (null when it could not be written or read): a dome of radius `radius` standing on the volume's top face, its top
  // toward +z, over the middle of the volume.
  TPolyObjectVTK* ImportScan() {
    TPresenter3D* presenter = frmmainform->Get3DView()->GetPresenter();
    double bounds[6];
    presenter->GetRenderer()->ComputeVisiblePropBounds(bounds);
    for (int i = 0; i < 3; ++i) centre[i] = (bounds[2 * i] + bounds[2 * i + 1]) / 2;
    centre[2] = bounds[5] + 2;
    radius = std::min(bounds[1] - bounds[0], bounds[3] - bounds[2]) / 4;
    const vtkSmartPointer<vtkPolyData> dome = vltest::DomeMesh(64, 33, radius, centre);
    // Imported as a user imports a scan: from its STL file.
    const QString file = folder.filePath(QStringLiteral("upper_scan.stl"));
    vtkNew<vtkSTLWriter> writer;
    writer->SetInputData(dome);
    writer->SetFileName(file.toLocal8Bit().constData());
    writer->SetFileTypeToBinary();
    if (writer->Write() != 1) return nullptr;
    TImplant* imported = frmmainform->ImportSurfaceFile(file, QStringLiteral("Upper scan"), false);
    if (!imported || !imported->GetImplantMesh()) return nullptr;
    // The dome stands where its placement puts it: its base centre and radius from the actor.
    double placed[6];
    imported->GetImplantMesh()->GetActor()->GetBounds(placed);
    centre[0] = (placed[0] + placed[1]) / 2;
    centre[1] = (placed[2] + placed[3]) / 2;
    centre[2] = placed[4];
    radius = (placed[1] - placed[0]) / 2;
    return imported->GetImplantMesh();
  }

  // The camera looks straight down on the dome, which fills half the view's height.
  void LookDownOnTheScan() {
    TPresenter3D* presenter = frmmainform->Get3DView()->GetPresenter();
    vtkCamera* camera = presenter->GetRenderer()->GetActiveCamera();
    camera->ParallelProjectionOn();
    camera->SetFocalPoint(centre);
    camera->SetPosition(centre[0], centre[1], centre[2] + 500);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(2 * radius);
    presenter->GetRenderer()->ResetCameraClippingRange();
    presenter->Render();
  }

  // The widget position in the 3D view of the dome's point at `polar` degrees from its top,
  // `azimuth` degrees around it.
  QPoint OnDome(double polar, double azimuth) {
    TWidget3D* view = frmmainform->Get3DView();
    TPresenter3D* presenter = view->GetPresenter();
    const double p = vtkMath::RadiansFromDegrees(polar), a = vtkMath::RadiansFromDegrees(azimuth);
    const double world[3] = {centre[0] + radius * std::sin(p) * std::cos(a), centre[1] + radius * std::sin(p) * std::sin(a),
                             centre[2] + radius * std::cos(p)};
    double display[3];
    presenter->WorldPointToDisplay(world, display);
    int size[2];
    presenter->GetWindowSize(size);
    const double ratio = view->devicePixelRatioF();
    return QPoint(int(std::lround(display[0] / ratio)), int(std::lround((size[1] - 1 - display[1]) / ratio)));
  }

  void ClickIn3DView(const QPoint& at) {
    TWidget3D* view = frmmainform->Get3DView();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(view, &event);
    }
    QApplication::processEvents();
  }

  void MoveIn3DView(const QPoint& at) {
    TWidget3D* view = frmmainform->Get3DView();
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  }

  static void Press(QAbstractButton* button) {
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
  }

  // The step starts the module's block-out tool on the scan: Apply makes its undercut of `kind`
  // (25 guide, 26 tray), which the helper answers (null, with a failure, when none came).
  xVolumeLabel* BlockOutTheScan(int kind) {
    xKelmoCAD& cad = xKelmoCAD::Instance();
    EXPECT_EQ(cad.GetCurrentToolId(), kind == 26 ? TfrmMainForm::kTrayUndercutTool : TfrmMainForm::kUndercutTool);
    // A coarser grid than the tool's keeps the walk quick; the steps after it are the same.
    auto* tool = dynamic_cast<xVolumeUndercutWidget*>(cad.GetActiveToolWidget());
    if (tool && tool->GetDirectionWidget() && tool->GetDirectionWidget()->GetUndercutPreview())
      tool->GetDirectionWidget()->GetUndercutPreview()->SetSampleCount(150);
    Press(frmmainform->modelUndercutForm->modelUndercutApplyBtn);
    QApplication::processEvents();
    xVolumeLabel* made = cad.FindVolumeLabelOfKind(kind);
    EXPECT_NE(made, nullptr) << "Apply makes the undercut";
    return made;
  }

  // The CAD 3D view where the module's tools run in a step, in place of the planner's 3D window;
  // null (with a failure) when it is not shown.
  x3DViewWidget* ShownCadView() {
    xKelmoCAD& cad = xKelmoCAD::Instance();
    EXPECT_TRUE(cad.RunsGuideTools());
    EXPECT_FALSE(frmmainform->Get3DView()->isVisible()) << "the CAD view replaces the 3D window";
    x3DViewWidget* view = cad.GetViewLayout() ? cad.GetViewLayout()->Get3DView() : nullptr;
    EXPECT_TRUE(view && view->isVisible());
    return view && view->isVisible() && cad.RunsGuideTools() ? view : nullptr;
  }

  QTemporaryDir folder;
  double centre[3] = {0, 0, 0};
  double radius = 1;
  // Coarser shell grids than the program's, as BlockOutTheScan's undercut grid is: a tray's voxel
  // grows from about 0.26 to 0.39 mm here, and its sides still lie within a few hundredths of a
  // millimetre of where they lie on the finer grid.
  const TrayShellSamples coarseTray{300};
  const GuideShellSamples coarseGuide{250};
};

// The module's block-out, then Next: the guide step runs the module's contour tool in the CAD
// view, which replaces the 3D window, on that undercut; the guide panel's Apply reaches that tool.
// Back returns to the block-out with its undercut kept.
TEST_F(GuideWorkflow, GuideStepDrawsWithTheModulesContourTool) {
  if (!vltest::OnOwnXScreen()) return;
  vltest::MessageRecorder boxes(QMessageBox::Ok);
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(ImportScan(), nullptr);
  manager->SetLayoutType(_WIZARD_FINISH, false);
  Press(ui.btnVintrello);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_UNDERCUT);
  ASSERT_NE(ShownCadView(), nullptr);
  xVolumeLabel* blockedOut = BlockOutTheScan(25);
  ASSERT_NE(blockedOut, nullptr);

  Press(ui.nextVLBtn);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_GUIDE);
  x3DViewWidget* cadView = ShownCadView();
  ASSERT_NE(cadView, nullptr);
  EXPECT_GT(cadView->width(), 400);
  xVolumeLabel* loaded = cad.FindVolumeLabelOfKind(25);
  ASSERT_EQ(loaded, blockedOut) << "the block-out's undercut stays in the module";
  ASSERT_NE(loaded->GetMesh(), nullptr);
  EXPECT_GT(loaded->GetMesh()->GetNumberOfPoints(), 100);
  EXPECT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kGuideDrawTool);
  auto* drawing = dynamic_cast<xDrawSurgicalGuideWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->GetTarget(), loaded);
  for (size_t i = 0; i < boxes.Messages().size(); ++i)
    EXPECT_FALSE(boxes.Messages()[i].text.contains("has to be selected")) << boxes.Messages()[i].text.toStdString();
  // The view shows the undercut (the block-out's light grey) over much of its middle.
  cad.GetViewLayout()->RenderViews(nullptr);
  const QImage shot = Shoot("6_guide_step_cad_view");
  const QRect middle = RectInWindow(cadView).adjusted(200, 100, -200, -100) & shot.rect();
  const auto lightGrey = [](const QColor& c) { return c.lightness() > 180 && c.hslSaturation() < 40; };
  int grey = 0, samples = 0;
  for (int y = middle.top(); y <= middle.bottom(); y += 8)
    for (int x = middle.left(); x <= middle.right(); x += 8, ++samples)
      if (lightGrey(QColor(shot.pixel(x, y)))) ++grey;
  EXPECT_GT(grey, samples / 20) << grey << " of " << samples;

  // Apply goes to the contour tool, which wants three points first.
  Ui_createSurgicalGuideFrm& guide = *frmmainform->surgicalGuideForm;
  const size_t before = boxes.Messages().size();
  Press(guide.modelBitesplintApplyBtn);
  ASSERT_GT(boxes.Messages().size(), before);
  EXPECT_EQ(boxes.Messages().back().text, "At least 3 contour points have to be defined!");
  EXPECT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kGuideDrawTool);

  // "Show Thickness" on the guide panel colours the undercut by its distance to the scan: seen from
  // above only the offset over the dome, so all of it in the low end's red, and says the range.
  auto* colourings = guide.modelBitesplintPnl->findChild<TUndercutColouringRow*>();
  ASSERT_NE(colourings, nullptr);
  EXPECT_FALSE(colourings->GetTrayRegionsButton()->isVisible()) << "the guide has no tray regions";
  Press(colourings->GetThicknessButton());
  EXPECT_TRUE(colourings->GetThicknessButton()->isChecked());
  EXPECT_TRUE(loaded->IsThicknessShown());
  const auto range = loaded->GetThicknessRange();
  ASSERT_TRUE(range.has_value());
  EXPECT_LT(range->first, 0.6) << "the offset over the dome";
  EXPECT_GT(range->second, range->first) << "the filled undercut below it";
  EXPECT_EQ(colourings->GetRangeLabel()->text(),
            QStringLiteral("Thickness: %1 to %2 mm").arg(range->first, 0, 'f', 2).arg(range->second, 0, 'f', 2));
  cad.GetViewLayout()->RenderViews(nullptr);
  const QImage coloured = Shoot("6b_guide_step_thickness");
  int red = 0, stillGrey = 0;
  for (int y = middle.top(); y <= middle.bottom(); y += 8)
    for (int x = middle.left(); x <= middle.right(); x += 8) {
      const QColor c(coloured.pixel(x, y));
      if (c.red() > 100 && c.red() > 2 * c.green() && c.red() > 2 * c.blue()) ++red;
      if (lightGrey(c)) ++stillGrey;
    }
  EXPECT_GT(red, samples / 10) << red << " of " << samples;
  EXPECT_LT(stillGrey, grey / 4) << stillGrey << " of " << grey;

  // Back: the block-out step again, in the CAD view, its undercut kept.
  Press(ui.backVLBtn);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_UNDERCUT);
  EXPECT_NE(ShownCadView(), nullptr);
  EXPECT_NE(cad.FindVolumeLabelOfKind(25), nullptr);
  EXPECT_TRUE(frmmainform->HasWizardUndercut());
}

// With the module's guide tools in charge, the block-out panel's rows are the module's undercut
// tool's own parameters: they show the tool's values, and a row moved is where the next undercut
// tool starts.
TEST_F(GuideWorkflow, BlockOutRowsShowTheModulesUndercutTool) {
  if (!vltest::OnOwnXScreen()) return;
  vltest::MessageRecorder boxes(QMessageBox::Ok);
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  ASSERT_NE(ImportScan(), nullptr);
  manager->SetLayoutType(_WIZARD_FINISH, false);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  Press(ui.btnVintrello);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_UNDERCUT);
  ASSERT_TRUE(cad.RunsGuideTools());
  // The step starts the undercut tool on the scan.
  ASSERT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kUndercutTool);
  const auto undercutParams = [&cad]() -> xVolumeUndercutParams* {
    xToolParameterList parameters;
    cad.GetToolParameters(parameters);
    return parameters.empty() ? nullptr : qobject_cast<xVolumeUndercutParams*>(parameters.front().second);
  };
  xVolumeUndercutParams* params = undercutParams();
  ASSERT_NE(params, nullptr);
  EXPECT_NEAR(frmmainform->blockOutOffsetSlider->value(), params->GetBlockoutOffsetValue(), 1e-6);
  // The step's start put the window's block-out defaults into the module's properties, which
  // the tool's object reads: smooth diameter 0.6 in steps of 0.1 (the table's own are 1 and 0.01).
  EXPECT_FLOAT_EQ(params->GetSmoothDiameterValue(), 0.6f);
  EXPECT_FLOAT_EQ(params->GetSmoothDiameterStep(), 0.1f);
  frmmainform->blockOutAngleSlider->setValue(12.5);
  EXPECT_FLOAT_EQ(params->GetBlockoutAngleValue(), 12.5f);

  ASSERT_TRUE(cad.SetTool(0));
  ASSERT_TRUE(cad.SetTool(TfrmMainForm::kUndercutTool));
  xVolumeUndercutParams* next = undercutParams();
  ASSERT_NE(next, nullptr);
  EXPECT_FLOAT_EQ(next->GetBlockoutAngleValue(), 12.5f);
  EXPECT_NEAR(frmmainform->blockOutAngleSlider->value(), 12.5, 1e-6);
  LookDownOnTheScan();
  Shoot("5_block_out_module_tool");
  cad.SetTool(0);
}

// The tray walked with the module's tools from its block-out: 33 draws the outline with the
// contour tool in the CAD view on the tray undercut made from the scan and the tray panel's Apply
// makes the tray; 34 places the built-in handle on the tray with "Add holder" and merges it with
// "Merge holder/STL"; Next hands the tray to the planner.
TEST_F(GuideWorkflow, TrayStepsDrawAndFinishTheTrayWithTheModulesTools) {
  if (!vltest::OnOwnXScreen()) return;
  vltest::MessageRecorder boxes(QMessageBox::Ok);
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(ImportScan(), nullptr);
  manager->SetLayoutType(_WIZARD_FINISH, false);
  // The project manager's 3D view as it shows the volume before the tray wizard.
  TWidget3D* view3D = frmmainform->Get3DView();
  const TRenderWindow* render = manager->GetRenderWindow(true);
  ASSERT_NE(render, nullptr);
  ASSERT_TRUE(render->IsVolumeVisible());
  const double drawnBefore = ShareOffBackground(Shoot("0_finish_before_tray"), RectInWindow(view3D));
  ASSERT_GT(drawnBefore, 0.02) << "the project manager's 3D view shows the volume";
  Press(ui.btnVintrelloTray);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_UNDERCUT);
  ASSERT_TRUE(manager->trayMode);
  ASSERT_NE(ShownCadView(), nullptr);
  ASSERT_NE(BlockOutTheScan(26), nullptr);

  // 33: the CAD view with the tray undercut and the contour tool on it.
  Press(ui.nextVLBtn);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_DESIGN_TRAY);
  x3DViewWidget* cadView = ShownCadView();
  ASSERT_NE(cadView, nullptr);
  xVolumeLabel* trayUndercut = cad.FindVolumeLabelOfKind(26);
  ASSERT_NE(trayUndercut, nullptr) << "the block-out's tray undercut stays in the module";
  ASSERT_NE(trayUndercut->GetMesh(), nullptr);
  EXPECT_EQ(cad.FindVolumeLabelOfKind(25), nullptr);
  EXPECT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kTrayDrawTool);
  auto* drawing = dynamic_cast<xDrawSurgicalGuideWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->GetTarget(), trayUndercut);
  TCreateTrayWidget* trayPanel = manager->createTrayWidget;
  ASSERT_NE(trayPanel, nullptr);
  ASSERT_TRUE(trayPanel->isVisible());
  EXPECT_TRUE(trayPanel->GetDrawButton(0)->isChecked());

  // The camera looks down on the undercut; points of the view around its middle are on the dome.
  // The block-out lies in a frame of its own and reaches below the dome: the bounds are the
  // scan's, which the undercut covers.
  vtkCamera* camera = cadView->GetRenderer()->GetActiveCamera();
  xMeshLabel* model = nullptr;
  for (const auto& object : cad.GetDocument()->GetObjects())
    if (auto* mesh = dynamic_cast<xMeshLabel*>(object.get()); mesh && mesh->GetName() == "Model") model = mesh;
  ASSERT_NE(model, nullptr);
  double bounds[6];
  model->GetMesh()->GetBounds(bounds);
  const double middle[3] = {(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, bounds[5]};
  camera->SetFocalPoint(middle[0], middle[1], (bounds[4] + bounds[5]) / 2);
  camera->SetPosition(middle[0], middle[1], bounds[5] + 300);
  camera->SetViewUp(0, 1, 0);
  cadView->GetRenderer()->ResetCamera();
  cad.GetViewLayout()->RenderViews(nullptr);
  QApplication::processEvents();
  const auto onView = [&](double dx, double dy) {
    const double world[3] = {middle[0] + dx, middle[1] + dy, middle[2]};
    double display[3];
    cadView->WorldToDisplay(world, display);
    const double ratio = cadView->devicePixelRatioF();
    return QPoint(int(std::lround(display[0] / ratio)),
                  int(std::lround((cadView->height() * ratio - 1 - display[1]) / ratio)));
  };
  const auto mouse = [&](QEvent::Type type, const QPoint& at, Qt::MouseButton button) {
    QMouseEvent event(type, QPointF(at), QPointF(cadView->mapToGlobal(at)), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(cadView, &event);
    QApplication::processEvents();
  };
  const double r = (bounds[1] - bounds[0]) / 4;

  // "Stop Region": a stroke across the dome marks it 2, as one undo step; the outline button
  // brings the outline tool back.
  Press(trayPanel->GetStopRegionButton());
  ASSERT_EQ(cad.GetCurrentToolId(), 41);
  ASSERT_NE(dynamic_cast<xVolumeOffsetRegionsWidget*>(cad.GetActiveToolWidget()), nullptr);
  const auto* marks =
      vtkUnsignedCharArray::SafeDownCast(trayUndercut->GetMesh()->GetPointData()->GetArray("OffsetRegions"));
  ASSERT_NE(marks, nullptr) << "the brush switches the marks on";
  const auto drag = [&](QEvent::Type type, const QPoint& at) {
    QMouseEvent event(type, QPointF(at), QPointF(cadView->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cadView, &event);
    QApplication::processEvents();
  };
  xUndoManager* undo = GetUndoManager();
  ASSERT_NE(undo, nullptr);
  const int undoSteps = undo->GetGroupCount();
  mouse(QEvent::MouseMove, onView(-r / 2, 0), Qt::NoButton);
  drag(QEvent::MouseButtonPress, onView(-r / 2, 0));
  for (int i = 1; i <= 8; ++i) drag(QEvent::MouseMove, onView(-r / 2 + r * i / 8, 0));
  drag(QEvent::MouseButtonRelease, onView(r / 2, 0));
  int stopped = 0;
  for (vtkIdType i = 0; i < marks->GetNumberOfValues(); ++i) stopped += marks->GetValue(i) == 2;
  EXPECT_GT(stopped, 10);
  EXPECT_EQ(undo->GetGroupCount(), undoSteps + 1);
  EXPECT_EQ(undo->GetUndoText(), "Use Region Tool");
  Shoot("7_tray_stop_region_cad_view");
  Press(trayPanel->GetDrawButton(0));
  ASSERT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kTrayDrawTool);

  for (double azimuth : {20.0, 110.0, 200.0, 290.0}) {
    const QPoint at = onView(r * std::cos(vtkMath::RadiansFromDegrees(azimuth)),
                             r * std::sin(vtkMath::RadiansFromDegrees(azimuth)));
    mouse(QEvent::MouseMove, at, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
  }
  EXPECT_GE(cad.GetContourPointCount(), 3);
  Shoot("7_tray_outline_cad_view");

  // Apply makes the tray in the module.
  size_t messages = boxes.Messages().size();
  Press(trayPanel->GetGenerateButton());
  for (size_t i = messages; i < boxes.Messages().size(); ++i) ADD_FAILURE() << boxes.Messages()[i].text.toStdString();
  xVolumeLabel* tray = cad.FindVolumeLabelOfKind(28);
  ASSERT_NE(tray, nullptr);
  ASSERT_NE(tray->GetMesh(), nullptr);
  EXPECT_GT(tray->GetMesh()->GetNumberOfPoints(), 100);
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_TRUE(trayPanel->GetDeleteButton()->isEnabled());
  EXPECT_FALSE(trayPanel->GetDrawButton(0)->isChecked());
  Shoot("7_tray_applied_cad_view");

  // 34: the module keeps running with the tray selected alone for the handle tools.
  Press(ui.nextVLBtn);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_TRAY);
  ASSERT_TRUE(cad.RunsGuideTools());
  ASSERT_EQ(cad.FindVolumeLabelOfKind(28), tray) << "the tray stays in the module";
  EXPECT_FALSE(frmmainform->Get3DView()->isVisible());
  EXPECT_TRUE(cadView->isVisible());
  ASSERT_EQ(cad.GetDocument()->GetSelection().size(), 1u);
  EXPECT_EQ(cad.GetDocument()->GetSelection()[0], tray);
  TFreeModellation* modelling = manager->freeModellation;
  ASSERT_NE(modelling, nullptr);
  ASSERT_TRUE(modelling->isVisible());
  EXPECT_FALSE(modelling->btnMergeTrayHandle->isEnabled());
  messages = boxes.Messages().size();
  Press(modelling->btnTrayHandle);
  for (size_t i = messages; i < boxes.Messages().size(); ++i) ADD_FAILURE() << boxes.Messages()[i].text.toStdString();
  EXPECT_EQ(cad.GetCurrentToolId(), 37);
  camera->SetFocalPoint(middle[0], middle[1], (bounds[4] + bounds[5]) / 2);
  camera->SetPosition(middle[0], middle[1], bounds[5] + 300);
  camera->SetViewUp(0, 1, 0);
  cadView->GetRenderer()->ResetCamera();
  cad.GetViewLayout()->RenderViews(nullptr);
  const QPoint top = onView(0, 0);
  mouse(QEvent::MouseMove, top, Qt::NoButton);
  mouse(QEvent::MouseMove, top + QPoint(1, 0), Qt::NoButton);
  mouse(QEvent::MouseButtonPress, top, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, top, Qt::LeftButton);
  ASSERT_TRUE(modelling->btnMergeTrayHandle->isEnabled()) << "the handle is placed on the tray";
  const std::vector<double> before(tray->GetVolumeValues(), tray->GetVolumeValues() + tray->GetVoxelCount());
  Press(modelling->btnMergeTrayHandle);
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_EQ(cad.GetUndoText(), "Add Handle");
  EXPECT_NE(std::vector<double>(tray->GetVolumeValues(), tray->GetVolumeValues() + tray->GetVoxelCount()), before);
  const QImage handleShot = Shoot("8_tray_handle_cad_view");
  EXPECT_LT(CommonColourShare(handleShot, RectInWindow(modelling)), 0.97) << "the free-modelling panel shows";

  // Next hands the tray and its undercut to the planner.
  messages = boxes.Messages().size();
  Press(ui.nextVLBtn);
  for (size_t i = messages; i < boxes.Messages().size(); ++i) ADD_FAILURE() << boxes.Messages()[i].text.toStdString();
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_FINISH);
  EXPECT_FALSE(cad.IsCreated());
  // The project manager shows the volume again in its 3D view: the steps' hiding of it ends with them.
  EXPECT_TRUE(view3D->isVisible());
  EXPECT_TRUE(render->IsVolumeVisible()) << "the volume stays hidden after the tray wizard";
  const double drawnAfter = ShareOffBackground(Shoot("9_finish_after_tray"), RectInWindow(view3D));
  EXPECT_GT(drawnAfter, drawnBefore / 2) << "the 3D view is empty after the tray wizard";
  TPolyObjectVTK* made = frmmainform->FindObjectMesh("Tray");
  ASSERT_NE(made, nullptr);
  ASSERT_GT(made->GetPolyData()->GetNumberOfPoints(), 100);
  // The tray sits on the dome in the planner's space.
  double placed[6];
  made->GetActor()->GetBounds(placed);
  EXPECT_GT(placed[0], centre[0] - radius - 10);
  EXPECT_LT(placed[1], centre[0] + radius + 10);
  EXPECT_GT(placed[5], centre[2] + radius / 2);
  EXPECT_NE(frmmainform->FindObjectMesh("Tray Undercut"), nullptr);
  // The tray is the part inside the outline: it covers the dome's top, which the outline
  // (a circle of half the dome's radius around it) encloses.
  {
    vtkMatrix4x4* placement = made->GetActor()->GetMatrix();
    vtkPoints* points = made->GetPolyData()->GetPoints();
    int overTop = 0;
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
      double p[4] = {0, 0, 0, 1};
      points->GetPoint(i, p);
      placement->MultiplyPoint(p, p);
      const double across = std::hypot(p[0] - centre[0], p[1] - centre[1]);
      overTop += across < radius / 4 && p[2] > centre[2] + radius;
    }
    EXPECT_GT(overTop, 10) << "the tray leaves the dome's top inside the outline bare";
  }

  // "Create Tray" again, "Edit existing Tray": step 34 with the planner's tray in the module.
  // Leaving it without Next (Back twice, to the block-out) keeps the planner's tray as it was.
  const vtkIdType trayPoints = made->GetPolyData()->GetNumberOfPoints();
  bool chosen = false;
  vl::kit::SetChooserDialogHook([&chosen](QDialog* dialog) {
    QTimer::singleShot(0, dialog, [dialog, &chosen] {
      auto* edit = dialog->findChild<TVLButton*>(QStringLiteral("upperRightBtn"));
      chosen = edit && edit->GetCaption() == QStringLiteral("Edit existing Tray");
      if (edit) edit->click();
    });
  });
  Press(ui.btnVintrelloTray);
  vl::kit::SetChooserDialogHook(nullptr);
  ASSERT_TRUE(chosen);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_TRAY);
  ASSERT_TRUE(cad.RunsGuideTools());
  ASSERT_NE(cad.FindVolumeLabelOfKind(28), nullptr) << "the planner's tray comes into the module";
  Press(ui.backVLBtn);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_DESIGN_TRAY);
  Press(ui.backVLBtn);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_UNDERCUT);
  TPolyObjectVTK* kept = frmmainform->FindObjectMesh("Tray");
  ASSERT_NE(kept, nullptr) << "the cancelled edit deleted the planner's tray";
  EXPECT_EQ(kept->GetPolyData()->GetNumberOfPoints(), trayPoints);
  EXPECT_NE(frmmainform->FindObjectMesh("Tray Undercut"), nullptr);
}

// The tray made again on the edit road ("Edit existing Tray", Back, Delete, Apply on the outline
// that comes back) with the same values is the tray made first: the module's block-out comes
// from the planner in the planner's grid units, and the millimetres of the offset and the
// thickness must still be millimetres on it.
TEST_F(GuideWorkflow, ATrayMadeAgainOnTheEditRoadIsTheTrayMadeFirst) {
  if (!vltest::OnOwnXScreen()) return;
  vltest::MessageRecorder boxes(QMessageBox::Ok);
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(ImportScan(), nullptr);
  manager->SetLayoutType(_WIZARD_FINISH, false);
  Press(ui.btnVintrelloTray);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_UNDERCUT);
  ASSERT_NE(BlockOutTheScan(26), nullptr);
  Press(ui.nextVLBtn);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_DESIGN_TRAY);
  x3DViewWidget* cadView = ShownCadView();
  ASSERT_NE(cadView, nullptr);
  TCreateTrayWidget* trayPanel = manager->createTrayWidget;
  ASSERT_NE(trayPanel, nullptr);
  ASSERT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kTrayDrawTool);
  trayPanel->GetTrayOffsetRow()->setValue(2.5);
  trayPanel->GetThicknessRow()->setValue(2.0);
  trayPanel->GetIndividualOffsetRow()->setValue(1.0);

  // The outline: a ring of half the dome's radius round its top, clicked in the view from above.
  const xMeshLabel* model = nullptr;
  for (const auto& object : cad.GetDocument()->GetObjects())
    if (auto* mesh = dynamic_cast<xMeshLabel*>(object.get()); mesh && mesh->GetName() == "Model") model = mesh;
  ASSERT_NE(model, nullptr);
  double bounds[6];
  model->GetMesh()->GetBounds(bounds);
  const double middle[3] = {(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, bounds[5]};
  vtkCamera* camera = cadView->GetRenderer()->GetActiveCamera();
  camera->SetFocalPoint(middle[0], middle[1], (bounds[4] + bounds[5]) / 2);
  camera->SetPosition(middle[0], middle[1], bounds[5] + 300);
  camera->SetViewUp(0, 1, 0);
  cadView->GetRenderer()->ResetCamera();
  cad.GetViewLayout()->RenderViews(nullptr);
  QApplication::processEvents();
  const double r = (bounds[1] - bounds[0]) / 4;
  for (double azimuth : {20.0, 110.0, 200.0, 290.0}) {
    const double a = vtkMath::RadiansFromDegrees(azimuth);
    const double world[3] = {middle[0] + r * std::cos(a), middle[1] + r * std::sin(a), middle[2]};
    double display[3];
    cadView->WorldToDisplay(world, display);
    const double ratio = cadView->devicePixelRatioF();
    const QPoint at(int(std::lround(display[0] / ratio)),
                    int(std::lround((cadView->height() * ratio - 1 - display[1]) / ratio)));
    for (auto type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(at), QPointF(cadView->mapToGlobal(at)),
                        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(cadView, &event);
      QApplication::processEvents();
    }
  }
  const int outlinePoints = cad.GetContourPointCount();
  ASSERT_GE(outlinePoints, 3);
  Press(trayPanel->GetGenerateButton());
  const xVolumeLabel* first = cad.FindVolumeLabelOfKind(28);
  ASSERT_NE(first, nullptr);
  const std::array<double, 2> firstOff = TrayDistancesFromModel(*first, *model, 0.05, 0.95);
  // Offset 2.5 over the block-out, 2.0 thick: the inner side about 2.5 off, the outer about 4.5.
  EXPECT_NEAR(firstOff[0], 2.5, 0.6);
  EXPECT_NEAR(firstOff[1], 4.5, 0.8);
  double firstSize[3];
  first->GetSpacing(firstSize);
  const double firstSpacing = firstSize[0];

  // Handed back (34, then Next), then "Edit existing Tray", Back, Delete, Apply.
  Press(ui.nextVLBtn);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_TRAY);
  Press(ui.nextVLBtn);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_FINISH);
  vl::kit::SetChooserDialogHook([](QDialog* dialog) {
    QTimer::singleShot(0, dialog, [dialog] {
      if (auto* edit = dialog->findChild<TVLButton*>(QStringLiteral("upperRightBtn"))) edit->click();
    });
  });
  Press(ui.btnVintrelloTray);
  vl::kit::SetChooserDialogHook(nullptr);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_TRAY);
  Press(ui.backVLBtn);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_DESIGN_TRAY);
  trayPanel = manager->createTrayWidget;
  ASSERT_NE(trayPanel, nullptr);
  Press(trayPanel->GetDeleteButton());
  ASSERT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kTrayDrawTool);
  EXPECT_EQ(cad.GetContourPointCount(), outlinePoints) << "the outline comes back";
  EXPECT_EQ(trayPanel->GetTrayOffsetRow()->textValue(), "2.5");
  EXPECT_EQ(trayPanel->GetThicknessRow()->textValue(), "2.0");
  model = nullptr;
  for (const auto& object : cad.GetDocument()->GetObjects())
    if (auto* mesh = dynamic_cast<xMeshLabel*>(object.get()); mesh && mesh->GetName() == "Model") model = mesh;
  ASSERT_NE(model, nullptr);
  const size_t messages = boxes.Messages().size();
  Press(trayPanel->GetGenerateButton());
  for (size_t i = messages; i < boxes.Messages().size(); ++i) ADD_FAILURE() << boxes.Messages()[i].text.toStdString();
  const xVolumeLabel* again = cad.FindVolumeLabelOfKind(28);
  ASSERT_NE(again, nullptr);
  const std::array<double, 2> againOff = TrayDistancesFromModel(*again, *model, 0.05, 0.95);
  EXPECT_NEAR(againOff[0], firstOff[0], 0.3) << "the inner side lies as far off the model";
  EXPECT_NEAR(againOff[1], firstOff[1], 0.3) << "the outer side lies as far off the model";
  double againSize[3];
  again->GetSpacing(againSize);
  EXPECT_NEAR(againSize[0], firstSpacing, 0.1 * firstSpacing) << "the grid is as fine in millimetres";
  frmmainform->WizardExit();
}

// A tray that came back with its project: "Create Tray", "Tray already exists.", "Edit existing
// Tray" opens the free-modelling page on the planner's tray in a run that made no block-out, with
// its brushes and holes on as in the run that made the tray, and an Add/Remove stroke on the
// tray changes it as one undo step.
TEST_F(GuideWorkflow, AReopenedTrayIsModelledWithTheFreeModellingTools) {
  if (!vltest::OnOwnXScreen()) return;
  vltest::MessageRecorder boxes(QMessageBox::Ok);
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  TPolyObjectVTK* scan = ImportScan();
  ASSERT_NE(scan, nullptr);
  // The tray and its block-out as the project's reader hands them over: meshes on the scan's
  // placement with their voxels (negative inside), two balls over the dome's base.  The grid
  // lies in the scan's units, the values are millimetres, as the module made them.
  ASSERT_NE(frmmainform->RawData(), nullptr);
  const double unit = frmmainform->RawData()->GetMinSpacing();
  double own[6];
  scan->GetPolyData()->GetBounds(own);
  const double base[3] = {(own[0] + own[1]) / 2, (own[2] + own[3]) / 2, own[4]};
  const double dome = (own[1] - own[0]) / 2;
  for (const auto& [name, grow] : {std::pair<const char*, double>{"Tray Undercut", 0.5}, {"Tray", 3.0}}) {
    const double ballRadius = dome + grow;
    vtkNew<vtkSphereSource> ball;
    ball->SetCenter(base);
    ball->SetRadius(ballRadius);
    ball->SetThetaResolution(48);
    ball->SetPhiResolution(48);
    ball->Update();
    TPolyObjectVTK* mesh =
        frmmainform->AddPolyDataObject(ball->GetOutput(), name, QColor(255, 192, 1), scan->GetActor(), QString(), false);
    ASSERT_NE(mesh, nullptr) << name;
    // A grid about as fine as the module's (the loaded shell's own values limit what is added
    // within two voxels of its surface, and the brush adds beyond them).
    const double spacing = std::max(0.25, ballRadius / 48);
    const int n = int(std::ceil(2 * (ballRadius + 3 * spacing) / spacing)) + 1;
    vtkNew<vtkImageData> shell;
    shell->SetDimensions(n, n, n);
    shell->SetSpacing(spacing, spacing, spacing);
    shell->SetOrigin(base[0] - (n - 1) * spacing / 2, base[1] - (n - 1) * spacing / 2, base[2] - (n - 1) * spacing / 2);
    shell->AllocateScalars(VTK_DOUBLE, 1);
    for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
      double p[3];
      shell->GetPoint(i, p);
      shell->GetPointData()->GetScalars()->SetTuple1(
          i, (std::hypot(p[0] - base[0], p[1] - base[1], p[2] - base[2]) - ballRadius) * unit);
    }
    mesh->outerOffset = 0;
    mesh->SetShellVolume(shell);
  }
  manager->SetLayoutType(_WIZARD_FINISH, false);

  bool chosen = false;
  vl::kit::SetChooserDialogHook([&chosen](QDialog* dialog) {
    QTimer::singleShot(0, dialog, [dialog, &chosen] {
      auto* edit = dialog->findChild<TVLButton*>(QStringLiteral("upperRightBtn"));
      chosen = edit && edit->GetCaption() == QStringLiteral("Edit existing Tray");
      if (edit) edit->click();
    });
  });
  Press(ui.btnVintrelloTray);
  vl::kit::SetChooserDialogHook(nullptr);
  ASSERT_TRUE(chosen);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_TRAY);
  x3DViewWidget* cadView = ShownCadView();
  ASSERT_NE(cadView, nullptr);
  xVolumeLabel* tray = cad.FindVolumeLabelOfKind(28);
  ASSERT_NE(tray, nullptr) << "the planner's tray comes into the module";
  ASSERT_NE(tray->GetMesh(), nullptr);
  ASSERT_GT(tray->GetMesh()->GetNumberOfPoints(), 100);

  TFreeModellation* modelling = manager->freeModellation;
  ASSERT_NE(modelling, nullptr);
  ASSERT_TRUE(modelling->isVisible());
  for (QToolButton* tool : {modelling->btnVolumeAdd, modelling->btnVolumeSmooth, modelling->btnVolumeFill,
                            modelling->btnExtrusions, modelling->btnExtrusionsSlot, modelling->btnTrayHandle})
    EXPECT_TRUE(tool->isEnabled()) << tool->text().toStdString() << " is grey on the reopened tray";
  for (TVLSettingsSlider* row : {modelling->GetBrushSizeRow(), modelling->GetBrushStrengthRow(),
                                 modelling->GetHoleSizeRow(), modelling->GetHoleLengthRow()})
    EXPECT_TRUE(row->isEnabled()) << row->labelText().toStdString();

  // The Add brush on the tray's top, seen from above (the bounds where the tray is drawn).
  Press(modelling->btnVolumeAdd);
  ASSERT_EQ(cad.GetCurrentToolId(), 26);
  double bounds[6];
  ASSERT_NE(tray->GetActor(), nullptr);
  tray->GetActor()->GetBounds(bounds);
  const double middle[3] = {(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, bounds[5]};
  vtkCamera* camera = cadView->GetRenderer()->GetActiveCamera();
  camera->SetFocalPoint(middle[0], middle[1], (bounds[4] + bounds[5]) / 2);
  camera->SetPosition(middle[0], middle[1], bounds[5] + 300);
  camera->SetViewUp(0, 1, 0);
  cadView->GetRenderer()->ResetCamera();
  cad.GetViewLayout()->RenderViews(nullptr);
  QApplication::processEvents();
  const auto onView = [&](double dx, double dy) {
    const double world[3] = {middle[0] + dx, middle[1] + dy, middle[2]};
    double display[3];
    cadView->WorldToDisplay(world, display);
    const double ratio = cadView->devicePixelRatioF();
    return QPoint(int(std::lround(display[0] / ratio)),
                  int(std::lround((cadView->height() * ratio - 1 - display[1]) / ratio)));
  };
  const auto mouse = [&](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(cadView->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(cadView, &event);
    QApplication::processEvents();
  };
  xUndoManager* undo = GetUndoManager();
  ASSERT_NE(undo, nullptr);
  const int undoSteps = undo->GetGroupCount();
  const std::vector<double> before(tray->GetVolumeValues(), tray->GetVolumeValues() + tray->GetVoxelCount());
  const double r = (bounds[1] - bounds[0]) / 4;
  double cameraBefore[9], cameraAfter[9];
  camera->GetPosition(cameraBefore);
  camera->GetFocalPoint(cameraBefore + 3);
  camera->GetViewUp(cameraBefore + 6);
  mouse(QEvent::MouseMove, onView(-r / 2, 0), Qt::NoButton);
  mouse(QEvent::MouseButtonPress, onView(-r / 2, 0), Qt::LeftButton);
  for (int i = 1; i <= 8; ++i) mouse(QEvent::MouseMove, onView(-r / 2 + r * i / 8, 0), Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, onView(r / 2, 0), Qt::NoButton);
  camera->GetPosition(cameraAfter);
  camera->GetFocalPoint(cameraAfter + 3);
  camera->GetViewUp(cameraAfter + 6);
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(cameraAfter[i], cameraBefore[i], 1e-6) << "the stroke moved the camera, value " << i;
  EXPECT_NE(std::vector<double>(tray->GetVolumeValues(), tray->GetVolumeValues() + tray->GetVoxelCount()), before)
      << "the stroke left the tray as it was";
  EXPECT_EQ(undo->GetGroupCount(), undoSteps + 1);
  Shoot("11_reopened_tray_brush");
  for (size_t i = 0; i < boxes.Messages().size(); ++i)
    if (boxes.Messages()[i].title != "Information") ADD_FAILURE() << boxes.Messages()[i].text.toStdString();
}

// The block-out on the module's own tools, as a user gets it: the CAD view in place of the 3D
// window, "Choose Scan" and a click on the scan there pick the model, Apply makes its undercut,
// the Add brush started after an orientation button of the 3D view (its turn over or still on
// its way) keeps the camera the button chose, a stroke of it adds to the undercut as one undo step
// that the wizard bar's Undo and Redo take back and bring again, and Next draws the guide (or the
// tray's outline) on that undercut.
class ModulesBlockOut : public GuideWorkflow, public ::testing::WithParamInterface<bool> {};

// The lightest grey level of a picture's pixels inside `area`.
int Brightest(const QImage& picture, const QRect& area) {
  int brightest = 0;
  const QRect inside = area.intersected(picture.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) brightest = std::max(brightest, qGray(picture.pixel(x, y)));
  return brightest;
}

// A row's caption shows in the window as bright as the caption paints itself: nothing lies over
// it.  `shot` is a picture of the main window.
void ExpectCaptionUncovered(const QImage& shot, const TVLSettingsSlider* row) {
  auto* caption = row->findChild<QLabel*>(QStringLiteral("settingName"));
  ASSERT_NE(caption, nullptr);
  ASSERT_TRUE(caption->isVisible());
  const int own = Brightest(caption->grab().toImage(), caption->rect());
  ASSERT_GT(own, 100) << "the caption paints its text light";
  const QRect inWindow(caption->mapTo(frmmainform, QPoint(0, 0)), caption->size());
  EXPECT_GE(Brightest(shot, inWindow), own * 9 / 10)
      << row->labelText().toStdString() << " shows dimmed in the window";
}

TEST_P(ModulesBlockOut, ThenBrushAndOutline) {
  if (!vltest::OnOwnXScreen()) return;
  const bool tray = GetParam();
  const int undercutTool = tray ? TfrmMainForm::kTrayUndercutTool : TfrmMainForm::kUndercutTool;
  const int undercutKind = tray ? 26 : 25;
  const QString shot = tray ? QStringLiteral("10_module_tray_") : QStringLiteral("9_module_");
  vltest::MessageRecorder boxes(QMessageBox::Ok);
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(ImportScan(), nullptr);
  manager->SetLayoutType(_WIZARD_FINISH, false);
  Press(tray ? ui.btnVintrelloTray : ui.btnVintrello);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_UNDERCUT);
  x3DViewWidget* cadView = ShownCadView();
  ASSERT_NE(cadView, nullptr);
  EXPECT_EQ(cad.GetCurrentToolId(), undercutTool);
  xMeshLabel* model = nullptr;
  for (const auto& object : cad.GetDocument()->GetObjects())
    if (auto* mesh = dynamic_cast<xMeshLabel*>(object.get()); mesh && mesh->GetName() == "Model") model = mesh;
  ASSERT_NE(model, nullptr) << "the scan comes into the module";
  // Only the tray's block-out offers its regions.
  auto* colourings = frmmainform->modelUndercutForm->modelUndercutPnl->findChild<TUndercutColouringRow*>();
  ASSERT_NE(colourings, nullptr);
  EXPECT_EQ(colourings->GetTrayRegionsButton()->isVisible(), tray);

  // The camera looks down on the model; points of the view around its middle are on the dome.
  double bounds[6];
  model->GetMesh()->GetBounds(bounds);
  const double middle[3] = {(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, bounds[5]};
  const auto lookDown = [&] {
    vtkCamera* camera = cadView->GetRenderer()->GetActiveCamera();
    camera->SetFocalPoint(middle[0], middle[1], (bounds[4] + bounds[5]) / 2);
    camera->SetPosition(middle[0], middle[1], bounds[5] + 300);
    camera->SetViewUp(0, 1, 0);
    cadView->GetRenderer()->ResetCamera();
    cad.GetViewLayout()->RenderViews(nullptr);
    QApplication::processEvents();
  };
  lookDown();
  const auto onView = [&](double dx, double dy) {
    const double world[3] = {middle[0] + dx, middle[1] + dy, middle[2]};
    double display[3];
    cadView->WorldToDisplay(world, display);
    const double ratio = cadView->devicePixelRatioF();
    return QPoint(int(std::lround(display[0] / ratio)),
                  int(std::lround((cadView->height() * ratio - 1 - display[1]) / ratio)));
  };
  const auto mouse = [&](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(cadView->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(cadView, &event);
    QApplication::processEvents();
  };

  // "Choose Scan": the pick tool; a click on the scan brings the block-out tool back on it.
  Ui_modelUndercutFrm& undercut = *frmmainform->modelUndercutForm;
  Press(undercut.btnSelectGuideSource);
  ASSERT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kSourcePickTool);
  mouse(QEvent::MouseMove, onView(0, 0), Qt::NoButton);
  mouse(QEvent::MouseButtonPress, onView(0, 0), Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, onView(0, 0), Qt::NoButton);
  QApplication::processEvents();
  ASSERT_EQ(cad.GetCurrentToolId(), undercutTool);
  auto* tool = dynamic_cast<xVolumeUndercutWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetModel(), model);
  Shoot(shot + "block_out_picked");

  // Apply: the model's undercut, the tool ending with it.
  size_t messages = boxes.Messages().size();
  Press(undercut.modelUndercutApplyBtn);
  QApplication::processEvents();
  for (size_t i = messages; i < boxes.Messages().size(); ++i) ADD_FAILURE() << boxes.Messages()[i].text.toStdString();
  xVolumeLabel* made = cad.FindVolumeLabelOfKind(undercutKind);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->GetMesh(), nullptr);
  EXPECT_GT(made->GetMesh()->GetNumberOfPoints(), 100);
  EXPECT_EQ(made->GetName(), "Model - Undercut");
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_TRUE(frmmainform->HasWizardUndercut());
  lookDown();
  const QImage undercutShot = Shoot(shot + "block_out_undercut");

  // The free-modelling panel comes on with the undercut: its brush rows are enabled, in the
  // caption's enabled colour, and show so in the window (no cover of the side column over them).
  TFreeModellation* modelling = manager->freeModellation;
  ASSERT_NE(modelling, nullptr);
  ASSERT_TRUE(modelling->isVisible());
  for (TVLSettingsSlider* row : {modelling->GetBrushSizeRow(), modelling->GetBrushStrengthRow()}) {
    ASSERT_TRUE(row->isEnabled()) << row->labelText().toStdString();
    const auto* caption = row->findChild<QLabel*>(QStringLiteral("settingName"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->palette().color(QPalette::Active, QPalette::WindowText), QColor(0xa0, 0xa0, 0xa0));
    ExpectCaptionUncovered(undercutShot, row);
  }
  // The two brush buttons of a row show their captions whole: the caption, the icon's box and
  // some 10 pixels of border, padding and gap fit in the button ("Add/Remove" read "Add...ove").
  for (QToolButton* button : {static_cast<QToolButton*>(modelling->btnVolumeAdd),
                              static_cast<QToolButton*>(modelling->btnVolumeSmooth)})
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + button->iconSize().width() + 10,
              button->width())
        << button->text().toStdString();

  // An orientation button turns the CAD view: the brush, started once the turn is over or on its
  // way, starts on the camera the button chose, in a view that takes its strokes, and the camera
  // stays there.  Tilted first, the view's "top" button turns it back to looking straight down.
  cad.GetDocument()->SetSelection({made}, nullptr, false);
  vtkCamera* camera = cadView->GetRenderer()->GetActiveCamera();
  const auto cameraState = [camera] {
    std::array<double, 9> state;
    camera->GetPosition(state.data());
    camera->GetFocalPoint(state.data() + 3);
    camera->GetViewUp(state.data() + 6);
    return state;
  };
  const auto expectCamera = [&](const std::array<double, 9>& wanted, const char* when) {
    const std::array<double, 9> now = cameraState();
    for (size_t i = 0; i < now.size(); ++i) EXPECT_NEAR(now[i], wanted[i], 1e-6) << when << ", value " << i;
  };
  lookDown();
  const std::array<double, 9> chosen = cameraState();
  xAnimator* animator = GetAnimator();
  ASSERT_NE(animator, nullptr);
  for (const bool turnOver : {true, false}) {
    const char* const when = turnOver ? "after the turn" : "during the turn";
    camera->Elevation(30);
    camera->OrthogonalizeViewUp();
    cad.GetViewLayout()->RenderViews(nullptr);
    Press(ui.headTopBtn);
    if (turnOver)
      ASSERT_TRUE(vltest::ProcessUntil([animator] { return animator->GetCount() == 0; }));
    else
      ASSERT_GT(animator->GetCount(), 0u) << "the view still turns";
    Press(modelling->btnVolumeAdd);
    ASSERT_EQ(cad.GetCurrentToolId(), 26);
    expectCamera(chosen, when);
    EXPECT_TRUE(cadView->isEnabled()) << when;
    QTest::qWait(int(xCameraAnimation::kDuration * 1000) + 200);
    expectCamera(chosen, when);
    if (turnOver) Press(modelling->btnVolumeAdd);
  }

  // The Add brush: one stroke across the undercut raises its volume, as one undo step.
  xUndoManager* undo = GetUndoManager();
  ASSERT_NE(undo, nullptr);
  const int undoSteps = undo->GetGroupCount();
  const std::vector<double> before(made->GetVolumeValues(), made->GetVolumeValues() + made->GetVoxelCount());
  const double r = (bounds[1] - bounds[0]) / 4;
  const std::array<double, 9> beforeStroke = cameraState();
  mouse(QEvent::MouseMove, onView(-r / 2, 0), Qt::NoButton);
  mouse(QEvent::MouseButtonPress, onView(-r / 2, 0), Qt::LeftButton);
  for (int i = 1; i <= 8; ++i) mouse(QEvent::MouseMove, onView(-r / 2 + r * i / 8, 0), Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, onView(r / 2, 0), Qt::NoButton);
  expectCamera(beforeStroke, "after the stroke");
  EXPECT_NE(std::vector<double>(made->GetVolumeValues(), made->GetVolumeValues() + made->GetVoxelCount()), before);
  EXPECT_EQ(undo->GetGroupCount(), undoSteps + 1);
  Shoot(shot + "block_out_brush");
  // The wizard bar's Undo takes the stroke back to the very voxels; its Redo brings it again.
  auto* undoButton = frmmainform->findChild<QAbstractButton*>(QStringLiteral("undoBtn"));
  auto* redoButton = frmmainform->findChild<QAbstractButton*>(QStringLiteral("redoBtn"));
  ASSERT_TRUE(undoButton && redoButton);
  const auto volume = [made] {
    return std::vector<double>(made->GetVolumeValues(), made->GetVolumeValues() + made->GetVoxelCount());
  };
  const std::vector<double> stroked = volume();
  Press(undoButton);
  EXPECT_EQ(volume(), before);
  Press(redoButton);
  EXPECT_EQ(volume(), stroked);
  cad.SetTool(0);

  // Next: the guide step draws on the module's own undercut.
  Press(ui.nextVLBtn);
  ASSERT_EQ(manager->currentLayoutType, tray ? _WIZARD_DESIGN_TRAY : _WIZARD_CREATE_GUIDE);
  ASSERT_NE(ShownCadView(), nullptr);
  xVolumeLabel* target = cad.FindVolumeLabelOfKind(undercutKind);
  ASSERT_EQ(target, made);
  EXPECT_EQ(cad.GetCurrentToolId(), tray ? TfrmMainForm::kTrayDrawTool : TfrmMainForm::kGuideDrawTool);
  auto* drawing = dynamic_cast<xDrawSurgicalGuideWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->GetTarget(), target);
  const QImage outlineShot = Shoot(shot + "outline_step");
  // The guide step keeps the free-modelling panel over the side column's cover too.
  if (!tray) {
    ASSERT_TRUE(modelling->isVisible());
    ExpectCaptionUncovered(outlineShot, modelling->GetBrushSizeRow());
  }

  // Plain clicks on the undercut outline the guide, and Apply makes it from them.
  lookDown();
  for (double azimuth : {20.0, 110.0, 200.0, 290.0}) {
    const QPoint at = onView(r * std::cos(vtkMath::RadiansFromDegrees(azimuth)),
                             r * std::sin(vtkMath::RadiansFromDegrees(azimuth)));
    mouse(QEvent::MouseMove, at, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
  }
  EXPECT_EQ(cad.GetContourPointCount(), 4);
  Shoot(shot + "outline_drawn");
  messages = boxes.Messages().size();
  Press(tray ? manager->createTrayWidget->GetGenerateButton() : frmmainform->surgicalGuideForm->modelBitesplintApplyBtn);
  QApplication::processEvents();
  for (size_t i = messages; i < boxes.Messages().size(); ++i) ADD_FAILURE() << boxes.Messages()[i].text.toStdString();
  xVolumeLabel* result = cad.FindVolumeLabelOfKind(tray ? 28 : 27);
  ASSERT_NE(result, nullptr) << "Apply makes the " << (tray ? "tray" : "guide");
  ASSERT_NE(result->GetMesh(), nullptr);
  EXPECT_GT(result->GetMesh()->GetNumberOfPoints(), 100);
  Shoot(shot + "outline_applied");
}

// A scan brought in as a user brings one, through "Import scans" and the matching step (three
// point pairs, "Fit points", Apply) rather than read straight in, is the block-out's model: it
// comes into the module, the step opens with it in the CAD view's sight, "Choose Scan" and a
// click where it shows pick it and Apply is offered.
TEST_F(GuideWorkflow, AScanImportedAndMatchedIsTheBlockOutsModel) {
  if (!vltest::OnOwnXScreen()) return;
  vltest::MessageRecorder boxes(QMessageBox::Ok);
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  // The dome's file, named as an upper jaw's scan, so that its kind is the model's and no question
  // is asked.
  TPresenter3D* presenter = frmmainform->Get3DView()->GetPresenter();
  double bounds[6];
  presenter->GetRenderer()->ComputeVisiblePropBounds(bounds);
  double top[3];
  for (int i = 0; i < 3; ++i) top[i] = (bounds[2 * i] + bounds[2 * i + 1]) / 2;
  top[2] = bounds[5] + 2;
  const double size = std::min(bounds[1] - bounds[0], bounds[3] - bounds[2]) / 4;
  const vtkSmartPointer<vtkPolyData> dome = vltest::DomeMesh(64, 33, size, top);
  const QString file = folder.filePath(QStringLiteral("UpperJaw_scan.stl"));
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputData(dome);
  writer->SetFileName(file.toLocal8Bit().constData());
  writer->SetFileTypeToBinary();
  ASSERT_EQ(writer->Write(), 1);

  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  auto& chooser = TfrmMainForm::ScanFileChooser();
  const auto saved = chooser;
  chooser = [&] { return QStringList{file}; };
  QAction* import = frmmainform->viewerToolbar->scanActions[TVLViewerToolbar::ScanImport];
  ASSERT_TRUE(import->isEnabled());
  import->trigger();
  chooser = saved;
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);

  // Three pairs: points of the reference as the scan's view shows it, the same points a little
  // further along x in the volume's view.
  TWidget3D* scanView = manager->RegistrationWidget(manager->matchingView);
  TWidget3D* volumeView = manager->RegistrationWidget(manager->registrationView);
  ASSERT_TRUE(scanView && volumeView && manager->GetRegistrationMesh());
  vtkPolyData* reference = manager->GetRegistrationMesh()->GetPolyData();
  vtkMatrix4x4* placement = manager->GetRegistrationMesh()->GetActor()->GetMatrix();
  ASSERT_GT(reference->GetNumberOfPoints(), 100);
  for (const vtkIdType id : {vtkIdType(0), reference->GetNumberOfPoints() / 3, 2 * reference->GetNumberOfPoints() / 3}) {
    double local[4] = {0, 0, 0, 1}, world[4];
    reference->GetPoint(id, local);
    placement->MultiplyPoint(local, world);
    ASSERT_TRUE(frmmainform->AddRegistrationMarker(scanView, world, 1.0));
    world[0] += 1.5;
    ASSERT_TRUE(frmmainform->AddRegistrationMarker(volumeView, world, 0));
  }
  Ui_matchingWizardFrm& matching = *frmmainform->matchingForm;
  Press(matching.btnRegisterPoints);
  auto* scan = dynamic_cast<TImplant*>(manager->currentScan);
  ASSERT_NE(scan, nullptr) << "Fit points imports the scan";
  EXPECT_EQ(scan->GetType(), 29);
  const vtkIdType scanPoints = scan->GetImplantMesh()->GetPolyData()->GetNumberOfPoints();
  Press(ui.nextVLBtn);
  ASSERT_NE(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  ASSERT_FALSE(scan->IsDeleted()) << "the matched scan stays";

  manager->SetLayoutType(_WIZARD_FINISH, false);
  Press(ui.btnVintrello);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_CREATE_UNDERCUT);
  x3DViewWidget* cadView = ShownCadView();
  ASSERT_NE(cadView, nullptr);
  xMeshLabel* model = nullptr;
  for (const auto& object : cad.GetDocument()->GetObjects())
    if (auto* mesh = dynamic_cast<xMeshLabel*>(object.get()); mesh && mesh->GetName() == "Model") model = mesh;
  ASSERT_NE(model, nullptr) << "the matched scan comes into the module";
  EXPECT_EQ(model->GetMesh()->GetNumberOfPoints(), scanPoints);
  auto* colourings = frmmainform->modelUndercutForm->modelUndercutPnl->findChild<TUndercutColouringRow*>();
  ASSERT_NE(colourings, nullptr);
  EXPECT_FALSE(colourings->GetTrayRegionsButton()->isVisible()) << "a surgical guide has no tray regions";

  // The step opens with the scan in sight: its middle lies inside the view and the scan spans a
  // good part of it, where the user clicks it, the camera as the step left it.
  cad.GetViewLayout()->RenderViews(nullptr);
  QApplication::processEvents();
  Shoot("11_matched_scan_step");
  double modelBounds[6];
  model->GetMesh()->GetBounds(modelBounds);
  const auto onView = [&](const double world[3]) {
    double display[3];
    cadView->WorldToDisplay(world, display);
    const double ratio = cadView->devicePixelRatioF();
    return QPoint(int(std::lround(display[0] / ratio)),
                  int(std::lround((cadView->height() * ratio - 1 - display[1]) / ratio)));
  };
  const double middle[3] = {(modelBounds[0] + modelBounds[1]) / 2, (modelBounds[2] + modelBounds[3]) / 2,
                            modelBounds[5]};
  const double side[3] = {modelBounds[1], middle[1], middle[2]};
  const QPoint at = onView(middle);
  ASSERT_TRUE(cadView->rect().contains(at)) << at.x() << " " << at.y() << " outside the view";
  EXPECT_GT(std::abs(onView(side).x() - at.x()), cadView->height() / 10) << "the scan is a speck";
  Ui_modelUndercutFrm& undercut = *frmmainform->modelUndercutForm;
  Press(undercut.btnSelectGuideSource);
  ASSERT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kSourcePickTool);
  for (auto type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(at), QPointF(cadView->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(cadView, &event);
    QApplication::processEvents();
  }
  ASSERT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kUndercutTool);
  auto* tool = dynamic_cast<xVolumeUndercutWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetModel(), model);
  // Apply is offered on the picked scan (what it makes is the other block-out walks' matter).
  EXPECT_TRUE(undercut.modelUndercutApplyBtn->isEnabled());
  Shoot("11_matched_scan_picked");

  // Back to the project manager: the block-out's free-modelling panel goes with its step.
  ASSERT_NE(manager->freeModellation, nullptr);
  EXPECT_TRUE(manager->freeModellation->isVisible());
  Press(ui.backVLBtn);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_FINISH);
  EXPECT_FALSE(manager->freeModellation->isVisible());
}

INSTANTIATE_TEST_SUITE_P(GuideAndTray, ModulesBlockOut, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tray" : "Guide"; });

}  // namespace
