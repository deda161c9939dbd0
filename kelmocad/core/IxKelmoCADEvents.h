#pragma once
// The planner-facing listener interfaces of the CAD module (xKelmoCAD): tool switches, undo
// changes, the orientation menu, object changes and the module's start and end.  A listener
// registers with xKelmoCAD and removes itself before it goes away.

class IxKelmoCADToolChangeEvent {
 public:
  virtual ~IxKelmoCADToolChangeEvent() = default;
  // After each tool switch, with the new tool id (0: no tool).
  virtual void OnCADToolChanged(IxKelmoCADToolChangeEvent* sender, int tool) = 0;
  virtual void OnCADToolStateChanged(IxKelmoCADToolChangeEvent* sender) = 0;
};

class IxKelmoCADUndoChangeEvent {
 public:
  virtual ~IxKelmoCADUndoChangeEvent() = default;
  // The CAD undo list changed (a step was added, undone, redone or the list cleared).
  virtual void OnCADUndoChanged(IxKelmoCADUndoChangeEvent* sender) = 0;
};

class IxKelmoCADOrientationMenuEvent {
 public:
  virtual ~IxKelmoCADOrientationMenuEvent() = default;
  virtual void OnOrientationMenu(IxKelmoCADOrientationMenuEvent* sender) = 0;
};

// Never fired.
class IxKelmoCADObjectsChangedEvent {
 public:
  virtual ~IxKelmoCADObjectsChangedEvent() = default;
};

class IxKelmoCADModulEvent {
 public:
  virtual ~IxKelmoCADModulEvent() = default;
  virtual void OnCADModulStart() = 0;
  virtual void OnCADModulEnd() = 0;
};
