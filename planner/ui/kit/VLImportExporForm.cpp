/*
 * Builds the chooser as two nested grids: a margin-free outer one on the form and an inner one
 * whose seven rows alternate between fixed gaps and content. TileButton and Gap create the
 * repeated pieces, and setupUi places them, fixes the tab order and calls retranslateUi for the
 * placeholder texts. ButtonAt then lets a caller reach the tiles by number to give them their real
 * captions. No signal is connected here.
 */
#include "VLImportExporForm.h"

#include "TVLButton.h"

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QWidget>

namespace {

// White text everywhere and a see-through form.  The frame rules of the tool buttons stay inside
// the comment: the tiles paint their own frames.  The title label is made see-through here too,
// so a window that paints every child white does not show through the title row.
const char* const kFormStyle =
    "* { color: white; }\n"
    "#VLImportExporForm { background-color: transparent; color: white; }\n"
    "QLabel#titleLabel { background-color: transparent; }\n"
    "/*\n"
    "QToolButton { border: 1px solid #464646; }\n"
    "QToolButton:hover { border: 1px solid #87888a; }\n"
    "QToolButton:pressed { border: 1px solid #ff8c3c; }\n"
    "*/";

// The form owns the button from the start, but the caller still has to place it in a layout and
// give it a text.
TVLButton* TileButton(QWidget* form, const char* name) {
  auto* button = new TVLButton(form);
  button->setObjectName(QLatin1String(name));
  button->setFixedSize(300, 64);
  QFont font(QStringLiteral("Segoe UI Semibold"));
  font.setPointSize(10);
  button->setFont(font);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return button;
}

// The spacer has no owner until addItem hands it to a layout, which then deletes it.
QSpacerItem* Gap(int height) { return new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Fixed); }

}  // namespace

void VLImportExporForm::setupUi(QWidget* form) {
  // A name set beforehand is kept, but the #VLImportExporForm rule of kFormStyle then no longer
  // matches the form.
  if (form->objectName().isEmpty()) form->setObjectName(QStringLiteral("VLImportExporForm"));
  form->resize(622, 305);
  // The tile row needs 300 + 20 + 300 = 620 pixels, exactly this minimum width. The rows add up to
  // 45 + 18 + 45 + 64 + 20 + 64 + 45 = 301, below the maximum of 305, so a larger tile or gap
  // means changing these limits too.
  form->setMinimumSize(620, 300);
  form->setMaximumSize(622, 305);
  form->setStyleSheet(QLatin1String(kFormStyle));

  gridLayout_2 = new QGridLayout(form);
  gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
  gridLayout_2->setSpacing(0);
  gridLayout_2->setContentsMargins(0, 0, 0, 0);
  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setSpacing(0);

  verticalSpacer = Gap(45);
  gridLayout->addItem(verticalSpacer, 0, 0, 1, 3);

  horizontalLayout_2 = new QHBoxLayout();
  horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
  // Only the top margin is forced to 0; the other three are written back as Qt reports them.
  const QMargins defaults = horizontalLayout_2->contentsMargins();
  horizontalLayout_2->setContentsMargins(defaults.left(), 0, defaults.right(), defaults.bottom());
  titleLabel = new QLabel(form);
  titleLabel->setObjectName(QStringLiteral("titleLabel"));
  titleLabel->setFixedHeight(18);
  titleLabel->setMaximumWidth(QWIDGETSIZE_MAX);
  QFont titleFont;
  titleFont.setBold(false);
  titleFont.setWeight(QFont::Normal);
  titleLabel->setFont(titleFont);
  // A style sheet font takes precedence over setFont, so the title's size and family are changed
  // here.
  titleLabel->setStyleSheet(QStringLiteral("font: 18px \"Segoe UI\";"));
  titleLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignBottom);
  titleLabel->setWordWrap(true);
  horizontalLayout_2->addWidget(titleLabel);
  closeBtn = new QToolButton(form);
  closeBtn->setObjectName(QStringLiteral("closeBtn"));
  closeBtn->setFixedSize(18, 18);
  closeBtn->setIconSize(QSize(10, 10));
  closeBtn->setStyleSheet(QStringLiteral("background-color: transparent;\nborder: none;\nfont: 18px \"Segoe UI\";"));
  horizontalLayout_2->addWidget(closeBtn);
  gridLayout->addLayout(horizontalLayout_2, 1, 0, 1, 3);

  // One cell is enough to hold the row open, because a grid row is as high as its tallest cell.
  verticalSpacer_2 = Gap(45);
  gridLayout->addItem(verticalSpacer_2, 2, 0);

  upperLeftBtn = TileButton(form, "upperLeftBtn");
  upperLeftBtn->setAutoFillBackground(false);
  gridLayout->addWidget(upperLeftBtn, 3, 0);
  horizontalSpacer = new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
  gridLayout->addItem(horizontalSpacer, 3, 1);
  upperRightBtn = TileButton(form, "upperRightBtn");
  gridLayout->addWidget(upperRightBtn, 3, 2);

  verticalSpacer_3 = Gap(20);
  gridLayout->addItem(verticalSpacer_3, 4, 0);

  lowerRightBtn = TileButton(form, "lowerRightBtn");
  lowerLeftBtn = TileButton(form, "lowerLeftBtn");
  gridLayout->addWidget(lowerLeftBtn, 5, 0);
  gridLayout->addWidget(lowerRightBtn, 5, 2);

  verticalSpacer_4 = Gap(45);
  gridLayout->addItem(verticalSpacer_4, 6, 0);

  gridLayout_2->addLayout(gridLayout, 0, 0);

  // Tab runs down the left column and then down the right one. Without these calls it would follow
  // the order of creation, where the lower right tile precedes the lower left. Each call starts
  // from the button the previous one ended on, so their order matters.
  QWidget::setTabOrder(upperLeftBtn, lowerLeftBtn);
  QWidget::setTabOrder(lowerLeftBtn, upperRightBtn);
  QWidget::setTabOrder(upperRightBtn, lowerRightBtn);

  retranslateUi(form);
}

// A repeated call puts "..." and the default title back, so the caller's own captions must be set
// after it.
void VLImportExporForm::retranslateUi(QWidget* form) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("VLImportExporForm", text); };
  form->setWindowTitle(tr("Form"));
  for (TVLButton* button : {upperLeftBtn, upperRightBtn, lowerRightBtn, lowerLeftBtn}) button->setText(tr("..."));
  titleLabel->setText(tr("What do you want to export"));
  closeBtn->setText(tr("X"));
}

// Positions count row by row, as row * 2 + column: row 1, column 0 gives 2, the lower left tile.
// This differs from the tab order, where that tile comes second. Before setupUi every position
// gives null.
TVLButton* VLImportExporForm::ButtonAt(int position) const {
  switch (position) {
    case 0:
      return upperLeftBtn;
    case 1:
      return upperRightBtn;
    case 2:
      return lowerLeftBtn;
    case 3:
      return lowerRightBtn;
    default:
      return nullptr;
  }
}
