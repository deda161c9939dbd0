#pragma once
// TValueWindowToolBox: the common frame of the dock tool boxes that work on a value window
// [Left, Right] of the volume (bone removal, path tracker): a window-form ShadeWidget whose two
// handles show the window, the "Left" and "Right" spin boxes kept in step with it, a line, and a
// grid the tool box fills with its own controls.  While the tool box is open the window is shown
// as the red highlight of the slice views; closing it ends the highlight.
//
// The window starts from the settings group's `Left` (0) and `Right` (1000).
//
// GUI thread only.
//
// @sa TBoneRemovalToolBox, TPathTrackerToolBox, TVolumeToolHost

#include "TToolBox.h"

#include <memory>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QVBoxLayout;
class ShadeWidget;
class TVolumeToolHost;

class TValueWindowToolBox : public TToolBox {
  Q_OBJECT

 public:
  // host: owned; null gives the silent host.  settingsGroup: where Left and Right are kept.
  TValueWindowToolBox(const QString& title, const QString& settingsGroup, std::unique_ptr<TVolumeToolHost> host,
                      QWidget* parent);
  ~TValueWindowToolBox() override;

  ShadeWidget* GetEditor() const { return editor; }
  TVolumeToolHost& Host() const { return *host; }
  int WindowLow() const;
  int WindowHigh() const;
  // Closed and waiting for its deletion: a new request makes a new tool box.
  bool IsClosing() const { return closing; }

  QVBoxLayout* verticalLayout_2 = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QLabel* label = nullptr;
  QSpinBox* edtLeft = nullptr;
  QLabel* label_2 = nullptr;
  QSpinBox* edtRight = nullptr;
  QFrame* line = nullptr;
  QGridLayout* gridLayout = nullptr;

 public Q_SLOTS:
  // The editor's handles were dragged: the spin boxes follow.
  void optionsChangedSmall();
  // A spin box changed: the editor follows.
  void editBoxChange(int value);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The spin boxes take the editor's window with their signals blocked; each one's range keeps
  // Left <= Right.
  void SyncSpinBoxes();
  void WriteWindowSettings();

  const QString settingsGroup;

 private:
  std::unique_ptr<TVolumeToolHost> host;
  ShadeWidget* editor = nullptr;
  bool closing = false;
};
