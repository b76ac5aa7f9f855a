// The galleries, the image list, the rich gallery and the branch picker on the logged-in shell
// against the reference server, which stores pictures 1-5 (640 x 480, 300 x 600, 1024 x 256,
// 64 x 64, 1200 x 900), customer picture categories (kind 2: leaves 2, 3, 5, 7) and branches
// with one to three stores (branch 3 has three).

#include "ShellWorld.h"

#include "api/ClientModule2.h"
#include "gui/blocks/article/ImageGalleryArtikelFr.h"
#include "gui/blocks/lists/ImageGalleryFr.h"
#include "gui/blocks/lists/ImageListFr.h"
#include "gui/blocks/lists/PhotoActions.h"
#include "gui/blocks/lists/RichGalleryFr.h"
#include "gui/blocks/pickers/FilialePickerFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/DialogF.h"
#include "shared/BaseDSShared.h"

#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "support/TestMain.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace {

// A table of picture rows as a record's gallery gets it.
std::unique_ptr<MemTable> PictureRows(const QStringList &ids, const QString &field)
{
    auto t = std::make_unique<MemTable>(QStringLiteral("vtBilder"));
    // The id field comes first and its name is up to the caller: the plain gallery tests use
    // "imageid", the rich gallery tests "bildnr". AppendRecord fills the fields in this order.
    t->AddField(field, FieldType::String, 20);
    t->AddField(QStringLiteral("kategnr"), FieldType::Integer);
    t->Open();
    // The category stays null, so the rows count as pictures that are filed under no category.
    for (const QString &id : ids)
        t->AppendRecord({id, QVariant()});
    return t;
}

// Runs through the five stored pictures again and again: Ids(7) gives 1, 2, 3, 4, 5, 1, 2. Long
// galleries can thus be filled without more pictures on the server.
QStringList Ids(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(QString::number(i % 5 + 1));
    return ids;
}

// Counts the items whose load flag is set. galleryAsksOncePerDrawnCell holds this number against
// the picture requests in the server's log.
int LoadedItems(const TImageGalleryFr &g)
{
    int n = 0;
    for (int i = 0; i < g.ItemCount(); ++i)
        n += g.Item(i)->IsImageLoaded ? 1 : 0;
    return n;
}

} // namespace

// One reference server serves all tests, while each test gets a new shell. Whatever a test changes
// on the server's side or in the photo actions has to be undone in cleanup.
class tst_Galleries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        RegisterShellScreens();
    }
    void init() { fworld = std::make_unique<ShellWorld>(*fserver); }
    void cleanup()
    {
        // The server outlives the test, so faults that were not used up would hit the next one.
        fserver->ClearFaults();
        // The provider is shared by the whole program, and the one set in a test captures that
        // test's local variables by reference. It must not stay behind.
        PhotoActions::SetProviderForTesting({});
        fworld.reset();
    }

    void galleryCellsFollowTheDevice()
    {
        fworld->form->resize(400, 700); // a phone
        auto *gallery = new TImageGalleryFr;
        fworld->form->ShowFrame(gallery);
        gallery->SetPictureSource(nullptr);
        // Seven pictures in the two columns of a phone make four rows, and the last row has one
        // cell without a picture.
        auto rows = PictureRows(Ids(7), QStringLiteral("imageid"));
        gallery->InitImages(*rows);
        QCOMPARE(gallery->ColumnCount(), 2);
        QCOMPARE(gallery->RowCount(), 4);
        QList<QPair<int, QString>> clicks;
        gallery->OnSelectCell = [&](int index, const QString &id) {
            clicks.append({index, id});
        };
        // Row 3, column 1 is index 3 * 2 + 1 = 7, one past the last picture. The click is still
        // reported, with an empty id.
        gallery->CellClicked(3, 1); // the empty cell of the last row
        // Index 3 * 2 + 0 = 6, the seventh picture, whose id is "2" because Ids starts again after
        // 5.
        gallery->CellClicked(3, 0);
        QCOMPARE(clicks, (QList<QPair<int, QString>>{{7, QString()}, {6, QStringLiteral("2")}}));
        QCOMPARE(gallery->SelectedIndex(), 7);

        fworld->form->resize(1024, 700); // a tablet
        // Five pictures on a wide form go into a single strip of five columns, whereas the sixty
        // of the next test get three columns.
        gallery->InitImages(QStringList{"1", "2", "3", "4", "5"});
        QCOMPARE(gallery->ColumnCount(), 5);
        QCOMPARE(gallery->RowCount(), 1);
        QVERIFY(gallery->IsStrip());
    }

    void galleryAsksOncePerDrawnCell()
    {
        fworld->form->resize(1024, 700);
        auto *gallery = new TImageGalleryFr;
        fworld->form->ShowFrame(gallery);
        // Cells ask for their picture when they are drawn, so the window has to be on the screen
        // before anything is counted.
        QVERIFY(QTest::qWaitForWindowExposed(fworld->form));
        // Sixty pictures in three columns are twenty rows, far more than fit into the form. That
        // leaves most cells undrawn, which is the point of the test.
        auto rows = PictureRows(Ids(60), QStringLiteral("imageid"));
        // Emptied before the gallery is filled, so that the log holds this gallery's requests
        // alone.
        fserver->ClearLog();
        gallery->InitImages(*rows);
        QCOMPARE(gallery->ColumnCount(), 3);
        QCOMPARE(gallery->RowCount(), 20);
        // repaint() paints at once, so the visible cells have asked for their pictures when it
        // returns.
        gallery->GridImage()->viewport()->repaint();
        QVERIFY(fworld->Idle());
        const int drawn = LoadedItems(*gallery);
        // At least one cell must have been drawn, and fewer than half of the sixty. A gallery that
        // loads everything up front fails here.
        QVERIFY2(drawn > 0 && drawn < 30, qPrintable(QString::number(drawn)));
        // The columns share the width the vertical scroll bar leaves: nothing scrolls sideways.
        QApplication::processEvents();
        QTableView *grid = gallery->GridImage();
        QVERIFY(grid->verticalScrollBar()->isVisible());
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        // A third of what the viewport has left beside the scroll bar, as a whole number, so three
        // columns never exceed the width.
        QCOMPARE(grid->columnWidth(0), grid->viewport()->width() / 3);
        // One request for each drawn cell. Equal ids count separately, since the ids repeat after
        // five.
        QVERIFY(QTest::qWaitFor(
                [&] { return fserver->LogOf(QStringLiteral("GetImageStream")).size() == drawn; },
                10000));
        // A request in the log doesn't mean that the picture has arrived, so the first one is
        // awaited separately.
        QVERIFY(QTest::qWaitFor([&] { return !gallery->Item(0)->Image.isNull(); }, 10000));
        // Painted again, nothing more is asked for; pictures are kept at the cell's size.
        gallery->GridImage()->viewport()->repaint();
        QVERIFY(fworld->Idle());
        QCOMPARE(fserver->LogOf(QStringLiteral("GetImageStream")).size(), drawn);
        // At a width of 150 the height is 150 * 480 / 640 = 112.5, kept as 112.
        QCOMPARE(gallery->Item(0)->Image.size(), QSize(150, 112)); // 640 x 480 fitted
        fworld->Grab(QStringLiteral("gallery-tablet"));
    }

    void articleGalleryShowsOnePageAtATime()
    {
        // Goods group 1 in pages of 15 on a tablet: 3 columns, rows of picture and two lines.
        fworld->form->resize(1024, 700);
        auto *gallery = new TImageGalleryArtikelFr;
        fworld->form->ShowFrame(gallery);
        QVERIFY(QTest::qWaitForWindowExposed(fworld->form));
        gallery->SetImageSize(160);
        // Fifteen articles in three columns fill five rows, which the checks below rely on.
        gallery->PageLength = 15;
        TSearchArtikelSpecialFields pars;
        pars.Add(TSearchArtikelFloatField::saifGruppe, TCompareType::ctEqual, 1);
        gallery->SetPars(pars);
        QList<int> pages;
        gallery->OnNewPageLoaded = [&](int page, MemTable &) {
            pages << page;
        };
        // Cleared right before the first search, so the single SearchArtikel2 entry expected below
        // can only come from this gallery.
        fserver->ClearLog();
        gallery->InitImages();
        QVERIFY(fworld->Idle());
        // Only page 1 is fetched on its own; the next page must wait until the end of the grid is
        // drawn.
        QCOMPARE(pages, QList<int>{1});
        QCOMPARE(gallery->ItemCount(), 15);
        QCOMPARE(gallery->ColumnCount(), 3);
        QCOMPARE(gallery->RowCount(), 5);
        // The picture size set above plus 50 pixels for the two lines of text below it.
        QCOMPARE(gallery->GridImage()->rowHeight(0), 160 + 50);
        MemTable &rows = gallery->Rows();
        // Puts the table on its first record, which belongs to item 0, so both sides of the next
        // comparisons describe the same article.
        rows.First();
        QCOMPARE(gallery->Item(0)->ImageName,
                 rows.FieldByName(QStringLiteral("fabrikat")).AsString() + QLatin1Char(' ')
                         + rows.FieldByName(QStringLiteral("artbez")).AsString());
        // Available stock on the left and gross price on the right, kept apart by two tabs. The
        // price uses its display text, which brings the currency sign.
        QCOMPARE(gallery->Item(0)->ImageInfo,
                 QStringLiteral("Verf.")
                         + rows.FieldByName(QStringLiteral("verfbestand")).AsString()
                         + QStringLiteral("\t\t")
                         + rows.FieldByName(QStringLiteral("brutto")).DisplayText());
        QVERIFY(gallery->Item(0)->ImageInfo.endsWith(QStringLiteral(" €")));

        // Without a search text: the group search, with the colour and the 90-day group rank.
        const QJsonArray searches = fserver->LogOf(QStringLiteral("SearchArtikel2"));
        QCOMPARE(searches.size(), 1);
        // The search conditions travel as JSON text in the second parameter, so the checks look
        // for pieces of that text instead of parsed values.
        const QByteArray asked = searches.first()
                                         .toObject()[QStringLiteral("params")]
                                         .toArray()
                                         .at(1)
                                         .toString()
                                         .toUtf8();
        // sasffRangUmsatzGruppe (0) on the 90-day instance (5) as "rang"; saafFarbe is 2.
        QVERIFY2(asked.contains("\"statisticsfilialeadditems\":[[0,5,\"rang\"]]")
                         && asked.contains("\"additfields\":[2]"),
                 asked.constData());
        fworld->Grab(QStringLiteral("article-gallery-tablet"));

        // The end of the grid fetches page 2, which replaces page 1; the defaults stay single.
        const QString first = gallery->Item(0)->ImageName;
        gallery->GridImage()->scrollToBottom();
        // Scrolling alone is not relied on: the repaint draws the last cells, and drawing the end
        // is what asks for the next page.
        gallery->GridImage()->viewport()->repaint();
        QVERIFY(QTest::qWaitFor([&] { return pages.size() >= 2; }, 10000));
        QVERIFY(fworld->Idle());
        QCOMPARE(pages.at(1), 2);
        // Still fifteen and not thirty: the pages replace each other and do not pile up.
        QCOMPARE(gallery->ItemCount(), 15);
        QVERIFY(gallery->Item(0)->ImageName != first);
        // The second search must not add the rank again. If the defaults were appended for each
        // page, two entries would stand here.
        QCOMPARE(gallery->AddFields().statisticsfilialeadditems.size(), size_t(1));

        // Five articles make two rows on a tablet.
        MemTable five(QStringLiteral("five"));
        // Works on a copy, so the gallery's own page stays as it was while rows are deleted.
        five.CopyFrom(gallery->Rows());
        five.Last();
        while (five.RecordCount() > 5)
            five.Delete();
        gallery->InitImages(five);
        QCOMPARE(gallery->ItemCount(), 5);
        // Five articles in three columns need two rows. Unlike the plain gallery above, this one
        // doesn't turn five entries into a strip.
        QCOMPARE(gallery->RowCount(), 2);
    }

    void imageListReportsTheChosenPicture()
    {
        auto *list = new TImageListFr;
        fworld->form->ShowFrame(list);
        QList<QPair<int, QString>> chosen;
        list->OnSelectItem = [&](int index, const QString &id) {
            chosen.append({index, id});
        };
        // The start index 2 counts from zero and picks "5". The choice is reported during
        // InitImages, just as a click would be.
        list->InitImages(QStringList{"1", "4", "5"}, 2);
        QCOMPARE(chosen, (QList<QPair<int, QString>>{{2, QStringLiteral("5")}}));
        // This index counts from one, so position 2 is returned as 3.
        QCOMPARE(list->GetActuallSelectedIndex(), 3);

        QVERIFY(QTest::qWaitForWindowExposed(fworld->form));
        list->ListView()->viewport()->repaint();
        // The item is checked for null before its bitmap, since the condition is polled while the
        // list is still filling.
        QVERIFY(QTest::qWaitFor(
                [&] { return list->ImageItem(2) && !list->ImageItem(2)->Bitmap.isNull(); }, 10000));
        // Lets the first list's requests finish, so that none of them lands in the log after it
        // has been cleared.
        QVERIFY(fworld->Idle());

        // A row without an id shows no picture and reports no click.
        fserver->ClearLog();
        list->InitImages(QStringList{QString(), "4"}, 0);
        // Still the one report from the first list: row 0 is selected but has no id.
        QCOMPARE(chosen.size(), 1);
        list->ListView()->viewport()->repaint();
        QVERIFY(QTest::qWaitFor(
                [&] { return list->ImageItem(1) && !list->ImageItem(1)->Bitmap.isNull(); }, 10000));
        QVERIFY(list->ImageItem(0)->Bitmap.isNull());
        QVERIFY(fworld->Idle());
        // Only picture "4" was requested; the empty id never reached the server.
        QCOMPARE(fserver->LogOf(QStringLiteral("GetImageStream")).size(), 1);
    }

    void richGalleryFilesAPhotoUnderTickedCategories()
    {
        auto *rich = new TRichGalleryFr;
        fworld->form->ShowFrame(rich);
        // The test keeps the table and the gallery adds its new rows to it, so the result can be
        // read here directly. It starts with one picture.
        auto table = PictureRows({QStringLiteral("1")}, QStringLiteral("bildnr"));
        // The gallery knows nothing about the record it belongs to. The upload is handed in from
        // outside, here for customer 20001, and returns what the server answers.
        rich->UploadFunction = [](const TStreamWrap &image, const TIntegerArray &cats) {
            return CurrentClientModule2().GetFileMethodsDMClient()->UploadKundeImage(20001, &image,
                                                                                     &cats);
        };
        rich->Init(table.get(), THierarchieTyp::htKunden, QStringLiteral("bildnr"));
        QVERIFY(fworld->Idle());
        QVERIFY(!rich->Categories()->isHidden());
        rich->PlusClicked();
        QVERIFY(rich->AddPageShown());
        // Three ticks for one photo: the gallery must upload once and add a row for each category.
        for (int k : {2, 3, 5})
            rich->SetCategoryChecked(k, true);

        // The photo comes through the shared photo actions, fitted into their largest size.
        QImage photo(12000, 300, QImage::Format_RGB32);
        photo.fill(QColor(200, 120, 40));
        QList<int> asked;
        // Hands out the photo at full size and ignores maxSide, so the reduced size in the store
        // shows that the fitting happens after the provider.
        PhotoActions::SetProviderForTesting(
                [&photo, &asked](PhotoActions::TSource source, int maxSide) {
                    asked << int(source) << maxSide;
                    return photo;
                });
        rich->findChild<QPushButton *>(QStringLiteral("RTakeLib"))->click();
        QCOMPARE(asked, (QList<int>{int(PhotoActions::TSource::Library), 10240}));
        QVERIFY(fworld->Idle());
        QVERIFY(!rich->AddPageShown());
        // The one row from the start plus three new ones.
        QCOMPARE(table->RecordCount(), 4);
        QCOMPARE(rich->Gallery()->ItemCount(), 4);
        table->Last();
        const QString id = table->FieldByName(QStringLiteral("bildnr")).AsString();
        QList<int> cats;
        // Record numbers count from one. Row 1 is the old picture; rows 2 to 4 must share the new
        // id and differ only in their category.
        for (int r = 2; r <= 4; ++r) {
            table->SetRecNo(r);
            QCOMPARE(table->FieldByName(QStringLiteral("bildnr")).AsString(), id);
            cats.append(table->FieldByName(QStringLiteral("kategnr")).AsInteger());
        }
        QCOMPARE(cats, (QList<int>{2, 3, 5}));
        QImage stored;
        QVERIFY(stored.loadFromData(QByteArray::fromBase64(
                CurrentClientModule2().GetFileMethodsDMClient()->GetImageStream(id).toLatin1())));
        QCOMPARE(stored.size(), QSize(10240, 256));
        QCOMPARE(stored.pixelColor(10, 10), QColor(200, 120, 40));

        // The back step on the add page only returns to the gallery.
        rich->PlusClicked();
        // Both flags start with the opposite of what is expected, so the checks prove that the
        // call really set them.
        bool handled = false;
        bool closeMe = true;
        rich->BackButtonClicked(handled, closeMe);
        QVERIFY(handled);
        QVERIFY(!closeMe);
        QVERIFY(!rich->AddPageShown());
        QVERIFY(fworld->Idle());
        fworld->Grab(QStringLiteral("rich-gallery"));
    }

    void richGalleryWithoutCategoriesAndFailures()
    {
        auto *rich = new TRichGalleryFr;
        fworld->form->ShowFrame(rich);
        auto table = PictureRows({}, QStringLiteral("bildnr"));
        int uploads = 0;
        rich->UploadFunction = [&uploads](const TStreamWrap &image, const TIntegerArray &cats) {
            ++uploads;
            return CurrentClientModule2().GetFileMethodsDMClient()->UploadKundeImage(20002, &image,
                                                                                     &cats);
        };
        // There are no categories to offer for this kind, so the tree stays hidden and a photo is
        // filed without one.
        rich->Init(table.get(), THierarchieTyp::htGruppen, QStringLiteral("bildnr"));
        QVERIFY(fworld->Idle());
        QVERIFY(rich->Categories()->isHidden());
        QImage photo(64, 64, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        rich->PhotoTaken(photo);
        QVERIFY(fworld->Idle());
        QCOMPARE(table->RecordCount(), 1);
        table->First();
        // With nothing ticked the photo still gets a row, just one, and its category is null
        // instead of some default number.
        QVERIFY(table->FieldByName(QStringLiteral("kategnr")).IsNull());

        // A failed upload changes nothing.
        fserver->AddFault(QJsonObject{{"class", "TFileMethodsDM"},
                                      {"method", "UploadKundeImage"},
                                      {"status", 500},
                                      {"body", "{\"error\":\"Speicher voll\"}"},
                                      {"times", 1}});
        rich->PhotoTaken(photo);
        QVERIFY(fworld->Idle());
        // The second call proves that the upload was really tried; the table and the gallery
        // nevertheless keep their single picture.
        QCOMPARE(uploads, 2);
        QCOMPARE(table->RecordCount(), 1);
        QCOMPARE(rich->Gallery()->ItemCount(), 1);

        rich->SetIsReadOnly(true);
        rich->PlusClicked();
        QVERIFY(!rich->AddPageShown());
        TDialogF *dialog = fworld->form->GetDialog();
        // Waits for this very text, so that a message still showing from the failed upload can't
        // be mistaken for it.
        QVERIFY(QTest::qWaitFor(
                [&] { return dialog->Text() == QStringLiteral("Nicht im editmode."); }, 5000));
        QCOMPARE(dialog->Caption(), QStringLiteral("Info"));
    }

    void branchPickerListsEachBranchOnce()
    {
        auto *picker = new TFilialePickerFr;
        fworld->form->ShowFrame(picker);
        QList<QPair<int, int>> chosen;
        QString name;
        picker->OnSelectedItem = [&](int nr, int lager, const QString &bez) {
            chosen.append({nr, lager});
            name = bez;
        };
        picker->Init();
        QVERIFY(fworld->Idle());
        TMListView *list = picker->List();
        QList<int> branches;
        int kiel = -1;
        // Collects the branch numbers in list order and remembers the row of branch 3, the one
        // with several stores.
        for (int i = 0; i < list->ItemCount(); ++i) {
            branches.append(list->ItemData(i, QStringLiteral("nr")).toInt());
            if (branches.last() == 3)
                kiel = i;
        }
        // A set drops duplicates, so equal sizes mean that no branch appears twice. Listing one
        // row per store would show branch 3 three times.
        QCOMPARE(branches.size(), QSet<int>(branches.begin(), branches.end()).size());
        QVERIFY(kiel >= 0);
        QCOMPARE(list->ItemData(kiel, QStringLiteral("lager")).toInt(), 1);
        // Without a selection the left side is -1, which makes the comparison fail cleanly instead
        // of reading row -1.
        QCOMPARE(list->SelectedIndex() >= 0
                         ? list->ItemData(list->SelectedIndex(), QStringLiteral("nr")).toInt()
                         : -1,
                 DAAL->GetCurrentFiliale());
        picker->ItemClicked(kiel);
        // Just one entry: the selection made on Init is not reported, only the click is. The store
        // comes along as 1.
        QCOMPARE(chosen, (QList<QPair<int, int>>{{3, 1}}));
        QCOMPARE(name, list->Item(kiel).text);
        fworld->Grab(QStringLiteral("branch-picker"));

        auto *failing = new TFilialePickerFr;
        fworld->form->ShowFrame(failing);
        // The fault lasts for twenty calls, so a repeated request would fail as well and the list
        // must stay empty.
        fserver->AddFault(QJsonObject{{"class", "TCommonMethodsDM"},
                                      {"method", "GetFilialenLager"},
                                      {"status", 500},
                                      {"times", 20}});
        failing->Init();
        QVERIFY(fworld->Idle());
        QCOMPARE(failing->List()->ItemCount(), 0);
    }

private:
    // Declared before the world, which is built on it, and so destroyed after it.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ShellWorld> fworld;
};

VELKORA_TEST_MAIN(tst_Galleries)
#include "tst_Galleries.moc"
