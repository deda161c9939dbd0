// The "CPR Report" tool box: defaults, the order of the export steps with their slice offsets,
// the progress range, and the refusals that keep the export finite and honest.

#include "GlobalSettings.h"
#include "TButton.h"
#include "TCPRReportExporter.h"
#include "TExportCPRToolBox.h"
#include "TestSupport.h"
#include "Ui_cprReportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QProgressBar>
#include <QSettings>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Records the steps; the curve offset in millimetres (model units are millimetres here).
class RecordingExporter : public TCPRReportExporter {
 public:
  // The list is borrowed, so it has to outlive the exporter.
  explicit RecordingExporter(QStringList* log) : log(log) {}
  // Conversion by 1 lets the tests read the offsets in the log directly as millimetres.
  double MmToModel(double mm) const override { return mm; }
  void SetExportObjects(bool on) override { *log << QStringLiteral("objects %1").arg(on); }
  void OpenReportTab(const QString& type) override { *log << "tab " + type; }
  void ExportCurveOwnerView() override { *log << "owner"; }
  void ExportMPRImage(int type) override { *log << QStringLiteral("mpr %1").arg(type); }
  void ExportPanoramicWithCurve() override { *log << QStringLiteral("pano %1").arg(offset); }
  // Shifts add up and the log shows the sum: -10 followed by 5 is logged as "pano -5". Returning
  // true reports the shift as done.
  bool ShiftCurve(double units) override {
    offset += units;
    return true;
  }
  void ResetCurveOffset() override { offset = 0; }
  void ExportSlab(int mode, double t) override { *log << QStringLiteral("slab %1 %2").arg(mode).arg(t); }
  void ExportCrossSections(double start, double end, double step, double size, QProgressBar* progress,
                           int progressStep) override {
    int n = 0;
    // The end is excluded: 0 to 30 in steps of 10 counts 0, 10 and 20, which is three, and 0 to 0
    // counts none. The loop ends only for a positive step.
    for (double e = start; e < end; e += step) ++n;
    // Moves the bar as if each section had been exported; three sections at 5 each add 15.
    progress->setValue(progress->value() + n * progressStep);
    *log << QStringLiteral("sections %1 %2 %3 %4: %5").arg(start).arg(end).arg(step).arg(size).arg(n);
  }
  QStringList* log;
  double offset = 0;
};

class ExportCPRToolBox : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    GlobalSettingsOpen();
    // Stored defaults have to go before the tool box is built, because a new one starts from them,
    // as the last test shows.
    GlobalSettings()->remove(QStringLiteral("CPRExportDefaults"));
    box = std::make_unique<TExportCPRToolBox>(nullptr, std::make_unique<RecordingExporter>(&log));
  }
  // Declared before box, so it is destroyed after the exporter that points to it.
  QStringList log;
  std::unique_ptr<TExportCPRToolBox> box;
};

// Five slices lie evenly around the curve: two on each side at 5 mm make -10, -5, 0, 5 and 10.
TEST_F(ExportCPRToolBox, FiveSlicesFiveMillimetresApartGoFromMinusTenToPlusTen) {
  Ui_cprReportDlg& f = box->Form();
  EXPECT_EQ(box->Dialog()->windowTitle(), QStringLiteral("CPR Report"));
  // The dialog is not shown here, so isHidden is used: it tells an explicitly hidden button from
  // one whose window is merely not open.
  EXPECT_TRUE(f.loadDefaultBtn->isHidden());
  f.cprSlices->setChecked(true);
  EXPECT_TRUE(f.cprStackCount->isEnabled());
  f.cprStackCount->setCurrentText("5");
  f.cprStackOffset->setValue(5);
  f.mip->setChecked(true);
  f.mipThickness->setValue(4);
  f.raysum->setChecked(true);
  f.raysumThickness->setValue(7);
  const double range[2] = {0, 30.7};
  box->SetCrossSectionRange(range);
  // The range end is cut and not rounded: 30.7 gives 30, where rounding would give 31.
  EXPECT_EQ(f.sboxEnd->value(), 30);
  f.sboxStep->setValue(10);
  box->exportToXML();
  // Compares the whole list, so an extra, missing or reordered step fails. The 40 is the image
  // size, which this test leaves at its default.
  EXPECT_EQ(log, (QStringList{"objects 0", "tab CPR_Cross_Section", "owner", "mpr 1", "mpr 2", "pano -10", "pano -5",
                              "pano 0", "pano 5", "pano 10", "slab 1 4", "slab 2 7", "sections 0 30 10 40: 3"}));
  // 5 per cross section and slice, 15 for the fixed pictures and 10 for the slabs.
  EXPECT_EQ(f.progress->maximum(), (3 + 5 + 5) * 5);
  // The maximum is 65. The recording exporter adds 15 for its three sections, so the tool box has
  // to add the other 50 itself.
  EXPECT_EQ(f.progress->value(), f.progress->maximum());
}

TEST_F(ExportCPRToolBox, RefusesSlicesBeyondTheCurveLimitAndEndlessSteps) {
  Ui_cprReportDlg& f = box->Form();
  // Created before the export so that it is in place when the refusal raises its message.
  vltest::MessageRecorder messages;
  f.cprSlices->setChecked(true);
  f.cprStackCount->setCurrentText("7");
  f.cprStackOffset->setValue(5);  // 3 x 5 mm = 15 mm > 10 mm
  box->exportToXML();
  EXPECT_TRUE(log.isEmpty()) << "nothing written";
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("10 mm"));

  // Step 0 cannot be chosen: the series moves at least 1 mm a picture.  Start 0, end 0: none.
  f.cprStackCount->setCurrentText("3");
  // Together with three slices, whose outermost offset of 5 mm is within the limit, this lets the
  // second export run.
  f.sboxStep->setValue(0);
  EXPECT_EQ(f.sboxStep->value(), 1);
  box->exportToXML();
  EXPECT_TRUE(log.contains("sections 0 0 1 40: 0"));
  EXPECT_TRUE(log.contains("pano -5") && log.contains("pano 5"));
  // With no cross sections to export, the bar still has to reach its end.
  EXPECT_EQ(f.progress->value(), f.progress->maximum());
}

TEST_F(ExportCPRToolBox, SetAsDefaultComesBackInTheNextDialog) {
  Ui_cprReportDlg& f = box->Form();
  f.cprSlices->setChecked(true);
  f.cprStackCount->setCurrentText("9");
  f.export3DObjects->setChecked(true);
  f.sboxImageSize->setValue(25);
  f.mipThickness->setValue(3);
  box->saveAsDefault();
  EXPECT_EQ(ReadSettingString("CPRExportDefaults", "CprStackCount", QString()), "9");
  // Built after the save, so its form can get these values only from the stored settings.
  TExportCPRToolBox next(nullptr, std::make_unique<RecordingExporter>(&log));
  Ui_cprReportDlg& g = next.Form();
  EXPECT_TRUE(g.cprSlices->isChecked());
  EXPECT_FALSE(g.currentCPRView->isChecked());
  EXPECT_EQ(g.cprStackCount->currentText(), "9");
  EXPECT_TRUE(g.export3DObjects->isChecked());
  EXPECT_EQ(g.sboxImageSize->value(), 25);
  // The thickness is kept although its box was unchecked when the defaults were saved.
  EXPECT_EQ(g.mipThickness->value(), 3);
  EXPECT_FALSE(g.mipThickness->isEnabled()) << "the MIP box was not checked";
}

}  // namespace
