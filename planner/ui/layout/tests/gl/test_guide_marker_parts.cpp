// The branded guide markers in the running window: markers on the cross section named in order,
// a search that finds nothing leaving nothing behind, the parts of an implant by its slope and
// piece (files, names, colours, the slope's tilt of sleeve and implant), rebuilding one implant's
// parts without touching another's, touching sleeves flagged, and the workflow's end removing
// every part.
#include "../LayoutSwitchHost.h"

#include "CPRPanels.h"
#include "TCPRCurve.h"
#include "TSorbNavi.h"
#include "TGuideMarkerState.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TWidget2D.h"
#include "T2DProvider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QPushButton>
#include <QFileInfo>

#include <array>
#include <vector>
#include <cmath>

namespace {

using GuideMarkerParts = vltest::LayoutSwitchTest;
using Vec = std::array<double, 3>;

double AngleDegrees(const Vec& a, const Vec& b) {
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  const double na = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const double nb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  return std::acos(std::clamp(dot / (na * nb), -1.0, 1.0)) * 180.0 / M_PI;
}

Vec Axis(TObject3D* object) {
  Vec first{}, second{}, third{};
  dynamic_cast<TImplant*>(object)->GetDirections(first.data(), second.data(), third.data());
  return first;
}

QString FileOf(TObject3D* object) { return QFileInfo(dynamic_cast<TImplant*>(object)->GetSTLFileName()).fileName(); }

TEST(GuideMarkerTables, SlopeAndPieceFiles) {
  vltest::App();
  struct Slope {
    int slope;
    const char* file;
    double angle;
  } const slopes[] = {{0, "Sorb_part_X.stl", 0},   {1, "Sorb_part_Z.stl", 10}, {2, "Sorb_part_Y.stl", 5},
                      {3, "Sorb_part_Y.stl", -5},  {4, "Sorb_part_Z.stl", -10}, {5, "", 0}, {-1, "", 0}};
  for (const Slope& s : slopes) {
    EXPECT_EQ(TLayoutManager::SorbelixSlopeFile(s.slope), s.file) << s.slope;
    EXPECT_EQ(TLayoutManager::SorbelixSlopeAngle(s.slope), s.angle) << s.slope;
  }
  const char* pieces[] = {"Sorb_part_A.stl", "Sorb_part_C.stl", "Sorb_part_B.stl", "Sorb_part_B.stl", "Sorb_part_C.stl",
                          "Sorb_part_C.stl", "Sorb_part_B.stl", "Sorb_part_B.stl", "Sorb_part_C.stl"};
  for (int p = 0; p < 9; ++p) EXPECT_EQ(TLayoutManager::SorbelixPieceFile(p), pieces[p]) << p;
  EXPECT_EQ(TLayoutManager::SorbelixPieceFile(9), "");
  // Every file the tables name is laid out beside the program.
  for (const char* name : {"sorbelix_dereference.stl", "Sorb_pin.stl", "Sorb_sleeve_X.stl", "Sorb_part_A.stl",
                           "Sorb_part_B.stl", "Sorb_part_C.stl", "Sorb_part_X.stl", "Sorb_part_Y.stl", "Sorb_part_Z.stl"})
    EXPECT_TRUE(QFileInfo::exists(TLayoutManager::SorbelixMeshFolder() + name)) << name;
}

TEST_F(GuideMarkerParts, MarkersOnTheCrossSectionAreNumberedAndNeedACurve) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  // The dental curve the marker step slices along.
  TCPRCurve* curve = items->CreateCPRCurve("Mandible_CPR");
  ASSERT_NE(curve, nullptr);
  const std::array<int, 3> x{6, 20, 34}, y{30, 8, 30}, z{12, 12, 12};
  curve->SetPointsFromVoxels(x.data(), y.data(), z.data(), 3);
  curve->SetJaw(1);
  items->SetCurrentCPR(curve);
  frmmainform->startSorbelixRegistrationWizard();
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_SORBELIX_MARKERS);
  auto* page = frmmainform->findChild<QDockWidget*>("guideMarkerPageDock");
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->isHidden()) << "the marker step shows its page";
  for (const char* name : {"btnSorbelixAdd", "btnSorbelixSearch", "btnSorbelixBestFit", "btnSorbelixNext"})
    EXPECT_TRUE(page->findChild<QWidget*>(name)->isEnabled()) << name;
  ASSERT_NE(items->GetCurrentCPR(), nullptr);
  // The step shows the cross section a marker is placed on, and the panorama it moves along.
  for (const int type : {CORONAL, CPR}) {
    TPresenterWindow* window = manager->GetPresenterWindow(type, false);
    ASSERT_NE(window, nullptr) << type;
    EXPECT_TRUE(window->isVisible()) << type;
    EXPECT_GT(window->width(), 100) << type;
    EXPECT_GT(window->height(), 100) << type;
  }
  TWidget2D* section = manager->GetPresenterWindow(CORONAL, false)->GetWidget2D();
  ASSERT_NE(section, nullptr);
  ASSERT_NE(section->GetProvider(), nullptr);
  EXPECT_GT(section->GetProvider()->GetWidth(), 0) << "the section shows an image";
  Vec sectionOrigin{};
  section->GetOrigin(sectionOrigin.data());
  for (int n = 1; n <= 2; ++n) {
    ASSERT_TRUE(manager->AddSorbelixMarker()) << n;
    auto* marker = dynamic_cast<TImplant*>(manager->sorbelixMarkers->back());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetName(), QString("Sorbelix %1").arg(n));
    EXPECT_EQ(marker->GetType(), _MESH_OBJECT);
    EXPECT_EQ(marker->GetSubType(), _MESH_OBJECT);
    Vec at{};
    marker->GetOrigin(at.data());
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(at[a], sectionOrigin[a], 1e-6) << "on the shown section";
  }
  EXPECT_EQ(manager->sorbelixMarkers->size(), 2u);

  // A volume without a marker: the provisional one goes again, silently.
  {
    vltest::MessageRecorder boxes;
    EXPECT_EQ(manager->SearchSorbelixMarkers(), 0);
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_EQ(manager->sorbelixMarkers->size(), 2u);
  }

  // No curve: the user is told, no marker is made.
  items->SetCurrentCPR(nullptr);
  vltest::MessageRecorder boxes;
  EXPECT_FALSE(manager->AddSorbelixMarker());
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.contains("panoramic curve"));
  EXPECT_EQ(manager->sorbelixMarkers->size(), 2u);
  // The page's Exit ends the workflow.
  qobject_cast<QPushButton*>(page->findChild<QWidget*>("btnSorbelixExit"))->click();
  EXPECT_NE(manager->GetLayoutType(), _WIZARD_SORBELIX_MARKERS);
  EXPECT_TRUE(manager->sorbelixMarkers->empty());
  EXPECT_TRUE(page->isHidden());
}

class GuideMarkerPartsBuilt : public GuideMarkerParts {
 protected:
  // Two certified markers along +z at the given x (model units), with their implants.
  void MakeImplants(double x0, double x1) {
    TItem3DCollection* items = frmmainform->GetItem3DCollection();
    manager->SetLayoutType(_WIZARD_SORBELIX_MARKERS);
    ASSERT_EQ(manager->currentLayoutType, _WIZARD_SORBELIX_MARKERS);
    for (double x : {x0, x1}) {
      TImplant* marker = frmmainform->ImportSurfaceFile(
          TLayoutManager::SorbelixMeshFolder() + "sorbelix_dereference.stl", "Sorbelix", false);
      ASSERT_NE(marker, nullptr);
      const double origin[3] = {x, 20, 12}, axis[3] = {0, 0, 1}, up[3] = {0, 1, 0};
      marker->SetImplantOrientation(origin, axis, up);
      marker->UpdateDirections();
      manager->sorbelixMarkers->push_back(marker);
    }
    manager->SetLayoutType(_WIZARD_SORBELIX_PINS, false, true);
    manager->CreateImplantsFromMarkers();
    ASSERT_EQ(manager->sorbelixImplants.size(), 2);
    ASSERT_EQ(manager->sorbelixLinkedMarkers.size(), 2);
    (void)items;
  }
};

TEST_F(GuideMarkerPartsBuilt, SlopeAndPieceChooseTheFilesAndTheTilt) {
  MakeImplants(20, 60);
  // The navigation panel was bound to the last implant and built its parts.
  EXPECT_NE(manager->sorbelixSleeves[1], nullptr);
  TObject3D* otherSleeve = manager->sorbelixSleeves[1];
  auto* implant = dynamic_cast<TImplant*>(manager->sorbelixImplants[0]);
  const Vec markerAxis = Axis(manager->sorbelixLinkedMarkers[0]);
  // The pose the panel re-poses the implant to before every rebuild.
  Vec origin{}, first{}, second{}, third{};
  implant->GetOrigin(origin.data());
  implant->GetDirections(first.data(), second.data(), third.data());
  struct Case {
    int slope, piece;
    const char* slopeFile;
    const char* pieceFile;
    double tilt;
  } const cases[] = {
      {0, 0, "Sorb_part_X.stl", "Sorb_part_A.stl", 0},
      {3, 5, "Sorb_part_Y.stl", "Sorb_part_C.stl", -5},
      {1, 6, "Sorb_part_Z.stl", "Sorb_part_B.stl", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slopeFile);
    implant->GetImplantMesh()->AlignAxis(first.data(), second.data());
    implant->SetPosition(origin.data());
    TGuideMarkerState state;
    state.slopeMode = c.slope;
    state.pieceMode = c.piece;
    manager->BuildSorbelixParts(implant, state);
    ASSERT_NE(manager->sorbelixPins[0], nullptr);
    ASSERT_NE(manager->sorbelixPieces[0], nullptr);
    ASSERT_NE(manager->sorbelixSleeves[0], nullptr);
    ASSERT_NE(manager->sorbelixSlopeParts[0], nullptr);
    EXPECT_EQ(manager->sorbelixPins[0]->GetName(), "Sorbelix_PIN");
    EXPECT_EQ(manager->sorbelixPieces[0]->GetName(), "Sorbelix_STL");
    EXPECT_EQ(manager->sorbelixSleeves[0]->GetName(), "Sorbelix_Sleeve");
    EXPECT_EQ(manager->sorbelixSlopeParts[0]->GetName(), "Sorbelix_STL_ROT");
    EXPECT_EQ(manager->sorbelixSlopeParts[0]->GetColor(), QColor(Qt::green));
    EXPECT_EQ(manager->sorbelixSleeves[0]->GetColor(), QColor(Qt::yellow));
    EXPECT_EQ(FileOf(manager->sorbelixSlopeParts[0]), c.slopeFile);
    EXPECT_EQ(FileOf(manager->sorbelixPieces[0]), c.pieceFile);
    EXPECT_EQ(FileOf(manager->sorbelixPins[0]), "Sorb_pin.stl");
    // The sleeve and the implant tilt together by the slope from the marker's axis.
    const Vec sleeveAxis = Axis(manager->sorbelixSleeves[0]);
    EXPECT_NEAR(AngleDegrees(sleeveAxis, markerAxis), std::fabs(c.tilt), 1e-6);
    // Turned about the sleeve's third direction by the signed slope angle.
    Vec s1{}, s2{}, s3{};
    dynamic_cast<TImplant*>(manager->sorbelixSleeves[0])->GetDirections(s1.data(), s2.data(), s3.data());
    const Vec turn = {markerAxis[1] * s1[2] - markerAxis[2] * s1[1], markerAxis[2] * s1[0] - markerAxis[0] * s1[2],
                      markerAxis[0] * s1[1] - markerAxis[1] * s1[0]};
    const double sine = turn[0] * s3[0] + turn[1] * s3[1] + turn[2] * s3[2];
    EXPECT_NEAR(sine, std::sin(c.tilt * M_PI / 180.0), 1e-6);
    EXPECT_NEAR(AngleDegrees(Axis(implant), sleeveAxis), 0.0, 1e-6);
    // The pin stays on the marker's axis.
    EXPECT_NEAR(AngleDegrees(Axis(manager->sorbelixPins[0]), markerAxis), 0.0, 1e-6);
  }
  // The other implant's parts stayed as they were.
  EXPECT_EQ(manager->sorbelixSleeves[1], otherSleeve);

  // Selecting the first implant binds the panel to it.
  TSorbNavi* panel = FindGuideMarkerPanel(*frmmainform);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetImplant(), manager->sorbelixImplants[1]);
  frmmainform->GetItem3DCollection()->SelectItem(implant, 1);
  EXPECT_EQ(panel->GetImplant(), implant);
}

TEST_F(GuideMarkerPartsBuilt, TouchingSleevesAreFlaggedAndRebuildingOneKeepsTheOther) {
  // 8 model units apart: the 5 mm sleeves (10 model units) overlap.
  MakeImplants(20, 28);
  TGuideMarkerState state;
  manager->BuildSorbelixParts(manager->sorbelixImplants[0], state);
  manager->BuildSorbelixParts(manager->sorbelixImplants[1], state);
  auto* first = dynamic_cast<TImplant*>(manager->sorbelixSleeves[0]);
  auto* second = dynamic_cast<TImplant*>(manager->sorbelixSleeves[1]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetWarningFlag(), 1);
  EXPECT_EQ(second->GetWarningFlag(), 1);

  // The first one's parts again, turned 10 degrees away: the second keeps its objects, and the
  // pair is checked again (a tilted sleeve still touches at the foot).
  TObject3D* secondPin = manager->sorbelixPins[1];
  state.slopeMode = 4;
  manager->BuildSorbelixParts(manager->sorbelixImplants[0], state);
  EXPECT_EQ(manager->sorbelixSleeves[1], second);
  EXPECT_EQ(manager->sorbelixPins[1], secondPin);
  EXPECT_NE(manager->sorbelixSleeves[0], nullptr);

  // Apart: no flag after the recheck.
  manager->RemoveSorbelixParts(manager->sorbelixImplants[0]);
  EXPECT_EQ(manager->sorbelixSleeves[0], nullptr);
  manager->CheckSorbelixSleeveCollisions();
  EXPECT_EQ(second->GetWarningFlag(), 0);

  // The workflow's end takes every part with it.
  frmmainform->WizardExit();
  EXPECT_TRUE(manager->sorbelixSleeves.isEmpty());
  EXPECT_TRUE(manager->sorbelixImplants.isEmpty());
}

}  // namespace

namespace {

// A volume of 0.5 mm voxels holding three copies of the reference marker (its drum 5 mm across
// with the bevelled top and the bore, as the marker file has it) standing along +z with their
// bases at x = 6, 15 and 24 mm, y = 10 mm, z = 3.5 mm, bright (3000) in soft tissue (40) under
// a layer of air (-1000) from z = 11 mm; each voxel holds the share of it inside a copy (partial
// volume, 27 samples).
constexpr double kBase[3] = {6, 10, 3.5};
constexpr double kStep = 9;

bool InsideMarker(double x, double y, double z) {
  for (int copy = 0; copy < 3; ++copy) {
    const double r = std::hypot(x - kBase[0] - copy * kStep, y - kBase[1]);
    const double h = z - kBase[2];
    if (h < 0 || h > 6.5 || r < 0.75) continue;
    if (h <= 5.5 ? r <= 2.5 : r <= 2.5 - 0.75 * (h - 5.5)) return true;
  }
  return false;
}

// The marker copies in a CT whose lower part is soft tissue and upper part air.
vltest::PlannerHost MarkerCopiesHost() {
  return vltest::PlannerHost{60, 40, 24, 0.5, [](int i, int j, int k) {
    const double around = 0.5 * k >= 11 ? -1000 : 40;
    int inside = 0;
    for (int s = 0; s < 27; ++s)
      inside += InsideMarker(0.5 * i + (s % 3 - 1) / 6.0, 0.5 * j + (s / 3 % 3 - 1) / 6.0,
                             0.5 * k + (s / 9 - 1) / 6.0);
    return static_cast<int>(std::lround(around + (3000 - around) * inside / 27.0));
  }};
}

class GuideMarkerInVolume : public vltest::ShownPlannerTest {
 protected:
  GuideMarkerInVolume() : ShownPlannerTest(MarkerCopiesHost()) {}
  // A copy's centre (the middle of its box) in model units (millimetres / 0.5).
  static Vec Centre(int copy) {
    return {(kBase[0] + copy * kStep) / 0.5, kBase[1] / 0.5, (kBase[2] + 3.25) / 0.5};
  }
};

double Distance(const Vec& a, const Vec& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

TEST_F(GuideMarkerInVolume, TheSearchNamesEveryCopyAndBestFitBringsAMovedMarkerBack) {
  ASSERT_NE(manager->GetRenderWindow(true), nullptr);
  frmmainform->startSorbelixRegistrationWizard();
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_SORBELIX_MARKERS);

  // The search: three markers, the first named after the workflow, the others numbered from 2,
  // each where one copy stands.
  ASSERT_EQ(manager->SearchSorbelixMarkers(), 3);
  ASSERT_EQ(manager->sorbelixMarkers->size(), 3u);
  std::vector<bool> covered(3, false);
  for (size_t m = 0; m < 3; ++m) {
    auto* found = dynamic_cast<TImplant*>((*manager->sorbelixMarkers)[m]);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetName(), m == 0 ? QString("Sorbelix") : QString("Sorbelix %1").arg(m + 1));
    Vec at{};
    found->GetOrigin(at.data());
    for (int copy = 0; copy < 3; ++copy)
      if (Distance(at, Centre(copy)) < 0.5) covered[size_t(copy)] = true;
    EXPECT_LT(AngleDegrees(Axis(found), {0, 0, 1}), 3.0) << m;
  }
  for (int copy = 0; copy < 3; ++copy) EXPECT_TRUE(covered[size_t(copy)]) << "copy " << copy;

  // The first copy's marker, moved and turned, comes back by best fit.
  auto* marker = dynamic_cast<TImplant*>(manager->sorbelixMarkers->front());
  Vec at{};
  marker->GetOrigin(at.data());
  int nearest = 0;
  for (int copy = 1; copy < 3; ++copy)
    if (Distance(at, Centre(copy)) < Distance(at, Centre(nearest))) nearest = copy;

  // Moved 1 mm across and turned 4 degrees: best fit of the selected marker brings it back.
  const double shifted[3] = {at[0] + 2, at[1], at[2]};
  marker->SetPosition(shifted);
  const Vec tilted = {std::sin(4 * M_PI / 180), 0, std::cos(4 * M_PI / 180)};
  const Vec across = {1, 0, 0};
  marker->GetImplantMesh()->AlignAxis(tilted.data(), across.data());
  marker->UpdateDirections();
  EXPECT_FALSE(manager->FitSorbelixMarker()) << "nothing is selected";
  marker->SetSelected(1);
  ASSERT_TRUE(manager->FitSorbelixMarker());
  marker->GetOrigin(at.data());
  EXPECT_LT(Distance(at, Centre(nearest)), 0.5) << at[0] << " " << at[1] << " " << at[2];
  EXPECT_LT(AngleDegrees(Axis(marker), {0, 0, 1}), 2.0);
}

}  // namespace
