#pragma once

#include <QString>

// The customer record's rules without widgets: which editor a mandatory field marks, the texts of
// the address check and what the back button does.
namespace KundenDetailRules {

// The tabs of the record.
enum TKundTab {
    tiMain = 0,
    tiAnsprech = 1,
    tiEreignisse = 2,
    tiRabatte = 3,
    tiBelege = 4,
    tiStatistik = 5,
    tiDokumente = 6,
    tiMap = 7,
    tcAnrede = 8,
    tiDirektmarketing = 9,
    tiVarifyAddress = 10,
    tiInfo = 11,
    tiWerkstatt = 12,
    kTabCount = 13
};

// The field of the record's table whose editor a mandatory field of the server marks, or empty
// for a name the record does not know. The server calls the town "ortsname".
QString EditorFieldOfPflichtfeld(const QString &fieldname);

// One address: as typed, or a candidate of the address check.
struct TAddress
{
    QString strasse, hausnummer, plz, ortsteil, ort, land;
};
// The first entry of the address check: "street no, postcode town, country".
QString EnteredAddressText(const TAddress &a);
// A candidate: "street no, postcode district town, country".
QString CandidateAddressText(const TAddress &a);

// What the back button does on the record.
enum class TBackAction {
    CallOnBackAndClose, // the opener's hook, then the main form closes the record
    ToMainTab,          // back to the master data first
    CallOnBackAndStay,  // the opener's hook decides
    Close               // the main form closes the record
};
TBackAction BackActionOf(bool hasOnBack, bool exitOnBack, int activeTab);

} // namespace KundenDetailRules
