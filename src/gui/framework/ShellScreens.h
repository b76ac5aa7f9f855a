#pragma once

#include <QString>

// The small shell screens that other screens open by class name through the screen registry,
// and what an opener may tell them. They live in the program's frames area; screens below it
// reach them only through these names and interfaces.
inline constexpr const char *kPDFViewerScreen = "TPDFViewerFr";
inline constexpr const char *kWebpageScreen = "TWebpageFr";
inline constexpr const char *kNotificationsScreen = "TNotificationsFr";

// A screen that shows one document or page given by a local path or a web address.
class IAddressScreen
{
public:
    virtual ~IAddressScreen() = default;
    virtual void Init(const QString &address) = 0;
};

// A screen that shows an HTML text (from the server) without running its scripts.
class IHtmlScreen
{
public:
    virtual ~IHtmlScreen() = default;
    virtual void InitHTML(const QString &html) = 0;
};

// The list of received push messages, filled from the main form's table.
class INotificationsScreen
{
public:
    virtual ~INotificationsScreen() = default;
    virtual void Init() = 0;
};
