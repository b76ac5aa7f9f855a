// The article card's panels on the logged-in shell (anna, branch 1, store 1) against the
// reference server: the price calculation and the stock correction. The sample sells 100008 at
// 19 % with a discount, 100007 only at its price, and the phone 100950 under serial-number
// control with three pieces in store 1/1.

#include "ShellWorld.h"

#include "app/articlecard/ArticleCardRegistration.h"
#include "app/articlecard/ArtikelBestandKorrekturFr.h"
#include "app/articlecard/ArtikelKalkulationFr.h"
#include "app/articlecard/PanelRows.h"
#include "gui/blocks/CustomSelFr.h"
#include "gui/blocks/PopupEditF.h"
#include "gui/components/ListView.h"
#include "gui/framework/DialogF.h"
#include "services/GlobalProperties.h"
#include "shared/BaseDSShared.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using TEdit = TArtikelKalkulationFr::TEdit;

// Types a value into a box and presses Enter, as a user does.
void Type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

class tst_CardPanels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        fserver = std::make_unique<TRefServer>();
        RegisterShellScreens();
        RegisterArticleCardScreens();
    }
    void init()
    {
        fworld = std::make_unique<ShellWorld>(*fserver);
        fworld->form->SetGlobalProperty(QString::fromLatin1(GlobalProperty::kRohDBVisibility),
                                        true);
        fworld->form->resize(400, 720);
        fserver->ClearLog();
    }
    void cleanup()
    {
        fserver->ClearFaults();
        fworld.reset();
    }

    void calculationRecomputesFromTypedValues();
    void calculationSavesTheDiscountedPriceOnce();
    void calculationProposalAndCancel();
    void calculationOfAnArticleWithoutDiscount();
    void correctionComputesQuantitiesAndNeedsAKind();
    void correctionOfSerialNumbersGoingOut();
    void correctionOfSerialNumbersComingIn();
    void correctionWhoseAnswerIsLostIsBookedOnce();

private:
    template<class T>
    T *Open(const char *className)
    {
        auto *screen = qobject_cast<T *>(fworld->form->OpenFrame(QString::fromLatin1(className)));
        [&] {
            QVERIFY(screen);
        }();
        return screen;
    }
    TArtikelKalkulationFr *Kalkulation(int artnr, double brutto = 0, double rabatt = 0)
    {
        auto *k = Open<TArtikelKalkulationFr>("TArtikelKalkulationFr");
        k->Init(artnr, brutto, rabatt);
        [&] {
            QVERIFY(fworld->Idle());
        }();
        fworld->Release();
        return k;
    }
    // The calls of a method that the server ran (a call refused for a lost session did not).
    QJsonArray Ran(const QString &method)
    {
        QJsonArray ran;
        for (const QJsonValue &v : fserver->LogOf(method))
            if (v.toObject()[QStringLiteral("ran")].toBool())
                ran.append(v);
        return ran;
    }
    QString DialogText() { return fworld->form->GetDialog()->Text(); }
    bool DialogShown() { return !fworld->form->GetDialog()->isHidden(); }
    void CloseDialog()
    {
        fworld->form->GetDialog()->HideDialog();
        fworld->Release();
    }
    // The stock correction of an article, with its row as the action panel hands it over.
    TArtikelBestandKorrekturFr *Korrektur(int artnr, double bestand, int sernrrequired)
    {
        MemTable row(QStringLiteral("vtArtikel"));
        row.AddField(QStringLiteral("artnr"), FieldType::Integer);
        row.AddField(QStringLiteral("ean"), FieldType::String, 20);
        row.AddField(QStringLiteral("fabrikat"), FieldType::String, 40);
        row.AddField(QStringLiteral("artbez"), FieldType::String, 80);
        row.AddField(QStringLiteral("bestand"), FieldType::Float);
        row.AddField(QStringLiteral("sernrrequired"), FieldType::Integer);
        row.Open();
        row.AppendRecord({artnr, QStringLiteral("4006381"), QStringLiteral("Samsung"),
                          QStringLiteral("Smartphone"), bestand, sernrrequired});
        auto *k = Open<TArtikelBestandKorrekturFr>("TArtikelBestandKorrekturFr");
        k->Init(artnr, row);
        [&] {
            QVERIFY(fworld->Idle());
        }();
        fworld->Release();
        k->SetOnKorrekturSaved([this](double menge) { fsaved.append(menge); });
        fsaved.clear();
        return k;
    }
    void ChooseKind(TArtikelBestandKorrekturFr *k, int index)
    {
        k->comboArt->setCurrentIndex(index);
        Q_EMIT k->comboArt->activated(index);
    }
    double Stock(int artnr)
    {
        const auto list = TIntegerArray::CreateFrom({artnr});
        return CurrentClientModule2()
                .GetArtikelMethodsDMClient()
                ->ArtikelDataSetFiliale(list.get(), 1)
                ->FieldByName(QStringLiteral("bestand"))
                .AsFloat();
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ShellWorld> fworld;
    QList<double> fsaved;
};

void tst_CardPanels::calculationRecomputesFromTypedValues()
{
    TArtikelKalkulationFr *k = Kalkulation(100008);
    const TKalkulationRow &row = k->Rules().Row();
    QCOMPARE(row.mwst, 19);
    QVERIFY(row.brutto > 0);
    QCOMPARE(k->Edit(TEdit::Brutto)->text(), TVelkoraFr::MoneyStr(row.brutto));
    QCOMPARE(k->gridRabatt->rowCount(), 100);
    QCOMPARE(k->gridDB->rowCount(), 100);

    // Typed in the user's number format.
    Type(k->Edit(TEdit::Brutto), QStringLiteral("12,35"));
    QCOMPARE(row.brutto, 12.35);
    QCOMPARE(k->Edit(TEdit::Brutto)->text(), TVelkoraFr::MoneyStr(12.35));
    k->BasisButton(TEKBasis::Custom)->setChecked(false);
    Type(k->Edit(TEdit::CustomEK), QStringLiteral("100"));
    QVERIFY(k->BasisButton(TEKBasis::Custom)->isChecked());
    Type(k->Edit(TEdit::Brutto), QStringLiteral("119"));
    QCOMPARE(row.netto, 100.0);
    QCOMPARE(row.db, 0.0);
    Type(k->Edit(TEdit::DB), QStringLiteral("20"));
    QCOMPARE(row.brutto, 148.75);
    QCOMPARE(row.netto, 125.0);
    // The margin table follows the basis in place.
    QCOMPARE(k->gridDB->item(20, 0)->text(), TVelkoraFr::MoneyStr(148.75));

    // Refused entries keep every field and say which field was wrong.
    const struct
    {
        TEdit box;
        const char *text;
        const char *message;
    } refusals[] = {
            {TEdit::DB, "100", "DB ist falsch, bitte neu eingeben!"},
            {TEdit::Rabatt, "100", "Rabatt ist falsch, bitte neu eingeben!"},
            {TEdit::Netto, "0", "Preis ist falsch, bitte neu eingeben!"},
            {TEdit::Brutto, "zwoelf", "Preis ist falsch, bitte neu eingeben!"},
    };
    for (const auto &r : refusals) {
        Type(k->Edit(r.box), QString::fromUtf8(r.text));
        QCOMPARE(DialogText(), QString::fromUtf8(r.message));
        QCOMPARE(row.brutto, 148.75);
        QCOMPARE(row.db, 20.0);
        QCOMPARE(row.rabatt, 0.0);
        CloseDialog();
    }

    // A tap in the discount table's "rabatt" column takes the discount only.
    k->TableCellClicked(true, 10, 0);
    QCOMPARE(row.rabatt, 10.0);
    QCOMPARE(row.brutto, 148.75);
    QCOMPARE(k->tabs->currentWidget(), k->tiKalkul);

    // Without the switch for confidential figures the margin rows go.
    k->ToggleSecrets(false);
    QVERIFY(k->List()->Row(QStringLiteral("DB"))->isHidden());
    QVERIFY(k->List()->Row(QStringLiteral("EK-Preis Grundlage"))->isHidden());
    QVERIFY(!k->List()->Row(QStringLiteral("VK-Brutto"))->isHidden());
    fworld->Grab(QStringLiteral("kalkulation"));
}

void tst_CardPanels::calculationSavesTheDiscountedPriceOnce()
{
    TArtikelKalkulationFr *k = Kalkulation(100018);
    QList<QVariantList> selected;
    k->SetOnBruttoSelected([&](const QVariant &b, const QVariant &r) { selected.append({b, r}); });
    k->SetShouldSaveToServer(true);
    QCOMPARE(k->btnApply->text(), QStringLiteral("Speichern"));
    Type(k->Edit(TEdit::Brutto), QStringLiteral("200"));
    Type(k->Edit(TEdit::Rabatt), QStringLiteral("10"));

    // A failed save fires nothing and keeps the screen.
    fserver->AddFault(QJsonObject{{"class", "TArtikelMethodsDM"},
                                  {"method", "UpdateDefaultPreis"},
                                  {"status", 500},
                                  {"times", 1}});
    k->btnApply->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    QVERIFY(selected.isEmpty());
    QVERIFY(k->btnApply->isEnabled());
    CloseDialog();

    // A double tap saves once: the discounted price as the default price.
    fserver->ClearLog();
    k->btnApply->click();
    k->btnApply->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    const QJsonArray log = Ran(QStringLiteral("UpdateDefaultPreis"));
    QCOMPARE(log.size(), 1);
    const QJsonArray params = log.first().toObject()[QStringLiteral("params")].toArray();
    QCOMPARE(params.at(0).toInt(), 100018);
    QCOMPARE(params.at(1).toDouble(), 180.0);
    QCOMPARE(selected, (QList<QVariantList>{{200.0, 10.0}}));
}

void tst_CardPanels::calculationProposalAndCancel()
{
    // Without a proposal the server's price stays; a proposal overrides it with its discount.
    TArtikelKalkulationFr *plain = Kalkulation(100028, 0, 0);
    const double serverPrice = plain->Rules().Row().brutto;
    QVERIFY(serverPrice != 250);
    QCOMPARE(plain->Rules().Row().rabatt, 0.0);
    TArtikelKalkulationFr *k = Kalkulation(100028, 250, 10);
    QCOMPARE(k->Rules().Row().brutto, 250.0);
    QCOMPARE(k->Rules().Row().rabatt, 10.0);
    QCOMPARE(k->btnApply->text(), QStringLiteral("Übernehmen"));

    QList<QVariantList> selected;
    k->SetOnBruttoSelected([&](const QVariant &b, const QVariant &r) { selected.append({b, r}); });
    k->btnCancel->click();
    QCOMPARE(selected.size(), 1);
    QVERIFY(selected[0][0].isNull() && selected[0][1].isNull());
    // Without saving, taking over hands the values back at once and sends nothing.
    k->btnApply->click();
    QCOMPARE(selected.size(), 2);
    QCOMPARE(selected[1], (QVariantList{250.0, 10.0}));
    QVERIFY(fserver->LogOf(QStringLiteral("UpdateDefaultPreis")).isEmpty());
}

void tst_CardPanels::calculationOfAnArticleWithoutDiscount()
{
    TArtikelKalkulationFr *k = Kalkulation(100007);
    QCOMPARE(DialogText(), QStringLiteral("Dieser Artikel ist nicht rabattfähig!"));
    QVERIFY(!k->Edit(TEdit::Brutto)->isEnabled());
    QVERIFY(!k->Edit(TEdit::CustomEK)->isEnabled());
    QVERIFY(!k->tabs->isTabVisible(1));
    QVERIFY(!k->tabs->isTabVisible(2));
}

void tst_CardPanels::correctionComputesQuantitiesAndNeedsAKind()
{
    TArtikelBestandKorrekturFr *k = Korrektur(100004, 5, 0);
    QCOMPARE(k->comboArt->count(), 4);
    Type(k->editKorrBestand, QStringLiteral("3"));
    QCOMPARE(k->Data().korrmenge, -2.0);
    QCOMPARE(k->editKorrMenge->text(), QStringLiteral("-2"));
    // An empty box counts as 0 and shows its prompt.
    Type(k->editKorrMenge, QString());
    QCOMPARE(k->Data().korrmenge, 0.0);
    QCOMPARE(k->Data().korrbestand, 5.0);
    QCOMPARE(k->editKorrMenge->text(), QString());
    QCOMPARE(k->editKorrMenge->placeholderText(), QStringLiteral("0"));
    Type(k->editKorrMenge, QStringLiteral("x"));
    QCOMPARE(DialogText(), QStringLiteral("Eingegebener Wert ist nicht gültig."));
    CloseDialog();

    // No kind: the message; a change of 0 is not sent.
    Type(k->editKorrMenge, QStringLiteral("2,5"));
    k->btnSpeichern->click();
    QCOMPARE(DialogText(), QStringLiteral("Keine Bestandskorrekturart gewählt!"));
    CloseDialog();
    ChooseKind(k, 0);
    Type(k->editKorrMenge, QStringLiteral("0"));
    k->btnSpeichern->click();
    QVERIFY(fworld->Idle());
    QVERIFY(!DialogShown());
    QVERIFY(fserver->LogOf(QStringLiteral("SaveBestandKorrektur")).isEmpty());

    const double before = Stock(100004);
    Type(k->editKorrMenge, QStringLiteral("2,5"));
    k->editGrund->setText(QStringLiteral("Zählfehler"));
    k->btnSpeichern->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    QCOMPARE(fsaved, QList<double>{2.5});
    const QJsonArray params = fserver->LogOf(QStringLiteral("SaveBestandKorrektur"))
                                      .first()
                                      .toObject()[QStringLiteral("params")]
                                      .toArray();
    QCOMPARE(params.at(1).toInt(), 1);
    QCOMPARE(params.at(4).toString(), QStringLiteral("Zählfehler"));
    QCOMPARE(Stock(100004), before + 2.5);
}

void tst_CardPanels::correctionOfSerialNumbersGoingOut()
{
    TArtikelBestandKorrekturFr *k = Korrektur(100950, 3, 2);
    ChooseKind(k, 1);
    // Serial numbers are pieces.
    Type(k->editKorrMenge, QStringLiteral("-1,5"));
    k->btnSpeichern->click();
    QCOMPARE(DialogText(), QStringLiteral("Anzahl der Seriennummer ist falsch!"));
    CloseDialog();

    Type(k->editKorrBestand, QStringLiteral("1"));
    k->btnSpeichern->click();
    QVERIFY(QTest::qWaitFor([&] { return k->SerNrSelector() != nullptr; }, 10000));
    TCustomSelFr *selector = k->SerNrSelector();
    QCOMPARE(selector->ItemsCount(), 3);
    fworld->Grab(QStringLiteral("bestandkorrektur-seriennummern"));
    // One or three chosen numbers are refused and nothing is sent.
    for (const QList<int> &choice : {QList<int>{0}, QList<int>{0, 1, 2}}) {
        selector->MakeNoneChecked();
        selector->SetSelectedIndexes(choice);
        k->SerNrSelected();
        QCOMPARE(DialogText(), QStringLiteral("Anzahl der Seriennummer ist falsch!"));
        CloseDialog();
        QVERIFY(k->SerNrSelector());
    }
    QVERIFY(fserver->LogOf(QStringLiteral("SaveBestandKorrektur")).isEmpty());
    selector->MakeNoneChecked();
    selector->SetSelectedIndexes({0, 2});
    k->SerNrSelected();
    QVERIFY(fworld->Idle());
    fworld->Release();
    QCOMPARE(fsaved, QList<double>{-2});
    QCOMPARE(k->SerNrList().size(), 2);
    QCOMPARE(Stock(100950), 1.0);
}

void tst_CardPanels::correctionOfSerialNumbersComingIn()
{
    TArtikelBestandKorrekturFr *k = Korrektur(100950, 1, 2);
    ChooseKind(k, 0);
    Type(k->editKorrMenge, QStringLiteral("3"));
    k->btnSpeichern->click();
    for (int i = 0; i < 3; ++i) {
        TPopupEditF *popup = TPopupEditF::Current();
        QVERIFY(popup);
        QCOMPARE(popup->lblTitle->text(), QStringLiteral("Seriennummer"));
        QVERIFY(fserver->LogOf(QStringLiteral("SaveBestandKorrektur")).isEmpty());
        popup->Edit1->setText(QStringLiteral("35824005900000%1").arg(i));
        popup->ApplyClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(fworld->Idle());
    fworld->Release();
    QCOMPARE(fsaved, QList<double>{3});
    const QJsonArray params = fserver->LogOf(QStringLiteral("SaveBestandKorrektur"))
                                      .first()
                                      .toObject()[QStringLiteral("params")]
                                      .toArray();
    QVERIFY(params.at(5).toString().contains(QStringLiteral("358240059000002")));

    // Leaving the popup without a value ends the collection without saving.
    fserver->ClearLog();
    TArtikelBestandKorrekturFr *again = Korrektur(100950, 4, 2);
    ChooseKind(again, 0);
    Type(again->editKorrMenge, QStringLiteral("2"));
    again->btnSpeichern->click();
    TPopupEditF::Current()->CancelClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(fworld->Idle());
    QVERIFY(fserver->LogOf(QStringLiteral("SaveBestandKorrektur")).isEmpty());
}

void tst_CardPanels::correctionWhoseAnswerIsLostIsBookedOnce()
{
    const double before = Stock(100014);
    TArtikelBestandKorrekturFr *k = Korrektur(100014, before, 0);
    ChooseKind(k, 0);
    Type(k->editKorrMenge, QStringLiteral("1"));
    fserver->AddFault(QJsonObject{{"class", "TArtikelMethodsDM"},
                                  {"method", "SaveBestandKorrektur"},
                                  {"close", "after"},
                                  {"times", 1}});
    k->btnSpeichern->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    QCOMPARE(Ran(QStringLiteral("SaveBestandKorrektur")).size(), 1);
    QVERIFY(fsaved.isEmpty());
    QVERIFY(DialogText().contains(QStringLiteral("unbekannt"), Qt::CaseInsensitive));
    QCOMPARE(Stock(100014), before + 1);
    QVERIFY(k->btnSpeichern->isEnabled());
}

QTEST_MAIN(tst_CardPanels)
#include "tst_CardPanels.moc"
