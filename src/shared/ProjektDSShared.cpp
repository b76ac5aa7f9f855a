/*
 * Describes a project field with its value, and the editor that holds them, to the contract layer;
 * the editor's fields member is inherited but listed as its own.
 */
#include "shared/ProjektDSShared.h"

#include "datasnap/ContractRegistry.h"

VDEFINE_RECORD(TProjektFieldValue,
               RecordBuilder<TProjektFieldValue>("ProjektDSSharedU", "TProjektFieldValue")
                       .Field<&TProjektFieldValue::field>("field")
                       .Field<&TProjektFieldValue::value>("value"))

VDEFINE_CONTRACT(TProjektFieldsEditor,
                 ClassBuilder<TProjektFieldsEditor>("ProjektDSSharedU", "TProjektFieldsEditor")
                         .Field<&TProjektFieldsEditor::fields>("fields"))
VREGISTER_CONTRACT(TProjektFieldsEditor);
