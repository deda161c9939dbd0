#pragma once
// T3DObjectPropertiesWidget: the icon-button row of an object card: move/rotate (hidden unless a
// caller shows it), left (a toggle) and right (a plain button whose state only its icon shows).
// The icons come from <application folder>/../Resources-VL/icons/, each loaded once per process;
// a missing file gives an empty icon and the button stays usable.
//
// @warning GUI thread only.

#include <QIcon>
#include <QWidget>

class TButton;

class T3DObjectPropertiesWidget : public QWidget {
  Q_OBJECT

 public:
  explicit T3DObjectPropertiesWidget(QWidget* parent = nullptr);

  void SetLeftButtonOn(bool on);
  void SetRightButtonOn(bool on);
  void SetLeftButtonVisible(bool visible);
  void SetRightButtonVisible(bool visible);
  // The cached icon of index 0-5 (left off, right off, left on, right on, move/rotate, move/rotate
  // selected); an empty icon outside that range or for a missing file.
  static QIcon GetObjectIcon(int index);
  // The file an index names; empty outside 0-5.
  static QString IconPath(int index);

  TButton* GetMoveRotateButton() const { return moveRotate; }
  TButton* GetLeftButton() const { return left; }
  TButton* GetRightButton() const { return right; }

 signals:
  void moveRotateButtonClicked();
  void leftButtonToggled(bool on);
  void rightButtonClicked(bool on);

 private:
  TButton* moveRotate = nullptr;
  TButton* left = nullptr;
  TButton* right = nullptr;
};
