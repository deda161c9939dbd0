#pragma once
// xCallbackCommand: a vtkCommand that calls function objects when the observed VTK event fires.
// The full callback gets (caller, event id, client data, call data); the simple one no
// arguments; both run when both are set, the full one first.  A disabled command calls nothing.
// With abortAfterCall set every call also sets the abort flag, so lower-priority observers of
// the event are skipped.

#include <vtkCommand.h>

#include <functional>

class xCallbackCommand : public vtkCommand {
 public:
  using FullCallback = std::function<void(vtkObject* caller, unsigned long eventId, void* clientData, void* callData)>;
  using SimpleCallback = std::function<void()>;

  vtkBaseTypeMacro(xCallbackCommand, vtkCommand)
  static xCallbackCommand* New() { return new xCallbackCommand; }

  void Execute(vtkObject* caller, unsigned long eventId, void* callData) override;

  virtual void SetClientData(void* data) { clientData = data; }
  virtual void* GetClientData() { return clientData; }
  virtual void SetCallback(FullCallback callback) { full = std::move(callback); }
  virtual void SetCallback(SimpleCallback callback) { simple = std::move(callback); }
  virtual void SetClientDataDeleteCallback(void (*callback)(void*)) { clientDataDelete = callback; }

  void SetEnabled(int on) { enabled = on; }
  int GetEnabled() const { return enabled; }
  void SetAbortAfterCall(int on) { abortAfterCall = on; }

 protected:
  xCallbackCommand() = default;
  ~xCallbackCommand() override;

 private:
  void (*clientDataDelete)(void*) = nullptr;
  FullCallback full;
  SimpleCallback simple;
  int enabled = 1;
  int abortAfterCall = 0;
  void* clientData = nullptr;
};
