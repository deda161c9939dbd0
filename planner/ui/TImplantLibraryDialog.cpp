#include "TImplantLibraryDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

ImplantLibraryRunner& Runner() {
  static ImplantLibraryRunner runner;
  return runner;
}

// "4.1 x 10mm", "3.3 x 11.5mm": the length as short as it reads exactly, since the size name is
// where the implant's length is read back from.
QString SizeText(double diameter, double length) {
  return QString("%1 x %2mm").arg(diameter, 0, 'f', 1).arg(QString::number(length, 'g', 6));
}

}  // namespace

TImplantLibraryDialog::TImplantLibraryDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("implantLibraryDialog");
  setWindowTitle(tr("Implant Library"));
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(tr("Parametric implants"), this);
  layout->addWidget(caption);
  list_ = new QListWidget(this);
  list_->setObjectName("implantList");
  entries_ = ParametricCatalogue();
  for (const TImplantSTLSelection& entry : entries_) list_->addItem(entry.implantEntry);
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(buttons);
  list_->setCurrentRow(0);
}

QList<TImplantSTLSelection> TImplantLibraryDialog::ParametricCatalogue() {
  QList<TImplantSTLSelection> entries;
  const double diameters[] = {3.3, 3.5, 4.0, 4.1, 4.8, 5.0};
  const double lengths[] = {8, 10, 11.5, 12, 14};
  QStringList sizes;
  for (double d : diameters)
    for (double l : lengths) sizes << SizeText(d, l);
  for (double d : diameters) {
    for (double l : lengths) {
      TImplantSTLSelection entry;
      entry.manufacturer = "Parametric";
      entry.model = "Standard";
      entry.implantEntry = SizeText(d, l);
      entry.diameter = d;
      entry.length = l;
      entry.sameModelImplants = sizes;
      entries << entry;
    }
  }
  return entries;
}

void TImplantLibraryDialog::Preset(const TImplantSTLSelection& preset) {
  for (int i = 0; i < entries_.size(); ++i)
    if (entries_[i].implantEntry == preset.implantEntry) {
      list_->setCurrentRow(i);
      return;
    }
  list_->setCurrentRow(0);
}

TImplantSTLSelection TImplantLibraryDialog::Selection() const {
  const int row = list_->currentRow();
  return row >= 0 && row < entries_.size() ? entries_[row] : TImplantSTLSelection();
}

void SetImplantLibraryRunner(ImplantLibraryRunner runner) { Runner() = std::move(runner); }

TImplantSTLSelection OpenImplantLibraryForImplant(QWidget* parent, const TImplantSTLSelection& preset) {
  if (Runner()) return Runner()(preset);
  TImplantLibraryDialog dialog(parent);
  dialog.Preset(preset);
  return dialog.exec() == QDialog::Accepted ? dialog.Selection() : TImplantSTLSelection();
}
