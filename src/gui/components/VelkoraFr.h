#pragma once

#include "gui/components/PagedLoader.h"
#include "gui/framework/ServicesFr.h"
#include "platform/MemTable.h"

#include <QColor>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QScrollArea;
enum class TDialogResult;

// Result holders: several results of one background call carried to the GUI thread. Each owns
// what it holds and frees it with itself.
struct TMoreDataObj
{
    std::unique_ptr<MemTable> DataObj;
    bool MoreResults = false;
};

struct TMultiDSObj
{
    std::unique_ptr<MemTable> DS1;
    std::unique_ptr<MemTable> DS2;
    std::unique_ptr<MemTable> DS3;
    QString dataset_str;
};

struct TCustomDSObj
{
    std::unique_ptr<MemTable> Res;
    std::unique_ptr<QObject> Obj1;
    std::unique_ptr<QObject> Obj2;
    std::unique_ptr<QObject> Obj3;
    bool valBool = false;
    qint32 valInt = 0;
    double valFloat = 0.0;
    qint32 valInt2 = 0;
    qint32 valInt3 = 0;
    QString valStr;
};

struct TVarObj
{
    bool valBool = false;
    qint32 valInt = 0;
    double valFloat = 0.0;
    qint32 valInt2 = 0;
    qint32 valInt3 = 0;
    double dt1 = 0.0; // day numbers
    double dt2 = 0.0;
    double dt3 = 0.0;
};

// One segment of an age-structure bar: the share (percent) of stock of one age class in a
// product group.
struct TAlterstrItem
{
    QString Text;
    double Value = 0.0; // percent
    qint32 Color = 0;   // ARGB
    qint32 ID = 0;      // the group
    QString GroupName;
    QString MonthCount;
};
using TAlterstrItems = std::vector<TAlterstrItem>;

// The base of nearly every screen: page-wise loading of lists and grids, the shared folder for
// files from the server, money and percent formats and the close-confirmation hook.
// GUI thread only.
class TVelkoraFr : public TServicesFr
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;
    using TCallback = std::function<void()>;
    // How the virtual keyboard appears for an edit: as the system decides, never, or always.
    enum class TVKShowMode { SystemDefault, Never, Always };
    // The margin left of an age-structure bar that holds the group names.
    static constexpr int kAgeBarNameMargin = 150;

    explicit TVelkoraFr(QWidget *owner = nullptr);
    ~TVelkoraFr() override;

    // Clears the list or grid (owned by this frame) and loads it page by page in background
    // works named workname; the next page is asked for when the control draws its last row.
    void LoadComponent(ILoadable *ALoadable, TPageDemand workDemand, TPageFinished workfinished,
                       const QString &workname);

    // Whether leaving the screen must be confirmed first; a screen that answers true shows its
    // own question with CloseFrameConfirmed as the answer.
    virtual bool CloseNeedConfirmation() { return false; }
    void CloseFrameConfirmed(TDialogResult res);
    void SetCloseFrame(TNotifyEvent handler) { FCloseFrame = std::move(handler); }

    // Display formats of amounts and percentages.
    static QString MoneyFormat();
    static QString PercFormat();
    static QString MoneyStr(double amount);

    // The folder for files received from the server (created owner-only) and a file in it. A
    // file name from the server is reduced to its base name, so it cannot point elsewhere.
    static QString GetVelkoraDocumentsFolder();
    static QString GetSharedFolderPath();
    static QString GetSharedFilePath(const QString &fileName);
    // Tests move the documents folder.
    static void SetDocumentsFolderForTesting(const QString &folder);

    // Writes data as the named file of the shared folder, replacing it.
    static void SaveStreamToFile(const QString &fileName, const QByteArray &data);
    // Inflates a compressed PDF (Base64 of zlib data) into the shared folder and opens it.
    void OpenZippedPDF(const QString &zippedPdf, const QString &fileName);
    // Opens the PDF viewer screen for a local file.
    void OpenLocalFile(const QString &path);
    void OpenURLFile(const QString &path, bool /*isPdf*/) { OpenLocalFile(path); }
    // Plays the error sound and shows a message in the program's dialog.
    void ShowError(const QString &message);

    // The keyboard lift: when the virtual keyboard covers the focused control, the nearest
    // scroll area around it gets a bottom margin as high as the keyboard and shows the control;
    // when the keyboard goes, the margin goes too. Bounds are in screen coordinates.
    void OnVKOn(QObject *Sender, bool KeyboardVisible, const QRect &Bounds) override;
    void OnVKOff(QObject *Sender, bool KeyboardVisible, const QRect &Bounds) override;
    // The process-wide show mode; "never" also hides a keyboard that is up.
    static void SetVKShowMode(TVKShowMode mode);
    static TVKShowMode VKShowMode();
    // Focuses the edit and asks for the virtual keyboard (where the platform has one).
    static void DirectKeyboardToggleHandler(QWidget *edit);

    // Fetches a stored picture (TFileMethodsDM.GetImageStream) in a background work and passes
    // the decoded bytes to the callback on the GUI thread; width and height are not sent.
    using TStreamCallBack = std::function<void(const QByteArray &stream)>;
    void GetImageStream(const QString &id, int width, TStreamCallBack doWithStream, int height);
    // The same picture decoded and fitted into width x height on the worker thread, so the GUI
    // thread neither decodes nor holds more than the shown size. A picture that does not decode
    // arrives as a null image.
    using TImageCallBack = std::function<void(const QImage &picture)>;
    void GetScaledImage(const QString &id, int width, int height, TImageCallBack done);

    // Gives the screen's charts that have none the chart menu (ChartMenuFr.h), for charts made
    // after the screen showed: the screen gives it to the charts it has when it shows.
    void InjectChartMenuRefresh();

    // Drops the last-row callbacks of the frame's list views, so that none keeps it alive.
    void CleanReferences() override;

    // Loads the age structure of one product group (level, id) for the session's branch into
    // items (owned by the caller, which keeps it until callback) and calls callback.
    void Fill(int groupid, int grouplevel, TAlterstrItems *items, TCallback callback);
    // Draws the bar of the items of one group into rect: segments side by side in list order,
    // each as wide as its percentage of the width; with showNames the group name stands in a
    // margin of kAgeBarNameMargin pixels at the left; with showTexts each segment shows its text;
    // white guide lines mark 20, 40, 60 and 80 percent.
    static void AlterstrukturGruppeBar(QPainter *canvas, int groupid, const TAlterstrItems &items,
                                       const QRectF &rect, bool showNames, bool showTexts,
                                       const QColor &textColor);
    // Appends one item per row of an age-structure answer ("wert", "proz", "color", "gruppe",
    // "name"); a row without "color" keeps the colour of the row before.
    static void AppendAgeItems(MemTable &data, TAlterstrItems &items);

protected:
    bool event(QEvent *e) override;

private:
    // The most derived class seen while the screen lived, for the destroy log: inside a base
    // destructor the object already answers with the base class.
    const QMetaObject *fScreenClass = nullptr;
    TNotifyEvent FCloseFrame;
    QPointer<QScrollArea> FCustomScrollBox;
    int fScrollBoxOldBottom = 0;
};
