/*
 * Creates the widgets of the info dialog, arranges them in one two-column grid and fills in the
 * texts. setupUi runs once per dialog and ends by calling retranslateUi, which only overwrites
 * texts and can therefore run again after a language change. The pointers set by setupUi are the
 * state both share, so it has to come first. Pictures, the lower version text and the reactions to
 * clicks are not set here and are left to the user of the form.
 */
#include "Ui_aboutVLDialog.h"

#include "TClickLabel.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVariant>

namespace vl::about {
// These contact values bypass Tr, so they read the same in every language.
const char* const kSupportMail = "support@varnolith.example";
const char* const kSupportCallAccount = "varnolith.support";
const char* const kSupportTelephone = "+49 30 555 0170";
}  // namespace vl::about

namespace {

// The context string is part of the lookup key: translations filed under another context are not
// found, and the source text is shown instead.
QString Tr(const char* text) { return QCoreApplication::translate("aboutVLDialog", text); }

QFont Font(const char* family, int points) {
  QFont font(family);
  // setPointSize needs a positive size, so 0 means keeping the default size and changing only the
  // family.
  if (points > 0) font.setPointSize(points);
  return font;
}

QLabel* NewLabel(QDialog* dialog, const char* name) {
  // The dialog is the parent and deletes the label; the layouts only position it.
  auto* label = new QLabel(dialog);
  label->setObjectName(name);
  return label;
}

}  // namespace

void Ui_aboutVLDialog::setupUi(QDialog* aboutVLDialog) {
  // A name the caller has already given is kept.
  if (aboutVLDialog->objectName().isEmpty()) aboutVLDialog->setObjectName("aboutVLDialog");
  // The order matters: clearing "modal" also resets the window modality to non-modal, so the next
  // line has to follow it to leave the dialog window-modal.
  aboutVLDialog->setProperty("modal", false);
  aboutVLDialog->setWindowModality(Qt::WindowModal);
  aboutVLDialog->resize(870, 504);
  // Applies to all child widgets; labels with a colour of their own override only the text colour
  // and keep the black background.
  aboutVLDialog->setStyleSheet("QWidget { background-color: black; color: #868686; }");

  gridLayout = new QGridLayout(aboutVLDialog);
  gridLayout->setObjectName("gridLayout");
  // -1 keeps the style's default margin on the left and right; only top and bottom are fixed.
  gridLayout->setContentsMargins(-1, 0, -1, 40);
  // The dialog is placed at a fixed 800 x 400 over the browser: the layout fits into that size
  // rather than growing the dialog.
  gridLayout->setSizeConstraint(QLayout::SetNoConstraint);

  // Row 0: the close button, then the logo and the version line.
  gridLayout_2 = new QGridLayout();
  gridLayout_2->setObjectName("gridLayout_2");
  // Takes all spare width in column 0 and so pushes the close button to the right edge.
  horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
  gridLayout_2->addItem(horizontalSpacer, 0, 0);
  closeBtn = new QPushButton(aboutVLDialog);
  closeBtn->setObjectName("closeBtn");
  closeBtn->setFixedSize(32, 32);
  closeBtn->setFont(Font("Segoe UI Semibold", 12));
  gridLayout_2->addWidget(closeBtn, 0, 1);
  auto* titleRow = new QHBoxLayout();
  titleLabel = NewLabel(aboutVLDialog, "titleLabel");
  titleLabel->setStyleSheet("color: white;");
  titleRow->addWidget(titleLabel);
  versionUpper = NewLabel(aboutVLDialog, "versionUpper");
  versionUpper->setStyleSheet("color: white;");
  // Stretch 1 gives the rest of the row to the version text, so it starts right beside the title
  // instead of sharing the width with it. The rows further down use the same pattern.
  titleRow->addWidget(versionUpper, 1);
  gridLayout_2->addLayout(titleRow, 1, 0, 1, 2);
  gridLayout->addLayout(gridLayout_2, 0, 0, 1, 2);

  label_2 = NewLabel(aboutVLDialog, "label_2");
  label_2->setFixedHeight(40);
  gridLayout->addWidget(label_2, 1, 0);
  label_7 = NewLabel(aboutVLDialog, "label_7");
  label_7->setFont(Font("Segoe UI Semibold", 10));
  label_7->setWordWrap(true);
  gridLayout->addWidget(label_7, 2, 0);

  // Rows 2-8 of column 1: the regulatory symbols and the manufacturer and distributor blocks.
  gridLayout_4 = new QGridLayout();
  gridLayout_4->setObjectName("gridLayout_4");
  ceIcon = NewLabel(aboutVLDialog, "ceIcon");
  gridLayout_4->addWidget(ceIcon, 0, 0);
  ceNumber = NewLabel(aboutVLDialog, "ceNumber");
  ceNumber->setFont(Font("Segoe UI Semilight", 18));
  ceNumber->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  gridLayout_4->addWidget(ceNumber, 0, 1);
  bookIcon = NewLabel(aboutVLDialog, "bookIcon");
  gridLayout_4->addWidget(bookIcon, 0, 2);
  // Column 3 absorbs the spare width, which keeps columns 0 to 2 at the left and 4 to 5 at the
  // right.
  gridLayout_4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
  refIcon = NewLabel(aboutVLDialog, "refIcon");
  gridLayout_4->addWidget(refIcon, 0, 4);
  // A fixed gap of 20 pixels in row 1 separates the symbols from the address blocks in row 2.
  gridLayout_4->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 3);
  factoryIcon = NewLabel(aboutVLDialog, "factoryIcon");
  factoryIcon->setAlignment(Qt::AlignTop);
  gridLayout_4->addWidget(factoryIcon, 2, 0);
  label_22 = NewLabel(aboutVLDialog, "label_22");
  label_22->setTextFormat(Qt::RichText);
  label_22->setWordWrap(true);
  // Spans columns 1 and 2, so the address can use the width below both the number and the book
  // symbol.
  gridLayout_4->addWidget(label_22, 2, 1, 1, 2);
  gridLayout_4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 3);
  atomIcon = NewLabel(aboutVLDialog, "atomIcon");
  atomIcon->setAlignment(Qt::AlignTop);
  gridLayout_4->addWidget(atomIcon, 2, 4);
  label_20 = NewLabel(aboutVLDialog, "label_20");
  // Size 0 leaves the point size alone; the markup set in retranslateUi carries its own sizes.
  label_20->setFont(Font("Segoe UI Semibold", 0));
  label_20->setTextFormat(Qt::RichText);
  label_20->setWordWrap(true);
  gridLayout_4->addWidget(label_20, 2, 5);
  // Starts at row 2 and spans 7 rows, so it ends at row 8, just above the support heading in row
  // 9. A new row on the left within that range needs no change here, but moving the heading does.
  gridLayout->addLayout(gridLayout_4, 2, 1, 7, 1);

  label_4 = NewLabel(aboutVLDialog, "label_4");
  versionLower = NewLabel(aboutVLDialog, "versionLower");
  versionLower->setFont(Font("Segoe UI Semibold", 10));
  auto* engineRow = new QHBoxLayout();
  engineRow->addWidget(label_4);
  engineRow->addWidget(versionLower, 1);
  gridLayout->addLayout(engineRow, 5, 0);

  // Row 9: the support heading over a white line; rows 10-12: telephone, mail and call.
  auto* supportHeading = new QVBoxLayout();
  engineBuildLbl = NewLabel(aboutVLDialog, "engineBuildLbl");
  engineBuildLbl->setFont(Font("Segoe UI Semibold", 10));
  engineBuildLbl->setStyleSheet("color: white;");
  supportHeading->addWidget(engineBuildLbl);
  label_10 = NewLabel(aboutVLDialog, "label_10");
  label_10->setStyleSheet("border-bottom: 1px solid white;");
  // One pixel is just enough for the bottom border, so the empty label appears as a thin line.
  label_10->setFixedHeight(1);
  supportHeading->addWidget(label_10);
  gridLayout->addLayout(supportHeading, 9, 0, 1, 2);

  auto* telephoneRow = new QHBoxLayout();
  label_12 = NewLabel(aboutVLDialog, "label_12");
  label_11 = NewLabel(aboutVLDialog, "label_11");
  label_11->setStyleSheet("color: #ff8c3c;");
  telephoneRow->addWidget(label_12);
  telephoneRow->addWidget(label_11, 1);
  gridLayout->addLayout(telephoneRow, 10, 0);

  auto* mailRow = new QHBoxLayout();
  label_14 = NewLabel(aboutVLDialog, "label_14");
  // A TClickLabel rather than a plain label, so NewLabel cannot create it and the object name is
  // set by hand. With stretch 1 the widget covers the rest of the row, not just its text.
  mailLabel = new TClickLabel(aboutVLDialog);
  mailLabel->setObjectName("mailLabel");
  mailLabel->setStyleSheet("color: #ff8c3c;");
  mailRow->addWidget(label_14);
  mailRow->addWidget(mailLabel, 1);
  gridLayout->addLayout(mailRow, 11, 0);

  auto* callRow = new QHBoxLayout();
  label_17 = NewLabel(aboutVLDialog, "label_17");
  label_16 = NewLabel(aboutVLDialog, "label_16");
  skypeIcon = new TClickLabel(aboutVLDialog);
  skypeIcon->setObjectName("skypeIcon");
  callRow->addWidget(label_17);
  callRow->addWidget(label_16);
  callRow->addWidget(skypeIcon, 1);
  gridLayout->addLayout(callRow, 12, 0);

  // Has to stay last, because it dereferences labels from every section above.
  retranslateUi(aboutVLDialog);
}

void Ui_aboutVLDialog::retranslateUi(QDialog* aboutVLDialog) {
  aboutVLDialog->setWindowTitle(Tr("Info"));
  closeBtn->setText(Tr("X"));
  versionUpper->setText(Tr("Version 5.0"));
  label_7->setText(Tr("Designed and engineered by the Varnolith team"));
  // Set without Tr, as it must not vary with the language.
  ceNumber->setText("0297");
  // The adjacent literals join into one string, and that whole string, markup included, is the
  // translation key. Changing a tag or a font size here makes existing translations miss until
  // they are updated too.
  label_22->setText(Tr("<p style=\"font-size:8pt\">Manufactured by</p>"
                       "<p style=\"font-size:11pt\">Varnolith Dental Software GmbH<br>Lindenallee 12<br>"
                       "10115 Berlin, Germany</p>"));
  label_20->setText(Tr("<p style=\"font-size:8pt\">Distributed by</p>"
                       "<p style=\"font-size:11pt\">Varnolith Distribution GmbH<br>Lindenallee 12<br>"
                       "10115 Berlin, Germany</p>"));
  label_4->setText(Tr("Database engine buid:"));
  engineBuildLbl->setText(Tr("Support contact - Also available on Saturday!"));
  label_12->setText(Tr("Tel.:"));
  // fromLatin1 maps each byte to one character, so the constants must stay within Latin-1.
  label_11->setText(QString::fromLatin1(vl::about::kSupportTelephone));
  label_14->setText(Tr("Mail:"));
  mailLabel->setText(QString::fromLatin1(vl::about::kSupportMail));
  label_17->setText(Tr("Skype:"));
  label_16->setText(QString::fromLatin1(vl::about::kSupportCallAccount));
}
