#pragma once
// xToothNumberLabels: the number labels of a per-tooth tool, one per tooth record, made the first
// time the tool sees the main 3D view and kept until the tool goes.  The labels are drawn in the
// tools' label green; the tool decides where each one sits (Show) and hides the rest.
//
// @warning GUI thread only.

#include "xToothNumberLabel.h"

#include <memory>
#include <unordered_map>

class xToothInfo;
class xViewWidget;

class xToothNumberLabels {
 public:
  xToothNumberLabels() = default;
  // Takes every label out of the views of the document's layout.
  ~xToothNumberLabels();
  xToothNumberLabels(const xToothNumberLabels&) = delete;
  xToothNumberLabels& operator=(const xToothNumberLabels&) = delete;

  // The tooth's label, made and added to the view's main renderer (without clipping) when new.
  xToothNumberLabel* Ensure(const xToothInfo& tooth, xViewWidget* view);
  xToothNumberLabel* Find(const xToothInfo* tooth) const;
  void HideAll();
  // Anchors the tooth's label at the world point, projects it through the view and shows it.
  void Show(const xToothInfo* tooth, const double world[3], xViewWidget* view);
  int Count() const { return static_cast<int>(labels.size()); }

 private:
  std::unordered_map<const xToothInfo*, std::unique_ptr<xToothNumberLabel>> labels;
};
