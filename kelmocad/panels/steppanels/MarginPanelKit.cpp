/*
 * Builds the common parts of the margin panels and connects them to the margin lines tool. A panel
 * starts with BeginMarginPanelForm and passes the returned layout to the Add functions, which
 * append from top to bottom, so the order of calls is the order on screen. Widgets get a parent on
 * creation and are deleted with it; the returned pointers do not own them.
 */
#include "MarginPanelKit.h"

#include "StepTeethList.h"
#include "TActiveToolWidget.h"
#include "TToolWidget.h"
#include "xCADRuntime.h"
#include "xInputMode.h"
#include "xMarginLinesWidget.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xReconstructionRecord.h"
#include "xToothInfo.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace vl::cad {

namespace {
// The margin lines tool.
constexpr int kMarginToolId = 43;
}  // namespace

QVBoxLayout* BeginMarginPanelForm(QWidget* panel, const char* name) {
  panel->setObjectName(QString::fromLatin1(name));
  panel->resize(300, 464);
  panel->setMaximumSize(300, QWIDGETSIZE_MAX);
  panel->setWindowTitle(QStringLiteral("Form"));
  panel->setStyleSheet(ToolPanelStyleSheet(QCoreApplication::applicationDirPath()));
  return MakePlainBox(panel, "verticalLayout", 0);
}

QListWidget* AddTeethList(QWidget* body, QVBoxLayout* box) {
  auto* list = new QListWidget(body);
  list->setObjectName(QStringLiteral("lstTeethList"));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  box->addWidget(list);
  return list;
}

// Appends without clearing, so a second call on the same list adds the teeth again. Type 1 is the
// pontic, as in CheckToothTypeButtons, and is left out unless withPontics is set. A null
// reconstruction fails the cast and adds nothing.
void FillMarginTeethList(QListWidget& list, const xReconstruction* reconstruction, bool withPontics) {
  const auto* record = dynamic_cast<const xReconstructionRecord*>(reconstruction);
  if (!record) return;
  for (const auto& tooth : record->GetTeeth())
    if (tooth && (withPontics || tooth->GetType() != 1)) AddToothItem(list, *tooth);
}

void StartMarginTool(xReconstruction* reconstruction, int marginLineIdx) {
  xInputMode* mode = GetInputMode();
  if (!mode) return;
  // The bag lives on the stack and is passed by address, so it is valid only until this function
  // returns. The reconstruction travels in it as an address, not as a copy.
  xObject bag;
  bag.SetProperty("Reconstruction", AddressParam(reconstruction));
  bag.SetProperty("MarginLineIdx", marginLineIdx);
  mode->SetTool(kMarginToolId, nullptr, &bag);
}
QFrame* MakePlainFrame(QWidget* parent, const char* name) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFrameShadow(QFrame::Plain);
  return frame;
}

QVBoxLayout* MakePlainBox(QWidget* on, const char* name, int spacing) {
  // Constructing the box on the widget installs it as that widget's layout, so the widget must not
  // have one already.
  auto* box = new QVBoxLayout(on);
  box->setObjectName(QString::fromLatin1(name));
  box->setSpacing(spacing);
  box->setContentsMargins(0, 0, 0, 0);
  return box;
}

// Header and body go into the layout as two neighbouring frames. The layout names come from the
// caller, while the widget names are the same for every panel.
ActiveToothArea AddActiveToothArea(QWidget* panel, QVBoxLayout* layout, const ActiveToothLayoutNames& names,
                                   const QString& title, const QString& crown, const QString& pontic) {
  ActiveToothArea area;
  area.header = MakePlainFrame(panel, "frmATTitle");
  area.header->setProperty("frameHeader", true);
  QVBoxLayout* titleBox = MakePlainBox(area.header, names.title, 0);
  area.title = new QLabel(title, area.header);
  area.title->setObjectName(QStringLiteral("lblATTitle"));
  area.title->setProperty("mainFrameTitle", true);
  titleBox->addWidget(area.title);
  layout->addWidget(area.header);

  QFrame* body = MakePlainFrame(panel, "frmATBody");
  QVBoxLayout* bodyBox = MakePlainBox(body, names.body, 0);
  area.items = MakePlainFrame(body, "frmATItems");
  area.itemsBox = MakePlainBox(area.items, names.items, 10);
  area.crown = new QRadioButton(crown, area.items);
  area.crown->setObjectName(QStringLiteral("rbCrown"));
  area.pontic = new QRadioButton(pontic, area.items);
  area.pontic->setObjectName(QStringLiteral("rbPontic"));
  area.itemsBox->addWidget(area.crown);
  area.itemsBox->addWidget(area.pontic);
  // Created without a parent; addLayout below hands it to itemsBox. It is returned empty for the
  // caller to fill under the two radio buttons.
  area.grid = new QGridLayout();
  area.grid->setObjectName(QStringLiteral("gridLayout"));
  area.itemsBox->addLayout(area.grid);
  bodyBox->addWidget(area.items);
  layout->addWidget(body);
  return area;
}

TActiveToolWidget* AddActiveToolArea(QWidget* panel, QVBoxLayout* layout) {
  auto* tools = new TActiveToolWidget(panel);
  tools->setObjectName(QStringLiteral("activeToolWidget"));
  layout->addWidget(tools);
  // The expanding spacer takes the spare height and pushes everything above it to the top, so
  // whatever is added to this layout later ends up below the gap.
  layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  return tools;
}

// Shows a tooth's type on the two buttons: 0 checks crown, 1 checks pontic, and another value such
// as 2 leaves both clear. Exclusion is turned back on at the end so that the user's clicks switch
// between them again.
void CheckToothTypeButtons(QRadioButton* crown, QRadioButton* pontic, int type) {
  // Auto-exclusion would keep one button checked.
  for (QRadioButton* button : {crown, pontic}) button->setAutoExclusive(false);
  crown->setChecked(type == 0);
  pontic->setChecked(type == 1);
  for (QRadioButton* button : {crown, pontic}) button->setAutoExclusive(true);
}

// Null when there is no input mode, no active widget or a different tool running, so callers have
// to test the result.
xMarginLinesWidget* ActiveMarginTool() {
  xInputMode* mode = GetInputMode();
  return mode ? dynamic_cast<xMarginLinesWidget*>(mode->GetActiveWidget()) : nullptr;
}

}  // namespace vl::cad
