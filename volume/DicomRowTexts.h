#pragma once
// The texts of one DICOM file as the browser's study database files them: a study row, a
// series row and an image row (UTF-8).  ReadDicomFileIdentity fills them.

#include <QString>

struct StudyRowTexts {
  QString patientId;
  QString patientName;
  QString patientSex;
  QString patientBirthDate;  // as stored, not split
  QString studyInstanceUid;
  QString studyId;
  QString studyDescription;
  QString modality;
  QString institutionName;
  QString referringPhysicianName;
  QString studyDate;  // as stored
};

struct SeriesRowTexts {
  QString seriesIdentity;  // Series Instance UID followed directly by the Series Number
  QString seriesDescription;
  QString modality;
  QString seriesDate;
  QString spacingBetweenSlices;
  QString sliceThickness;
  QString numberOfFrames;
};

struct ImageRowTexts {
  QString instanceNumber;
  QString imageComments;
};
