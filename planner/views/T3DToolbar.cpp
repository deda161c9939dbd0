/*
 * Builds the 3D pane's button row in the constructor and turns its clicks into calls on the pane's
 * view. The view is not stored: View() looks it up from the parent at each use, and the handlers
 * skip the view call when it is null. A scout choice passes through ChooseScoutMode, which saves
 * it, updates the menu marks, informs the view and emits the signal. A volume measurement adds one
 * extra button to the row and switches on a highlight in the plane views; CancelVolumeMeasurement
 * undoes both.
 */
#include "T3DToolbar.h"

#include "GlobalSettings.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TWidget3D.h"
#include "TButton.h"
#include "TViewServices.h"
#include "TZapperToolbar.h"
#include "BusyCursor.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <cmath>

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

// The camera presets of the orientation menu, in menu order, as TWidget3D's preset indices.
struct Orientation {
  // Kept untranslated because the table is a compile-time constant; QT_TRANSLATE_NOOP only marks
  // the text for extraction, and the constructor passes it to tr().
  const char* text;
  // Not the row's position: Top is the first row but preset 1, Bottom the second but preset 0, so
  // the number travels with the row.
  int preset;
  const char* icon;
};
constexpr Orientation kOrientations[] = {{QT_TRANSLATE_NOOP("T3DToolbar", "Top"), 1, "51.png"},
                                         {QT_TRANSLATE_NOOP("T3DToolbar", "Bottom"), 0, "52.png"},
                                         {QT_TRANSLATE_NOOP("T3DToolbar", "Left"), 2, "49.png"},
                                         {QT_TRANSLATE_NOOP("T3DToolbar", "Right"), 3, "48.png"},
                                         {QT_TRANSLATE_NOOP("T3DToolbar", "Front"), 4, "47.png"},
                                         {QT_TRANSLATE_NOOP("T3DToolbar", "Back"), 5, "50.png"}};

}  // namespace

T3DToolbar::T3DToolbar(QWidget* parent, Qt::WindowFlags flags) : TImageToolbar(parent, flags) {
  setObjectName("3DToolbar");
  scoutMenu = new QMenu(this);
  scoutMenu->setStyleSheet(MenuStyleSheet());
  const int current = ReadSettingInt("Volume", "ScoutMode", 0);
  const struct {
    QString text;
    int mode;
  } scouts[] = {{tr("Show Scout Lines"), 1}, {tr("Show Scout Planes"), 2}, {tr("Hide Scout"), 0}};
  // ChooseScoutMode relies on this order, as it finds the entry to mark by index: mode 1 is entry
  // 0, mode 2 entry 1, mode 0 entry 2. The stored mode only sets the mark here; the view is not
  // told.
  for (const auto& scout : scouts) {
    QAction* action = scoutMenu->addAction(scout.text);
    action->setCheckable(true);
    action->setChecked(scout.mode == current);
    const int mode = scout.mode;
    connect(action, &QAction::triggered, this, [this, mode] { ChooseScoutMode(mode); });
  }
  QToolButton* scoutButton = AddPictureButton("/../Resources/30x30/small-scout-up.png",
                                              "/../Resources/30x30/small-scout-down.png", tr("Scout Options"));
  scoutButton->setMenu(scoutMenu);
  scoutButton->setPopupMode(QToolButton::InstantPopup);

  orientationMenu = new QMenu(this);
  orientationMenu->setStyleSheet(MenuStyleSheet());
  for (const Orientation& orientation : kOrientations) {
    QAction* action = orientationMenu->addAction(
        QIcon(NavigationIconPath(QStringLiteral("/../Resources/30x30/") + QLatin1String(orientation.icon))),
        tr(orientation.text));
    const int preset = orientation.preset;
    connect(action, &QAction::triggered, this, [this, preset] {
      if (TWidget3D* view = View()) view->ApplyCameraPreset(preset);
    });
  }
  QToolButton* orientationButton =
      AddPictureButton("/../Resources/30x30/47.png", "/../Resources/30x30/47b.png", tr("Orientation"));
  orientationButton->setMenu(orientationMenu);
  orientationButton->setPopupMode(QToolButton::InstantPopup);

  manipulateButton =
      AddPictureButton("/../Resources/30x30/46.png", "/../Resources/30x30/46b.png", tr("Manipulate 3D Objects"));
  manipulateButton->setCheckable(true);
  connect(manipulateButton, &QToolButton::clicked, this, &T3DToolbar::ManipulateObjects);
  LayoutButtons();
  adjustSize();

  // Outside the row until a measurement shows.
  auto* measurement = new TButton(NavigationIconPath("/../Resources/24x24/smalldelete-up.png"),
                                  NavigationIconPath("/../Resources/24x24/smalldelete-down.png"), this);
  measurement->setObjectName("volumeMeasurementButton");
  connect(measurement, &TButton::clicked, this, &T3DToolbar::CancelVolumeMeasurement);
  measurement->setToolTip(tr("Volume Measurement"));
  measurement->SetText(tr("Cancel"), Qt::ToolButtonTextBesideIcon);
  measurement->ApplyFrameStyle("rgba(0, 0, 0, 50%)");
  measurement->setFixedWidth(kMeasurementWidth);
  measurement->hide();
  measurementButton = measurement;
}

QToolButton* T3DToolbar::AddPictureButton(const QString& icon, const QString& second, const QString& toolTip) {
  auto* button = new TButton(NavigationIconPath(icon), NavigationIconPath(second), this);
  button->setToolTip(toolTip);
  button->setObjectName(toolTip);
  return AppendButton(button);
}

// Accepted so that a press on the bar itself stops here instead of travelling on to the parent
// pane.
void T3DToolbar::mousePressEvent(QMouseEvent* event) { event->accept(); }

QString T3DToolbar::VolumeMeasurementText(double volume, double meanIntensity) {
  // Exactly 1000 stays in the small unit: 1000.0 gives "1000.0 cmm", while 12345.6 gives "12.3
  // ccm".
  const bool large = volume > 1000.0;
  const QString amount = QString::number(large ? volume / 1000.0 : volume, 'f', 1);
  const QString unit = large ? tr("ccm") : tr("cmm");
  // No counted voxel leaves the mean undefined: 0 then, never a division's NaN.
  const double mean = std::isfinite(meanIntensity) ? std::trunc(meanIntensity) : 0.0;
  return tr("Vol:") + amount + " " + unit + " " + tr("Avg.int.:") + QString::number(static_cast<long long>(mean));
}

void T3DToolbar::DisplayVolumeMeasurement() {
  BusyCursor busy;
  TWidget3D* view = View();
  TPresenter3D* presenter = view ? view->GetPresenter() : nullptr;
  // Without a presenter from the pane, the shared render window is measured if it is a
  // TPresenter3D; with neither, the button shows a volume and mean of 0.
  if (!presenter) presenter = dynamic_cast<TPresenter3D*>(ViewServices().GetRenderWindow());
  double mean = 0.0;
  const double volume = presenter ? presenter->MeasureVisibleVolume(&mean) : 0.0;
  measurementButton->setText(VolumeMeasurementText(volume, mean));
  const int height = kButtonSize;
  measurementButton->setFixedHeight(height);
  measurementButton->show();
  // A repeated measurement finds the button already in the row; the index test keeps it from being
  // added twice.
  if (Layout()->indexOf(measurementButton) < 0) Layout()->addWidget(measurementButton);
  measurementButton->show();
  Layout()->activate();
  // The position is kept and only the size changes: with the button's fixed width the bar becomes
  // 200 + 162 = 362 wide.
  setGeometry(x(), y(), measurementButton->width() + kBaseWidth, height);
  // The plane views light the counted range; they are redrawn, the 3D volume is left as it is.
  ViewServices().SetVolumeHighlight(3);
}

void T3DToolbar::CancelVolumeMeasurement() {
  // removeWidget does not delete the button. It stays a hidden child of the bar, and the next
  // DisplayVolumeMeasurement adds it again because indexOf is then negative.
  Layout()->removeWidget(measurementButton);
  measurementButton->hide();
  // The row's minimum follows at once, not at the next layout pass, so the bar can shrink now.
  Layout()->activate();
  setGeometry(x(), y(), kBaseWidth, kButtonSize);
  ViewServices().SetVolumeHighlight(0);
}

void T3DToolbar::ShowVolume(bool) {
  TWidget3D* view = View();
  if (TPresenter3D* presenter = view ? view->GetPresenter() : nullptr) {
    presenter->RenderInteractive();
    presenter->RenderHighQuality();
  }
  ViewServices().RedrawAllViews();
}

T3DToolbar::~T3DToolbar() = default;

// Null when the parent is not a TPresenterWindow or its 3D widget is not a TWidget3D; qobject_cast
// accepts null, so a bar without a parent needs no separate check.
TWidget3D* T3DToolbar::View() const {
  auto* pane = qobject_cast<TPresenterWindow*>(parentWidget());
  return pane ? qobject_cast<TWidget3D*>(pane->GetWidget3D()) : nullptr;
}

void T3DToolbar::SyncWithView() {
  TWidget3D* view = View();
  TPresenter3D* presenter = view ? view->GetPresenter() : nullptr;
  if (!presenter) return;
  const QSignalBlocker blocker(manipulateButton);
  manipulateButton->setChecked(presenter->GetManipulateObjects() != 0);
}

void T3DToolbar::ShowScoutLines() { ChooseScoutMode(1); }
void T3DToolbar::ShowScoutSurfaces() { ChooseScoutMode(2); }
void T3DToolbar::HideScout() { ChooseScoutMode(0); }

void T3DToolbar::ChooseScoutMode(int mode) {
  WriteSettingInt("Volume", "ScoutMode", mode);
  const QList<QAction*> actions = scoutMenu->actions();
  const int checked = mode == 1 ? 0 : mode == 2 ? 1 : 2;
  // The actions are independent check marks without a group, so picking the marked one again would
  // clear it; setting every mark restores it. setChecked does not emit triggered, so this does not
  // re-enter.
  for (int i = 0; i < actions.size(); ++i) actions[i]->setChecked(i == checked);
  if (TWidget3D* view = View()) view->SetScoutMode(mode);
  emit scoutModeChanged(mode);
}

void T3DToolbar::ManipulateObjects(bool on) {
  if (TWidget3D* view = View()) view->SetToolMode(on ? 1 : 0);
}
