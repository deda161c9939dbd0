#include "TXmlListFields.h"

namespace {

const QVector<TXmlFieldDeclaration> kImageRowFields = {
    {"series_instance_UID", "string", "200", nullptr},
    {"image_filename", "string", "255", nullptr},
    {"image_instance_number", "i4", nullptr, nullptr},
    {"image_type", "i4", nullptr, nullptr},
    {"image_comment", "string", "8", nullptr},
    {"image_datetime", "dateTime", nullptr, nullptr},
};

const QVector<TXmlFieldDeclaration> kSeriesRowFields = {
    {"study_instance_UID", "string", "200", nullptr},
    {"series_instance_UID", "string", "200", nullptr},
    {"series_instance_UID_real", "string", "200", nullptr},
    {"series_type", "i4", nullptr, nullptr},
    {"series_description", "string", "20", nullptr},
    {"series_code", "string", "3", nullptr},
    {"series_datetime", "dateTime", nullptr, nullptr},
    {"series_modality", "string", "20", nullptr},
    {"series_thickness", "string", "20", nullptr},
    {"series_spacing", "string", "20", nullptr},
    {"images_count", "i4", nullptr, nullptr},
    {"project_filename", "string", "255", nullptr},
    {"series_comment", "string", "255", nullptr},
};

const QVector<TXmlFieldDeclaration> kStudyRowFields = {
    {"study_instance_UID", "string", "200", nullptr},
    {"study_instance_UID_real", "string", "200", nullptr},
    {"patient_name", "string", "27", nullptr},
    {"patient_id_num", "string", "100", nullptr},
    {"patient_dob", "dateTime", nullptr, nullptr},
    {"patient_address", "string", "6", nullptr},
    {"patient_sex", "string", "6", nullptr},
    {"study_description", "string", "22", nullptr},
    {"study_datetime", "dateTime", nullptr, nullptr},
    {"study_accession_no", "string", "7", nullptr},
    {"study_code", "string", "5", nullptr},
    {"study_modalities", "string", "2", nullptr},
    {"study_inst_name", "string", "24", nullptr},
    {"study_ref_phy_name", "string", "13", nullptr},
    {"study_comment", "bin.hex", nullptr, "Text"},
    {"images_count", "i4", nullptr, nullptr},
};

}  // namespace

QVector<TXmlFieldDeclaration> ListFieldDeclarations(const QString& listName) {
  if (listName == QLatin1String("xmlImagesList")) return kImageRowFields;
  if (listName == QLatin1String("xmlSeriesList")) return kSeriesRowFields;
  if (listName == QLatin1String("xmlStudiesList")) return kStudyRowFields;
  return {};
}
