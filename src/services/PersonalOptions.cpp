/*
 * Keeps a small options table in memory and mirrors it in a file. An object starts with a built-in
 * row of empty options. Load replaces that table only once the file has been parsed and its
 * columns checked, and otherwise renames the file. Get and Set work on the current row, and Set
 * writes the whole table back at once.
 */
#include "services/PersonalOptions.h"

#include "datasnap/TableForm.h"
#include "framework/HelperDebug.h"
#include "services/AppFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// Drives both the built-in layout and the column check in Load, so a new option must be listed
// here as well as named in PersOptionName.
constexpr std::array kAllOptions{TPersOptions::style};

// Moves the unreadable file out of the way without losing it. A second damaged file within the
// same second gets a counter, so the first one is never overwritten.
QString SetAside(const QString &path)
{
    const QString base = path + QStringLiteral(".defekt-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    // Counting starts at 2: the names tried are "<base>", "<base>-2", "<base>-3" and so on.
    for (int n = 2; QFile::exists(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, aside) ? aside : QString();
}

} // namespace

QString PersOptionName(TPersOptions option)
{
    switch (option) {
    case TPersOptions::style:
        return QStringLiteral("style");
    }
    return QString();
}

TPersonalOptions::TPersonalOptions(QString path)
    : fpath(std::move(path))
    , FDPersOptions(BuiltInTable())
{}

TPersonalOptions::~TPersonalOptions() = default;

std::unique_ptr<MemTable> TPersonalOptions::BuiltInTable()
{
    auto table = std::make_unique<MemTable>(QStringLiteral("FDPersOptions"));
    for (TPersOptions option : kAllOptions)
        table->AddField(PersOptionName(option), FieldType::Integer);
    table->Open();
    // Posting a row without setting a field gives the one row whose options are all empty.
    table->Append();
    table->Post();
    return table;
}

QString TPersonalOptions::Load()
{
    QFile file(fpath);
    if (!file.exists())
        return QString();
    QString why;
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(file.errorString());
        const QByteArray content = file.readAll();
        file.close();
        std::unique_ptr<MemTable> stored
                = ReadTableForm(std::string_view(content.constData(), size_t(content.size())));
        // A file with the right columns but no row passes; Get and Set handle the empty table.
        for (TPersOptions option : kAllOptions) {
            const MemField *field = stored->FindField(PersOptionName(option));
            if (!field || field->DataType() != FieldType::Integer)
                throw Exception(QStringLiteral("Spalte \"%1\" fehlt").arg(PersOptionName(option)));
        }
        auto table = std::make_unique<MemTable>(QStringLiteral("FDPersOptions"));
        table->CopyFrom(*stored);
        table->Open();
        table->First();
        // Taken over last, so an exception in any earlier step leaves the previous table in place.
        FDPersOptions = std::move(table);
        return QString();
    } catch (const Exception &e) {
        why = e.Message();
    } catch (const std::exception &e) {
        why = QString::fromUtf8(e.what());
    }
    const QString aside = SetAside(fpath);
    ConsoleLog(QStringLiteral("Persönliche Optionen \"%1\" nicht lesbar (%2); beiseitegelegt als "
                              "\"%3\", es gelten die eingebauten Optionen.")
                       .arg(fpath, why, aside.isEmpty() ? QStringLiteral("-") : aside));
    return aside;
}

QVariant TPersonalOptions::Get(TPersOptions option) const
{
    if (FDPersOptions->IsEmpty())
        return QVariant();
    const MemField &field = FDPersOptions->FieldByName(PersOptionName(option));
    return field.IsNull() ? QVariant() : field.AsVariant();
}

void TPersonalOptions::Set(TPersOptions option, const QVariant &value)
{
    // Append covers a loaded table without rows; otherwise the existing row is edited, so the
    // table stays at one row.
    if (FDPersOptions->IsEmpty())
        FDPersOptions->Append();
    else
        FDPersOptions->Edit();
    MemField &field = FDPersOptions->FieldByName(PersOptionName(option));
    if (value.isValid() && !value.isNull())
        field.SetAsVariant(value);
    else
        field.Clear();
    FDPersOptions->Post();
    QDir().mkpath(QFileInfo(fpath).path());
    AppFolder::WriteFileAtomically(fpath, WriteTableForm(*FDPersOptions));
}
