/*
 * Keeps a table in memory as one column per field, plus fview, a list of physical row numbers that
 * gives the visible records in their order. The cursor fpos is a position in fview, while columns
 * are addressed by physical row, so inserting or erasing a row must also renumber fview. The state
 * decides where fields read and write: edit and insert state work on fbuffer until Post() stores
 * it or Cancel() drops it, and the calculating and filter states point the fields at fspecialRow.
 * Moving the cursor, locating or starting a new record first posts a pending one. Observers are
 * told before and after a change of structure or order.
 */
#include "platform/MemTable.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <exception>

namespace {

// Restores a table state member when a handler throws.
class StateGuard
{
public:
    // The old state is copied before it is overwritten, and the destructor puts it back on normal
    // return as well. Guards can therefore nest, each returning to the state it found.
    StateGuard(TableState &state, TableState during)
        : fstate(state)
        , fsaved(state)
    {
        state = during;
    }
    ~StateGuard() { fstate = fsaved; }

private:
    TableState &fstate;
    TableState fsaved;
};

// Sort() and SortedPosition() must use the same collation, otherwise a posted record would land
// elsewhere than a full sort puts it. Numeric mode is off, so "10" sorts before "9".
QCollator GermanCollator()
{
    QCollator c(QLocale(QLocale::German, QLocale::Germany));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(false);
    return c;
}

} // namespace

MemTable::MemTable(QString name)
    : fname(std::move(name))
{}

MemTable::~MemTable()
{
    // Iterates over a copy, because an observer may remove itself from fobservers while it is
    // being told.
    const std::vector<MemTableObserver *> observers = fobservers;
    for (MemTableObserver *o : observers)
        o->TableDestroyed();
}

// --- Fields -----------------------------------------------------------------------------------

MemField &MemTable::AddField(const QString &name, FieldType type, int size, FieldKind kind)
{
    // FindField() ignores case, so "Name" and "NAME" count as the same field.
    if (FindField(name))
        throw EMemTableError(QStringLiteral("Das Feld \"%1\" ist bereits vorhanden").arg(name));
    if (name.isEmpty())
        throw EMemTableError(QStringLiteral("Ein Feld braucht einen Namen"));
    // The edit buffer has one slot per field that existed when editing began. A pending record is
    // posted first, since the new field would have no slot in it.
    if (fstate == TableState::Edit || fstate == TableState::Insert)
        Post();
    Notify([](MemTableObserver *o) { o->TableAboutToReset(); });
    auto field = std::make_unique<MemField>(*this, name, type, size, kind);
    field->findex = int(ffields.size());
    // The new column gets as many rows as the others; all columns must keep the same length.
    field->fcolumn.Resize(frowCount);
    ffields.push_back(std::move(field));
    Notify([](MemTableObserver *o) { o->TableReset(); });
    // Fields are held by pointer, so this reference survives later growth of ffields and ends only
    // when the fields are cleared.
    return *ffields.back();
}

// Drops fields, rows and an unposted edit, and leaves the table closed. References to its fields
// are invalid afterwards.
void MemTable::ClearFields()
{
    Notify([](MemTableObserver *o) { o->TableAboutToReset(); });
    fstate = TableState::Inactive;
    fbuffer.clear();
    ffields.clear();
    frowCount = 0;
    fview.clear();
    fpos = -1;
    fbof = feof = true;
    Notify([](MemTableObserver *o) { o->TableReset(); });
}

MemField *MemTable::FindField(const QString &name)
{
    for (auto &f : ffields)
        if (f->fname.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

const MemField *MemTable::FindField(const QString &name) const
{
    return const_cast<MemTable *>(this)->FindField(name);
}

// For fields that must exist: it throws where FindField() returns null.
MemField &MemTable::FieldByName(const QString &name)
{
    if (MemField *f = FindField(name))
        return *f;
    throw EFieldNotFound(fname, name);
}

const MemField &MemTable::FieldByName(const QString &name) const
{
    return const_cast<MemTable *>(this)->FieldByName(name);
}

QStringList MemTable::FieldNames() const
{
    QStringList names;
    for (const auto &f : ffields)
        names << f->fname;
    return names;
}

// --- State ------------------------------------------------------------------------------------

void MemTable::Open()
{
    if (Active())
        return;
    Resetting([&] {
        fstate = TableState::Browse;
        // No row has the number -1, so Rebuild() finds nothing to keep and starts at the first
        // record.
        Rebuild(-1);
        fpos = fview.empty() ? -1 : 0;
        // Beginning and end are both true for an empty table, so a loop that runs until the end
        // does not start.
        fbof = true;
        feof = fview.empty();
    });
    if (fafterOpen)
        fafterOpen(*this);
}

// Only view, cursor and an unposted edit are dropped. The columns keep their rows, so Open() shows
// them again.
void MemTable::Close()
{
    if (!Active())
        return;
    Notify([](MemTableObserver *o) { o->TableAboutToReset(); });
    fstate = TableState::Inactive;
    fbuffer.clear();
    fview.clear();
    fpos = -1;
    fbof = feof = true;
    Notify([](MemTableObserver *o) { o->TableReset(); });
}

void MemTable::CheckActive() const
{
    if (fstate == TableState::Inactive)
        throw EMemTableError(
                QStringLiteral("Operation bei geschlossener Datenmenge nicht möglich%1")
                        .arg(fname.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(fname)));
}

void MemTable::CheckWritable() const
{
    CheckActive();
    if (freadOnly)
        throw EMemTableError(
                QStringLiteral("Die Datenmenge ist schreibgeschützt%1")
                        .arg(fname.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(fname)));
}

// Ends a pending edit before an operation that needs a settled cursor. Post() may throw, and then
// the caller's operation does not take place.
void MemTable::CheckBrowse()
{
    CheckActive();
    if (fstate == TableState::Edit || fstate == TableState::Insert)
        Post();
}

bool MemTable::ReadsBuffer() const
{
    return fstate == TableState::Edit || fstate == TableState::Insert;
}

int MemTable::ValueRow() const
{
    // While a row is calculated or filtered it may not be in fview at all, so its physical row is
    // used and not the cursor.
    if (fstate == TableState::CalcFields || fstate == TableState::Filter)
        return fspecialRow;
    return CurrentRow();
}

// --- Cursor -----------------------------------------------------------------------------------

int MemTable::RecNo() const
{
    // Record numbers start at 1, and 0 means no record. A record being inserted has no position
    // yet, so the number from before the insertion is reported.
    if (fstate == TableState::Insert)
        return fposBeforeInsert + 1;
    return fpos + 1;
}

// Translates the cursor from a view position to a physical row; -1 means there is no current
// record.
int MemTable::CurrentRow() const
{
    return fpos >= 0 && fpos < int(fview.size()) ? fview[size_t(fpos)] : -1;
}

void MemTable::SetPos(int pos, bool scrolled)
{
    const int oldRow = CurrentRow();
    fpos = pos;
    // Physical rows are compared, so the handler stays quiet when the cursor lands on the same
    // record. Callers set fbof and feof beforehand, because the handler may read them.
    if (scrolled && CurrentRow() != oldRow && fafterScroll)
        fafterScroll(*this);
}

void MemTable::SetRecNo(int recNo)
{
    CheckBrowse();
    // Checked after CheckBrowse(), since posting can add a record or drop one from the filter and
    // so change the count.
    if (recNo < 1 || recNo > RecordCount())
        throw EMemTableError(QStringLiteral("Datensatz %1 nicht gefunden (%2 Datensätze)")
                                     .arg(recNo)
                                     .arg(RecordCount()));
    fbof = feof = false;
    SetPos(recNo - 1, true);
}

void MemTable::First()
{
    CheckBrowse();
    fbof = true;
    feof = fview.empty();
    SetPos(fview.empty() ? -1 : 0, true);
}

void MemTable::Last()
{
    CheckBrowse();
    fbof = fview.empty();
    feof = true;
    // For an empty view this gives -1, the position that stands for no record.
    SetPos(int(fview.size()) - 1, true);
}

void MemTable::Next()
{
    CheckBrowse();
    if (fpos + 1 < int(fview.size())) {
        fbof = feof = false;
        SetPos(fpos + 1, true);
    } else {
        // The end is reported only by a step beyond the last record. With three records, the third
        // Next() from the first one sets it, so a loop until the end still visits record 3.
        feof = true;
    }
}

void MemTable::Prior()
{
    CheckBrowse();
    if (fpos > 0) {
        fbof = feof = false;
        SetPos(fpos - 1, true);
    } else {
        // Mirrors Next(): standing on the first record is not enough, the step before it sets the
        // flag.
        fbof = true;
    }
}

void MemTable::MoveBy(int distance)
{
    // Goes record by record, so the scroll handler runs on the way. MoveBy(5) from record 2 of 4
    // moves to 3 and 4, sets the end flag with the third step and stops there.
    for (; distance > 0 && !feof; --distance)
        Next();
    for (; distance < 0 && !fbof; ++distance)
        Prior();
}

bool MemTable::Locate(const QString &fieldName, const QVariant &value, int options)
{
    return Locate(fieldName, QVariantList{value}, options);
}

bool MemTable::Locate(const QString &fieldNames, const QVariantList &values, int options)
{
    CheckBrowse();
    const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
    // "Name;Ort" needs exactly two values, paired by position.
    if (names.size() != values.size())
        throw EMemTableError(QStringLiteral("Suche mit %1 Feldern, aber %2 Werten")
                                     .arg(names.size())
                                     .arg(values.size()));
    struct Key
    {
        const MemField *field;
        MemValue value;
        QString text;
    };
    std::vector<Key> keys;
    for (int i = 0; i < names.size(); ++i) {
        const MemField &f = FieldByName(names[i].trimmed());
        Key k{&f, MemValue(), QString()};
        // Text keys keep the raw search text, and value only marks them as not null. Other keys
        // are converted to the field's type, so a value that does not convert raises an error
        // instead of finding nothing.
        if (f.DataType() == FieldType::String && !values[i].isNull()) {
            k.text = values[i].toString();
            k.value.null = false;
        } else {
            k.value = f.FromVariant(values[i]);
        }
        keys.push_back(std::move(k));
    }
    const Qt::CaseSensitivity cs
            = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options & LocatePartialKey;
    auto matches = [&](const Key &k, int row) {
        const MemColumn &c = k.field->Column();
        // Null matches only null; a search for "" or 0 does not find it.
        if (k.value.null || c.IsNull(row))
            return k.value.null && c.IsNull(row);
        switch (c.Type()) {
        case FieldType::String:
            // Partial search applies to text fields only: "Mü" finds "Müller". Other types still
            // compare for equality.
            return partial ? c.StringAt(row).startsWith(k.text, cs)
                           : c.StringAt(row).compare(k.text, cs) == 0;
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Boolean:
            return c.IntegerAt(row) == k.value.integer;
        case FieldType::Float:
        case FieldType::DateTime:
            return c.FloatAt(row) == k.value.number;
        case FieldType::Blob:
            return c.BytesAt(row) == k.value.bytes;
        }
        return false;
    };
    // Searches in view order from the first record, so filtered-out rows are not found and the
    // first visible match wins. Without a match the cursor stays where it is, though a pending
    // edit has been posted.
    for (int pos = 0; pos < int(fview.size()); ++pos) {
        const int row = fview[size_t(pos)];
        if (std::all_of(keys.begin(), keys.end(), [&](const Key &k) { return matches(k, row); })) {
            fbof = feof = false;
            SetPos(pos, true);
            return true;
        }
    }
    return false;
}

// --- Editing ----------------------------------------------------------------------------------

void MemTable::StartBuffer(int rowForValues)
{
    // The order of ffields must be kept, because a field finds its slot through findex. A negative
    // row gives a record of nulls.
    fbuffer.clear();
    fbuffer.reserve(ffields.size());
    for (const auto &f : ffields)
        fbuffer.push_back(rowForValues >= 0 ? f->fcolumn.Get(rowForValues) : MemValue());
}

void MemTable::Append()
{
    // Checked before CheckBrowse(), so a read-only table refuses without posting anything.
    CheckWritable();
    CheckBrowse();
    // Read after CheckBrowse(), because posting may have moved the cursor. Cancel() goes back to
    // this position.
    fposBeforeInsert = fpos;
    // -1 tells Post() to add the row behind the last physical one.
    finsertBefore = -1;
    StartBuffer(-1);
    fstate = TableState::Insert;
}

void MemTable::Insert()
{
    CheckWritable();
    CheckBrowse();
    fposBeforeInsert = fpos;
    // Remembers the physical row the new one goes before. With no current record this is -1, and
    // the insertion becomes an append.
    finsertBefore = CurrentRow();
    StartBuffer(-1);
    fstate = TableState::Insert;
}

void MemTable::Edit()
{
    CheckWritable();
    // A second Edit() must not refill the buffer, or the values entered so far would be lost.
    if (fstate == TableState::Edit || fstate == TableState::Insert)
        return;
    // Without a record to edit, a new one is started instead.
    if (CurrentRow() < 0) {
        Append();
        return;
    }
    StartBuffer(CurrentRow());
    fstate = TableState::Edit;
}

void MemTable::Cancel()
{
    if (fstate != TableState::Edit && fstate != TableState::Insert)
        return;
    // Read before the state changes, since only an insertion has a saved cursor position to return
    // to.
    const bool inserting = fstate == TableState::Insert;
    fstate = TableState::Browse;
    fbuffer.clear();
    if (inserting)
        fpos = fposBeforeInsert;
}

void MemTable::Post()
{
    if (fstate != TableState::Edit && fstate != TableState::Insert)
        return;
    if (fbeforePost)
        fbeforePost(*this); // may throw; the record stays in edit
    // From here on the record is stored. A calculated-fields or filter handler that throws
    // leaves it stored and shown; its error comes out at the end.
    std::exception_ptr handlerError;
    // Runs a handler step, keeps the first exception for later and carries on with the fallback. A
    // filter that throws counts as passed, so the record stays visible.
    auto guarded = [&](auto &&f, auto fallback) {
        try {
            return f();
        } catch (...) {
            if (!handlerError)
                handlerError = std::current_exception();
            return fallback;
        }
    };
    if (fstate == TableState::Edit) {
        const int row = CurrentRow();
        for (size_t i = 0; i < ffields.size(); ++i)
            ffields[i]->fcolumn.Set(row, fbuffer[i]);
        // Buffer and state are settled before any handler runs. Calculation and filter then read
        // the stored values, and their guards return to browse state.
        fbuffer.clear();
        fstate = TableState::Browse;
        guarded(
                [&] {
                    CalcRow(row);
                    return 0;
                },
                0);
        // The record may move in the order or leave the filter.
        const bool visible = guarded([&] { return PassesFilter(row); }, true);
        // The position is counted without the row itself, so an unmoved record gives exactly fpos
        // and needs only RowChanged(). A record that leaves the filter gets -1, which never equals
        // the cursor of an edited record.
        const int newPos = visible ? SortedPosition(row) : -1;
        if (newPos == fpos) {
            Notify([&](MemTableObserver *o) { o->RowChanged(fpos); });
        } else {
            Notify([](MemTableObserver *o) { o->TableAboutToReset(); });
            // Erased before inserting, because newPos does not count the row. In A, C, E with A
            // changed to D, the others are C, E and newPos is 1; erasing and inserting gives C, D,
            // E.
            fview.erase(fview.begin() + fpos);
            if (visible) {
                fview.insert(fview.begin() + newPos, row);
                fpos = newPos;
            } else {
                // The record after the vanished one moves up to the cursor. If it was the last,
                // the cursor steps back, to -1 when nothing is left.
                fpos = std::min(fpos, int(fview.size()) - 1);
            }
            Notify([](MemTableObserver *o) { o->TableReset(); });
        }
    } else {
        const int row = finsertBefore >= 0 ? finsertBefore : frowCount;
        // All columns get the row, calculated ones included, so their lengths stay equal.
        for (size_t i = 0; i < ffields.size(); ++i)
            ffields[i]->fcolumn.Insert(row, fbuffer[i]);
        fbuffer.clear();
        ++frowCount;
        // Rows at or behind the insertion point have moved up by one. Inserting at row 1 turns the
        // view 2, 0, 1 into 3, 0, 2. This must happen before the new row itself enters fview.
        for (int &r : fview)
            if (r >= row)
                ++r;
        fstate = TableState::Browse;
        guarded(
                [&] {
                    CalcRow(row);
                    return 0;
                },
                0);
        if (guarded([&] { return PassesFilter(row); }, true)) {
            int pos;
            // A sort order decides the place. Without one, Insert() takes the position the cursor
            // had and Append() the end of the view.
            if (!fsortKeys.empty())
                pos = SortedPosition(row);
            else if (finsertBefore >= 0 && fposBeforeInsert >= 0)
                pos = fposBeforeInsert;
            else
                pos = int(fview.size());
            Notify([&](MemTableObserver *o) { o->RowAboutToBeInserted(pos); });
            fview.insert(fview.begin() + pos, row);
            Notify([](MemTableObserver *o) { o->RowInserted(); });
            fpos = pos;
        } else {
            // The new record is stored but hidden by the filter, so the cursor returns to where it
            // was.
            fpos = fposBeforeInsert;
        }
    }
    fbof = feof = fview.empty();
    // Thrown only once columns, view and cursor agree again. The after-post handler is skipped in
    // this case.
    if (handlerError)
        std::rethrow_exception(handlerError);
    if (fafterPost)
        fafterPost(*this);
}

void MemTable::Delete()
{
    CheckWritable();
    // A record not yet posted exists only in the buffer, so deleting it means cancelling and no
    // stored row is touched.
    if (fstate == TableState::Insert) {
        Cancel();
        return;
    }
    Cancel();
    if (CurrentRow() < 0)
        throw EMemTableError(QStringLiteral("Die Datenmenge ist leer"));
    const int pos = fpos;
    const int row = fview[size_t(pos)];
    Notify([&](MemTableObserver *o) { o->RowAboutToBeRemoved(pos); });
    fview.erase(fview.begin() + pos);
    for (auto &f : ffields)
        f->fcolumn.Erase(row);
    --frowCount;
    // Rows behind the erased one have moved down by one. Deleting row 1 turns the remaining view
    // 3, 0, 2 into 2, 0, 1.
    for (int &r : fview)
        if (r > row)
            --r;
    Notify([](MemTableObserver *o) { o->RowRemoved(); });
    fbof = false;
    feof = fview.empty();
    if (fview.empty())
        fbof = true;
    // The cursor stays at its position and so shows the next record, or the previous one if the
    // last was deleted: position 2 of three records becomes 1.
    fpos = std::min(pos, int(fview.size()) - 1);
    // Called without comparing rows: the position may be unchanged, but a different record stands
    // there now.
    if (fafterScroll)
        fafterScroll(*this);
}

// Removes the rows but keeps the fields and, if the table was open, leaves it open. A pending edit
// is dropped.
void MemTable::EmptyTable()
{
    Cancel();
    Notify([](MemTableObserver *o) { o->TableAboutToReset(); });
    for (auto &f : ffields)
        f->fcolumn.Clear();
    frowCount = 0;
    fview.clear();
    fpos = -1;
    fbof = feof = true;
    Notify([](MemTableObserver *o) { o->TableReset(); });
}

void MemTable::AppendRecord(const QVariantList &values)
{
    Append();
    try {
        // Values are assigned by field position. Surplus values are ignored, and fields without a
        // value stay null.
        for (int i = 0; i < values.size() && i < FieldCount(); ++i)
            Field(i).SetAsVariant(values[i]);
        Post();
    } catch (...) {
        // Leaves insert state if a value does not convert or the before-post handler refuses. If
        // Post() had already stored the record, this does nothing and the record stays.
        Cancel();
        throw;
    }
}

// --- Bulk loading -----------------------------------------------------------------------------

void MemTable::BeginLoad()
{
    Cancel();
    Notify([](MemTableObserver *o) { o->TableAboutToReset(); });
    // The view is emptied because callers now change the columns directly and old row numbers
    // would lose their meaning. The reset announced here is completed by EndLoad(), which must
    // follow.
    fview.clear();
    fpos = -1;
}

void MemTable::EndLoad()
{
    const MemField *first = nullptr;
    for (const auto &f : ffields) {
        if (f->fkind != FieldKind::Data)
            continue;
        // The first data field sets the expected length. Calculated fields are left out, as they
        // get their length further down.
        if (!first) {
            first = f.get();
        } else if (f->fcolumn.Count() != first->fcolumn.Count()) {
            const QString text
                    = QStringLiteral("Das Feld \"%1\" hat %2 Werte, das Feld \"%3\" aber %4")
                              .arg(f->fname)
                              .arg(f->fcolumn.Count())
                              .arg(first->fname)
                              .arg(first->fcolumn.Count());
            // Uneven columns cannot form rows, so everything is cleared. That brings all columns
            // back to one common length, and the announced reset is completed before the error
            // goes out.
            for (auto &g : ffields)
                g->fcolumn.Clear();
            frowCount = 0;
            Notify([](MemTableObserver *o) { o->TableReset(); });
            throw EMemTableError(text);
        }
    }
    frowCount = first ? first->fcolumn.Count() : 0;
    for (auto &f : ffields)
        if (f->fkind != FieldKind::Data)
            f->fcolumn.Resize(frowCount);
    // Noted before the state changes: loading opens a closed table, and only then does the
    // after-open handler run.
    const bool opening = !Active();
    fstate = TableState::Browse;
    fpos = -1;
    fbof = feof = true;
    try {
        // Calculated before Rebuild(), because filter and sort order may depend on calculated
        // fields.
        for (int row = 0; row < frowCount; ++row)
            CalcRow(row);
        Rebuild(-1);
    } catch (...) {
        // Observers were promised the end of a reset in BeginLoad(), so they get it before the
        // error is passed on.
        Notify([](MemTableObserver *o) { o->TableReset(); });
        throw;
    }
    fpos = fview.empty() ? -1 : 0;
    feof = fview.empty();
    Notify([](MemTableObserver *o) { o->TableReset(); });
    if (opening && fafterOpen)
        fafterOpen(*this);
}

void MemTable::CopyStructure(const MemTable &source)
{
    // The source must be a different table, because this would empty the field list that is about
    // to be copied. The table stays closed afterwards.
    ClearFields();
    for (const auto &f : source.ffields) {
        if (f->fkind != FieldKind::Data)
            continue;
        // Name, type, size and the required flag are taken over; labels, formats, visibility and
        // handlers are not.
        AddField(f->fname, f->DataType(), f->fsize).SetRequired(f->frequired);
    }
}

int MemTable::AppendRecords(const MemTable &source, int fromRecNo, int maxRows,
                            const QStringList &leaveEmpty)
{
    struct Pair
    {
        MemField *target;
        const MemField *source; // null: the field stays empty
    };
    std::vector<Pair> pairs;
    // Matched by name before anything changes. A data field the source lacks raises an error here
    // unless it is listed in leaveEmpty.
    for (auto &f : ffields)
        if (f->fkind == FieldKind::Data)
            pairs.push_back({f.get(), leaveEmpty.contains(f->fname, Qt::CaseInsensitive)
                                              ? nullptr
                                              : &source.FieldByName(f->fname)});
    if (!Active())
        Open();
    CheckWritable();
    CheckBrowse();
    const int from = std::max(fromRecNo, 1) - 1;
    // Limited to what the source still has: from record 8 of 10 with maxRows 5, from is 7 and
    // three records are copied. A start beyond the end gives 0.
    const int count = std::max(0, std::min(maxRows, source.RecordCount() - from));
    if (count == 0)
        return 0;

    // A physical row, which stays valid because the new rows are added behind all existing ones.
    const int keepRow = CurrentRow();
    const int firstNew = frowCount;
    Resetting([&] {
        try {
            for (const Pair &p : pairs) {
                MemColumn &target = p.target->fcolumn;
                target.Reserve(frowCount + count);
                if (!p.source) {
                    for (int i = 0; i < count; ++i)
                        target.AppendNull();
                    continue;
                }
                const MemColumn &src = p.source->fcolumn;
                for (int i = 0; i < count; ++i) {
                    // Goes by the source's record positions, so its filter and order decide which
                    // rows are copied and in what sequence.
                    const int row = source.RowAt(from + i);
                    if (src.IsNull(row))
                        target.AppendNull();
                    else if (src.Type() == target.Type())
                        target.Insert(target.Count(), src.Get(row));
                    else
                        target.Insert(target.Count(),
                                      p.target->FromVariant(p.source->VariantAt(row)));
                }
            }
        } catch (...) {
            // A value that does not convert: nothing of this copy stays, and every column
            // keeps the same length.
            for (auto &f : ffields)
                f->fcolumn.Resize(firstNew);
            throw;
        }
        // Raised only after all data columns are filled, so until then firstNew and frowCount both
        // give the old length.
        frowCount += count;
        for (auto &f : ffields)
            if (f->fkind != FieldKind::Data)
                f->fcolumn.Resize(frowCount);
        for (int row = firstNew; row < frowCount; ++row)
            CalcRow(row);
        Rebuild(keepRow);
        if (fpos < 0 && !fview.empty())
            fpos = 0;
        fbof = keepRow < 0;
        feof = fview.empty();
    });
    return count;
}

void MemTable::CopyFrom(const MemTable &source)
{
    // The order matters: the new structure leaves the table closed, AppendRecords() opens it and
    // fills it, and First() puts the cursor at the top.
    CopyStructure(source);
    AppendRecords(source);
    First();
}

// --- Order and filter -------------------------------------------------------------------------

void MemTable::SetIndexFieldNames(const QString &names)
{
    // Parsed into a local list first, so an invalid text leaves the present order untouched. "Name
    // DESC; Ort" gives Name descending, then Ort ascending.
    std::vector<SortKey> keys;
    for (const QString &part : names.split(u';', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        bool descending = false;
        if (words.size() == 2 && words[1].compare(u"desc", Qt::CaseInsensitive) == 0)
            descending = true;
        else if (words.size() > 2
                 || (words.size() == 2 && words[1].compare(u"asc", Qt::CaseInsensitive) != 0))
            throw EMemTableError(QStringLiteral("Ungültige Sortierung \"%1\"").arg(part.trimmed()));
        // An order may be set before the fields exist, and its names then go unchecked. Sort()
        // skips names it cannot find.
        if (!ffields.empty())
            FieldByName(words[0]);
        keys.push_back({words[0], descending});
    }
    if (Active())
        CheckBrowse();
    Resetting([&] {
        findexFieldNames = names;
        fsortKeys = std::move(keys);
        // The current row is read before the view is replaced, so the cursor follows its record to
        // the new position.
        if (Active())
            Rebuild(CurrentRow());
    });
}

void MemTable::SetOnFilterRecord(FilterHandler handler)
{
    fonFilter = std::move(handler);
    // Filters again with the new handler. While the filter is off, the handler is only kept.
    if (ffiltered)
        SetFiltered(true);
}

void MemTable::SetFiltered(bool filtered)
{
    if (Active())
        CheckBrowse();
    Resetting([&] {
        const bool before = ffiltered;
        ffiltered = filtered;
        if (Active()) {
            try {
                Rebuild(CurrentRow());
            } catch (...) {
                // Rebuild() leaves the old view in place when the handler throws, so the flag must
                // return to the value that view was built with.
                ffiltered = before;
                throw;
            }
            if (fpos < 0 && !fview.empty())
                fpos = 0;
            fbof = fpos <= 0;
            feof = fview.empty();
        }
    });
}

bool MemTable::PassesFilter(int row)
{
    // Without a handler, a switched-on filter lets all rows through.
    if (!ffiltered || !fonFilter)
        return true;
    // In filter state, field readings go to fspecialRow, and Assign() refuses writes.
    StateGuard guard(fstate, TableState::Filter);
    const int saved = fspecialRow;
    fspecialRow = row;
    try {
        const bool pass = fonFilter(*this);
        fspecialRow = saved;
        return pass;
    } catch (...) {
        fspecialRow = saved;
        throw;
    }
}

void MemTable::Rebuild(int keepRow)
{
    // Built aside: a filter handler that throws leaves the previous order in place.
    std::vector<int> view;
    view.reserve(size_t(frowCount));
    // Rows are collected in physical order, which is the order without sort keys and the one that
    // ties keep after sorting.
    for (int row = 0; row < frowCount; ++row)
        if (PassesFilter(row))
            view.push_back(row);
    Sort(view);
    fview = std::move(view);
    // The kept record, else the first one: a non-empty table always has a current record.
    const auto it = std::find(fview.begin(), fview.end(), keepRow);
    fpos = it != fview.end() ? int(it - fview.begin()) : (fview.empty() ? -1 : 0);
}

namespace {
// A sort key with its field name already looked up. The pointer is valid only while the fields
// exist, so these are built anew for a sort and not kept.
struct ResolvedKey
{
    const MemColumn *column;
    bool descending;
};

int CompareCells(const MemColumn &c, int a, int b, const QCollator &collator)
{
    const bool na = c.IsNull(a), nb = c.IsNull(b);
    // Nulls come before all values and equal each other. A descending key reverses this and puts
    // them last.
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (c.Type()) {
    case FieldType::String:
        return collator.compare(c.StringAt(a), c.StringAt(b));
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        return c.IntegerAt(a) < c.IntegerAt(b) ? -1 : (c.IntegerAt(a) > c.IntegerAt(b) ? 1 : 0);
    case FieldType::Float:
    case FieldType::DateTime:
        return c.FloatAt(a) < c.FloatAt(b) ? -1 : (c.FloatAt(a) > c.FloatAt(b) ? 1 : 0);
    case FieldType::Blob:
        // Bytes are ordered with "less than" in both directions, and equality is what remains.
        return c.BytesAt(a) < c.BytesAt(b) ? -1 : (c.BytesAt(b) < c.BytesAt(a) ? 1 : 0);
    }
    return 0;
}
} // namespace

void MemTable::Sort(std::vector<int> &rows) const
{
    std::vector<ResolvedKey> keys;
    for (const SortKey &k : fsortKeys)
        if (const MemField *f = FindField(k.field))
            keys.push_back({&f->fcolumn, k.descending});
    if (keys.empty())
        return;
    const QCollator collator = GermanCollator();
    // Text keys compare through precomputed collation keys: one key per row instead of a
    // collation per comparison keeps a header click on a long list quick.
    std::vector<std::vector<QCollatorSortKey>> textKeys(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].column->Type() != FieldType::String)
            continue;
        textKeys[k].reserve(size_t(frowCount));
        // Built for all physical rows, hidden ones too, because the comparison below indexes this
        // list by physical row.
        for (int row = 0; row < frowCount; ++row)
            textKeys[k].push_back(collator.sortKey(keys[k].column->StringAt(row)));
    }
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const MemColumn &c = *keys[k].column;
            int r;
            // The list is empty for keys that are not text. Those, and any comparison involving a
            // null, go through CompareCells(), so that a null stays apart from an empty text.
            if (!textKeys[k].empty() && !c.IsNull(a) && !c.IsNull(b))
                r = textKeys[k][size_t(a)].compare(textKeys[k][size_t(b)]);
            else
                r = CompareCells(c, a, b, collator);
            if (r != 0)
                return keys[k].descending ? r > 0 : r < 0;
        }
        // Equal in all keys: the stable sort then keeps the physical order from Rebuild().
        return false;
    });
}

int MemTable::SortedPosition(int row) const
{
    // Position the row takes among the other visible rows (those in fview except itself).
    std::vector<ResolvedKey> keys;
    for (const SortKey &k : fsortKeys)
        if (const MemField *f = FindField(k.field))
            keys.push_back({&f->fcolumn, k.descending});
    // Equals the size of fview when the row is not visible yet, as for a new record. Nothing is
    // taken out of others then.
    const int self = int(std::find(fview.begin(), fview.end(), row) - fview.begin());
    std::vector<int> others = fview;
    if (self < int(others.size()))
        others.erase(others.begin() + self);
    // Without sort keys a visible row keeps its place and a new one goes to the end.
    if (keys.empty())
        return self < int(fview.size()) ? self : int(others.size());
    const QCollator collator = GermanCollator();
    auto less = [&](int a, int b) {
        for (const ResolvedKey &k : keys) {
            const int r = CompareCells(*k.column, a, b, collator);
            if (r != 0)
                return k.descending ? r > 0 : r < 0;
        }
        // Ties go by physical row, which matches the stable sort of rows collected in ascending
        // order. If rows 2 and 5 both hold "Koch", a "Koch" in row 3 goes between them.
        return a < b;
    };
    // The binary search relies on the other rows already being in this order. It needs few
    // comparisons, so no collation keys are prepared.
    return int(std::lower_bound(others.begin(), others.end(), row, less) - others.begin());
}

// --- Calculated fields and events -------------------------------------------------------------

void MemTable::CalcRow(int row)
{
    if (!fonCalcFields)
        return;
    // The calculating state makes Assign() write directly into the column at fspecialRow and
    // limits it to calculated fields. The state and the previous fspecialRow come back even if the
    // handler throws.
    StateGuard guard(fstate, TableState::CalcFields);
    const int saved = fspecialRow;
    fspecialRow = row;
    try {
        fonCalcFields(*this);
    } catch (...) {
        fspecialRow = saved;
        throw;
    }
    fspecialRow = saved;
}

void MemTable::RecalcAll()
{
    // Called from within the calculating handler, this would start the same handler again without
    // end.
    if (fstate == TableState::CalcFields)
        throw EMemTableError(QStringLiteral(
                "Berechnete Felder können nicht neu berechnet werden, während sie berechnet "
                "werden"));
    CheckActive();
    // Covers hidden rows too. The view is not rebuilt, so order and filter stay as they are even
    // if they depend on calculated fields.
    for (int row = 0; row < frowCount; ++row)
        CalcRow(row);
    Notify([](MemTableObserver *o) { o->AllRowsChanged(); });
}

void MemTable::FieldChanged(MemField &field)
{
    if (field.fonChange)
        field.fonChange(field);
}

void MemTable::AddObserver(MemTableObserver *observer)
{
    fobservers.push_back(observer);
}

void MemTable::RemoveObserver(MemTableObserver *observer)
{
    // Removes the observer however often it was added; one that is not registered is no error.
    fobservers.erase(std::remove(fobservers.begin(), fobservers.end(), observer), fobservers.end());
}

void MemTable::DisableControls()
{
    ++fcontrolsDisabled;
}

void MemTable::EnableControls()
{
    // A surplus call is ignored, so the counter cannot become negative and upset later pairs.
    if (fcontrolsDisabled == 0)
        return;
    // Calls nest, and only the one that brings the counter to 0 sends a full reset, which lets
    // observers reread the table.
    if (--fcontrolsDisabled == 0)
        Notify([](MemTableObserver *o) {
            o->TableAboutToReset();
            o->TableReset();
        });
}
