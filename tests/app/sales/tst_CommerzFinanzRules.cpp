// The consumer-credit hand-off without widgets: the amount to finance in any locale, the lines of
// what is missing, the lender's address with customer data that holds query characters, the
// feedback addresses without credentials and the lender host setting.

#include "app/sales/CommerzFinanzRules.h"
#include "framework/Exception.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>
#include <QUrlQuery>

using namespace CommerzFinanz;

namespace {

TApplication Complete()
{
    TApplication a;
    a.name = QStringLiteral("Groß");
    a.vorname = QStringLiteral("Jörg");
    a.telefon = QStringLiteral("040 123");
    a.phone = QStringLiteral("0170 456");
    a.email = QStringLiteral("joerg@example.de");
    a.street = QStringLiteral("Hauptstraße 1");
    a.plz = QStringLiteral("20095");
    a.city = QStringLiteral("Hamburg");
    a.kundnr = 20003;
    a.summe = 1000.00;
    a.bezahlt = 250.50;
    a.vendorid = 204711;
    return a;
}

// The query as a lender's form decoder reads it: pairs split at "&" and "=", "+" a blank.
QList<QPair<QString, QString>> FormDecoded(const QUrl &url)
{
    QList<QPair<QString, QString>> pairs;
    for (const QByteArray &pair : url.query(QUrl::FullyEncoded).toLatin1().split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const auto decode = [](QByteArray part) {
            return QUrl::fromPercentEncoding(part.replace('+', ' '));
        };
        pairs.append({decode(pair.left(eq)), decode(pair.mid(eq + 1))});
    }
    return pairs;
}

} // namespace

class tst_CommerzFinanzRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void amountInAnyLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("German") << "de_DE";
        QTest::newRow("English") << "en_US";
        QTest::newRow("Swiss") << "de_CH";
        QTest::newRow("C") << "C";
    }
    void amountInAnyLocale()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(GeneralNumber(1000.00 - 250.50), QStringLiteral("749,5"));
        QCOMPARE(GeneralNumber(1234.5), QStringLiteral("1234,5"));
        QCOMPARE(GeneralNumber(1000.0), QStringLiteral("1000"));
        QCOMPARE(GeneralNumber(0.1 + 0.2), QStringLiteral("0,3"));
        const QUrl url = LenderFormUrl(QUrl(QStringLiteral("https://bank.example/f")), Complete(),
                                       4711, {});
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("order_amount"), QUrl::FullyDecoded),
                 QStringLiteral("749,5"));
        const QList<TReviewRow> rows = ReviewRows(Complete(), 4711);
        QCOMPARE(rows.at(8).caption, QStringLiteral("Finanz.-Summe"));
        QCOMPARE(rows.at(8).value, QStringLiteral("749,5 €"));
    }

    // The start button asks for contact data first; the error page lists the rest in order.
    void missingData_data()
    {
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<bool>("contact");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("complete") << QStringList() << false << QStringList();
        QTest::newRow("only a mobile number") << QStringList{"telefon"} << false << QStringList();
        QTest::newRow("only a landline") << QStringList{"phone"} << false << QStringList();
        QTest::newRow("no telephone")
                << QStringList{"telefon", "phone"} << true << QStringList{"Telefon ist leer."};
        QTest::newRow("no e-mail")
                << QStringList{"email"} << true << QStringList{"Email ist leer."};
        QTest::newRow("several, in order")
                << QStringList{"city", "vendorid", "street", "name", "vorname"} << false
                << QStringList{"VermittelID ist leer.", "Name ist leer.", "Vorname ist leer.",
                               "Street ist leer.", "City ist leer."};
    }
    void missingData()
    {
        QFETCH(QStringList, cleared);
        QFETCH(bool, contact);
        QFETCH(QStringList, lines);
        TApplication a = Complete();
        for (const QString &field : cleared) {
            if (field == QLatin1String("telefon"))
                a.telefon.clear();
            else if (field == QLatin1String("phone"))
                a.phone.clear();
            else if (field == QLatin1String("email"))
                a.email.clear();
            else if (field == QLatin1String("city"))
                a.city.clear();
            else if (field == QLatin1String("street"))
                a.street.clear();
            else if (field == QLatin1String("name"))
                a.name.clear();
            else if (field == QLatin1String("vorname"))
                a.vorname.clear();
            else if (field == QLatin1String("vendorid"))
                a.vendorid.reset();
        }
        QCOMPARE(ContactMissing(a), contact);
        QCOMPARE(MissingLines(a), lines);
    }

    // Query characters and umlauts in the customer's data stay values: every key once, in the
    // lender's order, each value as it was; no birthday is made up.
    void addressKeepsEveryValueAValue()
    {
        TApplication a = Complete();
        a.vorname = QStringLiteral("Jörg & Ute");
        a.name = QStringLiteral("Groß#2");
        a.email = QStringLiteral("j+u@bäcker.example&order_amount=1");
        a.telefon.clear();
        a.phone = QStringLiteral("+49 170 456");
        a.street = QStringLiteral("Weg 1=2; a/b?c");
        a.city = QStringLiteral("Öhringen %41");
        const TFeedback feedback = FeedbackUrls(QStringLiteral("https://srv.example/rrest/x.dll"));
        const QUrl url
                = LenderFormUrl(LenderBase(QStringLiteral("bank.example")), a, 4711, feedback);
        QCOMPARE(url.toString(QUrl::RemoveQuery),
                 QStringLiteral("https://bank.example/web/ecommerce/gewuenschte-rate"));
        QVERIFY(!url.toString(QUrl::FullyEncoded).contains(QLatin1Char('#')));
        const QList<QPair<QString, QString>> expected{
                {"vendorid", "204711"},
                {"order_id", "4711"},
                {"order_amount", "749,5"},
                {"successURL",
                 "https://srv.example/rrest/x.dll/datasnap/rest/TTestMethods/Echo/OK/"},
                {"failureURL",
                 "https://srv.example/rrest/x.dll/datasnap/rest/TTestMethods/Echo/ERROR/"},
                {"firstname", a.vorname},
                {"lastname", a.name},
                {"phone", ""},
                {"mobile", a.phone},
                {"email", a.email},
                {"street", a.street},
                {"zip", a.plz},
                {"birthday", ""},
                {"city", a.city}};
        QCOMPARE(FormDecoded(url), expected);
    }

    // A user or password written into the web-service address never travels to the lender.
    void feedbackAddressesLoseCredentials_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("success");
        QTest::newRow("with user and password")
                << "https://webuser:geheim@srv.example:8443/rrest/velkoradss.dll"
                << "https://srv.example:8443/rrest/velkoradss.dll/datasnap/rest/TTestMethods/Echo/"
                   "OK/";
        QTest::newRow("trailing slash") << "http://10.0.0.5/rrest/velkoradss.dll/"
                                        << "http://10.0.0.5/rrest/velkoradss.dll/datasnap/rest/"
                                           "TTestMethods/Echo/OK/";
    }
    void feedbackAddressesLoseCredentials()
    {
        QFETCH(QString, service);
        QFETCH(QString, success);
        const TFeedback feedback = FeedbackUrls(service);
        QCOMPARE(feedback.success.toString(QUrl::FullyEncoded), success);
        QVERIFY(feedback.failure.toString().endsWith(QLatin1String("/Echo/ERROR/")));
        QVERIFY(feedback.failure.userInfo().isEmpty());
    }

    void lenderHostSetting_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("address"); // empty: refused
        QTest::newRow("host") << "bank.example"
                              << "https://bank.example/web/ecommerce/gewuenschte-rate";
        QTest::newRow("host and port") << " 127.0.0.1:8443 "
                                       << "https://127.0.0.1:8443/web/ecommerce/gewuenschte-rate";
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("with a path") << "bank.example/evil"
                                     << "";
        QTest::newRow("with a user") << "me@bank.example"
                                     << "";
        QTest::newRow("an address") << "http://bank.example"
                                    << "";
    }
    void lenderHostSetting()
    {
        QFETCH(QString, host);
        QFETCH(QString, address);
        try {
            const QUrl url = LenderBase(host);
            QCOMPARE(url.toString(), address);
        } catch (const Exception &e) {
            QVERIFY2(address.isEmpty(), qPrintable(e.Message()));
            QVERIFY(e.Message().contains(QLatin1String("[Kreditgeber] Host")));
        }
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_CommerzFinanzRules)
#include "tst_CommerzFinanzRules.moc"
