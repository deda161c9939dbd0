// The 3D item collection's display operations on groups of items, and DrawAll: the implants'
// slice cuts on worker threads (this test runs under ThreadSanitizer in CI), the filled cuts on
// the view, the overlay only where it is used, and the guide line of a pending placement.

#include "Item3DSceneSupport.h"

#include "TBitmap.h"
#include "TCPRCurve.h"
#include "TImplantVTK.h"
#include "TModalRunner.h"
#include "TNerve.h"
#include "TPolyObjectVTK.h"
#include "TSectionRaster.h"
#include "TThinslab.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using scenetest::Item3DScene;

// Green over the grey slice: the implants' default colour (filled translucent) and the guide's.
bool IsGreenish(const QColor& c) { return c.green() - std::max(c.red(), c.blue()) > 60; }

// A pixel of the guide over the slice (antialiased lines spread over two rows).
bool Greenish(const QImage& image, const QPoint& at) {
  return IsGreenish(image.pixelColor(at)) || IsGreenish(image.pixelColor(at - QPoint(0, 1)));
}

int Representation(TPolyObjectVTK* mesh) {
  return mesh ? mesh->GetActor()->GetProperty()->GetRepresentation() : -1;
}

class Item3DDisplayTest : public ::testing::Test {
 protected:
  TImplant* Implant(const std::array<double, 3>& at) { return scene.AddImplant(at); }

  // Four implants side by side on the slice of every pane (3 mm wide, 6 mm long, upright).
  std::vector<TImplant*> Row() {
    std::vector<TImplant*> row;
    for (double x : {4.0, 12.0, 20.0, 28.0}) row.push_back(Implant({x, 12, 8}));
    return row;
  }

  // The drawn colour of a model point in the view, after the view's own pass and DrawAll.
  QColor Drawn(TWidget2D* view, const std::array<double, 3>& world) {
    double screen[2];
    view->WorldToScreen(world.data(), screen);
    const QImage image = view->GetBitmap()->toImage();
    return image.pixelColor(static_cast<int>(std::lround(screen[0])),
                            static_cast<int>(std::lround(screen[1])));
  }

  void Redraw(TWidget2D* view) {
    view->Draw(0);
    collection.DrawAll(view);
  }

  Item3DScene scene;
  vltest::MessageRecorder recorder;
  TItem3DCollection& collection = *scene.collection;
  scenetest::Item3DServices& services = scene.services;
};

// ---- visibility --------------------------------------------------------------------------------

TEST_F(Item3DDisplayTest, SavedVisibilityComesBackAndDeletedItemsAreLeftAlone) {
  TImplant* shown = Implant({4, 12, 8});
  TImplant* hidden = Implant({12, 12, 8});
  hidden->SetVisible(0);
  TImplant* deleted = Implant({20, 12, 8});
  collection.DeleteItemByPointer(deleted);
  deleted->SetSavedVisibility(7);
  TCPRCurve* curve = collection.CreateCPRCurve("curve");

  collection.SaveVisibility();
  for (TObject3D* item : std::vector<TObject3D*>{shown, hidden, curve}) {
    EXPECT_EQ(item->IsVisible(), 0);
  }
  EXPECT_EQ(deleted->GetSavedVisibility(), 7);

  collection.RestoreVisibility();
  EXPECT_EQ(shown->IsVisible(), 1);
  EXPECT_EQ(hidden->IsVisible(), 0);
  EXPECT_EQ(curve->IsVisible(), 1);
  EXPECT_EQ(deleted->IsVisible(), 0);
}

TEST_F(Item3DDisplayTest, ImplantsOnlyWithoutTheirGuideParts) {
  TImplant* implant = Implant({4, 12, 8});
  implant->SetVisible(0);
  implant->SetCenterlineVisible(0);
  implant->UpdateSleeve(1, 0);
  implant->UpdateGuidePart(1, 0, nullptr);
  implant->SetScanAbutmentVisible(1);
  implant->SetHealingCapVisible(1);
  TImplant* surface = collection.CreateImplant(1, false);
  surface->SetGenericMesh(5, 5);
  surface->SetVisible(0);

  collection.ShowImplantsOnly(true, false);
  EXPECT_EQ(implant->IsVisible(), 1);
  EXPECT_EQ(implant->IsCenterlineVisible(), 1);
  EXPECT_EQ(implant->GetSleeveObject(), nullptr);
  EXPECT_EQ(implant->GetSleeveShapeObject(), nullptr);
  EXPECT_EQ(implant->GetGuideObject(), nullptr);
  EXPECT_EQ(implant->IsAbutmentVisible(), 0);
  EXPECT_EQ(implant->IsSecondaryAbutmentVisible(), 0);
  EXPECT_EQ(implant->IsScanAbutmentVisible(), 0);
  EXPECT_EQ(implant->IsHealingCapVisible(), 0);
  EXPECT_EQ(surface->IsVisible(), 0) << "only real implants";
}

TEST_F(Item3DDisplayTest, WireframeReachesTheGuidePartAndTheSleeveShape) {
  TImplant* implant = Implant({4, 12, 8});
  implant->UpdateSleeve(1, 0);
  implant->UpdateGuidePart(1, 0, nullptr);
  ASSERT_NE(implant->GetGuideObject(), nullptr);
  ASSERT_NE(implant->GetSleeveShapeObject(), nullptr);
  TImplant* deleted = Implant({12, 12, 8});
  collection.DeleteItemByPointer(deleted);

  collection.SetWireframeMode(true);
  EXPECT_EQ(Representation(implant->GetImplantMesh()), VTK_WIREFRAME);
  EXPECT_EQ(Representation(implant->GetGuideObject()), VTK_WIREFRAME);
  EXPECT_EQ(Representation(implant->GetSleeveShapeObject()), VTK_WIREFRAME);
  EXPECT_EQ(Representation(deleted->GetImplantMesh()), VTK_SURFACE);

  collection.SetWireframeMode(false);
  EXPECT_EQ(Representation(implant->GetImplantMesh()), VTK_SURFACE);
  EXPECT_EQ(Representation(implant->GetGuideObject()), VTK_SURFACE);
  EXPECT_EQ(Representation(implant->GetSleeveShapeObject()), VTK_SURFACE);

  collection.SetShadingMode(true);
  EXPECT_EQ(implant->GetImplantMesh()->GetActor()->GetProperty()->GetInterpolation(), VTK_FLAT);
  collection.SetShadingMode(false);
  EXPECT_EQ(implant->GetImplantMesh()->GetActor()->GetProperty()->GetInterpolation(), VTK_GOURAUD);
}

TEST_F(Item3DDisplayTest, ImplantsOrPinsAreEnabledByGroup) {
  TImplant* implant = Implant({4, 12, 8});
  TImplant* pin = Implant({12, 12, 8});
  pin->SetSubType(_FIXATION_PIN);
  const struct {
    bool on, pins;
    int implantEnabled, pinEnabled;
  } cases[] = {{true, false, 1, 0}, {true, true, 0, 1}, {false, false, 0, 0}, {false, true, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "on " << c.on << " pins " << c.pins);
    implant->SetEnabled(1 - c.implantEnabled);
    pin->SetEnabled(1 - c.pinEnabled);
    collection.EnableImplantsOrPins(c.on, c.pins);
    EXPECT_EQ(implant->IsEnabled(), c.implantEnabled);
    EXPECT_EQ(pin->IsEnabled(), c.pinEnabled);
  }
}

TEST_F(Item3DDisplayTest, ShiftMovesEveryImplantButTheOneBeingPlaced) {
  TImplant* moved = Implant({4, 12, 8});
  TImplant* placing = Implant({12, 12, 8});
  placing->SetInteractionMode(TImplant::kModePlacing);
  const double offset[3] = {1, -2, 3};
  collection.ShiftImplants(offset);
  double origin[3];
  moved->GetOrigin(origin);
  EXPECT_DOUBLE_EQ(origin[0], 5);
  EXPECT_DOUBLE_EQ(origin[1], 10);
  EXPECT_DOUBLE_EQ(origin[2], 11);
  placing->GetOrigin(origin);
  EXPECT_DOUBLE_EQ(origin[0], 12);
  double shift[3];
  collection.GetImplantShift(shift);
  EXPECT_EQ(std::vector<double>(shift, shift + 3), (std::vector<double>{1, -2, 3}));
}

TEST_F(Item3DDisplayTest, ReportOrderAndSettings) {
  std::vector<std::unique_ptr<scenetest::TestItem>> owned;
  std::vector<TObject3D*> implants;
  for (const char* name : {"12", "3", "x", "21"}) {
    owned.push_back(std::make_unique<scenetest::TestItem>());
    owned.back()->SetName(name);
    implants.push_back(owned.back().get());
  }
  std::stable_sort(implants.begin(), implants.end(), TItem3DCollection::LessByNameNumber);
  QStringList names;
  for (TObject3D* item : implants) names << item->GetName();
  EXPECT_EQ(names, (QStringList{"x", "3", "12", "21"})) << "a name that is no number counts 0";

  std::sort(implants.begin(), implants.end(), TItem3DCollection::LessByName);
  names.clear();
  for (TObject3D* item : implants) names << item->GetName();
  EXPECT_EQ(names, (QStringList{"12", "21", "3", "x"})) << "pins in text order";

  TImplant* implant = Implant({4, 12, 8});
  const double sizes[2] = {80, 90};
  const double other[2] = {1, 2};
  // Numbers beyond the integer range (or none at all) are truncated safely.
  const double integers[][2] = {{2.9, -3.7}, {std::nan(""), 1e300}};
  for (const auto& c : integers) {
    collection.SetReportSettings(sizes, other, other, c, "text", Qt::red);
    EXPECT_EQ(implant->GetReportText(), "text");
    EXPECT_EQ(implant->GetReportColor(), QColor(Qt::red));
  }
}

TEST_F(Item3DDisplayTest, PanoramicThinSlabOnAndOff) {
  services.layoutType = 4;
  collection.SetCPRThinSlab(2);
  auto* slab = dynamic_cast<TThinslab*>(collection.FindItemOfKind(_THIN_SLAB, _LAYOUT_THIN_SLAB));
  ASSERT_NE(slab, nullptr);
  EXPECT_EQ(slab->GetBoundView(), scene.View(CPR));
  EXPECT_EQ(slab->IsEnabled(), 1);
  EXPECT_EQ(slab->GetSecondMode(), 1);
  EXPECT_EQ(slab->GetOwnerLayout(), 4);

  collection.SetCPRThinSlab(1);
  EXPECT_EQ(collection.CountItems(_THIN_SLAB, false), 1);
  EXPECT_EQ(slab->GetSecondMode(), 0);

  collection.SetCPRThinSlab(0);
  EXPECT_EQ(slab->IsEnabled(), 0);
  EXPECT_EQ(services.thinSlabDisplay, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(services.clippingRangeResets, 3);
}

TEST_F(Item3DDisplayTest, GuideExportChoice) {
  const struct {
    const char* button;
    int expected;
  } cases[] = {{"exportForMillingBtn", 1}, {"exportForPrintingBtn", 2}, {"closeBtn", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    const auto previous = TModalRunner::SetDialogRunner([&c](QDialog& dialog) {
      if (*c.button) dialog.findChild<QAbstractButton*>(c.button)->click();
      return dialog.result();
    });
    EXPECT_EQ(collection.AskGuideExportKind(), c.expected);
    TModalRunner::SetDialogRunner(previous);
  }
}

// ---- DrawAll -----------------------------------------------------------------------------------

// The suite the thread-sanitizer run picks up (its name ends in "Threads").
class Item3DDrawAllThreads : public Item3DDisplayTest {};

TEST_F(Item3DDrawAllThreads, ImplantCutsRunOnThreadsAndFillTheView) {
  const std::vector<TImplant*> row = Row();
  TWidget2D* coronal = scene.View(CORONAL);
  Redraw(coronal);

  EXPECT_EQ(collection.GetLastDrawThreadRuns(), 2) << "one run for the cuts, one for the fills";
  for (TImplant* implant : row) {
    ASSERT_NE(implant->GetImplantMesh()->GetSliceCut(), nullptr);
    EXPECT_GT(implant->GetImplantMesh()->GetSliceCut()->GetNumberOfPoints(), 0);
  }
  ASSERT_NE(coronal->GetOverlayImage(), nullptr);
  // Inside each implant's section, away from its outline: filled in the implant's (green)
  // colour over the slice; between two implants the slice shows through.
  ASSERT_EQ(row[0]->GetColor(), QColor(Qt::green));
  for (TImplant* implant : row) {
    double origin[3];
    implant->GetOrigin(origin);
    EXPECT_TRUE(IsGreenish(Drawn(coronal, {origin[0] + 1.5, origin[1], origin[2] - 1.0})));
  }
  EXPECT_FALSE(IsGreenish(Drawn(coronal, {8, 12, 8})));

  // Drawn again after a move: the section follows, no trace stays where the implant was.
  const double away[3] = {4, 12, 40};
  row[0]->SetPosition(away);
  Redraw(coronal);
  EXPECT_FALSE(IsGreenish(Drawn(coronal, {5.5, 12, 7})));
  EXPECT_TRUE(IsGreenish(Drawn(coronal, {13.5, 12, 7})));
}

TEST_F(Item3DDrawAllThreads, WhatEachViewDrawsOnWhichThread) {
  const std::vector<TImplant*> row = Row();
  TImplant* hidden = Implant({8, 12, 8});
  hidden->SetVisible(0);
  TImplant* placing = Implant({16, 12, 8});
  placing->SetInteractionMode(TImplant::kModePlacing);

  // The axial view uses no overlay: it is dropped, the cuts still run on threads.
  TWidget2D* axial = scene.View(AXIAL);
  axial->PrepareOverlayImage();
  Redraw(axial);
  EXPECT_EQ(axial->GetOverlayImage(), nullptr);
  EXPECT_EQ(collection.GetLastDrawThreadRuns(), 1);
  EXPECT_NE(row[1]->GetImplantMesh()->GetSliceCut(), nullptr);
  // Hidden implants are not cut; one being placed is left to its own drawing.
  EXPECT_EQ(hidden->GetImplantMesh()->GetSliceCut(), nullptr);

  // In layout 13 nothing is drawn.
  TWidget2D* sagittal = scene.View(SAGITTAL);
  services.layoutType = 13;
  collection.DrawAll(sagittal);
  EXPECT_EQ(collection.GetLastDrawThreadRuns(), 0);
  EXPECT_EQ(sagittal->GetOverlayImage(), nullptr);
}

TEST_F(Item3DDrawAllThreads, SlabViewFillsEachImplantsSectionFromRastersMadeOnThreads) {
  const std::vector<TImplant*> row = Row();
  TWidget2D* coronal = scene.View(CORONAL);
  coronal->SetFilterMode(FILTER_MIP, 6);
  Redraw(coronal);
  // The plane cuts and plane fills step aside in a slab; the section rasters take a run.
  EXPECT_EQ(collection.GetLastDrawThreadRuns(), 3);
  for (TImplant* implant : row) {
    SCOPED_TRACE(implant->GetName().toStdString());
    TImplantVTK* body = implant->GetImplantMesh();
    ASSERT_NE(implant->GetPartSection(body), nullptr);
    EXPECT_GT(implant->GetPartSection(body)->CountSet(), 0);
    double origin[3];
    implant->GetOrigin(origin);
    // Painted opaque in the implant's shown colour, with nothing of the slice mixed in.
    EXPECT_EQ(Drawn(coronal, {origin[0] + 0.5, origin[1], origin[2] - 1.0}).rgb(), body->GetColor().rgb());
  }
  EXPECT_FALSE(IsGreenish(Drawn(coronal, {8, 12, 8})));
  coronal->SetFilterMode(FILTER_MPR, 0);
}

TEST_F(Item3DDrawAllThreads, SingleImplantIsCutOnTheGuiThread) {
  TImplant* implant = Implant({12, 12, 8});
  TWidget2D* coronal = scene.View(CORONAL);
  Redraw(coronal);
  EXPECT_EQ(collection.GetLastDrawThreadRuns(), 0);
  ASSERT_NE(implant->GetImplantMesh()->GetSliceCut(), nullptr);
  ASSERT_NE(coronal->GetOverlayImage(), nullptr);
  EXPECT_TRUE(IsGreenish(Drawn(coronal, {13.5, 12, 7})));

  collection.DropSliceCuts();
  EXPECT_EQ(implant->GetImplantMesh()->GetSliceCut(), nullptr);
}

// The implant pending after the first click shows at once, follows the pointer, and stays in its
// view whatever redraws it meanwhile (other redraws wiped it, so the first click showed nothing).
TEST_F(Item3DDisplayTest, PendingPlacementGuideFollowsTheMouseInItsViewOnly) {
  services.drawWindows = true;
  TWidget2D* coronal = scene.View(CORONAL);
  TWidget2D* sagittal = scene.View(SAGITTAL);
  collection.SetMode(TItem3DCollection::kModeImplant);
  collection.SetPendingNames({"4"});
  EXPECT_TRUE(collection.PlacementHint().startsWith("Implant 4: click the centre")) << collection.PlacementHint().toStdString();
  const QPointF start(60, 50);
  const QPointF mouse(140, 50);
  QMouseEvent press(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  collection.ItemMousePress(&press, coronal, 0);
  ASSERT_TRUE(collection.IsPlacementPending());
  EXPECT_TRUE(collection.PlacementHint().startsWith("Implant 4: click towards the apex")) << collection.PlacementHint().toStdString();
  {
    const QImage first = coronal->GetBitmap()->toImage();
    bool mark = false;
    for (int dy = -5; dy <= 5 && !mark; ++dy)
      for (int dx = -5; dx <= 5 && !mark; ++dx) mark = IsGreenish(first.pixelColor(start.toPoint() + QPoint(dx, dy)));
    EXPECT_TRUE(mark) << "the first click shows at once";
  }

  QMouseEvent move(QEvent::MouseMove, mouse, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  services.mouseHandled = 0;
  collection.ItemMouseMove(&move, coronal);
  const QPoint middle = ((start + mouse) / 2).toPoint();
  EXPECT_TRUE(Greenish(coronal->GetBitmap()->toImage(), middle));
  // The implant's outline: its crown end lies half the default length (10 mm) from the first click,
  // on the side away from the pointer.
  double worldStart[3], worldMouse[3];
  coronal->ScreenToWorld(start.x(), start.y(), worldStart);
  coronal->ScreenToWorld(mouse.x(), mouse.y(), worldMouse);
  double axis[3], crown[3], crownScreen[2];
  for (int a = 0; a < 3; ++a) axis[a] = worldStart[a] - worldMouse[a];
  const double norm = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  for (int a = 0; a < 3; ++a) crown[a] = worldStart[a] + axis[a] / norm * scene.volume.Get()->MmToModel(5.0);
  coronal->WorldToScreen(crown, crownScreen);
  ASSERT_LT(crownScreen[0], start.x() - 3);
  const QImage drawn = coronal->GetBitmap()->toImage();
  bool crownEdge = false;
  for (int dx = -1; dx <= 1 && !crownEdge; ++dx) crownEdge = Greenish(drawn, QPoint(int(std::lround(crownScreen[0])) + dx, 50));
  EXPECT_TRUE(crownEdge) << "no outline at x " << crownScreen[0];

  Redraw(sagittal);
  EXPECT_FALSE(Greenish(sagittal->GetBitmap()->toImage(), middle));
  // A plain redraw of the same view keeps it.
  Redraw(coronal);
  EXPECT_TRUE(Greenish(coronal->GetBitmap()->toImage(), middle));

  // Entering the placement mode again forgets the first click.
  collection.SetMode(TItem3DCollection::kModeImplant);
  EXPECT_FALSE(collection.IsPlacementPending());
  Redraw(coronal);
  EXPECT_FALSE(Greenish(coronal->GetBitmap()->toImage(), middle));
}

// The views of a cross-section grid share one pane, which the mouse move redraws as a whole: the
// guide shows only in the view that took the first click, and a move over another view of the
// pane (whose pixels are another section's) leaves it where it was.
TEST_F(Item3DDisplayTest, PendingPlacementGuideStaysInItsViewOfASharedPane) {
  services.drawWindows = true;
  scenetest::MeasurePane& pane = *scene.panes.at(CORONAL);
  TWidget2D* first = pane.widget;
  TWidget2D* second = pane.window->AddWidget2D(
      std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(scene.volume.Get(), CORONAL)));
  ASSERT_NE(second, nullptr);
  second->GetProvider()->SetOrigin(scenetest::Item3DScene::kCentre.data());
  second->GetPresenter()->SetZoom(0.25);
  for (TWidget2D* view : {first, second}) {
    double image[2];
    view->GetPresenter()->WorldToImage(scenetest::Item3DScene::kCentre.data(), image);
    view->GetPresenter()->SetPan(image[0], image[1]);
    view->GetPresenter()->Render();
    view->Draw(0);
  }
  ASSERT_GE(first->width(), 90);
  ASSERT_GE(second->width(), 90);

  collection.SetMode(TItem3DCollection::kModeImplant);
  const QPointF start(10, 50);
  const QPointF mouse(80, 50);
  const QPoint middle = ((start + mouse) / 2).toPoint();
  QMouseEvent press(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  collection.ItemMousePress(&press, first, 0);
  ASSERT_TRUE(collection.IsPlacementPending());

  // A point on the line the guide would draw to the other view's pointer, clear of the outline.
  const QPointF elsewhere(80, 5);
  const QPoint elsewhereMiddle = (start + (elsewhere - start) * 0.8).toPoint();
  const struct {
    const char* what;
    TWidget2D* under;
    QPointF at;
  } cases[] = {{"mouse over the first view", first, mouse}, {"mouse over the other view", second, elsewhere}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QMouseEvent move(QEvent::MouseMove, c.at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    services.mouseHandled = 0;
    collection.ItemMouseMove(&move, c.under);
    EXPECT_TRUE(Greenish(first->GetBitmap()->toImage(), middle)) << "the guide stays at the first view's pointer";
    EXPECT_FALSE(Greenish(first->GetBitmap()->toImage(), elsewhereMiddle)) << "it never takes the other view's pixels";
    EXPECT_FALSE(Greenish(second->GetBitmap()->toImage(), middle)) << "the other view of the pane";
  }
}

}  // namespace
