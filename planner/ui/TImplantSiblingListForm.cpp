/*
 * Builds the widgets of a size chooser on a form widget supplied by the caller and keeps plain
 * pointers to the ones other code works with. setupUi creates and lays out everything through
 * small local helpers and ends with retranslateUi, which fills in the texts and can run again
 * after a language change. No signal is connected here, so the arrows, trees and buttons do
 * nothing by themselves.
 */
#include "TImplantSiblingListForm.h"

#include "ResourcePaths.h"
#include "TClickLabel.h"
#include "TTreeWidget.h"
#include "TVLButton.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The label has no text: its one-pixel top border is the line itself. The colour goes into the
// style sheet as given, so "white" yields "border-top: 1px solid white;".
QLabel* Line(QWidget* parent, const char* colour) {
  auto* line = new QLabel(parent);
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("border-top: 1px solid %1;").arg(QLatin1String(colour)));
  return line;
}

TClickLabel* Arrow(QWidget* parent, const char* name, const char* file) {
  auto* arrow = new TClickLabel(parent);
  arrow->setObjectName(QLatin1String(name));
  arrow->setFixedSize(10, 10);
  arrow->setScaledContents(true);
  arrow->setPixmap(QPixmap(ResourceVLFolder() + QLatin1String(file)));
  return arrow;
}

// With the header hidden there is no column title to click for sorting. Sorting is on, so a row's
// place follows the sort order and not the order in which rows were added.
TTreeWidget* Tree(QWidget* parent, const char* name) {
  auto* tree = new TTreeWidget(parent);
  tree->setObjectName(QLatin1String(name));
  tree->setHeaderHidden(true);
  tree->setDropIndicatorShown(false);
  tree->setSortingEnabled(true);
  return tree;
}

}  // namespace

void TImplantSiblingListForm::setupUi(QWidget* form) {
  if (form->objectName().isEmpty()) form->setObjectName("implantSiblingListFrm");
  form->resize(400, 366);
  form->setStyleSheet("QWidget { color: white; background-color: rgba(0, 0, 0, 92%); }");
  auto* column = new QVBoxLayout(form);
  titleLabel = new QLabel(form);
  QFont title("Segoe UI Semibold", 11);
  title.setBold(true);
  titleLabel->setFont(title);
  column->addWidget(titleLabel);
  column->addWidget(Line(form, "white"));
  captionLabel = new QLabel(form);
  captionLabel->setStyleSheet("color: #ff8c3c;");
  column->addWidget(captionLabel);
  column->addWidget(Line(form, "#ff8c3c"));

  auto* grid = new QGridLayout();
  // The pointer parameters are references to the form's fields, so one call fills three of them.
  // The heading goes in grid row 0 of its column, which leaves row 1 for the tree.
  const auto head = [form, grid](int col, QLabel*& caption, TClickLabel*& up, TClickLabel*& down, const char* upName,
                                 const char* downName) {
    auto* row = new QHBoxLayout();
    auto* arrows = new QVBoxLayout();
    arrows->setSpacing(0);
    up = Arrow(form, upName, "treeview-arrow.png");
    down = Arrow(form, downName, "treeview-arrow-down.png");
    arrows->addWidget(up);
    arrows->addWidget(down);
    row->addLayout(arrows);
    caption = new QLabel(form);
    row->addWidget(caption, 1);
    grid->addLayout(row, 0, col);
  };
  head(0, diameterLabel, diameterUp, diameterDown, "diameterUp", "diameterDown");
  head(1, lengthLabel, lenUp, lenDown, "lenUp", "lenDown");
  diameterTree = Tree(form, "diameterTree");
  lengthTree = Tree(form, "lengthTree");
  grid->addWidget(diameterTree, 1, 0);
  grid->addWidget(lengthTree, 1, 1);
  column->addLayout(grid, 1);
  column->addWidget(Line(form, "white"));

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  cancelBtn = new TVLButton(form);
  cancelBtn->setObjectName("cancelBtn");
  applyBtn = new TVLButton(form);
  applyBtn->setObjectName("applyBtn");
  for (TVLButton* b : {cancelBtn, applyBtn}) {
    b->setFixedSize(90, 27);
    buttons->addWidget(b);
  }
  column->addLayout(buttons);
  // Must come last: it dereferences labels and buttons that are null until created above.
  retranslateUi(form);
}

void TImplantSiblingListForm::retranslateUi(QWidget* form) {
  // The class is no QObject, so the context is named by hand; it stays the same even when the form
  // bears another object name.
  const auto tr = [](const char* text) { return QCoreApplication::translate("implantSiblingListFrm", text); };
  form->setWindowTitle(tr("implantSiblingList"));
  titleLabel->setText(tr("EDIT IMPLANT"));
  captionLabel->setText(tr("Change measurement"));
  diameterLabel->setText(tr("Diameter"));
  lengthLabel->setText(tr("Length"));
  cancelBtn->setText(tr("Cancel"));
  applyBtn->setText(tr("Apply"));
}
