#pragma once
// TVolumeOptionsHost: what the volume-rendering editors (the 3D options panel, the window editors
// of the wizard pages) ask of the main window.  The main window sits above the tools, so it
// implements this interface and installs it with SetVolumeOptionsHost; until then (and in tests
// that install nothing) the silent defaults answer: the views' 3D render window, no second 3D
// view, layout 0, no templates, nothing placed.
//
// GUI thread only.  Objects are passed by pointer and never owned.

#include <QString>

class QWidget;
class TRenderWindow;
class TVolumeOptionsToolBox;

class TVolumeOptionsHost {
 public:
  virtual ~TVolumeOptionsHost() = default;

  // The main window's 3D render window (default: the views' one, TViewServices).
  virtual TRenderWindow* GetMainRenderWindow();
  // The render window of the 3D widget of the presenter window at position 3 of the current
  // layout, when it is another window than the main one; null otherwise.
  virtual TRenderWindow* GetSecondRenderWindow() { return nullptr; }
  // The layout manager's current layout type.
  virtual int GetLayoutType() { return 0; }
  // The volume template the main window loaded last (a ".3dv" path), empty when none.
  virtual QString GetCurrentTemplateFile() { return {}; }
  // The folder of the template last loaded into the main render window.
  virtual QString GetTemplateFolder() { return {}; }
  // The panoramic view's template, written instead of asking when "CPRDEBUG" is set.
  virtual QString GetPanoramicTemplateFile() { return {}; }
  // Writes the main render window's state as a template: 1 saved, 0 failed (reported).
  virtual int SaveVolumeTemplate(const QString& /*path*/) { return 0; }
  // The main toolbar rebuilds the template buttons of the 3D view panel.
  virtual void RefreshVolumeTemplates() {}
  // The compact controls of the 3D options panel go to rows 0 and 1 of the 3D view panel.
  virtual void PlaceCompactControls(QWidget* /*windowEditor*/, QWidget* /*shadingButtons*/) {}
  // The panel received its close event: the main window forgets it.
  virtual void VolumeOptionsClosed(TVolumeOptionsToolBox* /*panel*/) {}
};

// The installed host, or the silent stand-in.
TVolumeOptionsHost& VolumeOptionsHost();
// Installs a host (null: the stand-in again).
void SetVolumeOptionsHost(TVolumeOptionsHost* host);
