#pragma once
// TPanoramicFrameSliders: the two sliders of the panoramic frame under the planner's panes.
//
//  - "Offset of panoramic curve": -20 to 20 model units across the arch (the value field shows
//    them in millimetres);
//  - "Rotate": the tilt of the cross sections, -89 to 89 degrees.
//
// The panel only shows and reports values: the main window moves the frame when a slider moves
// (offsetMoved, tiltMoved) and shows the frame's own changes through the silent setters, which
// emit nothing.  A note line under the sliders says why a move was not taken.
//
// @sa TDentalCoordinate::ShiftCurve, TDentalCoordinate::SetTiltAngle

#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

class TPanoramicFrameSliders : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kOffsetRange = 20;
  static constexpr int kTiltRange = 89;

  explicit TPanoramicFrameSliders(QWidget* parent = nullptr);

  // Millimetres per model unit for the offset's value field; without it the field shows model
  // units.
  void SetMillimetresPerUnit(std::function<double()> query);
  // Set without emitting (values beyond the range are limited).
  void SetOffsetSilently(int units);
  void SetTiltSilently(int degrees);
  int GetOffset() const;
  int GetTilt() const;
  QSlider* GetOffsetSlider() const { return offsetSlider; }
  QSlider* GetTiltSlider() const { return tiltSlider; }
  QLabel* GetOffsetValue() const { return offsetValue; }
  QLabel* GetTiltValue() const { return tiltValue; }
  // The note line; empty hides it.
  void SetNote(const QString& text);
  QString GetNote() const;

 signals:
  void offsetMoved(int units);
  void tiltMoved(int degrees);

 private:
  void ShowValues();

  QSlider* offsetSlider = nullptr;
  QSlider* tiltSlider = nullptr;
  QLabel* offsetValue = nullptr;
  QLabel* tiltValue = nullptr;
  QLabel* note = nullptr;
  std::function<double()> millimetresPerUnit;
};
