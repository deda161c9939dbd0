/*
 * Lets the user pick one planner item and a kind, and turns the pair into a mesh label. The
 * constructor takes a snapshot of the planner scene, and each row carries the address of its item.
 * ImportObject runs the dialog, reads that address back and has xKelmoCAD make the label, so the
 * listed items must stay alive from construction until ImportObject returns.
 */
#include "TImportFromPlannerWidget.h"

#include "CADDialogFrame.h"
#include "IxPlannerScene.h"
#include "xCADRuntime.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The types are not a continuous range: 31 lies between listed values but is left out, so a
// comparison with the ends would not do.
constexpr int kListedTypes[] = {29, 30, 32, 33};

bool IsListedType(int type) {
  return std::find(std::begin(kListedTypes), std::end(kListedTypes), type) != std::end(kListedTypes);
}

}  // namespace

TImportFromPlannerWidget::TImportFromPlannerWidget(bool showKind, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  const vl::cad::CADDialogFrame frame = vl::cad::BuildCADDialogFrame(this, "ImportFromPlannerWidget");
  resize(762, 257);
  frame.title->setText(tr("Import From Planner"));

  auto* column = new QVBoxLayout;
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->setContentsMargins(6, 6, 6, 0);
  objects = new QListWidget(this);
  objects->setObjectName(QStringLiteral("lstRGObjects"));
  objects->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  objects->setFixedHeight(220);
  column->addWidget(objects);
  auto* kindLabel = new QLabel(tr("Object Type:"), this);
  kindLabel->setObjectName(QStringLiteral("lblObjectType"));
  column->addWidget(kindLabel);
  kinds = new QComboBox(this);
  kinds->setObjectName(QStringLiteral("cmbObjectType"));
  kinds->setProperty("upperCombo", true);
  kinds->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  column->addWidget(kinds);
  column->addWidget(vl::cad::BuildOkCancelRow(this, tr("OK"), tr("Cancel"), vl::cad::DialogCloseIconPath(), "widget_4",
                                              "btnProjectOk", "btnProjectCancel")
                        .row);
  frame.body->addLayout(column, 0, 0);

  // Model, Model Antagonist, Waxup, Waxup Antagonist, Marker Scan.
  vl::cad::FillKindChooser(kinds, {47, 48, 49, 50, 53});
  kinds->setVisible(showKind);
  kindLabel->setVisible(showKind);

  // Without a planner scene the list stays empty; accepting the dialog then finds no current row
  // and gives null.
  if (const IxPlannerScene* scene = xKelmoCAD::Instance().GetPlannerScene())
    for (const xPlannerSceneItem& item : scene->GetItems()) {
      if (!item.item || !IsListedType(item.type)) continue;
      auto* row = new QListWidgetItem(item.name, objects);
      // The pointer travels as a plain integer, and ImportObject casts it back to the same type.
      // The row owns nothing and does not keep the item alive.
      row->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<qulonglong>(item.item)));
    }
  // The first row is made current, so pressing OK straight away imports it.
  if (objects->count() > 0) objects->setCurrentRow(0);
}

TImportFromPlannerWidget::~TImportFromPlannerWidget() = default;

std::shared_ptr<xMeshLabel> TImportFromPlannerWidget::ImportObject() {
  if (!GetDocument() || vl::cad::RunDimmedOverParent(*this) != QDialog::Accepted) return nullptr;
  const QListWidgetItem* row = objects->currentItem();
  // A missing row becomes a null item here, so the test below covers both cases.
  auto* item = row ? reinterpret_cast<TObject3D*>(row->data(Qt::UserRole).toULongLong()) : nullptr;
  if (!item) return nullptr;
  std::shared_ptr<xMeshLabel> label =
      xKelmoCAD::Instance().CreateMeshLabelFromPlannerObject(item, kinds->currentData().toInt());
  // The label can be null even for a valid item, so this test has to stay ahead of the calls on
  // it.
  if (!label) return nullptr;
  label->ResetColor(false);
  label->ResetPivot();
  return label;
}
