#include "ContractTestSupport.h"
#include "shared/ArtikelDSShared.h"
#include "shared/FeatureSearchShared.h"
#include "shared/PropertyTreeDSShared.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QTest>

// Article, property-tree and feature-search contracts.

namespace {
std::unique_ptr<TArtikelData> Article()
{
    auto a = std::make_unique<TArtikelData>();
    a->nr = 4711;
    a->groupID = 310;
    a->filiale = 1;
    a->bez = "Kühl-Gefrierkombination KG 36";
    a->fabrikat = "Bosch";
    a->farbe = "Edelstahl";
    a->dekStr = "18,5 %";
    a->langtext = "Energieeffizienzklasse C\nNoFrost";
    a->gewichtStr = "68 kg";
    a->Herstellernummer = "KGN36VLEC";
    a->ean = "4242005234567";
    a->groupName = "Kühlen";
    a->netto = 671.43;
    a->brutto = 799;
    a->db = 18.5;
    a->rang = 3;
    a->verfbestand = 4;
    a->VMmonat = 2.5;
    a->rohertrag = 124.2;
    a->nnek = std::make_unique<TNullableDouble>(QVariant(547.23));
    auto ean = std::make_unique<TEANItem>();
    ean->nr = 1;
    ean->name = "4242005234567";
    ean->haupt = true;
    a->EANs->Append(std::move(ean));
    a->Images->AddRange({"4711_1.jpg"});
    return a;
}

std::unique_ptr<TPropertyNodeDS> Leaf(const QString &name, std::unique_ptr<TPropertyValueDS> v)
{
    auto node = std::make_unique<TPropertyNodeDS>();
    node->name = name;
    node->propertyvalue = std::move(v);
    return node;
}

std::unique_ptr<TPropertyTreeDS> PropertyTree()
{
    auto tree = std::make_unique<TPropertyTreeDS>();
    auto technik = std::make_unique<THierarchieDS>();
    technik->name = "Technik";
    technik->AddNode(Leaf("NoFrost", TPropertyValueDS::Save(THierarchieWertTyp::hwtLogic, true)));
    technik->AddNode(
            Leaf("Nutzinhalt (l)", TPropertyValueDS::Save(THierarchieWertTyp::hwtFloat, 321.0)));
    auto masse = std::make_unique<TPropertyNodeDS>();
    masse->name = "Maße";
    masse->AddNode(Leaf("Höhe", TPropertyValueDS::Save(THierarchieWertTyp::hwtText, "186 cm")));
    technik->AddNode(std::move(masse));
    tree->Append(std::move(technik));
    auto sonst = std::make_unique<THierarchieDS>();
    sonst->name = "Sonstiges";
    sonst->AddNode(Leaf("Markteinführung",
                        TPropertyValueDS::Save(THierarchieWertTyp::hwtDatum, QDate(2023, 9, 1))));
    sonst->AddNode(Leaf("ohne Wert", nullptr));
    tree->Append(std::move(sonst));
    return tree;
}

std::unique_ptr<TProductCompareDS> Comparison()
{
    auto c = std::make_unique<TProductCompareDS>();
    TPropertyCategoryDS *cat
            = c->propertyCategories->Append(std::make_unique<TPropertyCategoryDS>());
    cat->id = 7;
    cat->name = "Energie";
    cat->properties->Add({71, "Effizienzklasse"});
    cat->properties->Add({72, "Verbrauch (kWh/Jahr)"});
    for (int artnr : {4711, 4712}) {
        TProductInfoDS *p = c->productInfos->Append(std::make_unique<TProductInfoDS>());
        p->artnr = artnr;
        p->fabrikat = "Bosch";
        p->artbez = QStringLiteral("KG %1").arg(artnr);
        p->brutto = artnr == 4711 ? 799 : 849.99;
        p->propertyValues->Add({71, artnr == 4711 ? "C" : "B"});
    }
    return c;
}

std::unique_ptr<TFeatureSearchResult> FeaturePanel()
{
    auto r = std::make_unique<TFeatureSearchResult>();
    auto marke = std::make_unique<TFeature>();
    marke->caption = "Marke";
    marke->typ = TOptionTyp::otCheckbox;
    marke->id = 12;
    for (auto [caption, id, count] : {std::tuple{"Bosch", 1, 14}, std::tuple{"Miele", 2, 9}}) {
        TOption *o = marke->options->Append(std::make_unique<TOption>());
        o->caption = caption;
        o->id = id;
        o->count = count;
        o->selected = id == 2;
    }
    r->TopFeatures->Append(std::move(marke));
    auto preis = std::make_unique<TFeature>();
    preis->caption = "Preis";
    preis->typ = TOptionTyp::otSlider;
    preis->id = 3;
    preis->Min = 199;
    preis->Max = 2499;
    preis->MinPosition = 10;
    preis->MaxPosition = 80;
    r->LeftFeatures->Append(std::move(preis));
    return r;
}
} // namespace

class tst_ArtikelDSShared : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<ContractFactory>("make");
        QTest::newRow("article master record")
                << ContractFactory([] { return AsContract(Article()); });
        QTest::newRow("procurement") << ContractFactory([] {
            auto list = std::make_unique<TBeschaffungen>();
            auto b = std::make_unique<TBeschaffungItem>();
            b->Art = "B";
            b->Bezart = "Bestellung";
            b->Kondbez = "Jahreskondition";
            b->Lieferant = "Elektro-Großhandel Nord";
            b->NPreis = "512,00";
            b->Lidatum = 45370;
            b->Menge = 6;
            list->Append(std::move(b));
            return AsContract(std::move(list));
        });
        QTest::newRow("watch list") << ContractFactory([] {
            auto list = std::make_unique<TMerklistenArtikelList>();
            auto m = std::make_unique<TMerklistenArtikelItem>();
            m->ArtNr = 4711;
            m->Menge = 2;
            m->Info = "für Kundin Brandt";
            list->Append(std::move(m));
            return AsContract(std::move(list));
        });
        QTest::newRow("label list") << ContractFactory([] {
            auto list = std::make_unique<TEtikettlistenArtikelList>();
            list->Append(
                    std::make_unique<TEtikettlistenArtikelItem>(4711, "4242005234567", 1, 3, 799));
            return AsContract(std::move(list));
        });
        QTest::newRow("advisors") << ContractFactory([] {
            auto w = std::make_unique<TKaufberaterListWrapper>();
            TKaufberater k;
            k.beraternr = 5;
            k.name = "Waschmaschinen";
            k.artikelcount = 42;
            k.typ = TKaufberaterTyp::kbtPercent;
            k.gbereiche = {{1, 42}};
            k.gruppen = {{310, 30}, {311, 12}};
            k.steps = {{1, "Kapazität", 10, "img9", 45000.5}, {2, "Budget", 20, "", 0}};
            w->KaufberaterList = {k};
            return AsContract(std::move(w));
        });
        QTest::newRow("advisor step") << ContractFactory([] {
            auto w = std::make_unique<TKaufberaterSchrittWrapper>();
            TKaufberaterSchritt &s = w->KaufberaterSchritt;
            s.schrittnr = 2;
            s.frage = "Wie viel möchten Sie ausgeben?";
            s.typ = TKaufberaterAntwortTyp::katCheckboxes;
            s.layout = TKaufberaterLayoutTyp::kltHorizontal;
            s.artikelcount = 3;
            s.artikellist = {{4711, 0.9}, {4712, 0.75}};
            s.antworten = {{21, "bis 500 €", "", "", 0, 1, {{4711, 1}}, false},
                           {22, "über 500 €", "", "img22", 45001, 2, {}, true}};
            return AsContract(std::move(w));
        });
        QTest::newRow("advisor answers") << ContractFactory([] {
            auto w = std::make_unique<TAntwortWrapper>();
            w->Antworts->Add({1, {11}});
            w->Antworts->Add({2, {21, 22}});
            return AsContract(std::move(w));
        });
        QTest::newRow("ratings") << ContractFactory([] {
            auto w = std::make_unique<TArtikelRatingWrapper>();
            w->val = {{4711, 0.9}, {4712, 0.125}};
            return AsContract(std::move(w));
        });
        QTest::newRow("property tree")
                << ContractFactory([] { return AsContract(PropertyTree()); });
        QTest::newRow("product comparison")
                << ContractFactory([] { return AsContract(Comparison()); });
        QTest::newRow("feature panel")
                << ContractFactory([] { return AsContract(FeaturePanel()); });
        QTest::newRow("feature commands") << ContractFactory([] {
            auto w = std::make_unique<TFeatureSearchCommandWrapper>();
            auto c = std::make_unique<TFeatureSearchCommand>();
            c->featureid = 12;
            c->optionid = 2;
            w->fCommands.push_back(std::move(c));
            auto s = std::make_unique<TFeatureSearchSliderCommand>();
            s->featureid = 3;
            s->minposition = 10;
            s->maxposition = 80;
            w->fCommands.push_back(std::move(s));
            return AsContract(std::move(w));
        });
    }

    void roundTrip()
    {
        QFETCH(ContractFactory, make);
        VerifyRoundTrip(*make());
    }

    // Generic lists travel as "FListHelper" under the platform's list class names; the owning
    // lists of the comparison under TObjectList.
    void genericListText()
    {
        TAntwortWrapper w;
        w.Antworts->Add({2, {21, 22}});
        QCOMPARE(
                ContractJson::Write(&w),
                QByteArray(
                        R"({"type":"ArtikelDSSharedU.TAntwortWrapper","id":1,"fields":{"Antworts":)"
                        R"({"type":"System.Generics.Collections.TList<ArtikelDSSharedU.TAntwort>","id":2,)"
                        R"("fields":{"FListHelper":[[2,[21,22]]]}}}})"));
        TProductCompareDS c;
        QCOMPARE(
                ContractJson::Write(&c),
                QByteArray(
                        R"({"type":"PropertyTreeDSSharedU.TProductCompareDS","id":1,"fields":{)"
                        R"("propertyCategories":{"type":"System.Generics.Collections.TObjectList<PropertyTreeDSSharedU.TPropertyCategoryDS>","id":2,"fields":{"FListHelper":[]}},)"
                        R"("productInfos":{"type":"System.Generics.Collections.TObjectList<PropertyTreeDSSharedU.TProductInfoDS>","id":3,"fields":{"FListHelper":[]}}}})"));
        // The older list form with a count and spare storage is read as well.
        const auto old = ContractJson::Read<TAntwortWrapper>(
                R"({"type":"ArtikelDSSharedU.TAntwortWrapper","id":1,"fields":{"Antworts":)"
                R"({"type":"System.Generics.Collections.TList<ArtikelDSSharedU.TAntwort>","id":2,)"
                R"("fields":{"FListHelper":[1],"FItems":[[3,[31]],[0,[]]]}}}})");
        QCOMPARE(old->Antworts->Count(), 1);
        QCOMPARE(old->Antworts->Items[0].antworten, std::vector<qint32>{31});
    }

    void save_data()
    {
        QTest::addColumn<THierarchieWertTyp>("typ");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("cls"); // empty: no object
        QTest::addColumn<QString>("strvalue");
        QTest::addColumn<QVariant>("typed");
        using T = THierarchieWertTyp;
        QTest::newRow("null gives nothing")
                << T::hwtLogic << QVariant() << QByteArray() << "" << QVariant();
        QTest::newRow("null text gives nothing")
                << T::hwtText << QVariant() << QByteArray() << "" << QVariant();
        QTest::newRow("logic") << T::hwtLogic << QVariant(true)
                               << QByteArray("TPropertyValueBooleanDS") << "True" << QVariant(true);
        QTest::newRow("logic from text")
                << T::hwtLogic << QVariant("False") << QByteArray("TPropertyValueBooleanDS")
                << "False" << QVariant(false);
        QTest::newRow("float") << T::hwtFloat << QVariant(2.5)
                               << QByteArray("TPropertyValueFloatDS") << "2.5" << QVariant(2.5);
        QTest::newRow("float drop-down")
                << T::hwtFloatDropDown << QVariant(7) << QByteArray("TPropertyValueFloatDS") << "7"
                << QVariant(7.0);
        QTest::newRow("date") << T::hwtDatum << QVariant(QDateTime(QDate(2000, 1, 1), QTime(12, 0)))
                              << QByteArray("TPropertyValueDateTimeDS")
                              << QLocale::c().toString(QDateTime(QDate(2000, 1, 1), QTime(12, 0)),
                                                       QLocale::ShortFormat)
                              << QVariant(36526.5);
        QTest::newRow("text drop-down")
                << T::hwtTextDropDown << QVariant("weiß") << QByteArray("TPropertyValueStringDS")
                << "weiß" << QVariant();
        QTest::newRow("reserved") << T::hwtReserved << QVariant(3)
                                  << QByteArray("TPropertyValueStringDS") << "3" << QVariant();
        QTest::newRow("long text") << T::hwtLangtext << QVariant("a\nb")
                                   << QByteArray("TPropertyValueStringDS") << "a\nb" << QVariant();
    }

    void save()
    {
        QFETCH(THierarchieWertTyp, typ);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, cls);
        QFETCH(QString, strvalue);
        QFETCH(QVariant, typed);
        const QLocale previous;
        QLocale::setDefault(QLocale::c());
        const auto v = TPropertyValueDS::Save(typ, value);
        QLocale::setDefault(previous);
        if (cls.isEmpty()) {
            QVERIFY(!v);
            return;
        }
        QVERIFY(v);
        QCOMPARE(v->ContractClass().QualifiedName(), "PropertyTreeDSSharedU." + cls);
        QCOMPARE(v->strvalue, strvalue);
        if (const auto *b = dynamic_cast<const TPropertyValueBooleanDS *>(v.get()))
            QCOMPARE(QVariant(b->value), typed);
        else if (const auto *f = dynamic_cast<const TPropertyValueFloatDS *>(v.get()))
            QCOMPARE(QVariant(f->value), typed);
        else if (const auto *d = dynamic_cast<const TPropertyValueDateTimeDS *>(v.get()))
            QCOMPARE(QVariant(d->value), typed);
    }

    void saveRefusesUnconvertibleValue()
    {
        QVERIFY_THROWS_EXCEPTION(
                Exception, TPropertyValueDS::Save(THierarchieWertTyp::hwtFloat, QVariant("viel")));
    }

    // Headings and nodes come back with their kinds: branches with nodes, leaves with values.
    void propertyTreeReadBack()
    {
        const auto tree
                = ContractJson::Read<TPropertyTreeDS>(ContractJson::Write(PropertyTree().get()));
        QCOMPARE(tree->Count(), 2);
        const THierarchieDS &technik = *(*tree)[0];
        QCOMPARE(&technik.ContractClass(), &THierarchieDS::StaticClass());
        const TPropertyNodeDS &nofrost = *(*technik.nodes)[0];
        QVERIFY(!nofrost.nodes);
        QCOMPARE(nofrost.propertyvalue->strvalue, QString("True"));
        QVERIFY(dynamic_cast<const TPropertyValueBooleanDS *>(nofrost.propertyvalue.get()));
        const TPropertyNodeDS &masse = *(*technik.nodes)[2];
        QCOMPARE((*masse.nodes)[0]->propertyvalue->strvalue, QString("186 cm"));
        const TPropertyNodeDS &leer = *(*(*tree)[1]->nodes)[1];
        QVERIFY(!leer.nodes && !leer.propertyvalue);
    }

    void addNodeCreatesNodesOnFirstUse()
    {
        THierarchieDS heading;
        QVERIFY(!heading.nodes);
        TPropertyNodeDS *node = heading.AddNode(std::make_unique<TPropertyNodeDS>());
        QCOMPARE(heading.nodes->Count(), 1);
        QCOMPARE((*heading.nodes)[0], node);
    }

    void articleWithoutPurchasePrice()
    {
        const auto a = ContractJson::Read<TArtikelData>(
                R"({"type":"ArtikelDSSharedU.TArtikelData","id":1,"fields":{"nr":12,"nnek":null}})");
        QVERIFY(!a->nnek);
        QCOMPARE(a->EANs->Count(), 0); // created by the constructor
        QCOMPARE(a->Images->Count(), 0);
    }

    // The commands come back as the kinds that were sent, in order.
    void featureCommandKinds()
    {
        const auto w = ContractJson::Read<TFeatureSearchCommandWrapper>(
                R"({"type":"FeatureSearchSharedU.TFeatureSearchCommandWrapper","id":1,"fields":{"fCommands":[)"
                R"({"type":"FeatureSearchSharedU.TFeatureSearchSliderCommand","id":2,"fields":{"featureid":3,"minposition":0,"maxposition":100}},)"
                R"({"type":"FeatureSearchSharedU.TFeatureSearchCommand","id":3,"fields":{"featureid":12,"optionid":1}}]}})");
        QCOMPARE(w->fCommands.size(), size_t(2));
        const auto *slider
                = dynamic_cast<const TFeatureSearchSliderCommand *>(w->fCommands[0].get());
        QVERIFY(slider && slider->maxposition == 100);
        QVERIFY(dynamic_cast<const TFeatureSearchCommand *>(w->fCommands[1].get()));
        QVERIFY_THROWS_EXCEPTION(
                EConversionError,
                ContractJson::Read<TFeatureSearchCommandWrapper>(
                        R"({"type":"FeatureSearchSharedU.TFeatureSearchCommandWrapper","id":1,"fields":{"fCommands":[)"
                        R"({"type":"FeatureSearchSharedU.TOption","id":2,"fields":{}}]}})"));
    }

    void sortColumnOrdinals()
    {
        QCOMPARE(int(TArtikelKarteiOrderBy::akobLand), 15);
        QCOMPARE(int(TArtikelBeschaffungNeuOrderBy::abobRechnr), 14);
        QCOMPARE(EnumName(TArtikelBeschaffungNeuOrderBy::abobAnl_dat), QString("abobAnl_dat"));
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_ArtikelDSShared)
#include "tst_ArtikelDSShared.moc"
