#pragma once
// TSingleToolStepWidget: the frame of a CAD workflow step panel that needs one tool.  The step
// lists build a panel for the step a reconstruction has reached; showing the panel starts the
// step's tool from a fresh property bag (the bag is read only while the tool is built and is
// deleted at once), and the active-tool panel under it shows that tool's controls.  A tool that
// works tooth by tooth is handed the reconstruction's first tooth when the panel started it.
//
// Showing the panel again while its tool runs changes nothing (the input mode keeps a running
// tool of the same id), and the tool outlives the panel: the next SetTool ends it, which the
// reconstruction's step change does before it moves.  A bag the tool refuses leaves no tool
// (id 0) and an empty active-tool panel; the step's own check reports what is missing on Next.
//
// The panels of the steps are thin classes over this frame, each with its form name, tool id and
// bag; tool 0 starts nothing (the modelation panel, whose tools start from its buttons alone).
// Panels with tool buttons put them above the active-tool panel.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "StepPanelKit.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <utility>
#include <vector>

class QAbstractButton;
class QGridLayout;
class QLayout;
class QVBoxLayout;
class TActiveToolWidget;
class xReconstruction;

class TSingleToolStepWidget : public QWidget {
  Q_OBJECT

 public:
  // The look and the tool of one step panel.
  struct Form {
    const char* objectName;  // the form's name and the translation context of its texts
    int toolId;
    int height;
    bool maximumHeight;          // Preferred x Maximum size policy
    const char* activeToolName;  // "activeTool" or "activeToolWidget"
  };
  using Properties = std::vector<std::pair<const char*, QVariant>>;

  // `properties` make the tool's bag; `teethOf` (may be null) gives a per-tooth tool its first
  // tooth.
  TSingleToolStepWidget(const Form& form, Properties properties, xReconstruction* teethOf, QWidget* parent = nullptr);
  ~TSingleToolStepWidget() override;

  int GetToolId() const { return toolId; }
  const Properties& GetProperties() const { return properties; }
  TActiveToolWidget* GetActiveToolWidget() const { return activeTool; }

  // {"Reconstruction": the address}, the bag of every single-tool step.
  static Properties ReconstructionBag(const void* reconstruction);

 protected:
  void showEvent(QShowEvent* event) override;
  // Keeps the buttons' captions whole at the width the side panel gives.
  void resizeEvent(QResizeEvent* event) override;
  // The panel's own controls go above the active-tool panel, in the order added.  A button added
  // alone spans the panel and shrinks its caption where the panel is too narrow for it; a grid
  // of buttons keeps the form's cells while their captions fit, else it lists them one a row
  // (vl::cad::PlaceButtons).
  void AddControl(QWidget* control);
  void AddControlLayout(QLayout* controls);
  // Controls that go under the active-tool panel (an apply button acting on the tool's values).
  void AddControlLayoutBelowTool(QLayout* controls);
  // A control under the active-tool panel and those added there before, above the stretch; a
  // button fits its caption as AddControl's do.
  void AddControlBelowTool(QWidget* control);
  void AddButtonGrid(QGridLayout* grid, std::vector<vl::cad::GridCell> cells, int columns);
  // The bag of the next show (a panel whose bag follows the reconstruction sets it before).
  void SetProperties(Properties bag) { properties = std::move(bag); }
  // The text translated in the form's context.
  QString Tr(const char* text) const;

 private:
  int toolId = 0;
  Properties properties;
  xReconstruction* teethOf = nullptr;
  QVBoxLayout* layout = nullptr;
  TActiveToolWidget* activeTool = nullptr;
  const char* context = "";
  std::vector<QAbstractButton*> wideButtons;
  std::vector<vl::cad::ButtonGrid> grids;
};
