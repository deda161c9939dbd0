#include "TModelEditWidget.h"

#include "TActiveToolWidget.h"
#include "xBoundaryEdgesStraightenWidget.h"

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
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <vtkPolyData.h>

namespace {

QString Text(const char* text) { return QCoreApplication::translate("ModelEditWidget", text); }

QPushButton* MakeButton(QWidget* parent, const char* objectName, const char* text, bool checkable) {
  auto* button = new QPushButton(Text(text), parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setCheckable(checkable);
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return button;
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
  BuildForm();
  connect(btnRepairModel, &QPushButton::clicked, this, [this] {
    if (GetDocument()) RepairMeshLabel(label);
  });
  connect(btnIsotropicRemesh, &QPushButton::clicked, this, [this] {
    if (GetDocument()) IsotropicRemeshLabel(label);
  });
  connect(btnSimplifyModel, &QPushButton::clicked, this, [this] {
    if (GetDocument()) SimplifyMeshLabel(label, GetSimplifyRatio());
  });
  if (xKelmoCAD::Instance().IsCreated()) {
    if (xInputMode* mode = GetInputMode()) {
      mode->xToolChangeEventSource::AddListener(this);
      mode->xMeshLabelEventSource::AddListener(this);
      listening = true;
    }
  }
}

TModelEditWidget::~TModelEditWidget() {
  if (listening && xKelmoCAD::Instance().IsCreated()) {
    if (xInputMode* mode = GetInputMode()) {
      mode->xToolChangeEventSource::RemoveListener(this);
      mode->xMeshLabelEventSource::RemoveListener(this);
    }
  }
}

void TModelEditWidget::BuildForm() {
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
  form->getContentsMargins(&left, nullptr, &right, &bottom);
  form->setContentsMargins(left, 0, right, bottom);
  auto* countCaption = new QLabel(Text("Number Of Triangles"), this);
  countCaption->setObjectName(QStringLiteral("label_6"));
  lblNumOfTriangles = new QLabel(this);
  lblNumOfTriangles->setObjectName(QStringLiteral("lblNumOfTriangles"));
  form->addRow(countCaption, lblNumOfTriangles);
  // The strength slider with its caption.
  auto* strength = new QWidget(this);
  auto* strengthBox = new QVBoxLayout(strength);
  strengthBox->setContentsMargins(0, 0, 0, 0);
  auto* strengthCaption = new QLabel(Text("Simplify Strength"), strength);
  spSimplifyIndex = new QSlider(Qt::Horizontal, strength);
  spSimplifyIndex->setObjectName(QStringLiteral("spSimplifyIndex"));
  spSimplifyIndex->setMinimum(0);
  spSimplifyIndex->setMaximum(100);
  spSimplifyIndex->setSingleStep(1);
  spSimplifyIndex->setValue(0);
  strengthBox->addWidget(strengthCaption);
  strengthBox->addWidget(spSimplifyIndex);
  form->setWidget(1, QFormLayout::SpanningRole, strength);
  box->addLayout(form);
  btnSimplifyModel = MakeButton(this, "btnSimplifyModel", "Simplify Mesh", false);
  box->addWidget(btnSimplifyModel);

  box->addWidget(MakeTitleFrame(this, "frame", "verticalLayout_3", "label", "Cut By"));
  auto* cuts = new QHBoxLayout();
  cuts->setObjectName(QStringLiteral("horizontalLayout"));
  cuts->getContentsMargins(&left, nullptr, &right, &bottom);
  cuts->setContentsMargins(left, 0, right, bottom);
  QPushButton* area = MakeButton(this, "btnCutByArea", "Area", true);
  QPushButton* brush = MakeButton(this, "btnCutByBrush", "Brush", true);
  QPushButton* spline = MakeButton(this, "btnCutBySpline", "Spline", true);
  cuts->addWidget(area);
  cuts->addWidget(brush);
  cuts->addWidget(spline);
  box->addLayout(cuts);
  box->addWidget(MakeActiveToolPanel(this, "activeToolCutBy", {15, 16, 17}));

  box->addWidget(MakeTitleFrame(this, "frame_4", "verticalLayout_6", "label_5", "Boundary Edit"));
  QPushButton* straighten = MakeButton(this, "btnBoundaryStraightening", "Boundary Straightening", true);
  box->addWidget(straighten);
  box->addWidget(MakeActiveToolPanel(this, "activeToolBoundary", {18}));

  box->addWidget(MakeTitleFrame(this, "frame_2", "verticalLayout_4", "label_2", "Free Form Modeling"));
  QPushButton* smooth = MakeButton(this, "btnSmooth", "Smooth", true);
  QPushButton* fill = MakeButton(this, "btnFill", "Fill", true);
  QPushButton* add = MakeButton(this, "btnAddMaterial", "Add Material", true);
  QPushButton* remove = MakeButton(this, "btnRemoveMaterial", "Remove Material", true);
  QPushButton* transform = MakeButton(this, "btnLocalGeometryTransform", "Local Geometry Transform", true);
  for (QPushButton* button : {smooth, fill, add, remove, transform}) box->addWidget(button);
  box->addWidget(MakeActiveToolPanel(this, "activeToolFreeForm", {8, 10, 11, 12, 13}));
  box->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

  AddToolButton(straighten, 18, "MeshLabel");
  AddToolButton(smooth, 8, "MeshLabel");
  AddToolButton(fill, 10, "MeshLabel");
  AddToolButton(add, 11, "MeshLabel");
  AddToolButton(remove, 12, "MeshLabel");
  AddToolButton(transform, 13, "MeshLabel");
  AddToolButton(area, 15, "VisualObject");
  AddToolButton(brush, 16, "MeshLabel");
  AddToolButton(spline, 17, "MeshLabel");
}

void TModelEditWidget::AddToolButton(QPushButton* button, int toolId, const char* property) {
  auto params = std::make_unique<xObject>();
  params->SetProperty(property, QVariant::fromValue<QObject*>(label));
  toolButtons.push_back({button, toolId, std::move(params)});
  connect(button, &QPushButton::clicked, this, [this, toolId] { ToolButtonClicked(toolId); });
}

QPushButton* TModelEditWidget::GetToolButton(int toolId) const {
  for (const ToolButton& entry : toolButtons)
    if (entry.toolId == toolId) return entry.button;
  return nullptr;
}

const xObject* TModelEditWidget::GetToolParams(int toolId) const {
  for (const ToolButton& entry : toolButtons)
    if (entry.toolId == toolId) return entry.params.get();
  return nullptr;
}

float TModelEditWidget::GetSimplifyRatio() const { return static_cast<float>(spSimplifyIndex->value()) / 100.0f; }

void TModelEditWidget::ToolButtonClicked(int toolId) {
  xInputMode* mode = xKelmoCAD::Instance().IsCreated() ? GetInputMode() : nullptr;
  if (!mode) {
    CheckToolButtons(0);
    return;
  }
  if (mode->GetToolId() == toolId) {
    mode->SetTool(0, this, nullptr);
  } else {
    for (ToolButton& entry : toolButtons)
      if (entry.toolId == toolId) mode->SetTool(toolId, this, entry.params.get());
  }
  // The input mode skips its sender, so the panel follows its own switch here.
  CheckToolButtons(mode->GetToolId());
  StartBoundaryDetection();
}

void TModelEditWidget::StartBoundaryDetection() {
  if (!isVisible() || !xKelmoCAD::Instance().IsCreated()) return;
  xInputMode* mode = GetInputMode();
  if (auto* straighten = mode ? dynamic_cast<xBoundaryEdgesStraightenWidget*>(mode->GetActiveWidget()) : nullptr)
    straighten->DetectBoundary();
}

void TModelEditWidget::CheckToolButtons(int activeTool) {
  for (ToolButton& entry : toolButtons) entry.button->setChecked(entry.toolId == activeTool && activeTool != 0);
}

void TModelEditWidget::OnToolChangeFinished(IxToolChangeEvent*, int tool, int) {
  CheckToolButtons(tool);
  StartBoundaryDetection();
}

void TModelEditWidget::OnMeshLabelModified(IxMeshLabelEvent*, xMeshLabel* modified) {
  if (modified != label || !label) return;
  vtkPolyData* mesh = label->GetMesh();
  lblNumOfTriangles->setText(QString::number(mesh ? mesh->GetNumberOfCells() : 0));
}

void TModelEditWidget::showEvent(QShowEvent* event) {
  OnMeshLabelModified(nullptr, label);
  QWidget::showEvent(event);
}
