// The registration layout with real 3D views: point pairs clicked in the scan's view and the
// volume's view fit the scan rigidly; best fit before any pair says so and moves nothing;
// stepping between scan files wraps and drops a file only once its scan was imported; the
// original position leaves an identity registration; the last matching for all files registers
// each and ends the step; the export for an outside fit reads back only an answer that exists.
// On a volume whose first slice is off the patient origin a scan file lands at its patient
// coordinates with its reference, a point fit still fits, and a matching kept in a project from
// before files were read that way still puts a scan where it put it then.
#include "../LayoutSwitchHost.h"

#include "TButton.h"
#include "TClickLabel.h"
#include "TImageType.h"
#include "TPresenterWindow.h"
#include "TControl3D.h"
#include "TControl3DCollection.h"
#include "TImplant.h"
#include "TMainToolbar.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPresenterWindow3D.h"
#include "TVLSettingsSlider.h"
#include "TWidget3D.h"
#include "GlobalSettings.h"
#include "TVLViewerToolbar.h"
#include "Ui_matchingWizardFrm.h"
#include "TRawData.h"
#include "xMarker.h"
#include "CXml.h"

#include "TVLButton.h"
#include "TToolbar.h"
#include "T3DToolbar.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QMessageBox>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <functional>

namespace {

class RegistrationFlow : public vltest::LayoutSwitchTest {
 protected:
  // The registration step opened on the scan files, the first one current, from the layout the
  // window is in.
  void StartRegistering(const QStringList& files) {
    manager->pendingScanFiles = files;
    manager->currentScanFile = files.value(0);
    manager->StartSideWizard(_WIZARD_STL_REGISTRATION);
  }
  // The same from the MPR layout; false when that layout could not be set.
  bool StartRegisteringFromMpr(const QStringList& files) {
    if (manager->SetLayoutType(_LAYOUT_MPR, false) != 1) return false;
    StartRegistering(files);
    return true;
  }
};

// An ASCII STL of an axis-aligned box in millimetres (twelve triangles).
QByteArray BoxStl(const double low[3], const double high[3]) {
  const double x[2] = {low[0], high[0]}, y[2] = {low[1], high[1]}, z[2] = {low[2], high[2]};
  auto corner = [&](int i) { return QString("%1 %2 %3").arg(x[i & 1]).arg(y[(i >> 1) & 1]).arg(z[(i >> 2) & 1]); };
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
  return (text + "endsolid box\n").toLatin1();
}

class Scans {
 public:
  // Files named as upper-jaw scans, so that no kind question is asked.
  QString Add(const QString& name, const double low[3], const double high[3]) {
    const QString file = folder.filePath("UpperJaw_" + name + ".stl");
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(BoxStl(low, high));
    return file;
  }
  // The usual 6 mm box.
  QString AddBox(const QString& name) {
    const double low[3] = {2, 3, 4}, high[3] = {8, 9, 10};
    return Add(name, low, high);
  }
  QTemporaryDir folder;
};

std::vector<TImplant*> ScanObjects(TItem3DCollection* items) {
  std::vector<TImplant*> scans;
  for (int i = 0; i < items->GetCount(); ++i) {
    auto* item = dynamic_cast<TImplant*>(items->GetItem(i));
    if (item && !item->IsDeleted() && item->GetSubType() == _MESH_OBJECT) scans.push_back(item);
  }
  return scans;
}

std::array<double, 3> Moved(vtkMatrix4x4* m, const std::array<double, 3>& p) {
  double in[4] = {p[0], p[1], p[2], 1.0}, out[4];
  m->MultiplyPoint(in, out);
  return {out[0], out[1], out[2]};
}

TEST_F(RegistrationFlow, PointPairsFitTheScanAndBestFitNeedsThemFirst) {
  Scans scans;
  const double low[3] = {2, 3, 4}, high[3] = {8, 9, 10};
  const QString file = scans.Add("a", low, high);
  ASSERT_TRUE(StartRegisteringFromMpr({file}));
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  ASSERT_NE(manager->matchingView, nullptr);
  TWidget3D* scanView = manager->RegistrationWidget(manager->matchingView);
  TWidget3D* volumeView = manager->RegistrationWidget(manager->registrationView);
  ASSERT_NE(scanView, nullptr);
  ASSERT_NE(volumeView, nullptr);
  ASSERT_NE(manager->GetRegistrationMesh(), nullptr);

  // Best fit before any pair: the user is told, nothing is imported or moved.
  {
    vltest::MessageRecorder boxes;
    EXPECT_FALSE(manager->BestFitRegistration());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, "Fit Points registration has to be done before using Best Fit.");
    EXPECT_EQ(manager->currentScan, nullptr);
  }

  // Four corners of the reference (model units: the file's millimetres / 0.5) and where they
  // are in the volume: turned 10 degrees about z and shifted.
  vtkNew<vtkTransform> move;
  move->PostMultiply();
  move->RotateZ(10.0);
  move->Translate(3.0, -2.0, 1.5);
  vtkMatrix4x4* expected = move->GetMatrix();
  // A copy: the reference's mesh goes when the step ends, and the checks after Next still use it.
  vtkNew<vtkMatrix4x4> reference;
  reference->DeepCopy(manager->GetRegistrationMesh()->GetActor()->GetMatrix());
  const std::array<double, 3> corners[] = {{2, 3, 4}, {8, 3, 4}, {2, 9, 4}, {2, 3, 10}, {8, 9, 10}};
  for (const auto& mm : corners) {
    const std::array<double, 3> local = {mm[0] / 0.5, mm[1] / 0.5, mm[2] / 0.5};
    const std::array<double, 3> world = Moved(reference, local);
    ASSERT_TRUE(frmmainform->AddRegistrationMarker(scanView, world.data(), 1.0));
    if (&mm != &corners[4]) {
      ASSERT_TRUE(frmmainform->AddRegistrationMarker(volumeView, Moved(expected, world).data(), 0));
    }
  }
  // Five against four: the first four pairs.
  ASSERT_EQ(manager->RegistrationPointsOf(manager->matchingView).size(), 5u);
  ASSERT_EQ(manager->RegistrationPointsOf(manager->registrationView).size(), 4u);
  manager->FitPointsRegistration();
  auto* scan = dynamic_cast<TImplant*>(manager->currentScan);
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(scan->GetName(), "UpperJaw");
  EXPECT_EQ(scan->GetType(), _MODEL);
  EXPECT_TRUE(frmmainform->matchingForm->bestFitBtn->isEnabled());

  // The scan's box lies where the moved reference box lies.
  double bounds[6];
  scan->GetImplantMesh()->GetActor()->GetBounds(bounds);
  double want[6] = {1e9, -1e9, 1e9, -1e9, 1e9, -1e9};
  for (int i = 0; i < 8; ++i) {
    const std::array<double, 3> local = {(i & 1 ? high : low)[0] / 0.5, (i & 2 ? high : low)[1] / 0.5,
                                         (i & 4 ? high : low)[2] / 0.5};
    const std::array<double, 3> at = Moved(expected, Moved(reference, local));
    for (int a = 0; a < 3; ++a) {
      want[2 * a] = std::min(want[2 * a], at[size_t(a)]);
      want[2 * a + 1] = std::max(want[2 * a + 1], at[size_t(a)]);
    }
  }
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(bounds[i], want[i], 1e-6) << i;

  // Next keeps it: the last matching is what the scan went through since its import.  The
  // clipping planes take the Cropping switch again (off here, though they were on).
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  ASSERT_NE(controls, nullptr);
  ASSERT_NE(controls->GetControl(_CLIPPING_PLANES), nullptr);
  ASSERT_FALSE(frmmainform->mainToolbar->ClippingPlanesToggle()->isChecked());
  controls->EnableClippingPlanes(true);
  manager->WizardNext();
  EXPECT_NE(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  EXPECT_FALSE(controls->GetControl(_CLIPPING_PLANES)->IsEnabled());
  vtkNew<vtkMatrix4x4> since;
  vtkMatrix4x4::Multiply4x4(scan->GetImplantMesh()->GetActor()->GetMatrix(), manager->actorMatrix, since);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(manager->userMatrix->GetElement(r, c), since->GetElement(r, c), 1e-9);
      EXPECT_NEAR(scan->GetRegistrationMatrix()->GetElement(r, c), since->GetElement(r, c), 1e-9);
    }
  // A point of the scan's file (millimetres) lands where the fit put it (model units).
  for (const auto& mm : corners) {
    double mapped[3];
    manager->MapScanPointToModel(mm.data(), mapped);
    const std::array<double, 3> want = Moved(expected, Moved(reference, {mm[0] / 0.5, mm[1] / 0.5, mm[2] / 0.5}));
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(mapped[a], want[size_t(a)], 1e-6);
  }
}

// One or two pairs, or pairs on one line, leave the scan's turn open: Fit Points says so and
// imports, moves and enables nothing; a third pair off the line then fits.
TEST_F(RegistrationFlow, FitPointsRefusesPairsThatLeaveTheTurnOpen) {
  Scans scans;
  const QString file = scans.AddBox("a");
  struct Case {
    const char* name;
    std::vector<std::array<double, 3>> points;
  } const cases[] = {
      {"one pair", {{4, 6, 8}}},
      {"two pairs", {{4, 6, 8}, {12, 6, 8}}},
      {"three on one line", {{4, 6, 8}, {8, 6, 8}, {16, 6, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager->SetLayoutType(_LAYOUT_MPR, false);
    ASSERT_EQ(manager->GetLayoutType(), _LAYOUT_MPR);
    StartRegistering({file});
    ASSERT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
    TWidget3D* scanView = manager->RegistrationWidget(manager->matchingView);
    TWidget3D* volumeView = manager->RegistrationWidget(manager->registrationView);
    for (const auto& p : c.points) {
      ASSERT_TRUE(frmmainform->AddRegistrationMarker(scanView, p.data(), 1.0));
      const std::array<double, 3> shifted = {p[0] + 1.0, p[1] - 2.0, p[2]};
      ASSERT_TRUE(frmmainform->AddRegistrationMarker(volumeView, shifted.data(), 0));
    }
    Ui_matchingWizardFrm* page = frmmainform->matchingForm;
    ASSERT_FALSE(page->bestFitBtn->isEnabled());
    vltest::MessageRecorder boxes;
    page->btnRegisterPoints->click();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_TRUE(boxes.Messages()[0].text.contains("at least three pairs")) << boxes.Messages()[0].text.toStdString();
    EXPECT_EQ(manager->currentScan, nullptr) << "nothing imported";
    EXPECT_FALSE(page->bestFitBtn->isEnabled());
    EXPECT_EQ(manager->RegistrationPointsOf(manager->matchingView).size(), c.points.size()) << "the points stay";

    // Pairs off the line, up to three at least, make the fit possible.
    const std::array<double, 3> more[] = {{4, 14, 8}, {4, 6, 16}};
    for (const auto& p : more) {
      if (manager->RegistrationPointsOf(manager->matchingView).size() >= 3) break;
      ASSERT_TRUE(frmmainform->AddRegistrationMarker(scanView, p.data(), 1.0));
      const std::array<double, 3> shifted = {p[0] + 1.0, p[1] - 2.0, p[2]};
      ASSERT_TRUE(frmmainform->AddRegistrationMarker(volumeView, shifted.data(), 0));
    }
    if (c.points.size() == 3) {
      ASSERT_TRUE(frmmainform->AddRegistrationMarker(scanView, more[0].data(), 1.0));
      const std::array<double, 3> shifted = {more[0][0] + 1.0, more[0][1] - 2.0, more[0][2]};
      ASSERT_TRUE(frmmainform->AddRegistrationMarker(volumeView, shifted.data(), 0));
    }
    page->btnRegisterPoints->click();
    EXPECT_NE(manager->currentScan, nullptr);
    EXPECT_TRUE(page->bestFitBtn->isEnabled());
    manager->WizardExit();
  }
}

// The point diameter row sizes the markers already clicked in the scan's view.
TEST_F(RegistrationFlow, ThePointDiameterRowSizesTheScansMarkers) {
  Scans scans;
  const QString file = scans.AddBox("a");
  ASSERT_TRUE(StartRegisteringFromMpr({file}));
  TWidget3D* scanView = manager->RegistrationWidget(manager->matchingView);
  ASSERT_NE(scanView, nullptr);
  const double point[3] = {4, 6, 8};
  ASSERT_TRUE(frmmainform->AddRegistrationMarker(scanView, point, manager->MatchingMarkerRadius()));
  const xMarker* marker = frmmainform->RegistrationMarkerOf(scanView->GetMarker(0));
  ASSERT_NE(marker, nullptr);
  for (int mm : {6, 1, 20}) {
    frmmainform->registrationPointDiameterSlider->setValue(mm);
    double bounds[6];
    marker->GetActor()->GetBounds(bounds);
    // The sphere's poles lie on z: its height is twice the radius exactly.
    EXPECT_NEAR(bounds[5] - bounds[4], 2 * frmmainform->RawData()->MmToModel(mm), 1e-6) << mm;
  }
}

TEST_F(RegistrationFlow, SteppingWrapsAndTheApplyActionsRegisterAndMoveOn) {
  Scans scans;
  const QStringList files = {scans.AddBox("a"), scans.AddBox("b"), scans.AddBox("c")};
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  manager->pendingScanFiles = files;
  manager->currentScanFile = files[0];
  manager->userMatrix->Identity();
  manager->StartSideWizard(_WIZARD_STL_REGISTRATION);
  Ui_matchingWizardFrm* page = frmmainform->matchingForm;
  EXPECT_TRUE(page->btnNextObject->isEnabled());

  // Nothing imported yet: stepping keeps every file.  Previous on the first goes to the last,
  // Next on the last to the first; a file not listed goes to the last.
  page->btnPreviousObject->click();
  EXPECT_EQ(manager->currentScanFile, files[2]);
  page->btnNextObject->click();
  EXPECT_EQ(manager->currentScanFile, files[0]);
  EXPECT_EQ(manager->pendingScanFiles, files);

  // The original position: a fresh import with the identity registration, its file done.
  page->btnUseOriginalPosition->click();
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  std::vector<TImplant*> registered = ScanObjects(items);
  ASSERT_EQ(registered.size(), 1u);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(registered[0]->GetRegistrationMatrix()->GetElement(r, c), r == c, 1e-12);
  EXPECT_EQ(manager->pendingScanFiles, (QStringList{files[1], files[2]}));
  EXPECT_EQ(manager->currentScanFile, files[2]);

  // The last matching for all: each remaining file takes it, then the step ends.
  manager->userMatrix->Identity();
  manager->userMatrix->SetElement(0, 3, 4.0);
  manager->userMatrix->SetElement(2, 3, -1.0);
  vtkNew<vtkMatrix4x4> last;
  last->DeepCopy(manager->userMatrix);
  page->btnUseLastMatchingAll->setEnabled(true);
  page->btnUseLastMatchingAll->click();
  EXPECT_NE(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  registered = ScanObjects(items);
  ASSERT_EQ(registered.size(), 3u);
  for (size_t i = 1; i < 3; ++i)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(registered[i]->GetRegistrationMatrix()->GetElement(r, c), last->GetElement(r, c), 1e-9)
            << "scan " << i;
}

// Apply (the wizard's Next) before the scan was fitted or placed would leave without it: the user
// is asked, No stays in the step with its markers, Yes leaves and no scan is added.  Once the
// scan has its place (here the original position) the step ends without a question.
TEST_F(RegistrationFlow, ApplyBeforeAnyFitAsksBeforeLeavingWithoutTheScan) {
  Scans scans;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  QAbstractButton* apply = frmmainform->ui->nextVLBtn;
  const QString file = scans.AddBox("a");
  ASSERT_TRUE(StartRegisteringFromMpr({file}));
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  TWidget3D* scanView = manager->RegistrationWidget(manager->matchingView);
  ASSERT_NE(scanView, nullptr);
  double at[3] = {4, 6, 8};
  ASSERT_TRUE(frmmainform->AddRegistrationMarker(scanView, at, 1.0));
  ASSERT_TRUE(apply->isVisible());
  ASSERT_TRUE(apply->isEnabled());
  {
    vltest::MessageRecorder boxes(QMessageBox::No);
    QTest::mouseClick(apply, Qt::LeftButton);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_TRUE(boxes.Messages()[0].text.startsWith("The scan has not been matched yet")) <<
        boxes.Messages()[0].text.toStdString();
    EXPECT_EQ(boxes.Messages()[0].buttons, int(QMessageBox::Yes | QMessageBox::No));
    EXPECT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION) << "No stays in the step";
    EXPECT_EQ(scanView->MarkerCount(), 1) << "and keeps its markers";
    boxes.Clear();
    boxes.SetAnswer(QMessageBox::Yes);
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(boxes.Messages().size(), 1u);
    EXPECT_NE(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION) << "Yes leaves";
    EXPECT_TRUE(ScanObjects(items).empty()) << "without the scan";
  }

  // Placed at its original position, then Apply: no question, the scan stays.
  StartRegistering({file});
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  vltest::MessageRecorder boxes(QMessageBox::No);
  frmmainform->matchingForm->btnUseOriginalPosition->click();
  if (manager->GetLayoutType() == _WIZARD_STL_REGISTRATION) QTest::mouseClick(apply, Qt::LeftButton);
  EXPECT_TRUE(boxes.Messages().empty());
  EXPECT_NE(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  EXPECT_EQ(ScanObjects(items).size(), 1u);
}

TEST_F(RegistrationFlow, AClickOnTheScanAddsANumberedMarker) {
  Scans scans;
  const QString file = scans.AddBox("a");
  ASSERT_TRUE(StartRegisteringFromMpr({file}));
  TWidget3D* scanView = manager->RegistrationWidget(manager->matchingView);
  ASSERT_NE(scanView, nullptr);
  vltest::Settle();
  ASSERT_GT(scanView->width(), 50);
  // The camera looks at the reference: its middle is on the scan.
  const QPoint middle(scanView->width() / 2, scanView->height() / 2);
  QTest::mousePress(scanView, Qt::LeftButton, Qt::NoModifier, middle);
  QTest::mouseRelease(scanView, Qt::LeftButton, Qt::NoModifier, middle);
  EXPECT_EQ(scanView->MarkerCount(), 1);
  EXPECT_EQ(manager->RegistrationPointsOf(manager->matchingView).size(), 1u);
}

TEST_F(RegistrationFlow, TheOutsideFitsAnswerIsReadOnlyWhenItExists) {
  Scans scans;
  const QString file = scans.AddBox("a");
  ASSERT_TRUE(StartRegisteringFromMpr({file}));
  ASSERT_TRUE(manager->ImportCurrentScan());
  QTemporaryDir projects;
  frmmainform->projectsFolder = projects.path() + "/";
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const size_t before = ScanObjects(items).size();

  // Nothing has answered yet: the scan is handed over, the user told where the answer is awaited.
  vltest::MessageRecorder boxes(QMessageBox::Ok);
  EXPECT_FALSE(manager->ExportRegistrationResult());
  const QString handedOver = frmmainform->LastSavedProject() + "_Up.stl";  // no panoramic curve
  EXPECT_TRUE(QFile::exists(handedOver)) << handedOver.toStdString();
  ASSERT_FALSE(boxes.Messages().empty());
  EXPECT_TRUE(boxes.Messages().back().text.contains(handedOver + "_out.stl"));
  EXPECT_EQ(ScanObjects(items).size(), before);

  // The answer is there: it comes in as "XResult".
  ASSERT_TRUE(QFile::copy(file, handedOver + "_out.stl"));
  EXPECT_TRUE(manager->ExportRegistrationResult());
  const std::vector<TImplant*> after = ScanObjects(items);
  ASSERT_EQ(after.size(), before + 1);
  EXPECT_EQ(after.back()->GetName(), "XResult");
  EXPECT_EQ(after.back()->GetType(), _PROSTHESIS);
}

TEST_F(RegistrationFlow, ThePageAsksForScanDataWhenNoneIsBeingRegistered) {
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  ASSERT_TRUE(manager->currentScanFile.isEmpty());
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const size_t before = ScanObjects(items).size();
  vltest::MessageRecorder boxes;
  frmmainform->STLRegistrationPointsSlot();
  frmmainform->STLRegistrationBestFitSlot();
  frmmainform->STLRegistrationUseOriginalPositionSlot();
  ASSERT_EQ(boxes.Messages().size(), 3u);
  for (const auto& message : boxes.Messages()) EXPECT_EQ(message.text, "Please import some scan data.");
  EXPECT_EQ(ScanObjects(items).size(), before);
  EXPECT_EQ(manager->GetLayoutType(), _LAYOUT_MPR);
}

TEST_F(RegistrationFlow, ExitUndoesTheMatchingAndBackKeepsIt) {
  Scans scans;
  const QString file = scans.AddBox("a");
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const size_t before = ScanObjects(items).size();
  struct Case {
    const char* name;
    bool exit;
  } const cases[] = {{"exit", true}, {"back", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager->SetLayoutType(_LAYOUT_MPR, false);
    ASSERT_EQ(manager->GetLayoutType(), _LAYOUT_MPR);
    manager->userMatrix->Identity();
    StartRegistering({file});
    ASSERT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
    ASSERT_TRUE(manager->ImportCurrentScan());
    auto* scan = dynamic_cast<TImplant*>(manager->currentScan);
    ASSERT_NE(scan, nullptr);
    vtkNew<vtkMatrix4x4> shift;
    shift->SetElement(0, 3, 6.0);
    scan->ApplyMatrix(shift);
    if (c.exit) {
      manager->WizardExit();
      EXPECT_EQ(ScanObjects(items).size(), before) << "the imported scan is gone";
      EXPECT_EQ(manager->userMatrix->GetElement(0, 3), 0.0) << "the last matching is the one before";
    } else {
      // Back too gives the clipping planes the Cropping switch's state (on here).
      TButton* cropping = frmmainform->mainToolbar->ClippingPlanesToggle();
      TControl3DCollection* controls = frmmainform->GetControl3DCollection();
      cropping->setCheckable(true);
      cropping->setChecked(true);
      controls->EnableClippingPlanes(false);
      manager->WizardBack();
      EXPECT_TRUE(controls->GetControl(_CLIPPING_PLANES)->IsEnabled());
      cropping->setChecked(false);
      controls->EnableClippingPlanes(false);
      ASSERT_EQ(ScanObjects(items).size(), before + 1);
      EXPECT_NEAR(manager->userMatrix->GetElement(0, 3), 6.0, 1e-9) << "the scan's move is the last matching";
      EXPECT_NEAR(scan->GetRegistrationMatrix()->GetElement(0, 3), 6.0, 1e-9);
    }
    EXPECT_NE(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
    EXPECT_EQ(manager->currentScan, nullptr);
  }
}

TEST_F(RegistrationFlow, MatchingAnObjectAgainKeepsItUntilRematchedAndExitPutsItBack) {
  Scans scans;
  const QString file = scans.AddBox("a");
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  TImplant* object = frmmainform->ImportSurfaceFile(file, "Model", false);
  ASSERT_NE(object, nullptr);
  double origin[3];
  object->GetOrigin(origin);

  frmmainform->MatchObject(object);
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  EXPECT_EQ(manager->currentScan, object);
  EXPECT_EQ(manager->matchingExistingObject, 1);
  Ui_matchingWizardFrm* page = frmmainform->matchingForm;
  EXPECT_FALSE(page->btnRegisterPoints->isEnabled());
  EXPECT_TRUE(page->btnRematch->isEnabled());
  // No points are taken until the user asks to rematch.
  TWidget3D* scanView = manager->RegistrationWidget(manager->matchingView);
  const double point[3] = {4, 6, 8};
  EXPECT_FALSE(frmmainform->AddRegistrationMarker(scanView, point, 1.0));
  page->btnRematch->click();
  EXPECT_TRUE(page->btnRegisterPoints->isEnabled());
  EXPECT_TRUE(frmmainform->AddRegistrationMarker(scanView, point, 1.0));

  const double elsewhere[3] = {origin[0] + 5, origin[1], origin[2]};
  object->SetPosition(elsewhere);
  manager->WizardExit();
  EXPECT_NE(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  ASSERT_FALSE(object->IsDeleted());
  double back[3];
  object->GetOrigin(back);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(back[a], origin[a], 1e-9);
}

TEST_F(RegistrationFlow, ThePageHasItsSliderAndAtMostSixteenPointsAView) {
  TVLSettingsSlider* slider = frmmainform->registrationPointDiameterSlider;
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->minimum(), 1);
  EXPECT_EQ(slider->maximum(), 20);
  EXPECT_EQ(slider->value(), 3);
  EXPECT_TRUE(frmmainform->matchingForm->btnSpecialRegister->isHidden());
  slider->setValue(5);
  EXPECT_EQ(manager->registrationPointDiameterMm, 5.0);

  Scans scans;
  const QString file = scans.AddBox("a");
  ASSERT_TRUE(StartRegisteringFromMpr({file}));
  TWidget3D* volumeView = manager->RegistrationWidget(manager->registrationView);
  ASSERT_NE(volumeView, nullptr);
  for (int i = 0; i < 17; ++i) {
    const double point[3] = {10.0 + i, 10.0, 10.0};
    EXPECT_EQ(frmmainform->AddRegistrationMarker(volumeView, point, 0.0), i < 16) << i;
  }
  EXPECT_EQ(manager->RegistrationPointsOf(manager->registrationView).size(), 16u);
}

// The mode toolbar's Matching button imports the chosen scans for registration, face scans last;
// choosing nothing changes nothing.
TEST_F(RegistrationFlow, TheMatchingButtonRegistersTheChosenScansFaceScansLast) {
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  ASSERT_NE(frmmainform->viewerToolbar, nullptr);
  ASSERT_TRUE(frmmainform->viewerToolbar->btnMatching->isEnabled()) << "the implant layouts offer the scan import";
  Scans scans;
  const double low[3] = {0, 0, 0}, high[3] = {10, 10, 10};
  const QString upper = scans.Add("a", low, high);
  const QString face = scans.folder.filePath("P-Face-1.obj");
  const QString lower = scans.Add("b", low, high);
  QStringList offered;
  auto& chooser = TfrmMainForm::ScanFileChooser();
  const auto saved = chooser;
  chooser = [&] { return offered; };

  frmmainform->viewerToolbar->btnMatching->click();
  EXPECT_EQ(manager->GetLayoutType(), _LAYOUT_IMPLANT_SLIDES);
  EXPECT_TRUE(manager->pendingScanFiles.isEmpty());

  offered = QStringList{face, upper, lower};
  frmmainform->viewerToolbar->btnMatching->click();
  chooser = saved;
  EXPECT_EQ(manager->pendingScanFiles, (QStringList{upper, lower, face}));
  EXPECT_EQ(manager->currentScanFile, upper);
  EXPECT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  EXPECT_EQ(ReadSettingString("Implant", "ObjectsPath", QString()), face) << "the first file chosen";
}

// On a window only 750 pixels high the matching page stays above the undo and redo buttons and
// every caption of its buttons fits; a picture is kept in test-output/registration/.
TEST_F(RegistrationFlow, OnAShortWindowThePageKeepsClearOfUndoAndShowsWholeCaptions) {
  Scans scans;
  const QString file = scans.AddBox("a");
  for (const QSize size : {QSize(1400, 900), QSize(1200, 750)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    frmmainform->resize(size);
    QApplication::processEvents();
    manager->SetLayoutType(_LAYOUT_MPR, false);
    ASSERT_EQ(manager->GetLayoutType(), _LAYOUT_MPR);
    StartRegistering({file});
    ASSERT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
    QApplication::processEvents();
    QWidget* page = frmmainform->matchingHost;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    const auto inWindow = [](const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); };
    const QRect pageRect = inWindow(page);
    for (QWidget* button : {static_cast<QWidget*>(frmmainform->ui->undoBtn), static_cast<QWidget*>(frmmainform->ui->redoBtn)})
      if (button->isVisible()) {
        EXPECT_FALSE(pageRect.intersects(inWindow(button))) << button->objectName().toStdString();
      }
    EXPECT_LE(pageRect.bottom(), frmmainform->height());
    // Every caption is whole: a title wider than the column wraps, and each button lies across
    // the page's width (what is below its lower edge is reached by scrolling).
    for (QLabel* label : page->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(page) || label->text().isEmpty()) continue;
      SCOPED_TRACE(label->text().toStdString());
      EXPECT_TRUE(label->wordWrap() || label->sizeHint().width() <= label->width());
      if (label->wordWrap()) {
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
      }
    }
    for (TVLButton* button : page->findChildren<TVLButton*>()) {
      if (!button->isVisibleTo(page)) continue;
      const QRect r(button->mapTo(page, QPoint(0, 0)), button->size());
      EXPECT_GE(r.left(), 0) << button->objectName().toStdString();
      EXPECT_LE(r.right(), page->width()) << button->objectName().toStdString();
    }
    // The last button can be scrolled into view.
    auto* scroll = page->findChild<QScrollArea*>("matchingPageScroll");
    ASSERT_NE(scroll, nullptr);
    scroll->ensureWidgetVisible(frmmainform->matchingForm->btnUseOriginalPosition);
    QApplication::processEvents();
    const QRect last(frmmainform->matchingForm->btnUseOriginalPosition->mapTo(page, QPoint(0, 0)),
                     frmmainform->matchingForm->btnUseOriginalPosition->size());
    EXPECT_TRUE(page->rect().contains(last));
    frmmainform->grab().save(
        QDir(vltest::TestOutputFolder("registration")).filePath(QString("page_%1.png").arg(size.height())));
    manager->WizardExit();
  }
}

TEST_F(RegistrationFlow, TheStripsArrowsAndTheTitleStepTheSliceStrip) {
  Scans scans;
  const QString file = scans.AddBox("strip");
  ASSERT_TRUE(StartRegisteringFromMpr({file}));
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  QWidget* strip = ui.superpositionControlViewPnl;
  TPresenterWindow* axial = manager->GetPresenterWindow(AXIAL, true);
  ASSERT_NE(strip, nullptr);
  ASSERT_NE(axial, nullptr);
  QApplication::processEvents();
  const int third = strip->height();
  ASSERT_TRUE(axial->isVisible());

  // What the user does, and the strip that results: its arrows offer only a state it can go to.
  enum Shown { Hidden, Third, Half };
  struct Step {
    const char* what;
    std::function<void()> act;
    Shown expected;
  } const steps[] = {
      {"up arrow", [&] { emit ui.hideMatchingUpBtn->clicked(); }, Half},
      {"up arrow at half", [&] { emit ui.hideMatchingUpBtn->clicked(); }, Half},
      {"title double click at half", [&] { emit ui.lblSuperpositionTop->doubleClicked(); }, Third},
      {"down arrow", [&] { emit ui.hideMatchingDownBtn->clicked(); }, Hidden},
      {"down arrow when hidden", [&] { emit ui.hideMatchingDownBtn->clicked(); }, Hidden},
      {"title double click when hidden", [&] { emit ui.lblSuperpositionTop->doubleClicked(); }, Third},
      {"title double click at a third", [&] { emit ui.lblSuperpositionTop->doubleClicked(); }, Half},
      {"down arrow at half", [&] { emit ui.hideMatchingDownBtn->clicked(); }, Third},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    QApplication::processEvents();
    EXPECT_EQ(manager->matchingPanelShown, step.expected != Hidden);
    EXPECT_EQ(manager->matchingPanelState, step.expected == Half);
    EXPECT_EQ(ui.hideMatchingUpBtn->isVisible(), step.expected != Half);
    EXPECT_EQ(ui.hideMatchingDownBtn->isVisible(), step.expected != Hidden);
    EXPECT_EQ(axial->isVisible(), step.expected != Hidden) << "the slice windows go with the strip";
    if (step.expected == Half) {
      EXPECT_GT(strip->height(), third);
    } else if (step.expected == Third) {
      EXPECT_EQ(strip->height(), third);
    }
    frmmainform->grab().save(QDir(vltest::TestOutputFolder("registration"))
                                 .filePath(QString("strip_%1.png").arg(QString(step.what).replace(' ', '_'))));
  }
  manager->WizardExit();
}

TEST(RegistrationNames, FileSteppingAndExportSuffix) {
  struct Step {
    int index, count;
    bool forward;
    int expected;
  } const steps[] = {{0, 3, true, 1}, {2, 3, true, 0}, {0, 3, false, 2}, {1, 3, false, 0},
                     {-1, 3, false, 2}, {-1, 3, true, 2}, {0, 1, true, 0}, {0, 0, true, -1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.index << "/" << s.count << (s.forward ? " forward" : " back"));
    EXPECT_EQ(TLayoutManager::StepScanFileIndex(s.index, s.count, s.forward), s.expected);
  }
  struct Order {
    QStringList in, out;
  } const orders[] = {{{"a-Face-1", "b", "c-Face-2", "d"}, {"b", "d", "a-Face-1", "c-Face-2"}},
                      {{"x", "y"}, {"x", "y"}},
                      {{"only-Face-"}, {"only-Face-"}},
                      {{}, {}}};
  for (const Order& o : orders) {
    QStringList files = o.in;
    TLayoutManager::SortFaceScansLast(files);
    EXPECT_EQ(files, o.out);
  }
  // Jaw 1 is the mandible: its scan is the lower one.
  EXPECT_EQ(TLayoutManager::RegistrationExportSuffix(1), "_Down");
  EXPECT_EQ(TLayoutManager::RegistrationExportSuffix(-1), "_Up");
  EXPECT_EQ(TLayoutManager::RegistrationExportSuffix(0), "_Up");
}

// The page's buttons stand in a narrow column: a caption too long for one line takes two, never
// an ellipsis ("Select Object for Transformation" read "Select Object ...Transformation").
TEST_F(RegistrationFlow, EveryButtonCaptionOfThePageShowsWhole) {
  Scans scans;
  const QString file = scans.AddBox("a");
  ASSERT_TRUE(StartRegisteringFromMpr({file}));
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  QApplication::processEvents();
  Ui_matchingWizardFrm& page = *frmmainform->matchingForm;
  ASSERT_TRUE(page.btnSelectObjectForTransformation->isVisible());
  int checked = 0;
  for (TVLButton* button : page.matchingPnl->findChildren<TVLButton*>()) {
    if (!button->isVisible() || button->text().isEmpty() || button->toolButtonStyle() != Qt::ToolButtonTextBesideIcon)
      continue;
    const QFontMetrics metrics(button->font());
    const int icon = button->icon().isNull() ? 0 : button->icon().actualSize(button->iconSize()).width();
    const QStringList lines = button->text().split('\n');
    EXPECT_LE(lines.size(), 2) << button->objectName().toStdString();
    for (const QString& line : lines)
      EXPECT_LE(metrics.horizontalAdvance(line) + icon + 12, button->width()) << line.toStdString();
    EXPECT_GE(button->height(), lines.size() * metrics.lineSpacing()) << button->objectName().toStdString();
    ++checked;
  }
  EXPECT_GT(checked, 5);
  EXPECT_TRUE(page.btnSelectObjectForTransformation->text().contains('\n'));
}

// Started from the first wizard step as a user starts it, the matching step shows no pane's view
// bar at the window's corner (the 3D pane lies under the matching view and the panels there).
TEST_F(RegistrationFlow, NoViewBarStandsAtTheWindowsCornerWhileMatching) {
  Scans scans;
  const QString file = scans.AddBox("a");
  manager->SetLayoutType(_WIZARD_DENTAL_VOLUME, false);
  QApplication::processEvents();
  StartRegistering({file});
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  QApplication::processEvents();
  const auto cornerBars = [] {
    QStringList found;
    for (TToolbar* bar : frmmainform->findChildren<TToolbar*>()) {
      const QPoint at = bar->mapTo(frmmainform, QPoint(0, 0));
      if (bar->isVisible() && at.x() < 40 && at.y() < 40) found << bar->objectName();
    }
    return found;
  };
  EXPECT_TRUE(cornerBars().isEmpty()) << cornerBars().join(' ').toStdString();
  // Leaving the step brings the 3D pane's bar back where it belongs.
  manager->WizardExit();
  manager->SetLayoutType(_WIZARD_DENTAL_VOLUME, false);
  QApplication::processEvents();
  auto* pane3D = qobject_cast<TPresenterWindow3D*>(manager->GetPresenterWindow(IMAGE_3D, true));
  ASSERT_NE(pane3D, nullptr);
  ASSERT_NE(pane3D->Get3DToolbar(), nullptr);
  EXPECT_TRUE(pane3D->Get3DToolbar()->isVisible());
}

// The ramp volume with its first slice at (30, -12.5, 45) mm: model units start there.
class RegistrationOffOrigin : public vltest::ShownPlannerTest {
 protected:
  RegistrationOffOrigin() : ShownPlannerTest(OffOriginHost()) {}
  static vltest::PlannerHost OffOriginHost() {
    vltest::PlannerHost host = vltest::RampPlannerHost();
    host.MoveFirstSliceTo(kFirstSlice);
    return host;
  }
  std::array<double, 3> ToModel(const std::array<double, 3>& mm) const {
    std::array<double, 3> model{};
    frmmainform->RawData()->WorldToModel(mm.data(), model.data());
    return model;
  }
  static constexpr double kFirstSlice[3] = {30.0, -12.5, 45.0};
  // The box of the usual scan file (Scans::AddBox), in the file's millimetres.
  static constexpr double kLow[3] = {2, 3, 4}, kHigh[3] = {8, 9, 10};
};

std::array<double, 3> BoxCornerAt(int i, const double low[3], const double high[3]) {
  return {(i & 1 ? high : low)[0], (i & 2 ? high : low)[1], (i & 4 ? high : low)[2]};
}

// Bounds of the eight corners of the file's box, each taken through `place`.
std::array<double, 6> PlacedBox(const double low[3], const double high[3],
                                const std::function<std::array<double, 3>(const std::array<double, 3>&)>& place) {
  std::array<double, 6> box = {1e9, -1e9, 1e9, -1e9, 1e9, -1e9};
  for (int i = 0; i < 8; ++i) {
    const std::array<double, 3> at = place(BoxCornerAt(i, low, high));
    for (int a = 0; a < 3; ++a) {
      box[size_t(2 * a)] = std::min(box[size_t(2 * a)], at[size_t(a)]);
      box[size_t(2 * a + 1)] = std::max(box[size_t(2 * a + 1)], at[size_t(a)]);
    }
  }
  return box;
}

std::array<double, 6> ShownBox(TImplant* scan) {
  std::array<double, 6> bounds{};
  scan->GetImplantMesh()->GetActor()->GetBounds(bounds.data());
  return bounds;
}

// The scan and its matching reference stand where the file's patient coordinates are in the
// volume; point pairs clicked on the reference then fit the scan onto the volume's points.
TEST_F(RegistrationOffOrigin, AScanFileLandsAtItsPatientCoordinatesAndThePointFitStillFits) {
  const double* offset = frmmainform->RawData()->GetOffset();
  for (int a = 0; a < 3; ++a) ASSERT_DOUBLE_EQ(offset[a], kFirstSlice[a]);
  Scans scans;
  const QString file = scans.AddBox("a");
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  manager->pendingScanFiles = QStringList{file, scans.AddBox("b")};  // two files: no question on entry
  manager->currentScanFile = file;
  manager->StartSideWizard(_WIZARD_STL_REGISTRATION);
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  ASSERT_NE(manager->GetRegistrationMesh(), nullptr);
  vtkNew<vtkMatrix4x4> reference;
  reference->DeepCopy(manager->GetRegistrationMesh()->GetActor()->GetMatrix());
  const auto onReference = [&](const std::array<double, 3>& mm) {
    return Moved(reference, {mm[0] / 0.5, mm[1] / 0.5, mm[2] / 0.5});
  };
  for (int i = 0; i < 8; ++i) {
    const std::array<double, 3> at = onReference(BoxCornerAt(i, kLow, kHigh)), want = ToModel(BoxCornerAt(i, kLow, kHigh));
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(at[size_t(a)], want[size_t(a)], 1e-9) << "reference corner " << i;
  }

  vtkNew<vtkTransform> move;
  move->PostMultiply();
  move->RotateZ(10.0);
  move->Translate(3.0, -2.0, 1.5);
  TWidget3D* scanView = manager->RegistrationWidget(manager->matchingView);
  TWidget3D* volumeView = manager->RegistrationWidget(manager->registrationView);
  ASSERT_NE(scanView, nullptr);
  ASSERT_NE(volumeView, nullptr);
  for (int i : {0, 1, 2, 4}) {
    const std::array<double, 3> world = onReference(BoxCornerAt(i, kLow, kHigh));
    ASSERT_TRUE(frmmainform->AddRegistrationMarker(scanView, world.data(), 1.0));
    ASSERT_TRUE(frmmainform->AddRegistrationMarker(volumeView, Moved(move->GetMatrix(), world).data(), 0));
  }
  manager->FitPointsRegistration();
  auto* scan = dynamic_cast<TImplant*>(manager->currentScan);
  ASSERT_NE(scan, nullptr);
  const std::array<double, 6> want =
      PlacedBox(kLow, kHigh, [&](const std::array<double, 3>& mm) { return Moved(move->GetMatrix(), ToModel(mm)); });
  const std::array<double, 6> shown = ShownBox(scan);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(shown[size_t(k)], want[size_t(k)], 1e-6) << k;

  // The original position of the next file: where its patient coordinates are.
  frmmainform->matchingForm->btnNextObject->click();
  frmmainform->matchingForm->btnUseOriginalPosition->click();
  std::vector<TImplant*> placed = ScanObjects(frmmainform->GetItem3DCollection());
  ASSERT_EQ(placed.size(), 2u);
  const std::array<double, 6> inPlace = PlacedBox(kLow, kHigh, [&](const std::array<double, 3>& mm) { return ToModel(mm); });
  const std::array<double, 6> second = ShownBox(placed[1]);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(second[size_t(k)], inPlace[size_t(k)], 1e-6) << k;
}

// A project saved before scan files were read at their patient coordinates holds its last
// matching against a scan that stood at file / h; "Use last matching" with it still puts a scan
// where it did then.  A matching saved now, or one that moved nothing, reads back as it was.
TEST_F(RegistrationOffOrigin, AMatchingFromAnOlderProjectStillPutsTheScanWhereItDid) {
  Scans scans;
  const QString file = scans.AddBox("a");
  vtkNew<vtkTransform> matching;
  matching->PostMultiply();
  matching->RotateZ(10.0);
  matching->Translate(3.0, -2.0, 1.5);
  // Then: the mesh centred on the box's centre and placed at centre / h.
  vtkNew<vtkMatrix4x4> importThen;
  for (int a = 0; a < 3; ++a) importThen->SetElement(a, 3, -(kLow[a] + kHigh[a]) / 2.0 / 0.5);
  CXml older;
  const auto put = [&older](const QString& key, vtkMatrix4x4* m) {
    double values[16];
    for (int i = 0; i < 16; ++i) values[i] = m->GetElement(i / 4, i % 4);
    older.SetDoubleArrayData(key, values, 16);
  };
  put("USER_MATRIX::", matching->GetMatrix());
  put("USER_MATRIX::Actor", importThen);
  const double stlOffset[3] = {5, 6, 7};
  older.SetDoubleArrayData(QString("USER_MATRIX::STLOffset"), stlOffset, 3);
  manager->LoadUserMatrixFromXML(&older, "USER_MATRIX::");

  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  manager->pendingScanFiles = QStringList{file, scans.AddBox("b")};
  manager->currentScanFile = file;
  manager->StartSideWizard(_WIZARD_STL_REGISTRATION);
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  manager->UseLastMatching();
  std::vector<TImplant*> placed = ScanObjects(frmmainform->GetItem3DCollection());
  ASSERT_EQ(placed.size(), 1u);
  const std::array<double, 6> then = PlacedBox(kLow, kHigh, [&](const std::array<double, 3>& mm) {
    return Moved(matching->GetMatrix(), {mm[0] / 0.5, mm[1] / 0.5, mm[2] / 0.5});
  });
  const std::array<double, 6> shown = ShownBox(placed[0]);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(shown[size_t(k)], then[size_t(k)], 1e-6) << k;

  // Saved now and read again: the same matrices, whatever the volume's offset.
  vtkNew<vtkMatrix4x4> user, actor;
  user->DeepCopy(manager->userMatrix);
  actor->DeepCopy(manager->actorMatrix);
  CXml now;
  manager->SaveUserMatrixToXML(&now, "USER_MATRIX::");
  manager->userMatrix->Identity();
  manager->LoadUserMatrixFromXML(&now, "USER_MATRIX::");
  for (int i = 0; i < 16; ++i) {
    EXPECT_DOUBLE_EQ(manager->userMatrix->GetElement(i / 4, i % 4), user->GetElement(i / 4, i % 4)) << i;
    EXPECT_DOUBLE_EQ(manager->actorMatrix->GetElement(i / 4, i % 4), actor->GetElement(i / 4, i % 4)) << i;
  }

  // An older project whose matching moved nothing offers none afterwards either.
  vtkNew<vtkMatrix4x4> none;
  CXml unmatched;
  {
    double values[16];
    for (int i = 0; i < 16; ++i) values[i] = none->GetElement(i / 4, i % 4);
    unmatched.SetDoubleArrayData(QString("USER_MATRIX::"), values, 16);
  }
  manager->LoadUserMatrixFromXML(&unmatched, "USER_MATRIX::");
  for (int i = 0; i < 16; ++i) EXPECT_EQ(manager->userMatrix->GetElement(i / 4, i % 4), i % 5 == 0 ? 1.0 : 0.0) << i;
}

}  // namespace
