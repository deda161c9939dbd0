#pragma once
// xToolChangeListening: keeps a step panel among the input mode's tool-change listeners for the
// panel's life.  It registers only when the CAD module runs at construction, and unregisters only
// when it registered and the module still runs (a stopped module took its input mode with it).
//
// @warning GUI thread only; a member of the listener, so it goes before the listener does.

class IxToolChangeEvent;

class xToolChangeListening {
 public:
  explicit xToolChangeListening(IxToolChangeEvent* listener);
  ~xToolChangeListening();
  xToolChangeListening(const xToolChangeListening&) = delete;
  xToolChangeListening& operator=(const xToolChangeListening&) = delete;

  bool IsListening() const { return listening; }

 private:
  IxToolChangeEvent* listener = nullptr;
  bool listening = false;
};
