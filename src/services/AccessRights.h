#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One entry of the generated access-rights unit: a screen class or a named right and its
// friendly name.
struct TTyp
{
    QString ClazzName;
    QString FriendlyName;
};

// What the access check needs to know of a screen class: its name and whether the class itself
// (not an ancestor) carries the access attribute. The screen registry supplies it.
struct TScreenClass
{
    QString ClassName;
    bool Secured = false;
};

// The secured screen classes, as the screen registry knows them. Not owned by its users.
class ISecuredScreens
{
public:
    virtual ~ISecuredScreens() = default;
    // Every class that carries the access attribute, with its caption, in registration order.
    virtual std::vector<TTyp> GetTypes() const = 0;
};

// The rights of the logged-in user, as the server sent them at login. Names compare exactly.
//
// While a debugger is attached every right is granted, but only in a developer build
// (VELKORA_DEVELOPER_BUILD): a release build checks rights the same way whatever runs it.
class TAccessRights
{
public:
    // `isDebug` tells whether a debugger is attached; by default the process is asked.
    explicit TAccessRights(std::function<bool()> isDebug = {});

    // Replaces the rights by the given names; a name given twice counts once.
    void LoadAccessRights(const QStringList &aAccessedFrames);

    // A screen class without the attribute is open to everyone; a secured one needs its class
    // name among the rights.
    bool HasAccess(const TScreenClass &aTyp) const;
    // A named right: held or not.
    bool HasAccess(const QString &akey) const;

private:
    bool GrantsEverything() const;

    QHash<QString, bool> FAccessRights;
    std::function<bool()> fisDebug;
};

// The named rights that the generator always appends after the screen classes.
std::vector<TTyp> NamedAccessRights();

// Writes the access-rights unit for the server's shared contract folder (CR LF line ends).
// Raises Exception when the file cannot be written.
void SharedUnitGen(const std::vector<TTyp> &aTypes, const QString &aFilePath);
QByteArray SharedUnitText(const std::vector<TTyp> &aTypes);

// The "-rootpath" generator: the secured screens, then the named rights, written to
// <aRootPath>/Velkora/DatasnapShared/AccessDSSharedU.pas. Returns the file's path.
QString GenerateAccessRights(const QString &aRootPath, const ISecuredScreens &screens);
