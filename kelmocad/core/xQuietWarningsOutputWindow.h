#pragma once
// xQuietWarningsOutputWindow: VTK's output window while CAD views run.  Rendering the CAD views
// (smoothing, depth peeling and FXAA on software OpenGL among them) makes VTK print warnings that
// mean nothing to a user; switching VTK's global warning display off for them would also switch
// off every error event of the process (vtkErrorMacro fires ErrorEvent only while the display is
// on).  Instead this window sits in front of the output window installed before it: while a
// Scope is open anywhere, warnings and generic warnings are dropped; errors, text and debug text
// pass on to the window before it (unless a LogScope is open, below), and outside a Scope
// everything does.  Observers of WarningEvent and ErrorEvent on the objects themselves are
// untouched by all this.
//
// A LogScope goes further for work that reports its own failures to the user (the bone
// segmentation's relabel step): while one is open, every message, errors included, is written to
// the program log instead of reaching the window before this one, whose boxes would show VTK's
// raw text; the work finds out what failed from its results and says so in its own words.
//
// @warning Scopes are opened and closed on the GUI thread; a warning from another thread while
// a Scope is open is dropped too, and any message from another thread while a LogScope is open
// goes to the log.

#include <vtkOutputWindow.h>
#include <vtkSmartPointer.h>

#include <atomic>

class xQuietWarningsOutputWindow : public vtkOutputWindow {
 public:
  static xQuietWarningsOutputWindow* New();
  vtkTypeMacro(xQuietWarningsOutputWindow, vtkOutputWindow)

  // Puts a quiet window in front of VTK's current output window unless it is one already (another
  // part of the program may have installed its own window since).
  static void Install();
  // Whether warnings are being dropped now.
  static bool IsQuiet() { return depth.load() > 0; }

  // Warnings are dropped while it lives (the window is installed when needed).
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  // Messages go to the log, not on, while it lives (from any thread, nested scopes included).
  class LogScope {
   public:
    LogScope();
    ~LogScope();
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;
  };
  // Whether messages go to the log now.
  static bool IsLogOnly() { return logDepth.load() > 0; }

  void DisplayText(const char* text) override;
  void DisplayErrorText(const char* text) override;
  void DisplayWarningText(const char* text) override;
  void DisplayGenericWarningText(const char* text) override;
  void DisplayDebugText(const char* text) override;

  // The window messages pass on to.
  vtkOutputWindow* GetNext() const { return next; }

  xQuietWarningsOutputWindow(const xQuietWarningsOutputWindow&) = delete;
  xQuietWarningsOutputWindow& operator=(const xQuietWarningsOutputWindow&) = delete;

 protected:
  xQuietWarningsOutputWindow() = default;
  ~xQuietWarningsOutputWindow() override = default;

 private:
  // Logs the text when a LogScope is open and tells whether it did.
  static bool LogInstead(const char* text);

  static std::atomic<int> depth;
  static std::atomic<int> logDepth;
  vtkSmartPointer<vtkOutputWindow> next;
};
