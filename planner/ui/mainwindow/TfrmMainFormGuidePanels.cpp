// TfrmMainForm: the surgical-guide and undercut (block-out) panels: both forms built under
// pnlParent, their slider rows, the dressed buttons, and the rows that write settings at once
// (sleeve offset and the two sleeve-support diameters).  Which button does what depends on the
// active tool and is wired anew on every tool change (TfrmMainFormGuideTools.cpp).
#include "TfrmMainForm.h"

#include "GlobalSettings.h"
#include "TVLButton.h"
#include "TUndercutColouringRow.h"
#include "TVLSettingsSlider.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_createSurgicalGuideFrm.h"
#include "Ui_modelUndercutFrm.h"
#include "xKelmoCAD.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLayout>

namespace {

const QString kGuides = QStringLiteral("Guides");
const QString kMainSettings = QStringLiteral("MainSettings");
// The same key serves the first read in PrepareGuidePanels and the slider's write there, so
// changing it on one side only would lose the stored diameter.
const QString kImplantSupportKey = QStringLiteral("IMPLANT_SLEEVE_SUPPORT_DIAMETER");
const QString kPinSupportKey = QStringLiteral("PIN_SLEEVE_SUPPORT_DIAMETER");
constexpr double kImplantSupportDefault = 10.0;
constexpr double kPinSupportDefault = 5.0;
// Serves only as the fallback when the settings hold no "Tolerance"; unlike the two support
// diameters, it is not written back at start-up.
constexpr double kToleranceDefault = 0.2;

// The form's start values of the three guide lengths.
constexpr double kMainOffsetStart = 0.1;
// Used twice: as the row's first value and as the answer of GuideOcclusionMm while the row does
// not exist, so callers get 3.0 either way until the user moves the slider.
constexpr double kOcclusionStart = 3.0;
constexpr double kPerimeterStart = 2.0;

// One slider row as a table line. The tables fill it by position, so a field added or moved here
// shifts the values of every entry in both tables.
struct RowSpec {
  const char* caption;
  const char* unit;  // null: no unit; not translated when `translateUnit` is false
  bool translateUnit;
  // Chooses the slider's decimal or whole-number mode at construction; when false, `decimals` is
  // ignored.
  bool decimal;
  int decimals;
  double minimum, maximum, pageStep, singleStep;
  // When false, `start` is ignored and the slider keeps the position it was constructed with, as
  // the block-out angle does.
  bool hasStart;
  double start;
  // Independent of `start`: the sleeve offset, for example, starts at the stored tolerance but has
  // 0 as its default.
  double defaultValue;
};

// The unit of the length rows.
const char* const kMm = QT_TRANSLATE_NOOP("TfrmMainForm", "mm.");

// The context has to be the one named in the QT_TRANSLATE_NOOP marks, otherwise the lookup finds
// nothing and the English source text comes back.
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainForm", text); }

// Dynamic property names that link MakeRow, which stores the untranslated texts, with
// RetranslateGuidePanels, which reads them back.
const char* const kCaptionSource = "vlCaptionSource";
const char* const kUnitSource = "vlUnitSource";

// A row made from its table entry, appended to the placeholder panel's own layout.
TVLSettingsSlider* MakeRow(QWidget* placeholder, const RowSpec& spec) {
  auto* row = new TVLSettingsSlider(spec.decimal);
  // The source texts stay with the row for a change of language.
  row->setProperty(kCaptionSource, QByteArray(spec.caption));
  // A row without a unit, or with a fixed one such as the degree sign, gets no such property;
  // RetranslateGuidePanels takes its absence as the sign to leave the label alone.
  if (spec.unit && spec.translateUnit) row->setProperty(kUnitSource, QByteArray(spec.unit));
  row->SetLabelText(Tr(spec.caption));
  if (spec.unit) row->setLabel(spec.translateUnit ? Tr(spec.unit) : QString::fromUtf8(spec.unit));
  // Decimals and range are set before the default and the start value, so that both arrive at a
  // slider that already has its final scale.
  if (spec.decimal) row->setDecimals(spec.decimals);
  row->setMinimum(spec.minimum);
  row->setMaximum(spec.maximum);
  row->setPageStep(spec.pageStep);
  row->setSingleStep(spec.singleStep);
  row->setDefaultValue(spec.defaultValue);
  // No settings handler is connected until MakeRow has returned, so giving a row its start value
  // cannot write anything back.
  if (spec.hasStart) row->setValueSilently(spec.start);
  // Adding the row to the layout also makes the placeholder its parent, which then owns and
  // deletes it.
  if (placeholder && placeholder->layout()) placeholder->layout()->addWidget(row);
  return row;
}

// Caption beside the icon, then the kit style.
// A sleeve-support diameter: written with its default only when the settings hold none.
double SupportDiameter(const QString& key, double fallback) {
  // The test is for the entry's existence, not its value, so any stored number is kept. With an
  // empty store the first run writes 10.0 for implants and 5.0 for pins.
  if (!SettingExists(kGuides, key)) WriteSettingDouble(kGuides, key, fallback);
  return ReadSettingDouble(kGuides, key, fallback);
}

}  // namespace

// Builds both panels once: surgicalGuideForm doubles as the "already built" mark, so a second call
// returns at once. The closing OnCADToolChanged(0) does nothing unless both forms exist, hence its
// place at the very end.
void TfrmMainForm::PrepareGuidePanels() {
  if (!ui || !ui->pnlParent || surgicalGuideForm) return;

  // The undercut panel.
  modelUndercutHost = new QWidget(ui->pnlParent);
  modelUndercutHost->hide();
  modelUndercutForm = new Ui_modelUndercutFrm();
  // setupUi creates the placeholder panels and their layouts, so it must run before the MakeRow
  // calls that fill them.
  modelUndercutForm->setupUi(modelUndercutHost);
  Ui_modelUndercutFrm& undercut = *modelUndercutForm;
  // Captions, units and ranges of the block-out rows; only the angle's unit stays untranslated.
  static const RowSpec kBlockOut[] = {
      {QT_TRANSLATE_NOOP("TfrmMainForm", "Block out offset"), kMm, true, true, 2, 0, 0.4, 0.05, 0.01, true, 0.1, 0.1},
      {QT_TRANSLATE_NOOP("TfrmMainForm", "Block out angle"), "\u00b0", false, true, 2, 0, 2, 0.1, 0.02, false, 0, 0},
      {QT_TRANSLATE_NOOP("TfrmMainForm", "Undercuts up to"), kMm, true, true, 2, 0, 0.4, 0.05, 0.01, true, 0.1, 0.1},
      {QT_TRANSLATE_NOOP("TfrmMainForm", "Smooth diameter"), kMm, true, true, 2, 0, 2, 0.1, 0.02, true, 1.1, 1.1},
      {QT_TRANSLATE_NOOP("TfrmMainForm", "Repair Mesh Filter"), nullptr, false, false, 0, 0, 10, 2, 1, true, 0, 0},
  };
  // Table entries and placeholders are paired by index alone; reordering kBlockOut means changing
  // these five calls too.
  blockOutOffsetSlider = MakeRow(undercut.bottomSideOffsetPnl, kBlockOut[0]);
  blockOutAngleSlider = MakeRow(undercut.bottomSideAnglePnl, kBlockOut[1]);
  undercutsUpToSlider = MakeRow(undercut.bottomSideUppercutsPnl, kBlockOut[2]);
  smoothDiameterSlider = MakeRow(undercut.biteSplintBottomSmoothingPnl, kBlockOut[3]);
  repairMeshFilterSlider = MakeRow(undercut.biteSplintMillingDiamPnl, kBlockOut[4]);
  // The scan button's caption comes before its states, its icon and style after them.
  undercut.btnSelectGuideSource->SetText(tr("Choose Scan"), Qt::ToolButtonTextBesideIcon);
  undercut.btnSelectGuideSource->show();
  undercut.btnSelectGuideSource->setEnabled(true);
  // Checkable because OnCADToolChanged shows the button pressed while the scan pick tool is
  // active.
  undercut.btnSelectGuideSource->setCheckable(true);
  undercut.btnSelectGuideSource->SetIcon(QStringLiteral("/18px/choose18px.png"), false);
  undercut.btnSelectGuideSource->ApplyStyle();
  undercut.insertDirectionFromViewBtn->ApplyStyle();
  undercut.insertDirectionFromViewBtn->SetIcon(QStringLiteral("/18px/setinsert18px.png"), false);
  undercut.insertDirectionFromViewBtn->SetText(tr("Set insert Direction From View"), Qt::ToolButtonTextBesideIcon);
  TVLButton::Dress(undercut.modelUndercutApplyBtn, QStringLiteral("ok.png"), tr("Apply"));
  TVLButton::Dress(undercut.modelUndercutCancelBtn, QStringLiteral("/18px/clear18px"), tr("Delete"));
  // The CAD undercut volume's colourings, below Delete and Apply (the spacer stays last).
  auto* colourings = new TUndercutColouringRow(undercut.modelUndercutPnl);
  // Inserting at count() - 1 puts the row in front of the last item: with four items it takes
  // index 3 and the spacer moves to 4.
  undercut.verticalLayout_3->insertWidget(undercut.verticalLayout_3->count() - 1, colourings);

  // The surgical-guide panel.
  surgicalGuideHost = new QWidget(ui->pnlParent);
  surgicalGuideHost->hide();
  surgicalGuideForm = new Ui_createSurgicalGuideFrm();
  surgicalGuideForm->setupUi(surgicalGuideHost);
  Ui_createSurgicalGuideFrm& guide = *surgicalGuideForm;
  const double implantSupport = SupportDiameter(kImplantSupportKey, kImplantSupportDefault);
  const double pinSupport = SupportDiameter(kPinSupportKey, kPinSupportDefault);
  const double tolerance = ReadSettingDouble(kGuides, QStringLiteral("Tolerance"), kToleranceDefault);
  // Not static, unlike kBlockOut, because three start values have just been read from the
  // settings.
  const RowSpec kGuideRows[] = {
      {QT_TRANSLATE_NOOP("TfrmMainForm", "Occlusion Thickness"), kMm, true, true, 1, 2, 5, 0.1, 0.1, true, kOcclusionStart, 3},
      {QT_TRANSLATE_NOOP("TfrmMainForm", "Perimeter Thickness"), kMm, true, true, 1, 2, 5, 0.1, 0.1, true, kPerimeterStart, 2},
      {QT_TRANSLATE_NOOP("TfrmMainForm", "Sleeve offset"), kMm, true, true, 2, 0, 1, 0.02, 0.01, true, tolerance, 0},
      {QT_TRANSLATE_NOOP("TfrmMainForm", "Implant sleeve support"), kMm, true, true, 1, 0.1, 20, 0.1, 0.1, true, implantSupport, 0},
      {QT_TRANSLATE_NOOP("TfrmMainForm", "Pin sleeve support"), kMm, true, true, 1, 0.1, 20, 0.1, 0.1, true, pinSupport, 0},
      {QT_TRANSLATE_NOOP("TfrmMainForm", "Main offset"), kMm, true, true, 2, 0, 1, 0.02, 0.01, true, kMainOffsetStart, 0.1},
  };
  occlusionThicknessSlider = MakeRow(guide.biteSplintOcclThickPnl, kGuideRows[0]);
  perimeterThicknessSlider = MakeRow(guide.biteSplintPeriThickPnl, kGuideRows[1]);
  sleeveOffsetSlider = MakeRow(guide.sleeveOffsetPnl, kGuideRows[2]);
  implantSleeveSupportSlider = MakeRow(guide.implantSleeveSupportPnl, kGuideRows[3]);
  pinSleeveSupportSlider = MakeRow(guide.pinSleeveSupportPnl, kGuideRows[4]);
  mainOffsetSlider = MakeRow(guide.biteSplintSmoothingPnl, kGuideRows[5]);
  // These three links are made once and have to last. OnCADToolChanged cuts and renews the links
  // of the other eight rows on each tool change; adding a sleeve row to its loop would silently
  // stop that row from storing its value.
  connect(sleeveOffsetSlider, &TVLSettingsSlider::valueChanged, this, &TfrmMainForm::sleeveOffsetChanged);
  // The setting is stored before the CAD module is told, since the call does not carry the new
  // diameter, only which one changed: 0 for implants, 1 for pins.
  connect(implantSleeveSupportSlider, &TVLSettingsSlider::valueChangedF, this, [](double value) {
    WriteSettingDouble(kGuides, kImplantSupportKey, value);
    xKelmoCAD::Instance().SetSleeveSupportDiameters(0);
  });
  connect(pinSleeveSupportSlider, &TVLSettingsSlider::valueChangedF, this, [](double value) {
    WriteSettingDouble(kGuides, kPinSupportKey, value);
    xKelmoCAD::Instance().SetSleeveSupportDiameters(1);
  });
  TVLButton::Dress(guide.modelBiteSelectBiteMargin, QStringLiteral("/18px/drawregion18px.png"), tr("Draw region"));
  guide.modelBiteSelectBiteMargin->setCheckable(true);
  TVLButton::Dress(guide.modelBiteCancelBiteMargin, QStringLiteral("/18px/clear18px"), tr("Clear region"));
  TVLButton::Dress(guide.modelBitesplintApplyBtn, QStringLiteral("ok.png"), tr("Apply"));
  TVLButton::Dress(guide.modelBitesplintCancelBtn, QStringLiteral("/18px/clear18px"), tr("Delete"));
  // The guide step draws on the CAD undercut: its thickness against the scan, below Apply.
  guide.verticalLayout_3->addWidget(new TUndercutColouringRow(guide.modelBitesplintPnl, false));

  // No tool is active yet: the buttons take their states of "no tool".
  OnCADToolChanged(0);
}

// Position 25 is stored as 0.25. This slot takes the whole-number signal, whereas the support rows
// use valueChangedF and store its value undivided.
void TfrmMainForm::sleeveOffsetChanged(int value) {
  // The position is the offset in hundredths of a millimetre.
  WriteSettingDouble(kGuides, QStringLiteral("Tolerance"), value / 100.0);
  // Comes after the write for the same reason as with the support diameters: no value is passed
  // along.
  xKelmoCAD::Instance().OnSleeveOffsetChanged();
}

// The three getters can be called before the panels are built; a missing row yields its start
// constant.
double TfrmMainForm::GuideOffsetMm() const { return mainOffsetSlider ? mainOffsetSlider->value() : kMainOffsetStart; }
double TfrmMainForm::GuideOcclusionMm() const {
  return occlusionThicknessSlider ? occlusionThicknessSlider->value() : kOcclusionStart;
}
double TfrmMainForm::GuidePerimeterMm() const {
  return perimeterThicknessSlider ? perimeterThicknessSlider->value() : kPerimeterStart;
}

// Runs whenever one of these eight rows moves and stores all of them, not just the moved one. The
// three sleeve rows are left out because they write their own entries under "Guides".
void TfrmMainForm::SaveDefaultValues() {
  const struct {
    const TVLSettingsSlider* row;
    const char* key;
  } values[] = {
      {mainOffsetSlider, "Guide_Offset"},
      {perimeterThicknessSlider, "Guide_Perimeter"},
      {occlusionThicknessSlider, "Guide_Occlusion"},
      {blockOutOffsetSlider, "Undercut_Offset"},
      {blockOutAngleSlider, "Undercut_BottomSideAngle"},
      {undercutsUpToSlider, "Undercuts_Upto"},
      {smoothDiameterSlider, "Undercut_Smoothing"},
      {repairMeshFilterSlider, "Undercut_SplintSurfaceSmoothing"},
  };
  // A row that has not been made is skipped, so its stored entry stays as it was.
  for (const auto& entry : values)
    if (entry.row) WriteSettingDouble(kMainSettings, QString::fromLatin1(entry.key), entry.row->value());
}

// Replaces texts only; slider values and button states are not touched. Both forms are needed,
// since the button table below reads members of each.
void TfrmMainForm::RetranslateGuidePanels() {
  if (!surgicalGuideForm || !modelUndercutForm) return;
  // Buttons carry no source text of their own, so their captions are repeated here and must match
  // those in PrepareGuidePanels, or a change of language would also change the wording.
  const struct {
    TVLButton* button;
    const char* caption;
  } buttons[] = {
      {modelUndercutForm->btnSelectGuideSource, QT_TRANSLATE_NOOP("TfrmMainForm", "Choose Scan")},
      {modelUndercutForm->insertDirectionFromViewBtn, QT_TRANSLATE_NOOP("TfrmMainForm", "Set insert Direction From View")},
      {modelUndercutForm->modelUndercutApplyBtn, QT_TRANSLATE_NOOP("TfrmMainForm", "Apply")},
      {modelUndercutForm->modelUndercutCancelBtn, QT_TRANSLATE_NOOP("TfrmMainForm", "Delete")},
      {surgicalGuideForm->modelBiteSelectBiteMargin, QT_TRANSLATE_NOOP("TfrmMainForm", "Draw region")},
      {surgicalGuideForm->modelBiteCancelBiteMargin, QT_TRANSLATE_NOOP("TfrmMainForm", "Clear region")},
      {surgicalGuideForm->modelBitesplintApplyBtn, QT_TRANSLATE_NOOP("TfrmMainForm", "Apply")},
      {surgicalGuideForm->modelBitesplintCancelBtn, QT_TRANSLATE_NOOP("TfrmMainForm", "Delete")},
  };
  for (const auto& entry : buttons) entry.button->SetText(Tr(entry.caption), Qt::ToolButtonTextBesideIcon);
  // The colouring rows are not kept in members; each is found as a child of the panel it was
  // created in.
  for (QWidget* panel : {modelUndercutForm->modelUndercutPnl, surgicalGuideForm->modelBitesplintPnl})
    if (auto* colourings = panel->findChild<TUndercutColouringRow*>()) colourings->Retranslate();
  // A new slider row has to be added to this list as well, or it keeps the old language.
  for (TVLSettingsSlider* row : {mainOffsetSlider, occlusionThicknessSlider, perimeterThicknessSlider, sleeveOffsetSlider,
                                 implantSleeveSupportSlider, pinSleeveSupportSlider, blockOutOffsetSlider,
                                 blockOutAngleSlider, undercutsUpToSlider, smoothDiameterSlider, repairMeshFilterSlider}) {
    if (!row) continue;
    row->SetLabelText(Tr(row->property(kCaptionSource).toByteArray().constData()));
    const QByteArray unit = row->property(kUnitSource).toByteArray();
    // The "mm." rows pass this test; the angle and the mesh filter rows have an empty unit here
    // and keep what they show.
    if (!unit.isEmpty()) row->setLabel(Tr(unit.constData()));
  }
}
