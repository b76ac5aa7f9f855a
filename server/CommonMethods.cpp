// TCommonMethodsDM: the session's common information, read once after log-on.

#include "Database.h"
#include "ServerCore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Combines three reads into one nested JSON object: the commoninfo row, the caller's row in
// benutzer and the caller's rights. The session supplies just the user number; the rest comes
// fresh from the database on each call.
void CommonInfo(ServerCall &c)
{
    const Session &s = c.GetSession();
    // The columns are read by position further down (0 currency, 1 defpreisliste, 2 versioncheck,
    // 3 bestellvorschlag, 4 isvirtualshelf), so a change to the SELECT order must be repeated
    // there.
    const auto info = c.Db().QueryOne("SELECT currency, defpreisliste, versioncheck, "
                                      "bestellvorschlag, isvirtualshelf FROM commoninfo");
    // A user number without a row is tolerated: personalname then goes out empty and personalnr
    // stays null.
    const auto user
            = c.Db().QueryOne("SELECT username, vnr FROM benutzer WHERE usernr = ?", {s.userNr});
    // A user without rights gets an empty array, not null.
    QJsonArray rights;
    for (const auto &row : c.Db().Query(
                 "SELECT recht FROM benutzer_rechte WHERE usernr = ? ORDER BY recht", {s.userNr}))
        rights.append(row[0].toString());
    // A null vnr is sent as plain JSON null. Otherwise the number is wrapped in an object of its
    // own with id 2, because the enclosing object already has id 1.
    QJsonValue personalnr = QJsonValue::Null;
    if (user && !user->at(1).isNull())
        personalnr = QJsonObject{
                {QStringLiteral("type"), QStringLiteral("BaseDSSharedU.TNullableInteger")},
                {QStringLiteral("id"), 2},
                {QStringLiteral("fields"),
                 QJsonObject{{QStringLiteral("fvalue"), user->at(1).toInt()},
                             {QStringLiteral("fisnull"), false}}}};
    const QJsonObject fields{
            {QStringLiteral("currency"), info->at(0).toString()},
            {QStringLiteral("personalnr"), personalnr},
            {QStringLiteral("stdzbnrauftrsonst"), QJsonValue::Null},
            {QStringLiteral("personalname"), user ? user->at(0).toString() : QString()},
            {QStringLiteral("kalenderarbzeitvon"), 0.333333333333333},
            {QStringLiteral("kalenderarbzeitbis"), 0.75},
            {QStringLiteral("nurarbzeitanzeigen"), false},
            {QStringLiteral("UserAccess"), rights},
            {QStringLiteral("EKSehenWunsch"), QStringLiteral("ekswNichtSehen")},
            {QStringLiteral("VersionCheck"), info->at(2).toBool()},
            {QStringLiteral("BestellVorschlag"), info->at(3).toBool()},
            {QStringLiteral("show_auslist"), false},
            {QStringLiteral("show_auslauf"), false},
            {QStringLiteral("defpreisliste"), info->at(1).toInt()},
            {QStringLiteral("isvirtualshelf"), info->at(4).toBool()},
            {QStringLiteral("isKorvanisDB"), false},
            {QStringLiteral("isVeloConnect"), false}};
    const QJsonObject obj{{QStringLiteral("type"), QStringLiteral("CommonDSSharedU.TCommonInfo")},
                          {QStringLiteral("id"), 1},
                          {QStringLiteral("fields"), fields}};
    c.SetJson("", QJsonDocument(obj).toJson(QJsonDocument::Compact));
}

} // namespace

void RegisterCommonMethods(MethodRegistry &r)
{
    // The return parameter has the empty name, which is the name CommonInfo passes to SetJson.
    r.Add({"TCommonMethodsDM",
           "CommonInfo",
           {{"", ParamDir::Return, WireType::Json}},
           Access::User,
           CommonInfo});
}
