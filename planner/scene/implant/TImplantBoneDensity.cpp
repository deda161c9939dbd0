// The implant's bone-density analysis: building and placing its evaluator, the info box lines,
// the export and the properties dialog.

#include "TImplant.h"
#include "ImplantCriticalBox.h"

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "PlannerGlobals.h"
#include "TBoneDensity.h"
#include "TImplantVTK.h"
#include "TInfoBox.h"
#include "TItem3DCollection.h"
#include "TModalRunner.h"
#include "TPlannerServices.h"
#include "TRawData.h"
#include "DataFolder.h"
#include "Ui_boneDensityDlg.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>

#include <cmath>

namespace {

constexpr int kDefaultRings = 5;
constexpr int kDefaultSectors = 36;
constexpr double kDefaultThicknessMm = 2;

TBoneDensity::FileChooser& Chooser() {
  static TBoneDensity::FileChooser chooser;
  return chooser;
}

// A count setting truncated to an integer; below 1 (which would leave no cells or divide by
// zero) the default, after a warning naming the key.
int CountSetting(const char* key, int fallback) {
  const double raw = ReadSettingDouble("BoneDensity", key, fallback);
  if (std::isfinite(raw) && raw >= 1 && raw < 10000) return static_cast<int>(raw);
  vl::MessageRequest box;
  box.kind = vl::MessageKind::Warning;
  box.parent = PlannerServices().GetMainWindow();
  box.title = TImplant::tr("Warning");
  box.text = TImplant::tr("The bone density setting \"%1\" must be at least 1; %2 is used.")
                 .arg(QString::fromLatin1(key))
                 .arg(fallback);
  vl::ShowMessage(box);
  return fallback;
}

}  // namespace

TBoneDensity::FileChooser TBoneDensity::SetFileChooser(FileChooser chooser) {
  FileChooser old = Chooser();
  Chooser() = std::move(chooser);
  return old;
}

QString TBoneDensity::ChooseExportFile(const QString& start) {
  if (Chooser()) return Chooser()(start);
  return QFileDialog::getSaveFileName(nullptr, TImplant::tr("Export Bone Density Data"), start,
                                      TImplant::tr("Excel comma delimited file (*.csv)"));
}

double TImplant::CreateBoneDensitySectors(int flag) {
  boneDensityFlag = flag;
  if (flag == 0) return 0;
  const int rings = CountSetting("sectorSizeR", kDefaultRings);
  const int sectors = CountSetting("sectorSizeA", kDefaultSectors);
  const double radius = body ? body->GetRadius(0) : 0;
  const double length = body ? body->GetLength() : 0;
  if (!body || !(radius > 0) || !(length > 0)) {
    // Levels are as high as a ring is wide in the implant radius: no radius, no levels.  The old
    // evaluator stays as it was.
    ShowWarning(tr("The bone density of implant %1 cannot be shown: the implant has no radius.").arg(name));
    return 0;
  }
  const double step = radius / rings;
  // A short implant still gets one level.
  const int levels = std::max(1, static_cast<int>(length / step));
  tBDensity = std::make_unique<TBoneDensity>();
  tBDensity->SetDimensions(levels, rings, sectors);
  UpdateBoneDensityParams();
  return 0;
}

void TImplant::UpdateBoneDensityParams() {
  if (!boneDensityFlag) return;
  if (!tBDensity) {
    vl::implant::ShowCritical(QStringLiteral("tBDensity is NULL in CreateDenistyReport"));
    return;
  }
  tBDensity->SetThresholds(ReadSettingInt("BoneDensity", "HUGreen", 1500),
                           ReadSettingInt("BoneDensity", "HURed", -500));
  if (!xRawDataGlobal) {
    vl::implant::ShowCritical(
        QStringLiteral("aRawData[RAW_DATA_MAIN] is NULL in UpdateBoneDensityParams"));
    return;
  }
  double mm = ReadSettingDouble("BoneDensity", "thickness", kDefaultThicknessMm);
  if (!std::isfinite(mm) || !(mm > 0)) {
    // A shell of no thickness has rings of no width: no cell would get a sample.
    ShowWarning(tr("The bone density thickness must be above 0 mm; %1 mm is used.").arg(kDefaultThicknessMm));
    mm = kDefaultThicknessMm;
  }
  tBDensity->SetThickness(xRawDataGlobal->MmToModel(mm));
}

void TImplant::UpdateBoneDensity(int evaluate) {
  if (!body) {
    ReportMissingMesh("UpdateBoneDensity");
    return;
  }
  if (!boneDensityFlag) return;
  if (!tBDensity) {
    vl::implant::ShowCritical(QStringLiteral("tBDensity is NULL in CreateDenistyReport"));
    return;
  }
  double centre[3], primary[3], secondary[3];
  BodyCentre(centre);
  body->GetAxis(primary, secondary);
  tBDensity->SetGeometry(centre, primary, secondary, body->GetLength(), body->GetRadius(0));
  if (!evaluate) return;
  tBDensity->EvaluateAll();
  UpdateBoneDensityInfo();
}

void TImplant::UpdateBoneDensityInfo() {
  if (!boneDensityFlag) return;
  if (!tBDensity) {
    vl::implant::ShowCritical(QStringLiteral("tBDensity is NULL in GetBoneDensityStatistic"));
    return;
  }
  double mean = 0, sum = 0, stdDev = 0;
  tBDensity->GetStatistics(mean, sum, stdDev);
  // The implant shows no info box of its own before the analysis gives it lines to show.
  if (!tInfo) tInfo = std::make_unique<TInfoBox>();
  // With the info display on, the first line keeps the size text the implant's drawing wrote.
  const QString first = IsInfoVisible() && !tInfo->GetLine(0).isEmpty() ? tInfo->GetLine(0)
                                                                         : tr("Bone Density");
  tInfo->SetLineCount(3);
  tInfo->SetLine(first, 0);
  tInfo->SetLine(tr("Average: ") + QString::number(mean, 'g', 6), 1);
  tInfo->SetLine(tr("Std Dev: ") + QString::number(stdDev, 'g', 6), 2);
}

void TImplant::DrawBoneDensity(TWidget2D* view) {
  if (!view || !visible || !body || !boneDensityFlag || !tBDensity) return;
  UpdateBoneDensity(0);
  tBDensity->Draw(view);
  // The statistics show in the implant's info box, which its own drawing draws.
}

void TImplant::exportBoneDensity() {
  QString path = ReadSettingString("BoneDensity", "XLS_PATH", "");
  if (path.isEmpty()) path = QDir::homePath();
  const QString answer = TBoneDensity::ChooseExportFile(path);
  if (answer.isEmpty()) return;
  WriteSettingString("BoneDensity", "XLS_PATH", answer);
  if (!tBDensity) {
    vl::implant::ShowCritical(QStringLiteral("tBDensity is NULL in ExportBoneDensity"));
    return;
  }
  tBDensity->ExportCsv(answer);
}

void TImplant::showBoneDensityDialog() {
  QDialog dialog;
  Ui_boneDensityDlg form;
  form.setupUi(&dialog);
  dialog.setWindowIcon(QIcon(ApplicationFolder() + "icon.png"));
  QObject::connect(form.exportButton, &QPushButton::clicked, this, &TImplant::exportBoneDensity);
  form.areaThickness->setValue(ReadSettingDouble("BoneDensity", "thickness", kDefaultThicknessMm));
  if (xRawDataGlobal) {
    for (QSpinBox* box : {form.minDensity, form.maxDensity})
      box->setRange(xRawDataGlobal->GetScalarLow(), xRawDataGlobal->GetScalarHigh());
  }
  form.minDensity->setValue(ReadSettingInt("BoneDensity", "HURed", -500));
  form.maxDensity->setValue(ReadSettingInt("BoneDensity", "HUGreen", 1500));
  if (TModalRunner::ExecDialog(dialog) != QDialog::Accepted) return;
  WriteSettingInt("BoneDensity", "HUGreen", form.maxDensity->value());
  WriteSettingInt("BoneDensity", "HURed", form.minDensity->value());
  WriteSettingDouble("BoneDensity", "thickness", form.areaThickness->value());
  CreateBoneDensitySectors(1);
  UpdateBoneDensity(1);
  if (TItem3DCollection* collection = PlannerServices().GetItem3DCollection())
    collection->UpdateBoneDensityParams();
  PlannerServices().Draw(nullptr);
}
