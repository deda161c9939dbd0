#pragma once
// IxToolFactory: builds the tool widget of a tool id for the input mode.  The tool library
// implements it (the tools sit above the core) and installs it on the input mode.

#include <memory>

class xObject;
class xWidget;

class IxToolFactory {
 public:
  virtual ~IxToolFactory() = default;
  // Runs the id's check and, when it holds, builds the widget into `widget` (ids without a widget
  // leave it empty).  False when the check failed; the factory has shown its message then.
  virtual bool BuildTool(int toolId, xObject* params, std::unique_ptr<xWidget>& widget) = 0;
};
