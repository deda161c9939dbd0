// The implant placement commands of the main window: arming the placement of implants and pins
// with their names, the one-shot choice in the implant library, and the implant the library's
// choice makes.
#include "TfrmMainForm.h"

#include "GlobalSettings.h"
#include "TCPRCurve.h"
#include "TImplant.h"
#include "ImplantLibraryRun.h"
#include "TImplantParameters.h"
#include "TMainToolbar.h"
#include "TItem3DCollection.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TVLMaxillaMandible.h"
#include "ToothNumbering.h"
#include "Ui_TfrmMainFormClass.h"

#include "MessageSink.h"
#include "TLayoutManager.h"
#include "TObjectType.h"
#include "TRenderWindow.h"

#include <QAction>
#include <QLabel>
#include <QVariant>
#include <QMessageBox>

#include <algorithm>

namespace {

constexpr double kDefaultDiameterMm = 4.0;
constexpr double kDefaultLengthMm = 10.0;
constexpr int kLastImplantNumber = 31;

const char kImplantGroup[] = "Implant";
const char kOpenLibraryKey[] = "OpenSTLLibrary";

// The implants (not pins) of the plan that are not deleted.
template <typename Visit>
void ForEachImplant(TItem3DCollection& items, Visit visit) {
  for (int i = 0; i < items.GetCount(); ++i) {
    TObject3D* item = items.GetItem(i);
    if (!item || item->IsDeleted() || item->GetType() != _IMPLANT) continue;
    auto* implant = dynamic_cast<TImplant*>(item);
    if (implant && !implant->IsFixationPin() && implant->GetSubType() != _FIXATION_PIN) visit(*implant);
  }
}

}  // namespace

void TfrmMainForm::ContinueImplantNumbering() {
  if (!tItem3DCollection) return;
  // Names given by the tooth chart are tooth positions, not counts: they do not move the count,
  // though ArmPlacement still never offers a name an implant holds.
  int highest = 0;
  ForEachImplant(*tItem3DCollection, [&highest](const TImplant& implant) {
    bool isNumber = false;
    const int number = implant.GetName().toInt(&isNumber);
    if (isNumber && !implant.IsNamed()) highest = std::max(highest, number);
  });
  nextImplantNumber = std::max(nextImplantNumber, highest + 1);
}

QStringList TfrmMainForm::ImplantNamesFrom(int nextNumber) {
  QStringList names;
  for (int n = nextNumber; n <= kLastImplantNumber; ++n) names << QString::number(n);
  return names;
}

void TfrmMainForm::IncreaseImplantCounter() { ++nextImplantNumber; }

void TfrmMainForm::ArmPlacement(int mode) {
  if (!tItem3DCollection) return;
  // The next implant or pin comes from the library, asked once.
  WriteSettingInt(kImplantGroup, kOpenLibraryKey, 1);
  if (TCPRCurve* curve = tItem3DCollection->GetCurrentCPR(); curve && curve->IsDrawing()) FinishCPRCurve();
  tItem3DCollection->DeleteInvalidItems();
  if (mode == TItem3DCollection::kModeImplant) {
    QStringList names = ImplantNamesFrom(nextImplantNumber);
    // Two implants of one name would be one row in the tables and one tooth in the report.
    ForEachImplant(*tItem3DCollection, [&names](const TImplant& implant) { names.removeAll(implant.GetName()); });
    tItem3DCollection->SetPendingNames(names);
    tItem3DCollection->SetPendingIndex(0);
  }
  ShowPlacementHint();
}

void TfrmMainForm::ShowPlacementHint() {
  if (!status_ || !tItem3DCollection) return;
  // The status line says what the implant placement wants next; the text it showed before comes
  // back once the placement is done or given up.
  static const char* const kTextBefore = "textBeforePlacementHint";
  const bool placing = tItem3DCollection->GetMode() == TItem3DCollection::kModeImplant;
  const QVariant before = status_->property(kTextBefore);
  if (placing) {
    if (!before.isValid()) status_->setProperty(kTextBefore, status_->text());
    status_->setText(tItem3DCollection->PlacementHint());
  } else if (before.isValid()) {
    status_->setText(before.toString());
    status_->setProperty(kTextBefore, QVariant());
  }
}

void TfrmMainForm::addImplant() {
  // The planning toolbar's implant tool is the placement; it arms through StartPlanTool.
  if (implantAction_) implantAction_->setChecked(true);
}

void TfrmMainForm::addPin() {
  if (pinAction_) pinAction_->setChecked(true);
}

TImplant* TfrmMainForm::SetImplantFromLibrary(const QString& name) {
  if (!tItem3DCollection) return nullptr;
  TImplantParameters selection;
  const bool armed = ReadSettingInt(kImplantGroup, kOpenLibraryKey, 0) == 1;
  if (!armed) {
    // A placement the add tools did not arm (scripted placements, implants from markers) gets
    // the parametric default implant without asking.
    GlobalLog(QString("SetImplantFromLibrary %1: parametric default implant").arg(name));
    TImplant* implant = tItem3DCollection->CreateImplant(0, true);
    if (implant) implant->SetGenericMesh(kDefaultDiameterMm, kDefaultLengthMm);
    return implant;
  }
  selection.implantName = ReadSettingString(kImplantGroup, "LastImplantSelected", "");
  selection.abutmentSize = ReadSettingString(kImplantGroup, "LastAbutmentSelected", "");
  selection.scanAbutment = ReadSettingString(kImplantGroup, "LastScanAbutmentSelected", "");
  WriteSettingInt(kImplantGroup, kOpenLibraryKey, 1);
  // Cancelled: no implant, and the next click asks again.  The toolbar remembers the choice.
  // Applied without a library implant (an empty library offers none): the parametric default.
  bool applied = false;
  if (!mainToolbar) return nullptr;
  if (!mainToolbar->ChooseImplantFromLibrary(&selection, &applied)) {
    if (!applied) return nullptr;
    selection = ParametricImplant();
  }
  WriteSettingInt(kImplantGroup, kOpenLibraryKey, 0);

  TImplant* implant = tItem3DCollection->CreateImplant(0, true);
  if (!implant) return nullptr;
  implant->SetName(name);
  implant->SetModelName(selection.implantModel);
  implant->SetManufacturerName(selection.implantManufacturer);
  implant->SetOriginalName(selection.implantName);
  implant->SetAbutmentName(selection.abutmentSize);
  implant->SetSecondaryAbutmentName(selection.secondaryAbutment);
  implant->SetScanAbutmentName(selection.scanAbutment);
  implant->SetSecondaryScanAbutmentName(selection.secondaryScanAbutment);
  implant->SetSameManufacturerImplants(selection.sameModelImplants);
  implant->SetAbutmentHeight(ReadSettingDouble(kImplantGroup, "Abutment_Height", 2.0));
  implant->SetAbutmentConeHeight(ReadSettingDouble(kImplantGroup, "Abutment_Cone_Height", 2.5));
  // The abutment's company and type stay with its size: editing the implant later presets the
  // library's prosthetic side from them, and without them an unchanged edit loses the abutment.
  implant->SetAbutmentModelName(selection.abutmentCompany.isEmpty() ? QString() : selection.abutmentName);
  implant->SetToothPosition(name);

  implant->SetImplantConnectionHeight(selection.implantConnectionHeight);
  implant->SetSTLOrientation(selection.stlOrientation);
  implant->SetColor(TImplantParameters::ToColor(selection.implantColor));
  if (!selection.implantFile.isEmpty()) implant->SetSTLFileName(selection.implantFile);
  else {
    double diameter = kDefaultDiameterMm, length = kDefaultLengthMm;
    ParametricImplantSize(selection, &diameter, &length);
    implant->SetGenericMesh(diameter, length);
  }

  if (!selection.abutmentSize.isEmpty()) {
    implant->SetAbutmentAngle(selection.abutmentAngle);
    implant->SetAbutmentConnectionHeight(selection.abutmentConnectionHeight);
    implant->SetAbutmentRotation(selection.abutmentRotationZ);
    implant->SetAbutmentSTLFile(selection.abutmentFile);
    implant->SetAbutmentManufacturerName(selection.abutmentCompany);
    implant->SetAbutmentColor(TImplantParameters::ToColor(selection.abutmentColor));
  } else {
    implant->SetAbutmentSTLFile(QString());
  }
  implant->SetSecondaryAbutmentSTLFile(selection.secondaryAbutment.isEmpty() ? QString()
                                                                                   : selection.secondaryAbutmentFile);
  if (!selection.secondaryAbutment.isEmpty()) implant->SetSecondaryAbutmentColor(TImplantParameters::ToColor(selection.secondaryAbutmentColor));
  if (!selection.scanAbutment.isEmpty()) {
    implant->SetScanAbutmentSTLFile(selection.scanAbutmentFile);
    implant->SetScanAbutmentConnectionHeight(selection.scanAbutmentConnectionHeight);
    implant->SetScanAbutmentColor(TImplantParameters::ToColor(selection.scanAbutmentColor));
  } else {
    implant->SetScanAbutmentSTLFile(QString());
  }
  // The healing cap travels as the secondary scan abutment.
  if (!selection.secondaryScanAbutmentFile.isEmpty()) {
    implant->SetHealingCapSTLFile(selection.secondaryScanAbutmentFile);
    implant->SetHealingCapColor(TImplantParameters::ToColor(selection.secondaryScanAbutmentColor));
  } else {
    implant->SetHealingCapSTLFile(QString());
  }
  if (!selection.analogueFile.isEmpty()) {
    implant->SetModelAnalogConnectionHeight(selection.analogueConnectionHeight);
    implant->SetAnalogColor(TImplantParameters::ToColor(selection.analogueColor));
  }
  implant->SetAnalogSTLFile(selection.analogueFile);
  // The analogue's company and name go with its file, as the abutment's do: an edit of the
  // implant is preset from them, and without them an unchanged edit drops the analogue.
  implant->SetModelAnalogNames(selection.analogueCompany, selection.analogueName);
  if (!selection.implantSleeveName.isEmpty()) implant->SetSleeveName(selection.implantSleeveName);
  if (!selection.implantGuideName.isEmpty()) implant->SetModelToolName(selection.implantGuideName);
  return implant;
}

bool TfrmMainForm::ConfirmOutdatedGuide() {
  if (!tItem3DCollection || !guideFromImplants) return true;
  const int layout = tLayoutManager ? tLayoutManager->currentLayoutType : 0;
  const QString name =
      layout == _WIZARD_DESIGN_TRAY || layout == _WIZARD_CREATE_TRAY ? QStringLiteral("Tray") : QStringLiteral("Surgical Guide");
  TObject3D* guide = tItem3DCollection->FindItemByName(name);
  if (!guide || guide->IsDeleted() || guide->GetType() != 33) return true;
  vl::MessageRequest question;
  question.kind = vl::MessageKind::Warning;
  question.parent = this;
  question.title = tr("Warning");
  question.text = tr("Moving implants will delete existing guide.");
  question.buttons = int(QMessageBox::Ok | QMessageBox::Cancel);
  question.defaultButton = int(QMessageBox::Ok);
  if (vl::ShowMessage(question) != int(QMessageBox::Ok)) return false;
  tItem3DCollection->DeleteItem(name, 1);
  guideFromImplants = false;
  OnChangeItemCount(1);
  return true;
}

void TfrmMainForm::selectedToothNumber(QString toothName) {
  if (!tLayoutManager || !tItem3DCollection) return;
  TImplant* implant = tLayoutManager->LiveNamingImplant();
  if (!implant) {
    // No implant is being named: the tooth clicked stays free, and the chart shows it so.
    tLayoutManager->MarkOccupiedTeeth();
    return;
  }
  // The chart's labels are FDI numbers; the implant is named in the numbering in use, and its
  // tooth position goes with the name so that the tooth-position dialog shows the tooth taken.
  const QString name = ToothNameFromChartLabel(toothName);
  implant->SetName(name);
  implant->SetToothPosition(name);
  implant->SetToothNumber(toothName.toInt());
  implant->SetNamed(true);
  tLayoutManager->MarkOccupiedTeeth();
  if (ui && ui->nextVLBtn) ui->nextVLBtn->setEnabled(tItem3DCollection->AllImplantsHaveToothNumbers());
  // Every implant's label shows its tooth, the one just named with its new number.
  tItem3DCollection->SetToothMarkers(true);
  RefreshImplantTable();
  // The next implant without a number is the current one: its tooth is the next click.
  tLayoutManager->NameNextImplant();
  if (TRenderWindow* view = GetRenderWindow()) view->RenderHighQuality();
  RedrawAllViews();
}

void TfrmMainForm::updateToothNaming(TImplant* obj, int flag) {
  if (!tLayoutManager || !tLayoutManager->maxillaMandible || flag == 0) return;
  tLayoutManager->namingImplant = obj;
  tLayoutManager->maxillaMandible->RepaintChart();
  tLayoutManager->ShowNamingState();
}
