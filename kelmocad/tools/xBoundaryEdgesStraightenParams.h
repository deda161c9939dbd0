#pragma once
// xBoundaryEdgesStraightenParams: the parameters of the boundary-straightening tool and of the
// cut-by-spline tool: how strongly and over what distance the boundary is smoothed, and the
// "Apply" action.
//
// The reflective form the generated tool panels read: per value its range, label, visible and
// enabled flags, a pressed state, change signals and three hooks the owning tool installs
// (changed with the new and the old value, pressed, released); for the action its label, flags,
// state and invoke hook.  A setter stores and calls the changed hook (and signals) only when
// the value differs; values are not clamped to their ranges.
//
// Created by the owning tool without a parent and deleted with it.
//
// @warning GUI thread only.

#include <QObject>
#include <QString>

#include <functional>

class xBoundaryEdgesStraightenParams : public QObject {
  Q_OBJECT

 public:
  xBoundaryEdgesStraightenParams() = default;

  Q_INVOKABLE int GetNumberOfIterationsValue() const { return numberOfIterations; }
  Q_INVOKABLE int GetNumberOfIterationsMin() const { return 1; }
  Q_INVOKABLE int GetNumberOfIterationsMax() const { return 30; }
  Q_INVOKABLE int GetNumberOfIterationsStep() const { return 1; }
  Q_INVOKABLE QString GetNumberOfIterationsLabel() const { return tr("Smooth Strength"); }
  Q_INVOKABLE bool GetNumberOfIterationsVisible() const { return iterationsVisible; }
  Q_INVOKABLE bool GetNumberOfIterationsEnable() const { return iterationsEnabled; }
  Q_INVOKABLE void SetNumberOfIterationsPressed();
  Q_INVOKABLE void SetNumberOfIterationsReleased();
  Q_INVOKABLE void SetNumberOfIterations(int value);
  bool IsNumberOfIterationsPressed() const { return iterationsPressed; }
  void SetNumberOfIterationsVisible(bool on);
  void SetNumberOfIterationsEnable(bool on);

  Q_INVOKABLE float GetSmoothDistanceValue() const { return smoothDistance; }
  Q_INVOKABLE float GetSmoothDistanceMin() const { return 0.0f; }
  Q_INVOKABLE float GetSmoothDistanceMax() const { return 3.0f; }
  Q_INVOKABLE float GetSmoothDistanceStep() const { return 0.05f; }
  Q_INVOKABLE QString GetSmoothDistanceLabel() const { return tr("Smooth Distance"); }
  Q_INVOKABLE bool GetSmoothDistanceVisible() const { return distanceVisible; }
  Q_INVOKABLE bool GetSmoothDistanceEnable() const { return distanceEnabled; }
  Q_INVOKABLE void SetSmoothDistancePressed();
  Q_INVOKABLE void SetSmoothDistanceReleased();
  Q_INVOKABLE void SetSmoothDistance(float value);
  bool IsSmoothDistancePressed() const { return distancePressed; }
  void SetSmoothDistanceVisible(bool on);
  void SetSmoothDistanceEnable(bool on);

  Q_INVOKABLE bool GetApplyVisible() const { return applyVisible; }
  Q_INVOKABLE bool GetApplyEnable() const { return applyEnabled; }
  Q_INVOKABLE void InvokeApply();
  Q_INVOKABLE QString GetInvokeApplyLabel() const { return tr("Apply"); }
  Q_INVOKABLE bool GetApplyState() const { return applyState; }
  void SetApplyState(bool on);
  void SetApplyVisible(bool on);
  void SetApplyEnable(bool on);

  // The owning tool's hooks; empty ones are skipped.
  std::function<void(int value, int old)> numberOfIterationsChanged;
  std::function<void()> numberOfIterationsPressed;
  std::function<void()> numberOfIterationsReleased;
  std::function<void(float value, float old)> smoothDistanceChanged;
  std::function<void()> smoothDistancePressed;
  std::function<void()> smoothDistanceReleased;
  std::function<void()> applyInvoked;

 signals:
  void NotifyNumberOfIterationsChanged(int value, int old);
  void NotifyNumberOfIterationsVisibleChanged(bool on);
  void NotifyNumberOfIterationsEnableChanged(bool on);
  void NotifySmoothDistanceChanged(float value, float old);
  void NotifySmoothDistanceVisibleChanged(bool on);
  void NotifySmoothDistanceEnableChanged(bool on);
  void NotifyApplyStateChanged(bool on);
  void NotifyApplyVisibleChanged(bool on);
  void NotifyApplyEnableChanged(bool on);

 private:
  int numberOfIterations = 10;
  float smoothDistance = 1.0f;
  bool iterationsVisible = true, iterationsEnabled = true, iterationsPressed = false;
  bool distanceVisible = true, distanceEnabled = true, distancePressed = false;
  bool applyVisible = true, applyEnabled = true, applyState = false;
};
