#include "game/core/Trophy.h"

#include "game/core/ProfileArchives.h"

#include "framework/archive/ExportKey.h"

Trophy::~Trophy() = default;

PLOX_EXPORT_CLASS(Trophy, "Trophy")
