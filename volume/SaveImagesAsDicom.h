#pragma once
// Saving one image of the planner's series export as a DICOM file, through two external tools:
// our converter `dicom2` (raw pixels to a DICOM CT image, in place) and DCMTK's `dcmodify`
// (patient, series, window and geometry tags).
//
// Where the tools are found:
//  - the converter: setting "DicomExport/ConversionTool", else "dicom2" in the program's folder;
//  - the tag editor: setting "DicomExport/TagEditorTool", else "dcmodify" on the PATH.
// Each run may take 30 s to start and 30 s to finish.

#include <QString>

// The texts the tag editor writes.
struct TDicomExportTexts {
  QString patientName;        // (0010,0010)
  QString patientId;          // (0010,0020)
  QString seriesDescription;  // (0008,103E)
  QString comment;            // (0020,4000), left out when empty
  QString windowWidth;        // (0028,1051), a number as text
  QString windowCenter;       // (0028,1050), a number as text
};

// The file an image is saved as: base + "_" + image number + ".dcm".
QString DicomExportFileName(const QString& baseFileName, const QString& imageNumber);

// Writes size[0] x size[1] signed 16-bit pixels as DicomExportFileName(...), with the pixel
// spacing (x and y of `pixelSpacing`), the position (3 values, mm) and the row and column
// directions (the first 6 of the 9 direction values).  Returns 1 when both tools ran and
// succeeded, 0 otherwise (each failure is reported in a message box); after a failure no
// half-made file is left under the output name.
int SaveImagesAsDicom(const short* pixels, const int size[2], const double pixelSpacing[3],
                      const double position[3], const double directions[9],
                      const QString& imageNumber, const TDicomExportTexts& texts,
                      const QString& baseFileName);

// The tools as they are found now (empty when the tag editor is not on the PATH).
QString DicomConversionTool();
QString DicomTagEditorTool();
