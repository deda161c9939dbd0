#pragma once
// TToolWidget: the option panel of a CAD tool.  Two CAD workflow wizards are tool widgets, the
// project set-up and the reconstruction set-up, because their pages drive one tool each.
//
// Built so far: the panel with its title, hidden until a layout shows it, and the id of its
// tool (0 for the wizards, which run no tool yet).
//
// @warning GUI thread only.

#include <QWidget>

class QLabel;

class TToolWidget : public QWidget {
  Q_OBJECT

 public:
  // A hidden child of `parent` named `className`, with the title translated in that context.
  TToolWidget(QWidget* parent, int toolId, const char* className, const char* title);
  ~TToolWidget() override;

  int GetToolId() const { return toolId; }
  QLabel* GetTitleLabel() const { return titleLabel; }

 private:
  int toolId = 0;
  QLabel* titleLabel = nullptr;
};
