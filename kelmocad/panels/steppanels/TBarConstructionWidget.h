#pragma once
// TBarConstructionWidget: the step panel in which the user builds the bar of a bar-carrying
// reconstruction.  Showing it starts the bar construction tool (tool 66) on the reconstruction's
// bar part; its parameters show in the panel's active-tool area.  Whenever tool 66 becomes active
// while the panel is visible, the panel hands the tool the handlers of its context menu on a
// cross-section:
//   "Edit Cross-Section"  the cross-section editor (TEditBarCrossSectionWidget) on that index;
//   "Load From File"      an outline read from a 2D CAD file ("2D CAD (*.igs *.iges *.stp *.step)"):
//                         its edges merged, chained and centred on the origin become a Custom
//                         section (one closed polyline, or one piece an edge), put at that index
//                         as one undo step; a file without edges says "Invalid cross-section!";
//                         the file's folder is offered next time (per CAD mode);
//   "Load From Library"   the library dialog (TBarCrossSectionLibraryWidget), the chosen section
//                         put at that index as one undo step "Bar Construction"; an empty library
//                         says "Cross-section library is empty!";
//   "Save To Library"     the section at that index stored under a name the user gives ("Section"
//                         first; empty, taken and refused names are told and asked again).
// The handlers carry the bar part they act on, so they stay valid when the panel is replaced
// while the tool runs.  Without a library the library entries do nothing.
//
// @warning GUI thread only; the bar part must outlive the tool the handlers are given to.

#include "IxInputModeEvents.h"
#include "TSingleToolStepWidget.h"
#include "xToolChangeListening.h"

#include <QString>

#include <functional>

class xIBarReconstruction;

class TBarConstructionWidget : public TSingleToolStepWidget, public IxToolChangeEvent {
  Q_OBJECT

 public:
  explicit TBarConstructionWidget(xIBarReconstruction* barPart, QWidget* parent = nullptr);
  ~TBarConstructionWidget() override;

  // How the cross-section file is asked for (the open-file dialog; tests answer it): the path, or
  // empty when the user cancelled.
  using FileChooser =
      std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>;
  static FileChooser& CrossSectionFileChooser();

  xIBarReconstruction* GetBarPart() const { return barPart; }

  // The four handlers, each for the cross-section at `index` of the bar of `barPart`.
  static void EditCrossSection(xIBarReconstruction* barPart, int index);
  static void LoadCrossSectionFromFile(xIBarReconstruction* barPart, int index);
  static void LoadCrossSectionFromLibrary(xIBarReconstruction* barPart, int index);
  static void SaveCrossSectionToLibrary(xIBarReconstruction* barPart, int index);

  void OnToolChanging(IxToolChangeEvent*, int, int) override {}
  void OnToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolChanged(IxToolChangeEvent*, int, int) override {}
  void OnToolStateChanged(IxToolChangeEvent*) override {}

 protected:
  // Starts tool 66; a running tool 66 that has no handlers yet (started before the panel could
  // hear the switch) gets them too.
  void showEvent(QShowEvent* event) override;

 private:
  void InstallCrossSectionCallbacks();

  xIBarReconstruction* barPart = nullptr;
  xToolChangeListening listening{this};
};
