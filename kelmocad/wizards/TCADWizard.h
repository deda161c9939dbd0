#pragma once
// TCADWizard: the panel of one CAD workflow wizard, shown at the side of the CAD views while its
// layout is up.  The planner's main window makes one of each wizard at start-up, all children of
// the panel parent, and keeps them hidden; the window arrangement shows the one of the current
// layout.
//
// Each wizard carries its page code, the layout it belongs to: 35 for the project set-up, 36 to
// 54 for the others (53 and 54 the bone and the tooth segmentation).
//
// A wizard of a reconstruction kind names the document's active reconstruction it works on
// (FindReconstruction), the title of its refusals and its step list; the base then runs the
// page steps the main window asks for and the step panel:
//   Start  page 37 (the reconstruction set-up); with a reconstruction its workflow starts and
//          the page is the wizard's own.
//   Back   a step back where the record can go back (the wizard's page), else the exit page
//          (ExitPage: the project set-up, 35, unless the wizard says otherwise).
//   Next   at the final step the workflow finishes (the exit page); else the step's check decides: on, with
//          the branch (0 the wizard bar, 1 to 4 a step panel's alternative) to the wizard's page,
//          or refused, its reason shown under the error title (message sink) and false, so
//          the page and the step stay.  What the step's work tells the user (not what it asks)
//          is shown once the page shows the step it led to: the work switches the step's tool
//          off first, and its message must not stand over a panel stripped of that tool.
//   show   the objects tree offers no removal and opens only the selected reconstructions'
//          headings; the old step panel goes, the record refreshes, the step list builds the
//          step's title (into the main window's "vlInfoTitle") and panel (into
//          "frmItemsLayout"), and the page's own heading names the workflow in charge of the
//          step (PageHeading: the wizard's title unless a child record runs the steps).  A
//          final step the list gives no page (a project saved once its work was finished)
//          shows the finished state (TFinishedWorkWidget) instead of an empty page.  Hide
//          gives the tree back its removal and headings and takes the panel away.  After a
//          step change on a shown page the panel is rebuilt at once.
// Without a document or an active reconstruction of the kind nothing applies: the hooks answer
// false and the page shows no panel; a page with a title of its own (PageTitle) still puts it
// into the window's heading.
//
// Every page is a tool panel (TToolWidget: the tool panels' look, the tool-change listener while
// the CAD module runs) and, while the module runs, hears the document's reconstruction changes:
// a step panel whose reconstruction left the document (an undone "Add Reconstruction", a project
// opened) goes at once, since it keeps the reconstruction by pointer.
//
// The wizards without a workflow yet are hidden panels with their title and page code; their
// page steps apply nothing.
//
// @warning GUI thread only.
//
// @sa TToolWidget

#include "IxDocumentStateEvents.h"
#include "TToolWidget.h"

#include <QString>

class QLabel;
class QVBoxLayout;
class xReconstruction;

class TCADWizard : public TToolWidget, public IxReconstructionsChangeEvent {
  Q_OBJECT

 public:
  // Builds the panel as a hidden child of `parent`; `className` names the object and is the
  // translation context of `title`.  Without `activeToolPanel` the page does not show the active
  // tool's controls under its title (it shows them itself, or its step panels do).
  TCADWizard(QWidget* parent, int pageCode, const char* className, const char* title, bool activeToolPanel = true);
  ~TCADWizard() override;

  int GetPageCode() const { return pageCode; }
  // The current step panel; null when none is shown.
  QWidget* GetStepPanel() const { return stepPanel; }
  // The main window's wizard title label, where the step's title goes; null outside a window
  // that has one.
  QLabel* GetStepTitleLabel() const;
  // Puts the shown step's title back into that label, after the window's arrangement has put
  // its own heading there (an arrangement does not show an already shown page again).
  void ShowStepTitle();

  // The page steps of the wizard: each answers whether it applied and, when it did, the page
  // code that follows in `page`.  Without a reconstruction nothing applies.
  virtual bool Start(int& page);
  virtual bool Next(int& page, int branch);
  virtual bool Back(int& page);
  // Where a finished workflow and a Back before its first step lead: the project set-up (35) by
  // default; -1 asks the planner for its default layout (a workflow outside the set-up pages).
  virtual int ExitPage() const;

  // The module's start and end also join and leave the document's reconstruction changes.
  void OnCADModulStart() override;
  void OnCADModulEnd() override;
  void OnReconstructionsChanged(IxReconstructionsChangeEvent* sender) override;
  void OnReconstructionSelectionChanged(IxReconstructionsChangeEvent*) override {}

 protected:
  // A wizard of a reconstruction kind: the reconstruction it works on (null: none), the title
  // of its refusals, and its step list.
  virtual xReconstruction* FindReconstruction() const { return nullptr; }
  virtual QString ErrorTitle() const { return {}; }
  virtual void BuildStep(xReconstruction& /*reconstruction*/, QString& /*title*/, QWidget*& /*panel*/) {}
  // The page's heading while it shows a step of `reconstruction`: the wizard's title; a wizard
  // whose steps a child record takes over names the child there.
  virtual QString PageHeading(xReconstruction& /*reconstruction*/) const { return GetTitle(); }
  // The heading of a page whose steps `child` runs: the display name of the child's kind; the
  // wizard's title without a child (or for a kind without a name).
  QString ChildHeading(const xReconstruction* child) const;
  // A page of one step without a workflow record names itself in the window's heading, as a
  // workflow's step does; empty (the default) leaves the heading to the window.
  virtual QString PageTitle() const { return {}; }

  // Gives the page the frame its step panels go into ("frmItems", "frmItemsLayout").
  void AddStepPanelFrame();
  // Puts the tooth chart "teethLandmarkWidget" above that frame, disabled: the landmark
  // workflows (mock-up, denture, digital waxup) show it as part of their page, and nothing
  // reads or fills it.  Call after AddStepPanelFrame.
  void AddTeethChart();
  // The show and hide of a page with step panels.
  void ShowStepPanel();
  void RemoveStepPanel();
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // A step change on a shown page: the page shows the new step at once.
  void StepChanged();
  // Whether the step list gives the reconstruction's current step a title or a panel.
  bool HasStepPage(xReconstruction& reconstruction);
  void StopListening();

  int pageCode = 0;
  QVBoxLayout* itemsLayout = nullptr;
  QWidget* stepPanel = nullptr;
  QString stepTitle;       // the shown step's title (empty for a step without one)
  bool stepBuilt = false;  // a step was built for the page's reconstruction
  // The reconstruction the step panel was built for.
  xReconstruction* panelReconstruction = nullptr;
  bool listening = false;
};
