/*
 * Turns clicks on the panoramic pane's bar into calls on ViewServices() and reads the curve state
 * back from there; the bar itself stores no curve. The constructor reworks menus and buttons that
 * the TMPRToolbar constructor has already made, so it relies on those being in place. Afterwards
 * SyncWithView brings the curve button, tilt slider, check mark and width into line with the
 * current curve, while RebuildCurveList refreshes just the curve menu and the button's text.
 * Handlers that change the drawing call RedrawAllViews themselves, except the height and tilt
 * handlers, which only pass the new value on.
 */
#include "TCPRToolbar.h"

#include "GlobalSettings.h"
#include "MenuActions.h"
#include "TButton.h"
#include "TFilterMode.h"
#include "TPresenterWindow2D.h"
#include "TViewServices.h"
#include "TViewToolbarDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTiltedSubType = 24;
// The wizard's panoramic-curve step, where the curve's points are edited.
constexpr int kCurveEditingLayout = 16;

QString Icon30(const char* name) {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/30x30/") + QLatin1String(name);
}

}  // namespace

// RebuildCurveList drops the curves whose sub type differs from this value, so a layout type
// without a case of its own lists those of sub type 25.
int TCPRToolbar::ListedSubType(int layoutType) {
  if (layoutType == 7) return 26;
  if (layoutType == 6) return 24;
  return 25;
}

int TCPRToolbar::SliderOfAngle(double radians) { return int(std::lround(radians * 180.0 / kPi)) + 180; }

double TCPRToolbar::AngleOfSlider(int value) { return (value - 180) * kPi / 180.0; }

TCPRToolbar::TCPRToolbar(QWidget* pane, Qt::WindowFlags flags) : TMPRToolbar(pane, flags) {
  QMenu* tools = GetImageToolsMenu();
  // The panoramic pane has no stack export.
  for (QAction* action : tools->actions())
    if (action->property("isStack").toString() == QLatin1String("stack")) {
      // actions() returned a list of its own, so taking entries out of the menu does not disturb
      // the loop. removeAction only detaches the action, hence the delete.
      tools->removeAction(action);
      delete action;
    }
  tools->addSeparator();
  tools->addAction(tr("Edit Pano Curve"), this, &TCPRToolbar::EditCPRCurve);
  tools->addAction(tr("Reset Pano Offset"), this, &TCPRToolbar::resetCPROffset);
  tools->addAction(tr("Delete Pano Curve"), this, &TCPRToolbar::DeleteCPRCurve);
  if (ReadSettingInt(QStringLiteral("MainSettings"), QStringLiteral("IsVesselAnalysis"), 0) == 1) {
    tools->addAction(tr("Export CPR Coordinates ..."), this, &TCPRToolbar::ExportCPRCoordinates);
    showCurveAction = tools->addAction(tr("Show/Hide CPR curve"));
    showCurveAction->setCheckable(true);
    showCurveAction->setChecked(true);
    // Bound to triggered and not to toggled: setChecked emits no triggered signal, so SyncWithView
    // can update the check mark without calling ShowHideCPRCurve.
    connect(showCurveAction, &QAction::triggered, this, &TCPRToolbar::ShowHideCPRCurve);
  }

  // clear() deletes the actions the menu owns, and a deleted action leaves its group by itself.
  // The loop takes out whatever is left, so that exclusivity spans only the modes added below.
  modeMenu->clear();
  for (QAction* action : modeGroup->actions()) modeGroup->removeAction(action);
  AddMenuAction(modeMenu, QIcon(), QStringLiteral("MPR"), FILTER_MPR, modeGroup);
  AddMenuAction(modeMenu, QIcon(), QStringLiteral("Raysum (Thick Pano)"), FILTER_RAY, modeGroup);
  AddMenuAction(modeMenu, QIcon(), QStringLiteral("MIP (Maximum Intensity Projection)"), FILTER_MIP, modeGroup);
  AddMenuAction(modeMenu, QIcon(), QStringLiteral("MIN (Minimum intesity Projection)"), FILTER_MIN, modeGroup);
  modeMenu->addSeparator();
  AddMenuAction(modeMenu, QIcon(), tr("Panoramic Image"), FILTER_TMP1, modeGroup);
  AddMenuAction(modeMenu, QIcon(), tr("3D Panoramic Bone"), FILTER_TMP2, modeGroup);
  AddMenuAction(modeMenu, QIcon(), tr("3D Panoramic Teeth"), FILTER_TMP3, modeGroup);
  AddMenuAction(modeMenu, QIcon(), tr("Bone Projection"), FILTER_TMP4, modeGroup);
  AddMenuAction(modeMenu, QIcon(), tr("Save W/L to Template"), -2, modeGroup);
  modeGroup->setExclusive(true);

  heightUpButton = new TButton(Icon30("44.png"), Icon30("44b.png"), this);
  heightUpButton->setObjectName(QStringLiteral("heightUpButton"));
  heightUpButton->setToolTip(tr("Increase Image Height"));
  heightDownButton = new TButton(Icon30("43.png"), Icon30("43b.png"), this);
  heightDownButton->setObjectName(QStringLiteral("heightDownButton"));
  heightDownButton->setToolTip(tr("Decrease Image Height"));
  connect(heightUpButton, &TButton::clicked, this, &TCPRToolbar::cprHeightClicked);
  connect(heightDownButton, &TButton::clicked, this, &TCPRToolbar::cprHeightClicked);
  // Inserted in ascending order: up takes index 4, down lands right behind it at 5, and the
  // entries from old index 4 on move back by two. The list must already hold at least four
  // entries.
  ButtonList().insert(4, heightUpButton);
  ButtonList().insert(5, heightDownButton);

  curveMenu = new QMenu(this);
  curveMenu->setWindowFlags(Qt::Popup);
  curveMenu->setStyleSheet(MenuStyleSheet());
  curveGroup = new QActionGroup(this);
  curveGroup->setExclusive(true);
  // Connected to the menu rather than to single actions, so RebuildCurveList can replace the
  // entries without connecting anything again.
  connect(curveMenu, &QMenu::triggered, this, &TCPRToolbar::CPRListChange);

  curveButton = AppendButton(new TButton(this));
  curveButton->setObjectName(QStringLiteral("curveButton"));
  curveButton->setText(tr("Curve not defined: do not display this!"));
  curveButton->setToolTip(tr("Select Active CPR Curve"));
  curveButton->ApplyFrameStyle(QStringLiteral("rgba(0, 0, 0, 50%)"));

  LayoutButtons();
  for (TButton* button : {layoutButton, spacingButton}) {
    // Both buttons are taken out of the row and hidden but not deleted, so the inherited pointers
    // to them stay valid.
    RemoveFromRow(button);
    button->hide();
  }
  modeButton->setText(QStringLiteral("Pano"));
  modeButton->setFixedWidth(40);
  thicknessButton->setFixedWidth(70);
  curveButton->setFixedWidth(120);
  connect(curveButton, &TButton::clicked, this, &TCPRToolbar::cprListBtnPressed);
  // The curve button joins the row only while there is a choice.
  RemoveFromRow(curveButton);
  curveButton->hide();

  angleSlider = new QSlider(Qt::Horizontal, this);
  angleSlider->setObjectName(QStringLiteral("angleSlider"));
  // The range has to come before the value: a new QSlider ends at 99 and would clamp 180 to that.
  angleSlider->setRange(0, 360);
  angleSlider->setSliderPosition(180);
  angleSlider->setValue(180);
  angleSlider->setFixedWidth(kSliderWidth);
  angleSlider->hide();
  // Connected after the starting value is set, so building the bar sends no tilt to the services.
  connect(angleSlider, &QSlider::valueChanged, this, &TCPRToolbar::CPRAngleChange);
  resize(kBaseWidth, TToolbar::kButtonSize);
}

TCPRToolbar::~TCPRToolbar() = default;

void TCPRToolbar::BuildThicknessList(double step, double /*extent*/) {
  thicknessList = {step, 1, 3, 5, 10, 20};
  // An index into the list above, not a thickness: entry 4 is the 10.
  projectionStart = 4;
  // Zero means that no thickness has been chosen yet; a chosen one survives a rebuild of the list.
  if (thickness == 0) thickness = step;
}

void TCPRToolbar::RebuildCurveList() {
  curveMenu->clear();
  for (QAction* action : curveGroup->actions()) curveGroup->removeAction(action);
  const int subType = ListedSubType(ViewServices().GetLayoutType());
  // -1 marks that no listed curve is active, since 0 may be a real index. The index also travels
  // as the action's data, from which CPRListChange reads it back.
  int active = -1;
  for (const TViewServices::PanoramicCurveEntry& entry : ViewServices().ListPanoramicCurves()) {
    if (entry.subType != subType) continue;
    AddMenuAction(curveMenu, QIcon(), entry.name, entry.index, curveGroup);
    if (entry.active) active = entry.index;
  }
  TViewServices::PanoramicCurveEntry current;
  double angle = 0;
  // The text comes from the current curve, not from the filtered entries. Without a current curve
  // the button keeps the text it had.
  if (ViewServices().GetCurrentPanoramicCurve(current, angle)) curveButton->setText(current.name);
  curveGroup->setExclusive(true);
  if (active >= 0) CheckActionByData(curveGroup, active);
}

void TCPRToolbar::SyncWithView() {
  TMPRToolbar::SyncWithView();
  // The slice bar's series controls never show here.
  RemoveFromRow(spacingButton);
  spacingButton->hide();
  RebuildCurveList();
  TViewServices::PanoramicCurveEntry current;
  double angle = 0;
  const bool hasCurrent = ViewServices().GetCurrentPanoramicCurve(current, angle);
  const bool slider = hasCurrent && current.subType == kTiltedSubType;
  // The entry follows the current curve, which editing or another curve may have shown again.
  if (showCurveAction) showCurveAction->setChecked(!hasCurrent || current.shown);
  const bool curves = ViewServices().CountPanoramicCurves() >= 2;
  // The slider stays last in the row.
  RemoveFromRow(angleSlider);
  if (curves) {
    AddToRowEnd(curveButton);
    curveButton->show();
  } else {
    RemoveFromRow(curveButton);
    curveButton->hide();
  }
  if (slider) {
    AddToRowEnd(angleSlider);
    angleSlider->show();
    // Without the blocker setValue would reach CPRAngleChange and write the rounded angle back, so
    // merely syncing a curve tilted by 0.5 rad would turn it to 0.506 rad.
    const QSignalBlocker block(angleSlider);
    angleSlider->setValue(SliderOfAngle(angle));
  } else {
    angleSlider->hide();
  }
  const int width = (curves ? kWithCurvesWidth : kBaseWidth) + (slider ? kSliderWidth : 0);
  setGeometry(x(), y(), width, curveButton->height());
}

void TCPRToolbar::ExportToXML() { ViewServices().OpenPanoramicExport(); }

void TCPRToolbar::AddNewCPRCurve() {}

void TCPRToolbar::cprListBtnPressed() { ShowMenuBelow(curveMenu, curveButton); }

void TCPRToolbar::CPRListChange(QAction* action) {
  if (!action) return;
  action->setChecked(true);
  ViewServices().ActivatePanoramicCurve(action->data().toInt());
  ViewServices().RedrawAllViews();
  // The rebuild clears the menu and may delete the action passed in, so the action must not be
  // used after this call.
  RebuildCurveList();
}

void TCPRToolbar::EditCPRCurve() {
  TViewServices::PanoramicCurveEntry current;
  double angle = 0;
  // Checked before the layout switch, so that without a curve the user stays in the present
  // layout.
  if (!ViewServices().GetCurrentPanoramicCurve(current, angle)) return;
  // The curve is edited in its own layout, the wizard's curve step, whose Next leads on.
  ViewServices().SwitchLayout(kCurveEditingLayout, false);
  ViewServices().EditPanoramicCurve(true);
  ViewServices().RedrawAllViews();
  SyncWithView();
}

// Switches editing on or off within the present layout, whereas EditCPRCurve first moves to the
// curve-editing layout.
void TCPRToolbar::SetEditCPRCurve(bool edit) {
  TViewServices::PanoramicCurveEntry current;
  double angle = 0;
  if (!ViewServices().GetCurrentPanoramicCurve(current, angle)) return;
  ViewServices().EditPanoramicCurve(edit);
  ViewServices().RedrawAllViews();
  SyncWithView();
}

void TCPRToolbar::FinishCPRCurve() { SetEditCPRCurve(false); }

void TCPRToolbar::DeleteCPRCurve() {
  TViewServices::PanoramicCurveEntry current;
  double angle = 0;
  if (!ViewServices().GetCurrentPanoramicCurve(current, angle)) return;
  // The services switch to the default layout once no curve is left.
  if (ViewServices().DeletePanoramicCurve()) {
    ViewServices().RedrawAllViews();
    RebuildCurveList();
  }
}

void TCPRToolbar::resetCPROffset() {
  ViewServices().ResetPanoramicOffset();
  ViewServices().RedrawAllViews();
}

void TCPRToolbar::cprHeightClicked() {
  const QObject* from = sender();
  // Whatever is not recognised as the up button counts as down. That includes a direct call, where
  // sender() is null: it steps the height by -5 mm.
  const bool up = from == heightUpButton || (from && from->objectName() == QLatin1String("cprPlusBtn"));
  ViewServices().StepPanoramicHeight(up ? kHeightStep : -kHeightStep);
}

void TCPRToolbar::CPRAngleChange(int value) { ViewServices().SetPanoramicTilt(AngleOfSlider(value)); }

void TCPRToolbar::ShowHideCPRCurve(bool shown) {
  ViewServices().ShowPanoramicCurve(shown);
  ViewServices().RedrawAllViews();
}

void TCPRToolbar::ExportCPRCoordinates() {
  TViewServices::PanoramicCurveEntry current;
  double angle = 0;
  // Checked first, so that nobody is asked for a file name when there is no curve to export.
  if (!ViewServices().GetCurrentPanoramicCurve(current, angle)) return;
  QString selected = QStringLiteral("TXT");
  const QString file = AskToolbarSaveFile(this, tr("Save Curve"), QDir::homePath() + QStringLiteral("/Desktop"),
                                          tr("text file(*.txt)"), &selected);
  if (file.isEmpty()) return;
  // The services report a file that cannot be written.
  ViewServices().ExportPanoramicCurveCoordinates(file);
}
