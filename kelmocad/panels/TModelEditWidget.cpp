/*
 * Builds a panel for one mesh label and ties its buttons to one-shot mesh operations and to the
 * input mode's interactive tools. The constructor lays out the form first, then turns the returned
 * button table into tool entries, each with a parameter object pointing at the label. One-shot
 * clicks act on the label directly, with the simplify strength read at the moment of the click. If
 * the CAD module exists at construction, the panel also registers for tool switches, which may
 * start boundary detection, and for mesh changes, which refresh the triangle count.
 */
#include "TModelEditWidget.h"

#include "StepPanelKit.h"
#include "TActiveToolWidget.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "xBoundaryEdgesStraightenWidget.h"
#include "xToolButtons.h"

#include "xCADRuntime.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xMeshLabelOperations.h"
#include "xObject.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <vtkPolyData.h>

namespace {

// The translation context is this literal, not the C++ class name, so catalogue entries must be
// filed under it; a text without a translation comes back unchanged.
QString Text(const char* text) { return QCoreApplication::translate("ModelEditWidget", text); }

TVLButton* MakeButton(QWidget* parent, const char* objectName, const char* text, bool checkable) {
  return vl::cad::MakeKitButton(parent, objectName, Text(text), checkable);
}

// A group's title: a borderless frame with a bottom line holding the title label (the tool
// panels' style sheet draws both through the two properties).
QFrame* MakeTitleFrame(QWidget* parent, const char* frameName, const char* layoutName, const char* labelName,
                       const char* text) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(frameName));
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFrameShadow(QFrame::Plain);
  frame->setLineWidth(0);
  frame->setProperty("bottomBorder", true);
  auto* box = new QVBoxLayout(frame);
  box->setObjectName(QString::fromLatin1(layoutName));
  box->setSpacing(0);
  box->setContentsMargins(0, 0, 0, 10);
  auto* label = new QLabel(Text(text), frame);
  label->setObjectName(QString::fromLatin1(labelName));
  label->setProperty("mainFrameTitle", true);
  box->addWidget(label);
  return frame;
}

// A group's active-tool panel: the controls of the group's tools while one of them is active.
QWidget* MakeActiveToolPanel(QWidget* parent, const char* objectName, std::vector<int> toolIds) {
  auto* panel = new TActiveToolWidget(parent);
  panel->setObjectName(QString::fromLatin1(objectName));
  panel->SetToolIds(std::move(toolIds));
  return panel;
}

}  // namespace

TModelEditWidget::TModelEditWidget(xMeshLabel* meshLabel, QWidget* parent) : QWidget(parent), label(meshLabel) {
  xToolButtons::Entries entries;
  // BuildForm creates the child widgets, so the connects and slider settings below depend on it
  // having run; until then those pointers are null.
  for (const ToolButtonSpec& spec : BuildForm()) {
    auto params = std::make_unique<xObject>();
    // Only the label's address is stored, so the label must stay alive for as long as a tool may
    // read this property.
    params->SetProperty(spec.property, QVariant::fromValue<QObject*>(label));
    entries.push_back(std::make_shared<xToolButton>(spec.button, spec.toolId, std::move(params)));
  }
  toolButtons = std::make_unique<xToolButtons>(std::move(entries));
  connect(btnRepairModel, &QAbstractButton::clicked, this, [this] {
    // While there is no document the click does nothing; the next two handlers keep the same
    // guard.
    if (GetDocument()) RepairMeshLabel(label);
  });
  connect(btnIsotropicRemesh, &QAbstractButton::clicked, this, [this] {
    if (GetDocument()) IsotropicRemeshLabel(label);
  });
  connect(btnSimplifyModel, &QAbstractButton::clicked, this, [this] {
    if (GetDocument()) SimplifyMeshLabel(label, GetSimplifyRatio());
  });
  spSimplifyIndex->setDoubleMode(false);
  spSimplifyIndex->SetLabelText(QCoreApplication::translate("ModelEditWidget", "Simplify Strength"));
  spSimplifyIndex->setDecimals(0);
  spSimplifyIndex->setMinimum(0);
  spSimplifyIndex->setMaximum(100);
  spSimplifyIndex->setSingleStep(1);
  // The strength starts at 0 for every object; it is not kept between sessions.
  spSimplifyIndex->setStored(false);
  spSimplifyIndex->setValueSilently(0);
  // A panel built before the CAD module exists is not registered later, so its count is then
  // refreshed only by showEvent.
  if (xKelmoCAD::Instance().IsCreated()) {
    if (xInputMode* mode = GetInputMode()) {
      mode->xToolChangeEventSource::AddListener(this);
      mode->xMeshLabelEventSource::AddListener(this);
      listening = true;
    }
  }
}

TModelEditWidget::~TModelEditWidget() {
  // Released while the button widgets still exist: they are child widgets, deleted only in the
  // QWidget destructor after this body.
  toolButtons.reset();
  // The module may have ended since construction, so its existence is checked again before the
  // input mode is asked for.
  if (listening && xKelmoCAD::Instance().IsCreated()) {
    if (xInputMode* mode = GetInputMode()) {
      mode->xToolChangeEventSource::RemoveListener(this);
      mode->xMeshLabelEventSource::RemoveListener(this);
    }
  }
}

std::vector<TModelEditWidget::ToolButtonSpec> TModelEditWidget::BuildForm() {
  setObjectName(QStringLiteral("ModelEditWidget"));
  resize(300, 468);
  auto* box = new QVBoxLayout(this);
  box->setObjectName(QStringLiteral("verticalLayout"));
  box->setSpacing(6);
  box->setContentsMargins(0, 0, 0, 0);

  btnRepairModel = MakeButton(this, "btnRepairModel", "Repair Mesh", false);
  btnIsotropicRemesh = MakeButton(this, "btnIsotropicRemesh", "Isotropic Remesh", false);
  box->addWidget(btnRepairModel);
  box->addWidget(btnIsotropicRemesh);

  auto* form = new QFormLayout();
  form->setObjectName(QStringLiteral("formLayout"));
  int left = 0, right = 0, bottom = 0;
  // Only the top margin is forced to 0, the other sides keep what the layout reports; Qt skips a
  // side whose pointer is null.
  form->getContentsMargins(&left, nullptr, &right, &bottom);
  form->setContentsMargins(left, 0, right, bottom);
  auto* countCaption = new QLabel(Text("Number Of Triangles"), this);
  countCaption->setObjectName(QStringLiteral("label_6"));
  lblNumOfTriangles = new QLabel(this);
  lblNumOfTriangles->setObjectName(QStringLiteral("lblNumOfTriangles"));
  // Takes row 0, which is why the slider below is put into row 1 by number; a row added ahead of
  // it needs that number raised.
  form->addRow(countCaption, lblNumOfTriangles);
  spSimplifyIndex = new TVLSettingsSlider(this);
  spSimplifyIndex->setObjectName(QStringLiteral("spSimplifyIndex"));
  // The strength row spans both columns: in the field column alone, beside "Number Of
  // Triangles", the panel's width leaves the slider no room and cuts its caption.
  form->setWidget(1, QFormLayout::SpanningRole, spSimplifyIndex);
  box->addLayout(form);
  btnSimplifyModel = MakeButton(this, "btnSimplifyModel", "Simplify Mesh", false);
  box->addWidget(btnSimplifyModel);

  box->addWidget(MakeTitleFrame(this, "frame", "verticalLayout_3", "label", "Cut By"));
  auto* cuts = new QHBoxLayout();
  cuts->setObjectName(QStringLiteral("horizontalLayout"));
  cuts->getContentsMargins(&left, nullptr, &right, &bottom);
  cuts->setContentsMargins(left, 0, right, bottom);
  TVLButton* area = MakeButton(this, "btnCutByArea", "Area", true);
  TVLButton* brush = MakeButton(this, "btnCutByBrush", "Brush", true);
  TVLButton* spline = MakeButton(this, "btnCutBySpline", "Spline", true);
  cuts->addWidget(area);
  cuts->addWidget(brush);
  cuts->addWidget(spline);
  box->addLayout(cuts);
  // The ids must match those paired with the cut buttons in the returned table, or a running cut
  // would have no controls under its group.
  box->addWidget(MakeActiveToolPanel(this, "activeToolCutBy", {15, 16, 17}));

  box->addWidget(MakeTitleFrame(this, "frame_4", "verticalLayout_6", "label_5", "Boundary Edit"));
  TVLButton* straighten = MakeButton(this, "btnBoundaryStraightening", "Boundary Straightening", true);
  box->addWidget(straighten);
  box->addWidget(MakeActiveToolPanel(this, "activeToolBoundary", {18}));

  box->addWidget(MakeTitleFrame(this, "frame_2", "verticalLayout_4", "label_2", "Free Form Modeling"));
  TVLButton* smooth = MakeButton(this, "btnSmooth", "Smooth", true);
  TVLButton* fill = MakeButton(this, "btnFill", "Fill", true);
  TVLButton* add = MakeButton(this, "btnAddMaterial", "Add Material", true);
  TVLButton* remove = MakeButton(this, "btnRemoveMaterial", "Remove Material", true);
  TVLButton* transform = MakeButton(this, "btnLocalGeometryTransform", "Local Geometry Transform", true);
  for (TVLButton* button : {smooth, fill, add, remove, transform}) box->addWidget(button);
  box->addWidget(MakeActiveToolPanel(this, "activeToolFreeForm", {8, 10, 11, 12, 13}));
  box->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

  // The constructor wires up only the buttons listed here, so a new tool button needs its own
  // entry as well as a place in the layout.
  return {{straighten, 18, "MeshLabel"}, {smooth, 8, "MeshLabel"},       {fill, 10, "MeshLabel"},
          {add, 11, "MeshLabel"},        {remove, 12, "MeshLabel"},      {transform, 13, "MeshLabel"},
          {area, 15, "VisualObject"},    {brush, 16, "MeshLabel"},       {spline, 17, "MeshLabel"}};
}

// The ids in the table are unique, so the first match is the only one: 13 gives the local
// transform button, 14 matches nothing and yields null.
QAbstractButton* TModelEditWidget::GetToolButton(int toolId) const {
  for (const auto& entry : toolButtons->GetEntries())
    if (entry->toolId == toolId) return entry->button;
  return nullptr;
}

const xObject* TModelEditWidget::GetToolParams(int toolId) const {
  for (const auto& entry : toolButtons->GetEntries())
    if (entry->toolId == toolId) return entry->argument.get();
  return nullptr;
}

// A strength of 35 gives 35 / 100.0 = 0.35, and the slider's range of 0 to 100 keeps the result
// between 0 and 1.
float TModelEditWidget::GetSimplifyRatio() const { return static_cast<float>(spSimplifyIndex->value() / 100.0); }

void TModelEditWidget::StartBoundaryDetection() {
  // isVisible is also false when a parent is hidden, so a panel on a page not on display starts no
  // detection.
  if (!isVisible() || !xKelmoCAD::Instance().IsCreated()) return;
  xInputMode* mode = GetInputMode();
  // The type of the active widget decides, not a tool id: another tool's widget fails the cast and
  // gives null, as does a missing input mode.
  if (auto* straighten = mode ? dynamic_cast<xBoundaryEdgesStraightenWidget*>(mode->GetActiveWidget()) : nullptr)
    straighten->DetectBoundary();
}

void TModelEditWidget::OnToolChangeFinished(IxToolChangeEvent*, int, int) { StartBoundaryDetection(); }

void TModelEditWidget::OnMeshLabelModified(IxMeshLabelEvent*, xMeshLabel* modified) {
  // The null test is needed for showEvent, which passes the panel's own label and therefore gets
  // through the comparison even when it is null.
  if (modified != label || !label) return;
  vtkPolyData* mesh = label->GetMesh();
  // All cells are counted, which equals the number of triangles for a mesh made of triangles
  // alone; a label without a mesh shows 0.
  lblNumOfTriangles->setText(QString::number(mesh ? mesh->GetNumberOfCells() : 0));
}

void TModelEditWidget::showEvent(QShowEvent* event) {
  OnMeshLabelModified(nullptr, label);
  QWidget::showEvent(event);
}
