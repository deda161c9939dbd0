#pragma once
// The CAD module's five planner-facing event sources with their fire operations.  The tool,
// undo and orientation operations skip the sender; the module start and end reach everyone.

#include "IxKelmoCADEvents.h"
#include "xEventSource.h"

class xKelmoCADToolChangeEventSource : public xEventSource<IxKelmoCADToolChangeEvent, 50> {
 public:
  void FireCADToolChanged(IxKelmoCADToolChangeEvent* sender, int tool) const;
  void FireCADToolStateChanged(IxKelmoCADToolChangeEvent* sender) const;
};

class xKelmoCADUndoChangeSource : public xEventSource<IxKelmoCADUndoChangeEvent, 50> {
 public:
  void FireCADUndoChanged(IxKelmoCADUndoChangeEvent* sender) const;
};

class xKelmoCADOrientationMenuSource : public xEventSource<IxKelmoCADOrientationMenuEvent, 50> {
 public:
  void FireOrientationMenu(IxKelmoCADOrientationMenuEvent* sender) const;
};

class xKelmoCADObjectsChangedSource : public xEventSource<IxKelmoCADObjectsChangedEvent, 50> {};

class xKelmoCADModulEventSource : public xEventSource<IxKelmoCADModulEvent, 50> {
 public:
  void FireCADModulStart() const;
  void FireCADModulEnd() const;
};
