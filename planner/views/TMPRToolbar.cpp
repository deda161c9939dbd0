/*
 * Runs the toolbar of a 2D slice pane, with menus for visualization mode, slab thickness,
 * cross-section spacing and grid layout. A click shows a menu, and the chosen action's data
 * reaches a change handler, which applies it to one or more panes, calls SyncWithView and redraws
 * the views. SyncWithView reads the state back from the view and rewrites the button texts and the
 * bar's geometry. The thickness and spacing members and their lists are in millimetres, while
 * panes and providers take thickness in model units, so MmToModel and ModelToMm sit between them.
 */
#include "TMPRToolbar.h"

#include "MenuActions.h"
#include "MessageBoxes.h"
#include "TButton.h"
#include "TCrossSectionSeries.h"
#include "TFilterMode.h"
#include "TImageType.h"
#include "TPresenter2D.h"
#include "T2DProvider.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TStackExportDialog.h"
#include "TViewServices.h"
#include "TViewToolbarDialogs.h"
#include "TWidget2D.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Two millimetre values are the same choice within this.
constexpr double kSameMm = 0.00001;
// Number of rows in the SeriesOfLayout table, which is also the bound its index is checked
// against.
constexpr int kLayoutDataCount = 7;

QString Icon30(const QString& name) {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/30x30/") + name;
}

const char* const kFrameBackground = "rgba(0, 0, 0, 50%)";

// Gives the first index within kSameMm of the value, or -1. An exact comparison could miss a
// thickness that went from millimetres to model units and back.
int IndexOfValue(const std::vector<double>& values, double value) {
  for (size_t i = 0; i < values.size(); ++i)
    if (std::abs(values[i] - value) < kSameMm) return static_cast<int>(i);
  return -1;
}

}  // namespace

// The number is padded to at least three characters: 0.5 with one decimal gives "0.5 mm", while 7
// with no decimals gets two leading spaces.
QString ToolbarMillimetres(double value, int decimals) {
  return QStringLiteral("%1 mm").arg(value, 3, 'f', decimals);
}

// Builds the ascending choices for both the thickness and the spacing menu. Zero, negative or
// non-finite input gives an empty list, which callers must expect because ThicknessRange reports
// zeros without a provider.
std::vector<double> TMPRToolbar::ThicknessList(double step, double extent) {
  std::vector<double> list;
  if (!(step > 0) || !(extent > 0) || !std::isfinite(step) || !std::isfinite(extent)) return list;
  for (int i = 0; i <= 10; ++i) {
    // m runs through 0, 1, 2, 3, 4, 9, 16, 25, 36, 49, 64, so the candidates are 1, 3, 5, 7, 9,
    // 19, 33, 51, 73, 99 and 129 steps: dense at first, then ever wider apart.
    const int m = i < 4 ? i : (i - 2) * (i - 2);
    const double candidate = (2 * m + 1) * step;
    // Keeping only candidates below a quarter of the extent leaves the list ascending when the
    // quarter, half and whole are appended. Step 0.5 and extent 100 give 0.5, 1.5, 2.5, 3.5, 4.5,
    // 9.5, 16.5, 25, 50, 100.
    if (extent * 0.25 > candidate) list.push_back(candidate);
  }
  list.push_back(extent / 4);
  list.push_back(extent / 2);
  list.push_back(extent);
  return list;
}

// Turns a layout action's data into the two grid counts; 4, for example, gives 5 and 1. Data
// outside the table returns false and leaves both outputs untouched.
bool TMPRToolbar::SeriesOfLayout(int data, int& first, int& second) {
  static const int series[kLayoutDataCount][2] = {{1, 1}, {1, 3}, {3, 1}, {3, 3}, {5, 1}, {1, 5}, {5, 5}};
  if (data < 0 || data >= kLayoutDataCount) return false;
  first = series[data][0];
  second = series[data][1];
  return true;
}

TMPRToolbar::TMPRToolbar(QWidget* pane, Qt::WindowFlags flags) : TImageToolbar(pane, flags) {
  // The stack export leads the image-tools menu.
  QMenu* tools = GetImageToolsMenu();
  auto* stack = new QAction(tr("Add Stack To Report"), tools);
  stack->setProperty("isStack", QStringLiteral("stack"));
  // insertAction with a null position appends, which covers an empty tools menu.
  tools->insertAction(tools->actions().isEmpty() ? nullptr : tools->actions().first(), stack);
  connect(stack, &QAction::triggered, this, &TMPRToolbar::openStackExportDlg);

  // Index into thicknessList of the value a projection starts with when the current slab is too
  // thin; 1 is the second entry.
  projectionStart = 1;
  tools->addAction(tr("Reset MPR Angles"), this, &TMPRToolbar::ResetViewClick);
  tools->addSeparator();
  tools->addAction(tr("Zoom: Best Fit"), this, &TMPRToolbar::FitViewToImage);

  thicknessMenu = new QMenu();
  thicknessGroup = new QActionGroup(this);
  spacingMenu = new QMenu();
  spacingGroup = new QActionGroup(this);
  layoutMenu = new QMenu();
  layoutGroup = new QActionGroup(this);
  layoutGroup->setExclusive(true);
  // data is the row in the SeriesOfLayout table, not the position in this menu, so 1x5 carries 5
  // and 5x1 carries 4. The two tables must be changed together.
  static const struct {
    const char* text;
    const char* icon;
    int data;
  } layouts[] = {{"1x1", "1x1down.png", 0}, {"1x3", "1x3down.png", 1}, {"3x1", "3x1down.png", 2},
                 {"3x3", "3x3down.png", 3}, {"1x5", "1x5down.png", 5}, {"5x1", "5x1down.png", 4}};
  for (const auto& entry : layouts)
    AddMenuAction(layoutMenu, QIcon(Icon30(QLatin1String(entry.icon))), QLatin1String(entry.text), entry.data,
                  layoutGroup);
  CheckActionByData(layoutGroup, 0);

  resetButton = AppendButton(new TButton(Icon30(QStringLiteral("small-rotateleft-up.png")),
                                         Icon30(QStringLiteral("small-rotateleft-down.png")), this));
  resetButton->setObjectName(QStringLiteral("resetAnglesButton"));
  resetButton->setToolTip(tr("Reset MPR Angles"));
  layoutButton = AppendButton(new TButton(this));
  layoutButton->setObjectName(QStringLiteral("layoutButton"));
  layoutButton->setText(QStringLiteral("1x1"));
  layoutButton->setToolTip(tr("Layout"));
  modeButton = AppendButton(new TButton(this));
  modeButton->setObjectName(QStringLiteral("modeButton"));
  modeButton->SetText(QStringLiteral("MPR"), Qt::ToolButtonTextBesideIcon);
  modeButton->setCheckable(false);
  modeButton->setToolTip(tr("Visualization mode"));
  thicknessButton = AppendButton(new TButton(this));
  thicknessButton->setObjectName(QStringLiteral("thicknessButton"));
  thicknessButton->setToolTip(tr("Slice thickness"));
  spacingButton = AppendButton(new TButton(this));
  spacingButton->setObjectName(QStringLiteral("spacingButton"));
  spacingButton->setToolTip(tr("Cross section spacing"));
  for (TButton* button : {layoutButton, modeButton, thicknessButton, spacingButton})
    button->ApplyFrameStyle(QLatin1String(kFrameBackground));

  modeMenu = new QMenu();
  modeGroup = new QActionGroup(this);
  modeGroup->setExclusive(true);
  AddMenuAction(modeMenu, QIcon(), QStringLiteral("MPR"), FILTER_MPR, modeGroup);
  AddMenuAction(modeMenu, QIcon(), QStringLiteral("Raysum (Thick MPR)"), FILTER_RAY, modeGroup);
  AddMenuAction(modeMenu, QIcon(), QStringLiteral("MIP (Maximum Intensity Projection)"), FILTER_MIP, modeGroup);
  AddMenuAction(modeMenu, QIcon(), QStringLiteral("MIN (Minimum intesity Projection)"), FILTER_MIN, modeGroup);
  AddMenuAction(modeMenu, QIcon(), QStringLiteral("SCT (Scout Image)"), FILTER_SCT, modeGroup);
  modeMenu->addSeparator();
  AddMenuAction(modeMenu, QIcon(), tr("X-ray (Bones)"), FILTER_TMP1, modeGroup);
  AddMenuAction(modeMenu, QIcon(), tr("X-ray (Cephalometry)"), FILTER_TMP2, modeGroup);
  AddMenuAction(modeMenu, QIcon(), tr("X-ray (User defined 1)"), FILTER_TMP3, modeGroup);
  AddMenuAction(modeMenu, QIcon(), tr("X-ray (User defined 2)"), FILTER_TMP4, modeGroup);
  // The negative data marks a command rather than a mode: MPRChange passes it on to
  // MPRTemplateSave.
  AddMenuAction(modeMenu, QIcon(), tr("Save W/L to Template"), -2, modeGroup);
  CheckActionByData(modeGroup, FILTER_MPR);

  double step = 0;
  double extent = 0;
  // The result is not checked because step stays 0 without a provider, and the buttons then read
  // "Th:0" and "Sp:0" until SyncWithView rewrites them.
  ThicknessRange(step, extent);
  thicknessButton->setText(QStringLiteral("Th:") + QString::number(step, 'f', 0));
  spacingButton->setText(QStringLiteral("Sp:") + QString::number(step, 'f', 0));

  connect(resetButton, &TButton::clicked, this, &TMPRToolbar::ResetViewClick);
  connect(layoutButton, &TButton::clicked, this, &TMPRToolbar::layoutButtonClick);
  connect(modeButton, &TButton::clicked, this, &TMPRToolbar::visualizationModeButtonClick);
  connect(thicknessButton, &TButton::clicked, this, &TMPRToolbar::thicknessClick);
  connect(spacingButton, &TButton::clicked, this, &TMPRToolbar::spacingClick);
  // Listening to the menus rather than to single actions keeps the handlers connected when the
  // thickness and spacing menus are cleared and refilled.
  connect(layoutMenu, &QMenu::triggered, this, &TMPRToolbar::layoutChange);
  connect(modeMenu, &QMenu::triggered, this, &TMPRToolbar::MPRChange);
  connect(thicknessMenu, &QMenu::triggered, this, &TMPRToolbar::thicknessChange);
  connect(spacingMenu, &QMenu::triggered, this, &TMPRToolbar::spacingChange);

  for (QMenu* menu : {spacingMenu, layoutMenu, modeMenu, thicknessMenu}) menu->setStyleSheet(MenuStyleSheet());
  LayoutButtons();
  // FitToPane sums these widths plus one pixel per button: 40 + 40 + 70 makes 153, and 224 once
  // the spacing button is shown.
  modeButton->setFixedWidth(40);
  layoutButton->setFixedWidth(40);
  thicknessButton->setFixedWidth(70);
  spacingButton->setFixedWidth(70);
  // Spacing means something only for a series, so the button stays out of the row until
  // SyncWithView finds more than one 2D view.
  RemoveFromRow(spacingButton);
  spacingButton->hide();
  setStyleSheet(QStringLiteral(
      "QInputDialog { color: black;}QInputDialog QLabel { color: black;}QInputDialog QDoubleSpinBox { color: "
      "black;}QInputDialog QPushButton { color: black;}"));
  resize(kSingleWidth, TToolbar::kButtonSize);
  // Watching the pane lets eventFilter refit the bar whenever the pane changes size.
  if (pane) pane->installEventFilter(this);
}

TMPRToolbar::~TMPRToolbar() {
  // The menus have no parent (a parent would paint them inside the bar); the groups go with the bar.
  delete layoutMenu;
  delete modeMenu;
  delete thicknessMenu;
  delete spacingMenu;
  // Deleting is harmless when no dialog was created, as the pointer is then null.
  delete stackDialog.data();
}

// Accepting the press keeps Qt from passing it on to the pane below, where it would count as a
// click in the view.
void TMPRToolbar::mousePressEvent(QMouseEvent* event) { event->accept(); }

// Qt sends Resize after the widget has its new geometry, so FitToPane already reads the new width.
// The event is passed on, so the pane still handles it.
bool TMPRToolbar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) FitToPane();
  return TImageToolbar::eventFilter(watched, event);
}

// Chooses between one row and two from the pane width right of the bar. In two rows the text
// buttons leave the layout and are placed by hand below the icons.
void TMPRToolbar::FitToPane() {
  // isHidden tells whether the button was hidden explicitly, so the answer holds even while the
  // bar or pane itself is not on screen.
  const bool series = !spacingButton->isHidden();
  const int oneRow = series ? kSeriesWidth : kSingleWidth;
  const int room = parentWidget() ? parentWidget()->width() - x() : oneRow;
  TButton* const texts[] = {layoutButton, modeButton, thicknessButton, spacingButton};
  if (room >= oneRow) {
    // A bar already in one row is left alone, with the geometry SyncWithView gave it.
    if (!twoRows_) return;
    twoRows_ = false;
    // All the text buttons are taken out before the shown ones are added back, which restores
    // their order and avoids adding one twice.
    for (TButton* button : texts) RemoveFromRow(button);
    for (TButton* button : texts)
      if (!button->isHidden()) AddToRowEnd(button);
    if (layout()) layout()->setAlignment(Qt::AlignLeft);
    setGeometry(x(), y(), oneRow, TToolbar::kButtonSize);
    return;
  }
  twoRows_ = true;
  // The icons keep the top row of the taller bar.
  if (layout()) layout()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  int textsWidth = 0;
  for (TButton* button : texts) {
    RemoveFromRow(button);
    if (!button->isHidden()) textsWidth += button->width() + 1;
  }
  int left = 0;
  for (TButton* button : texts) {
    if (button->isHidden()) continue;
    // One pixel separates the rows, hence the extra 1 both here and in the bar's height below.
    button->move(left, TToolbar::kButtonSize + 1);
    left += button->width() + 1;
  }
  // What remains of the one-row width without the text buttons is the icons' share; the bar
  // becomes as wide as the wider of the two rows.
  const int icons = oneRow - textsWidth;
  setGeometry(x(), y(), std::max(icons, textsWidth), 2 * TToolbar::kButtonSize + 1);
}

// Null when the parent is missing or of another class. CurrentView is then null too, and the
// handlers that need a pane do nothing.
TPresenterWindow2D* TMPRToolbar::Pane2D() const { return qobject_cast<TPresenterWindow2D*>(parentWidget()); }

TWidget2D* TMPRToolbar::CurrentView() const {
  TPresenterWindow2D* pane = Pane2D();
  return pane ? pane->GetWidget2D() : nullptr;
}

// Both outputs are set to 0 before anything can fail, so callers may ignore the result and pass
// them straight to ThicknessList.
bool TMPRToolbar::ThicknessRange(double& step, double& extent) const {
  step = extent = 0;
  TWidget2D* view = CurrentView();
  T2DProvider* provider = view ? view->GetProvider() : nullptr;
  if (!provider) return false;
  double range[2] = {0, 0};
  provider->GetStepAndRange(range);
  step = range[0];
  extent = range[1];
  return true;
}

TRawData* TMPRToolbar::SlicedVolume() const {
  // The planner's views keep no volume of their own (they follow the planner's volume): the
  // provider knows the volume the view slices.
  TWidget2D* view = CurrentView();
  if (!view) return nullptr;
  if (T2DProvider* provider = view->GetProvider())
    if (TRawData* volume = provider->GetVolume()) return volume;
  return view->GetVolume();
}

// Without a volume the value passes through unchanged, as if one model unit were one millimetre;
// ModelToMm mirrors this.
double TMPRToolbar::MmToModel(double mm) const {
  TRawData* volume = SlicedVolume();
  return volume ? volume->MmToModel(mm) : mm;
}

double TMPRToolbar::ModelToMm(double model) const {
  TRawData* volume = SlicedVolume();
  return volume ? volume->ModelToMm(model) : model;
}

// Lists the panes that a mode or thickness change applies to, the bar's own first. A panoramic
// (CPR) view changes alone; other views take the axial and sagittal panes along.
std::vector<TPresenterWindow2D*> TMPRToolbar::TargetPanes() const {
  std::vector<TPresenterWindow2D*> panes;
  TPresenterWindow2D* own = Pane2D();
  if (!own) return panes;
  panes.push_back(own);
  TWidget2D* view = CurrentView();
  if (view && view->GetImageType() == CPR) return panes;
  for (int type : {AXIAL, SAGITTAL}) {
    auto* other = qobject_cast<TPresenterWindow2D*>(ViewServices().FindPane(type, false));
    // The bar's own pane may be the axial or sagittal one, and the search keeps it from being
    // listed twice.
    if (other && std::find(panes.begin(), panes.end(), other) == panes.end()) panes.push_back(other);
  }
  return panes;
}

// Refills the list from the current range. A thickness of 0 counts as not chosen yet and takes the
// first entry; any other value is kept even if the new list lacks it.
void TMPRToolbar::BuildThicknessList(double step, double extent) {
  thicknessList = ThicknessList(step, extent);
  projectionStart = 1;
  if (thickness == 0 && !thicknessList.empty()) thickness = thicknessList.front();
}

// Makes the bar follow the view, never the reverse. The change handlers call it last, so the
// members and texts show what the view actually took over, not what was asked for.
void TMPRToolbar::SyncWithView() {
  TWidget2D* view = CurrentView();
  TPresenterWindow2D* pane = Pane2D();
  if (!view || !pane) return;
  T2DProvider* provider = view->GetProvider();
  if (provider) thickness = ModelToMm(provider->GetThickness());
  thicknessButton->setText(QStringLiteral("Th:") + ToolbarMillimetres(thickness, 1));
  const int mode = view->GetFilterMode();
  modeButton->setText(FilterTypeName(mode));
  CheckActionByData(modeGroup, mode);
  const bool series = pane->GetWidget2DCount() > 1;
  if (series) {
    // The series keeps its spacing in millimetres.
    if (pane->GetStrip()) spacing = pane->GetStrip()->GetSpacing();
    spacingButton->setText(QStringLiteral("Sp:") + ToolbarMillimetres(spacing, 1));
    setGeometry(x(), y(), kSeriesWidth, spacingButton->height());
    AddToRowEnd(spacingButton);
    spacingButton->show();
    layoutButton->setText(pane->GetGridText());
  } else {
    setGeometry(x(), y(), kSingleWidth, spacingButton->height());
    RemoveFromRow(spacingButton);
    spacingButton->hide();
    CheckActionByData(layoutGroup, 0);
    layoutButton->setText(QStringLiteral("1x1"));
  }
  // The row above is the one a wide pane shows.
  FitToPane();
}

// Applies the chosen mode to the target panes. The thickness list is rebuilt first because the
// thin-slab test and the projection start below read it.
void TMPRToolbar::MPRChange(QAction* action) {
  TWidget2D* view = CurrentView();
  TPresenterWindow2D* pane = Pane2D();
  if (!action || !view || !pane) return;
  double step = 0;
  double extent = 0;
  ThicknessRange(step, extent);
  BuildThicknessList(step, extent);
  // t is a local copy in model units. Raising it below leaves the thickness member alone until
  // SyncWithView reads the provider's value back.
  double t = MmToModel(thickness);
  const int data = action->data().toInt();
  const std::vector<TPresenterWindow2D*> panes = TargetPanes();
  if (data == FILTER_MPR) {
    // Plain slices return to the volume's own window and level, which drops a window left by an
    // earlier mode.
    if (TRawData* volume = SlicedVolume())
      for (TPresenterWindow2D* target : panes)
        target->SetWindowLevel(volume->GetWindowWidth(), volume->GetWindowLevelValue());
    for (TPresenterWindow2D* target : panes) target->SetFilterMode(FILTER_MPR, t);
    if (!thicknessGroup->actions().isEmpty()) thicknessGroup->actions().first()->setChecked(true);
  } else {
    // A projection of a slab one step thin (or thinner, as a fresh view's is) would show the plain
    // slice: it starts at the list's projection start.
    if (!thicknessList.empty() && t < MmToModel(thicknessList.front()) + kSameMm &&
        size_t(projectionStart) < thicknessList.size())
      t = MmToModel(thicknessList[size_t(projectionStart)]);
    const bool panoramic = view->GetImageType() == CPR;
    if (data == FILTER_RAY || data == FILTER_MIP || data == FILTER_MIN) {
      for (TPresenterWindow2D* target : panes) target->SetFilterMode(data, t);
    } else if (data == FILTER_SCT) {
      for (TPresenterWindow2D* target : panes) target->SetFilterMode(FILTER_SCT, 0.0);
    } else if (data == -1) {
      // Window and level from the image's own value range.
      T2DProvider* provider = view->GetProvider();
      const short* values = provider ? provider->GetImageData() : nullptr;
      const int count = provider ? provider->GetWidth() * provider->GetHeight() : 0;
      if (values && count > 0) {
        const auto range = std::minmax_element(values, values + count);
        const int low = *range.first;
        const int high = *range.second;
        pane->SetWindowLevel(high - low, (low + high) / 2);
        pane->RenderAll();
      }
    } else if (data == -2) {
      MPRTemplateSave(action);
    } else {
      // X-ray modes project through the whole extent, except in a panoramic view, which keeps its
      // current slab.
      if (!panoramic) t = MmToModel(extent);
      for (TPresenterWindow2D* target : panes) target->SetFilterMode(data, t);
    }
  }
  // After a save command this sets the menu's check by the view's mode again.
  SyncWithView();
  ViewServices().RedrawAllViews();
}

void TMPRToolbar::MPRTemplateSave(QAction*) {
  TWidget2D* view = CurrentView();
  TPresenter2D* presenter = view ? view->GetPresenter() : nullptr;
  if (!presenter) return;
  // Only the X-ray modes start from a stored window; the others take the volume's or the
  // layout's own, so a save there would be lost without a word.
  if (view->GetFilterMode() < FILTER_TMP1) {
    ShowInformationMessage(tr("Only the X-ray modes keep a window/level template. Choose one of them, set the "
                              "window and save again."),
                           this);
    return;
  }
  // The next choice of the mode, in this pane or another of its kind, starts from this window.
  presenter->StoreTemporaryContrast();
}

// Rebuilds the menu on every click, since step and extent belong to the volume and view shown now.
// Each entry's data is its index in thicknessList.
void TMPRToolbar::thicknessClick() {
  thicknessMenu->clear();
  TWidget2D* view = CurrentView();
  if (!view) return;
  double step = 0;
  double extent = 0;
  ThicknessRange(step, extent);
  BuildThicknessList(step, extent);
  for (size_t i = 0; i < thicknessList.size(); ++i)
    AddMenuAction(thicknessMenu, QIcon(), ToolbarMillimetres(thicknessList[i], 1), int(i), thicknessGroup);
  // The custom entry's data is one past the last index, which is how thicknessChange recognises
  // it: with ten values it is 10.
  AddMenuAction(thicknessMenu, QIcon(), tr("Custom ..."), int(thicknessList.size()), thicknessGroup);
  thicknessGroup->setExclusive(true);
  const int mode = view->GetFilterMode();
  // A plain slice checks the first entry and a scout image the last listed one, whatever the
  // thickness member says. Other modes check the matching value, or nothing when a custom
  // thickness is not in the list.
  if (mode == FILTER_MPR)
    CheckActionByData(thicknessGroup, 0);
  else if (mode == FILTER_SCT)
    CheckActionByData(thicknessGroup, int(thicknessList.size()) - 1);
  else if (const int index = IndexOfValue(thicknessList, thickness); index >= 0)
    CheckActionByData(thicknessGroup, index);
  // sender is the clicked button when a signal led here and null after a direct call, in which
  // case the thickness button places the menu.
  auto* anchor = qobject_cast<QWidget*>(sender());
  ShowMenuBelow(thicknessMenu, anchor ? anchor : thicknessButton);
}

// Takes the listed value or asks for one, then sets it on all target panes. Cancelling the
// question keeps the old thickness, which is applied again.
void TMPRToolbar::thicknessChange(QAction* action) {
  if (!action) return;
  const int data = action->data().toInt();
  if (data >= 0 && size_t(data) < thicknessList.size()) {
    thickness = thicknessList[size_t(data)];
  } else {
    bool ok = false;
    // The last list entry is the whole extent, so a custom slab cannot be thicker than the
    // volume's range; 1000 serves when there is no list.
    const double maximum = thicknessList.empty() ? 1000.0 : thicknessList.back();
    const double value =
        AskToolbarNumber(this, tr("Set MIP thickness"), tr("Thickness:"), thickness, 0, maximum, 1, &ok);
    if (ok) thickness = value;
  }
  const double model = MmToModel(thickness);
  for (TPresenterWindow2D* pane : TargetPanes()) pane->SetThickness(model);
  SyncWithView();
  ViewServices().RedrawAllViews();
}

void TMPRToolbar::spacingClick() {
  spacingMenu->clear();
  TPresenterWindow2D* pane = Pane2D();
  if (!pane || !CurrentView()) return;
  double step = 0;
  double extent = 0;
  ThicknessRange(step, extent);
  // Dividing by the number of views keeps the series within the extent: 100 mm and 5 views end the
  // list at 20 mm. The lower bound of 1 prevents a division by zero.
  spacingList = ThicknessList(step, extent / std::max(1, pane->GetWidget2DCount()));
  if (spacing == 0 && !spacingList.empty()) spacing = spacingList.front();
  for (size_t i = 0; i < spacingList.size(); ++i)
    AddMenuAction(spacingMenu, QIcon(), ToolbarMillimetres(spacingList[i], 1), int(i), spacingGroup);
  AddMenuAction(spacingMenu, QIcon(), tr("Custom ..."), int(spacingList.size()), spacingGroup);
  spacingGroup->setExclusive(true);
  if (const int index = IndexOfValue(spacingList, spacing); index >= 0) CheckActionByData(spacingGroup, index);
  auto* anchor = qobject_cast<QWidget*>(sender());
  ShowMenuBelow(spacingMenu, anchor ? anchor : spacingButton);
}

// Unlike the thickness, the spacing goes to this bar's pane only. An index past the list means the
// custom entry, and cancelling keeps the previous value.
void TMPRToolbar::spacingChange(QAction* action) {
  TPresenterWindow2D* pane = Pane2D();
  if (!action || !pane) return;
  const int data = action->data().toInt();
  if (data >= 0 && size_t(data) < spacingList.size()) {
    spacing = spacingList[size_t(data)];
  } else {
    bool ok = false;
    const double maximum = spacingList.empty() ? 1000.0 : spacingList.back();
    const double value =
        AskToolbarNumber(this, tr("Set crosssection spacing"), tr("Spacing:"), spacing, 0, maximum, 1, &ok);
    if (ok) spacing = value;
  }
  // The series keeps millimetres and writes the setting.
  pane->SetSpacing(spacing);
  SyncWithView();
  ViewServices().RedrawAllViews();
}

void TMPRToolbar::layoutChange(QAction* action) {
  TPresenterWindow2D* pane = Pane2D();
  int first = 1;
  int second = 1;
  // The checks run left to right, so the action is known to exist before its data is read, and
  // unknown data changes nothing.
  if (!action || !pane || !SeriesOfLayout(action->data().toInt(), first, second)) return;
  layoutButton->setText(action->text());
  if (!ViewServices().ShowPaneSeries(pane, first, second)) {
    // No layout manager: the pane lays its grid out itself.
    if (first * second > 1) pane->CreateCrossSections(first, second);
    else pane->ClearCrossSections();
  }
  SyncWithView();
  ViewServices().RedrawAllViews();
}

void TMPRToolbar::layoutButtonClick() { ShowMenuBelow(layoutMenu, layoutButton); }

void TMPRToolbar::visualizationModeButtonClick() { ShowMenuBelow(modeMenu, modeButton); }

// Shared by the reset button and the menu entry. The view's coordinate angles are reset first,
// then the pane's own coordinates.
void TMPRToolbar::ResetViewClick() {
  TPresenterWindow2D* pane = Pane2D();
  if (!pane) return;
  ViewServices().ResetCoordinateAngles(CurrentView());
  pane->ResetCoordinates();
}

// FitViews and the drawing are separate steps; only this pane is drawn again, as the zoom of the
// others is untouched.
void TMPRToolbar::FitViewToImage() {
  if (TPresenterWindow2D* pane = Pane2D()) {
    pane->FitViews();
    pane->RenderAll();
  }
}

void TMPRToolbar::FitView1_1() {
  if (TPresenterWindow2D* pane = Pane2D()) {
    pane->ResetZoom();
    pane->RenderAll();
  }
}

void TMPRToolbar::openStackExportDlg() {
  // Through the planner, which readies the stack indicator and closes the other panes' dialogs.
  if (TWidget2D* view = CurrentView()) ViewServices().OpenStackExport(view);
}

// Null until ShowStackExport has created the dialog.
TStackExportDialog* TMPRToolbar::GetStackDialog() const { return stackDialog.data(); }

// Creates the dialog on first use and opens the same one for later views. False means there was no
// view or no dialog could be created.
bool TMPRToolbar::ShowStackExport(TWidget2D* view) {
  if (!view) return false;
  if (!stackDialog) stackDialog = ViewServices().CreateStackExportDialog(this);
  if (!stackDialog) return false;
  stackDialog->Open(view);
  return true;
}

// This and the slots below only forward to the dialog, and do nothing as long as none exists.
void TMPRToolbar::closeStackExportDlg() {
  if (stackDialog) stackDialog->closeStackExportDlg();
}

void TMPRToolbar::openReportClicked() {
  if (stackDialog) stackDialog->openReportClicked();
}

void TMPRToolbar::exportStackToXML() {
  if (stackDialog) stackDialog->exportStackToXML();
}

void TMPRToolbar::stackRangeStateChanged(int state) {
  if (stackDialog) stackDialog->stackRangeStateChanged(state);
}

void TMPRToolbar::stackRangeSliderChanged(int value) {
  if (stackDialog) stackDialog->stackRangeSliderChanged(value);
}

// The value is handed on in millimetres; no conversion to model units takes place here.
void TMPRToolbar::thicknessSpinBoxChanged(double millimetres) {
  if (stackDialog) stackDialog->thicknessSpinBoxChanged(millimetres);
}
