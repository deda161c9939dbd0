#include "TObjectsTreeListWidget.h"

#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xObjectsGroup.h"
#include "xVisualObject.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

TObjectsTreeListWidget::TObjectsTreeListWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("objectsTreeListWidget"));
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  // The CAD door places and sizes the panel over the view (xKelmoCAD::LayoutPanels); until then
  // its contents must not grow it over the view's corners.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  resize(100, 30);
  tree = new QTreeWidget(this);
  tree->setHeaderHidden(true);
  layout->addWidget(tree, 1);

  auto* contacts = new QGroupBox(tr("Contacts"), this);
  auto* form = new QFormLayout(contacts);
  enableBox = new QCheckBox(tr("Enable"), contacts);
  intersectionsBox = new QCheckBox(tr("Intersections Only"), contacts);
  distanceBox = new QDoubleSpinBox(contacts);
  distanceBox->setRange(0.0, 10.0);
  distanceBox->setSingleStep(0.05);
  distanceBox->setDecimals(2);
  form->addRow(enableBox);
  form->addRow(intersectionsBox);
  form->addRow(tr("Distance"), distanceBox);
  layout->addWidget(contacts);

  // The panel is the sender of its own changes, so it hears only those of others.
  connect(enableBox, &QCheckBox::toggled, this, [this](bool on) {
    if (xComputeContact* contact = Contact()) contact->SetEnabled(this, on);
  });
  connect(intersectionsBox, &QCheckBox::toggled, this, [this](bool on) {
    if (xComputeContact* contact = Contact()) contact->SetIntersectionsOnly(this, on);
  });
  connect(distanceBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double value) {
    if (xComputeContact* contact = Contact()) contact->SetDistance(this, static_cast<float>(value));
  });

  if (const xComputeContact* contact = Contact())
    ShowSettings(contact->IsEnabled(), contact->IsIntersectionsOnly(), contact->GetDistanceThreshold());
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::AddListener(this);
  if (xInputMode* mode = GetInputMode()) mode->xComputeContactSource::AddListener(this);
  RebuildTree();
}

TObjectsTreeListWidget::~TObjectsTreeListWidget() {
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::RemoveListener(this);
  if (xInputMode* mode = GetInputMode()) mode->xComputeContactSource::RemoveListener(this);
}

xComputeContact* TObjectsTreeListWidget::Contact() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
}

void TObjectsTreeListWidget::ShowSettings(bool enabled, bool option, float distance) {
  const QSignalBlocker a(enableBox), b(intersectionsBox), c(distanceBox);
  enableBox->setChecked(enabled);
  intersectionsBox->setChecked(option);
  distanceBox->setValue(double(distance));
}

void TObjectsTreeListWidget::OnComputeContactChanged(IxComputeContactEvent*, bool enabled, bool option, float distance) {
  ShowSettings(enabled, option, distance);
}

void TObjectsTreeListWidget::RebuildTree() {
  tree->clear();
  xDocument* document = GetDocument();
  if (!document) return;
  for (const auto& group : document->GetObjectGroups())
    for (const xObjectsGroup::Entry& entry : group->GetEntries()) {
      auto* heading = new QTreeWidgetItem(tree, QStringList{entry.name});
      for (const auto& object : entry.objects)
        if (object.first) new QTreeWidgetItem(heading, QStringList{object.first->GetName()});
      heading->setExpanded(true);
    }
}
