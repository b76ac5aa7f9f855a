#include "gui/framework/MainFormServices.h"

IMainFormServices *NewLoginF = nullptr;
