// The purchase advisor offscreen against the reference server, logged in as anna: the route of
// answers grows with "Weiter", is one shorter after the advice finished and shrinks with back;
// single-choice steps, the message without an answer, the article peek at the right edge, and
// the television advisor that finishes with the result 256.
#include "gui/blocks/BlocksWorld.h"
#include "gui/framework/StaffCaller.h"

#include "ArticleSearchStandIn.h"
#include "app/articles/KaufberaterFr.h"
#include "gui/components/ListView.h"
#include "services/DeviceIdentity.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QtTest>

class tst_Kaufberater : public QObject, private StaffCaller
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        SetDebugComputerName(QStringLiteral("KASSE-01"));
    }
    void init();
    void cleanup();

    void routeGrowsFinishesAndShrinks();
    void noAnswerShowsMessageAndSendsNothing();
    void singleChoiceKeepsOneAnswer();
    void ratingAdvisorFinishesWithResult256();
    void backOnListClosesTheScreen();

private:
    TKaufberaterFr *NewAdvisor(int width, int height);
    bool Ended()
    {
        return QTest::qWaitFor([this] { return fstarted == fended; }, 10000);
    }
    // Chooses the advisor of that row and waits for its first question.
    void Choose(TKaufberaterFr *kb, int row);
    // Taps an answer as a finger does (x from the list's left edge; -1: in the middle), then
    // lets the deferred tap run.
    void Tap(TKaufberaterFr *kb, int row, int x = -1);
    int RowOfAnswer(TKaufberaterFr *kb, const QString &startsWith);
    int Steps() const { return int(fserver->LogOf(QStringLiteral("Kaufberater")).size()); }
    QJsonValue LastRoute() const
    {
        const QJsonArray log = fserver->LogOf(QStringLiteral("Kaufberater"));
        return TRefServer::Params(log.last()).at(1);
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<BlocksWorld> fworld;
    std::unique_ptr<ArticleSearchStandIn> fsearch;
};

void tst_Kaufberater::init()
{
    fworld = std::make_unique<BlocksWorld>(1024, 768);
    StartCaller(*fserver);
    fsearch = std::make_unique<ArticleSearchStandIn>();
    fserver->ClearLog();
}

void tst_Kaufberater::cleanup()
{
    QVERIFY(Ended());
    fsearch.reset();
    StopCaller();
    fworld.reset();
}

TKaufberaterFr *tst_Kaufberater::NewAdvisor(int width, int height)
{
    fworld->mainForm.resize(width, height);
    auto *kb = new TKaufberaterFr;
    fworld->Place(kb);
    kb->Init();
    if (!Ended())
        return nullptr;
    return kb;
}

void tst_Kaufberater::Choose(TKaufberaterFr *kb, int row)
{
    const QRect rect = kb->lvkblist->visualRect(kb->lvkblist->model()->index(row, 0));
    QTest::mouseClick(kb->lvkblist->viewport(), Qt::LeftButton, {}, rect.center());
    QVERIFY(Ended());
    QVERIFY(kb->QuestionPageShown());
}

void tst_Kaufberater::Tap(TKaufberaterFr *kb, int row, int x)
{
    QRect rect = kb->lvKaufBer->visualRect(kb->lvKaufBer->model()->index(row, 0));
    const QPoint at(x < 0 ? rect.left() + 20 : x, rect.center().y());
    QTest::mouseClick(kb->lvKaufBer->viewport(), Qt::LeftButton, {}, at);
    fworld->threadDM.timerXCallTimer();
}

int tst_Kaufberater::RowOfAnswer(TKaufberaterFr *kb, const QString &startsWith)
{
    for (int row = 0; row < kb->lvKaufBer->ItemCount(); ++row)
        if (kb->lvKaufBer->ItemData(row, QStringLiteral("bez")).toString().startsWith(startsWith))
            return row;
    return -1;
}

void tst_Kaufberater::routeGrowsFinishesAndShrinks()
{
    TKaufberaterFr *kb = NewAdvisor(1024, 768);
    QVERIFY(kb);
    QCOMPARE(kb->lvkblist->ItemCount(), 2);
    QCOMPARE(kb->lvkblist->Item(0).text, QStringLiteral("Waschmaschinen"));
    // The info's line break becomes a blank.
    QCOMPARE(kb->lvkblist->ItemData(0, QStringLiteral("Detail")).toString(),
             QStringLiteral("Die passende Waschmaschine in drei Schritten"));

    Choose(kb, 0);
    QCOMPARE(kb->txtCaption->text(), QStringLiteral("Waschmaschinen"));
    QCOMPARE(kb->SchrittNr(), 1);
    QVERIFY(kb->txtQuestion->text().startsWith(QStringLiteral("Wie viel möchten Sie ausgeben? (")));
    QVERIFY(kb->Route().empty());
    GrabIfAsked(&fworld->mainForm, QStringLiteral("advisor-question-tablet"));

    // Each "Weiter" adds the step's answers to the route and asks for the next step.
    Tap(kb, 0);
    const qint32 budget = kb->CheckedAnswers().at(0);
    kb->RNext->click();
    QVERIFY(Ended());
    QCOMPARE(kb->Route().size(), size_t(1));
    QCOMPARE(kb->SchrittNr(), 2);
    QVERIFY(kb->IsMultiSelect());
    Tap(kb, 0);
    Tap(kb, 1);
    const std::vector<qint32> makes = kb->CheckedAnswers();
    QCOMPARE(makes.size(), size_t(2));
    kb->RNext->click();
    QVERIFY(Ended());
    QCOMPARE(kb->Route().size(), size_t(2));
    QCOMPARE(kb->SchrittNr(), 3);

    // The last step finishes the advice: the search opens on the rated articles, and the route
    // is one answer shorter than what was sent.
    Tap(kb, 0);
    const int before = Steps();
    kb->RNext->click();
    QVERIFY(Ended());
    QCOMPARE(Steps(), before + 1);
    const QJsonValue finishing = LastRoute();
    QCOMPARE(kb->Route().size(), size_t(2));
    QCOMPARE(fsearch->openings.size(), 1);
    QVERIFY(fsearch->openings[0].withArticles);
    QVERIFY(!fsearch->openings[0].showRatings); // an absolute advisor
    QCOMPARE(fsearch->openings[0].place, ArtikelSucheEntry::TPlace::OnStack);

    // Back on this screen, "Weiter" sends the same route again and opens the result again.
    kb->RNext->click();
    QVERIFY(Ended());
    QCOMPARE(LastRoute(), finishing);
    QCOMPARE(fsearch->openings.size(), 2);
    QCOMPARE(fsearch->openings[1].artnrs, fsearch->openings[0].artnrs);

    // Back: one answer off the route, the step again with the answers that were chosen.
    kb->RBack->click();
    QVERIFY(Ended());
    QCOMPARE(kb->Route().size(), size_t(1));
    QCOMPARE(kb->SchrittNr(), 2);
    QCOMPARE(kb->CheckedAnswers(), makes);
    kb->RBack->click();
    QVERIFY(Ended());
    QVERIFY(kb->Route().empty());
    QCOMPARE(kb->SchrittNr(), 1);
    QCOMPARE(kb->CheckedAnswers(), std::vector<qint32>{budget});
    // Back on the first question: the advisor list.
    kb->RBack->click();
    QVERIFY(Ended());
    QVERIFY(!kb->QuestionPageShown());
}

void tst_Kaufberater::noAnswerShowsMessageAndSendsNothing()
{
    TKaufberaterFr *kb = NewAdvisor(400, 720);
    QVERIFY(kb);
    Choose(kb, 0);
    GrabIfAsked(&fworld->mainForm, QStringLiteral("advisor-question-phone"));
    const int before = Steps();
    kb->RNext->click();
    QVERIFY(Ended());
    QCOMPARE(fworld->Shown(), QStringLiteral("Keine Antworte auswählen."));
    QCOMPARE(Steps(), before);
    QVERIFY(kb->Route().empty());
}

void tst_Kaufberater::singleChoiceKeepsOneAnswer()
{
    TKaufberaterFr *kb = NewAdvisor(1024, 768);
    QVERIFY(kb);
    Choose(kb, 0);
    QVERIFY(!kb->IsMultiSelect());
    QVERIFY(kb->lvKaufBer->ItemCount() >= 2);
    Tap(kb, 0);
    Tap(kb, 1);
    QVERIFY(!kb->IsChecked(0));
    QVERIFY(kb->IsChecked(1));
    Tap(kb, 1);
    QVERIFY(kb->CheckedAnswers().empty());

    // The strip at the right edge shows the answer's articles and checks nothing.
    const int width = kb->lvKaufBer->viewport()->width();
    Tap(kb, 0, width - 10);
    QVERIFY(!kb->IsChecked(0));
    QCOMPARE(fsearch->openings.size(), 1);
    QVERIFY(fsearch->openings[0].withArticles);
    QVERIFY(!fsearch->openings[0].artnrs.isEmpty());
    // Just left of it, a tap checks.
    Tap(kb, 0, width - TKaufberaterFr::kArtikelPeekWidth - 5);
    QVERIFY(kb->IsChecked(0));
    QCOMPARE(fsearch->openings.size(), 1);
}

void tst_Kaufberater::ratingAdvisorFinishesWithResult256()
{
    TKaufberaterFr *kb = NewAdvisor(1024, 768);
    QVERIFY(kb);
    Choose(kb, 1);
    // "über 5000 €" fits no article and is not offered; the others have pictures.
    QCOMPARE(RowOfAnswer(kb, QStringLiteral("über 5000")), -1);
    QCOMPARE(kb->lvKaufBer->ItemCount(), 2);
    QVERIFY(QTest::qWaitFor(
            [kb] { return kb->lvKaufBer->ItemData(0, QStringLiteral("img")).isValid(); }, 10000));
    Tap(kb, 0);
    kb->RNext->click();
    QVERIFY(Ended());
    QCOMPARE(kb->SchrittNr(), 2);
    Tap(kb, 0);
    kb->RNext->click();
    QVERIFY(Ended());
    // 256 finishes although its lowest byte is 0.
    QCOMPARE(fsearch->openings.size(), 1);
    QVERIFY(fsearch->openings[0].showRatings);
    QCOMPARE(kb->Route().size(), size_t(1));
}

void tst_Kaufberater::backOnListClosesTheScreen()
{
    TKaufberaterFr *kb = NewAdvisor(1024, 768);
    QVERIFY(kb);
    bool handled = false, closeMe = true;
    kb->BackButtonClicked(handled, closeMe);
    QVERIFY(!handled);
    QVERIFY(!closeMe);

    Choose(kb, 0);
    handled = false;
    kb->BackButtonClicked(handled, closeMe);
    QVERIFY(handled);
    QVERIFY(Ended());
    QVERIFY(!kb->QuestionPageShown());
}

VELKORA_TEST_MAIN(tst_Kaufberater)
#include "tst_Kaufberater.moc"
