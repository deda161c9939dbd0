#pragma once
// The two listener interfaces of the CAD module: whoever wants to hear of tool switches or of
// changes of the CAD undo list registers itself with xKelmoCAD (AddToolChangeListener,
// AddUndoChangeListener) and removes itself before it goes away.

class IxKelmoCADToolChangeEvent {
 public:
  virtual ~IxKelmoCADToolChangeEvent() = default;
  // After each tool switch, with the new tool id (0: no tool).
  virtual void OnKelmoCADToolChanged(int toolId) = 0;
};

class IxKelmoCADUndoChangeEvent {
 public:
  virtual ~IxKelmoCADUndoChangeEvent() = default;
  // The CAD undo list changed (a step was added, undone, redone or the list cleared).
  virtual void OnKelmoCADUndoChanged() = 0;
};
