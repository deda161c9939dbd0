// The implant angle dialog without the dental coordinate: its form, the implants it lists, the
// 3D angle between two implants, and that the angle slots then leave every implant alone.

#include "../../tests/Item3DCollectionTestSupport.h"
#include "ImplantTestSupport.h"

#include "TButton.h"
#include "TModalRunner.h"
#include "Ui_setImplantAngleDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>

namespace {

using implanttest::Vec;

class AngleDialog : public ::testing::Test {
 protected:
  AngleDialog() { services.collection = &collection; }

  TImplant* Add(const QString& tooth, const Vec& origin, const Vec& axis) {
    TImplant* implant = collection.CreateImplant(0, false);
    implant->SetName(tooth);
    implant->SetToothPosition(tooth);
    implant->SetImplantOrientation(origin.data(), axis.data(), nullptr, 20);
    return implant;
  }

  // Opens the dialog of the implant; `play` runs while it is shown.
  void Open(TImplant& implant, const std::function<void(QDialog&)>& play) {
    const auto previous = TModalRunner::SetDialogRunner([&](QDialog& dialog) {
      play(dialog);
      return int(QDialog::Accepted);
    });
    implant.OpenAngleDialog();
    TModalRunner::SetDialogRunner(previous);
  }

  scenetest::WithApp app;
  scenetest::TestVolume volume;
  item3dtest::Services services;
  vltest::MessageRecorder messages;
  item3dtest::Collection collection;
};

TEST_F(AngleDialog, FormListsTheImplantsAndShowsThe3DAngle) {
  TImplant* first = Add("36", {0, 0, 0}, {0, 0, 1});
  Add("37", {20, 0, 0}, {0, 0, 1});                      // parallel
  Add("46", {0, 20, 0}, {1, 0, 0});                      // perpendicular
  Add("47", {20, 20, 0}, {0, std::sqrt(0.5), std::sqrt(0.5)});  // 45 degrees
  Open(*first, [&](QDialog& dialog) {
    Ui_setImplantAngleDlg& form = *first->GetAngleForm();
    EXPECT_EQ(dialog.objectName(), "setImplantAngleDlg");
    EXPECT_EQ(dialog.windowTitle(), "Set Implant Angle");
    EXPECT_EQ(form.applyButton->text(), "Apply");
    EXPECT_EQ(form.closeButton->text(), "Close");
    EXPECT_TRUE(form.other->isHidden());
    EXPECT_FALSE(form.blAngle->keyboardTracking());
    EXPECT_EQ(form.blAngle->decimals(), 1);
    EXPECT_EQ(form.mesioDistalAngle->maximum(), 360.0);
    QStringList listed;
    for (int i = 0; i < form.calculate3DAngleWith->count(); ++i) {
      listed << form.calculate3DAngleWith->itemText(i);
    }
    EXPECT_EQ(listed, QStringList({"36", "37", "46", "47"}));
    EXPECT_EQ(form.applyBLAngleTo->count(), 4);
    // The first entry is this implant itself.
    EXPECT_EQ(form.calculated3DAngle->text(), "0.0");
    const struct {
      const char* tooth;
      const char* shown;
    } cases[] = {{"37", "0.0"}, {"46", "90.0"}, {"47", "45.0"}, {"36", "0.0"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.tooth);
      form.calculate3DAngleWith->setCurrentText(c.tooth);
      EXPECT_EQ(form.calculated3DAngle->text(), c.shown);
    }
  });
  // A name that is no implant shows 0.
  first->calculate3DAngleWithChanged("no such implant");
  EXPECT_EQ(first->GetAngleForm()->calculated3DAngle->text(), "0.0");
}

TEST_F(AngleDialog, WithoutTheDentalCoordinateNothingTurns) {
  TImplant* first = Add("36", {0, 0, 0}, {0, 0, 1});
  TImplant* second = Add("46", {20, 0, 0}, {0, 0, 1});
  int opened = 0;
  for (int round = 0; round < 2; ++round) {  // a second opening connects nothing twice
    Open(*first, [&](QDialog&) {
      ++opened;
      Ui_setImplantAngleDlg& form = *first->GetAngleForm();
      form.applyBLAngleTo->setCurrentText("46");
      form.blAngle->setValue(30);
      form.mesioDistalAngle->setValue(20);
      form.applyButton->click();
    });
  }
  EXPECT_EQ(opened, 2);
  implanttest::ExpectNear(implanttest::Axis(*first), {0, 0, 1});
  implanttest::ExpectNear(implanttest::Axis(*second), {0, 0, 1});
  // The BL value follows the spin box; each opening starts from 0.
  EXPECT_DOUBLE_EQ(first->GetAngleDialogValue(1), 30.0);
  EXPECT_TRUE(messages.Messages().empty());
}

}  // namespace
