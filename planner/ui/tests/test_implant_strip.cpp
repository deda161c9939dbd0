// The implant table strip of the implant layouts in the planner window, as the user meets it
// while planning: each implant placed shows there at once with its size (not only after a
// layout change), a new size, a tooth number and a deletion show at once too, and the implant
// just placed is the one the "Selected implant" box describes.

#include "GlobalSettings.h"
#include "RampPlannerTest.h"
#include "TImplant.h"
#include "ImplantLibraryRun.h"
#include "TImplantPreview.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TTabContentImplant.h"
#include "TVLButton.h"
#include "TVLMaxillaMandible.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <vector>

namespace {

struct StripRow {
  QString name;
  double diameter = 0;
  double length = 0;
};

class ImplantStrip : public vltest::RampPlannerMessagesTest {
 protected:
  void SetUp() override {
    RampPlannerMessagesTest::SetUp();
    if (HasFatalFailure()) return;
    WriteSettingInt("Implant", "OpenSTLLibrary", 0);
    frmmainform->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
    ui = frmmainform->ui;
    items = frmmainform->GetItem3DCollection();
    manager = frmmainform->tLayoutManager;
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(items->AddObject(_CPR_CURVE, _DENTAL_CPR_CURVE), nullptr);
    ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
    QApplication::processEvents();
    ASSERT_NE(manager->tabContentImplant, nullptr);
  }
  void TearDown() override {
    SetImplantLibraryRunner({});
    WriteSettingInt("Implant", "OpenSTLLibrary", 0);
    RampPlannerMessagesTest::TearDown();
  }

  static TImplantParameters Entry(const QString& size) {
    for (const TImplantParameters& e : ParametricImplantCatalogue())
      if (e.implantName == size) return e;
    ADD_FAILURE() << "no catalogue size " << size.toStdString();
    return {};
  }
  // The user's placement: the implant button, the library's choice of `size`, the click.
  TImplant* Place(double x, const QString& size) {
    SetImplantLibraryRunner([entry = Entry(size)](const TImplantParameters&) { return entry; });
    ui->addImplantBtn->click();
    if (!ui->addImplantBtn->isChecked()) ui->addImplantBtn->click();
    const double at[3] = {x, 20, 12};
    TImplant* implant = items->AddImplantAtPoint(at, nullptr);
    QApplication::processEvents();
    return implant;
  }
  // What the strip shows, row by row.
  std::vector<StripRow> Rows() {
    QApplication::processEvents();
    std::vector<StripRow> rows;
    TTabContentImplant* strip = manager->tabContentImplant;
    QTableWidget* table = strip->GetTable();
    for (int row = 0; table && row < table->rowCount(); ++row) {
      StripRow r;
      if (auto* name = qobject_cast<QLineEdit*>(strip->WidgetAt(row, 0, 0))) r.name = name->text();
      if (auto* box = qobject_cast<QDoubleSpinBox*>(strip->WidgetAt(row, 1, 0))) r.diameter = box->value();
      if (auto* box = qobject_cast<QDoubleSpinBox*>(strip->WidgetAt(row, 2, 0))) r.length = box->value();
      rows.push_back(r);
    }
    return rows;
  }

  Ui_TfrmMainFormClass* ui = nullptr;
  TItem3DCollection* items = nullptr;
  TLayoutManager* manager = nullptr;
};

}  // namespace

TEST_F(ImplantStrip, EachImplantPlacedShowsInTheStripAndInTheSelectedImplantBox) {
  EXPECT_TRUE(ui->pnlObjectToolbar->isVisible()) << "the implant layout docks the strip";
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(ui->companyLbl->text(), "none");

  TImplant* first = Place(15, "4.1 x 10mm");
  ASSERT_NE(first, nullptr);
  std::vector<StripRow> rows = Rows();
  ASSERT_EQ(rows.size(), 1u) << "in the implant step, not only after Next";
  EXPECT_EQ(rows[0].name, first->GetName());
  EXPECT_DOUBLE_EQ(rows[0].diameter, 4.1);
  EXPECT_DOUBLE_EQ(rows[0].length, 10.0);
  // The implant just placed is the selected one.
  EXPECT_TRUE(first->IsSelected());
  EXPECT_EQ(frmmainform->implantPreview->Implant(), first);
  EXPECT_EQ(ui->companyLbl->text(), "Parametric");
  EXPECT_EQ(ui->measurementLbl->text(), "4.1 x 10mm");

  TImplant* second = Place(25, "3.3 x 11.5mm");
  ASSERT_NE(second, nullptr);
  rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].name, second->GetName());
  EXPECT_DOUBLE_EQ(rows[1].diameter, 3.3);
  EXPECT_DOUBLE_EQ(rows[1].length, 11.5);
  EXPECT_TRUE(second->IsSelected());
  EXPECT_FALSE(first->IsSelected());
  EXPECT_EQ(ui->measurementLbl->text(), "3.3 x 11.5mm");
}

TEST_F(ImplantStrip, ANewSizeANumberAndADeletionShowAtOnce) {
  TImplant* first = Place(15, "4.1 x 10mm");
  TImplant* second = Place(25, "4.1 x 10mm");
  ASSERT_TRUE(first && second);
  ASSERT_EQ(Rows().size(), 2u);

  // A new size through the "Selected implant" box (the second implant is the selected one).
  SetImplantLibraryRunner([entry = Entry("4.1 x 12mm")](const TImplantParameters&) { return entry; });
  QTest::mouseClick(ui->changeMeasurementBtn, Qt::LeftButton);
  SetImplantLibraryRunner({});
  std::vector<StripRow> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_DOUBLE_EQ(rows[0].length, 10.0) << rows[0].name.toStdString();
  EXPECT_DOUBLE_EQ(rows[1].length, 12.0) << rows[1].name.toStdString();

  // A tooth number from the tooth chart renames the first row.
  frmmainform->updateToothNaming(first, 1);
  frmmainform->selectedToothNumber("36");
  rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  QStringList names;
  for (const StripRow& r : rows) names << r.name;
  EXPECT_TRUE(names.contains("36")) << names.join(',').toStdString();
  EXPECT_TRUE(names.contains(second->GetName())) << names.join(',').toStdString();

  // Deleting an implant elsewhere (its menu, the Delete key) takes its row away.
  ASSERT_TRUE(items->DeleteItemByPointer(second));
  rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "36");
}

TEST_F(ImplantStrip, TheStripComesBackFromTheToothNamingWithTheNumber) {
  TImplant* first = Place(15, "4.1 x 10mm");
  ASSERT_NE(first, nullptr);
  frmmainform->startTeethNameWizard();
  QApplication::processEvents();
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_TOOTH_NUMBERS);
  EXPECT_FALSE(ui->pnlObjectToolbar->isVisible()) << "the naming step has no strip";
  // The implant just placed is the current one: one click on its tooth, then Next.
  manager->maxillaMandible->FindTooth("36")->click();
  ASSERT_TRUE(ui->nextVLBtn->isEnabled());
  ui->nextVLBtn->click();
  QApplication::processEvents();
  EXPECT_EQ(manager->currentLayoutType, _LAYOUT_IMPLANT_SLIDES);
  EXPECT_TRUE(ui->pnlObjectToolbar->isVisible());
  const std::vector<StripRow> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "36");
  EXPECT_DOUBLE_EQ(rows[0].length, 10.0);
}
