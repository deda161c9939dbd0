// The finish panel (`finishPnl`), shown at the end of a planning job: continue working, start the
// guide, tray or model design, send the project or create the report, export the planning
// objects.  A direct child of `pnlParent`; the kit buttons' texts here are placeholders that the
// main window replaces by its captions.
#include "Ui_TfrmMainFormClass.h"

#include "MainFormStyles.h"
#include "MainFormWidgets.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds one panel as a vertical column: a header grid, the work and design buttons, then a send
// block and an export block, each under a heading with a rule. Three small helpers create the
// repeated buttons, rules and headings with a name and fixed sizes but no text. The texts are
// filled in afterwards by retranslateFinishPanel through Tr, which uses the same translation
// context as the window title. Setup therefore has to run before the text setter, which uses the
// stored pointers unchecked.
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

using vl::form::BaseFont;
using vl::form::kNoLimit;
using vl::form::kOrangeInfoButton;
using vl::form::kOrangeTitle;

// A finish button: Expanding x Fixed, the base font, at least 32 high; `capped` also at most 32.
TVLButton* FinishButton(QWidget* parent, const char* name, bool capped) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  // The width fills the column, while the height follows the size hint within the limits set
  // below.
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setMinimumSize(0, 32);
  // Minimum and maximum together pin the height at 32. With a size hint of 40, a capped button
  // stays at 32 and an uncapped one becomes 40; with a hint of 24 both are 32.
  if (capped) button->setMaximumSize(kNoLimit, 32);
  button->setFont(BaseFont());
  return button;
}

// The label is held at a height of one pixel and free in width; the visible line comes from the
// style passed in, so a rule needs a sheet that draws something.
QLabel* Rule(QWidget* parent, const char* name, const QString& style) {
  auto* rule = new QLabel(parent);
  rule->setObjectName(QString::fromLatin1(name));
  rule->setMinimumSize(0, 1);
  rule->setMaximumSize(kNoLimit, 1);
  rule->setStyleSheet(style);
  return rule;
}

// Sets no colour, so a heading takes the white of the panel's style sheet unless the caller gives
// it a sheet of its own.
QLabel* Heading(QWidget* parent, const char* name) {
  auto* heading = new QLabel(parent);
  heading->setObjectName(QString::fromLatin1(name));
  heading->setFont(BaseFont());
  return heading;
}

}  // namespace

// Needs pnlParent as the parent. The panel is not put into a layout here; columnInCreationOrder
// adds it to pnlParent's column later. Local layouts need no deletion, as Qt ownership passes to
// the widget or layout that receives them.
void Ui_TfrmMainFormClass::setupFinishPanel(QMainWindow* /*window*/) {
  finishPnl = new QWidget(pnlParent);
  finishPnl->setObjectName(QStringLiteral("finishPnl"));
  finishPnl->setMinimumSize(0, 300);
  finishPnl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  // A parent's sheet cascades to its descendants, so this white holds for the children too, until
  // a child's own sheet sets another colour, as the orange title does.
  finishPnl->setStyleSheet(QStringLiteral("QWidget\n{\n\tcolor: white;\n}\n\nQLabel\n{\n\tcolor: white;\n}\n"));
  auto* panelLayout = new QVBoxLayout(finishPnl);
  panelLayout->setSpacing(0);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  // The outer layout has no margins or spacing; this inner column carries both, 5 between entries
  // and 10 above and below.
  auto* column = new QVBoxLayout();
  column->setSpacing(5);
  column->setContentsMargins(0, 10, 0, 10);
  panelLayout->addLayout(column);

  // The header: the question, its info button and the orange rule.
  widget = new QWidget(finishPnl);
  widget->setObjectName(QStringLiteral("widget"));
  widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* headerLayout = new QGridLayout(widget);
  headerLayout->setSpacing(0);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  auto* headerGrid = new QGridLayout();
  headerGrid->setSpacing(0);
  label_17 = Heading(widget, "label_17");
  label_17->setStyleSheet(QString::fromLatin1(kOrangeTitle));
  // The question is longer than the column beside its info button: it takes a second line.
  label_17->setWordWrap(true);
  // The grid holds the question in cell (0, 0) and the info button in (0, 1), so the text gives up
  // width to the button and not the reverse.
  headerGrid->addWidget(label_17, 0, 0);
  toolButton_7 = new QToolButton(widget);
  toolButton_7->setObjectName(QStringLiteral("toolButton_7"));
  toolButton_7->setMinimumSize(0, 15);
  QSizePolicy fixedPolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  fixedPolicy.setVerticalStretch(15);
  toolButton_7->setSizePolicy(fixedPolicy);
  toolButton_7->setFont(BaseFont());
  toolButton_7->setStyleSheet(QString::fromLatin1(kOrangeInfoButton));
  headerGrid->addWidget(toolButton_7, 0, 1);
  label_55 = Rule(widget, "label_55",
                  QStringLiteral("QLabel\n{\n\tcolor: #ff8c3c; \n\tbackground-color: rgb(19, 19, 19);\n\n"
                                 "\tborder-top: 1px solid  #ff8c3c; \n}"));
  // Spans one row and two columns, so the line runs under both the question and the info button.
  headerGrid->addWidget(label_55, 1, 0, 1, 2);
  headerLayout->addLayout(headerGrid, 0, 0);
  column->addWidget(widget);
  column->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Minimum));

  // Qt's default tab order follows creation, so creating the buttons from top to bottom keeps
  // keyboard focus moving in the visible order. Keep creation and addWidget calls in step when
  // inserting one.
  continueBtn = FinishButton(finishPnl, "continueBtn", true);
  column->addWidget(continueBtn);
  btnVintrello = FinishButton(finishPnl, "btnVintrello", true);
  column->addWidget(btnVintrello);
  // Only a minimum height: with the Fixed policy they take their size-hint height, at least 32.
  btnVintrelloTray = FinishButton(finishPnl, "btnVintrelloTray", false);
  column->addWidget(btnVintrelloTray);
  btnVintrelloModel = FinishButton(finishPnl, "btnVintrelloModel", false);
  column->addWidget(btnVintrelloModel);

  auto* sendHeading = new QVBoxLayout();
  sendHeading->setSpacing(0);
  // The bottom margin of 5 adds to the column's spacing of 5, which leaves 10 between the rule and
  // the first send button.
  sendHeading->setContentsMargins(0, 0, 0, 5);
  // The Fixed height keeps this gap at 20 when the panel has height to spare; the Expanding spacer
  // at the column's end takes the surplus instead.
  sendHeading->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
  label_4 = Heading(finishPnl, "label_4");
  sendHeading->addWidget(label_4);
  label_5 = Rule(finishPnl, "label_5", QString::fromLatin1(vl::form::kWhiteRuleTop));
  sendHeading->addWidget(label_5);
  column->addLayout(sendHeading);
  sendProjectBtn = FinishButton(finishPnl, "sendProjectBtn", true);
  column->addWidget(sendProjectBtn);
  createReportBtn = FinishButton(finishPnl, "createReportBtn", true);
  column->addWidget(createReportBtn);
  column->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));

  // Built like the send heading, but without a spacer of its own: the gap above it is the separate
  // item just added to the column.
  auto* exportHeading = new QVBoxLayout();
  exportHeading->setSpacing(1);
  exportHeading->setContentsMargins(0, 0, 0, 5);
  label_68 = Heading(finishPnl, "label_68");
  label_68->setStyleSheet(QString());
  exportHeading->addWidget(label_68);
  label_71 = Rule(finishPnl, "label_71", QString::fromLatin1(vl::form::kWhiteRuleTop));
  exportHeading->addWidget(label_71);
  column->addLayout(exportHeading);
  exportAsGroupBtn = FinishButton(finishPnl, "exportAsGroupBtn", true);
  column->addWidget(exportAsGroupBtn);
  exportEachObjBtn = FinishButton(finishPnl, "exportEachObjBtn", true);
  column->addWidget(exportEachObjBtn);
  exportToSTLBtn = FinishButton(finishPnl, "exportToSTLBtn", true);
  column->addWidget(exportToSTLBtn);
  exportAsSeparateBtn = FinishButton(finishPnl, "exportAsSeparateBtn", true);
  column->addWidget(exportAsSeparateBtn);
  // Absorbs the height of a hidden export button.
  column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// Running this again puts the placeholder texts back, so captions set on these buttons in the
// meantime must be applied anew after each call.
void Ui_TfrmMainFormClass::retranslateFinishPanel() {
  label_17->setText(Tr("What do you want to do with this job?"));
  toolButton_7->setText(Tr("i"));
  label_55->setText(QString());
  continueBtn->setText(Tr("..."));
  btnVintrello->setText(Tr("Open Vintrello"));
  btnVintrelloTray->setText(Tr("btnVintrelloTray"));
  btnVintrelloModel->setText(Tr("btnVintrelloModel"));
  label_4->setText(Tr("Send project or create PDF report"));
  label_5->setText(QString());
  sendProjectBtn->setText(Tr("..."));
  createReportBtn->setText(Tr("..."));
  label_68->setText(Tr("Export to..."));
  label_71->setText(QString());
  exportAsGroupBtn->setText(Tr("..."));
  exportEachObjBtn->setText(Tr("..."));
  exportToSTLBtn->setText(Tr("..."));
  exportAsSeparateBtn->setText(Tr("..."));
}
