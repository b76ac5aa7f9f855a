/*
 * Holds the field tables of the contract classes and records against text fixtures, by name and by
 * order. The fixtures are loaded once into two maps and a list of units, which the later tests
 * only read. Classes are checked in both directions: a described class must be registered, and a
 * registered one must be described. Records are paired with the fixtures through a table kept
 * here.
 */
#include "datasnap/ContractRegistry.h"
#include "shared/ArtikelDSShared.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"
#include "shared/BaseTypes.h"
#include "shared/BelegeShared.h"
#include "shared/KriteriumAndSort.h"
#include "shared/LogistikDSSHared.h"
#include "shared/ProjektDSShared.h"
#include "shared/PropertyTreeDSShared.h"
#include "shared/SuperkasseDSShared.h"
#include "shared/TerminDSShared.h"
#include "shared/VerkaufDSShared.h"
#include "shared/VerkaufKarteiBaumTypen.h"
#include "shared/WerkstattDSShared.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <map>

// The members of every contract class against fixtures written from the contract descriptions
// (tests/shared/wire, one file per contract unit: a class a line, its own members in wire
// order). Round trips read with the same field table they wrote with, so a misspelt or
// misplaced member name passes them; only this comparison with the source catches it.
class tst_ContractWireNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other slots, and they rely on the maps it fills. If it
    // fails, the remaining tests are not run.
    void initTestCase();
    void membersFollowTheDescription_data();
    void membersFollowTheDescription();
    void everyClassOfADescribedUnitIsListed();
    void recordFieldsFollowTheDescription_data();
    void recordFieldsFollowTheDescription();

private:
    // "Unit.TClass" -> its own members in wire order.
    std::map<QString, QStringList> fexpected;
    // "Unit.TRecord" -> its fields in order.
    std::map<QString, QStringList> frecords;
    // Kept apart from the maps so that a class missing from its fixture can be told from a unit
    // that has no fixture at all.
    QStringList funits;
};

namespace {

// Cuts at the first dot, so BaseTypesU.TKundeData gives BaseTypesU.
QString UnitOf(const QString &qualified)
{
    return qualified.left(qualified.indexOf(QLatin1Char('.')));
}

// Relies on a class listing its own fields first and the inherited ones after them. With 5 fields,
// 2 of them from the parent, the loop takes indexes 0 to 2.
QStringList OwnMembers(const ClassInfo &info)
{
    const std::size_t inherited = info.Parent() ? info.Parent()->Fields().size() : 0;
    QStringList members;
    // Written as a sum because both counts are unsigned: a subtraction would wrap to a huge limit
    // if the parent ever had more fields than the class.
    for (std::size_t i = 0; i + inherited < info.Fields().size(); ++i)
        members << QString::fromLatin1(info.Fields()[i].name);
    return members;
}

} // namespace

void tst_ContractWireNames::initTestCase()
{
    // The path is a macro that must expand to a string literal, since QStringLiteral accepts
    // nothing else.
    const QDir dir(QStringLiteral(VELKORA_WIRE_FIXTURES));
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    // A wrong directory yields an empty listing instead of an error, so it has to be caught here.
    QVERIFY(!files.isEmpty());
    for (const QString &file : files) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        // A fixture is named after its contract unit's header; on the wire a class name is
        // qualified by the unit's name, which ends in "U".
        const QString unit = QFileInfo(file).completeBaseName() + QLatin1Char('U');
        // A fixture called BaseTypes.txt is entered as BaseTypesU. The unit is added even if the
        // file describes nothing.
        funits << unit;
        while (!f.atEnd()) {
            // Trimming removes the line end as well, which would otherwise stick to the last
            // member name.
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // A line has an optional word "record", then the type name, then its members. The line
            // is not empty after trimming, so there is at least one word to look at.
            QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const bool record = words.first() == u"record";
            if (record)
                words.removeFirst();
            // Taking the name out leaves just the members in the list.
            const QString qualified = unit + QLatin1Char('.') + words.takeFirst();
            auto &target = record ? frecords : fexpected;
            // A second line for the same type would silently replace the first, so it is refused.
            // The check is per map: a class and a record of the same name do not collide.
            QVERIFY2(!target.count(qualified), qPrintable(qualified));
            // A lone dash states that the type adds no members of its own; without this step it
            // would be compared as a member name.
            if (words == QStringList{QStringLiteral("-")})
                words.clear();
            target[qualified] = words;
        }
    }
}

// One row per described class, so a mismatch in one does not hide the others.
void tst_ContractWireNames::membersFollowTheDescription_data()
{
    QTest::addColumn<QString>("qualified");
    QTest::addColumn<QStringList>("members");
    for (const auto &[qualified, members] : fexpected)
        QTest::newRow(qPrintable(qualified)) << qualified << members;
}

void tst_ContractWireNames::membersFollowTheDescription()
{
    QFETCH(QString, qualified);
    QFETCH(QStringList, members);
    // Null means that the fixture describes a class which is not registered under that name; the
    // check must come before the pointer is used.
    const ClassInfo *info = ContractRegistry::Find(qualified.toStdString());
    QVERIFY2(info, "no such contract class");
    // Lists compare element by element, so two swapped members fail just like a misspelt one.
    QCOMPARE(OwnMembers(*info), members);
}

void tst_ContractWireNames::everyClassOfADescribedUnitIsListed()
{
    // A class the program registers in a unit whose fixture does not list it would travel
    // with names nobody checked. Template instances (arrays, lists) are checked through their
    // named descendants.
    QStringList unlisted, units;
    // This direction starts from the registry, since rows built from the fixtures can never reveal
    // a class they leave out.
    for (const ClassInfo *info : ContractRegistry::All()) {
        const QString qualified = QString::fromLatin1(info->QualifiedName());
        if (qualified.contains(QLatin1Char('<')) || qualified.startsWith(QLatin1String("System.")))
            continue;
        // A class in an unknown unit is reported by its unit only, which keeps one missing fixture
        // from listing all its classes. A registered class described as a record still counts as
        // unlisted, because only the class map is consulted.
        if (!funits.contains(UnitOf(qualified)))
            units << UnitOf(qualified);
        else if (!fexpected.count(qualified))
            unlisted << qualified;
    }
    // Several classes can add the same unit; sorting makes the message independent of registry
    // order.
    units.removeDuplicates();
    units.sort();
    unlisted.sort();
    // A failed check leaves the function, so unlisted classes are reported only once every unit
    // has a fixture.
    QVERIFY2(units.isEmpty(), qPrintable("units without a fixture: " + units.join(", ")));
    QVERIFY2(unlisted.isEmpty(),
             qPrintable("classes not in their fixture: " + unlisted.join(", ")));
}

namespace {

// Records are not registered (they travel without a name), so the test names them itself.
const std::pair<const char *, const RecordInfo &(*)()> kRecords[] = {
        {"ArtikelDSSharedU.TArtikelRating", &TArtikelRating::StaticRecord},
        {"ArtikelDSSharedU.TAntwort", &TAntwort::StaticRecord},
        {"ArtikelDSSharedU.TKaufberaterAntwort", &TKaufberaterAntwort::StaticRecord},
        {"ArtikelDSSharedU.TKaufberaterSchritt", &TKaufberaterSchritt::StaticRecord},
        {"ArtikelDSSharedU.TGruppenStammCount", &TGruppenStammCount::StaticRecord},
        {"ArtikelDSSharedU.TKaufberaterSchrittPlan", &TKaufberaterSchrittPlan::StaticRecord},
        {"ArtikelDSSharedU.TKaufberater", &TKaufberater::StaticRecord},
        {"AuswertungDSSharedU.TAuswField", &TAuswField::StaticRecord},
        {"BaseDSSharedU.TFieldValue", &TFieldValue::StaticRecord},
        {"BaseDSSharedU.TSQLParam", &TSQLParam::StaticRecord},
        {"BaseDSSharedU.TStringSerializable", &TStringSerializable::StaticRecord},
        {"BaseDSSharedU.TIntSerializable", &TIntSerializable::StaticRecord},
        {"BaseDSSharedU.TFloatSerializable", &TFloatSerializable::StaticRecord},
        {"BaseDSSharedU.TLogItem", &TLogItem::StaticRecord},
        {"BaseDSSharedU.TArtilleryFieldValue", &TArtilleryFieldValue::StaticRecord},
        {"BaseTypesU.TKundeData", &TKundeData::StaticRecord},
        {"BaseTypesU.TPersonalData", &TPersonalData::StaticRecord},
        {"BaseTypesU.TFoundData", &TFoundData::StaticRecord},
        {"BaseTypesU.TLieferantData", &TLieferantData::StaticRecord},
        {"BelegeSharedU.TBelegeItem", &TBelegeItem::StaticRecord},
        {"KriteriumAndSortU.TKriteriumNameUndId", &TKriteriumNameUndId::StaticRecord},
        {"LogistikDSSHaredU.TBestellungItem", &TBestellungItem::StaticRecord},
        {"ProjektDSSharedU.TProjektFieldValue", &TProjektFieldValue::StaticRecord},
        {"PropertyTreeDSSharedU.TPropertyDS", &TPropertyDS::StaticRecord},
        {"PropertyTreeDSSharedU.TPropertyValue2DS", &TPropertyValue2DS::StaticRecord},
        {"SuperkasseDSSharedU.THandyAction", &THandyAction::StaticRecord},
        {"TerminDSSharedU.TTerminFieldValue", &TTerminFieldValue::StaticRecord},
        {"VerkaufDSSharedU.THandyData", &THandyData::StaticRecord},
        {"VerkaufDSSharedU.TIDPair", &TIDPair::StaticRecord},
        {"VerkaufDSSharedU.TZahlungItem", &TZahlungItem::StaticRecord},
        {"VerkaufDSSharedU.TVATItem", &TVATItem::StaticRecord},
        {"VerkaufDSSharedU.TGutscheinItem", &TGutscheinItem::StaticRecord},
        {"VerkaufDSSharedU.TCouponItem", &TCouponItem::StaticRecord},
        {"VerkaufKarteiBaumTypenU.TVerkaufKarteiBaumKnoten",
         &TVerkaufKarteiBaumKnoten::StaticRecord},
        {"WerkstattDSSharedU.TWerkstattFieldValue", &TWerkstattFieldValue::StaticRecord},
};

} // namespace

void tst_ContractWireNames::recordFieldsFollowTheDescription_data()
{
    // Every record the test knows is described, and every described record is known.
    QTest::addColumn<QString>("qualified");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("expected");
    // Collected first so that the table and the fixtures can be compared in both directions before
    // the rows are used.
    std::map<QString, QStringList> known;
    // The table holds function pointers, so a record's field table is requested here, while the
    // test runs, and not during static initialisation.
    for (const auto &[qualified, info] : kRecords) {
        QStringList fields;
        // All fields are taken, unlike OwnMembers, which leaves out the inherited ones.
        for (const FieldInfo &f : info().Fields())
            fields << QString::fromLatin1(f.name);
        // Catches a table entry that pairs a name with the wrong record, which would otherwise
        // compare the wrong fields.
        QCOMPARE(QString::fromLatin1(info().QualifiedName()), QString::fromLatin1(qualified));
        known[QString::fromLatin1(qualified)] = fields;
    }
    // Finds fixture records that nobody added to the table; the loop below finds the reverse case.
    for (const auto &[qualified, expected] : frecords)
        QVERIFY2(known.count(qualified), qPrintable(qualified + " is described but not known"));
    for (const auto &[qualified, fields] : known) {
        QVERIFY2(frecords.count(qualified), qPrintable(qualified + " is not described"));
        // The lookup with at() cannot throw, as the check above has just found the key.
        QTest::newRow(qPrintable(qualified)) << qualified << fields << frecords.at(qualified);
    }
}

void tst_ContractWireNames::recordFieldsFollowTheDescription()
{
    QFETCH(QStringList, fields);
    QFETCH(QStringList, expected);
    QCOMPARE(fields, expected);
}

VELKORA_TEST_GUILESS_MAIN(tst_ContractWireNames)
#include "tst_ContractWireNames.moc"
