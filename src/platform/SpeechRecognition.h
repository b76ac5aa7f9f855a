#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

// The speech input every search frame carries. This system has no recogniser behind it: the
// component keeps its settings, the commands to listen for and whether it was told to listen,
// and it never produces a result, so its events never fire. A recogniser added later reports
// through the three events.
class TSpeechRecognition : public QObject
{
    Q_OBJECT

public:
    using TGuesses = QStringList;
    using TRecognitionEvent = std::function<void(QObject *Sender, const QString &Guess)>;
    using TRecognitionEventEx = std::function<void(QObject *Sender, const TGuesses &Guesses)>;

    static constexpr const char *kDefaultPrompt = "Speak now";
    static constexpr const char *kDefaultLanguage = "de-DE";

    explicit TSpeechRecognition(QObject *owner = nullptr);

    const QString &Prompt() const { return FPrompt; }
    void SetPrompt(const QString &value) { FPrompt = value; }
    bool AlwaysGuesses() const { return FAlwaysGuesses; }
    void SetAlwaysGuesses(bool value) { FAlwaysGuesses = value; }
    const QString &Language() const { return FLanguage; }
    void SetLanguage(const QString &value) { FLanguage = value; }

    TRecognitionEvent OnRecognition;
    TRecognitionEventEx OnRecognitionEx;
    TRecognitionEvent OnCommand;

    // Each starts listening unless the component already listens; then nothing changes.
    // Listen listens for anything, ListenFor for the given commands (none for a null list).
    void Listen();
    void ListenFor(const QStringList *ACommands);
    void ListenFor(const QStringList &ACommands);

    bool Listening() const { return FListening; }
    const QStringList &Commands() const { return FTempCommands; }

protected:
    // Starts the recogniser; here it only marks the component as listening.
    virtual void DoListen();

private:
    QString FPrompt = QString::fromLatin1(kDefaultPrompt);
    bool FAlwaysGuesses = true;
    QString FLanguage = QString::fromLatin1(kDefaultLanguage);
    bool FListening = false;
    QStringList FTempCommands;
};
