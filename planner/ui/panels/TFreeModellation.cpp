/*
 * Turns button clicks and slider moves into CAD tool starts, tool parameters and stored settings.
 * SetTool first settles which button is checked, because that check selects the settings keys that
 * ApplyToolSettings and SaveToolSettings work on. It then pushes the stored values and switches
 * the tool. A tool switch arrives in OnCADToolChanged, which cuts the rows from the old tool's
 * parameters and ties them to the new one's, so that a moved row drives the tool and is saved. The
 * panel listens for tool changes from the end of its constructor until its destructor.
 */
#include "TFreeModellation.h"

#include "CadParameterRows.h"
#include "GlobalSettings.h"
#include "PanelForm.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "Ui_freeModellationFrm.h"
#include "xKelmoCAD.h"
#include "xVolumeAddHandleWidget.h"
#include "xVolumeBrushParams.h"
#include "xVolumeImpressionParams.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace {

// A full key is a slider key from below plus a suffix, for example volumeToolSizeSlider_TrayAdd
// for the Add brush on the _Tray page.
const QString kVolumeTools = QStringLiteral("Volume_Tools");

// Ties one stored value to the CAD tool property it feeds. The initial value serves where nothing
// is stored yet. Range and step go to the property; the rows get their own limits in the
// constructor.
struct Setting {
  const char* key;
  int property;
  double initial, minimum, maximum, step;
};
constexpr Setting kBrushSize = {"volumeToolSizeSlider", 9, 5, 0.5, 30, 0.5};
constexpr Setting kBrushStrength = {"volumeToolStrengthSlider", 10, 60, 10, 100, 1};
constexpr Setting kHoleSize = {"cylinderSizeSlider", 11, 5, 0.5, 30, 0.5};
constexpr Setting kHoleLength = {"cylinderLengthSlider", 12, 20, 1, 50, 1};
constexpr Setting kHoleAngle = {"cylinderAngleSlider", 13, 0, 0, 180, 5};

// The constructor fills this by position. The five numbers from minimum to singleStep share one
// type, so a swapped pair still compiles and gives a wrong row.
struct RowSpec {
  const char* caption;
  QString unit;
  int decimals;
  double minimum, maximum, start, pageStep, singleStep;
  bool enabled;
  double defaultValue;
};

// Appends the row to the panel's layout, so the order of the calls is the order on screen. The
// panel must already have a layout; it is used without a check.
TVLSettingsSlider* MakeRow(QWidget* panel, const RowSpec& spec) {
  auto* row = new TVLSettingsSlider(true, panel);
  // The panel keeps the value under its own key; the row keeps no second copy.
  row->setStored(false);
  // The constructor only marks the caption with QT_TR_NOOP. The lookup happens here and has to
  // name the class as its context, since a free function has no tr() of its own.
  row->SetLabelText(QCoreApplication::translate("TFreeModellation", spec.caption));
  row->setLabel(spec.unit);
  row->setDecimals(spec.decimals);
  row->setMinimum(spec.minimum);
  row->setMaximum(spec.maximum);
  row->setDefaultValue(spec.defaultValue);
  row->setValueSilently(spec.start);
  row->setPageStep(spec.pageStep);
  row->setSingleStep(spec.singleStep);
  row->setEnabled(spec.enabled);
  panel->layout()->addWidget(row);
  return row;
}

// A null button counts as unchecked.
bool Checked(const QToolButton* button) { return button && button->isChecked(); }

}  // namespace

TFreeModellation::TFreeModellation(QWidget* parent) : QWidget(parent), form(std::make_unique<Ui::freeModellationFrm>()) {
  setObjectName(QStringLiteral("TFreeModellation"));
  vl::panels::SetUpPanelForm(this, *form);
  Ui::freeModellationFrm& ui = *form;
  ui.widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  for (QWidget* gone : {static_cast<QWidget*>(ui.freeModelationAddBtn), static_cast<QWidget*>(ui.freeModelationSmoothBtn),
                        ui.freeModelBrushSizePnl, ui.freeModelStrengthPnl})
    gone->hide();

  // These are plain aliases of the form's widgets and own nothing. They must be set before the
  // OnCADToolChanged call at the end, which uses btnMergeTrayHandle without a check.
  btnVolumeAdd = ui.btnVolumeAdd;
  btnVolumeSmooth = ui.btnVolumeSmooth;
  btnVolumeFill = ui.btnVolumeFill;
  btnExtrusions = ui.btnExtrusions;
  btnExtrusionsSlot = ui.btnExtrusionsSlot;
  btnTrayHandle = ui.btnTrayHandle;
  btnTrayHandleOther = ui.btnTrayHandleOther;
  btnMergeTrayHandle = ui.btnMergeTrayHandle;
  // The tool number becomes the "Tool" property that SetTool reads back. The enabled flag is only
  // the starting state; SetToolsEnabled changes it later for the brushes and holes, not for the
  // two handle buttons.
  struct ButtonSpec {
    TVLButton* button;
    const char* text;  // null: the form's text
    const char* icon;
    int tool;
    bool enabled;
  };
  const ButtonSpec buttons[] = {
      {ui.btnVolumeAdd, QT_TR_NOOP("Add/Remove"), "add-remove.png", 26, false},
      {ui.btnVolumeSmooth, QT_TR_NOOP("Smooth"), "18px/smooth18px.png", 25, false},
      {ui.btnVolumeFill, QT_TR_NOOP("Fill up surface"), "18px/fillup18px.png", 28, true},
      {ui.btnExtrusions, QT_TR_NOOP("Cylinder"), "18px/cylinder18px.png", 33, false},
      {ui.btnExtrusionsSlot, QT_TR_NOOP("Slot"), "18px/slot18px.png", 34, false},
      {ui.btnTrayHandle, nullptr, "18px/add-holder18px.png", 37, true},
      {ui.btnTrayHandleOther, nullptr, "18px/add-retantion18px.png", 38, true},
  };
  for (const ButtonSpec& b : buttons) {
    TVLButton::Dress(b.button, QString::fromLatin1(b.icon), b.text ? tr(b.text) : b.button->text());
    b.button->setCheckable(true);
    b.button->setEnabled(b.enabled);
    b.button->setProperty("Tool", b.tool);
    // All tool buttons share one slot, which finds the button through sender(). The signal is
    // clicked and not toggled, so the setChecked calls in this class do not start or end a tool.
    connect(b.button, &QToolButton::clicked, this, &TFreeModellation::SetTool);
  }
  // Two buttons share a row of the narrow side column: a square icon box (the pictures are
  // square) leaves their captions room enough not to be cut ("Add/Remove" read "Add...ove").
  const QSize icon = TVLButton::KitIconSize();
  for (TVLButton* paired : {ui.btnVolumeAdd, ui.btnVolumeSmooth, ui.btnExtrusions, ui.btnExtrusionsSlot})
    paired->setIconSize(QSize(std::min(icon.width(), icon.height()), icon.height()));
  // Merging is an action and not a tool, so this button gets no "Tool" property and is not
  // checkable.
  TVLButton::Dress(ui.btnMergeTrayHandle, QStringLiteral("18px/add-holder18px.png"), ui.btnMergeTrayHandle->text());
  connect(ui.btnMergeTrayHandle, &QToolButton::clicked, this, &TFreeModellation::MergeHandle);
  ui.inspectionHolesPnl->setEnabled(false);

  const QString mm = tr("mm.");
  brushSizeSlider = MakeRow(ui.volumeToolSizeSliderPnl, {QT_TR_NOOP("Brush size"), mm, 1, 1, 10, 5, 0.5, 0.1, false, 5});
  brushStrengthSlider =
      MakeRow(ui.volumeToolSizeSliderPnl, {QT_TR_NOOP("Brush strength"), QStringLiteral("%"), 0, 1, 100, 40, 5, 1, false, 40});
  holeSizeSlider = MakeRow(ui.cylinderSizePnl, {QT_TR_NOOP("Hole Size"), mm, 2, 1, 10, 5, 0.5, 0.1, true, 5});
  holeLengthSlider = MakeRow(ui.cylinderSizePnl, {QT_TR_NOOP("Hole Length"), mm, 2, 1, 20, 5, 0.5, 0.1, true, 0});
  holeRotationSlider = MakeRow(ui.cylinderSizePnl, {QT_TR_NOOP("Hole Rotation"), QString(QChar(0xB0)), 2, -90, 90, 0, 10, 1, true, 0});

  // Called once by hand so that the rows save their changes before the first tool change arrives.
  // Tool 0 matches no branch there, so nothing is bound. Registering comes last, when all rows
  // exist.
  OnCADToolChanged(nullptr, 0);
  xKelmoCAD::Instance().AddToolChangeListener(this);
}

// The module was given this panel's address; without the removal a later tool change would call a
// destroyed object.
TFreeModellation::~TFreeModellation() { xKelmoCAD::Instance().RemoveToolChangeListener(this); }

bool TFreeModellation::ModuleRunsVolumeTools() { return xKelmoCAD::Instance().IsCreated(); }

// Chooses between the hole settings and the brush settings. With a handle button or nothing
// checked the answer is false, and the brush settings are used.
bool TFreeModellation::HolesChecked() const { return Checked(btnExtrusions) || Checked(btnExtrusionsSlot); }

// The words are part of the stored keys and therefore not translated; changing one would lose the
// values saved under it.
QString TFreeModellation::GetBrushMode() const {
  if (Checked(btnVolumeFill)) return QStringLiteral("Fill");
  if (Checked(btnVolumeAdd)) return QStringLiteral("Add");
  if (Checked(btnVolumeSmooth)) return QStringLiteral("Smooth");
  return QString();
}

// setChecked does not emit clicked, so a tool that is running goes on running here; the caller has
// to end it. The two handle buttons keep their check.
void TFreeModellation::BeginPage(bool holes, bool trayHandles, bool spacer) {
  for (QToolButton* button : {btnVolumeAdd, btnVolumeSmooth, btnVolumeFill, btnExtrusions, btnExtrusionsSlot})
    button->setChecked(false);
  btnMergeTrayHandle->setEnabled(false);
  form->inspectionHolesPnl->setVisible(holes);
  form->cylinderSizePnl->setVisible(holes);
  btnExtrusions->setVisible(holes);
  form->addTrayHandlePnl->setVisible(trayHandles);
  form->spacerWidget->setVisible(spacer);
}

void TFreeModellation::SetToolsEnabled(bool on) {
  for (QToolButton* button : {btnVolumeAdd, btnVolumeSmooth, btnVolumeFill, btnExtrusions, btnExtrusionsSlot})
    button->setEnabled(on);
  form->inspectionHolesPnl->setEnabled(on);
  for (TVLSettingsSlider* row : {brushSizeSlider, brushStrengthSlider, holeSizeSlider, holeLengthSlider}) row->setEnabled(on);
}

void TFreeModellation::ApplyToolSettings() {
  const bool holes = HolesChecked();
  // Cylinder and Slot share one set of values per page, while each brush has its own. On the
  // _Surgical page with Smooth checked, the size key is volumeToolSizeSlider_SurgicalSmooth; with
  // Slot checked it is cylinderSizeSlider_Surgical.
  const QString suffix = holes ? pageTag : pageTag + GetBrushMode();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  const auto push = [&](const Setting& s) {
    const double value = ReadSettingDouble(kVolumeTools, QString::fromLatin1(s.key) + suffix, s.initial);
    cad.SetPropertyRange(s.property, float(value), float(s.minimum), float(s.maximum), float(s.step));
  };
  if (holes) {
    for (const Setting& s : {kHoleSize, kHoleLength, kHoleAngle}) push(s);
  } else {
    for (const Setting& s : {kBrushSize, kBrushStrength}) push(s);
  }
}

// Stores every row of the current mode, moved or not, so what the other rows show replaces their
// stored values too. With no brush checked the brush values go under the page tag alone.
void TFreeModellation::SaveToolSettings() {
  const auto write = [](const Setting& s, const QString& suffix, const TVLSettingsSlider* row) {
    WriteSettingDouble(kVolumeTools, QString::fromLatin1(s.key) + suffix, vl::panels::ShownValue(row));
  };
  if (HolesChecked()) {
    write(kHoleSize, pageTag, holeSizeSlider);
    write(kHoleLength, pageTag, holeLengthSlider);
    write(kHoleAngle, pageTag, holeRotationSlider);
  } else {
    const QString suffix = pageTag + GetBrushMode();
    write(kBrushSize, suffix, brushSizeSlider);
    write(kBrushStrength, suffix, brushStrengthSlider);
  }
}

void TFreeModellation::OnCADToolChanged(IxKelmoCADToolChangeEvent*, int tool) {
  // Without this a moved row would still write into the parameters of the tool that has ended. A
  // connection whose object is already gone simply fails to disconnect.
  for (const QMetaObject::Connection& c : bindings) disconnect(c);
  bindings.clear();
  for (TVLSettingsSlider* row : {brushSizeSlider, brushStrengthSlider, holeSizeSlider, holeLengthSlider, holeRotationSlider}) {
    // Drops every connection from the row to this panel before adding the save again; otherwise
    // each tool change would add one more save per move.
    disconnect(row, nullptr, this, nullptr);
    connect(row, &TVLSettingsSlider::valueChangedF, this, &TFreeModellation::SaveToolSettings);
  }
  // A placed handle belongs to the tool that placed it, so a new tool starts with merging off.
  btnMergeTrayHandle->setEnabled(false);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (!cad.IsCreated()) return;
  xToolParameterList parameters;
  cad.GetToolParameters(parameters);
  // Only the first parameter object is used. The casts below give null for an empty list or
  // another type, and the rows then stay unbound and only save.
  QObject* first = parameters.empty() ? nullptr : parameters.front().second;
  const auto save = [this] { SaveToolSettings(); };
  using vl::panels::BindRow;
  if (tool == 25 || tool == 26 || tool == 28) {
    if (auto* p = qobject_cast<xVolumeBrushParams*>(first)) {
      using P = xVolumeBrushParams;
      BindRow(this, brushSizeSlider, p, VL_ROW_PARAMETER(P, ToolSize), save, &bindings);
      BindRow(this, brushStrengthSlider, p, VL_ROW_PARAMETER(P, ToolStrength), save, &bindings);
    }
  } else if (tool == 33 || tool == 34) {
    if (auto* p = qobject_cast<xVolumeImpressionParams*>(first)) {
      using P = xVolumeImpressionParams;
      BindRow(this, holeSizeSlider, p, VL_ROW_PARAMETER(P, ImpressionSize), save, &bindings);
      BindRow(this, holeLengthSlider, p, VL_ROW_PARAMETER(P, ImpressionHeight), save, &bindings);
      BindRow(this, holeRotationSlider, p, VL_ROW_PARAMETER(P, ImpressionAngle), save, &bindings);
    }
  } else if (tool == 37 || tool == 38) {
    // The handle tool enables merging once it has placed a holder or STL mesh.
    if (auto* handle = dynamic_cast<xVolumeAddHandleWidget*>(cad.GetActiveToolWidget())) {
      // The callbacks are kept by the handle widget, which could outlive the panel. The guarded
      // pointer turns null with the button, so a late call does nothing.
      QPointer<QToolButton> merge = btnMergeTrayHandle;
      handle->onPlaced = [merge] {
        if (merge) merge->setEnabled(true);
      };
      handle->onSecond = [merge] {
        if (merge) merge->setEnabled(false);
      };
    }
  }
}

// Works only as a slot: called directly it has no sender and returns. The button has already
// flipped when the signal arrives, so checked is its new state.
void TFreeModellation::SetTool(bool checked) {
  auto* clicked = qobject_cast<QToolButton*>(sender());
  if (!clicked) return;
  for (QToolButton* button : {btnExtrusions, btnExtrusionsSlot, btnVolumeSmooth, btnVolumeFill, btnVolumeAdd,
                              btnTrayHandle, btnTrayHandleOther})
    button->setChecked(false);
  clicked->setChecked(checked);
  // Must come after the checks, which select the keys, and before the tool starts, so that the
  // properties already hold the values of the new mode.
  ApplyToolSettings();
  const int tool = clicked->property("Tool").toInt();
  // With the module stopped a brush or hole button keeps its check, but a handle button passes the
  // return below and ends up unchecked.
  const bool handle = tool == 37 || tool == 38;
  // A stopped module has no tool to start: the button only toggles.
  if (!handle && !ModuleRunsVolumeTools()) return;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  // A click on the running tool's button ends it: with 26 running, 26 becomes 0, while a click on
  // 25 switches straight to 25.
  if (cad.IsCreated()) cad.SetTool(tool == cad.GetCurrentToolId() ? 0 : tool);
  // Reads back which tool is really active, so a tool that did not start leaves its button
  // unchecked.
  clicked->setChecked(cad.IsCreated() && tool == cad.GetCurrentToolId());
  // The brush starts from its own last size and strength per mode; started here it takes this
  // page's values instead, through the rows now bound to it.
  if (clicked->isChecked() && !HolesChecked() && !handle) {
    // Both read before either row moves: a moved row saves both rows under this page.
    const QString suffix = pageTag + GetBrushMode();
    const auto stored = [&](const Setting& s) {
      return ReadSettingDouble(kVolumeTools, QString::fromLatin1(s.key) + suffix, s.initial);
    };
    const double size = stored(kBrushSize), strength = stored(kBrushStrength);
    // Set with setValue and not silently, because the change signal has to reach the tool.
    brushSizeSlider->setValue(size);
    brushStrengthSlider->setValue(strength);
  }
}

void TFreeModellation::MergeHandle() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  // Gives null when another kind of tool is active, and the call then does nothing.
  auto* handle = cad.IsCreated() ? dynamic_cast<xVolumeAddHandleWidget*>(cad.GetActiveToolWidget()) : nullptr;
  if (!handle) return;
  // The merge needs the handle tool still active, so it comes before the tool is ended; the handle
  // is not touched after that.
  handle->MergeHandle();
  cad.SetTool(0);
  // Done by hand because OnCADToolChanged does not change the checks of the tool buttons.
  btnTrayHandle->setChecked(false);
  btnTrayHandleOther->setChecked(false);
}
