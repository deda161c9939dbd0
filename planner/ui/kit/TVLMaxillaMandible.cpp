/*
 * Builds a tooth chart of two jaws inside a host widget and tracks which teeth are selected,
 * occupied or colour-marked. Setup creates the jaw forms and gathers their buttons in one button
 * group, which the other methods use to reach the teeth; without it they find none and do nothing.
 * Occupied and marked states live as dynamic properties on the buttons, while the selection is a
 * separate list in click order. Clicks arrive through buttonClickedSlot, which updates that list
 * and tells the owner by signals. Teeth are identified by their button text.
 */
#include "TVLMaxillaMandible.h"

#include "TJawChartForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QColor>
#include <QCoreApplication>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// The frame host's name and translation context.
constexpr const char* kFrameContext = "vlImplantSelection";
constexpr int kFrameWidth = 240;
constexpr int kFrameHeight = 500;
// Qt's own limit for a widget dimension, which as a maximum height means no limit.
constexpr int kQWidgetSizeMax = 16777215;
// Both jaws share the frame's height equally.
constexpr int kJawStretch = 50;

// Dynamic properties of the tooth buttons.
constexpr const char* kOccupiedProperty = "occupied";
// Holds the mark's colour name. Its presence also tells ClearMark that the button's style sheet
// was set by MarkTeeth.
constexpr const char* kMarkProperty = "toothMark";

QString JawContainerStyle(const QString& name) {
  // The #name selector confines the rule to the container itself; plain declarations would cascade
  // to the tooth buttons inside.
  return QStringLiteral("QWidget#%1\n{\n  background-color: transparent; \n  color: white;\n}\n")
      .arg(name);
}

// One jaw's container in the frame, with its vertical layout.
QWidget* AddJawContainer(QWidget* host, QVBoxLayout* frame, const QString& name,
                         const QString& layoutName, QVBoxLayout** layout) {
  auto* container = new QWidget(host);
  container->setObjectName(name);
  container->setStyleSheet(JawContainerStyle(name));
  *layout = new QVBoxLayout(container);
  (*layout)->setSpacing(0);
  (*layout)->setObjectName(layoutName);
  (*layout)->setContentsMargins(0, 0, 0, 0);
  // The order of these calls decides each container's index in the frame, which Setup relies on
  // for the stretch factors.
  frame->addWidget(container);
  return container;
}

// The style sheet selects on the property, so the button is polished again after each change.
void SetOccupied(QAbstractButton* button, bool occupied) {
  button->setProperty(kOccupiedProperty, occupied);
  button->style()->unpolish(button);
  button->style()->polish(button);
  button->update();
}

void ClearMark(QAbstractButton* button) {
  // An unmarked button returns here and keeps whatever style sheet it has.
  if (!button->property(kMarkProperty).isValid()) return;
  // Setting an invalid QVariant removes a dynamic property, so the tooth counts as unmarked
  // afterwards.
  button->setProperty(kMarkProperty, QVariant());
  button->setStyleSheet(QString());
}

}  // namespace

TVLMaxillaMandible::TVLMaxillaMandible() = default;

TVLMaxillaMandible::~TVLMaxillaMandible() = default;

// ---- building ----------------------------------------------------------------------------------

void TVLMaxillaMandible::DropBuiltChart() {
  // The group does not own its buttons, so deleting it first merely releases them; the widgets
  // that hold them go next.
  buttonGroup.reset();
  selectedButtons.clear();
  delete maxillaWidget;
  delete mandibleWidget;
  // A widget accepts a new layout only when it has none, so the old frame layout must go before
  // Setup can run again on the same host.
  delete frameLayout;
  upperForm.reset();
  lowerForm.reset();
}

void TVLMaxillaMandible::Setup(QWidget* host, bool multiple, const QStringList& occupiedTeeth,
                               QStringList* result) {
  DropBuiltChart();
  // The result list is only emptied here; the selection is read with GetSelectedTeeth.
  if (result) result->clear();
  multipleSelection = multiple;
  selectionMode = multiple ? 1 : 0;
  // With a null host the old chart is gone and no new one is built, and the modes are stored all
  // the same.
  if (host == nullptr) return;

  // The frame: both jaws stacked in a column 240 pixels wide.
  if (host->objectName().isEmpty()) host->setObjectName(QString::fromLatin1(kFrameContext));
  host->resize(kFrameWidth, kFrameHeight);
  // Equal minimum and maximum widths pin the frame at 240 pixels, while its height may shrink or
  // grow from the initial 500.
  host->setMinimumSize(kFrameWidth, 0);
  host->setMaximumSize(kFrameWidth, kQWidgetSizeMax);
  host->setWindowTitle(QCoreApplication::translate("vlImplantSelection", "Identify Tooth"));
  frameHost = host;
  frameLayout = new QVBoxLayout(host);
  frameLayout->setSpacing(4);
  frameLayout->setObjectName(QStringLiteral("verticalLayout_2"));
  frameLayout->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* maxillaLayout = nullptr;
  QVBoxLayout* mandibleLayout = nullptr;
  maxillaWidget = AddJawContainer(host, frameLayout, QStringLiteral("maxillaWidget"),
                                  QStringLiteral("verticalLayout_3"), &maxillaLayout);
  mandibleWidget = AddJawContainer(host, frameLayout, QStringLiteral("mandibleWidget"),
                                   QStringLiteral("verticalLayout_4"), &mandibleLayout);
  // Index 0 is the maxilla container and 1 the mandible, in the order they were added above.
  frameLayout->setStretch(0, kJawStretch);
  frameLayout->setStretch(1, kJawStretch);

  // The two jaw charts, placed in their containers first and built there.
  auto* upperChart = new QWidget();
  auto* lowerChart = new QWidget();
  maxillaLayout->addWidget(upperChart);
  mandibleLayout->addWidget(lowerChart);
  upperForm = std::make_unique<TJawChartForm>(TJawChartForm::Jaw::Upper);
  lowerForm = std::make_unique<TJawChartForm>(TJawChartForm::Jaw::Lower);
  upperForm->setupUi(upperChart);
  lowerForm->setupUi(lowerChart);

  // One group for all 32 teeth (a button belongs to one group only, so the forms' own groups
  // end up empty).
  buttonGroup = std::make_unique<QButtonGroup>();
  for (QToolButton* button : upperForm->buttons) buttonGroup->addButton(button);
  for (QToolButton* button : lowerForm->buttons) buttonGroup->addButton(button);
  buttonGroup->setExclusive(!multipleSelection);

  // The reset comes before the marking because it clears the occupied state of every tooth; in the
  // other order the occupied teeth would be lost.
  ResetTeeth();
  for (const QString& label : occupiedTeeth) MarkToothOccupied(label);
  selectedButtons.clear();
  buttonGroup->disconnect();
  // buttonClicked reports clicks, not setChecked, so checking the occupied teeth in code does not
  // enter them in the selection.
  connect(buttonGroup.get(), QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
          &TVLMaxillaMandible::buttonClickedSlot);
}

void TVLMaxillaMandible::BuildChart(QWidget* host, int mode, const QStringList& occupiedTeeth,
                                    QStringList* result, int, int) {
  Setup(host, mode != 0, occupiedTeeth, result);
  // Setup can store only 0 or 1, so the exact mode is written back after it: mode 2 builds a
  // multiple-selection chart and leaves selectionMode at 2, not 1.
  selectionMode = mode;
}

void TVLMaxillaMandible::SetSelectionMode(int mode) {
  selectionMode = mode;
  multipleSelection = mode != 0;
  if (!buttonGroup) return;
  buttonGroup->setExclusive(!multipleSelection);
  if (!multipleSelection && selectedButtons.size() > 1) {
    // Dropping from the front keeps the tooth clicked last: a list of A, B, C becomes C.
    selectedButtons.erase(selectedButtons.begin(), selectedButtons.end() - 1);
  }
}

// ---- state -------------------------------------------------------------------------------------

template <typename Change>
void TVLMaxillaMandible::WithoutExclusivity(Change change) {
  // Runs the change only when a chart exists, so callers need no check of their own. In multiple
  // selection the group is already non-exclusive and is left alone.
  if (!buttonGroup) return;
  // An exclusive group does not let its last checked button be unchecked.
  if (!multipleSelection) buttonGroup->setExclusive(false);
  change();
  // Switching exclusivity back on does not uncheck anything, so several occupied teeth stay
  // checked in single selection.
  if (!multipleSelection) buttonGroup->setExclusive(true);
}

std::vector<QAbstractButton*> TVLMaxillaMandible::Teeth() const {
  std::vector<QAbstractButton*> teeth;
  if (!buttonGroup) return teeth;
  // The group lists its buttons in the order they were added, the upper jaw's before the lower's;
  // GetToothLabels returns them in this order too.
  for (QAbstractButton* button : buttonGroup->buttons()) teeth.push_back(button);
  return teeth;
}

void TVLMaxillaMandible::ResetTeeth() {
  // Clears the state of the buttons but not selectedButtons. ResetChart and Reset behave the same,
  // so call ClearSelection as well to forget the chosen teeth.
  WithoutExclusivity([this] {
    for (QAbstractButton* button : Teeth()) {
      button->setEnabled(true);
      button->setChecked(false);
      SetOccupied(button, false);
      ClearMark(button);
    }
  });
}

void TVLMaxillaMandible::MarkToothOccupied(const QString& label) {
  // Several teeth can be checked this way, even in an exclusive group.
  WithoutExclusivity([this, &label] {
    for (QAbstractButton* button : Teeth()) {
      // The text must match exactly, and a label that no tooth carries changes nothing.
      if (button->text() != label) continue;
      button->setChecked(true);
      SetOccupied(button, true);
    }
  });
}

void TVLMaxillaMandible::ResetChart() { ResetTeeth(); }

void TVLMaxillaMandible::Reset() { ResetChart(); }

void TVLMaxillaMandible::MarkTeethOccupied(const QStringList& labels) {
  // Adds to the teeth already occupied; call ResetTeeth first to start afresh.
  for (const QString& label : labels) MarkToothOccupied(label);
}

void TVLMaxillaMandible::MarkTeeth(const QStringList& names, const QString& colourName) {
  // Only a colour that parses goes into the style sheet, written back in one fixed form.
  const QColor colour(colourName);
  // An invalid colour leaves earlier marks as they were.
  if (!colour.isValid()) return;
  // The name has the form #rrggbb, so "red" is stored as "#ff0000" and GetToothMark returns that,
  // not the name passed in.
  const QString name = colour.name();
  const QString sheet =
      QStringLiteral("QToolButton { color: %1; background-color: rgba(0, 0, 0, 70%); }").arg(name);
  for (QAbstractButton* button : Teeth()) {
    if (!names.contains(button->text())) continue;
    button->setProperty(kMarkProperty, name);
    // Replaces the button's own sheet, so a second mark overrides the first. Teeth outside the
    // list keep their marks until ResetTeeth.
    button->setStyleSheet(sheet);
  }
}

void TVLMaxillaMandible::ClearSelection() { selectedButtons.clear(); }

void TVLMaxillaMandible::GetSelectedTeeth(QStringList* out) const {
  if (out == nullptr) return;
  for (const QPointer<QAbstractButton>& button : selectedButtons) {
    // Appends without clearing the list first, in click order. An entry whose button has been
    // deleted reads as null and is skipped.
    if (button) out->append(button->text());
  }
}

void TVLMaxillaMandible::RepaintChart() {
  for (QAbstractButton* button : Teeth()) {
    // repaint() draws at once instead of waiting for the event loop as update() would.
    button->repaint();
    if (QWidget* parent = button->parentWidget()) parent->repaint();
  }
}

// ---- lookups -----------------------------------------------------------------------------------

QAbstractButton* TVLMaxillaMandible::FindTooth(const QString& label) const {
  for (QAbstractButton* button : Teeth()) {
    if (button->text() == label) return button;
  }
  return nullptr;
}

QStringList TVLMaxillaMandible::GetToothLabels() const {
  QStringList labels;
  for (QAbstractButton* button : Teeth()) labels.append(button->text());
  return labels;
}

QString TVLMaxillaMandible::GetToothMark(const QString& label) const {
  const QAbstractButton* button = FindTooth(label);
  // An unknown tooth and an unmarked one both give an empty string.
  return button ? button->property(kMarkProperty).toString() : QString();
}

bool TVLMaxillaMandible::IsOccupied(const QString& label) const {
  const QAbstractButton* button = FindTooth(label);
  return button && button->property(kOccupiedProperty).toBool();
}

// ---- clicks ------------------------------------------------------------------------------------

void TVLMaxillaMandible::buttonClickedSlot(QAbstractButton* button) {
  // An id of -1 means the button is not in the group. Ids that Qt assigns itself start at -2, so
  // the chart's own teeth pass.
  if (button == nullptr || !buttonGroup || buttonGroup->id(button) == -1) return;
  if (buttonGroup->exclusive()) selectedButtons.clear();
  const bool occupied = button->property(kOccupiedProperty).toBool();
  // Removing the button first avoids duplicates and also handles unchecking: with A and B selected
  // in multiple mode, another click on A leaves just B.
  selectedButtons.erase(std::remove(selectedButtons.begin(), selectedButtons.end(), button),
                        selectedButtons.end());
  if (occupied) {
    // A click on an occupied tooth frees it and takes that tooth's name away from the implant
    // that carries it (not from whichever implant happens to be selected).
    SetOccupied(button, false);
    emit toothNameRemovalRequested(button->text());
    return;
  }
  if (!button->isChecked()) return;  // a free tooth unchecked again (multiple selection)
  selectedButtons.emplace_back(button);
  emit toothSelected(button->text());
}

void TVLMaxillaMandible::removeToothNameFromImplant() { emit toothNameRemovalRequested(QString()); }

void TVLMaxillaMandible::UpdateToothButtons() {
  // A jaw of 0 shows only the mandible, 1 only the maxilla, and any other value both.
  const bool upper = jaw != 0;
  const bool lower = jaw != 1;
  if (maxillaWidget) maxillaWidget->setVisible(upper);
  if (mandibleWidget) mandibleWidget->setVisible(lower);
  RepaintChart();
}
