#pragma once
// TModelEditWidget: the panel with which the user edits one mesh label on its own (the
// "Edit Object" page puts it up for the chosen object).  Three one-shot operations - "Repair
// Mesh", "Isotropic Remesh" and "Simplify Mesh" with its strength - a live triangle count, and
// nine checkable buttons that start the interactive tools on the label through the input mode:
// the cuts (15 area, 16 brush, 17 spline), boundary straightening (18) and free-form modelling
// (8 smooth, 10 fill, 11 add material, 12 remove material, 13 local geometry transform).
//
// Each tool gets a parameter object naming the label ("MeshLabel"; the cut by area reads it as
// "VisualObject").  A click on the running tool's button ends the tool; after every switch only
// the button of the active tool is on.  The panel follows the input mode's tool switches and the
// label's rebuilds while the CAD module runs; the count is also refreshed whenever it is shown.
//
// Under each group an active-tool panel shows the controls of the group's running tool (cuts 15,
// 16, 17; boundary 18; free-form 8, 10, 11, 12, 13).  A switch to the boundary straightening tool
// while the panel is shown, by its button or from elsewhere, runs that tool's boundary detection
// once ("Detect Boundary").
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"

#include <QWidget>

#include <memory>
#include <vector>

class QAbstractButton;
class QLabel;
class TVLButton;
class TVLSettingsSlider;
class xMeshLabel;
class xObject;
class xToolButtons;

class TModelEditWidget : public QWidget, public IxToolChangeEvent, public IxMeshLabelEvent {
  Q_OBJECT

 public:
  TModelEditWidget(xMeshLabel* label, QWidget* parent = nullptr);
  ~TModelEditWidget() override;

  xMeshLabel* GetMeshLabel() const { return label; }
  TVLButton* GetRepairButton() const { return btnRepairModel; }
  TVLButton* GetIsotropicRemeshButton() const { return btnIsotropicRemesh; }
  TVLButton* GetSimplifyButton() const { return btnSimplifyModel; }
  TVLSettingsSlider* GetSimplifySlider() const { return spSimplifyIndex; }
  QLabel* GetTriangleCountLabel() const { return lblNumOfTriangles; }
  // The tool button of a tool id, null for an id the panel has no button for.
  QAbstractButton* GetToolButton(int toolId) const;
  // The parameter object the tool gets, null for an id the panel has no button for.
  const xObject* GetToolParams(int toolId) const;
  // The fraction of triangles Simplify removes: the slider's percentage / 100.
  float GetSimplifyRatio() const;

  void OnToolChanging(IxToolChangeEvent*, int, int) override {}
  void OnToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolChanged(IxToolChangeEvent*, int, int) override {}
  void OnToolStateChanged(IxToolChangeEvent*) override {}
  void OnMeshLabelModified(IxMeshLabelEvent* sender, xMeshLabel* label) override;
  void OnMeshLabelTransformed(IxMeshLabelEvent*, xMeshLabel*) override {}

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The form; the tool buttons in the order of the tool table, each with its tool id and property.
  struct ToolButtonSpec {
    TVLButton* button;
    int toolId;
    const char* property;
  };
  std::vector<ToolButtonSpec> BuildForm();
  // Runs the boundary detection when the panel is shown and the active tool straightens edges.
  void StartBoundaryDetection();

  xMeshLabel* label;
  bool listening = false;
  std::unique_ptr<xToolButtons> toolButtons;
  TVLButton* btnRepairModel = nullptr;
  TVLButton* btnIsotropicRemesh = nullptr;
  TVLButton* btnSimplifyModel = nullptr;
  TVLSettingsSlider* spSimplifyIndex = nullptr;
  QLabel* lblNumOfTriangles = nullptr;
};
