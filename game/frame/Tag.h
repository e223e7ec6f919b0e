#pragma once
// The metadata a string-table entry can carry: `name` is the phrase tag that random phrase
// lookups match, `note` is a remark for the authors of the tables. The tables are read by the
// engine's localization facility, whose entry tag this is.

#include "engine/locale/StringTable.h"

namespace Metadata {

using Tag = engine::EntryTag;

}  // namespace Metadata
