#include "core/RefServer.h"
#include "common/RouteMapPage.h"
#include "core/OutputJournal.h"

#include "core/HttpFront.h"
#include "core/PasswordHash.h"
#include "core/WireFormat.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrl>

#include <httplib.h>
#include <simdjson.h>

#include <cstdio>
#include <string>
#include <thread>

namespace dom = simdjson::dom;

// ---------------------------------------------------------------------------------------------
// ServerCall and the registry

ServerCall::ServerCall(const ServerMethod &method, Session &session, ServerState &state)
    : inputs(method.params.size())
    , outputs(method.params.size())
    , tables(method.params.size())
    , fmethod(method)
    , fsession(session)
    , fstate(state)
{}

Database &ServerCall::Db()
{
    return fstate.db;
}

QVariant ServerCall::UserVnr()
{
    const auto row = Db().QueryOne("SELECT vnr FROM benutzer WHERE usernr = ?", {fsession.userNr});
    return row ? row->at(0) : QVariant();
}

int ServerCall::Index(const char *name) const
{
    for (size_t i = 0; i < fmethod.params.size(); ++i) {
        const ServerParam &p = fmethod.params[i];
        if (*name ? qstrcmp(p.name, name) == 0 : p.dir == ParamDir::Return)
            return int(i);
    }
    throw ServerError(
            500,
            QStringLiteral("Interner Fehler: Parameter %1 unbekannt").arg(QLatin1String(name)));
}

const QVariant &ServerCall::Input(const char *name) const
{
    return inputs[size_t(Index(name))];
}

QString ServerCall::Text(const char *name) const
{
    return Input(name).toString();
}
qint64 ServerCall::Int(const char *name) const
{
    return Input(name).toLongLong();
}
double ServerCall::Float(const char *name) const
{
    return Input(name).toDouble();
}
bool ServerCall::Bool(const char *name) const
{
    return Input(name).toBool();
}
double ServerCall::DateTime(const char *name) const
{
    return Input(name).toDouble();
}
QByteArray ServerCall::Json(const char *name) const
{
    return Input(name).toByteArray();
}

void ServerCall::Set(const char *name, const QVariant &value)
{
    outputs[size_t(Index(name))] = value;
}

void ServerCall::SetTable(const char *name, TableResult table)
{
    const int i = Index(name);
    tables[size_t(i)] = std::move(table);
    outputs[size_t(i)] = true; // marks the table as set
}

void ServerCall::SetJson(const char *name, const QByteArray &json)
{
    outputs[size_t(Index(name))] = json;
}

const ServerMethod *MethodRegistry::Find(const QString &serverClass, const QString &name) const
{
    for (const ServerMethod &m : fmethods)
        if (serverClass == QLatin1String(m.serverClass) && name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

void RequireUser(ServerCall &call)
{
    if (call.GetSession().userNr == 0)
        throw ServerError(403, QStringLiteral("Nicht angemeldet"));
}

// ---------------------------------------------------------------------------------------------
// ServerState

ServerState::ServerState(ServerOptions opts)
    : options(std::move(opts))
    , fsessionlife(options.sessionLifeMs)
{
    RegisterLogonMethods(registry);
    RegisterTestMethods(registry);
    RegisterAdminMethods(registry);
    RegisterAuswertungMethods(registry);
    RegisterCommonMethods(registry);
    RegisterArtikelMethods(registry);
    RegisterSearchArtikelMethods(registry);
    RegisterSearchKundeMethods(registry);
    RegisterSearchFabrikatMethods(registry);
    RegisterGBereichMethods(registry);
    RegisterInventurMethods(registry);
    RegisterVerkaufKarteiMethods(registry);
    RegisterLogistikMethods(registry);
    RegisterFileMethods(registry);
    RegisterKundeMethods(registry);
    RegisterVerkaufMethods(registry);
    RegisterTerminenMethods(registry);
    RegisterPersonalMethods(registry);
    RegisterAufgabenMethods(registry);
    RegisterProjekteMethods(registry);
    RegisterBackOfficeSearches(registry);
    RegisterSearchRechbuchMethods(registry);
    RegisterEinkaufMethods(registry);
    RegisterMarketingMethods(registry);
    RegisterWerkstattMethods(registry);
    RegisterSearchWerkstattMethods(registry);
    RegisterWarenAusgabeMethods(registry);
    RegisterSearchNachrichtMethods(registry);
}

void ServerState::SweepSessions(std::chrono::steady_clock::time_point now)
{
    const auto life = std::chrono::milliseconds(fsessionlife);
    for (SessionList *order : {&fsessionorder, &fuserorder})
        while (!order->empty() && now - order->front()->lastUse > life)
            EndSession(fsessions.find(order->front()->id));
}

void ServerState::EndSession(std::map<QString, SessionEntry>::iterator it)
{
    (it->second.user ? fuserorder : fsessionorder).erase(it->second.at);
    fsessions.erase(it);
}

std::shared_ptr<Session> ServerState::FindSession(const QString &id, const QString &webUser)
{
    std::lock_guard lock(fsessionmutex);
    const auto now = std::chrono::steady_clock::now();
    SweepSessions(now);
    const auto it = fsessions.find(id);
    if (it == fsessions.end())
        return nullptr;
    // Another web-service account cannot use (or end) a session it does not own.
    const std::shared_ptr<Session> session = *it->second.at;
    if (session->webUser != webUser)
        return nullptr;
    session->lastUse = now;
    SessionList &order = it->second.user ? fuserorder : fsessionorder;
    order.splice(order.end(), order, it->second.at);
    return session;
}

std::shared_ptr<Session> ServerState::CreateSession(const QString &webUser)
{
    auto s = std::make_shared<Session>();
    auto *rng = QRandomGenerator::system();
    std::lock_guard lock(fsessionmutex);
    do {
        s->id = QStringLiteral("%1.%2.%3")
                        .arg(rng->bounded(100000, 1000000))
                        .arg(rng->bounded(100000, 1000000))
                        .arg(rng->bounded(100000, 1000000));
    } while (fsessions.count(s->id));
    s->webUser = webUser;
    s->lastUse = std::chrono::steady_clock::now();
    // Every call without a session id opens one, so a busy or careless client would fill the
    // table within one session life; beyond the bound the longest unused session without a
    // user ends (its client gets the expiry answer and logs on again). Users' sessions end only
    // when no other is left.
    SweepSessions(s->lastUse);
    while (int(fsessions.size()) >= qMax(1, options.maxSessions)) {
        const SessionList &order = fsessionorder.empty() ? fuserorder : fsessionorder;
        EndSession(fsessions.find(order.front()->id));
    }
    fsessions[s->id] = {fsessionorder.insert(fsessionorder.end(), s), false};
    return s;
}

void ServerState::NoteSessionUser(const std::shared_ptr<Session> &session)
{
    std::lock_guard lock(fsessionmutex);
    const auto it = fsessions.find(session->id);
    if (it == fsessions.end() || it->second.user || *it->second.at != session)
        return;
    fuserorder.splice(fuserorder.end(), fsessionorder, it->second.at);
    it->second.user = true;
}

void ServerState::RemoveSession(const QString &id)
{
    std::lock_guard lock(fsessionmutex);
    const auto it = fsessions.find(id);
    if (it != fsessions.end())
        EndSession(it);
}

int ServerState::SessionCount()
{
    std::lock_guard lock(fsessionmutex);
    SweepSessions(std::chrono::steady_clock::now());
    return int(fsessions.size());
}

void ServerState::SetSessionLife(int ms)
{
    std::lock_guard lock(fsessionmutex);
    fsessionlife = ms;
}

int ServerState::SessionLife()
{
    std::lock_guard lock(fsessionmutex);
    return fsessionlife;
}

void ServerState::AddFault(Fault f)
{
    std::lock_guard lock(ffaultmutex);
    ffaults.push_back(std::move(f));
}

void ServerState::ClearFaults()
{
    std::lock_guard lock(ffaultmutex);
    ffaults.clear();
}

std::optional<Fault> ServerState::TakeFault(const QString &serverClass, const QString &method,
                                            const std::function<QByteArray()> &requestText,
                                            bool afterMethod)
{
    std::lock_guard lock(ffaultmutex);
    std::optional<QByteArray> text;
    for (auto it = ffaults.begin(); it != ffaults.end(); ++it) {
        if (it->AfterMethod() != afterMethod || !it->Matches(serverClass, method))
            continue;
        if (!it->match.isEmpty()) {
            if (!text)
                text = requestText();
            if (!text->contains(it->match))
                continue;
        }
        Fault f = *it;
        if (it->times > 0 && --it->times == 0)
            ffaults.erase(it);
        return f;
    }
    return std::nullopt;
}

namespace {

// Room for the note that says a text was cut, so that a cut text is not cut again.
constexpr int kCutNote = 32;

// A text of the request log, cut to `max` characters.
QString Cut(QString text, int max)
{
    if (text.size() <= max + kCutNote)
        return text;
    const qsizetype size = text.size();
    text.truncate(max);
    return text + QStringLiteral("... (%1 Zeichen)").arg(size);
}

// A value of the request log with every text longer than `max` characters cut, so that one
// large parameter costs the log no more than a short one.
QJsonValue CutLongTexts(const QJsonValue &v, int max)
{
    if (v.isString()) {
        const QString text = v.toString();
        return text.size() <= max + kCutNote ? v : QJsonValue(Cut(text, max));
    }
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : v.toArray())
            out.append(CutLongTexts(item, max));
        return out;
    }
    if (v.isObject()) {
        QJsonObject out = v.toObject();
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() = CutLongTexts(it.value(), max);
        return out;
    }
    return v;
}

} // namespace

void ServerState::Log(QJsonObject entry)
{
    entry = CutLongTexts(entry, options.logTextChars).toObject();
    std::lock_guard lock(flogmutex);
    entry[QStringLiteral("seq")] = ++flogseq;
    flog.push_back(std::move(entry));
    // A ring of the newest entries: "seq" tells a reader where entries were dropped.
    while (int(flog.size()) > qMax(1, options.logEntries))
        flog.pop_front();
}

QJsonArray ServerState::LogEntries()
{
    std::lock_guard lock(flogmutex);
    QJsonArray out;
    for (const QJsonObject &entry : flog)
        out.append(entry);
    return out;
}

void ServerState::ClearLog()
{
    std::lock_guard lock(flogmutex);
    flog.clear();
}

bool ServerState::CheckPassword(const QString &stored, const QString &password)
{
    const QByteArray key = QCryptographicHash::hash((stored + QChar(0) + password).toUtf8(),
                                                    QCryptographicHash::Sha256);
    {
        std::lock_guard lock(fcredmutex);
        if (fverified.count(key))
            return true;
    }
    if (!PasswordHash::Verify(password, stored))
        return false;
    std::lock_guard lock(fcredmutex);
    fverified.insert(key);
    return true;
}

bool ServerState::CheckWebUser(const QString &user, const QString &password)
{
    const auto row = db.QueryOne("SELECT pwhash FROM webservice_users WHERE name = ?", {user});
    return row && CheckPassword(row->at(0).toString(), password);
}

// ---------------------------------------------------------------------------------------------
// Requests

namespace {

struct Exchange
{
    const httplib::Request &req;
    const std::string &body; // read by the HTTP front within its bound
    httplib::Response &res;
    QJsonObject log;
    // A fault that breaks the connection without an answer: done once the call is in the log, so
    // that a client who sees the connection break finds the call there (Handle).
    bool closeWithoutAnswer = false;
};

void Answer(Exchange &x, int status, const QByteArray &body)
{
    x.res.status = status;
    x.res.set_content(body.constData(), size_t(body.size()), "application/json; charset=UTF-8");
    x.log[QStringLiteral("status")] = status;
}

// The same for a body written for the answer: it is taken as it is, not copied.
void AnswerWritten(Exchange &x, int status, std::string &&body)
{
    x.res.status = status;
    x.res.body = std::move(body);
    x.res.headers.erase("Content-Type");
    x.res.set_header("Content-Type", "application/json; charset=UTF-8");
    x.log[QStringLiteral("status")] = status;
}

void AnswerError(Exchange &x, int status, const QString &message)
{
    Answer(x, status, WireFormat::ErrorBody(message));
    x.log[QStringLiteral("error")] = message;
}

QString Header(const httplib::Request &req, const char *name)
{
    return QString::fromStdString(req.get_header_value(name));
}

// The scheme and authority the client used to reach this server: its Host header when that is a
// plain host with an optional port, else the address the server listens on.
QString OwnAddress(const ServerState &state, const httplib::Request &req)
{
    const QString scheme
            = state.options.tlsCert.isEmpty() ? QStringLiteral("http") : QStringLiteral("https");
    const QString host = Header(req, "Host");
    const QUrl url(scheme + QStringLiteral("://") + host, QUrl::StrictMode);
    if (!host.isEmpty() && url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty()
        && url.path().isEmpty() && !url.hasQuery() && !url.hasFragment())
        return url.toString(QUrl::FullyEncoded);
    return QStringLiteral("%1://%2:%3").arg(scheme, state.options.host).arg(state.options.port);
}

QString SessionFromPragma(const QString &pragma)
{
    for (const QString &item : pragma.split(QLatin1Char(','))) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq > 0 && item.left(eq).trimmed() == QLatin1String("dssession"))
            return item.mid(eq + 1).trimmed();
    }
    return {};
}

// The parts of a REST path: class, method (quotes stripped, and whether it was quoted), and
// the decoded URL segments.
struct RestPath
{
    QString serverClass;
    QString method;
    bool quoted = false;
    QStringList segments;
};

std::optional<RestPath> ParsePath(const QByteArray &target)
{
    QByteArray path = target;
    const qsizetype q = path.indexOf('?');
    if (q >= 0)
        path.truncate(q);
    const QByteArray marker = "/datasnap/rest/";
    const qsizetype at = path.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    QByteArray rest = path.mid(at + marker.size());
    RestPath r;
    const qsizetype s1 = rest.indexOf('/');
    if (s1 <= 0)
        return std::nullopt;
    r.serverClass = WireFormat::DecodeSegment(rest.left(s1));
    rest = rest.mid(s1 + 1);
    qsizetype s2 = rest.indexOf('/');
    const QByteArray rawMethod = s2 < 0 ? rest : rest.left(s2);
    rest = s2 < 0 ? QByteArray() : rest.mid(s2);
    QString method = WireFormat::DecodeSegment(rawMethod);
    if (method.size() >= 2 && method.startsWith(QLatin1Char('"'))
        && method.endsWith(QLatin1Char('"'))) {
        r.quoted = true;
        method = method.mid(1, method.size() - 2);
    }
    r.method = method;
    if (method.isEmpty())
        return std::nullopt;
    // "" or "/": no segments; otherwise drop the leading "/" and one trailing "/".
    if (!rest.isEmpty() && rest != "/") {
        rest.remove(0, 1);
        if (rest.endsWith('/'))
            rest.chop(1);
        for (const QByteArray &seg : rest.split('/'))
            r.segments.append(WireFormat::DecodeSegment(seg));
    }
    return r;
}

bool IsLoopback(const std::string &addr)
{
    return addr == "127.0.0.1" || addr == "::1" || addr == "::ffff:127.0.0.1";
}

// The phone-contract data of a sales position travels as JSON text inside the position
// ("fHandyDataJSON": {"handydata": [...]}), a record written as an array; its password
// ("Kennwort") is the record's 17th value, a [text, has-value] pair. The log keeps "***" there.
constexpr int kHandyDataPasswordIndex = 16;

void MaskHandyDataPasswords(QJsonValue &v)
{
    if (v.isArray()) {
        QJsonArray a = v.toArray();
        for (auto it = a.begin(); it != a.end(); ++it) {
            QJsonValue item = *it;
            MaskHandyDataPasswords(item);
            *it = item;
        }
        v = a;
        return;
    }
    if (!v.isObject())
        return;
    QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        QJsonValue item = it.value();
        if (it.key() == QLatin1String("fHandyDataJSON") && item.isString()) {
            QJsonObject data = QJsonDocument::fromJson(item.toString().toUtf8()).object();
            for (auto d = data.begin(); d != data.end(); ++d) {
                QJsonArray record = d.value().toArray();
                if (record.size() <= kHandyDataPasswordIndex)
                    continue;
                QJsonArray password = record.at(kHandyDataPasswordIndex).toArray();
                if (!password.isEmpty() && !password.at(0).toString().isEmpty()) {
                    password[0] = QStringLiteral("***");
                    record[kHandyDataPasswordIndex] = password;
                    d.value() = record;
                }
            }
            item = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
        } else {
            MaskHandyDataPasswords(item);
        }
        it.value() = item;
    }
    v = o;
}

// A JSON input as the log keeps it: phone-contract passwords inside positions masked.
QByteArray MaskEmbeddedPasswords(const QByteArray &raw)
{
    // An empty contract text (every ordinary position) holds no record: only a text that has
    // one is parsed.
    if (!raw.contains("fHandyDataJSON") || !raw.contains("handydata"))
        return raw;
    const QJsonDocument doc = QJsonDocument::fromJson(raw);
    if (doc.isNull())
        return "\"(nicht lesbar, nicht protokolliert)\"";
    QJsonValue v = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    MaskHandyDataPasswords(v);
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// The inputs as the request log keeps them: secrets masked, long texts cut here already, so
// that a large parameter is never copied whole into the log's JSON.
QJsonArray MaskedInputs(const ServerMethod &m, const ServerCall &call, int maxChars)
{
    QJsonArray out;
    for (size_t i = 0; i < m.params.size(); ++i) {
        const ServerParam &p = m.params[i];
        if (p.dir != ParamDir::In && p.dir != ParamDir::InOut)
            continue;
        const QVariant &v = call.inputs[i];
        if (p.secret) {
            out.append(QStringLiteral("***"));
        } else if (p.type == WireType::Json || p.type == WireType::Table) {
            // A character takes at most four bytes: the cut needs no more of the text than that.
            const QByteArray raw = MaskEmbeddedPasswords(v.toByteArray());
            const qsizetype enough = qsizetype(maxChars) * 4;
            if (raw.size() <= enough + kCutNote)
                out.append(Cut(QString::fromUtf8(raw), maxChars));
            else
                out.append(QString(QString::fromUtf8(raw.left(enough)).left(maxChars)
                                   + QStringLiteral("... (%1 Bytes)").arg(raw.size())));
        } else if (v.typeId() == QMetaType::QString) {
            out.append(Cut(v.toString(), maxChars));
        } else {
            out.append(QJsonValue::fromVariant(v));
        }
    }
    return out;
}

// Reading a body takes about fourteen times its size (simdjson's tape, string copies and
// indexes), and memory fresh from the system costs a page fault for every page touched: a new
// parser per call made reading a large document slower than pricing it. A few parsers, with a
// padded copy of the body, are kept for reuse; a body above 1 MB gets its own, given back to
// the system afterwards, so that a rare large upload does not stay in memory.
class BodyParser
{
public:
    explicit BodyParser(const std::string &body)
        : fkept(body.size() <= kKeptBytes)
        , fentry(fkept ? Take() : std::make_unique<Entry>())
    {}
    ~BodyParser()
    {
        if (!fkept)
            return;
        std::lock_guard lock(Mutex());
        if (Idle().size() < kKept)
            Idle().push_back(std::move(fentry));
    }
    BodyParser(const BodyParser &) = delete;
    BodyParser &operator=(const BodyParser &) = delete;

    simdjson::error_code Parse(const std::string &body, dom::element &root)
    {
        // simdjson reads a little past the end of its input.
        std::string &padded = fentry->padded;
        padded.reserve(body.size() + simdjson::SIMDJSON_PADDING);
        padded.assign(body);
        return fentry->parser.parse(padded.data(), padded.size(), false).get(root);
    }

private:
    static constexpr size_t kKeptBytes = 1024 * 1024;
    static constexpr size_t kKept = 4;
    struct Entry
    {
        dom::parser parser;
        std::string padded;
    };
    static std::mutex &Mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<std::unique_ptr<Entry>> &Idle()
    {
        static std::vector<std::unique_ptr<Entry>> idle;
        return idle;
    }
    static std::unique_ptr<Entry> Take()
    {
        std::lock_guard lock(Mutex());
        if (Idle().empty())
            return std::make_unique<Entry>();
        std::unique_ptr<Entry> e = std::move(Idle().back());
        Idle().pop_back();
        return e;
    }

    bool fkept;
    std::unique_ptr<Entry> fentry;
};

void ParseInputs(const ServerMethod &m, const RestPath &path, const httplib::Request &req,
                 const std::string &body, ServerCall &call)
{
    // Inputs before the first JSON, table or stream input come from the URL; that one and all
    // later ones from the body.
    std::vector<size_t> urlInputs, bodyInputs;
    bool inBody = false;
    for (size_t i = 0; i < m.params.size(); ++i) {
        const ServerParam &p = m.params[i];
        if (p.dir != ParamDir::In && p.dir != ParamDir::InOut)
            continue;
        if (p.type == WireType::Json || p.type == WireType::Table || p.type == WireType::Stream)
            inBody = true;
        (inBody ? bodyInputs : urlInputs).push_back(i);
    }
    if (size_t(path.segments.size()) > urlInputs.size())
        throw ServerError(400, QStringLiteral("Zu viele Parameter in der Adresse: %1 statt %2")
                                       .arg(path.segments.size())
                                       .arg(urlInputs.size()));
    for (size_t k = 0; k < urlInputs.size(); ++k) {
        const ServerParam &p = m.params[urlInputs[k]];
        call.inputs[urlInputs[k]]
                = k < size_t(path.segments.size())
                          ? WireFormat::ParseSegment(path.segments[qsizetype(k)], p.type, p.name)
                          : WireFormat::DefaultFor(p.type);
    }
    if (bodyInputs.empty())
        return;
    if (req.method != "POST")
        throw ServerError(400, QStringLiteral("Methode %1 erwartet POST").arg(path.method));
    BodyParser parser(body);
    dom::element root;
    if (parser.Parse(body, root) != simdjson::SUCCESS)
        throw ServerError(400, QStringLiteral("Der Inhalt der Anfrage ist kein gültiges JSON"));
    std::vector<dom::element> values;
    dom::array params;
    dom::object obj;
    if (root.get_object().get(obj) == simdjson::SUCCESS
        && obj["_parameters"].get_array().get(params) == simdjson::SUCCESS) {
        for (dom::element e : params)
            values.push_back(e);
    } else if (bodyInputs.size() == 1) {
        values.push_back(root); // a bare value when exactly one input remains
    } else {
        throw ServerError(400, QStringLiteral("Der Inhalt der Anfrage hat kein \"_parameters\""));
    }
    if (values.size() != bodyInputs.size())
        throw ServerError(400, QStringLiteral("%1 Parameter im Inhalt statt %2")
                                       .arg(values.size())
                                       .arg(bodyInputs.size()));
    for (size_t k = 0; k < bodyInputs.size(); ++k) {
        const ServerParam &p = m.params[bodyInputs[k]];
        call.inputs[bodyInputs[k]] = WireFormat::ParseJson(values[k], p.type, p.name);
    }
}

std::string ResultBody(const ServerMethod &m, const ServerCall &call)
{
    // Written straight into the answer's own text, with room for the JSON outputs at once: a
    // document of hundreds of positions is neither copied again and again while the answer
    // grows nor once more on its way out.
    size_t jsonBytes = 0;
    for (const QVariant &v : call.outputs)
        if (v.typeId() == QMetaType::QByteArray)
            jsonBytes += size_t(v.toByteArray().size());
    std::string out;
    out.reserve(jsonBytes + 256);
    out += "{\"result\":[";
    bool first = true;
    QByteArray piece;
    auto append = [&](size_t i) {
        if (!first)
            out += ',';
        first = false;
        const ServerParam &p = m.params[i];
        if (p.type == WireType::Json && call.outputs[i].typeId() == QMetaType::QByteArray
            && !call.outputs[i].isNull()) {
            const QByteArray json = call.outputs[i].toByteArray();
            out.append(json.constData(), size_t(json.size()));
            return;
        }
        piece.clear();
        if (p.type == WireType::Table) {
            if (call.outputs[i].isValid())
                WireFormat::AppendTable(piece, call.tables[i]);
            else
                piece += "null";
        } else if (!call.outputs[i].isValid()) {
            WireFormat::AppendValue(piece, WireFormat::DefaultFor(p.type), p.type);
        } else {
            WireFormat::AppendValue(piece, call.outputs[i], p.type);
        }
        out.append(piece.constData(), size_t(piece.size()));
    };
    for (size_t i = 0; i < m.params.size(); ++i)
        if (m.params[i].dir == ParamDir::Out || m.params[i].dir == ParamDir::InOut)
            append(i);
    for (size_t i = 0; i < m.params.size(); ++i)
        if (m.params[i].dir == ParamDir::Return)
            append(i);
    out += "]}";
    return out;
}

void HandleRest(ServerState &state, Exchange &x, const RestPath &path)
{
    const httplib::Request &req = x.req;
    x.log[QStringLiteral("class")] = path.serverClass;
    x.log[QStringLiteral("method")] = path.method;

    // Credentials on every request.
    const QString auth = Header(req, "Authorization");
    QString webUser, webPass;
    if (auth.startsWith(QLatin1String("Basic "))) {
        const QString decoded = QString::fromUtf8(QByteArray::fromBase64(auth.mid(6).toLatin1()));
        const qsizetype colon = decoded.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            webUser = decoded.left(colon);
            webPass = decoded.mid(colon + 1);
        }
    }
    x.log[QStringLiteral("authorization")]
            = auth.isEmpty() ? QString() : QStringLiteral("Basic %1:***").arg(webUser);
    // The consumer-credit lender sends the customer's browser to the echo method when its form
    // is done ("OK" or "ERROR"). That browser holds no credentials of the web service, and the
    // echo only repeats its word, so it answers without a login or a session.
    if (auth.isEmpty() && req.method == "GET" && path.serverClass == QLatin1String("TTestMethods")
        && path.method == QLatin1String("Echo") && path.segments.size() == 1) {
        x.log[QStringLiteral("params")] = QJsonArray{path.segments.first()};
        QByteArray body = "{\"result\":[";
        WireFormat::AppendValue(body, path.segments.first(), WireType::Text);
        body += "]}";
        Answer(x, 200, body);
        return;
    }
    if (webUser.isEmpty() || !state.CheckWebUser(webUser, webPass)) {
        x.res.set_header("WWW-Authenticate", "Basic realm=\"REST\"");
        AnswerError(x, 401, QStringLiteral("Anmeldung am Webservice fehlgeschlagen"));
        return;
    }

    // The session: an unknown or expired id is refused, none opens a new one.
    const QString sentId = SessionFromPragma(Header(req, "Pragma"));
    std::shared_ptr<Session> session;
    bool created = false;
    if (!sentId.isEmpty()) {
        session = state.FindSession(sentId, webUser);
        if (!session) {
            Answer(x, 403,
                   QJsonDocument(
                           QJsonObject{
                                   {QStringLiteral("SessionExpired"),
                                    QStringLiteral("Session %1 not found or expired").arg(sentId)}})
                           .toJson(QJsonDocument::Compact));
            return;
        }
    } else {
        session = state.CreateSession(webUser);
        created = true;
    }
    x.log[QStringLiteral("session")] = session->id;
    x.log[QStringLiteral("newSession")] = created;
    std::lock_guard sessionLock(session->callMutex);

    auto finish = [&](int status) {
        if (status >= 200 && status < 300) {
            if (session->userNr != 0) // read under the session's call lock, which is held
                state.NoteSessionUser(session);
            x.res.set_header("Pragma", QStringLiteral("dssession=%1,dssessionexpires=%2")
                                               .arg(session->id)
                                               .arg(state.SessionLife())
                                               .toStdString());
        } else if (created) {
            state.RemoveSession(session->id); // the client never learnt its id
        }
    };

    // An unquoted POST addresses update<Name>, then <Name>.
    const ServerMethod *method = nullptr;
    if (req.method == "POST" && !path.quoted)
        method = state.registry.Find(path.serverClass, QStringLiteral("update") + path.method);
    if (!method)
        method = state.registry.Find(path.serverClass, path.method);
    if (!method) {
        AnswerError(
                x, 404,
                QStringLiteral("Methode %1.%2 nicht gefunden").arg(path.serverClass, path.method));
        finish(404);
        return;
    }
    // A secret may travel in the URL (GET methods); the log keeps the target only up to the
    // method then.
    for (const ServerParam &p : method->params)
        if (p.secret) {
            const QString target = x.log.value(QStringLiteral("target")).toString();
            const QString tail = QLatin1Char('/') + path.method;
            const qsizetype at = target.indexOf(tail);
            if (at >= 0)
                x.log[QStringLiteral("target")]
                        = QString(target.left(at + tail.size()) + QStringLiteral("/***"));
            break;
        }

    const auto requestText = [&] {
        return QByteArray::fromStdString(req.target + '\n' + x.body);
    };
    if (const std::optional<Fault> fault
        = state.TakeFault(path.serverClass, QLatin1String(method->name), requestText, false)) {
        x.log[QStringLiteral("fault")] = true;
        if (fault->closeBefore) {
            x.closeWithoutAnswer = true;
            x.log[QStringLiteral("status")] = 0;
            return;
        }
        if (fault->delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        if (fault->expireSession) {
            state.RemoveSession(session->id);
            Answer(x, 403,
                   QJsonDocument(QJsonObject{{QStringLiteral("SessionExpired"),
                                              QStringLiteral("Session %1 not found or expired")
                                                      .arg(session->id)}})
                           .toJson(QJsonDocument::Compact));
            return;
        }
        if (fault->drop) {
            x.res.status = 200;
            x.log[QStringLiteral("status")] = 0;
            // A declared length that never arrives: the client cannot take the cut answer for a
            // complete one.
            x.res.set_content_provider(64, "application/json",
                                       [](size_t, size_t, httplib::DataSink &) { return false; });
            return;
        }
        if (fault->malformed) {
            Answer(x, 200, "{\"result\":[tru");
            finish(200);
            return;
        }
        if (fault->status != 0) {
            if (fault->body.isEmpty())
                AnswerError(x, fault->status, QStringLiteral("Fehler auf Anforderung"));
            else
                Answer(x, fault->status, fault->body);
            finish(fault->status);
            return;
        }
    }

    ServerCall call(*method, *session, state);
    // The server's share of a call (reading the inputs, the method, writing the answer), for
    // benchmarks that set it beside the client's whole time.
    const auto started = std::chrono::steady_clock::now();
    try {
        ParseInputs(*method, path, req, x.body, call);
        x.log[QStringLiteral("params")] = MaskedInputs(*method, call, state.options.logTextChars);
        if (method->access != Access::Anyone)
            RequireUser(call);
        if (method->access == Access::Admin && !session->admin)
            throw ServerError(403, QStringLiteral("Keine Berechtigung"));
        // The workplace header must name the session's workplace once one is selected.
        const QString arbplz = Header(req, "arbeitplatznrheader");
        if (!arbplz.isEmpty() && session->arbplz != 0 && arbplz.toInt() != session->arbplz)
            throw ServerError(500, QStringLiteral("Client Arbplatz <> Server Arbplatz!"));
        call.workplaceHeader = arbplz;
        call.ownAddress = OwnAddress(state, req);
        method->handler(call);
        x.log[QStringLiteral("ran")] = true;
        if (!call.Notes().empty()) {
            QJsonArray notes;
            for (const QString &note : call.Notes())
                notes.append(note);
            x.log[QStringLiteral("notes")] = notes;
        }
        AnswerWritten(x, 200, ResultBody(*method, call));
        x.log[QStringLiteral("serverMs")] = std::chrono::duration<double, std::milli>(
                                                    std::chrono::steady_clock::now() - started)
                                                    .count();
        finish(200);
        if (const std::optional<Fault> fault
            = state.TakeFault(path.serverClass, QLatin1String(method->name), requestText, true)) {
            x.log[QStringLiteral("fault")] = true;
            if (fault->closeAfter) {
                x.closeWithoutAnswer = true;
                x.log[QStringLiteral("status")] = 0;
            } else if (fault->malformedAfter) {
                Answer(x, 200, "{\"result\":[tru");
            } else {
                SendHalfBody(x.res, QByteArray::fromStdString(x.res.body));
            }
        }
    } catch (const ServerError &e) {
        AnswerError(x, e.Status(), e.Message());
        if (e.Status() == 503) // busy: the client may try again in a moment
            x.res.set_header("Retry-After", "2");
        finish(e.Status());
    } catch (const std::exception &e) {
        AnswerError(x, 500, QString::fromUtf8(e.what()));
        finish(500);
    }
}

void HandleControl(ServerState &state, Exchange &x, const QByteArray &path)
{
    const httplib::Request &req = x.req;
    if (!state.options.control || !IsLoopback(req.remote_addr)) {
        AnswerError(x, 404, QStringLiteral("Unbekannter Pfad"));
        return;
    }
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(x.body)).object();
    if (path == "/_control/log" && req.method == "GET") {
        Answer(x, 200, QJsonDocument(state.LogEntries()).toJson(QJsonDocument::Compact));
    } else if (path == "/_control/log/clear") {
        state.ClearLog();
        Answer(x, 200, "{}");
    } else if (path == "/_control/fault") {
        state.AddFault(Fault::FromJson(body));
        Answer(x, 200, "{}");
    } else if (path == "/_control/faults/clear") {
        state.ClearFaults();
        Answer(x, 200, "{}");
    } else if (path == "/_control/session-life") {
        state.SetSessionLife(body.value(QStringLiteral("ms")).toInt(state.SessionLife()));
        Answer(x, 200, "{}");
    } else if (path == "/_control/outputs" && req.method == "GET") {
        Answer(x, 200,
               QJsonDocument(Support::JournalEntries(state.db)).toJson(QJsonDocument::Compact));
    } else if (path == "/_control/sessions") {
        Answer(x, 200, QByteArray::number(state.SessionCount()));
    } else if (path == "/_control/methods") {
        // The method tables of one server class, so that tests compare the proxies with them.
        const QString serverClass = QString::fromStdString(req.get_param_value("class"));
        QJsonArray methods;
        for (const ServerMethod &m : state.registry.All()) {
            if (QLatin1String(m.serverClass) != serverClass)
                continue;
            QJsonArray params;
            for (const ServerParam &p : m.params)
                params.append(QJsonObject{{QStringLiteral("name"), QLatin1String(p.name)},
                                          {QStringLiteral("dir"), int(p.dir)},
                                          {QStringLiteral("type"), p.type}});
            methods.append(QJsonObject{{QStringLiteral("name"), QLatin1String(m.name)},
                                       {QStringLiteral("params"), params}});
        }
        Answer(x, 200, QJsonDocument(methods).toJson(QJsonDocument::Compact));
    } else {
        AnswerError(x, 404, QStringLiteral("Unbekannter Pfad"));
    }
}

void Handle(ServerState &state, const httplib::Request &req, httplib::Response &res,
            const std::string &body)
{
    Exchange x{req, body, res, {}};
    const QByteArray target = QByteArray::fromStdString(req.target);
    const QByteArray path
            = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    if (path.startsWith("/_control/")) {
        HandleControl(state, x, path);
        return; // control requests stay out of the log
    }
    x.log[QStringLiteral("verb")] = QString::fromStdString(req.method);
    x.log[QStringLiteral("target")] = QString::fromUtf8(target);
    QJsonObject headers;
    for (const char *h : {"Pragma", "arbeitplatznrheader", "Accept", "Content-Type"})
        if (req.has_header(h))
            headers[QLatin1String(h)] = Header(req, h);
    x.log[QStringLiteral("headers")] = headers;
    const auto rest = ParsePath(target);
    if (path == "/webserviceinfo" && req.method == "POST") {
        // The discovered service is this server, under the address the client used.
        const QString url = OwnAddress(state, req) + QStringLiteral("/rrest/velkoradss.dll");
        int status = 200;
        const QByteArray answer
                = WebServiceInfoAnswer(state, QByteArray::fromStdString(body), url, status);
        Answer(x, status, answer);
    } else if (!rest) {
        // Outside the REST protocol the server plays only its sample web shops, the service
        // platform, the consumer-credit lender's form and the map service's route page and script.
        std::optional<WebshopPage> page;
        if (req.method == "GET") {
            const QString pagePath = QString::fromUtf8(path);
            const QByteArray query = target.mid(path.size() + 1); // after the "?"
            page = WebshopPageFor(state, pagePath);
            if (!page)
                page = ServicePlatformPageFor(state, pagePath, QString::fromUtf8(query));
            if (!page)
                page = LenderFormPageFor(pagePath, query);
            if (!page)
                page = RouteMapPageFor(pagePath, query);
            if (!page)
                page = MapScriptFor(pagePath);
        }
        if (!page) {
            AnswerError(x, 404, QStringLiteral("Unbekannter Pfad"));
        } else {
            x.res.status = page->status;
            x.res.set_content(page->body.constData(), size_t(page->body.size()), page->contentType);
            x.log[QStringLiteral("status")] = page->status;
        }
    } else
        HandleRest(state, x, *rest);
    state.Log(x.log);
    if (x.closeWithoutAnswer)
        CloseWithoutAnswer(req);
}

} // namespace

int RunServer(ServerState &state)
{
    const std::unique_ptr<httplib::Server> server
            = MakeHttpFront(HttpLimits{}, state.options.tlsCert, state.options.tlsKey,
                            [&state](const httplib::Request &req, httplib::Response &res,
                                     const std::string &body) { Handle(state, req, res, body); });
    if (!server) {
        std::fprintf(stderr, "Zertifikat oder Schlüssel nicht lesbar\n");
        return 1;
    }
    const std::string host = state.options.host.toStdString();
    const int port = BindHttpFront(*server, host, state.options.port);
    if (port < 0) {
        std::fprintf(stderr, "Adresse %s nicht verfügbar\n", host.c_str());
        return 1;
    }
    // From here on the options name the port really listened on (a free one when asked for 0).
    state.options.port = port;
    // The harness waits for this line.
    std::printf("LISTENING %d\n", port);
    std::fflush(stdout);
    return server->listen_after_bind() ? 0 : 1;
}
