#pragma once
// T3DObjectWidget: one object card: the name, a preview picture and the button row.  The card
// under the pointer is tinted with the colour scheme's "InactiveTabs" colour, the selected card
// with its "TextColor" colour (read from the settings each time).
//
// @warning GUI thread only.

#include "T3DObjectDescription.h"

#include <QWidget>

class QFrame;
class QLabel;
class T3DObjectPropertiesWidget;

class T3DObjectWidget : public QWidget {
  Q_OBJECT

 public:
  explicit T3DObjectWidget(QWidget* parent = nullptr);

  void SetDescription(const T3DObjectDescription& description);
  const T3DObjectDescription& GetDescription() const { return description; }
  void SetSelected(bool on);
  bool IsSelected() const { return selected; }
  void SetRightButtonOn(bool on);
  QSize sizeHint() const override;

  // The two tints' style sheets, from the settings now.
  static QString HoverStyle();
  static QString SelectedStyle();

  QLabel* GetNameLabel() const { return labelName; }
  QLabel* GetImageLabel() const { return labelImage; }
  T3DObjectPropertiesWidget* GetProperties() const { return properties; }

 protected:
  bool event(QEvent* event) override;

 private:
  void Restyle(const QString& sheet);

  T3DObjectDescription description;
  QLabel* labelName = nullptr;
  QLabel* labelImage = nullptr;
  T3DObjectPropertiesWidget* properties = nullptr;
  bool selected = false;
};
