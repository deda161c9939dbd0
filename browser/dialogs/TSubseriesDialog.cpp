/*
 * Builds a table of sub-series beside a preview picture and keeps the chosen row in selectedRow.
 * SetSubseries fills the table and middleFiles in step, so one row number serves both. A change of
 * selection copies the table's current row into selectedRow, and ShowPreview loads the file of
 * that row from imageFolder. The folder must therefore be set before SetSubseries, which already
 * loads a preview.
 */
#include "TSubseriesDialog.h"

#include "RenderDicomPreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

void Ui_Dialog::setupUi(QDialog* Dialog) {
  if (Dialog->objectName().isEmpty()) Dialog->setObjectName(QStringLiteral("Dialog"));
  Dialog->resize(967, 426);
  verticalLayout_2 = new QVBoxLayout(Dialog);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  widget = new QWidget(Dialog);
  widget->setObjectName(QStringLiteral("widget"));
  widget->setStyleSheet(QStringLiteral("background-color: black"));
  verticalLayout_3 = new QVBoxLayout(widget);
  verticalLayout_3->setSpacing(0);
  verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
  verticalLayout_3->setContentsMargins(0, 0, 0, 0);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

  lw = new QTableWidget(widget);
  lw->setObjectName(QStringLiteral("lw"));
  lw->setColumnCount(3);
  // The header items must exist before retranslateUi runs, because horizontalHeaderItem returns
  // null for a column that has none.
  lw->setHorizontalHeaderItem(0, new QTableWidgetItem());
  lw->setHorizontalHeaderItem(1, new QTableWidgetItem());
  lw->setHorizontalHeaderItem(2, new QTableWidgetItem());
  lw->setAlternatingRowColors(false);
  lw->setSelectionBehavior(QAbstractItemView::SelectRows);
  lw->horizontalHeader()->setStretchLastSection(true);
  horizontalLayout->addWidget(lw);

  img = new QLabel(widget);
  img->setObjectName(QStringLiteral("img"));
  img->setMinimumSize(QSize(300, 300));
  img->setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum));
  // The picture is stretched to the label's size, and its aspect ratio is not kept.
  img->setScaledContents(true);
  img->setAlignment(Qt::AlignCenter);
  horizontalLayout->addWidget(img);
  // Width is shared 80 to 20, but the label's minimum comes first: a fifth of the initial 967
  // pixels would be about 193, so the label gets its 300.
  horizontalLayout->setStretch(0, 80);
  horizontalLayout->setStretch(1, 20);

  verticalLayout->addLayout(horizontalLayout);
  verticalLayout_3->addLayout(verticalLayout);
  verticalLayout_2->addWidget(widget);

  hboxLayout = new QHBoxLayout();
  hboxLayout->setSpacing(6);
  hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
  hboxLayout->setContentsMargins(0, 0, 0, 0);
  // The expanding spacer takes the spare width and keeps both buttons at the right edge.
  spacerItem = new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum);
  hboxLayout->addItem(spacerItem);
  b1 = new QPushButton(Dialog);
  b1->setObjectName(QStringLiteral("b1"));
  hboxLayout->addWidget(b1);
  b2 = new QPushButton(Dialog);
  b2->setObjectName(QStringLiteral("b2"));
  hboxLayout->addWidget(b2);
  verticalLayout_2->addLayout(hboxLayout);

  retranslateUi(Dialog);
  QObject::connect(b1, &QPushButton::clicked, Dialog, &QDialog::accept);
  QObject::connect(b2, &QPushButton::clicked, Dialog, &QDialog::reject);
}

void Ui_Dialog::retranslateUi(QDialog* Dialog) {
  Dialog->setWindowTitle(QCoreApplication::translate("Dialog", "Subseries selection"));
  lw->horizontalHeaderItem(0)->setText(QCoreApplication::translate("Dialog", "Slices"));
  lw->horizontalHeaderItem(1)->setText(QCoreApplication::translate("Dialog", "Thickness"));
  lw->horizontalHeaderItem(2)->setText(QCoreApplication::translate("Dialog", "Comment"));
  img->setText(QString());
  b1->setText(QCoreApplication::translate("Dialog", "OK"));
  b2->setText(QCoreApplication::translate("Dialog", "Cancel"));
}

// The sheet is set on the table itself, so its rules win over the black background that the
// enclosing panel hands down.
QString TSubseriesDialog::TableStyleSheet() {
  const QString black = QStringLiteral("#000000");
  const QString white = QStringLiteral("#FFFFFF");
  const QString rows = QStringLiteral("rgba(90, 90, 90, 90%)");
  const QString selection = QStringLiteral("rgba(150, 150, 150, 100%)");
  const QString border = QStringLiteral("#797979");
  return "QTableWidget { background-color: " + rows + "; selection-background-color: " + selection +
         "; selection-color: " + white + "; color: " + white + ";border: 1px outset " + border +
         ";}QHeaderView::section { color: " + white + "; background-color: " + black +
         "; }QHeaderView { color: " + white + "; background-color: " + black + "; }";
}

TSubseriesDialog::TSubseriesDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  ui.setupUi(this);
  ui.lw->setStyleSheet(TableStyleSheet());
  // The header was polished under the panel's black sheet when the form was built and keeps
  // that sheet's rules (black on black, no titles) until it is polished again.
  QHeaderView* header = ui.lw->horizontalHeader();
  header->style()->unpolish(header);
  header->style()->polish(header);
  ui.lw->verticalHeader()->hide();
  selectedRow = 0;
  connect(ui.b1, &QPushButton::clicked, this, &TSubseriesDialog::okClicked);
  connect(ui.b2, &QPushButton::clicked, this, &TSubseriesDialog::cancelClicked);
  connect(ui.lw, &QTableWidget::itemSelectionChanged, this, &TSubseriesDialog::selectionChanged);
  connect(ui.lw, &QTableWidget::itemDoubleClicked, this, &TSubseriesDialog::itemDoubleClickedSlot);
}

// The list must hold count non-null pointers, which are read only during the call. A count of 0
// empties the table and loads no preview.
void TSubseriesDialog::SetSubseries(const SubseriesInfo* const* list, int count) {
  // A second fill replaces the first: the rows and their preview files stay parallel.
  middleFiles.clear();
  ui.lw->setRowCount(count);
  for (int i = 0; i < count; ++i) {
    const SubseriesInfo& info = *list[i];
    middleFiles << info.middleFile;
    const QString texts[3] = {QString::number(info.SliceCount()), info.thicknessText, info.commentText};
    for (int column = 0; column < 3; ++column) {
      auto* cell = new QTableWidgetItem(texts[column]);
      // Cells are read-only; otherwise the double click that accepts the dialog could also open a
      // cell editor.
      cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
      // The table takes ownership of the cell and deletes the one it replaces, so filling again
      // does not leak.
      ui.lw->setItem(i, column, cell);
    }
  }
  // On a new dialog selectedRow is 0, so the first sub-series is previewed before any row has been
  // selected.
  ShowPreview();
}

// The pointers refer to elements of the caller's vector, which is enough because the other
// overload copies the texts and file names out before it returns.
void TSubseriesDialog::SetSubseries(const std::vector<SubseriesInfo>& list) {
  std::vector<const SubseriesInfo*> pointers;
  pointers.reserve(list.size());
  for (const SubseriesInfo& info : list) pointers.push_back(&info);
  SetSubseries(pointers.data(), static_cast<int>(pointers.size()));
}

void TSubseriesDialog::SelectFirst() {
  // If this changes the selection, selectionChanged updates selectedRow and loads the preview. If
  // row 0 was already selected no signal comes, and the explicit ShowPreview call still refreshes
  // the picture.
  ui.lw->selectRow(0);
  ShowPreview();
}

void TSubseriesDialog::okClicked() { accept(); }

void TSubseriesDialog::cancelClicked() { reject(); }

void TSubseriesDialog::selectionChanged() {
  // The current row is -1 when the table has no current cell; ShowPreview then does nothing.
  selectedRow = ui.lw->currentRow();
  ShowPreview();
}

void TSubseriesDialog::itemDoubleClickedSlot(QTableWidgetItem* /*item*/) {
  // The row is read again before accepting, so the caller finds the double-clicked row in
  // selectedRow.
  selectedRow = ui.lw->currentRow();
  accept();
}

void TSubseriesDialog::ShowPreview() {
  // Covers both a row of -1 and an empty list, where the initial 0 is already past the end.
  if (selectedRow < 0 || selectedRow >= middleFiles.size()) return;
  QImage picture;
  QString error;
  // A middle image that does not open leaves the previous picture; the choice stays possible.
  if (LoadDicomPreview(QDir(imageFolder).filePath(middleFiles.at(selectedRow)), 0, picture, error)) {
    ui.img->setPixmap(QPixmap::fromImage(picture));
  }
}
