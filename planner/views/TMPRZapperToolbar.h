#pragma once
// TMPRZapperToolbar: the navigation column of a plane view pane (axial, coronal, sagittal): zoom
// and pan buttons that step continuously almost at once while held (1 ms delay and interval) and
// the slice slider under them, which moves the pane's view through its volume (model units from
// the volume's near end along the view's normal).
//
// TCPRZapperToolbar: the panoramic pane's column: the same six buttons and the two buttons that
// move the panoramic curve across the arch; no slider.  In the panoramic-curve editing layout the
// offset buttons leave the column.
//
// @warning GUI thread only.
//
// @sa TZapperToolbar, TPresenterWindow2D

#include "TZapperToolbar.h"

class TWidget2D;

class TMPRZapperToolbar : public TZapperToolbar {
  Q_OBJECT

 public:
  explicit TMPRZapperToolbar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TMPRZapperToolbar() override;

  // The slider's range and value follow the view's slice extent and position, silently.
  void SyncWithView() override;

 public slots:
  void SliceChanged(int value);

 protected:
  TWidget2D* View() const;
};

class TCPRZapperToolbar : public TMPRZapperToolbar {
  Q_OBJECT

 public:
  // The layout in which the panoramic curve is edited: no offset buttons there.
  static constexpr int kCurveEditingLayout = 16;

  explicit TCPRZapperToolbar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TCPRZapperToolbar() override;

  void ShowGap(bool show) override;
  TButton* GetIncreaseButton() const { return increaseButton; }
  TButton* GetDecreaseButton() const { return decreaseButton; }

 public slots:
  void cprOffsetClicked();

 private:
  TButton* increaseButton = nullptr;
  TButton* decreaseButton = nullptr;
};
