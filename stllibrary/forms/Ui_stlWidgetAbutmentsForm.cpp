/*
 * Lays out the abutment selection panel on a host widget and fills in its texts. setupUi builds
 * one area after another, puts each into a cell of a shared grid, and ends by calling
 * retranslateUi. The two methods are tied together by the panels array: an index picks the same
 * panel in both, so its order must match the caption list. The Qt parent tree owns the widgets,
 * and the struct's pointers dangle once the host is gone. File-local helpers cover fixed-size
 * buttons, size policies and two-panel columns.
 */
#include "Ui_stlWidgetAbutmentsForm.h"

#include "TVLButton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

using namespace vl::stlforms;

namespace {

// Equal minimum and maximum sizes keep a layout from stretching or squeezing the button. The
// parent owns the result. The name becomes the object name, which style sheets and
// connectSlotsByName can look up.
TVLButton* FixedButton(QWidget* parent, const char* name, int w, int h) {
  auto* b = new TVLButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setMinimumSize(QSize(w, h));
  b->setMaximumSize(QSize(w, h));
  return b;
}

// Replaces the whole size policy, so stretch factors held in the old one fall back to 0. Only the
// height-for-width flag is carried over, because a newly made policy has it switched off.
void SetPolicy(QWidget* w, QSizePolicy::Policy h, QSizePolicy::Policy v) {
  QSizePolicy p(h, v);
  p.setHeightForWidth(w->sizePolicy().hasHeightForWidth());
  w->setSizePolicy(p);
}

// A column of two panels stacked 50 : 50.
QVBoxLayout* StackedColumn(QWidget* column, const QMargins& margins) {
  // The column's own layout has no margins and just wraps the inner one, which carries the 5 pixel
  // gap and the caller's margins. The inner layout is returned empty, and the caller adds the two
  // panels with equal stretch to get the even split.
  auto* own = new QVBoxLayout(column);
  own->setSpacing(0);
  own->setContentsMargins(0, 0, 0, 0);
  auto* stack = new QVBoxLayout();
  stack->setSpacing(5);
  stack->setContentsMargins(margins);
  own->addLayout(stack);
  return stack;
}

}  // namespace

// Call this before anything uses the pointers, on a host that has no layout yet, since a widget
// can hold only one.
void Ui_stlWidgetAbutmentsForm::setupUi(QWidget* host) {
  if (host->objectName().isEmpty()) host->setObjectName(QStringLiteral("stlWidgetAbutmentsForm"));
  host->resize(1327, 615);
  host->setMinimumSize(QSize(0, 615));
  // 16777215 is Qt's own upper limit for widget sizes, so the width is left open while the equal
  // minimum and maximum heights pin the height.
  host->setMaximumSize(QSize(16777215, 615));
  host->setStyleSheet(AbutmentHostStyleSheet());

  gridLayout_2 = new QGridLayout(host);
  gridLayout_2->setSpacing(0);
  gridLayout_2->setContentsMargins(0, 0, 0, 0);
  // Places come from the cell numbers and not from the order of creation: title in row 0, lines in
  // rows 1 and 5, search bar in row 2, selection area in row 4, buttons in row 6. Row 3 gets no
  // item.
  gridLayout = new QGridLayout();
  gridLayout->setHorizontalSpacing(10);
  gridLayout->setVerticalSpacing(5);
  // A margin of -1 means "not set". In a nested layout like this one that gives 0, while in a
  // widget's top layout the style's default applies.
  gridLayout->setContentsMargins(-1, 5, -1, 0);

  // Search bar.
  widget_9 = NamedWidget(host, "widget_9");
  SetFixedHeight(widget_9, 25);
  auto* searchOuter = new QHBoxLayout(widget_9);
  searchOuter->setContentsMargins(10, 0, 0, 0);
  auto* searchRow = new QHBoxLayout();
  searchWidget = NamedWidget(widget_9, "searchWidget");
  // Maximum lets the search box shrink but not grow past its size hint, so the spacer to its right
  // takes the spare width.
  SetPolicy(searchWidget, QSizePolicy::Maximum, QSizePolicy::Preferred);
  // The selector limits the border to the widget with this object name. Without it the border
  // would pass down to child widgets too, and renaming the widget would lose the border.
  searchWidget->setStyleSheet(QStringLiteral("QWidget#searchWidget\n{\n\tborder: 1px solid #646464;\n}"));
  auto* searchOwn = new QHBoxLayout(searchWidget);
  searchOwn->setSpacing(0);
  searchOwn->setContentsMargins(0, 0, 0, 0);
  auto* searchInner = new QHBoxLayout();
  searchInner->setSpacing(5);
  searchInner->setContentsMargins(5, -1, 1, -1);
  const QString searchSheet = QStringLiteral("color: #a0a0a0;\nborder: none;");
  label_12 = new QLabel(searchWidget);
  label_12->setObjectName(QStringLiteral("label_12"));
  label_12->setMaximumSize(QSize(16777215, 18));
  label_12->setFont(FamilyFont("Segoe UI Semibold", 9));
  label_12->setStyleSheet(searchSheet);
  searchInner->addWidget(label_12);
  searchAbutmentLineedit = new QLineEdit(searchWidget);
  searchAbutmentLineedit->setObjectName(QStringLiteral("searchAbutmentLineedit"));
  SetFixedWidth(searchAbutmentLineedit, 250);
  searchAbutmentLineedit->setFont(FamilyFont("Segoe UI Semibold", 9));
  searchAbutmentLineedit->setStyleSheet(searchSheet);
  searchInner->addWidget(searchAbutmentLineedit);
  searchOwn->addLayout(searchInner);
  searchRow->addWidget(searchWidget);
  horizontalSpacer_2 = new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Minimum);
  searchRow->addItem(horizontalSpacer_2);
  searchOuter->addLayout(searchRow);
  gridLayout->addWidget(widget_9, 2, 0, 1, 1);

  // Selection area.
  widget_7 = NamedWidget(host, "widget_7");
  SetPolicy(widget_7, QSizePolicy::Preferred, QSizePolicy::Expanding);
  gridLayout_4 = new QGridLayout(widget_7);
  gridLayout_4->setHorizontalSpacing(10);
  gridLayout_4->setVerticalSpacing(0);
  gridLayout_4->setContentsMargins(0, 0, 0, 0);
  widget_3 = NamedWidget(widget_7, "widget_3");
  auto* middle = new QHBoxLayout(widget_3);
  middle->setSpacing(10);
  middle->setContentsMargins(0, 0, 0, 0);

  widget_4 = NamedWidget(widget_3, "widget_4");
  // The index is fixed by the caption list in retranslateUi, not by the order of building: this is
  // the type panel, so it takes index 1, and the company panel at index 0 is built last.
  panels[1] = BuildCaptionedPanel(widget_4, "label_4", "abutmentTypePnl");
  panels[1].captionLayout->setContentsMargins(-1, -1, -1, 0);
  middle->addWidget(widget_4);

  widget_6 = NamedWidget(widget_3, "widget_6");
  QVBoxLayout* sizes = StackedColumn(widget_6, QMargins(-1, -1, -1, 0));
  abutmentSizeOuter = NamedWidget(widget_6, "abutmentSizeOuter");
  abutmentSizeOuter->setStyleSheet(QString());
  panels[2] = BuildCaptionedPanel(abutmentSizeOuter, "label_10", "abutmentSizePnl");
  secondAbutOuter = NamedWidget(widget_6, "secondAbutOuter");
  panels[3] = BuildCaptionedPanel(secondAbutOuter, "label_13", "secondAbutPnl");
  // Has to follow the build call, which supplies the holder, and it overrides the policy the
  // holder had until then.
  SetPolicy(panels[3].holder, QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Equal stretch shares the height: 405 pixels less the 5 pixel gap gives 200 to each, unless a
  // minimum size asks for more. A hidden panel is skipped by the layout, and the other one then
  // gets the full height.
  sizes->addWidget(abutmentSizeOuter, 50);
  sizes->addWidget(secondAbutOuter, 50);
  middle->addWidget(widget_6);

  widget_16 = NamedWidget(widget_3, "widget_16");
  QVBoxLayout* scans = StackedColumn(widget_16, QMargins(-1, 0, -1, -1));
  widget_15 = NamedWidget(widget_16, "widget_15");
  // With the same minimum on widget_14, this column needs at least 100 + 5 + 100 = 205 pixels of
  // height while both panels are shown.
  widget_15->setMinimumHeight(100);
  panels[4] = BuildCaptionedPanel(widget_15, "label_11", "primaryScanAbutmentPnl");
  SetPolicy(panels[4].holder, QSizePolicy::Expanding, QSizePolicy::Preferred);
  widget_14 = NamedWidget(widget_16, "widget_14");
  widget_14->setMinimumHeight(100);
  panels[5] = BuildCaptionedPanel(widget_14, "label_6", "secondScanAbutlPnl", 5);
  scans->addWidget(widget_15, 50);
  scans->addWidget(widget_14, 50);
  middle->addWidget(widget_16);

  widget_11 = NamedWidget(widget_3, "widget_11");
  QVBoxLayout* analogues = StackedColumn(widget_11, QMargins(-1, 0, -1, 0));
  widget_8 = NamedWidget(widget_11, "widget_8");
  widget_8->setMinimumHeight(100);
  panels[6] = BuildCaptionedPanel(widget_8, "label_8", "analogueCompanyPanel");
  panels[6].captionLayout->setContentsMargins(-1, 0, -1, -1);
  SetPolicy(panels[6].holder, QSizePolicy::Expanding, QSizePolicy::Preferred);
  widget_13 = NamedWidget(widget_11, "widget_13");
  panels[7] = BuildCaptionedPanel(widget_13, "label_9", "analoguePnl");
  SetPolicy(panels[7].holder, QSizePolicy::Preferred, QSizePolicy::Preferred);
  analogues->addWidget(widget_8, 50);
  analogues->addWidget(widget_13, 50);
  middle->addWidget(widget_11);

  abutmentCompOut = NamedWidget(widget_7, "abutmentCompOut");
  // Keeps the company column from growing past its size hint, so spare width goes to the columns
  // beside it.
  SetPolicy(abutmentCompOut, QSizePolicy::Maximum, QSizePolicy::Expanding);
  auto* companyGrid = new QGridLayout(abutmentCompOut);
  companyGrid->setSpacing(0);
  companyGrid->setContentsMargins(-1, 0, 0, 0);
  widget = NamedWidget(abutmentCompOut, "widget");
  SetPolicy(widget, QSizePolicy::Preferred, QSizePolicy::Expanding);
  panels[0] = BuildCaptionedPanel(widget, "label_5", "abutmentCompanyPnl");
  panels[0].captionLayout->setContentsMargins(10, 0, 0, 0);
  SetPolicy(panels[0].holder, QSizePolicy::Preferred, QSizePolicy::Expanding);
  panels[0].holder->setMinimumWidth(220);
  companyGrid->addWidget(widget, 0, 0, 1, 1);
  // Starts at 1 because the company holder has its own minimum of 220. It must run after all eight
  // panels are built. The four columns in widget_3 then need at least 4 * 165 + 3 * 10 = 690
  // pixels when all are shown.
  for (int i = 1; i < 8; ++i) panels[i].holder->setMinimumWidth(165);
  // These names point to the same widgets as the array entries, so replacing a holder means
  // updating both.
  abutmentCompanyPnl = panels[0].holder;
  abutmentTypePnl = panels[1].holder;
  abutmentSizePnl = panels[2].holder;
  secondAbutPnl = panels[3].holder;
  primaryScanAbutmentPnl = panels[4].holder;
  secondScanAbutlPnl = panels[5].holder;
  analogueCompanyPanel = panels[6].holder;
  analoguePnl = panels[7].holder;

  widget_5 = NamedWidget(widget_7, "widget_5");
  widget_5->setMinimumHeight(300);
  auto* previewOwn = new QVBoxLayout(widget_5);
  previewOwn->setSpacing(0);
  previewOwn->setContentsMargins(0, 0, 10, 0);
  // The preview is put together by hand and has no entry in panels, so retranslateUi sets its
  // caption separately.
  label_7 = new QLabel(widget_5);
  label_7->setObjectName(QStringLiteral("label_7"));
  SetFixedHeight(label_7, 15);
  label_7->setStyleSheet(QStringLiteral("color: #ff8c3c; border-bottom: 1px solid #ff8c3c;"));
  previewOwn->addWidget(label_7);
  auto* previewColumn = new QVBoxLayout();
  previewColumn->setSpacing(6);
  previewColumn->setContentsMargins(0, 0, 0, 0);
  previewPnl = NamedWidget(widget_5, "previewPnl");
  // Style sheet rules can select on this property. Changing it after the widget has been styled
  // shows no effect until the style is applied again.
  previewPnl->setProperty("treeholder", QVariant(true));
  SetPolicy(previewPnl, QSizePolicy::Expanding, QSizePolicy::Preferred);
  previewPnl->setMinimumWidth(310);
  previewPnl->setMaximumWidth(400);
  auto* previewHolder = new QVBoxLayout(previewPnl);
  previewHolder->setSpacing(0);
  previewHolder->setContentsMargins(1, 1, 1, 1);
  // The inner layout is kept in no member; it can be reached as the first item of previewPnl's
  // layout. The two margins add up to a 2 pixel edge around the content.
  auto* previewInner = new QVBoxLayout();
  previewInner->setSpacing(0);
  previewInner->setContentsMargins(1, 1, 1, 1);
  previewHolder->addLayout(previewInner);
  previewColumn->addWidget(previewPnl);
  previewOwn->addLayout(previewColumn);

  gridLayout_4->addWidget(abutmentCompOut, 0, 0, 1, 1);
  gridLayout_4->addWidget(widget_3, 0, 1, 1, 1);
  gridLayout_4->addWidget(widget_5, 0, 2, 1, 1);
  gridLayout->addWidget(widget_7, 4, 0, 1, 2);

  label = SeparatorLine(host, "label");
  gridLayout->addWidget(label, 1, 0, 1, 2);

  // Title bar.
  widget_10 = NamedWidget(host, "widget_10");
  SetFixedHeight(widget_10, 25);
  auto* titleOuter = new QHBoxLayout(widget_10);
  titleOuter->setContentsMargins(10, 0, 10, 0);
  auto* title = new QHBoxLayout();
  title->setSpacing(5);
  label_2 = new QLabel(widget_10);
  label_2->setObjectName(QStringLiteral("label_2"));
  // The expanding title takes the free width and so pushes the close button to the right end of
  // the bar.
  SetPolicy(label_2, QSizePolicy::Expanding, QSizePolicy::Fixed);
  label_2->setFont(FamilyFont("Segoe UI", 13));
  title->addWidget(label_2);
  upperCloseBtn = FixedButton(widget_10, "upperCloseBtn", 10, 10);
  title->addWidget(upperCloseBtn);
  titleOuter->addLayout(title);
  gridLayout->addWidget(widget_10, 0, 0, 1, 2);

  label_3 = SeparatorLine(host, "label_3");
  gridLayout->addWidget(label_3, 5, 0, 1, 2);

  // Button bar.
  widget_2 = NamedWidget(host, "widget_2");
  widget_2->setMaximumSize(QSize(16777215, 40));
  auto* barOuter = new QHBoxLayout(widget_2);
  barOuter->setSpacing(5);
  barOuter->setContentsMargins(10, 0, 10, 10);
  auto* bar = new QHBoxLayout();
  bar->setSpacing(5);
  bar->setContentsMargins(-1, -1, -1, 0);
  settingsAbutmentBtn = FixedButton(widget_2, "settingsAbutmentBtn", 32, 32);
  removeHealingCapBtn = FixedButton(widget_2, "removeHealingCapBtn", 32, 32);
  removeImplantAnalogueBtn = FixedButton(widget_2, "removeImplantAnalogueBtn", 32, 32);
  prosthesisEditBtn = FixedButton(widget_2, "prosthesisEditBtn", 32, 32);
  for (QWidget* w : {static_cast<QWidget*>(settingsAbutmentBtn), static_cast<QWidget*>(removeHealingCapBtn),
                     static_cast<QWidget*>(removeImplantAnalogueBtn), static_cast<QWidget*>(prosthesisEditBtn)})
    bar->addWidget(w);
  allAbutmentsCheckBox = new QCheckBox(widget_2);
  allAbutmentsCheckBox->setObjectName(QStringLiteral("allAbutmentsCheckBox"));
  bar->addWidget(allAbutmentsCheckBox);
  // Separates the tool buttons and the check box on the left from Cancel and Apply on the right.
  horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
  bar->addItem(horizontalSpacer);
  cancelBtn = FixedButton(widget_2, "cancelBtn", 105, 32);
  cancelBtn->setFont(FamilyFont("Segoe WP Semibold"));
  bar->addWidget(cancelBtn);
  applyBtn = FixedButton(widget_2, "applyBtn", 105, 32);
  applyBtn->setFont(FamilyFont("Segoe UI Semibold"));
  bar->addWidget(applyBtn);
  barOuter->addLayout(bar);
  gridLayout->addWidget(widget_2, 6, 0, 1, 2);

  gridLayout_2->addLayout(gridLayout, 0, 0, 1, 1);
  // Runs only now because it writes through the label, button and panel pointers set above.
  retranslateUi(host);
  // Connects slots of the host whose names follow the pattern on_applyBtn_clicked. It needs the
  // finished children and their object names, and a host class without such slots gets no
  // connections.
  QMetaObject::connectSlotsByName(host);
}

// Can be called again after a language change, once setupUi has run. The source text is the lookup
// key within the context, so a reworded text stays untranslated until the translations follow.
void Ui_stlWidgetAbutmentsForm::retranslateUi(QWidget* host) {
  const auto tr = [](const char* text) {
    return QCoreApplication::translate("stlWidgetAbutmentsForm", text, nullptr);
  };
  host->setWindowTitle(tr("Form"));
  label_12->setText(tr("Search:"));
  // Clears whatever the user has typed, on later calls as well, and the field emits textChanged if
  // it held text.
  searchAbutmentLineedit->setText(QString());
  // Entry i belongs to panels[i]: index 3, for example, is the panel around secondAbutPnl and gets
  // "Secondary abutment". Reordering one list means reordering the other.
  const char* captions[8] = {"Abutment company",        "Abutment type",          "Abutment size",
                             "Secondary abutment",      "Primary scan abutment",  "Secondary scan abutment",
                             "Implant analog company",  "Implant analog"};
  for (int i = 0; i < 8; ++i) panels[i].caption->setText(tr(captions[i]));
  label_7->setText(tr("Preview"));
  label->setText(QString());
  label_2->setText(tr("PROTHETIC TYPE"));
  upperCloseBtn->setText(tr("..."));
  label_3->setText(QString());
  // Overwrites any text a caller has given these buttons, so a caller's own text must be set again
  // after each call.
  for (TVLButton* b : {settingsAbutmentBtn, removeHealingCapBtn, removeImplantAnalogueBtn, prosthesisEditBtn})
    b->setText(tr("..."));
  allAbutmentsCheckBox->setText(tr("Show all abutments"));
  cancelBtn->setText(tr("Cancel"));
  applyBtn->setText(tr("Apply"));
}
