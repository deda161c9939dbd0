/*
 * Lets the user write an annotation text or take one from a stored list of templates, and hands
 * the result over by signal. The constructor builds the form, wires the buttons and then fills the
 * tree from the template file. Adding or deleting templates changes the tree first and then writes
 * the whole list back, so the tree is the working copy and the file follows it.
 */
#include "TAnnotationsDlg.h"

#include "ConfirmDialog.h"
#include "DataFolder.h"
#include "MessageBoxes.h"
#include "TTreeWidget.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

TAnnotationsDlg::TAnnotationsDlg(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  setObjectName(QStringLiteral("Annotations"));
  resize(483, 339);
  setWindowTitle(tr("Insert Annotation"));
  auto* grid = new QGridLayout(this);
  mainTextEdit = new QPlainTextEdit(this);
  mainTextEdit->setObjectName(QStringLiteral("mainTextEdit"));
  grid->addWidget(mainTextEdit, 1, 0, 1, 2);
  okButton = new QPushButton(tr("OK"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  auto* okColumn = new QVBoxLayout();
  okColumn->addWidget(okButton);
  okColumn->addStretch(1);
  grid->addLayout(okColumn, 1, 2);
  tree = new TTreeWidget(this);
  tree->setObjectName(QStringLiteral("tree"));
  tree->setColumnCount(1);
  tree->setHeaderLabels({tr("Text templates")});
  tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->addWidget(tree, 4, 0, 1, 2);
  saveButton = new QPushButton(tr("Save Current Text to Templates"), this);
  saveButton->setObjectName(QStringLiteral("saveButton"));
  grid->addWidget(saveButton, 5, 0);
  deleteButton = new QPushButton(tr("Delete Selected Templates"), this);
  deleteButton->setObjectName(QStringLiteral("deleteButton"));
  grid->addWidget(deleteButton, 5, 1);
  grid->setColumnStretch(0, 50);
  grid->setColumnStretch(1, 50);
  grid->setColumnStretch(2, 1);

  // QDialog has a signal finished(int) of the same name; the slot declared in this class hides it,
  // so this expression means the slot. Renaming the slot would silently leave the name to the
  // signal.
  connect(okButton, &QPushButton::clicked, this, &TAnnotationsDlg::finished);
  connect(saveButton, &QPushButton::clicked, this, &TAnnotationsDlg::addToTree);
  connect(deleteButton, &QPushButton::clicked, this, &TAnnotationsDlg::removeFromTree);
  connect(tree, &QTreeWidget::itemClicked, this, &TAnnotationsDlg::updateCurrent);

  const QString file = TemplateFile();
  QString error;
  if (QFileInfo::exists(file) && !tree->LoadRows(file, &error)) {
    ShowErrorMessage(tr("The annotation templates could not be read from %1: %2")
                         .arg(QDir::toNativeSeparators(file), error));
  }
}

TAnnotationsDlg::~TAnnotationsDlg() = default;

QString TAnnotationsDlg::TemplateFile() { return QDir(AppDataFolder()).filePath(QStringLiteral("annotations.dat")); }

bool TAnnotationsDlg::SaveTemplates() {
  QString error;
  const QString file = TemplateFile();
  if (tree->SaveRows(file, &error)) return true;
  ShowErrorMessage(tr("The annotation templates could not be saved to %1: %2")
                       .arg(QDir::toNativeSeparators(file), error));
  return false;
}

void TAnnotationsDlg::addToTree() {
  const QString text = mainTextEdit->toPlainText();
  // The file keeps one template a line: a text over several lines would come back as several
  // templates.
  if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
    ShowErrorMessage(tr("A text template must fit on one line; this text holds line breaks."));
    return;
  }
  // The tree takes ownership of the new row, which is why nothing here deletes it.
  tree->addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
  // A file that cannot be written keeps the new row in this dialog only.
  SaveTemplates();
}

void TAnnotationsDlg::removeFromTree() {
  QList<QTreeWidgetItem*> selected = tree->selectedItems();
  if (selected.isEmpty()) return;
  if (ShowConfirmDialog(this, tr("Delete"), tr("Do you want to delete selected template?"),
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return;
  }
  // From the last row to the first, then one write for all of them.
  std::sort(selected.begin(), selected.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    // Descending order: selected rows 1, 4 and 2 are deleted as 4, 2, 1. The sort is complete
    // before the first delete, so the indexes it compares do not shift under it.
    return tree->indexOfTopLevelItem(a) > tree->indexOfTopLevelItem(b);
  });
  // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
  // The pointers in the list are dead after this loop.
  for (QTreeWidgetItem* row : selected) delete row;
  SaveTemplates();
}

void TAnnotationsDlg::updateCurrent(QTreeWidgetItem* item, int column) {
  // Replaces the whole text in the editor, including anything typed but not yet saved as a
  // template.
  if (item) mainTextEdit->setPlainText(item->text(column));
}

void TAnnotationsDlg::finished() {
  // Must come before the close: the connected slot runs inside this emit, so the text is delivered
  // before a modal exec returns. The result of exec cannot stand in for the signal, because close
  // ends a QDialog as rejected, after OK as well.
  emit returnValue(mainTextEdit->toPlainText());
  close();
}
