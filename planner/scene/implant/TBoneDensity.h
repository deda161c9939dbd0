#pragma once
// TBoneDensity: the bone-density evaluator of one implant.  It samples the main volume in a
// cylindrical shell around the implant, split into levels along the axis, rings across the shell
// thickness and sectors around the axis, and keeps the mean voxel value of every cell.  It draws
// the cells into the 2D views, makes the profile graph of the report and writes the cells as a
// semicolon-separated file.
//
// Cell (level a, ring b, sector c) has the index c + b * sectors + a * rings * sectors.  Its
// corners are start + (a * L / levels) * axis + (r0 + b * T / rings) * dir(c), dir(c) being the
// reference direction turned about the axis by c * 2 pi / sectors; level 0 is at the start point,
// the end opposite to the axis direction.
//
// A cell that got no samples (a degenerate edge) is kept apart: its value is 0, it is left out
// of the statistics and the drawing, and the export writes 0 for it, so no NaN appears anywhere.
//
// All on the GUI thread.  Lengths are model units.

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

class TBitmap;
class TRawData;
class TWidget2D;

class TBoneDensity {
 public:
  // Green and red thresholds and the thickness from the "BoneDensity" settings (thickness in
  // millimetres, converted with the main volume; 2 model units without one).
  TBoneDensity();

  // Stores the counts and allocates the cells (values undefined until SetGeometry).  Counts
  // below 1 make no cells.
  void SetDimensions(int levels, int rings, int sectors);
  // Places the shell: centre and unnormalised axis give the top and start points; the axis and
  // reference are normalised; every value and count is cleared.
  void SetGeometry(const double centre[3], const double axis[3], const double reference[3],
                   double length, double innerRadius);
  void SetThickness(double value) { thickness = value; }
  void SetThresholds(double greenValue, double redValue) {
    green = greenValue;
    red = redValue;
  }

  void GetCellCorner(int a, int b, int c, double out[3]) const;
  // Samples the cell in the main volume; stores and returns its mean (0 without samples, without
  // a volume, or for an index outside the cells).
  double EvaluateCell(int a, int b, int c);
  // The same on a given volume (the benchmark and the tests feed their own).
  double EvaluateCell(int a, int b, int c, const TRawData& volume);
  // Every cell: levels from the top down, rings outward, sectors in turn.
  void EvaluateAll();
  void EvaluateAll(const TRawData& volume);

  // Red at and below the red threshold, green above the green threshold, a linear blend between.
  QColor GetColor(double value, int alpha) const;
  // Over the sampled cells: sum of the rounded values, their mean and the standard deviation of
  // the unrounded values; all 0 without sampled cells.
  void GetStatistics(double& mean, double& sum, double& stdDev) const;
  // Writes the cells (evaluated now) with CR LF line ends.  False after the "Cannot open export
  // file" information box when the file cannot be written.
  bool ExportCsv(const QString& fileName);

  // The shell's cut with the view (nothing in panoramic views).
  void Draw(TWidget2D* view);
  // The rings and sectors of the level at `distance` from the start point (clamped to the
  // levels, so a plane through the top point shows the top level).
  void DrawCrossSection(TWidget2D* view, double distance);
  // All levels and rings of one sector.
  void DrawLongitudinalSection(TWidget2D* view, int sector);
  // A new width x height bitmap with the density bands, the level profile (top level at the top)
  // and the mean line; the caller owns it.  Null for a size below 1 pixel.
  TBitmap* CreateGraph(double width, double height);

  int GetLevels() const { return levels; }
  int GetRings() const { return rings; }
  int GetSectors() const { return sectors; }
  int GetCellCount() const { return cellCount; }
  double GetThickness() const { return thickness; }
  double GetGreen() const { return green; }
  double GetRed() const { return red; }
  double GetLength() const { return length; }
  double GetInnerRadius() const { return innerRadius; }
  // The current value and sample count of a cell (0 outside the cells).
  double GetValue(int a, int b, int c) const;
  double GetCount(int a, int b, int c) const;

  // The file dialog of the export: takes the start path, answers the chosen file or an empty
  // string.  Tests install their own; an empty chooser restores the save-file dialog.
  using FileChooser = std::function<QString(const QString& start)>;
  static FileChooser SetFileChooser(FileChooser chooser);
  static QString ChooseExportFile(const QString& start);

  // The graph's horizontal position of a value for an image `width` pixels wide.
  static double GraphX(double value, double width);

 private:
  bool ValidCell(int a, int b, int c) const {
    return a >= 0 && a < levels && b >= 0 && b < rings && c >= 0 && c < sectors;
  }
  int Index(int a, int b, int c) const { return c + b * sectors + a * levelStride; }
  // The sector directions dir(0) .. dir(sectors), worked out once per placement.
  void UpdateDirections();
  // The rounded value of a cell, evaluated now.
  double RoundedCell(int a, int b, int c, const TRawData* volume);

  int rings = 0;
  int levels = 0;
  int sectors = 0;
  int levelStride = 0;
  int cellCount = 0;
  double innerRadius = 0;
  double length = 0;
  double thickness = 0;
  double axis[3] = {0, 0, 1};
  double reference[3] = {1, 0, 0};
  double topPoint[3] = {0, 0, 0};
  double startPoint[3] = {0, 0, 0};
  double green = 1500;
  double red = -500;
  std::vector<double> values;
  std::vector<double> counts;
  std::vector<double> directions;  // 3 * (sectors + 1)
};
