#pragma once
// TAbutmentBarConstructionWidget: the "Bar Construction" step panel of the bars on abutments.
// Two exclusive mode buttons, "Bar" (the start) and "Abutment", choose what the user shapes; the
// panel below them is the bar construction panel (tool 66, on the reconstruction's bar part) or
// the parametric abutments panel (tool 75, on the reconstruction), and starts its own tool when
// shown.  What is not being edited stays in view as half-transparent context: in Bar mode every
// abutment, in Abutment mode the bar.  The reconstruction makes these representations and the
// input mode owns them from the hand-over; they show with the next tool switch (so a rebuild
// while that tool already runs keeps the ones on screen until the tool after).
//
// Every show, and every release of a mode button while the panel is shown (also of the checked
// one), builds the embedded panel for the checked mode anew.  The buttons are heard only while
// the panel is shown, so each show listens exactly once.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include <QWidget>

#include <memory>

class QButtonGroup;
class QVBoxLayout;
class TVLButton;
class xBarCustomAbutmentReconstruction;

class TAbutmentBarConstructionWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TAbutmentBarConstructionWidget(xBarCustomAbutmentReconstruction* reconstruction, QWidget* parent = nullptr);
  ~TAbutmentBarConstructionWidget() override;

  // The embedded panel of the checked mode; null before the first show.
  QWidget* GetModePanel() const { return modePanel; }
  // Builds the embedded panel of the checked mode and hands the input mode the other part's
  // context representations.
  void RebuildModePanel();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  xBarCustomAbutmentReconstruction* reconstruction = nullptr;
  QVBoxLayout* frmItemsLayout = nullptr;
  TVLButton* btnBar = nullptr;
  TVLButton* btnAbutment = nullptr;
  // Without a parent: it is the panel's own, and no Qt parent deletes it behind its back.
  std::unique_ptr<QButtonGroup> group;
  QWidget* modePanel = nullptr;
};
