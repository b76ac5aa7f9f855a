#pragma once

// What the article server class's files share beyond the support layer: the check that an
// article exists.

#include "core/CallInputs.h"
#include "core/ContractOut.h"
#include "core/Database.h"
#include "core/ServerCore.h"
#include "core/Tables.h"

namespace ArtikelSupport {

using namespace Decl;
using namespace Support;

// 500 "Artikel n existiert nicht" for an unknown article.
void RequireArtikel(ServerCall &c, qint64 artnr);

} // namespace ArtikelSupport

// The second half of the article server class (relations, histories, texts and documents,
// properties, the purchase advisor), registered by RegisterArtikelMethods.
void RegisterArtikelMethods2(MethodRegistry &registry);

// The changes of prices, parameters and stock made from the article's panels, registered by
// RegisterArtikelMethods.
void RegisterArtikelChanges(MethodRegistry &registry);
