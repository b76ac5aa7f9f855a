// TCommonMethodsDM: the session's common information, read once after log-on, and the small
// services of the main frame and the main menu (log-on QR code, last virtual-shelf article,
// device position).

#include "common/CommonSupport.h"
#include "core/Database.h"
#include "core/PasswordHash.h"
#include "core/ServerCore.h"
#include "core/Tables.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>

#include <qrencode.h>

#include <memory>

// Draws the text as a square PNG with edges of size pixels. The result is empty if the text cannot
// be encoded. The library reads up to the first zero byte, so the text must not contain one.
QByteArray CommonSupport::QrCodePng(const QByteArray &text, int size)
{
    // The 0 lets the library pick the smallest symbol version that holds the text at error
    // correction level M. The code is allocated by the library and has to be released with
    // QRcode_free, which the pointer does on every way out.
    std::unique_ptr<QRcode, void (*)(QRcode *)> code(
            QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M), QRcode_free);
    if (!code)
        return {};
    // Scanners need a light margin of four modules on each side. The smallest code, 21 modules
    // wide, therefore takes 29, and at 290 pixels each module is 10 pixels wide.
    const int quiet = 4;
    const int modules = code->width + 2 * quiet;
    QImage img(size, size, QImage::Format_Grayscale8);
    img.fill(Qt::white);
    QPainter painter(&img);
    // Kept as a fraction so that the code fills the image at any size: 300 pixels over 29 modules
    // give about 10.34 each.
    const double cell = double(size) / modules;
    // The modules lie row after row, one byte each. Only the lowest bit tells dark from light; the
    // others carry information about the module's role and must be masked out.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect(QRectF((x + quiet) * cell, (y + quiet) * cell, cell, cell),
                                 Qt::black);
    // The painter has to let go of the image before it is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return png;
}

namespace {

// Builds the serialised object the client reads after log-on, in the form type, id, fields. The
// row in commoninfo must exist, while a missing user or missing settings row falls back to an
// empty name or to false.
void CommonInfo(ServerCall &c)
{
    const Session &s = c.GetSession();
    const auto info
            = c.Db().QueryOne("SELECT currency, defpreisliste, versioncheck, "
                              "bestellvorschlag, isvirtualshelf, isveloconnect FROM commoninfo");
    const auto user
            = c.Db().QueryOne("SELECT username, vnr FROM benutzer WHERE usernr = ?", {s.userNr});
    const auto settings = c.Db().QueryOne(
            "SELECT show_auslist, show_auslauf, serviceplattform FROM benutzer_einstellungen "
            "WHERE usernr = ?",
            {s.userNr});
    QJsonArray rights;
    for (const auto &row : c.Db().Query(
                 "SELECT recht FROM benutzer_rechte WHERE usernr = ? ORDER BY recht", {s.userNr}))
        rights.append(row[0].toString());
    // Stays null unless the user is linked to a sales person. Otherwise it is an object of its own
    // with id 2, since the outer object already has id 1.
    QJsonValue personalnr = QJsonValue::Null;
    if (user && !user->at(1).isNull())
        personalnr = QJsonObject{
                {QStringLiteral("type"), QStringLiteral("BaseDSSharedU.TNullableInteger")},
                {QStringLiteral("id"), 2},
                {QStringLiteral("fields"),
                 QJsonObject{{QStringLiteral("fvalue"), user->at(1).toInt()},
                             {QStringLiteral("fisnull"), false}}}};
    // The indexes follow the column order of the three queries above and not the order of these
    // fields: in info, 1 is defpreisliste, 2 versioncheck and 3 bestellvorschlag. A new column
    // belongs at the end of its query, or the indexes have to move with it.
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
            {QStringLiteral("show_auslist"), settings && settings->at(0).toBool()},
            {QStringLiteral("show_auslauf"), settings && settings->at(1).toBool()},
            {QStringLiteral("defpreisliste"), info->at(1).toInt()},
            {QStringLiteral("isvirtualshelf"), info->at(4).toBool()},
            {QStringLiteral("isKorvanisDB"), settings && settings->at(2).toBool()},
            {QStringLiteral("isVeloConnect"), info->at(5).toBool()}};
    const QJsonObject obj{{QStringLiteral("type"), QStringLiteral("CommonDSSharedU.TCommonInfo")},
                          {QStringLiteral("id"), 1},
                          {QStringLiteral("fields"), fields}};
    c.SetJson("", QJsonDocument(obj).toJson(QJsonDocument::Compact));
}

// The QR code carries a short-lived log-on token, never the password: the password only proves
// that the user at the device is the session's user.
void LoginQRCodePNG(ServerCall &c)
{
    const Session &s = c.GetSession();
    // A bad size or a wrong password is not thrown: the reason goes into infomsg and the return
    // value stays empty. On success infomsg is empty.
    const int size = int(c.Int("imgsize"));
    if (size < 50 || size > 1000) {
        c.Set("infomsg", QStringLiteral("Ungültige Bildgröße %1").arg(size));
        c.Set("", QString());
        return;
    }
    const auto user = c.Db().QueryOne("SELECT pwhash FROM benutzer WHERE usernr = ?", {s.userNr});
    if (!user || !PasswordHash::Verify(c.Text("password"), user->at(0).toString())) {
        c.Set("infomsg", QStringLiteral("Das Passwort passt nicht zum angemeldeten Benutzer."));
        c.Set("", QString());
        return;
    }
    // 24 bytes are filled as six 32-bit numbers from the system's generator. As 24 is divisible by
    // 3, they give exactly 32 Base64 characters; a different length must stay a multiple of 4 to
    // be filled completely.
    QByteArray raw(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()),
                                          raw.size() / int(sizeof(quint32)));
    const QByteArray token
            = raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // Only the hash is stored, and it is taken over the Base64 text, not the raw bytes. Whoever
    // looks up a token has to hash that same text, without the prefix put into the QR code.
    const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex());
    // Valid for 300 seconds. Both times are UTC in the same ISO form, so comparing them as text
    // also orders them by time, as the DELETE below needs.
    const QString until = QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate);
    // Clears the expired tokens of all users each time a new one is made; those still valid stay,
    // including earlier ones of this user.
    c.Db().Exec("DELETE FROM login_qr_tokens WHERE gueltig < ?",
                {QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
    c.Db().Exec("INSERT INTO login_qr_tokens (tokenhash, usernr, gueltig) VALUES (?, ?, ?)",
                {hash, s.userNr, until});
    const QByteArray png = CommonSupport::QrCodePng("velkora-login:" + token, size);
    c.Set("infomsg", QString());
    c.Set("", QString::fromLatin1(png.toBase64()));
}

// Takes the article shown last on the given shelf; of two shown at the same time, the one with the
// higher number wins. If nothing was shown, artnr is 0 and the return value false.
void TryGetLastVirtualShelfProduct(ServerCall &c)
{
    const auto row = c.Db().QueryOne("SELECT artnr FROM virtualshelf_anzeigen WHERE shelfnr = ? "
                                     "ORDER BY gezeigt DESC, nr DESC LIMIT 1",
                                     {c.Int("virtualshelfnr")});
    c.Set("artnr", row ? row->at(0).toInt() : 0);
    c.Set("", bool(row));
}

void SaveGeolocation(ServerCall &c)
{
    const double longitude = c.Float("longitude");
    const double latitude = c.Float("latitude");
    // Written as a negated range so that NaN is refused too: each comparison with it is false,
    // whereas a test for "less than -180 or greater than 180" would let it pass. The limits
    // themselves are valid.
    if (!(longitude >= -180 && longitude <= 180 && latitude >= -90 && latitude <= 90))
        throw ServerError(500, QStringLiteral("Ungültige Position"));
    const Session &s = c.GetSession();
    // User and workplace come from the session; the caller gets the value the insert returned.
    const qint64 nr = c.Db().Exec("INSERT INTO geopositionen (usernr, arbplz, longitude, latitude) "
                                  "VALUES (?, ?, ?, ?)",
                                  {s.userNr, s.arbplz, longitude, latitude});
    c.Set("", int(nr));
}

// Every store with its branch, one row per store, in branch order: the branch pickers take each
// branch's first row.
void GetFilialenLager(ServerCall &c)
{
    using namespace Decl;
    Support::SetRows(c, "",
                     {{"filiale", Int}, {"filbez", Text}, {"lager", Int}, {"lagerbez", Text}},
                     "SELECT l.filiale, f.bez, l.lager, l.bez FROM lager l JOIN filialen f ON "
                     "f.filiale = l.filiale ORDER BY l.filiale, l.lager");
}

} // namespace

// Registers this class's methods under the names the client calls. The parameter names here must
// match the strings used in the handlers, and the empty name stands for the return value.
void RegisterCommonMethods(MethodRegistry &r)
{
    r.Add({"TCommonMethodsDM",
           "CommonInfo",
           {{"", ParamDir::Return, WireType::Json}},
           Access::User,
           CommonInfo});
    r.Add({"TCommonMethodsDM",
           "LoginQRCodePNG",
           {{"password", ParamDir::In, WireType::Text, true},
            {"infomsg", ParamDir::Out, WireType::Text},
            {"imgsize", ParamDir::In, WireType::Int32},
            {"", ParamDir::Return, WireType::Text}},
           Access::User,
           LoginQRCodePNG});
    r.Add({"TCommonMethodsDM",
           "TryGetLastVirtualShelfProduct",
           {{"virtualshelfnr", ParamDir::In, WireType::Int32},
            {"artnr", ParamDir::Out, WireType::Int32},
            {"", ParamDir::Return, WireType::Boolean}},
           Access::User,
           TryGetLastVirtualShelfProduct});
    r.Add({"TCommonMethodsDM",
           "SaveGeolocation",
           {{"longitude", ParamDir::In, WireType::Double},
            {"latitude", ParamDir::In, WireType::Double},
            {"", ParamDir::Return, WireType::Int32}},
           Access::User,
           SaveGeolocation});
    r.Add({"TCommonMethodsDM",
           "GetFilialenLager",
           {{"", ParamDir::Return, WireType::Table}},
           Access::User,
           GetFilialenLager});
    // The same class continues in two more registration functions; without these calls their
    // methods would not be registered from here.
    CommonSupport::RegisterCommonMethods2(r);
    CommonSupport::RegisterCommonMessages(r);
}
