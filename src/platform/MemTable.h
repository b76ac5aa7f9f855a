#pragma once

#include "platform/MemField.h"
#include "platform/MemTableError.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

// Told about changes of a MemTable so that a view can follow (MemTableModel). Positions count
// from 0 in the table's current order. Nothing is told while the table's controls are disabled;
// enabling them again reports one reset.
class MemTableObserver
{
public:
    virtual ~MemTableObserver() = default;
    virtual void TableAboutToReset() {}
    virtual void TableReset() {}
    virtual void RowAboutToBeInserted(int pos) {}
    virtual void RowInserted() {}
    virtual void RowAboutToBeRemoved(int pos) {}
    virtual void RowRemoved() {}
    virtual void RowChanged(int pos) {}
    // Values of any row may have changed (calculated fields recomputed, a display format set);
    // rows stay where they are.
    virtual void AllRowsChanged() {}
    // The table is being destroyed; the observer must forget it. Told always, also while the
    // controls are disabled.
    virtual void TableDestroyed() {}
};

enum class TableState { Inactive, Browse, Edit, Insert, CalcFields, Filter };

// Options of MemTable::Locate.
enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

// The in-memory table every list and grid stands on: typed columns, a cursor over the records in
// the current order (index field names) and filter, edit/insert/post/cancel/delete, calculated
// fields, display labels and formats. Record numbers count from 1 like the platform's data sets.
//
// The cursor follows the platform's rules: First sets Bof, Next past the last record sets Eof
// and stays on the last record, Last sets Eof; on an empty open table Bof and Eof are both true
// and every field reads as null. Moving the cursor or changing the order posts a pending edit.
//
// Not thread-safe: a table belongs to one thread at a time (a worker fills it, then hands it to
// the GUI thread with the work's result).
class MemTable
{
public:
    explicit MemTable(QString name = QString());
    ~MemTable();
    MemTable(const MemTable &) = delete;
    MemTable &operator=(const MemTable &) = delete;

    // The table's own name, used only in error texts ("vtArtikels: Feld ...").
    const QString &Name() const { return fname; }
    void SetName(const QString &name) { fname = name; }

    // --- Fields -------------------------------------------------------------------------------
    // Adds a field; existing rows get null. A name the table already has (in any letter case)
    // raises EMemTableError.
    MemField &AddField(const QString &name, FieldType type, int size = 0,
                       FieldKind kind = FieldKind::Data);
    // Removes every field and every row and closes the table.
    void ClearFields();
    int FieldCount() const { return int(ffields.size()); }
    MemField &Field(int index) { return *ffields[size_t(index)]; }
    const MemField &Field(int index) const { return *ffields[size_t(index)]; }
    // Finds a field whatever the letter case: null / EFieldNotFound when there is none.
    MemField *FindField(const QString &name);
    const MemField *FindField(const QString &name) const;
    MemField &FieldByName(const QString &name);
    const MemField &FieldByName(const QString &name) const;
    QStringList FieldNames() const;

    // --- State --------------------------------------------------------------------------------
    void Open();
    // Closes the table; the rows stay and show again on Open.
    void Close();
    bool Active() const { return fstate != TableState::Inactive; }
    TableState State() const { return fstate; }
    bool ReadOnly() const { return freadOnly; }
    void SetReadOnly(bool readOnly) { freadOnly = readOnly; }

    // --- Cursor -------------------------------------------------------------------------------
    // Records visible in the current filter.
    int RecordCount() const { return int(fview.size()); }
    bool IsEmpty() const { return fview.empty(); }
    // 1-based; 0 on an empty table.
    int RecNo() const;
    // Moves to a record; a number outside 1..RecordCount raises EMemTableError.
    void SetRecNo(int recNo);
    void First();
    void Next();
    void Prior();
    void Last();
    void MoveBy(int distance);
    bool Bof() const { return fbof; }
    bool Eof() const { return feof; }
    // Physical row of the current record, -1 when there is none.
    int CurrentRow() const;
    // Physical row of the record at a 0-based position of the current order.
    int RowAt(int pos) const { return fview[size_t(pos)]; }

    // Moves to the first record (current order) whose fields ("a;b") equal the values; returns
    // false and stays put when there is none.
    bool Locate(const QString &fieldNames, const QVariantList &values, int options = 0);
    bool Locate(const QString &fieldName, const QVariant &value, int options = 0);

    // --- Editing ------------------------------------------------------------------------------
    // Append, Insert and Edit fill an edit buffer that the fields read and write; Post stores it
    // (BeforePost may refuse by throwing, the buffer stays), places the record in the current
    // order and filter, computes its calculated fields and runs AfterPost; Cancel drops it.
    void Append();
    // Inserts before the current record.
    void Insert();
    // Edits the current record; on an empty table it appends instead.
    void Edit();
    void Post();
    void Cancel();
    // Deletes the current record; the cursor goes to the next one, or to the new last one.
    void Delete();
    // Removes all rows; the fields stay.
    void EmptyTable();
    // Convenience: Append, assign values to the fields in field order, Post.
    void AppendRecord(const QVariantList &values);

    // --- Bulk loading -------------------------------------------------------------------------
    // Fill the fields' columns directly between BeginLoad and EndLoad. EndLoad checks that every
    // data column has the same number of rows (EMemTableError naming the first that differs),
    // computes the calculated fields, applies order and filter, opens the table and goes to the
    // first record. Views see one reset.
    void BeginLoad();
    void EndLoad();

    // Replaces this table's fields by copies of the source's data field definitions (name, type,
    // size, required), with no rows.
    void CopyStructure(const MemTable &source);
    // Appends up to maxRows records of the source, starting at the source's record fromRecNo (in
    // its current order), copying every data field of this table from the source field of the
    // same name (letter case ignored; a missing one raises EFieldNotFound before anything is
    // appended). A value that does not convert raises EMemTableError and nothing is appended.
    // A bulk copy: BeforePost and AfterPost do not run; calculated fields are computed. The
    // cursor stays on its record (on the first one when the table was empty). Returns the number
    // of records appended. Fields named in leaveEmpty (letter case ignored) stay null and need no
    // source field.
    int AppendRecords(const MemTable &source, int fromRecNo = 1, int maxRows = 2147483647,
                      const QStringList &leaveEmpty = {});
    // CopyStructure and all records.
    void CopyFrom(const MemTable &source);

    // --- Order and filter ---------------------------------------------------------------------
    // "f", "f asc;g desc", fields separated by ';', each optionally followed by asc or desc
    // (letter case ignored). Empty restores the order of insertion. Text sorts by the German
    // collation, ignoring case; nulls come first. Unknown fields raise EFieldNotFound.
    const QString &IndexFieldNames() const { return findexFieldNames; }
    void SetIndexFieldNames(const QString &names);

    // The filter handler decides per record while the table is in the Filter state, reading the
    // record through the fields as usual. It applies while Filtered is true.
    using FilterHandler = std::function<bool(MemTable &)>;
    const FilterHandler &OnFilterRecord() const { return fonFilter; }
    void SetOnFilterRecord(FilterHandler handler);
    bool Filtered() const { return ffiltered; }
    void SetFiltered(bool filtered);

    // --- Events -------------------------------------------------------------------------------
    using TableEvent = std::function<void(MemTable &)>;
    const TableEvent &BeforePost() const { return fbeforePost; }
    void SetBeforePost(TableEvent handler) { fbeforePost = std::move(handler); }
    const TableEvent &AfterPost() const { return fafterPost; }
    void SetAfterPost(TableEvent handler) { fafterPost = std::move(handler); }
    const TableEvent &AfterOpen() const { return fafterOpen; }
    void SetAfterOpen(TableEvent handler) { fafterOpen = std::move(handler); }
    const TableEvent &AfterScroll() const { return fafterScroll; }
    void SetAfterScroll(TableEvent handler) { fafterScroll = std::move(handler); }
    // Computes the calculated fields of the record it is called for (state CalcFields). It runs
    // for a record when it is posted or loaded, and for every record on RecalcAll.
    const TableEvent &OnCalcFields() const { return fonCalcFields; }
    void SetOnCalcFields(TableEvent handler) { fonCalcFields = std::move(handler); }
    // Runs the calculated-fields handler for every record; the cursor does not move. Raises
    // EMemTableError when called from inside the handler.
    void RecalcAll();

    // --- Views --------------------------------------------------------------------------------
    void AddObserver(MemTableObserver *observer); // not owned
    void RemoveObserver(MemTableObserver *observer);
    // Nested; while disabled, observers hear nothing and get one reset at the end.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return fcontrolsDisabled > 0; }

private:
    friend class MemField;

    // Row whose values the fields read and write (physical), -1 for none. Reading in Edit and
    // Insert state goes to the buffer instead.
    int ValueRow() const;
    bool ReadsBuffer() const;
    MemValue &BufferValue(int field) { return fbuffer[size_t(field)]; }
    void CheckActive() const;
    void CheckWritable() const;
    void CheckBrowse();
    void StartBuffer(int rowForValues);
    void CalcRow(int row);
    void Rebuild(int keepRow);
    bool PassesFilter(int row);
    void Sort(std::vector<int> &rows) const;
    int SortedPosition(int row) const;
    void SetPos(int pos, bool scrolled);
    void Scrolled(int oldRow);
    void FieldChanged(MemField &field);

    template<typename F>
    void Notify(F &&f)
    {
        if (fcontrolsDisabled == 0)
            for (MemTableObserver *o : fobservers)
                f(o);
    }

    // Runs a change that views see as one reset; the reset ends also when the change throws (a
    // filter or calculated-fields handler may), so that no view is left half reset.
    template<typename F>
    void Resetting(F &&change)
    {
        Notify([](MemTableObserver *o) { o->TableAboutToReset(); });
        try {
            change();
        } catch (...) {
            Notify([](MemTableObserver *o) { o->TableReset(); });
            throw;
        }
        Notify([](MemTableObserver *o) { o->TableReset(); });
    }

    QString fname;
    std::vector<std::unique_ptr<MemField>> ffields;
    TableState fstate = TableState::Inactive;
    TableState fstateBeforeCalc = TableState::Inactive;
    bool freadOnly = false;
    int frowCount = 0;      // physical rows
    std::vector<int> fview; // physical rows in the current order and filter
    int fpos = -1;          // position of the current record in fview
    bool fbof = true;
    bool feof = true;
    int fspecialRow = -1; // row read in the CalcFields and Filter states
    std::vector<MemValue> fbuffer;
    int finsertBefore = -1; // physical row an Insert goes before, -1 appends
    int fposBeforeInsert = -1;
    QString findexFieldNames;
    struct SortKey
    {
        QString field; // resolved when the order is applied; missing fields are skipped
        bool descending;
    };
    std::vector<SortKey> fsortKeys;
    FilterHandler fonFilter;
    bool ffiltered = false;
    TableEvent fbeforePost, fafterPost, fafterOpen, fafterScroll, fonCalcFields;
    std::vector<MemTableObserver *> fobservers;
    int fcontrolsDisabled = 0;
};
