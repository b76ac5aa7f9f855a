// The building blocks that need no server: the signature pad, the camera barcode screen, the
// list row and the chart binding, on the program's real main form.

#include "MainFormWorld.h"

#include "framework/Exception.h"
#include "gui/blocks/article/ArticleRows.h"
#include "gui/blocks/base/ChartHelper.h"
#include "gui/blocks/base/ScreenOrientation.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/blocks/lists/CustomListItemFr.h"
#include "gui/components/ItemAppearance.h"
#include "shared/ChartDSShared.h"
#include "support/TestMain.h"

#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>

// This has to stand before the ZXing headers, because they evaluate the macro while they are being
// included.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

// A camera picture of an EAN-13 code on a grey desk.
QImage Ean13Frame(const std::string &digits)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::EAN13);
    // The margin gives the code a light quiet zone, which a reader needs to find where the bars
    // begin and end.
    writer.setMargin(10);
    const ZXing::BitMatrix bits = writer.encode(digits, 380, 120);
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(QColor(90, 90, 90));
    // The offsets centre the 380 by 120 code in the frame: (640 - 380) / 2 is 130 and (480 - 120)
    // / 2 is 180. A larger code needs new offsets, because setPixel() must stay inside the image.
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            frame.setPixel(130 + x, 180 + y, bits.get(x, y) ? qRgb(0, 0, 0) : qRgb(250, 250, 250));
    return frame;
}

// Draws a stroke over the pad as a finger would.
void Sign(QWidget *pad)
{
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(20, 40));
    // The height alternates between 60 and 40: x = 30 gives 3 % 2 = 1 and so 60, x = 40 gives 40.
    // The stroke becomes a zigzag instead of a flat line.
    for (int x = 30; x < 200; x += 10)
        QTest::mouseMove(pad, QPoint(x, 40 + (x / 10 % 2) * 20));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(200, 40));
}

// Builds chart data without a server. The caller owns the result and hands only a plain pointer to
// the binding, so it must keep the data alive during that call. A series may have more or fewer
// values than there are labels.
std::unique_ptr<TChartData> Chart(bool pie, const QStringList &labels,
                                  const std::vector<std::vector<double>> &series)
{
    auto data = std::make_unique<TChartData>();
    data->Caption = QStringLiteral("Umsatz je Warengruppe");
    data->Pie = pie;
    for (const QString &l : labels)
        data->AddXLabel(l);
    // The lowest byte is red: 0x0000C0 is a red of 0xC0, and 0xC07000 has blue 0xC0, green 0x70
    // and no red. The series take the two colours in turn.
    const qint32 colours[] = {0x0000C0, 0xC07000};
    for (size_t i = 0; i < series.size(); ++i) {
        auto s = std::make_unique<TSeries>();
        s->Caption = QStringLiteral("Filiale %1").arg(i + 1);
        s->Color = colours[i % 2];
        for (double v : series[i])
            s->AddValue(v);
        data->AddSerie(std::move(s));
    }
    return data;
}

// Picks out the series of one type by qobject_cast and skips the others. The chart still owns what
// is returned, so the pointers are good only until the series are replaced.
template<class T>
QList<T *> SeriesOf(QChart &chart)
{
    QList<T *> found;
    for (QAbstractSeries *s : chart.series())
        if (auto *t = qobject_cast<T *>(s))
            found.append(t);
    return found;
}

} // namespace

// Most of these tests put a block on the main form of a ShellWorld and work it through real mouse,
// key or frame input. Screens close with a delay: the tests call Release() before they check
// whether a screen is gone. The chart, queue and article row tests do without the form.
class tst_Blocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Numbers read and written as the program does: German.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void signatureHandsOverThePadAsPng()
    {
        ShellWorld world;
        // A QPointer turns null when its object is destroyed, which lets the end of the test see
        // that the screen has really closed.
        QPointer<TSignatureFr> sig = new TSignatureFr;
        world.form->ShowFrame(sig);
        sig->Init();
        QCOMPARE(ScreenOrientation::Allowed(), ScreenOrientation::kLandscape);
        Sign(sig->Pad());
        GrabIfAsked(sig, QStringLiteral("signature-pad"));

        QByteArray stream;
        QString text;
        int saved = 0;
        sig->OnSave = [&](const QString &s) {
            text = s;
            ++saved;
        };
        sig->OnGetSignatureStream = [&](const QByteArray &s) {
            stream = s;
        };
        // Both events are set, but only the stream event receives the picture, and OnSave stays
        // uncalled. The text form is handed over when OnSave is the only event, as in the next
        // test.
        sig->Apply();
        QCOMPARE(saved, 0);
        QImage png;
        QVERIFY(png.loadFromData(stream, "PNG"));
        // The pad is still needed for its size, so this comparison has to come before Release()
        // lets the screen go.
        QCOMPARE(png.size(), sig->Pad()->size());
        world.Release();
        QVERIFY(!sig); // applied: the screen closed
        QCOMPARE(ScreenOrientation::Allowed(), ScreenOrientation::kAll);
    }

    void signatureTextHasMimeLines()
    {
        ShellWorld world;
        QPointer<TSignatureFr> sig = new TSignatureFr;
        world.form->ShowFrame(sig);
        sig->Init();
        sig->Apply(); // no event: nothing happens and the screen stays
        world.Release();
        QVERIFY(sig);
        Sign(sig->Pad());
        QString text;
        sig->OnSave = [&](const QString &s) {
            text = s;
        };
        sig->Apply();
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        // More than two lines are needed for the loop below to check at least two full ones. The
        // last line may be shorter than 76 characters but not empty, so the text must not end in a
        // line break.
        QVERIFY(lines.size() > 2);
        for (int i = 0; i + 1 < lines.size(); ++i)
            QCOMPARE(lines[i].size(), 76);
        QVERIFY(lines.last().size() <= 76 && !lines.last().isEmpty());
        // Equal counts mean that no line feed stands without its carriage return.
        QCOMPARE(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
        QImage back;
        // fromBase64() skips the line breaks by default, so the text can be decoded as it is.
        QVERIFY(back.loadFromData(QByteArray::fromBase64(text.toLatin1())));
        world.Release();
    }

    void storedSignatureReplacesThePad()
    {
        ShellWorld world;
        auto *sig = new TSignatureFr;
        world.form->ShowFrame(sig);
        sig->Init();
        // An empty signature is refused by an assertion, and the refusal must leave the screen as
        // it was, with the pad showing and the picture hidden.
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, sig->ShowSignature(QString()));
        QVERIFY(!sig->Pad()->isHidden());
        QVERIFY(sig->ImageSig()->isHidden());

        QImage image(120, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The stored signature comes in as Base64 text. Showing it makes the screen read-only:
        // pad, bottom bar and apply button disappear, and the picture appears in its own size of
        // 120 by 40.
        sig->ShowSignature(MimeBase64(png));
        QVERIFY(sig->Pad()->isHidden());
        QVERIFY(sig->BottomBar()->isHidden());
        QVERIFY(sig->ApplyButton()->isHidden());
        QCOMPARE(sig->ImageSig()->pixmap().size(), QSize(120, 40));

        // The pen can be changed even while the pad is hidden. The marker moves from black to red,
        // and the pad takes the same colour.
        sig->ChangePenColor(PenColor::PenColorRed);
        QVERIFY(sig->PenMarkerShown(PenColor::PenColorRed));
        QVERIFY(!sig->PenMarkerShown(PenColor::PenColorBlack));
        QCOMPARE(sig->Pad()->PenColour(), QColor(0xDC, 0x14, 0x3C));
        world.form->CloseFree();
        world.Release();
    }

    void barcodeFrameReportsItsDigits()
    {
        ShellWorld world;
        QPointer<TBarcodeScanFr> scan = new TBarcodeScanFr;
        world.form->ShowFrame(scan);
        scan->Init(); // no camera here: only the controls
        QVERIFY(!scan->CameraActive());
        QVERIFY(!scan->Memo1()->isHidden());

        QStringList found;
        scan->OnBarcodeFound = [&](const QString &code) {
            found.append(code);
        };
        // An evenly grey frame holds no code and must report nothing.
        QImage empty(640, 480, QImage::Format_RGB32);
        empty.fill(Qt::gray);
        scan->ProcessFrame(empty);
        QVERIFY(found.isEmpty());
        // Frames are examined only at intervals, and the empty one has just been examined. Without
        // this wait the next frame could be passed over; the extra 20 ms leave room for timer
        // inaccuracy.
        QTest::qWait(TBarcodeScanFr::kRecognizeIntervalMs + 20);
        // The last digit is a valid check digit: the first twelve, weighted 1 and 3 in turn, add
        // up to 89, and the final 1 makes it 90. Other digits used here need a matching one.
        scan->ProcessFrame(Ean13Frame("4006381333931"));
        QCOMPARE(found, QStringList{QStringLiteral("4006381333931")});
        scan->ProcessFrame(Ean13Frame("4006381333931"));
        QCOMPARE(found.size(), 1); // one code per scan

        // Both flags start as true, so finding them false proves that the call set them.
        bool handled = true;
        bool closeMe = true;
        scan->BackButtonClicked(handled, closeMe);
        QVERIFY(!handled);
        QVERIFY(!closeMe);
        QVERIFY(!scan->CameraActive());
        world.form->CloseFree();
        world.Release();
    }

    void listRowCouplesCheckAndQuantity_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("checkedAfter");
        QTest::addColumn<int>("events");
        // Entering a quantity of 0 empties the field and checks the row, which is one event.
        // Leaving it without typing puts back 0 and unchecks the row, hence two events in the next
        // row.
        QTest::newRow("enter 0 checks and suggests 1") << "0" << false << "enter"
                                                       << "" << true << 1;
        QTest::newRow("enter and leave 0 unchecks again") << "0" << false << "enter,leave"
                                                          << "0" << false << 2;
        QTest::newRow("enter and leave 3 restores 3") << "3" << true << "enter,leave"
                                                      << "3" << true << 0;
        QTest::newRow("typing keeps the typed value") << "3" << true << "enter,type 5,leave"
                                                      << "5" << true << 0;
        QTest::newRow("typing 0 unchecks") << "3" << true << "enter,type 0,leave"
                                           << "0" << false << 1;
        QTest::newRow("check 0 gives 1") << "0" << false << "check"
                                         << "1" << true << 1;
        QTest::newRow("check 2 keeps 2") << "2" << false << "check"
                                         << "2" << true << 1;
        // The step "check" is a click that toggles, so in a row that starts checked it unchecks.
        // The quantity follows: unchecking gives 0, while checking gives 1 only if the quantity
        // was 0.
        QTest::newRow("uncheck 2 gives 0") << "2" << true << "check"
                                           << "0" << false << 1;
        QTest::newRow("uncheck a fraction gives 0") << "1,5" << true << "check"
                                                    << "0" << false << 1;
        // A text that is no number cannot be coupled to the check mark, so the click changes the
        // mark and leaves the text alone.
        QTest::newRow("uncheck a non-number still toggles") << "viel" << true << "check"
                                                            << "viel" << false << 1;
    }
    void listRowCouplesCheckAndQuantity()
    {
        QFETCH(QString, start);
        QFETCH(bool, checked);
        QFETCH(QString, step);
        ShellWorld world;
        auto *row = new TCustomListItemFr(world.form);
        row->resize(500, TCustomListItemFr::kRowHeight);
        row->EditValue()->setText(start);
        // The starting state is set without an event, so that only the steps below are counted.
        row->SetCheckedSilently(checked);
        row->show();
        // A widget gets the keyboard focus only in an active window. The focus is then put on the
        // form, so that "enter" really moves it into the field instead of finding it there
        // already.
        QApplication::setActiveWindow(world.form);
        QVERIFY(QTest::qWaitForWindowActive(world.form));
        world.form->setFocus();
        QVERIFY(!row->EditValue()->hasFocus());
        int events = 0;
        row->OnCheckChanged = [&](TCustomListItemFr *item) {
            QCOMPARE(item, row);
            ++events;
        };
        for (const QString &s : step.split(QLatin1Char(','))) {
            if (s == QLatin1String("enter")) {
                row->EditValue()->setFocus();
                QVERIFY(row->EditValue()->hasFocus());
            } else if (s == QLatin1String("leave")) {
                QTest::keyClick(row->EditValue(), Qt::Key_Return);
                QVERIFY(!row->EditValue()->hasFocus());
            } else if (s == QLatin1String("check")) {
                QTest::mouseClick(row->CheckArea(), Qt::LeftButton);
            } else {
                // mid(5) drops "type " and leaves the digits. Typing 5 into a field that held 3
                // must give "5" and not "35", because entering the field makes way for the new
                // value.
                QTest::keyClicks(row->EditValue(), s.mid(5));
            }
        }
        // QTEST compares with the column of the current data row that is named in its second
        // argument.
        QTEST(row->EditValue()->text(), "after");
        QTEST(row->Checked(), "checkedAfter");
        QTEST(events, "events");
    }

    void listRowValueAndPicture()
    {
        ShellWorld world;
        world.form->resize(400, 700); // a phone
        auto *row = new TCustomListItemFr(world.form);
        int requests = 0;
        row->OnLoadAsyncImage = [&](QLabel *, const QString &id) {
            QCOMPARE(id, QStringLiteral("IMG-7"));
            ++requests;
        };
        row->ImageID = QStringLiteral("IMG-7");
        row->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.form));
        // repaint() paints at once, so a request for the picture would already be counted in the
        // next line.
        row->repaint();
        QCOMPARE(requests, 0);
        QVERIFY(row->Image()->isHidden());

        world.form->resize(1024, 700); // a tablet
        // The picture is requested when the row is painted on a wide form. The second painting
        // must not ask again, although no picture has arrived yet.
        row->repaint();
        row->repaint();
        QCOMPARE(requests, 1);

        // With the field empty, the value comes from the suggested number in the placeholder. A
        // value set afterwards is written with the German decimal comma.
        row->EditValue()->clear();
        row->EditValue()->setPlaceholderText(QStringLiteral("4"));
        QCOMPARE(row->Value(), 4.0);
        row->SetValue(2.5);
        QCOMPARE(row->EditValue()->text(), QStringLiteral("2,5"));
        // A name that was never stored gives an invalid QVariant, which tells "not set" from a
        // stored 0.
        QVERIFY(!row->GetFrameData(QStringLiteral("artnr")).isValid());
        row->SetFrameData(QStringLiteral("artnr"), 100042);
        QCOMPARE(row->GetFrameData(QStringLiteral("artnr")).toInt(), 100042);
        row->ID = 9;
        int accessory = 0;
        row->OnAccessoryClicked = [&](int id) {
            accessory = id;
        };
        QTest::mouseClick(row->Accessory(), Qt::LeftButton);
        QCOMPARE(accessory, 9);
    }

    void pieChartGivesOnePiePerSeries()
    {
        QChart chart;
        const auto data = Chart(true, {QStringLiteral("Waschmaschinen"), QStringLiteral("TV")},
                                {{10, 20}, {5, 7}});
        THelperChart::DataBind_Bar(&chart, data.get());
        QCOMPARE(SeriesOf<QPieSeries>(chart).size(), 2);
        QCOMPARE(SeriesOf<QBarSeries>(chart).size(), 0);
        QCOMPARE(chart.title(), QStringLiteral("Umsatz je Warengruppe"));
        const QPieSeries *first = SeriesOf<QPieSeries>(chart)[0];
        // Labels are cut to ten characters and then get three dots: "Waschmaschinen" becomes
        // "Waschmasch...". The dots are added to short labels too, as "TV..." shows.
        QCOMPARE(first->slices()[0]->label(), QStringLiteral("Waschmasch..."));
        QCOMPARE(first->slices()[1]->label(), QStringLiteral("TV..."));
        QChartView view(&chart);
        view.resize(640, 360);
        GrabIfAsked(&view, QStringLiteral("chart-pie"));
        view.setChart(new QChart); // the view must not free the test's chart
    }

    void barChartTakesOnlyTheValuesASeriesHas()
    {
        auto *chart = new QChart; // owned by the view
        // There are three labels, but one series has two values and the other four. Each bar set
        // must keep its own count, neither filled up nor cut to the number of labels.
        const auto data = Chart(
                false, {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mär")},
                {{3, 4}, {1, 2, 3, 4}});
        THelperChart::DataBind_Bar(chart, data.get());
        const auto bars = SeriesOf<QBarSeries>(*chart);
        QCOMPARE(bars.size(), 1);
        // All data series share one QBarSeries and become a bar set each. The sets are checked
        // before the next binding, which replaces the series they belong to.
        const QList<QBarSet *> sets = bars[0]->barSets();
        QCOMPARE(sets.size(), 2);
        QCOMPARE(sets[0]->count(), 2);
        QCOMPARE(sets[0]->color(), QColor(0xC0, 0, 0)); // the server's colour is BGR
        QCOMPARE(sets[1]->count(), 4);
        // Binding again replaces what was there.
        THelperChart::DataBind_Bar(chart, data.get());
        QCOMPARE(chart->series().size(), 1);
        // A null pointer is accepted and leaves the chart as it is, with the bars of the last
        // binding still in place.
        THelperChart::DataBind_Bar(chart, nullptr);
        QCOMPARE(chart->series().size(), 1);
        QChartView view(chart);
        view.resize(640, 360);
        GrabIfAsked(&view, QStringLiteral("chart-bar"));
    }

    // Codes run one at a time in their order; a typed code starts only after its key event; a
    // finish ends its own code once, never a later one, and does nothing once the queue is gone.
    void scanQueueRunsCodesInOrderAndFinishesOnlyItsOwn()
    {
        QWidget screen;
        auto *edit = new QLineEdit(&screen);
        QStringList started;
        // The pointer is declared before the queue is built because the callback reads it. That
        // works only because no code starts during construction; the callback first runs after the
        // assignment.
        TScanCodeQueue *queue = nullptr;
        TScanCodeQueue::TFinish current;
        queue = new TScanCodeQueue(&screen, [&](const QString &code) {
            started << code;
            current = queue->CurrentFinish();
        });
        queue->Attach(edit);
        // Acts like a scanner that types a code and ends it with Return. The queue listens to
        // returnPressed and clears the field at once, ready for the next code.
        auto type = [edit](const QString &code) {
            edit->setText(code);
            Q_EMIT edit->returnPressed();
        };

        type(QStringLiteral("A"));
        QVERIFY(edit->text().isEmpty());
        QVERIFY2(started.isEmpty(), "a typed code must not start inside its key event");
        type(QStringLiteral("B"));
        // QTRY_COMPARE lets the event loop run, and only then does A start. B stays waiting
        // because A has not been finished.
        QTRY_COMPARE(started, QStringList{QStringLiteral("A")});
        QCOMPARE(queue->Waiting(), 1);

        // The copy is needed because the callback overwrites "current" as soon as B starts.
        const TScanCodeQueue::TFinish finishA = current;
        finishA();
        QTRY_COMPARE(started, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        finishA(); // a second finish of A must not end B
        // Gives a wrongly accepted second finish the chance to take effect before Busy() is asked.
        // C then has to wait behind B, so the number of started codes stays at 2.
        QCoreApplication::processEvents();
        QVERIFY(queue->Busy());
        queue->Add(QStringLiteral("C"));
        QCOMPARE(started.size(), 2);
        current();
        QTRY_COMPARE(started.last(), QStringLiteral("C"));

        const TScanCodeQueue::TFinish finishC = current;
        // The finish of C is copied first and called after the queue has been deleted, as can
        // happen when a screen closes while a code is still being worked on.
        delete queue;
        finishC(); // the queue is gone: nothing happens
    }

    void articleRowsKeepNameAndPriceApartInANarrowPanel()
    {
        // The selection panel beside the search is 200 pixels wide: the price shares no pixel
        // with the name above it or the detail beside it.
        const auto appearance = ArticleRows::Appearance();
        const QRectF item(0, 0, 200, ArticleRows::kItemHeight);
        // Works out where a named part of the row lies within the given item, by the same placing
        // code that the list appearance provides, so nothing has to be painted.
        const auto rect = [&](const char *name) {
            return TListItemAppearance::Place(appearance->Object(QString::fromLatin1(name)), item);
        };
        const QRectF price = rect("TextRight");
        QVERIFY(item.contains(price));
        for (const char *other : {"Text", "Detail"}) {
            // Rectangles that only touch at an edge do not count as intersecting. The minimum
            // width of 50 in the next check keeps the parts from avoiding each other by shrinking
            // to almost nothing.
            QVERIFY2(!rect(other).intersects(price), other);
            QVERIFY2(rect(other).width() > 50, other);
        }
    }
};

VELKORA_TEST_MAIN(tst_Blocks)
#include "tst_Blocks.moc"
