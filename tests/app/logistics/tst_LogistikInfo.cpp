#include "LogisticsWorld.h"

#include "api/LogistikMethodsDMClient.h"
#include "datasnap/RestErrors.h"

#include <QSqlDatabase>
#include <QSqlQuery>

// The warehouse information's changes on the reference server: moving a handed-over picking
// pallet (run 900, pallet KP-4001 on the first shipping place, to the second) and changing a
// container's storage measure (BH-1011, Europalette, to Halbpalette) need the information
// screen's right, which Jürgen lacks. One log-on per case: a refusal ends the session.
class tst_LogistikInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changesNeedTheInformationRight_data();
    void changesNeedTheInformationRight();
};

void tst_LogistikInfo::changesNeedTheInformationRight_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("allowed");
    const QString anna = QStringLiteral("anna"), annaPass = QStringLiteral("anna123");
    const QString juergen = QStringLiteral("Jürgen/Lager"),
                  juergenPass = QStringLiteral("p/ss wört");
    for (const char *change : {"ChangeVersandPlatz", "ChangeBehaelterMass"}) {
        QTest::addRow("%s with the right", change) << anna << annaPass << change << true;
        QTest::addRow("%s without it", change) << juergen << juergenPass << change << false;
    }
}

void tst_LogistikInfo::changesNeedTheInformationRight()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, change);
    QFETCH(bool, allowed);
    TRefServer server;
    LogisticsWorld world(server, user, password, QStringLiteral("SCAN-02"));
    QVERIFY(world.ok);
    TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
    int status = 200;
    try {
        if (change == QLatin1String("ChangeVersandPlatz"))
            lg->ChangeVersandPlatz(900, 6);
        else
            lg->ChangeBehaelterMass(1011, 2);
    } catch (const EDSRestProtocolError &e) {
        status = e.Status();
    }
    QCOMPARE(status, allowed ? 200 : 403);
    // A refusal changed nothing.
    const QString name = QStringLiteral("tst_LogistikInfo-read");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(server.DatabaseFile());
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT (SELECT lagerplatznr FROM lagerbehaelter WHERE "
                                      "lagerbehaelternr = 4001), (SELECT lagermassnr FROM "
                                      "lagerbehaelter WHERE lagerbehaelternr = 1011)")));
        QVERIFY(q.next());
        const bool moved = allowed && change == QLatin1String("ChangeVersandPlatz");
        const bool measured = allowed && change == QLatin1String("ChangeBehaelterMass");
        QCOMPARE(q.value(0).toInt(), moved ? 6 : 5);
        QCOMPARE(q.value(1).toInt(), measured ? 2 : 1);
    }
    QSqlDatabase::removeDatabase(name);
}

QTEST_MAIN(tst_LogistikInfo)
#include "tst_LogistikInfo.moc"
