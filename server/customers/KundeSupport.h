#pragma once

// What the customer handlers share (KundeMethods.cpp, KundeMethods2.cpp): the customer check,
// the day number of now, and the picture list of a customer or contact person.

#include "core/ServerCore.h"

#include <QString>

namespace KundeSupport {

// Every change of a customer's data (record, delivery addresses, contact persons, consents,
// uploads, the customer's tasks and project links) needs the right of the customer screen
// ("TKundenSucheFr", shown as "Kundenstamm"); refused with a message otherwise. Each changing
// handler of a customer calls it on its first line; a handler of another class calls it when
// the call touches a customer, before it changes anything.
void RequireKundenRecht(ServerCall &c);

// 500 "Kunde n existiert nicht" for an unknown customer number.
void RequireKunde(ServerCall &c, qint64 kundnr);
bool KundeExists(ServerCall &c, qint64 kundnr);

// Now as a day number (local time), as the sample data dates its rows.
double Now();

// The pictures of a customer (anspnr 0) or one of its contact persons as an uncompressed XML
// data packet: one row per picture and category ("image" the picture id as text, "kategnr"),
// a picture without a category in one row with a null category.
QString ImagesPacket(ServerCall &c, qint64 kundnr, qint64 anspnr);

// The open amount of the customer's invoices.
double OpenAmount(ServerCall &c, qint64 kundnr);

void RegisterKundeMethods2(MethodRegistry &registry);
void RegisterKundeUmsatz(MethodRegistry &registry);

} // namespace KundeSupport
