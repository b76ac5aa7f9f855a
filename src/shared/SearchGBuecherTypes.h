/*
 * Lists sort fields stored as ordinals; append new ones last.
 */
#pragma once

#include "datasnap/ContractTypes.h"

VENUM(TRechbuchOrderByField, robrechnr, robname, robsumme, robdatum)
