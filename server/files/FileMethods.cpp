// TFileMethodsDM: stored pictures, icons and files by their ids, the picture categories per kind
// of record, and the photos users take of customers, contact persons and staff. Everything
// travels as Base64 text and is stored that way (a byte array bound as text would lose bytes).

#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "customers/KundeSupport.h"

#include <QBuffer>
#include <QImage>

#include <vector>

namespace {

using namespace Decl;
using KundeSupport::RequireKunde;
using Support::IntList;
using Support::SetRows;

// The kinds of record the uploads file pictures under (ordinals of THierarchieTyp).
constexpr int kKindCustomers = 2;
constexpr int kKindStaff = 10;

// A scaled copy is a thumbnail or a preview, never a poster.
constexpr int kMaxScaledSide = 2048;

// An id on the wire is text, but it is only ever a key: anything but a positive number names
// nothing here, whatever it looks like.
qint64 KeyOf(const QString &id)
{
    bool ok = false;
    const qint64 key = id.trimmed().toLongLong(&ok);
    return ok && key > 0 ? key : 0;
}

// The file store first; a customer's attached photo is kept with the customer's documents,
// whose numbers lie in a range of their own (sample 471).
QString StoredPicture(ServerCall &c, const QString &id)
{
    const qint64 key = KeyOf(id);
    auto row = c.Db().QueryOne("SELECT data FROM bilder WHERE bildnr = ?", {key});
    if (!row)
        row = c.Db().QueryOne("SELECT data FROM kunde_dokumente WHERE nr = ?", {key});
    if (!row)
        throw ServerError(500, QStringLiteral("Bild \"%1\" nicht gefunden").arg(id));
    return row->at(0).toString();
}

void GetImageStream(ServerCall &c)
{
    c.Set("", StoredPicture(c, c.Text("id")));
}

// Scaled to fit the box, keeping the picture's aspect; always PNG.
void GetImageStream2(ServerCall &c)
{
    const qint64 width = c.Int("width"), height = c.Int("height");
    if (width < 1 || height < 1 || width > kMaxScaledSide || height > kMaxScaledSide)
        throw ServerError(500,
                          QStringLiteral("Ungültige Bildgröße %1 x %2").arg(width).arg(height));
    const QString id = c.Text("id");
    QImage picture;
    if (!picture.loadFromData(QByteArray::fromBase64(StoredPicture(c, id).toLatin1())))
        throw ServerError(500, QStringLiteral("Bild \"%1\" ist beschädigt").arg(id));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.scaled(int(width), int(height), Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .save(&buffer, "PNG");
    c.Set("", QString::fromLatin1(buffer.data().toBase64()));
}

void GetIcon(ServerCall &c)
{
    const auto row
            = c.Db().QueryOne("SELECT data FROM icons WHERE imageindex = ?", {c.Int("imageindex")});
    if (!row)
        throw ServerError(500, QStringLiteral("Symbol %1 nicht gefunden").arg(c.Int("imageindex")));
    c.Set("", row->at(0));
}

void GetFile(ServerCall &c)
{
    const QString id = c.Text("id");
    const qint64 key = KeyOf(id);
    // The stored files, then the documents attached to records: those of tasks, projects,
    // documents and repair orders share their numbers with the pictures, the articles' and the
    // customers' lie in ranges of their own (sample 471). An article's document is kept as it
    // is, the others as Base64.
    for (const char *query :
         {"SELECT data FROM dateien WHERE dateinr = ?",
          "SELECT data FROM eingebundene_dokumente WHERE nr = ? AND data IS NOT NULL",
          "SELECT data FROM kunde_dokumente WHERE nr = ?"})
        if (const auto row = c.Db().QueryOne(query, {key})) {
            c.Set("", row->at(0));
            return;
        }
    if (const auto row
        = c.Db().QueryOne("SELECT data FROM artikel_dokumente WHERE nr = ?", {key})) {
        c.Set("", QString::fromLatin1(row->at(0).toByteArray().toBase64()));
        return;
    }
    throw ServerError(500, QStringLiteral("Datei \"%1\" nicht gefunden").arg(id));
}

// Every byte value once, so a client sees whether a stream answer arrives unchanged.
void StreamTest(ServerCall &c)
{
    QByteArray bytes(256, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    c.Set("", bytes);
}

void ImagesCategories(ServerCall &c)
{
    SetRows(c, "", {{"kategnr", Int}, {"oberkategnr", Int}, {"name", Text}},
            "SELECT kategnr, oberkategnr, name FROM bildkategorien WHERE typ = ? ORDER BY "
            "kategnr",
            {c.Int("typ")});
}

// Each ticked category must be one of the kind's own.
std::vector<int> CategoriesOf(ServerCall &c, int kind)
{
    std::vector<int> categories = IntList(c, "kategnrs");
    for (int kategnr : categories)
        if (!c.Db().QueryOne("SELECT 1 FROM bildkategorien WHERE kategnr = ? AND typ = ?",
                             {kategnr, kind}))
            throw ServerError(500, QStringLiteral("Unbekannte Bildkategorie %1").arg(kategnr));
    return categories;
}

// Stores the picture, links it with link(bildnr) and each category, and answers its id.
template<class Link>
void StorePicture(ServerCall &c, int kind, Link link)
{
    const Support::UploadedPicture picture = Support::PictureUpload(Support::StreamText(c, "data"));
    const std::vector<int> categories = CategoriesOf(c, kind);
    qint64 bildnr = 0;
    InTransaction(c.Db(), [&] {
        bildnr = c.Db().Exec("INSERT INTO bilder (data, breite, hoehe, usernr) VALUES (?, ?, ?, ?)",
                             {picture.base64, picture.size.width(), picture.size.height(),
                              c.GetSession().userNr});
        link(bildnr);
        for (int kategnr : categories)
            c.Db().Exec("INSERT OR IGNORE INTO bild_kategorien (bildnr, kategnr) VALUES (?, ?)",
                        {bildnr, kategnr});
    });
    c.Set("", QString::number(bildnr));
}

void UploadKundeImage(ServerCall &c)
{
    KundeSupport::RequireKundenRecht(c);
    const qint64 kundnr = c.Int("kundnr");
    RequireKunde(c, kundnr);
    StorePicture(c, kKindCustomers, [&](qint64 bildnr) {
        c.Db().Exec("INSERT INTO kunde_bilder (bildnr, kundnr) VALUES (?, ?)", {bildnr, kundnr});
    });
}

void UploadKundansprechImage(ServerCall &c)
{
    KundeSupport::RequireKundenRecht(c);
    const qint64 kundnr = c.Int("kundnr"), anspnr = c.Int("anspnr");
    RequireKunde(c, kundnr);
    if (!c.Db().QueryOne("SELECT 1 FROM ansprechpartner WHERE kundnr = ? AND ansprechnr = ?",
                         {kundnr, anspnr}))
        throw ServerError(500, QStringLiteral("Ansprechpartner %1 des Kunden %2 existiert nicht")
                                       .arg(anspnr)
                                       .arg(kundnr));
    StorePicture(c, kKindCustomers, [&](qint64 bildnr) {
        c.Db().Exec("INSERT INTO kunde_bilder (bildnr, kundnr, anspnr) VALUES (?, ?, ?)",
                    {bildnr, kundnr, anspnr});
    });
}

void UploadPersonalImage(ServerCall &c)
{
    const qint64 vnr = c.Int("vnr");
    if (!c.Db().QueryOne("SELECT 1 FROM sales_persons WHERE vnr = ?", {vnr}))
        throw ServerError(500, QStringLiteral("Mitarbeiter %1 existiert nicht").arg(vnr));
    StorePicture(c, kKindStaff, [&](qint64 bildnr) {
        c.Db().Exec("INSERT INTO personal_bilder (bildnr, vnr) VALUES (?, ?)", {bildnr, vnr});
    });
}

} // namespace

void RegisterFileMethods(MethodRegistry &r)
{
    const char *cls = "TFileMethodsDM";
    const auto add = [&](const char *name, std::vector<ServerParam> params, ServerHandler h) {
        r.Add({cls, name, std::move(params), Access::User, std::move(h)});
    };
    // clang-format off
    add("GetImageStream", {{"id", In, Text}, {"", Ret, Text}}, GetImageStream);
    add("GetImageStream2", {{"id", In, Text}, {"width", In, Int}, {"height", In, Int}, {"", Ret, Text}}, GetImageStream2);
    add("GetIcon", {{"imageindex", In, Int}, {"", Ret, Text}}, GetIcon);
    add("GetFile", {{"id", In, Text}, {"", Ret, Text}}, GetFile);
    add("StreamTest", {{"", Ret, WireType::Stream}}, StreamTest);
    add("ImagesCategories", {{"typ", In, Int}, {"", Ret, Table}}, ImagesCategories);
    add("UploadKundeImage", {{"kundnr", In, Int}, {"data", In, Json}, {"kategnrs", In, Json}, {"", Ret, Text}}, UploadKundeImage);
    add("UploadKundansprechImage", {{"kundnr", In, Int}, {"anspnr", In, Int}, {"data", In, Json}, {"kategnrs", In, Json}, {"", Ret, Text}}, UploadKundansprechImage);
    add("UploadPersonalImage", {{"vnr", In, Int}, {"data", In, Json}, {"kategnrs", In, Json}, {"", Ret, Text}}, UploadPersonalImage);
    // clang-format on
}
