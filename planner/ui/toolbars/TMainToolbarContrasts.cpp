// TMainToolbar: the window/level presets.  The presets live in the data folder's "contrasts.dat"
// (one row a preset: the row count when it was added, the name, the width and the level); the
// Preset W/L button turns the file into a menu with one entry and one Ctrl+<row> shortcut a
// preset, "Default W/L" (Ctrl+D), "Auto Contrast" and "Edit...".  The editor's table is the
// in-memory copy of the file: every operation reloads it first, add and delete save at once.
//
// A preset name holding ":::" or a line break cannot be stored in the row file: it is refused
// with a message before it reaches the table.  A save that fails is reported, and the table goes
// back to what the file holds, so the editor never shows a preset that is not stored.

#include "TMainToolbar.h"

#include "ConfirmDialog.h"
#include "MenuActions.h"
#include "MessageSink.h"
#include "PlannerGlobals.h"
#include "RowTextFile.h"
#include "TContrastControl.h"
#include "TControl3DCollection.h"
#include "TModalRunner.h"
#include "TObjectType.h"
#include "TRawData.h"
#include "TTreeWidget.h"
#include "TfrmMainForm.h"
#include "Ui_contrastSettingsDlg.h"

#include <QAction>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

constexpr char kDefaultContrast[] = "defaultContrast";
constexpr char kAutoContrast[] = "autoContrast";
constexpr char kEditContrast[] = "editContrast";

void Warn(QWidget* parent, const QString& title, const QString& text) {
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Warning;
  request.parent = parent;
  request.title = title;
  request.text = text;
  vl::ShowMessage(request);
}

}  // namespace

QString TMainToolbar::ContrastFile() const { return DataFolder() + "contrasts.dat"; }

void TMainToolbar::ReloadContrastTable() {
  TTreeWidget* table = contrastForm_->contrastsTree;
  table->clear();
  // A missing or unreadable file is an empty list: the menu keeps its three fixed entries.
  table->LoadRows(ContrastFile());
}

void TMainToolbar::contrastButtonPressed(bool show) {
  TfrmMainForm* window = MainWindow();
  delete contrastMenu_;
  contrastMenu_ = new QMenu(this);
  ReloadContrastTable();
  contrastMenu_->setStyleSheet(DarkMenuStyleSheet());
  TTreeWidget* table = contrastForm_->contrastsTree;
  for (int i = 0; i < table->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = table->topLevelItem(i);
    const QString text = row->text(1) + "(" + row->text(2) + "," + row->text(3) + ")";
    auto* action = new QAction(text, contrastMenu_);
    action->setData(text);
    action->setProperty("width", row->text(2));
    action->setProperty("level", row->text(3));
    action->setShortcut(QKeySequence("Ctrl+" + QString::number(i)));
    contrastMenu_->addAction(action);
    if (window) window->addAction(action);
  }
  auto* defaultAction = new QAction(tr("Default W/L"), contrastMenu_);
  defaultAction->setData(QString::fromLatin1(kDefaultContrast));
  defaultAction->setShortcut(QKeySequence("Ctrl+D"));
  auto* autoAction = new QAction(tr("Auto Contrast"), contrastMenu_);
  autoAction->setData(QString::fromLatin1(kAutoContrast));
  auto* editAction = new QAction(tr("Edit..."), contrastMenu_);
  editAction->setData(QString::fromLatin1(kEditContrast));
  contrastMenu_->addSeparator();
  contrastMenu_->addAction(defaultAction);
  if (window) window->addAction(defaultAction);
  contrastMenu_->addAction(autoAction);
  contrastMenu_->addSeparator();
  contrastMenu_->addAction(editAction);
  connect(contrastMenu_, &QMenu::triggered, this, &TMainToolbar::contrastMenuSlot);
  if (show && btnPresetWL)
    contrastMenu_->popup(btnPresetWL->mapToGlobal(QPoint(0, btnPresetWL->height())));
}

void TMainToolbar::contrastMenuSlot(QAction* action) {
  if (!action) return;
  const QString data = action->data().toString();
  if (data == QLatin1String(kEditContrast)) {
    contrastForm_->contrastsTree->setHeaderLabels({tr("Shortcut"), tr("Description"), tr("Width"), tr("Level")});
    ReloadContrastTable();
    TModalRunner::ExecDialog(*contrastDialog_);
    return;
  }
  int width = 0, level = 0;
  if (data == QLatin1String(kDefaultContrast)) {
    if (!xRawDataGlobal) return;
    width = xRawDataGlobal->GetDefaultWindowWidth();
    level = xRawDataGlobal->GetDefaultWindowLevel();
  } else if (data == QLatin1String(kAutoContrast)) {
    if (!xRawDataGlobal) return;
    const int low = xRawDataGlobal->GetScalarLow(), high = xRawDataGlobal->GetScalarHigh();
    width = high - low;
    level = (low + high) / 2;
  } else {
    // Text that is not a number applies 0.
    width = action->property("width").toString().toInt();
    level = action->property("level").toString().toInt();
  }
  TfrmMainForm* window = MainWindow();
  TControl3DCollection* controls = window ? window->GetViewControls() : nullptr;
  auto* contrast = controls ? dynamic_cast<TContrastControl*>(controls->GetControl(_CONTRAST_CONTROL)) : nullptr;
  if (!contrast) return;
  contrast->SetWindowLevel(width, level, 0);
}

bool TMainToolbar::SaveContrastTable() {
  QString error;
  if (contrastForm_->contrastsTree->SaveRows(ContrastFile(), &error)) return true;
  Warn(contrastDialog_.get(), tr("Contrast Settings"),
       tr("The window/level presets could not be saved to %1.").arg(ContrastFile()) + "\n" + error);
  // The table shows what the file holds, not the change that was not stored.
  ReloadContrastTable();
  return false;
}

void TMainToolbar::addContrastSlot() {
  QDialog dialog;
  dialog.setObjectName("contrastData");
  dialog.resize(299, 192);
  dialog.setWindowTitle(tr("Contrast Settings"));
  auto* column = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  auto* description = new QLineEdit(&dialog);
  description->setObjectName("description");
  auto* width = new QSpinBox(&dialog);
  width->setObjectName("width");
  width->setRange(0, 10000);
  auto* level = new QSpinBox(&dialog);
  level->setObjectName("level");
  level->setRange(-5000, 5000);
  for (QSpinBox* box : {width, level}) box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  const auto label = [&dialog](const QString& text) {
    auto* l = new QLabel(text, &dialog);
    l->setMinimumWidth(70);
    return l;
  };
  form->addRow(label(tr("Description")), description);
  form->addRow(label(tr("Width")), width);
  form->addRow(label(tr("Level")), level);
  column->addLayout(form);
  column->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addSpacerItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* ok = new QPushButton(tr("OK"), &dialog);
  ok->setObjectName("okButton");
  auto* cancel = new QPushButton(tr("Cancel"), &dialog);
  cancel->setObjectName("cancelButton");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  column->addLayout(buttons);
  connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  if (TModalRunner::ExecDialog(dialog) != QDialog::Accepted) return;

  const QString name = description->text();
  const QString refusal = vl::kit::RefuseColumn(name);
  if (!refusal.isEmpty()) {
    Warn(contrastDialog_.get(), tr("Contrast Settings"),
         tr("The preset name cannot be stored.") + "\n" + refusal + "\n" + tr("Please choose another name."));
    return;
  }
  ReloadContrastTable();
  TTreeWidget* table = contrastForm_->contrastsTree;
  auto* row = new QTreeWidgetItem(QStringList{QString::number(table->topLevelItemCount()), name,
                                              QString::number(width->value()), QString::number(level->value())});
  table->addTopLevelItem(row);
  SaveContrastTable();
}

void TMainToolbar::deleteContrastSlot() {
  TTreeWidget* table = contrastForm_->contrastsTree;
  const QList<QTreeWidgetItem*> selected = table->selectedItems();
  if (selected.isEmpty()) {
    Warn(contrastDialog_.get(), tr("Delete"), tr("No item selected. Please select an item to delete."));
    return;
  }
  if (ShowConfirmDialog(contrastDialog_.get(), tr("Delete"), tr("Do you want to delete selected contrast setting?"),
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  for (int i = selected.size() - 1; i >= 0; --i) delete table->takeTopLevelItem(table->indexOfTopLevelItem(selected[i]));
  SaveContrastTable();
}

void TMainToolbar::selectContrastSlot() {}
