#pragma once

#include <memory>

#include "store/Migrations.h"
#include "store/Migrator.h"
#include "store/SQLiteDatabase.h"

namespace lexmoor::testing {

// A fresh in-memory database with the whole schema, as every data scope opens it.
inline std::shared_ptr<SQLiteDatabase> makeMigratedDatabase() {
    auto database = SQLiteDatabase::inMemory();
    Migrator(*database, Migrations::all()).migrate();
    return database;
}

}  // namespace lexmoor::testing
