#include "datasnap/ContractRegistry.h"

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
    void initTestCase();
    void membersFollowTheDescription_data();
    void membersFollowTheDescription();
    void everyClassOfADescribedUnitIsListed();

private:
    // "Unit.TClass" -> its own members in wire order.
    std::map<QString, QStringList> fexpected;
    QStringList funits;
};

namespace {

QString UnitOf(const QString &qualified)
{
    return qualified.left(qualified.indexOf(QLatin1Char('.')));
}

QStringList OwnMembers(const ClassInfo &info)
{
    const std::size_t inherited = info.Parent() ? info.Parent()->Fields().size() : 0;
    QStringList members;
    for (std::size_t i = 0; i + inherited < info.Fields().size(); ++i)
        members << QString::fromLatin1(info.Fields()[i].name);
    return members;
}

} // namespace

void tst_ContractWireNames::initTestCase()
{
    const QDir dir(QStringLiteral(VELKORA_WIRE_FIXTURES));
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString &file : files) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString unit = QFileInfo(file).completeBaseName();
        funits << unit;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString qualified = unit + QLatin1Char('.') + words.takeFirst();
            QVERIFY2(!fexpected.count(qualified), qPrintable(qualified));
            if (words == QStringList{QStringLiteral("-")})
                words.clear();
            fexpected[qualified] = words;
        }
    }
}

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
    const ClassInfo *info = ContractRegistry::Find(qualified.toStdString());
    QVERIFY2(info, "no such contract class");
    QCOMPARE(OwnMembers(*info), members);
}

void tst_ContractWireNames::everyClassOfADescribedUnitIsListed()
{
    // A class the program registers in a unit whose fixture does not list it would travel
    // with names nobody checked. Template instances (arrays, lists) are checked through their
    // named descendants.
    QStringList unlisted, units;
    for (const ClassInfo *info : ContractRegistry::All()) {
        const QString qualified = QString::fromLatin1(info->QualifiedName());
        if (qualified.contains(QLatin1Char('<')) || qualified.startsWith(QLatin1String("System.")))
            continue;
        if (!funits.contains(UnitOf(qualified)))
            units << UnitOf(qualified);
        else if (!fexpected.count(qualified))
            unlisted << qualified;
    }
    units.removeDuplicates();
    units.sort();
    unlisted.sort();
    QVERIFY2(units.isEmpty(), qPrintable("units without a fixture: " + units.join(", ")));
    QVERIFY2(unlisted.isEmpty(),
             qPrintable("classes not in their fixture: " + unlisted.join(", ")));
}

QTEST_GUILESS_MAIN(tst_ContractWireNames)
#include "tst_ContractWireNames.moc"
