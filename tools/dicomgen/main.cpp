// vl_dicomgen: writes a CBCT-like test series of the jaws as real DICOM files.
//
//   vl_dicomgen --out DIR [--size N | --dims COLUMNS,ROWS,SLICES] [--spacing MM | --spacing X,Y,Z]
//               [--slope S] [--intercept I] [--noise HU] [--seed N] [--tilt DEGREES]
//               [--shuffle] [--missing-slice K] [--multiframe] [--jpeg-lossless]
//               [--patient-name TEXT] [--patient-id TEXT] [--series-number N]
//               [--series-description TEXT]
//
// The default is 64^3 voxels over a 150 x 150 x 120 mm field of view; --dims 512,512,400 gives
// the benchmark series (0.29 x 0.29 x 0.3 mm).

#include "CbctSeriesWriter.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace {

using vl::dicomgen::CbctSeriesOptions;

// Succeeds only when the whole text is one number: from_chars stops at the first foreign
// character, so "12mm" stores 12 in the value yet returns false. Empty text, a leading blank and a
// leading plus sign fail too.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

template <typename T>
bool ParseList(const std::string& text, std::vector<T>& values) {
  values.clear();
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    T v{};
    // Without a further comma, npos - start is a huge count that substr clips to the end of the
    // text. An empty item fails, so "1,2," and "1,,2" are refused.
    if (!ParseNumber(text.substr(start, comma - start), v)) return false;
    values.push_back(v);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// Gives exit code 2 for a bad command line, apart from the 1 that main returns when writing fails.
int Usage(const char* message) {
  std::fprintf(stderr, "vl_dicomgen: %s\n", message);
  std::fprintf(stderr,
               "usage: vl_dicomgen --out DIR [--size N | --dims C,R,S] [--spacing MM | --spacing X,Y,Z]\n"
               "       [--slope S] [--intercept I] [--noise HU] [--seed N] [--tilt DEG] [--shuffle]\n"
               "       [--missing-slice K] [--multiframe] [--jpeg-lossless] [--patient-name TEXT]\n"
               "       [--patient-id TEXT] [--series-number N] [--series-description TEXT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  CbctSeriesOptions options;
  std::string out;
  std::vector<int> dims{64, 64, 64};
  std::vector<double> spacing;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i onto the option's value, so the loop's own ++i then goes past it. The value is taken
    // as it stands, which lets "--intercept -1024" through.
    const auto next = [&](std::string& value) {
      if (i + 1 >= argc) return false;
      value = argv[++i];
      return true;
    };
    std::string value;
    // The flags without a value are matched first, because the next(value) test after them
    // consumes an argument.
    if (arg == "--shuffle") {
      options.shuffleFileNames = true;
    } else if (arg == "--multiframe") {
      options.multiFrame = true;
    } else if (arg == "--jpeg-lossless") {
      options.jpegLossless = true;
    } else if (!next(value)) {
      return Usage(("missing value or unknown option: " + arg).c_str());
    } else if (arg == "--out") {
      out = value;
    } else if (arg == "--size") {
      int n = 0;
      if (!ParseNumber(value, n) || n < 1) return Usage("bad --size");
      // --size and --dims fill the same vector, so the later one on the command line wins.
      dims = {n, n, n};
    } else if (arg == "--dims") {
      if (!ParseList(value, dims) || dims.size() != 3) return Usage("bad --dims");
    } else if (arg == "--spacing") {
      if (!ParseList(value, spacing) || (spacing.size() != 1 && spacing.size() != 3)) return Usage("bad --spacing");
      if (spacing.size() == 1) spacing = {spacing[0], spacing[0], spacing[0]};
    } else if (arg == "--slope") {
      // A zero slope would turn every stored value into the intercept.
      if (!ParseNumber(value, options.rescaleSlope) || options.rescaleSlope == 0) return Usage("bad --slope");
    } else if (arg == "--intercept") {
      if (!ParseNumber(value, options.rescaleIntercept)) return Usage("bad --intercept");
    } else if (arg == "--noise") {
      if (!ParseNumber(value, options.noiseAmplitude) || options.noiseAmplitude < 0) return Usage("bad --noise");
    } else if (arg == "--seed") {
      if (!ParseNumber(value, options.seed)) return Usage("bad --seed");
    } else if (arg == "--tilt") {
      if (!ParseNumber(value, options.geometry.tiltDegrees)) return Usage("bad --tilt");
    } else if (arg == "--missing-slice") {
      if (!ParseNumber(value, options.missingSlice)) return Usage("bad --missing-slice");
    } else if (arg == "--patient-name") {
      options.patientName = value;
    } else if (arg == "--patient-id") {
      options.patientId = value;
    } else if (arg == "--series-number") {
      if (!ParseNumber(value, options.seriesNumber)) return Usage("bad --series-number");
    } else if (arg == "--series-description") {
      options.seriesDescription = value;
    } else {
      return Usage(("unknown option: " + arg).c_str());
    }
  }
  if (out.empty()) return Usage("--out is required");
  // Rows and Columns are unsigned 16-bit attributes in DICOM, hence 65535; the slice count has a
  // lower bound alone.
  if (dims[0] < 1 || dims[1] < 1 || dims[2] < 1 || dims[0] > 65535 || dims[1] > 65535) return Usage("bad size");

  // FieldOfView returns a new geometry with a tilt of 0, so the parsed tilt is carried across.
  // Doing this after the loop makes the order of --tilt, --dims and --spacing irrelevant.
  const double tilt = options.geometry.tiltDegrees;
  options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(dims[0], dims[1], dims[2]);
  options.geometry.tiltDegrees = tilt;
  if (!spacing.empty()) {
    // Written as a negated test so that a NaN, which from_chars accepts as "nan", is refused as
    // well: comparing it with 0 gives false.
    if (!(spacing[0] > 0 && spacing[1] > 0 && spacing[2] > 0)) return Usage("bad --spacing");
    options.geometry.columnSpacing = spacing[0];
    options.geometry.rowSpacing = spacing[1];
    options.geometry.sliceSpacing = spacing[2];
  }

  vl::dicomgen::WrittenCbctSeries written;
  std::string error;
  if (!vl::dicomgen::WriteCbctSeries(options, out, written, error)) {
    std::fprintf(stderr, "vl_dicomgen: %s\n", error.c_str());
    return 1;
  }
  // On success standard output carries just the two UIDs, study first; error messages go to
  // stderr, so a script can capture this line.
  std::printf("%s %s\n", written.studyInstanceUid.c_str(), written.seriesInstanceUid.c_str());
  return 0;
}
