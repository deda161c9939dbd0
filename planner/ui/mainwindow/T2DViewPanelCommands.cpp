/*
 * Serves the panel buttons that set slab thickness, cross-section spacing, projection mode and
 * panorama height on the 2D panes. A click slot reads the pane's current view into a SlabState,
 * builds a list of millimetre values and shows it as a menu; the matching change slot gets the
 * chosen entry back as an index into that list. List and pane are kept between the two in
 * thicknessList or spacingList, so a change slot counts on an earlier click. Thickness stays in
 * millimetres until it is handed to a pane, when ToModel converts it. An applied change ends with
 * Redraw.
 */
#include "T2DViewPanelCommands.h"

#include "MeasurementFormat.h"
#include "MenuActions.h"
#include "T2DProvider.h"
#include "TCPRCurve.h"
#include "TFilterMode.h"
#include "TImageType.h"
#include "TMPRToolbar.h"
#include "TPresenterWindow2D.h"
#include "TCrossSectionSeries.h"
#include "TRawData.h"
#include "TWidget2D.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QInputDialog>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vl::panels {

std::vector<double> BuildThicknessList(double step, double extent) {
  // One rule for the panel buttons and the panes' slice bars.
  return TMPRToolbar::ThicknessList(step, extent);
}

// Every name but "cprPlusBtn", the empty one included, gives the downward step.
double PanoramicHeightStep(const QString& senderName) {
  return senderName == QLatin1String("cprPlusBtn") ? 5.0 : -5.0;
}

}  // namespace vl::panels

namespace {

// List values and thicknesses come from floating-point arithmetic and unit conversion, so they are
// compared with this tolerance: 0.30000000000000004 still finds the entry 0.3.
constexpr double kEqualMm = 0.00001;
// The list entry a projection mode starts from when the slab is still one step thin.
constexpr size_t kProjectionStartIndex = 1;

// One menu row. A null text stands for a separator, and its other fields are then ignored; mode
// travels as the action's data and comes back in MPRChange.
struct ModeEntry {
  const char* text;
  bool translated;
  int mode;
};

// The slides' modes; the X-ray modes are the template-weighted slabs.
constexpr ModeEntry kSlidesModes[] = {
    {"MPR", false, FILTER_MPR},
    {"Raysum (Thick MPR)", false, FILTER_RAY},
    {"MIP (Maximum Intensity Projection)", false, FILTER_MIP},
    {"MIN (Minimum intesity Projection)", false, FILTER_MIN},
    {"SCT (Scout Image)", false, FILTER_SCT},
    {nullptr, false, 0},
    {QT_TRANSLATE_NOOP("T2DViewPanelCommands", "X-ray (Bones)"), true, FILTER_TMP1},
    {QT_TRANSLATE_NOOP("T2DViewPanelCommands", "X-ray (Cephalometry)"), true, FILTER_TMP2},
    {QT_TRANSLATE_NOOP("T2DViewPanelCommands", "X-ray (User defined 1)"), true, FILTER_TMP3},
    {QT_TRANSLATE_NOOP("T2DViewPanelCommands", "X-ray (User defined 2)"), true, FILTER_TMP4},
};

// The FILTER_TMP modes carry other captions here than in the slides' table, so a mode number alone
// does not tell which menu it came from.
constexpr ModeEntry kPanoramicModes[] = {
    {QT_TRANSLATE_NOOP("T2DViewPanelCommands", "MPR"), true, FILTER_MPR},
    {QT_TRANSLATE_NOOP("T2DViewPanelCommands", "Raysum (Thick Pano)"), true, FILTER_RAY},
    {QT_TRANSLATE_NOOP("T2DViewPanelCommands", "MIP (Maximum Intensity Projection)"), true, FILTER_MIP},
    {QT_TRANSLATE_NOOP("T2DViewPanelCommands", "MIN (Minimum intesity Projection)"), true, FILTER_MIN},
    {nullptr, false, 0},
    {QT_TRANSLATE_NOOP("T2DViewPanelCommands", "Panoramic Image"), true, FILTER_TMP1},
    {QT_TRANSLATE_NOOP("T2DViewPanelCommands", "3D Panoramic Bone"), true, FILTER_TMP2},
    {QT_TRANSLATE_NOOP("T2DViewPanelCommands", "3D Panoramic Teeth"), true, FILTER_TMP3},
    {QT_TRANSLATE_NOOP("T2DViewPanelCommands", "Bone Projection"), true, FILTER_TMP4},
};

// CreateRenderModeMenu writes this property and MPRChange reads it. A menu without it reads as
// false and would act on the slides pane.
constexpr char kPanoramicProperty[] = "panoramicModes";

// Falls back to the first view when the pane has none at its current index. The result can still
// be null, which ReadSlab accepts.
TWidget2D* CurrentView(const TPresenterWindow2D* pane) {
  if (!pane) return nullptr;
  TWidget2D* view = pane->GetWidget2DAt(pane->GetCurrentIndex());
  return view ? view : pane->GetWidget2DAt(0);
}

// What a view's slab menus are built from, in millimetres.
struct SlabState {
  T2DProvider* provider = nullptr;
  TRawData* volume = nullptr;
  double step = 0;
  double extent = 0;
  double thicknessMm = 0;
  bool panoramic = false;

  // Without a volume the number passes unchanged, mirroring ReadSlab, which then takes the
  // provider's thickness as millimetres. Both sides must keep to the same rule.
  double ToModel(double mm) const { return volume ? volume->MmToModel(mm) : mm; }
};

// False means no view or no provider, and the state must not be used. True still allows a null
// volume, so callers check that one separately.
bool ReadSlab(TWidget2D* view, SlabState& state) {
  state.provider = view ? view->GetProvider() : nullptr;
  if (!state.provider) return false;
  state.volume = state.provider->GetVolume();
  double range[2] = {0, 0};
  state.provider->GetStepAndRange(range);
  state.step = range[0];
  state.extent = range[1];
  const double thickness = state.provider->GetThickness();
  state.thicknessMm = state.volume ? state.volume->ModelToMm(thickness) : thickness;
  state.panoramic = view->GetImageType() == CPR;
  return true;
}

// The first match wins; -1 makes ShowListMenu leave every entry unchecked.
int IndexOf(const std::vector<double>& values, double value) {
  for (size_t i = 0; i < values.size(); ++i)
    if (std::abs(values[i] - value) < kEqualMm) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Inside the initializer the parameter hides the member of the same name, so the move takes from
// the argument.
T2DViewPanelCommands::T2DViewPanelCommands(Context context, QObject* parent)
    : QObject(parent), context(std::move(context)) {}

// The button's object name chooses the pane: the prefix "cpr" means the panoramic one, anything
// else, or no sender, the slides. The pane is queried anew at each call and may be null.
TPresenterWindow2D* T2DViewPanelCommands::PaneForSender(const QObject* sender) const {
  const QString name = sender ? sender->objectName() : QString();
  const bool panoramic = name.startsWith(QLatin1String("cpr"));
  const auto& query = panoramic ? context.panoramicPane : context.slidesPane;
  return query ? query() : nullptr;
}

// MPRChange finds the menu as the parent of the triggered action, so the actions have to be
// children of this menu.
QMenu* T2DViewPanelCommands::CreateRenderModeMenu(bool panoramic, QWidget* owner) {
  auto* menu = new QMenu(owner);
  menu->setProperty(kPanoramicProperty, panoramic);
  menu->setStyleSheet(QStringLiteral("QMenu { background-color: black; color: white; }"));
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  const auto add = [&](const ModeEntry& entry) {
    if (!entry.text) {
      menu->addSeparator();
      return;
    }
    const QString text = entry.translated ? tr(entry.text) : QString::fromLatin1(entry.text);
    AddMenuAction(menu, QIcon(), text, entry.mode, group);
  };
  if (panoramic)
    for (const ModeEntry& entry : kPanoramicModes) add(entry);
  else
    for (const ModeEntry& entry : kSlidesModes) add(entry);
  CheckActionByData(group, FILTER_MPR);
  connect(menu, &QMenu::triggered, this, &T2DViewPanelCommands::MPRChange);
  return menu;
}

// The menu is made once, under the first button that asks, and connected only then; connecting at
// each click would run the change slot several times per choice. A ListMenu must therefore keep to
// one changeSlot.
void T2DViewPanelCommands::ShowListMenu(ListMenu& list, int checkedIndex, QWidget* below, const char* changeSlot) {
  if (!list.menu) {
    list.menu = new QMenu(below);
    connect(list.menu, SIGNAL(triggered(QAction*)), this, changeSlot);
  }
  list.menu->clear();
  auto* group = new QActionGroup(list.menu);
  group->setExclusive(true);
  for (size_t i = 0; i < list.values.size(); ++i)
    AddMenuAction(list.menu, QIcon(), FormatMillimetres(list.values[i], 1), static_cast<int>(i), group);
  // The custom entry's index is one past the last value: with four values they are 0 to 3 and this
  // is 4. The change slots take an index outside the list as a request for the input dialog.
  AddMenuAction(list.menu, QIcon(), tr("Custom ..."), static_cast<int>(list.values.size()), group);
  if (checkedIndex >= 0) CheckActionByData(group, checkedIndex);
  if (below) ShowMenuBelow(list.menu, below);
}

void T2DViewPanelCommands::thicknessClick() {
  TPresenterWindow2D* pane = PaneForSender(sender());
  SlabState slab;
  if (!ReadSlab(CurrentView(pane), slab)) return;
  thicknessList.values = vl::panels::BuildThicknessList(slab.step, slab.extent);
  thicknessList.pane = pane;
  if (thicknessList.values.empty()) return;
  int checked = IndexOf(thicknessList.values, slab.thicknessMm);
  // Plain MPR checks the thinnest entry whatever the stored thickness is. The scout mode is
  // applied with thickness 0 but checks the last value, not the custom entry.
  if (slab.provider->GetFilterMode() == FILTER_MPR) checked = 0;
  if (slab.provider->GetFilterMode() == FILTER_SCT) checked = static_cast<int>(thicknessList.values.size()) - 1;
  ShowListMenu(thicknessList, checked, qobject_cast<QWidget*>(sender()), SLOT(thicknessChange(QAction*)));
}

void T2DViewPanelCommands::thicknessChange(QAction* action) {
  // The sender is now the menu, whose name says nothing about the panel, so the pane remembered by
  // thicknessClick is used.
  TPresenterWindow2D* pane = thicknessList.pane;
  SlabState slab;
  if (!action || !ReadSlab(CurrentView(pane), slab) || thicknessList.values.empty()) return;
  const int index = action->data().toInt();
  double mm = 0;
  if (index >= 0 && static_cast<size_t>(index) < thicknessList.values.size()) {
    mm = thicknessList.values[static_cast<size_t>(index)];
  } else {
    bool ok = false;
    // Input is held between 0 and the largest listed value, with one decimal; cancelling leaves
    // the pane as it was.
    mm = QInputDialog::getDouble(pane, tr("Set MIP thickness"), tr("Thickness:"), slab.thicknessMm, 0,
                                 thicknessList.values.back(), 1, &ok);
    if (!ok) return;
  }
  ApplyThickness(pane, slab.ToModel(mm));
  Redraw();
}

void T2DViewPanelCommands::spacingClick() {
  TPresenterWindow2D* pane = context.slidesPane ? context.slidesPane() : nullptr;
  SlabState slab;
  if (!ReadSlab(CurrentView(pane), slab)) return;
  // The views share the extent: 60 mm over three views builds the list for 20 mm. The lower bound
  // of 1 keeps an empty pane from dividing by zero.
  const int views = std::max(pane->GetWidgetCount(), 1);
  spacingList.values = vl::panels::BuildThicknessList(slab.step, slab.extent / views);
  spacingList.pane = pane;
  if (spacingList.values.empty()) return;
  const double current = pane->GetStrip() ? pane->GetStrip()->GetSpacing() : 0.0;
  ShowListMenu(spacingList, IndexOf(spacingList.values, current), qobject_cast<QWidget*>(sender()),
               SLOT(spacingChange(QAction*)));
}

void T2DViewPanelCommands::spacingChange(QAction* action) {
  TPresenterWindow2D* pane = spacingList.pane;
  if (!action || !pane || spacingList.values.empty()) return;
  const int index = action->data().toInt();
  double mm = 0;
  if (index >= 0 && static_cast<size_t>(index) < spacingList.values.size()) {
    mm = spacingList.values[static_cast<size_t>(index)];
  } else {
    bool ok = false;
    const double current = pane->GetStrip() ? pane->GetStrip()->GetSpacing() : 0.0;
    mm = QInputDialog::getDouble(pane, tr("Set crosssection spacing"), tr("Spacing:"), current, 0,
                                 spacingList.values.back(), 1, &ok);
    if (!ok) return;
  }
  // Spacing is handed over in millimetres, without the ToModel step that thickness needs.
  pane->SetSpacing(mm);
  Redraw();
}

void T2DViewPanelCommands::MPRChange(QAction* action) {
  const QMenu* menu = action ? qobject_cast<QMenu*>(action->parent()) : nullptr;
  if (!menu) return;
  const bool panoramic = menu->property(kPanoramicProperty).toBool();
  TPresenterWindow2D* pane = panoramic ? (context.panoramicPane ? context.panoramicPane() : nullptr)
                                       : (context.slidesPane ? context.slidesPane() : nullptr);
  SlabState slab;
  if (!ReadSlab(CurrentView(pane), slab)) return;
  const int mode = action->data().toInt();
  // Only the first two entries matter here: if the list starts 0.5, 1.0, a projection chosen on a
  // 0.5 mm slab begins at 1.0, while a 3 mm slab keeps its 3 mm.
  const std::vector<double> list = vl::panels::BuildThicknessList(slab.step, slab.extent);
  double thicknessMm = slab.thicknessMm;
  // Going back to MPR also restores the volume's own window width and level, and it keeps the slab
  // thickness; the projections leave the window alone.
  if (mode == FILTER_MPR) {
    if (slab.volume) pane->SetWindowLevel(slab.volume->GetWindowWidth(), slab.volume->GetWindowLevelValue());
    ApplyFilterMode(pane, FILTER_MPR, slab.ToModel(thicknessMm));
    Redraw();
    return;
  }
  // A projection of a slab one step thin (or thinner, as a fresh view's is) would show the plain
  // slice: it starts a few steps thick.
  if (list.size() > kProjectionStartIndex && thicknessMm < list.front() + kEqualMm)
    thicknessMm = list[kProjectionStartIndex];
  // This follows the thin-slab adjustment because it overrides it. The test below counts on the
  // FILTER_TMP modes being numbered from FILTER_TMP1 upwards; panoramic views keep their slab
  // thickness there.
  if (mode == FILTER_SCT) {
    thicknessMm = 0;
  } else if (mode >= FILTER_TMP1 && !slab.panoramic) {
    // The X-ray modes project the whole depth of the volume.
    thicknessMm = slab.extent;
  }
  ApplyFilterMode(pane, mode, slab.ToModel(thicknessMm));
  Redraw();
}

void T2DViewPanelCommands::cprHeightClicked() {
  TCPRCurve* curve = context.currentCurve ? context.currentCurve() : nullptr;
  if (!curve) return;
  const QString name = sender() ? sender()->objectName() : QString();
  // The new height has to be stored before the rebuild, which samples with it.
  curve->SetCPRHeight(curve->GetCPRHeight() + vl::panels::PanoramicHeightStep(name));
  // The panorama is sampled again at its new height; the curve keeps its tilt.
  curve->RebuildCurve(1);
  Redraw();
}

// Thickness is in model units, and pane must not be null: MPRChange makes sure through ReadSlab. A
// change on a plane view is passed on to the other plane panes; one on a panorama stays with its
// pane.
void T2DViewPanelCommands::ApplyFilterMode(TPresenterWindow2D* pane, int mode, double thickness) {
  pane->SetFilterMode(mode, thickness);
  const TWidget2D* view = CurrentView(pane);
  if (view && view->GetImageType() != CPR && context.planePanes)
    for (TPresenterWindow2D* other : context.planePanes())
      if (other && other != pane) other->SetFilterMode(mode, thickness);
}

// Spreads like ApplyFilterMode but leaves each pane's projection mode as it is.
void T2DViewPanelCommands::ApplyThickness(TPresenterWindow2D* pane, double thickness) {
  pane->SetThickness(thickness);
  const TWidget2D* view = CurrentView(pane);
  if (view && view->GetImageType() != CPR && context.planePanes)
    for (TPresenterWindow2D* other : context.planePanes())
      if (other && other != pane) other->SetThickness(thickness);
}

// The callbacks in the context are optional; without this one the new settings are stored and no
// repaint is requested here.
void T2DViewPanelCommands::Redraw() {
  if (context.redraw) context.redraw();
}
