#pragma once
// xToolFactory: builds the CAD tool widgets by tool id (1 to 80) for the input mode, with each
// tool's check on the parameter object and the class-wide variants set just before the widget is
// built.  Ids 31, 32, 35 and 36 report a failed check with a message box ("Model has to be
// selected!", "Undercut has to be selected!"); the other checks fail silently.  Ids 57 and 58
// stay active without a widget; an id outside 0 to 80 is refused (the switch ends at tool 0).
//
// @warning GUI thread only.

#include "IxToolFactory.h"

class xInputMode;

class xToolFactory : public IxToolFactory {
 public:
  bool BuildTool(int toolId, xObject* params, std::unique_ptr<xWidget>& widget) override;
};

// Installs the factory on the input mode, registers the tool data classes it reads back and
// fills the tool classes' class-wide defaults.
void InstallToolFactory(xInputMode* mode);
