// Contract JSON of a large sales document: writing it, reading it, and for scale QJsonDocument
// parsing the same text without building any contract.

#include "datasnap/ContractJson.h"
#include "shared/VerkaufDSShared.h"

#include "../Interleaved.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {
constexpr int kPositions = 5000;

std::unique_ptr<TVerkaufObj> LargeDocument()
{
    auto doc = std::make_unique<TVerkaufObj>();
    doc->kundnr = std::make_unique<TNullableInteger>(QVariant(10234));
    doc->datum = 45321.4375;
    doc->resArtList = std::make_unique<TArtikelList>();
    THandyData handy;
    handy.providernr = 3;
    handy.Rufnummer.SetVal("0171 2345678");
    for (int i = 0; i < kPositions; ++i) {
        if (i % 10 == 9) {
            doc->resArtList->Add(std::make_unique<TVerkaufTextItem>("Hinweis zur Position"));
            continue;
        }
        auto item = std::make_unique<TArtikelItem>(100000 + i, 1 + i % 3);
        item->Bez = QStringLiteral("Artikel %1 mit längerer Bezeichnung").arg(i);
        item->Fabrikat = "Fabrikat";
        item->EAN = QString::number(4006381333931LL + i);
        item->preiseinheit = 1;
        item->Setpreis(19.99 + i);
        item->Setrabatt(i % 5);
        item->SetFiliale(1);
        item->SetLager(2);
        item->mwst = 19;
        item->netto = 16.8 + i;
        item->brutto = 19.99 + i;
        item->VerkaufPersonal().Add(TKeyValue::createfrom("17", "Meier"));
        if (i % 50 == 0) {
            item->AddSerItem(QStringLiteral("SN-%1").arg(i), true);
            item->SetHandyData(handy);
        }
        doc->resArtList->Add(std::move(item));
    }
    doc->resVATList = std::make_unique<TVATList>();
    doc->resVATList->Add(TVATItem(19, 12345.67));
    return doc;
}

const QByteArray &LargeJson()
{
    static const QByteArray json = ContractJson::Write(LargeDocument().get());
    return json;
}

void BM_WriteSalesDocument(benchmark::State &state)
{
    const auto doc = LargeDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(ContractJson::Write(doc.get()));
    state.SetBytesProcessed(state.iterations() * LargeJson().size());
}
BENCHMARK(BM_WriteSalesDocument)->Unit(benchmark::kMillisecond);

void BM_ReadSalesDocument(benchmark::State &state)
{
    const QByteArray &json = LargeJson();
    for (auto _ : state)
        benchmark::DoNotOptimize(ContractJson::Read<TVerkaufObj>(json));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_ReadSalesDocument)->Unit(benchmark::kMillisecond);

// The baseline: a generic tree only, no contract objects.
void BM_QJsonDocumentParseOnly(benchmark::State &state)
{
    const QByteArray &json = LargeJson();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(json));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_QJsonDocumentParseOnly)->Unit(benchmark::kMillisecond);

// The contract read against QJsonDocument's parse of the same text, warmed and interleaved.
void BM_ReadVsQJsonDocument(benchmark::State &state)
{
    const QByteArray &json = LargeJson();
    bool ok = true;
    Interleaved::Compare(
            state, "qjsondocument",
            [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(json)); }, "read",
            [&] {
                const auto doc = ContractJson::Read<TVerkaufObj>(json);
                if (!doc || !doc->resArtList || doc->resArtList->Count() != kPositions)
                    ok = false;
                benchmark::DoNotOptimize(doc);
            });
    if (!ok)
        state.SkipWithError("wrong document read");
}
BENCHMARK(BM_ReadVsQJsonDocument)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
