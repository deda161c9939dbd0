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
  QString studyTime;  // as stored
  QString accessionNumber;
};

struct SeriesRowTexts {
  QString seriesIdentity;  // Series Instance UID followed directly by the Series Number
  QString seriesDescription;
  QString modality;
  QString seriesDate;
  QString spacingBetweenSlices;
  QString sliceThickness;
  QString numberOfFrames;
  QString seriesInstanceUid;  // the UID alone
  QString seriesTime;
  QString bodyPartExamined;
  QString protocolName;
};

struct ImageRowTexts {
  QString instanceNumber;
  QString imageComments;
  QString imageType;  // the value as stored, parts joined by "\\"
  QString contentDate;
  QString contentTime;
};
