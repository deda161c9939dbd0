/*
 * Offers the planner's items and the named object kinds in one dialog and adds the chosen pair to
 * the CAD document itself, rather than handing a label to its caller. The constructor fills both
 * lists once and ties OK to the selection. Accepting goes through OnAccept to ImportChosen, which
 * reads the selection back through GetChosenItem and GetChosenKind, and the dialog closes only
 * when that succeeds.
 */
#include "TPlannerObjectLabelDialog.h"

#include "IxPlannerScene.h"
#include "xCADKinds.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kModelKind = 0;

}  // namespace

TPlannerObjectLabelDialog::TPlannerObjectLabelDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPlannerObjectLabelDialog"));
  setWindowTitle(tr("Import Planner Object"));
  objects = new QListWidget(this);
  objects->setObjectName(QStringLiteral("lstPlannerObjects"));
  objects->setSelectionMode(QAbstractItemView::SingleSelection);
  kinds = new QComboBox(this);
  kinds->setObjectName(QStringLiteral("cmbObjectKind"));
  message = new QLabel(this);
  message->setObjectName(QStringLiteral("lblImportMessage"));
  message->setWordWrap(true);
  message->hide();
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* form = new QFormLayout;
  form->addRow(tr("Object kind"), kinds);
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel(tr("Planner object"), this));
  box->addWidget(objects);
  box->addLayout(form);
  box->addWidget(message);
  box->addWidget(buttons);

  if (const IxPlannerScene* scene = xKelmoCAD::Instance().GetPlannerScene()) {
    for (const xPlannerSceneItem& item : scene->GetItems()) {
      auto* row = new QListWidgetItem(item.name.isEmpty() ? tr("(unnamed)") : item.name, objects);
      // The row holds a bare pointer as void*, which GetChosenItem casts back to TObject3D*. It
      // does not own the item, so the item must outlive its use through this dialog.
      row->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(item.item)));
    }
  }
  FillCADNameTables();
  for (const auto& [kind, name] : GetObjectKindNames())
    if (!name.isEmpty()) kinds->addItem(QStringLiteral("%1 - %2").arg(kind).arg(name), kind);
  // findData gives -1 when the kind is not in the list; the maximum turns that into 0, so the
  // first entry is chosen instead of none.
  kinds->setCurrentIndex(std::max(0, kinds->findData(kModelKind)));

  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  // The selection signal comes only on a change, so the starting state has to be set by hand. A
  // row whose stored pointer is null leaves OK disabled too.
  ok->setEnabled(false);
  connect(objects, &QListWidget::itemSelectionChanged, this,
          [this, ok] { ok->setEnabled(GetChosenItem() != nullptr); });
  connect(buttons, &QDialogButtonBox::accepted, this, &TPlannerObjectLabelDialog::OnAccept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TObject3D* TPlannerObjectLabelDialog::GetChosenItem() const {
  // The selection is read, not the current row, since a list can have a current row with nothing
  // selected.
  const QList<QListWidgetItem*> chosen = objects->selectedItems();
  return chosen.isEmpty() ? nullptr : static_cast<TObject3D*>(chosen.first()->data(Qt::UserRole).value<void*>());
}

int TPlannerObjectLabelDialog::GetChosenKind() const { return kinds->currentData().toInt(); }

// This can also be called directly, without OK, so it handles an empty selection itself: no item
// means no label, and the message asks for a choice.
bool TPlannerObjectLabelDialog::ImportChosen() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  TObject3D* item = GetChosenItem();
  std::shared_ptr<xMeshLabel> label = item ? cad.CreateMeshLabelFromPlannerObject(item, GetChosenKind()) : nullptr;
  if (!label || !cad.IsCreated()) {
    message->setText(item ? tr("The chosen object has no surface to import.") : tr("Please choose a planner object."));
    message->show();
    return false;
  }
  // Reached only with a label and a created CAD module; the failures above return before the
  // document is touched.
  cad.ImportObject(label, true, true);
  return true;
}

void TPlannerObjectLabelDialog::OnAccept() {
  // The dialog stays open with the reason when nothing could be added.
  if (ImportChosen()) accept();
}
