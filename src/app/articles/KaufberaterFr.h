#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "shared/ArtikelDSShared.h"

#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class TMListView;

// The purchase advisor: the user picks one of the server's advisors and answers its questions
// step by step; the server decides what follows and which articles remain. The screen keeps the
// route of answers and sends it whole with every step; at the end the rated articles open in the
// article search. Back goes one answer down the route, from the first question to the list.
class TKaufberaterFr : public TVelkoraFr, public IInitScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    // The strip at the list's right edge that shows an answer's articles instead of checking it.
    static constexpr int kArtikelPeekWidth = 50;
    static constexpr int kAdvisorItemHeight = 50;
    static constexpr int kAnswerItemHeight = 50;
    static constexpr int kStepLabelWidth = 100;

    explicit TKaufberaterFr(QWidget *AOwner = nullptr);
    ~TKaufberaterFr() override;

    // Loads the advisor list.
    void Init() override;
    QString FrameCaption() override { return QStringLiteral("Kaufberater"); }
    // IHandleBackButton: on the question page, or with answers on the route, goes back one
    // step and keeps the screen; otherwise the screen stack closes it.
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    // Opens the advisor at this row of the list and loads its first step.
    void ChooseAdvisor(int row);
    // A tap on an answer at x (list coordinates), handled through the deferred GUI queue.
    void AnswerTapped(int row, int x);
    // "Weiter" and "Zurück".
    void NextClicked();
    void BackClicked();

    bool QuestionPageShown() const;
    const std::vector<TAntwort> &Route() const { return antwortes; }
    int SchrittNr() const { return fSchrittNr; }
    bool IsMultiSelect() const { return ismultiselectantwort; }
    bool IsChecked(int row) const;
    // The ids of the checked answers, in list order.
    std::vector<qint32> CheckedAnswers() const;

    QStackedWidget *TabControl;
    QWidget *tcKBList;
    QWidget *tcKB;
    TMListView *lvkblist;
    QLabel *txtCaption;
    QLabel *txtQuestion;
    TMListView *lvKaufBer;
    QScrollArea *hsSteps;
    QPushButton *RBack;
    QPushButton *RNext;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void LoadList();
    // Asks the server for the step that follows the route; afterloaded runs once it is shown.
    // answerAppended: "Weiter" put the last answer on the route for this request.
    void LoadBerater(std::function<void()> afterloaded = {}, bool answerAppended = false);
    void ShowResult(const std::vector<TArtikelRating> &artikel);
    void RefreshSteps(int schrittnr);
    void RenderItems(const TKaufberaterSchritt &schritt);
    void SetChecked(int row, bool checked);
    void RestoreHistory(const TAntwort &kept);
    void ShowList();
    void ShowQuestionPage();
    void OpenSearch(const std::vector<TArtikelRating> &artikel);

    QVariant BeraterNr;
    TKaufberaterTyp FCurrentTyp = TKaufberaterTyp::kbtAbsolute;
    int fSchrittNr = 0;
    bool ismultiselectantwort = false;
    bool clickexclicked = false;
    std::vector<TAntwort> antwortes;
    std::map<int, std::vector<TArtikelRating>> ArtikelLists;
    std::map<int, std::vector<TKaufberaterSchrittPlan>> Steps;
    // Answers of the list on screen come from this request; older answers are dropped.
    int fStepRequest = 0;
};
