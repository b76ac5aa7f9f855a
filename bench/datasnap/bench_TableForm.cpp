// Reading a large data-set answer in the table form into a MemTable, beside a bare
// QJsonDocument parse of the same bytes (the generic tree alone, no table filled).

#include "datasnap/TableForm.h"
#include "datasnap/WireDateTime.h"

#include "../Interleaved.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <random>

namespace {

constexpr int kRows = 10000;

// 10,000 rows of 20 columns as an article list might carry them: numbers, prices, names and
// texts, date-times, flags, and some nulls. About 3.8 MB.
const QByteArray &Answer()
{
    static const QByteArray answer = [] {
        MemTable t;
        const FieldType types[20] = {
                FieldType::Integer,  FieldType::Integer,  FieldType::String,   FieldType::String,
                FieldType::Float,    FieldType::Float,    FieldType::DateTime, FieldType::String,
                FieldType::Boolean,  FieldType::Integer,  FieldType::String,   FieldType::Float,
                FieldType::DateTime, FieldType::LargeInt, FieldType::String,   FieldType::Float,
                FieldType::Boolean,  FieldType::DateTime, FieldType::String,   FieldType::Integer};
        for (int c = 0; c < 20; ++c)
            t.AddField(QStringLiteral("feld%1").arg(c), types[c]);
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> number(0, 999999);
        const QStringList words = {"Kabel",    "Stecker", "Adapter", "Zange", "Bohrer",
                                   "Schraube", "Dübel",   "Lampe",   "Akku",  "Ladegerät"};
        t.Open();
        t.BeginLoad();
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < 20; ++c) {
                MemColumn &col = t.Field(c).Column();
                if (number(rng) % 20 == 0) { // about 5 % nulls
                    col.AppendNull();
                    continue;
                }
                switch (types[c]) {
                case FieldType::Integer:
                case FieldType::LargeInt:
                    col.AppendInteger(number(rng));
                    break;
                case FieldType::Float:
                    col.AppendFloat(number(rng) / 100.0);
                    break;
                case FieldType::DateTime:
                    col.AppendFloat(45000 + number(rng) % 1000 + (number(rng) % 1440) / 1440.0);
                    break;
                case FieldType::Boolean:
                    col.AppendInteger(number(rng) % 2);
                    break;
                default:
                    col.AppendString(
                            QString(words[number(rng) % 10] + u' ' + words[number(rng) % 10] + u' '
                                    + words[number(rng) % 10]
                                    + QStringLiteral(" %1 mm Größe").arg(number(rng) % 100)));
                    break;
                }
            }
        }
        t.EndLoad();
        return WriteTableForm(t);
    }();
    return answer;
}

void BM_QJsonDocumentParse(benchmark::State &state)
{
    const QByteArray &json = Answer();
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(json);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * json.size());
}
BENCHMARK(BM_QJsonDocumentParse)->Unit(benchmark::kMillisecond);

void BM_ReadTableForm(benchmark::State &state)
{
    const QByteArray &json = Answer();
    for (auto _ : state) {
        auto table = ReadTableForm(std::string_view(json.constData(), size_t(json.size())));
        if (table->RecordCount() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * json.size());
    state.counters["MB"] = double(json.size()) / 1e6;
}
BENCHMARK(BM_ReadTableForm)->Unit(benchmark::kMillisecond);

// Only the parse into simdjson's tree, which ReadTableForm does first.
void BM_SimdjsonParse(benchmark::State &state)
{
    const QByteArray &json = Answer();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(json.constData(), size_t(json.size())).get(root))
            state.SkipWithError("parse error");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * json.size());
    state.SetLabel(simdjson::get_active_implementation()->name());
}
BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMillisecond);

// Only filling the table from an answer the transport has already parsed.
void BM_FillFromParsedAnswer(benchmark::State &state)
{
    const QByteArray &json = Answer();
    simdjson::dom::parser parser;
    simdjson::dom::element root = parser.parse(json.constData(), size_t(json.size()));
    for (auto _ : state) {
        auto table = ReadTableForm(root);
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * json.size());
}
BENCHMARK(BM_FillFromParsedAnswer)->Unit(benchmark::kMillisecond);

// Reading the answer into a table against simdjson's parse alone, warmed and interleaved: the
// table fill's cost on top of the parse, as a ratio that a busy machine does not skew.
void BM_ReadTableFormVsParse(benchmark::State &state)
{
    const QByteArray &json = Answer();
    simdjson::dom::parser parser;
    bool ok = true;
    Interleaved::Compare(
            state, "parse",
            [&] {
                simdjson::dom::element root;
                if (parser.parse(json.constData(), size_t(json.size())).get(root))
                    ok = false;
                benchmark::DoNotOptimize(root);
            },
            "read",
            [&] {
                auto table = ReadTableForm(std::string_view(json.constData(), size_t(json.size())));
                if (table->RecordCount() != kRows)
                    ok = false;
                benchmark::DoNotOptimize(table);
            });
    if (!ok)
        state.SkipWithError("parse error or wrong row count");
}
BENCHMARK(BM_ReadTableFormVsParse)->Iterations(1)->Unit(benchmark::kMillisecond);

// Reading the server's date-time texts alone, as a table's date columns carry them: a date
// column costs a large share of a fill.
void BM_WireDateTimeParse(benchmark::State &state)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> number(0, 999999);
    std::vector<QByteArray> texts;
    for (int i = 0; i < kRows; ++i)
        texts.push_back(WireDateTime::Format(45000 + number(rng) % 1000
                                             + (number(rng) % 86400000) / 86400000.0));
    for (auto _ : state) {
        double sum = 0;
        for (const QByteArray &text : texts) {
            double dayNumber = 0;
            WireDateTime::Parse(std::string_view(text.constData(), size_t(text.size())), dayNumber);
            sum += dayNumber;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}
BENCHMARK(BM_WireDateTimeParse)->Unit(benchmark::kMicrosecond);

void BM_WriteTableForm(benchmark::State &state)
{
    const QByteArray &json = Answer();
    auto table = ReadTableForm(std::string_view(json.constData(), size_t(json.size())));
    for (auto _ : state) {
        QByteArray out = WriteTableForm(*table);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * json.size());
}
BENCHMARK(BM_WriteTableForm)->Unit(benchmark::kMillisecond);

// A header click on a long list: ordering the loaded answer by a text column, then back.
void BM_SortByText(benchmark::State &state)
{
    const QByteArray &json = Answer();
    auto table = ReadTableForm(std::string_view(json.constData(), size_t(json.size())));
    for (auto _ : state) {
        table->SetIndexFieldNames(QStringLiteral("feld2 desc"));
        table->SetIndexFieldNames(QString());
    }
}
BENCHMARK(BM_SortByText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
