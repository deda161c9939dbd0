#pragma once
// TMainToolbar: the planner's main toolbar, a child of the main window named "Main Toolbar".
//
// Built so far: its name, the start flags, its orientation (which the main window remembers in
// the settings), the moved signal, the slots the 2D item collection's finished items reach, the
// window/level preset menu (emptied and rebuilt; no presets are kept yet), and the guide-tool
// families a project carries (TMainToolbarTools.cpp).
//
// The guide-tool library is four INI files in the planner's data folder, one group per tool:
// implant sleeves "sleeves.imp", pin sleeves "sleeves.pin", implant model tools "models.imp" and
// pin model tools "models.pin".  A saved project carries a copy of every tool its implants use,
// under a name of its own ("0_" + name + " (from Project)"), and the implants record those names;
// opening the project adds the copies to the library, marked FromProject, and closing the
// planner removes them again.

#include <QStringList>
#include <QToolBar>

#include <memory>

class CXml;
class QMenu;
class QSettings;
class TImplant;

class TMainToolbar : public QToolBar {
  Q_OBJECT
 public:
  TMainToolbar(const QString& name, int startFlags, QWidget* parent);

  int StartFlags() const { return startFlags_; }
  // The toolbar's orientation as an int (Qt::Horizontal 1, Qt::Vertical 2).
  int Orientation() const { return int(orientation()); }
  // The window/level preset menu (rebuilt by contrastButtonPressed).
  QMenu* ContrastMenu() const { return contrastMenu_; }

  // ---- guide-tool library (TMainToolbarTools.cpp) ----
  // The four library files, opened at the first use in the planner's data folder and kept.
  QSettings* PinSleeveLibrary();
  QSettings* PinModelLibrary();
  QSettings* ImplantSleeveLibrary();
  QSettings* ImplantModelLibrary();
  // The implants (kind 8) of the 3D collection that use the tool, in collection order, with the
  // use: 1 sleeve, 2 model tool, 3 guide.  True when there is at least one.
  bool CollectToolUsers(const QString& name, QList<TImplant*>& users, QList<int>& kinds) const;
  // The name a tool gets in a project: "0_" + name + suffix, or for a copy from a project the
  // counter before its first "_" plus one, "_" and the rest.
  QString ProjectToolName(const QString& name) const;
  ~TMainToolbar() override;

 public Q_SLOTS:
  // Rebuilds the window/level preset menu and, with show, pops it up under the toolbar.
  void contrastButtonPressed(bool show);
  // Removes the tools that a project added from the four tool files; removeAddedTool from one.
  void removeAddedTools();
  void removeAddedTool(QSettings* currentIni);
  // The four families under prefix ("TOOLS::" in a project) + "ImplantSleeves::",
  // "PinSleeves::", "ImplantModels::", "PinModels::"; each used tool under its project name,
  // which its implants take.
  void saveSleevesGuidesModelsToXML(CXml* xml, QString prefix);
  void saveToolToXML(CXml* xml, QString prefix, QStringList group, QSettings* currentIni);
  // Reads the families back into the library files, each group marked FromProject.
  void loadSleevesGuidesModelsFromXML(CXml* xml, QString prefix);
  void loadToolFromXML(CXml* xml, QString prefix, QSettings* currentIni);
  void annotationFinish();
  void distanceFinish();
  void angleFinish();
  void polyFinish();
  void sculptingFinish();

 Q_SIGNALS:
  // The toolbar was docked elsewhere or floated.
  void toolbarMovedSignal();

 private:
  int startFlags_;
  QMenu* contrastMenu_;
  // ---- guide-tool library ----
  QSettings* Library(std::unique_ptr<QSettings>& library, const char* file);
  std::unique_ptr<QSettings> pinSleeves_, pinModels_, implantSleeves_, implantModels_;
  // " (from Project)", translated once.
  QString fromProjectSuffix_;

  // ---- layout toggles ----
 public:
  // Checkable entries that show a state the layout switch keeps in line: the 3D view shown, the
  // object tool panel shown, the clipping planes on.  Their own commands come with the view
  // commands; the switch sets their checked state without signals.
  QAction* Show3DToggle() const { return show3DToggle_; }
  QAction* ObjectToolbarToggle() const { return objectToolbarToggle_; }
  QAction* ClippingPlanesToggle() const { return clippingPlanesToggle_; }
  // Sets the entry's checked state with its signals blocked; a null entry is skipped.
  static void SetCheckedSilently(QAction* toggle, bool checked);

 private:
  void AddLayoutToggles();
  QAction* show3DToggle_ = nullptr;
  QAction* objectToolbarToggle_ = nullptr;
  QAction* clippingPlanesToggle_ = nullptr;
};
