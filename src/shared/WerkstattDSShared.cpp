/*
 * Describes the workshop-order contracts to the contract layer, member by member under the names
 * given as strings. The field-value record serves as the element of the editor's list; the three
 * contract classes are also registered.
 */
#include "shared/WerkstattDSShared.h"

#include "datasnap/ContractRegistry.h"

// The members field and value are inherited from TEditorFieldValue, and the editor's fields list
// from TFieldsEditor; they are bound here through the workshop types.
VDEFINE_RECORD(TWerkstattFieldValue,
               RecordBuilder<TWerkstattFieldValue>("WerkstattDSSharedU", "TWerkstattFieldValue")
                       .Field<&TWerkstattFieldValue::field>("field")
                       .Field<&TWerkstattFieldValue::value>("value"))

VDEFINE_CONTRACT(TWerkstattFieldsEditor,
                 ClassBuilder<TWerkstattFieldsEditor>("WerkstattDSSharedU",
                                                      "TWerkstattFieldsEditor")
                         .Field<&TWerkstattFieldsEditor::fields>("fields"))
VREGISTER_CONTRACT(TWerkstattFieldsEditor);

VDEFINE_CONTRACT(TLieferAdresse,
                 ClassBuilder<TLieferAdresse>("WerkstattDSSharedU", "TLieferAdresse")
                         .Field<&TLieferAdresse::kundnr>("kundnr")
                         .Field<&TLieferAdresse::vorname>("vorname")
                         .Field<&TLieferAdresse::name>("name")
                         .Field<&TLieferAdresse::strasse>("strasse")
                         .Field<&TLieferAdresse::PLZ>("PLZ")
                         .Field<&TLieferAdresse::ort>("ort")
                         .Field<&TLieferAdresse::telefon1>("telefon1")
                         .Field<&TLieferAdresse::telefon2>("telefon2"))
VREGISTER_CONTRACT(TLieferAdresse);

// kaufdatum is a plain double and garantieM a count of months; all three members start at 0, so an
// unset value cannot be told from a zero.
VDEFINE_CONTRACT(TStatusAuftrag,
                 ClassBuilder<TStatusAuftrag>("WerkstattDSSharedU", "TStatusAuftrag")
                         .Field<&TStatusAuftrag::kaufdatum>("kaufdatum")
                         .Field<&TStatusAuftrag::garantieM>("garantieM")
                         .Field<&TStatusAuftrag::anzahlung>("anzahlung"))
VREGISTER_CONTRACT(TStatusAuftrag);
