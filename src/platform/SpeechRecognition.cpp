/*
 * Stores the commands and sets a listening flag; while it is set, further requests change nothing.
 */
#include "platform/SpeechRecognition.h"

TSpeechRecognition::TSpeechRecognition(QObject *owner)
    : QObject(owner)
{}

void TSpeechRecognition::Listen()
{
    if (FListening)
        return;
    FTempCommands.clear();
    DoListen();
}

void TSpeechRecognition::ListenFor(const QStringList *ACommands)
{
    if (FListening)
        return;
    // Stored before DoListen, so an override finds the new list in Commands().
    FTempCommands = ACommands ? *ACommands : QStringList();
    DoListen();
}

void TSpeechRecognition::ListenFor(const QStringList &ACommands)
{
    ListenFor(&ACommands);
}

void TSpeechRecognition::DoListen()
{
    FListening = true;
}
