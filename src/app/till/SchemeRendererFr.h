#pragma once

#include "app/till/SchemeRules.h"
#include "gui/components/VelkoraFr.h"
#include "shared/VelkoraTypen.h"

#include <QPointer>

#include <functional>

class QPushButton;

// Loads a till key scheme from the server and shows the keys of the shown page in a container
// of its user, placed on the scheme's grid. A key press reports the key's text through the event
// of its kind; the user looks the key up in Rules(). Events are set before Init.
class TSchemeRendererFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TKeyEvent = std::function<void(const QString &key)>;
    using TOnInitialized = std::function<void(bool schemeisempty)>;

    explicit TSchemeRendererFr(QWidget *owner = nullptr);

    // Shows page 1 of the scheme in the container (the renderer's own area when none is given).
    void Init(TSuperkasseSchema aSchema, QWidget *aContainer);
    // Re-places the keys of the shown page (after the container changed its size).
    void UpdateSchemeLayout();
    // The cash account of the pressed key (see TSchemeRules::ParseKonto).
    std::optional<QVariant> ParseKonto(const QString &key) const { return frules.ParseKonto(key); }
    // Turns to a page and shows its keys.
    void ShowSeite(int seite);

    const TSchemeRules &Rules() const { return frules; }
    QWidget *Container() const { return fContainer; }
    // The shown key of that text; null when it is not on the shown page.
    QPushButton *Button(const QString &key) const;
    // The caption shown on a key of the shown page; empty when it is not there.
    QString Caption(const QString &key) const;
    // Presses the key as a finger would.
    void Click(const QString &key);

    TKeyEvent OnArtikelEvent;
    TKeyEvent OnBarEvent;
    TKeyEvent OnActionEvent;
    TOnInitialized OnInitialized;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TScheme;
    void RenderSuperkasseScheme();
    void Clicked(const QString &key);

    TSchemeRules frules;
    QPointer<QWidget> fContainer;
    quint64 fgeneration = 0;
};
