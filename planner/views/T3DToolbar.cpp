#include "T3DToolbar.h"

#include "GlobalSettings.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TWidget3D.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

// The camera presets of the orientation menu, in menu order, as TWidget3D's preset indices.
struct Orientation {
  const char* text;
  int preset;
};
constexpr Orientation kOrientations[] = {{QT_TRANSLATE_NOOP("T3DToolbar", "Top"), 1},
                                         {QT_TRANSLATE_NOOP("T3DToolbar", "Bottom"), 0},
                                         {QT_TRANSLATE_NOOP("T3DToolbar", "Left"), 2},
                                         {QT_TRANSLATE_NOOP("T3DToolbar", "Right"), 3},
                                         {QT_TRANSLATE_NOOP("T3DToolbar", "Front"), 4},
                                         {QT_TRANSLATE_NOOP("T3DToolbar", "Back"), 5}};

}  // namespace

T3DToolbar::T3DToolbar(QWidget* parent, Qt::WindowFlags flags) : TToolbar(parent, flags) {
  setObjectName("3DToolbar");
  scoutMenu = new QMenu(this);
  const int current = ReadSettingInt("Volume", "ScoutMode", 0);
  const struct {
    QString text;
    int mode;
  } scouts[] = {{tr("Scout Lines"), 1}, {tr("Scout Surfaces"), 2}, {tr("Hide Scout"), 0}};
  for (const auto& scout : scouts) {
    QAction* action = scoutMenu->addAction(scout.text);
    action->setCheckable(true);
    action->setChecked(scout.mode == current);
    const int mode = scout.mode;
    connect(action, &QAction::triggered, this, [this, mode] { ChooseScoutMode(mode); });
  }
  QToolButton* scoutButton = AddButton(tr("Scout Options"));
  scoutButton->setMenu(scoutMenu);
  scoutButton->setPopupMode(QToolButton::InstantPopup);

  orientationMenu = new QMenu(this);
  for (const Orientation& orientation : kOrientations) {
    QAction* action = orientationMenu->addAction(tr(orientation.text));
    const int preset = orientation.preset;
    connect(action, &QAction::triggered, this, [this, preset] {
      if (TWidget3D* view = View()) view->ApplyCameraPreset(preset);
    });
  }
  QToolButton* orientationButton = AddButton(tr("Orientation"));
  orientationButton->setMenu(orientationMenu);
  orientationButton->setPopupMode(QToolButton::InstantPopup);

  manipulateButton = AddButton(tr("Manipulate Objects"), true);
  connect(manipulateButton, &QToolButton::toggled, this, &T3DToolbar::ManipulateObjects);
}

T3DToolbar::~T3DToolbar() = default;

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
  for (int i = 0; i < actions.size(); ++i) actions[i]->setChecked(i == checked);
  if (TWidget3D* view = View()) view->SetScoutMode(mode);
  emit scoutModeChanged(mode);
}

void T3DToolbar::ManipulateObjects(bool on) {
  if (TWidget3D* view = View()) view->SetToolMode(on ? 1 : 0);
}
