/*
 * Creates the library dialog's widget tree in code and fills in its texts. setupUi puts an outer
 * grid on the form and fills an inner grid with six rows: title, separator, search, implant
 * columns, separator and buttons. The rows are built in a different order, so the row numbers
 * given to addWidget decide where each one appears. Every widget is kept in a member, through
 * which retranslateUi then writes the texts, so it may only run once setupUi has created them.
 * Local helpers make the repeated framed holders, captions and size policies.
 */
#include "Ui_STLLibraryDialog.h"

#include "LibraryFormParts.h"
#include "TVLButton.h"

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

// A holder panel of the implant columns: the treeholder mark, its layout (spacing 0, margins 1)
// and the empty inner layout (top margin 5).
QWidget* TreeHolder(QWidget* parent, const char* name, QVBoxLayout** own, QVBoxLayout** inner) {
  // Both out pointers are written without a check, so they must be valid. *own is installed on the
  // holder, and *inner becomes its first item.
  QWidget* holder = NamedWidget(parent, name);
  holder->setProperty("treeholder", QVariant(true));
  *own = new QVBoxLayout(holder);
  (*own)->setSpacing(0);
  (*own)->setContentsMargins(1, 1, 1, 1);
  *inner = new QVBoxLayout();
  (*inner)->setContentsMargins(-1, 5, -1, -1);
  (*own)->addLayout(*inner);
  return holder;
}

// Unlike the caption in BuildCaptionedPanel, the minimum width stays unset here, so the text and
// font limit how narrow the column can become.
QLabel* Caption(QWidget* parent, const char* name, const QString& sheet, const QFont& font, int height) {
  auto* caption = new QLabel(parent);
  caption->setObjectName(QString::fromLatin1(name));
  SetFixedHeight(caption, height);
  caption->setFont(font);
  caption->setStyleSheet(sheet);
  return caption;
}

// A new QSizePolicy starts with the height-for-width flag off, so the flag is carried over from
// the widget's current policy. The widget itself is only read; the caller has to apply the result.
QSizePolicy Policy(QSizePolicy::Policy h, QSizePolicy::Policy v, const QWidget* w) {
  QSizePolicy p(h, v);
  p.setHeightForWidth(w->sizePolicy().hasHeightForWidth());
  return p;
}

}  // namespace

// Expects a form that has no layout yet, since Qt refuses to install a second one on the same
// widget.
void Ui_STLLibraryDialog::setupUi(QWidget* form) {
  // A name set by the caller is kept. The translations don't depend on it, as their context is a
  // fixed string.
  if (form->objectName().isEmpty()) form->setObjectName(QStringLiteral("STLLibraryDialog"));
  form->resize(690, 615);
  // Minimum and maximum height are both 615, so only the width can change, from 500 upwards.
  form->setMinimumSize(QSize(500, 615));
  form->setMaximumSize(QSize(16777215, 615));
  // The sheet applies to all descendants, including those created below; sheets set on single
  // widgets add to it or override it.
  form->setStyleSheet(LibraryHostStyleSheet());

  gridLayout_2 = new QGridLayout(form);
  gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
  gridLayout_2->setSpacing(0);
  gridLayout_2->setContentsMargins(0, 0, 0, 0);
  // This grid has no parent until it joins gridLayout_2 at the end, so the widgets put into it are
  // given form as their parent explicitly.
  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setHorizontalSpacing(20);
  gridLayout->setVerticalSpacing(5);
  gridLayout->setContentsMargins(-1, 5, -1, 0);

  label = SeparatorLine(form, "label");
  gridLayout->addWidget(label, 1, 0, 1, 2);

  widget_10 = NamedWidget(form, "widget_10");
  SetFixedHeight(widget_10, 25);
  horizontalLayout_2 = new QHBoxLayout(widget_10);
  horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
  horizontalLayout_2->setContentsMargins(10, 0, 10, 0);
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(5);
  label_2 = new QLabel(widget_10);
  label_2->setObjectName(QStringLiteral("label_2"));
  label_2->setSizePolicy(Policy(QSizePolicy::Expanding, QSizePolicy::Maximum, label_2));
  label_2->setFont(FamilyFont("Segoe UI", 13));
  horizontalLayout->addWidget(label_2);
  horizontalLayout_2->addLayout(horizontalLayout);
  gridLayout->addWidget(widget_10, 0, 0, 1, 2);

  label_3 = SeparatorLine(form, "label_3");
  gridLayout->addWidget(label_3, 4, 0, 1, 2);

  widget_2 = NamedWidget(form, "widget_2");
  SetFixedHeight(widget_2, 40);
  horizontalLayout_6 = new QHBoxLayout(widget_2);
  horizontalLayout_6->setObjectName(QStringLiteral("horizontalLayout_6"));
  horizontalLayout_6->setSpacing(5);
  horizontalLayout_6->setContentsMargins(10, 0, 10, 10);
  horizontalLayout_3 = new QHBoxLayout();
  horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
  horizontalLayout_3->setSpacing(5);
  horizontalLayout_3->setContentsMargins(-1, 0, -1, 0);
  // Uses widget_2 and appends to horizontalLayout_3, so both must exist before the first call. The
  // order of the calls is the order of the buttons in the row.
  const auto button = [this](const char* name, int width) {
    auto* b = new TVLButton(widget_2);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(QSize(width, 32));
    b->setMaximumSize(QSize(width, 32));
    horizontalLayout_3->addWidget(b);
    return b;
  };
  settingsImpantBtn = button("settingsImpantBtn", 32);
  resetButton = button("resetButton", 32);
  resetHealCapButton = button("resetHealCapButton", 32);
  removeScanAbutmentButton = button("removeScanAbutmentButton", 32);
  importButton = button("importButton", 32);
  exportButton = button("exportButton", 32);
  button_edit_db = button("button_edit_db", 32);
  // Seven buttons of 32, this one of 80 and seven gaps of 5 make 339 pixels. With the side margins
  // of 10 that is 359, which fits the form's minimum width of 500.
  clearBtn = button("clearBtn", 80);
  // Takes the spare width, which keeps the buttons together at the start of the row.
  horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
  horizontalLayout_3->addItem(horizontalSpacer);
  horizontalLayout_6->addLayout(horizontalLayout_3);
  gridLayout->addWidget(widget_2, 5, 0, 1, 2);

  widget_9 = NamedWidget(form, "widget_9");
  SetFixedHeight(widget_9, 25);
  horizontalLayout_5 = new QHBoxLayout(widget_9);
  horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
  horizontalLayout_5->setContentsMargins(10, 0, 0, 0);
  horizontalLayout_4 = new QHBoxLayout();
  horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
  searchWidget = NamedWidget(widget_9, "searchWidget");
  searchWidget->setMinimumSize(QSize(100, 0));
  // The id selector limits the border to this widget; a rule without a selector would also reach
  // the label and the line edit inside it.
  searchWidget->setStyleSheet(QStringLiteral("QWidget#searchWidget\n{\n\tborder: 1px solid #646464;\n}"));
  horizontalLayout_9 = new QHBoxLayout(searchWidget);
  horizontalLayout_9->setObjectName(QStringLiteral("horizontalLayout_9"));
  horizontalLayout_9->setSpacing(0);
  horizontalLayout_9->setContentsMargins(0, 0, 0, 0);
  horizontalLayout_8 = new QHBoxLayout();
  horizontalLayout_8->setObjectName(QStringLiteral("horizontalLayout_8"));
  horizontalLayout_8->setSpacing(5);
  horizontalLayout_8->setContentsMargins(5, -1, 1, -1);
  label_4 = new QLabel(searchWidget);
  label_4->setObjectName(QStringLiteral("label_4"));
  label_4->setMaximumSize(QSize(16777215, 18));
  label_4->setFont(FamilyFont("Segoe UI Semibold", 9));
  label_4->setStyleSheet(QStringLiteral("color: #a0a0a0; border: none;"));
  horizontalLayout_8->addWidget(label_4);
  searchLineedit = new QLineEdit(searchWidget);
  searchLineedit->setObjectName(QStringLiteral("searchLineedit"));
  // The field keeps 250 pixels at any form width, and horizontalSpacer_2 takes up the rest.
  SetFixedWidth(searchLineedit, 250);
  searchLineedit->setFont(FamilyFont("Segoe UI Semibold", 9));
  searchLineedit->setStyleSheet(QStringLiteral("  border: none;\n  color: #a0a0a0;"));
  horizontalLayout_8->addWidget(searchLineedit);
  horizontalLayout_9->addLayout(horizontalLayout_8);
  horizontalLayout_4->addWidget(searchWidget);
  horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
  horizontalLayout_4->addItem(horizontalSpacer_2);
  horizontalLayout_5->addLayout(horizontalLayout_4);
  // The one row that occupies column 0 alone; the others span both columns.
  gridLayout->addWidget(widget_9, 2, 0, 1, 1);

  widget_7 = NamedWidget(form, "widget_7");
  horizontalLayout_10 = new QHBoxLayout(widget_7);
  horizontalLayout_10->setObjectName(QStringLiteral("horizontalLayout_10"));
  horizontalLayout_10->setSpacing(0);
  horizontalLayout_10->setContentsMargins(0, 0, 0, 0);
  companyOut = NamedWidget(widget_7, "companyOut");
  companyOut->setSizePolicy(Policy(QSizePolicy::Expanding, QSizePolicy::Preferred, companyOut));
  gridLayout_3 = new QGridLayout(companyOut);
  gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
  gridLayout_3->setHorizontalSpacing(0);
  gridLayout_3->setContentsMargins(0, 0, 0, 0);
  widget = NamedWidget(companyOut, "widget");
  verticalLayout_2 = new QVBoxLayout(widget);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  verticalLayout_2->setSpacing(5);
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(10, -1, 0, 2);
  label_5 = Caption(widget, "label_5", QStringLiteral("color: #ff8c3c; \nborder-bottom: 1px solid #ff8c3c;"),
                    FamilyFont("Segoe UI Semibold"), 15);
  verticalLayout->addWidget(label_5);
  // verticalLayout_5 becomes the panel's own layout and verticalLayout_3 the empty one inside it.
  implantCompPnl = TreeHolder(widget, "implantCompPnl", &verticalLayout_5, &verticalLayout_3);
  implantCompPnl->setSizePolicy(Policy(QSizePolicy::Expanding, QSizePolicy::Preferred, implantCompPnl));
  verticalLayout->addWidget(implantCompPnl);
  verticalLayout_2->addLayout(verticalLayout);
  gridLayout_3->addWidget(widget, 0, 0, 1, 1);
  horizontalLayout_10->addWidget(companyOut);

  widget_3 = NamedWidget(widget_7, "widget_3");
  widget_3->setSizePolicy(Policy(QSizePolicy::Expanding, QSizePolicy::Preferred, widget_3));
  horizontalLayout_7 = new QHBoxLayout(widget_3);
  horizontalLayout_7->setObjectName(QStringLiteral("horizontalLayout_7"));
  horizontalLayout_7->setSpacing(5);
  horizontalLayout_7->setContentsMargins(5, 0, 5, 0);
  widget_6 = NamedWidget(widget_3, "widget_6");
  widget_6->setSizePolicy(Policy(QSizePolicy::Expanding, QSizePolicy::Preferred, widget_6));
  verticalLayout_21 = new QVBoxLayout(widget_6);
  verticalLayout_21->setObjectName(QStringLiteral("verticalLayout_21"));
  verticalLayout_21->setSpacing(0);
  verticalLayout_21->setContentsMargins(0, 0, 0, 0);
  verticalLayout_20 = new QVBoxLayout();
  verticalLayout_20->setObjectName(QStringLiteral("verticalLayout_20"));
  verticalLayout_20->setSpacing(0);
  verticalLayout_20->setContentsMargins(-1, 0, -1, 2);
  const QString captionSheet = QStringLiteral("color: #ff8c3c; border-bottom: 1px solid #ff8c3c;");
  label_10 = Caption(widget_6, "label_10", captionSheet, FamilyFont("Segoe UI Semibold"), 15);
  // The policy changes only how the width is shared out. The height stays 15, because the explicit
  // minimum and maximum outrank the policy.
  label_10->setSizePolicy(Policy(QSizePolicy::Expanding, QSizePolicy::Preferred, label_10));
  verticalLayout_20->addWidget(label_10);
  implantTypePnl = TreeHolder(widget_6, "implantTypePnl", &verticalLayout_23, &verticalLayout_22);
  implantTypePnl->setSizePolicy(Policy(QSizePolicy::Expanding, QSizePolicy::Preferred, implantTypePnl));
  // The only inner layout of the four holders with its spacing set to 0; the others keep the
  // style's default.
  verticalLayout_22->setSpacing(0);
  verticalLayout_20->addWidget(implantTypePnl);
  verticalLayout_21->addLayout(verticalLayout_20);
  horizontalLayout_7->addWidget(widget_6);

  verticalLayout_17 = new QVBoxLayout();
  verticalLayout_17->setObjectName(QStringLiteral("verticalLayout_17"));
  verticalLayout_17->setSpacing(0);
  // The same bottom margin of 2 as in the other two columns, so that all three end at the same
  // height.
  verticalLayout_17->setContentsMargins(-1, -1, -1, 2);
  widget_4 = NamedWidget(widget_3, "widget_4");
  widget_4->setSizePolicy(Policy(QSizePolicy::Expanding, QSizePolicy::Preferred, widget_4));
  verticalLayout_19 = new QVBoxLayout(widget_4);
  verticalLayout_19->setObjectName(QStringLiteral("verticalLayout_19"));
  verticalLayout_19->setSpacing(0);
  verticalLayout_19->setContentsMargins(0, 0, 0, 0);
  label_6 = Caption(widget_4, "label_6", captionSheet, FamilyFont("Segoe UI Semibold"), 15);
  verticalLayout_19->addWidget(label_6);
  verticalLayout_18 = new QVBoxLayout();
  verticalLayout_18->setObjectName(QStringLiteral("verticalLayout_18"));
  verticalLayout_18->setSpacing(5);
  implantPhiPnl = TreeHolder(widget_4, "implantPhiPnl", &verticalLayout_12, &verticalLayout_9);
  SetFixedHeight(implantPhiPnl, 216);
  verticalLayout_18->addWidget(implantPhiPnl);
  verticalLayout_19->addLayout(verticalLayout_18);
  // Takes the height the fixed parts leave. The other rows (25, 1, 25, 1, 40), five gaps of 5 and
  // the top margin of 5 leave 493 of the 615 pixels. Less the bottom margin of 2 and the fixed 15,
  // 216, 20 and 216, about 24 remain here.
  verticalSpacer = new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Expanding);
  verticalLayout_19->addItem(verticalSpacer);
  label_9 = Caption(widget_4, "label_9", captionSheet, FamilyFont("Segoe UI Semibold", 8), 20);
  verticalLayout_19->addWidget(label_9);
  implantLenPnl = TreeHolder(widget_4, "implantLenPnl", &verticalLayout_14, &verticalLayout_11);
  SetFixedHeight(implantLenPnl, 216);
  verticalLayout_19->addWidget(implantLenPnl);
  // The indexes count layout items, spacer included: 0 label_6, 1 verticalLayout_18, 2 the spacer,
  // 3 label_9, 4 implantLenPnl. An item inserted further up would shift them. The three weighted
  // items have fixed heights, so the spare height still goes to the spacer.
  verticalLayout_19->setStretch(1, 1);
  verticalLayout_19->setStretch(3, 30);
  verticalLayout_19->setStretch(4, 1);
  verticalLayout_17->addWidget(widget_4);
  horizontalLayout_7->addLayout(verticalLayout_17);
  horizontalLayout_10->addWidget(widget_3);
  // Splits the width 1 to 2: at 690 pixels about 230 for companyOut and 460 for widget_3, as long
  // as no minimum width prevents it.
  horizontalLayout_10->setStretch(0, 33);
  horizontalLayout_10->setStretch(1, 66);
  gridLayout->addWidget(widget_7, 3, 0, 1, 2);

  gridLayout_2->addLayout(gridLayout, 0, 0, 1, 1);
  retranslateUi(form);
  // Connects slots of the form named on_<object>_<signal> to children with that object name. It
  // therefore has to follow the naming above, and renaming an object breaks such a connection
  // without a compile error.
  QMetaObject::connectSlotsByName(form);
}

// Changes texts only, so it can run again after a language change.
void Ui_STLLibraryDialog::retranslateUi(QWidget* form) {
  // The context string must match the one in the translation files; where no translation is found,
  // the source text is shown.
  const auto tr = [](const char* text) { return QCoreApplication::translate("STLLibraryDialog", text, nullptr); };
  form->setWindowTitle(tr("Form"));
  label->setText(QString());
  label_2->setText(tr("IMPLANT TYPE"));
  label_3->setText(QString());
  settingsImpantBtn->setText(tr("..."));
  resetButton->setText(tr("Reset selection"));
  resetHealCapButton->setText(tr("Reset healing cap"));
  removeScanAbutmentButton->setText(tr("Remove scan abutment"));
  importButton->setText(tr("Import DB"));
  exportButton->setText(tr("Export DB"));
  button_edit_db->setText(tr("Edit DB"));
  // Same context and source text as settingsImpantBtn, so both buttons share one translation.
  clearBtn->setText(tr("..."));
  label_4->setText(tr("Search:"));
  // A repeated call also empties the search field.
  searchLineedit->setText(QString());
  label_5->setText(tr("Implant Company"));
  label_10->setText(tr("Implant type"));
  // translate() decodes the source text as UTF-8, so the compiler has to store this character in
  // that encoding.
  label_6->setText(tr("Implant \u00d8"));
  label_9->setText(tr("Implant length"));
}
