#pragma once
// The layout of the history file and the steps that bring an older file up to date.

#include <cstdint>
#include <string_view>

#include "store/History.h"

namespace vr {

namespace sqlite {
class Connection;
}

// The schema version (PRAGMA user_version) this program writes; 0 is an empty file.
std::int64_t CurrentSchemaVersion();

// The value of list.kind for a kind of list, and back.
const char* KindColumn(ListKind kind);
ListKind KindFromColumn(std::string_view value);

// Runs the steps from the file's version up to CurrentSchemaVersion(), in one write
// transaction, and sets the version. Does nothing (and takes no lock) when the file is
// current. The caller has refused a file newer than this program.
void Migrate(sqlite::Connection& db);

}  // namespace vr
