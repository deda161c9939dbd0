// The tooth-naming step in the planner window under a real X server, as a user walks it: the
// panel shows its whole instruction, its hint and which implant is current; a click on an
// implant's number in the 3D view makes it current, a click on a tooth names it and the next
// implant without a number follows, so two implants take four clicks and Next is enabled.  A
// naming started by the implant report and left without Next starts no report later and keeps
// the numbers given.  With VL_SHOT_DIR set the step is saved there as a picture to look at.
#include "Planner3DViewTest.h"
#include "TCurveVTK.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TPolyObjectVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TPresenter3D.h"
#include "TVLMaxillaMandible.h"
#include "TVLSelectToothWidget.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "xMarker.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <vtkActor.h>
#include <vtkTextActor.h>

namespace {

constexpr int kSize = 40;

vltest::PlannerHost JawHost() {
  return vltest::PlannerHost(kSize, kSize, kSize, 0.5, [](int, int, int k) {
    return k < kSize / 2 ? short(1500) : short(-1000);
  });
}

void Save(QWidget* widget, const QString& name) {
  const QString folder = qEnvironmentVariable("VL_SHOT_DIR");
  if (!folder.isEmpty()) widget->grab().toImage().save(folder + "/" + name);
}

// The whole text of a label fits it: a wrapping label is as high as its lines at its width, any
// other as wide and as high as its text.
bool ShowsWholeText(const QLabel* label) {
  const QRect box = label->contentsRect();
  const QSize needed = label->wordWrap() ? QSize(box.width(), label->heightForWidth(label->width()))
                                         : label->fontMetrics().size(0, label->text());
  return needed.width() <= box.width() && needed.height() <= label->height();
}

class ToothNamingClicks : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 1600, 1000);
    if (HasFatalFailure()) return;
    manager = frmmainform->tLayoutManager;
    ASSERT_NE(manager, nullptr);
    panel = manager->selectToothWidget;
    chart = manager->maxillaMandible.get();
    ASSERT_TRUE(panel && chart);
    const double up[3] = {0, 0, 1};
    const double a[3] = {6, 10, 8};
    const double b[3] = {14, 10, 8};
    first = items->AddImplantAtPoint(a, up);
    second = items->AddImplantAtPoint(b, up);
    ASSERT_TRUE(first && second);
    first->SetName("1");
    second->SetName("2");
  }
  void TearDown() override {
    delete frmmainform;
    QApplication::processEvents();
  }

  void SeeFromAbove() {
    LookDownZ(10, 10, 8, 20);
    for (TImplant* implant : {first, second})
      if (xMarker* marker = implant->GetToothMarker()) marker->UpdateLabelPosition();
    presenter->Render();
  }
  // A click on the implant's number label in the 3D view, in the middle of its text.  The
  // implants' own meshes are made unpickable first, so that the number, not a mesh under it,
  // is what the click hits.
  void ClickNumber(TImplant* implant) {
    for (TImplant* each : {first, second}) {
      if (TImplantVTK* mesh = each->GetImplantMesh()) mesh->GetActor()->PickableOff();
      for (int which = 0; which < 2; ++which)
        if (TCurveVTK* line = each->GetCenterlineObject(which)) line->GetActor()->PickableOff();
      for (int slot = 0; slot < TImplant::kPartCount; ++slot)
        if (TPolyObjectVTK* part = each->GetPart(slot)) part->GetActor()->PickableOff();
    }
    xMarker* marker = implant->GetToothMarker();
    ASSERT_NE(marker, nullptr) << implant->GetName().toStdString();
    double box[4];
    ASSERT_TRUE(marker->GetLabelBox(box));
    int size[2];
    presenter->GetWindowSize(size);
    const double ratio = view->devicePixelRatioF();
    const double x = (box[0] + box[1]) / 2, y = (box[2] + box[3]) / 2;
    double point[3];
    vtkProp* prop = nullptr;
    presenter->Pick(int(x), int(y), point, &prop, 0);
    ASSERT_EQ(items->FindImplantByPart(vtkActor::SafeDownCast(prop), nullptr), nullptr) << "no mesh under it";
    Click(QPoint(int(x / ratio), int((size[1] - 1 - y) / ratio)));
    QApplication::processEvents();
  }
  void ClickTooth(const QString& label) {
    QAbstractButton* tooth = chart->FindTooth(label);
    ASSERT_NE(tooth, nullptr) << label.toStdString();
    QTest::mouseClick(tooth, Qt::LeftButton);
    QApplication::processEvents();
  }
  QString CurrentLine() const { return panel->CurrentImplantLabel()->text(); }

  vltest::PlannerHost host = JawHost();
  vltest::MessageRecorder messages;
  TLayoutManager* manager = nullptr;
  TVLSelectToothWidget* panel = nullptr;
  TVLMaxillaMandible* chart = nullptr;
  TImplant* first = nullptr;
  TImplant* second = nullptr;
};

}  // namespace

TEST_F(ToothNamingClicks, TwoImplantsAreNumberedByFourClicks) {
  frmmainform->startTeethNameWizard();
  QApplication::processEvents();
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_TOOTH_NUMBERS);
  SeeFromAbove();
  QAbstractButton* next = frmmainform->ui->nextVLBtn;
  EXPECT_FALSE(next->isEnabled());

  // The panel: the whole instruction (no placeholder cutting it), the hint, the current implant.
  const Ui_vlSelectToothForm& form = panel->Form();
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(form.label_2->text(), "Select tooth number for implant");
  EXPECT_TRUE(ShowsWholeText(form.label_2)) << form.label_2->size().width() << "x" << form.label_2->height();
  EXPECT_FALSE(form.vlSelectToothMouse->isVisible());
  EXPECT_FALSE(form.vlSelectToothInfo->isVisible());
  EXPECT_TRUE(form.selectImplantLbl->isVisible());
  EXPECT_TRUE(ShowsWholeText(form.selectImplantLbl));
  EXPECT_TRUE(panel->rect().contains(form.selectImplantLbl->geometry())) << "inside the panel";
  EXPECT_TRUE(ShowsWholeText(panel->CurrentImplantLabel()));
  // Entering the step keeps the selected implant (the one placed last) current.
  EXPECT_EQ(CurrentLine(), "Implant 2: click its tooth on the chart");
  EXPECT_TRUE(second->IsSelected());
  Save(frmmainform, "tooth-naming-start.png");

  // Click 1: the first implant's number makes it current instead.
  ClickNumber(first);
  EXPECT_TRUE(first->IsSelected());
  EXPECT_FALSE(second->IsSelected());
  EXPECT_EQ(CurrentLine(), "Implant 1: click its tooth on the chart");
  // Its number stands out in the 3D view.
  EXPECT_TRUE(first->GetToothMarker()->IsLabelEmphasised());
  EXPECT_FALSE(second->GetToothMarker()->IsLabelEmphasised());
  // Click 2: its tooth; the second implant, still without a number, follows.
  ClickTooth("11");
  EXPECT_EQ(first->GetName(), "11");
  EXPECT_TRUE(second->IsSelected());
  EXPECT_EQ(CurrentLine(), "Implant 2: click its tooth on the chart");
  EXPECT_TRUE(second->GetToothMarker()->IsLabelEmphasised());
  EXPECT_FALSE(first->GetToothMarker()->IsLabelEmphasised());
  EXPECT_FALSE(next->isEnabled());
  // Clicks 3 and 4: the second implant's number, then its tooth.
  SeeFromAbove();
  ClickNumber(second);
  EXPECT_TRUE(second->IsSelected());
  ClickTooth("36");
  EXPECT_EQ(first->GetName(), "11");
  EXPECT_EQ(second->GetName(), "36");
  EXPECT_TRUE(next->isEnabled()) << "every implant has its tooth";
  EXPECT_EQ(CurrentLine(), "Every implant has its tooth number");
  // A stray click on a free tooth renames nobody now.
  ClickTooth("21");
  EXPECT_EQ(first->GetName(), "11");
  EXPECT_EQ(second->GetName(), "36");
  EXPECT_FALSE(chart->FindTooth("21")->isChecked()) << "the tooth stays free";
  Save(frmmainform, "tooth-naming-done.png");
}

TEST_F(ToothNamingClicks, ANamingLeftWithoutNextStartsNoReportAndKeepsItsNumbers) {
  // A saved plan: the report dialog takes its name instead of asking to save first.
  frmmainform->projectFileName = "Plan 1";
  TMainToolbar* bar = frmmainform->mainToolbar;
  ASSERT_NE(bar, nullptr);
  const int before = manager->currentLayoutType;
  // The report asks for the tooth numbers first.
  bar->showImplantReport(true);
  QApplication::processEvents();
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_TOOTH_NUMBERS);
  EXPECT_FALSE(bar->ReportDialog()->isVisible());
  ClickTooth("11");  // the implant placed last is the selected, current one
  ASSERT_EQ(second->GetName(), "11");

  // The user gives up: another layout instead of Next.
  ASSERT_EQ(manager->SetLayoutType(before == _WIZARD_TOOTH_NUMBERS ? _LAYOUT_MPR : before, false), 1);
  QApplication::processEvents();
  EXPECT_FALSE(bar->ReportDialog()->isVisible());
  EXPECT_EQ(second->GetName(), "11") << "the number given is kept";
  EXPECT_TRUE(second->IsNamed());

  // Naming the rest from the Extras entry later finishes with Next and starts no report.
  frmmainform->startTeethNameWizard();
  QApplication::processEvents();
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_TOOTH_NUMBERS);
  EXPECT_EQ(CurrentLine(), "Implant 1: click its tooth on the chart") << "the one without a number";
  ClickTooth("36");
  ASSERT_TRUE(frmmainform->ui->nextVLBtn->isEnabled());
  frmmainform->ui->nextVLBtn->click();
  QApplication::processEvents();
  EXPECT_NE(manager->currentLayoutType, _WIZARD_TOOTH_NUMBERS);
  EXPECT_FALSE(bar->ReportDialog()->isVisible()) << "the report given up stays given up";
  EXPECT_EQ(first->GetName(), "36");
  EXPECT_EQ(second->GetName(), "11");

  // With every number given the report opens at once.
  bar->showImplantReport(true);
  QApplication::processEvents();
  EXPECT_TRUE(bar->ReportDialog()->isVisible()) << "every implant has its number: straight to the report";
  bar->ReportDialog()->close();
}
