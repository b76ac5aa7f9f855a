/*
 * Answers whether the user may open a screen or use a named right, and separately generates a
 * Pascal unit that lists such rights. LoadAccessRights fills the set of names, and both HasAccess
 * overloads consult it after GrantsEverything; until it is filled, secured screens and named
 * rights are refused unless everything is granted. The generator shares no state with that check:
 * GenerateAccessRights collects the entries, SharedUnitText builds the text and SharedUnitGen
 * writes it.
 */
#include "services/AccessRights.h"

#include "framework/Exception.h"
#include "framework/HelperDebug.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TAccessRights::TAccessRights(std::function<bool()> isDebug)
    : fisDebug(isDebug ? std::move(isDebug) : std::function<bool()>(&THelperDebug::IsDebug))
{}

void TAccessRights::LoadAccessRights(const QStringList &aAccessedFrames)
{
    FAccessRights.clear();
    for (const QString &name : aAccessedFrames)
        FAccessRights.insert(name, true);
}

bool TAccessRights::GrantsEverything() const
{
#ifdef VELKORA_DEVELOPER_BUILD
    // Asked anew on each check, so attaching or detaching a debugger takes effect at once.
    return fisDebug();
#else
    return false;
#endif
}

bool TAccessRights::HasAccess(const TScreenClass &aTyp) const
{
    if (GrantsEverything() || !aTyp.Secured)
        return true;
    return FAccessRights.value(aTyp.ClassName, false);
}

bool TAccessRights::HasAccess(const QString &akey) const
{
    // This overload knows nothing of the Secured flag: the name of an unsecured screen passed as a
    // string is refused unless it was loaded.
    return GrantsEverything() || FAccessRights.value(akey, false);
}

std::vector<TTyp> NamedAccessRights()
{
    return {
            {QStringLiteral("ArtikelstammSuchansichten"),
             QStringLiteral("Artikelstamm: Suchansichten")},
            {QStringLiteral("ArtikelstammKompakt"), QStringLiteral("Artikelstamm: Kompakt")},
            {QStringLiteral("ArtikelstammErweitert"), QStringLiteral("Artikelstamm: Erweitert")},
            {QStringLiteral("ArtikelstammDetailliert"),
             QStringLiteral("Artikelstamm: Detailliert")},
            {QStringLiteral("ArtikelstammProduktinformation"),
             QStringLiteral("Artikelstamm: Produktinformation")},
            {QStringLiteral("ArtikelstammWebArtikelBlatt"),
             QStringLiteral("Artikelstamm: Artikelblatt")},
            {QStringLiteral("ArtikelstammOptionen"), QStringLiteral("Artikelstamm: Optionen")},
    };
}

QByteArray SharedUnitText(const std::vector<TTyp> &aTypes)
{
    const QString nl = QStringLiteral("\r\n");
    // The array bound is the last index, so nine entries give [0..8].
    QString text = QStringLiteral("unit AccessDSSharedU;") + nl + nl + QStringLiteral("interface")
                   + nl + nl + QStringLiteral("type") + nl
                   + QStringLiteral("AccessTyp = record TypeNameStr, FriendlyName: string; end;")
                   + nl + QStringLiteral("const") + nl + nl
                   + QStringLiteral("Frames: array [0..%1] of record TypeNameStr, FriendlyName: "
                                    "string; end = (")
                             .arg(int(aTypes.size()) - 1)
                   + nl;
    for (size_t i = 0; i < aTypes.size(); ++i) {
        // The comma goes in front of every entry but the first, which leaves none before the
        // closing bracket.
        if (i > 0)
            text += QLatin1Char(',');
        // The two-argument arg replaces both places in one pass, so a "%2" inside a class name
        // stays as it is.
        text += QStringLiteral("(TypeNameStr:'%1';FriendlyName:'%2')")
                        .arg(aTypes[i].ClazzName, aTypes[i].FriendlyName)
                + nl;
    }
    text += nl + QStringLiteral(");") + nl + QStringLiteral("implementation") + nl + nl
            + QStringLiteral("end.") + nl;
    return text.toUtf8();
}

void SharedUnitGen(const std::vector<TTyp> &aTypes, const QString &aFilePath)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure
    // leaves an existing unit untouched. It is opened without the Text flag, so the CR LF line
    // ends are written unchanged.
    QSaveFile file(aFilePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(SharedUnitText(aTypes)) < 0
        || !file.commit())
        throw Exception(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                .arg(aFilePath, file.errorString()));
}

QString GenerateAccessRights(const QString &aRootPath, const ISecuredScreens &screens)
{
    std::vector<TTyp> types = screens.GetTypes();
    // The loop keeps the returned temporary vector alive until it ends, so its strings can be
    // moved out. Entries are appended without a check for duplicates.
    for (TTyp &named : NamedAccessRights())
        types.push_back(std::move(named));
    const QString path = QDir(aRootPath).filePath(
            QStringLiteral("Velkora/DatasnapShared/AccessDSSharedU.pas"));
    // A fresh checkout may lack the unit's folders; they are made, as far as the file system
    // lets, and a folder that cannot be made shows as the file that cannot be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    SharedUnitGen(types, path);
    return path;
}
