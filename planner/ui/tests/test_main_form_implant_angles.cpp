// The implant angle dialog in the planner window with the panoramic frame as coordinate system:
// a BL angle typed into the dialog is the angle the dialog reads back on the next opening, for
// the implant and for the implant the angle is also applied to, and the axis stays in the cross
// section; the mesio-distal value tilts the sections within their limit; the jaw boxes set the
// panoramic curve's jaw.

#include "PlannerHost.h"
#include "RampPlannerTest.h"
#include "TCPRCurve.h"
#include "TControl3DCollection.h"
#include "TCurveSource.h"
#include "TDentalCoordinate.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TModalRunner.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_setImplantAngleDlg.h"
#include "VectorFunctions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>

#include <cmath>
#include <functional>

namespace {

constexpr double kPi = 3.14159265358979323846;

void Open(TImplant& implant, const std::function<void(Ui_setImplantAngleDlg&)>& play) {
  const auto previous = TModalRunner::SetDialogRunner([&](QDialog&) {
    play(*implant.GetAngleForm());
    return int(QDialog::Accepted);
  });
  implant.OpenAngleDialog();
  TModalRunner::SetDialogRunner(previous);
}

double ShownBL(TImplant& implant) {
  double shown = -1;
  Open(implant, [&](Ui_setImplantAngleDlg& form) { shown = form.blAngle->value(); });
  return shown;
}

// The window shown with every view, the ramp arch drawn as the upper jaw's panoramic curve, the
// panoramic frame as the coordinate system and a row of three cross sections.
class MainFormImplantAngles : public vltest::RampPlannerTest {
 protected:
  void SetUp() override {
    RampPlannerTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
    vltest::DrawRampArch(frmmainform->GetSliceView(AXIAL));
    items = frmmainform->GetItem3DCollection();
    curve = items->GetCurrentCPRSource();
    ASSERT_NE(curve, nullptr);
    frmmainform->GetControl3DCollection()->EnableDentalControl();
    frmmainform->GetCrossSectionAction("3x1")->trigger();
    QApplication::processEvents();
    frame = frmmainform->GetDentalFrame();
    ASSERT_NE(frame, nullptr);
  }

  TItem3DCollection* items = nullptr;
  const TCurveSource* curve = nullptr;
  TDentalCoordinate* frame = nullptr;
};

TEST_F(MainFormImplantAngles, TheTypedBLAngleIsTheAngleReadBack) {

  // Two upright implants on the arch, one a third along it, one two thirds.  The arch is the
  // upper jaw's: an implant's axis runs from its apex to its platform, downwards there.
  TImplant* implants[2] = {};
  const char* teeth[2] = {"16", "26"};
  for (int i = 0; i < 2; ++i) {
    double point[3];
    ASSERT_TRUE(curve->GetSampleFrame(point, nullptr, nullptr, nullptr,
                                      curve->GetSampleCount() * (i + 1) / 3));
    const double apexToPlatform[3] = {0, 0, -1};
    implants[i] = items->CreateImplant(0, false);
    implants[i]->SetName(teeth[i]);
    implants[i]->SetToothPosition(teeth[i]);
    implants[i]->SetImplantOrientation(point, apexToPlatform, nullptr, 16);
  }
  const double upright = ShownBL(*implants[0]);
  EXPECT_NEAR(ShownBL(*implants[1]), upright, 1e-6);

  for (double wanted : {upright + 20.0, upright + 35.5}) {
    SCOPED_TRACE(wanted);
    Open(*implants[0], [&](Ui_setImplantAngleDlg& form) {
      form.applyBLAngleTo->setCurrentText("26");
      form.blAngle->setValue(wanted);
    });
    EXPECT_NEAR(ShownBL(*implants[0]), wanted, 0.05);
    EXPECT_NEAR(ShownBL(*implants[1]), wanted, 0.05) << "applied to the other implant too";
    // The turn is about the section's normal: the axis stays in the section.
    double axis[3], second[3], tangent[3], normal[3], y[3];
    implants[0]->GetDirections(axis, second, tangent);
    frame->SetCenter(implants[0], nullptr);
    ASSERT_TRUE(frame->GetCrossSectionAxes(normal, y));
    EXPECT_NEAR(Dot(axis, normal), 0.0, 1e-6);
  }
  // Setting the value it already has turns nothing.
  double before[3], after[3], second[3], tangent[3];
  implants[0]->GetDirections(before, second, tangent);
  Open(*implants[0], [&](Ui_setImplantAngleDlg& form) { form.blAngle->setValue(form.blAngle->value()); });
  implants[0]->GetDirections(after, second, tangent);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], before[i], 1e-9);

  // 60 degrees mesio-distal tilt the sections by their limit of 45 while the spin box keeps 60.
  double shownMd = -1;
  Open(*implants[0], [&](Ui_setImplantAngleDlg& form) {
    form.mesioDistalAngle->setValue(60);
    EXPECT_NEAR(std::fabs(frame->GetAngle()), 45 * kPi / 180, 1e-9);
    shownMd = form.mesioDistalAngle->value();
  });
  EXPECT_DOUBLE_EQ(shownMd, 60.0);

  // The jaw boxes are the panoramic curve's jaw (-1 maxilla, 1 mandible): the upper jaw's curve
  // opens on "Maxilla"; "Mandible" makes it the lower jaw's and applies the BL angle again in that
  // jaw, "Maxilla" brings it back.
  TCPRCurve* cpr = items->GetCurrentCPR();
  ASSERT_NE(cpr, nullptr);
  ASSERT_EQ(cpr->GetJaw(), -1);
  const double maxillaBL = ShownBL(*implants[0]);
  Open(*implants[0], [&](Ui_setImplantAngleDlg& form) {
    EXPECT_TRUE(form.maxilla->isChecked());
    form.mandible->setChecked(true);
    EXPECT_EQ(cpr->GetJaw(), 1);
  });
  EXPECT_NEAR(ShownBL(*implants[0]), maxillaBL, 0.05) << "the same BL angle, now in the mandible";
  Open(*implants[0], [&](Ui_setImplantAngleDlg& form) {
    EXPECT_TRUE(form.mandible->isChecked());
    form.maxilla->setChecked(true);
    EXPECT_EQ(cpr->GetJaw(), -1);
  });
}

// The jaw rules: an implant's axis runs from its apex to its platform, down in the maxilla and up
// in the mandible, so only in the mandible is the axis reversed before the BL angle is shown (an
// upright implant reads 0 in both jaws), and only there does the correction measure from the
// reversed axis (180 degrees less).  A leaning implant checks both readings against that rule.
TEST_F(MainFormImplantAngles, EachJawReadsAndCorrectsTheBLAngleByItsOwnRule) {
  TCPRCurve* cpr = items->GetCurrentCPR();
  ASSERT_NE(cpr, nullptr);

  double point[3];
  ASSERT_TRUE(curve->GetSampleFrame(point, nullptr, nullptr, nullptr, curve->GetSampleCount() / 3));
  TImplant* implant = items->CreateImplant(0, false);
  implant->SetName("16");
  implant->SetToothPosition("16");
  const struct {
    const char* name;
    int jaw;
    double platformZ;  // the upright axis' z
    bool reversed;
  } jaws[] = {{"maxilla", -1, -1, false}, {"mandible", 1, 1, true}};
  for (const auto& j : jaws) {
    SCOPED_TRACE(j.name);
    cpr->SetJaw(j.jaw);
    const double upright[3] = {0, 0, j.platformZ};
    implant->SetImplantOrientation(point, upright, nullptr, 16);
    EXPECT_NEAR(ShownBL(*implant), 0, 0.05) << "upright reads 0";

    // 25 degrees off the vertical, towards the section's X axis.
    frame->SetCenter(implant, nullptr);
    double n[3], x[3];
    ASSERT_TRUE(frame->GetCrossSectionAxes(n, x));
    double leaning[3];
    for (int i = 0; i < 3; ++i) leaning[i] = upright[i] + std::tan(25 * kPi / 180) * x[i];
    Normalize(leaning);
    implant->SetImplantOrientation(point, leaning, nullptr, 16);
    double shown = -1, expectedShown = -1, axis[3] = {}, second[3], tangent[3];
    Open(*implant, [&](Ui_setImplantAngleDlg& form) {
      shown = form.blAngle->value();
      ASSERT_TRUE(frame->GetCrossSectionAxes(n, x));
      implant->GetDirections(axis, second, tangent);
      double read[3] = {axis[0], axis[1], axis[2]};
      if (j.reversed) PointScale(read, -1.0);
      expectedShown = RadToDeg(VectorAngle(read, x));
    });
    EXPECT_NEAR(shown, expectedShown, 0.05);

    const double y0[3] = {0, 1, 0}, z0[3] = {0, 0, 1};
    for (double wanted : {30.0, 110.0}) {
      double m[3];
      CrossNormalized(y0, n, m);
      const double toward = Dot(m, z0) > 0 ? -wanted : wanted;
      const double from = RadToDeg(SignedVectorAngle(axis, x, n)) - (j.reversed ? 180 : 0);
      EXPECT_NEAR(implant->GetBLAngleCorrection(implant, wanted), toward - from, 1e-6) << wanted;
    }
  }
}

}  // namespace
