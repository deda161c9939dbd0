#include "TSelectObjectToEditWidget.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xObjectsGroup.h"
#include "xReconstructionObjectsGroup.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Text(const char* text) { return QCoreApplication::translate("SelectObjectToEditWidget", text); }

constexpr int kObjectRole = Qt::UserRole + 1;

void AddHeader(QListWidget* list, const QString& text) {
  auto* item = new QListWidgetItem(text, list);
  item->setFlags(Qt::ItemIsEnabled);
  QFont font = item->font();
  font.setWeight(75);
  item->setFont(font);
}

void AddRow(QListWidget* list, xMeshLabel* label) {
  auto* item = new QListWidgetItem(QStringLiteral("\t") + label->GetName(), list);
  item->setData(kObjectRole, QVariant::fromValue<QObject*>(label));
}

}  // namespace

TSelectObjectToEditWidget::TSelectObjectToEditWidget(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SelectObjectToEditWidget"));
  setWindowTitle(Text("Select Object To Edit"));
  auto* box = new QVBoxLayout(this);
  auto* title = new QLabel(Text("Select Object To Edit"), this);
  title->setObjectName(QStringLiteral("label"));
  title->setProperty("mainFrameTitle", true);
  box->addWidget(title);
  auto* caption = new QLabel(Text("Objects"), this);
  caption->setObjectName(QStringLiteral("lblObjects"));
  box->addWidget(caption);
  list = new QListWidget(this);
  list->setObjectName(QStringLiteral("lstObjects"));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->addWidget(list);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(20);
  buttons->addStretch(1);
  ok = new QPushButton(Text("OK"), this);
  ok->setObjectName(QStringLiteral("btnOk"));
  cancel = new QPushButton(Text("Cancel"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  box->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (item && item->data(kObjectRole).isValid()) accept();
  });
  resize(400, 600);
}

bool TSelectObjectToEditWidget::FillList() {
  list->clear();
  xDocument* document = GetDocument();
  if (!document || document->GetVisualObjects().empty()) return false;
  int reconstruction = 0;
  for (const std::unique_ptr<xObjectsGroup>& group : document->GetObjectGroups()) {
    const bool ofReconstruction = dynamic_cast<xReconstructionObjectsGroup*>(group.get()) != nullptr;
    AddHeader(list, ofReconstruction ? Text("Reconstruction %1").arg(++reconstruction)
                                     : QCoreApplication::translate("QObject", "Imported"));
    // A reconstruction offers only its first list, the objects imported into it.
    for (const xObjectsGroup::Entry& entry : group->GetEntries()) {
      for (const auto& object : entry.objects)
        if (auto* label = dynamic_cast<xMeshLabel*>(object.first)) AddRow(list, label);
      if (ofReconstruction) break;
    }
  }
  if (list->count() > 1) list->setCurrentRow(1);
  return true;
}

xMeshLabel* TSelectObjectToEditWidget::GetSelectedObject() const {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return nullptr;
  return qobject_cast<xMeshLabel*>(selected.first()->data(kObjectRole).value<QObject*>());
}

xMeshLabel* TSelectObjectToEditWidget::ChooseObject() {
  if (!FillList()) return nullptr;
  if (exec() != QDialog::Accepted) return nullptr;
  return GetSelectedObject();
}
