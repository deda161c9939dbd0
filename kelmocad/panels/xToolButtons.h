#pragma once
// xToolButtons: binds a group of a panel's buttons to CAD tools.  A click switches the input mode
// to the button's tool with the entry's argument, or leaves the tool when it is the one running
// (equal ids count as the same tool, whatever their arguments); every button is checked exactly
// while its tool is active.  The group follows tool switches only when the CAD module already
// ran at its creation; it does not listen to module start or stop.  A click without a CAD
// document does nothing.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "xToolButton.h"

#include <QObject>

#include <memory>
#include <vector>

class xToolButtons : public QObject, public IxToolChangeEvent {
  Q_OBJECT

 public:
  using Entries = std::vector<std::shared_ptr<xToolButton>>;

  explicit xToolButtons(Entries entries);
  ~xToolButtons() override;

  const Entries& GetEntries() const { return entries; }

  void OnToolChanging(IxToolChangeEvent*, int, int) override {}
  void OnToolChangeFinished(IxToolChangeEvent*, int, int) override {}
  void OnToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolStateChanged(IxToolChangeEvent*) override {}

 private:
  static void Clicked(const xToolButton& entry);

  Entries entries;
  bool listening = false;
};
