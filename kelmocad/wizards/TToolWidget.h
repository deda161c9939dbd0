#pragma once
// TToolWidget: the base of the panels that stand beside the CAD views and drive CAD tools (the
// project set-up and reconstruction set-up pages, and every CAD wizard page on TCADWizard).  Every such panel gets the tool panels' dark
// style sheet (ToolPanelStyleSheet: the orange accent, titles and list, tree and check-box looks
// with their images from Resources/icons beside the program's folder), a title, and a list of
// tool buttons: a click switches the input mode to the button's tool, a click on the button of
// the running tool leaves it, and every button is checked exactly while its tool is active.
//
// The panel follows tool switches only while the CAD module runs: it joins the input mode's
// tool-change listeners at module start (or when it is made while the module runs) and leaves at
// module end.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "IxKelmoCADEvents.h"

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QAbstractButton;
class QLabel;

// The tool panels' style sheet with its images under `appFolder`/../Resources/icons.  The folder
// goes into quoted url() values, so blanks and parentheses in it are harmless; a quote or a
// backslash in it is escaped.
QString ToolPanelStyleSheet(const QString& appFolder);

class TToolWidget : public QWidget, public IxToolChangeEvent, public IxKelmoCADModulEvent {
  Q_OBJECT

 public:
  using ToolButtons = std::vector<std::pair<QAbstractButton*, int>>;

  // A hidden child of `parent` named `className`, with the title translated in that context;
  // without `activeToolPanel` the page shows no active tool's controls under its title.
  TToolWidget(QWidget* parent, int toolId, const char* className, const char* title, bool activeToolPanel = true);
  ~TToolWidget() override;

  // A plain panel (no layout, shown with its parent) with the style sheet and the title, for the
  // panels that lay themselves out (the movable panels).
  TToolWidget(QWidget* parent, const QString& title);

  int GetToolId() const { return toolId; }
  QLabel* GetTitleLabel() const { return titleLabel; }
  const QString& GetTitle() const { return title; }

  // Replaces the tool buttons (owned by the Qt parents, not by the list).
  void SetToolButtons(ToolButtons buttons);
  const ToolButtons& GetToolButtons() const { return toolButtons; }

  void OnCADModulStart() override;
  void OnCADModulEnd() override;
  void OnToolChanging(IxToolChangeEvent*, int, int) override {}
  void OnToolChangeFinished(IxToolChangeEvent*, int, int) override {}
  void OnToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolStateChanged(IxToolChangeEvent*) override {}

 private:
  void Listen();
  void ToolButtonClicked(int id);

  int toolId = 0;
  QLabel* titleLabel = nullptr;
  ToolButtons toolButtons;
  QString title;
  bool listening = false;
};
