#pragma once

#include "shared/AlphaColor.h"
#include "shared/BaseDSShared.h"
#include "shared/VelkoraTypen.h"

// The contracts of the common server service and of the analysis grids: the session's common
// information, the colour rules of grid columns, and the attachments of an e-mail.

// The session's common information, fetched once after log-on and read by screens everywhere.
class TCommonInfo : public TContractObject
{
    VCONTRACT(TCommonInfo)
public:
    QString currency;
    std::unique_ptr<TNullableInteger> personalnr;
    // Null, or the payment terms a new document takes over.
    std::unique_ptr<TNullableInteger> stdzbnrauftrsonst;
    QString personalname;
    // Start and end of the working day in calendars (day numbers; only the hour is read).
    double kalenderarbzeitvon = 0;
    double kalenderarbzeitbis = 0;
    bool nurarbzeitanzeigen = false;
    std::vector<QString> UserAccess;
    // Only ekswSehen lets the user show gross profit figures.
    TEKSehenWunsch EKSehenWunsch = TEKSehenWunsch::ekswNichtSehen;
    // The log-on compares the client's and the server's versions only when this is true.
    bool VersionCheck = false;
    bool BestellVorschlag = false;
    bool show_auslist = false;
    bool show_auslauf = false;
    qint32 defpreisliste = 0;
    bool isvirtualshelf = false;
    bool isKorvanisDB = false;
    bool isVeloConnect = false;
};

// How a scale point's value is found. Ohne (no point) is valid for the middle point only.
VENUM(TFarbScalaTyp, Minimum, Maximum, Ohne, Wert, Prozent, Quantil)
VENUM(TDatenstrichTyp, dsMinimum, dsMaximum, dsWert, dsProzent, dsQuantil)

// The colour rule of a grid column; the two kinds below are the only ones.
class TColumnColorType : public TContractObject
{
    VCONTRACT(TColumnColorType)
public:
    // A new rule of the same class that shares nothing with this one.
    virtual std::unique_ptr<TColumnColorType> Copy() const = 0;
};

class TFarbScala : public TContractObject
{
    VCONTRACT(TFarbScala)
public:
    static std::unique_ptr<TFarbScala> CreateFrom(TFarbScalaTyp aTyp, TAlphaColor aColor,
                                                  double Wert);

    TFarbScalaTyp Typ = TFarbScalaTyp::Minimum;
    TAlphaColor Color = 0;
    double Wert = 0;
};

// A colour scale from Minimum through an optional middle (Typ Ohne: none) to Maximum.
class TColumnColorType_FarbScala : public TColumnColorType
{
    VCONTRACT(TColumnColorType_FarbScala)
public:
    TColumnColorType_FarbScala() = default;
    TColumnColorType_FarbScala(std::unique_ptr<TFarbScala> aMinimum,
                               std::unique_ptr<TFarbScala> aMitte,
                               std::unique_ptr<TFarbScala> aMaximum);
    std::unique_ptr<TColumnColorType> Copy() const override;

    std::unique_ptr<TFarbScala> Minimum;
    std::unique_ptr<TFarbScala> Mitte;
    std::unique_ptr<TFarbScala> Maximum;
    bool HideText = false;
};

class TDatenstrich : public TContractObject
{
    VCONTRACT(TDatenstrich)
public:
    static std::unique_ptr<TDatenstrich> CreateFrom(TDatenstrichTyp aTyp, double aWert);

    TDatenstrichTyp Typ = TDatenstrichTyp::dsMinimum;
    double Wert = 0;
};

// A data bar: empty at Minimum, full at Maximum.
class TColumnColorType_Datenstrich : public TColumnColorType
{
    VCONTRACT(TColumnColorType_Datenstrich)
public:
    TColumnColorType_Datenstrich() = default;
    TColumnColorType_Datenstrich(std::unique_ptr<TDatenstrich> aMinimum,
                                 std::unique_ptr<TDatenstrich> aMaximum, TAlphaColor AFarbe);
    std::unique_ptr<TColumnColorType> Copy() const override;

    std::unique_ptr<TDatenstrich> Minimum;
    std::unique_ptr<TDatenstrich> Maximum;
    TAlphaColor Farbe = 0;
};

// How the cells of one grid column are coloured.
class TColumnColorDef : public TContractObject
{
    VCONTRACT(TColumnColorDef)
public:
    TColumnColorDef() = default;
    explicit TColumnColorDef(std::unique_ptr<TColumnColorType> aInstance)
        : Instance(std::move(aInstance))
    {}

    QString FieldName;
    // Empty, or a Boolean field of the same data set: only records where it is true are coloured.
    QString MasterField;
    std::unique_ptr<TColumnColorType> Instance;
    // A slot for a painter object; the client never sets it.
    std::unique_ptr<TContractObject> Painter;
};

class TColumnColorDefList : public TRObjArray<TColumnColorDef>
{
    VCONTRACT(TColumnColorDefList)
};

// The lines of a text (the body of an e-mail or an internal message). The platform's string
// list has no contract form of its own; it travels as this object, whose one member "Strings"
// holds the lines in order, and the reference server reads exactly that.
class TStringList : public TContractObject
{
    VCONTRACT(TStringList)
public:
    TStringList() = default;
    explicit TStringList(std::vector<QString> lines)
        : Strings(std::move(lines))
    {}
    // The lines of a text split at CR LF, LF or CR.
    static std::unique_ptr<TStringList> FromText(const QString &text);
    // The lines joined with CR LF, as the platform's Text gives them.
    QString Text() const;

    std::vector<QString> Strings;
};

// One attachment of an e-mail the server sends: the file name without folder and the bytes.
class TMailAnlage : public TContractObject
{
    VCONTRACT(TMailAnlage)
public:
    TMailAnlage() = default;
    // Keeps a copy of the bytes; the caller keeps its own array.
    TMailAnlage(QString AName, const TRArray<quint8> &AFileData);

    QString Name;
    std::unique_ptr<TRArray<quint8>> FileData;
};

// The attachments of one e-mail. The server declares a plain array whose destructor frees the
// attachments; holding them owned here frees them on Clear as well, where the plain array would
// lose them.
class TMailAnlagen : public TRObjArray<TMailAnlage>
{
    VCONTRACT(TMailAnlagen)
};
