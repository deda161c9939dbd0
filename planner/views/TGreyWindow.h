#pragma once
// TGreyWindow: the grey window of the slice providers' own images (TMPRProvider::GetMPRImage,
// TCPRProvider::GetGreyImage).
//
//   grey = 0 below low, 255 above high, else (int)((value - low) * 255 / (high - low))
//
// truncated, not rounded (the presenters' TWindowLevelMap rounds; the providers' images keep
// the truncation their report pictures were made with).  A window narrower than one raw value
// counts as one value wide, a threshold at low.
//
// @sa TMPRProvider, TCPRProvider, TWindowLevelMap

#include <QRgb>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QImage;

class TGreyWindow {
 public:
  TGreyWindow(int low, int high);

  // The grey level 0..255 of a raw value.
  int Grey(int value) const {
    if (value < low) return 0;
    if (value > high) return 255;
    return static_cast<int>((value - low) * scale);
  }
  // Opaque grey ARGB of each of count raw values (through a table of the window's raw values, so
  // a re-windowed slice costs one look-up a pixel).  Safe to call from several threads at once.
  void GreyRow(const short* values, int count, QRgb* line) const;

  // Makes image a width x height RGB32 image, keeping it when it already has that size.  False
  // (image reset) when it cannot be allocated or the size is not positive.
  static bool FitImage(std::unique_ptr<QImage>& image, int width, int height);

  // Asked with the byte count before FitImage allocates an image; false makes the allocation
  // fail as if the memory were not there.  Without one every allocation is tried.  For tests
  // and memory budgets; GUI thread only.
  using AllocationGuard = std::function<bool(std::size_t bytes)>;
  static void SetAllocationGuard(AllocationGuard guard);

 private:
  int low;
  int high;
  double scale;
  // The colours of the raw values tableLow .. tableHigh: the window and one value on each side
  // of it, within the range of a short.
  int tableLow = 0;
  int tableHigh = 0;
  std::vector<QRgb> table;
};
